#pragma once
// What the catalogue and template files share below the data module: turning the bytes of a file
// into UTF-8 for the parser, reading whole numbers and yes/no texts, and a streaming writer that
// never emits a character XML 1.0 forbids.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QIODevice;

namespace pugi {
class xml_node;
}

namespace XmlSupport {

// A text of at least twice this many bytes is checked in pieces of at least this size, each on a
// core of its own (IsValidUtf8, RemoveForbiddenCharacters).
inline constexpr size_t kScanPieceBytes = size_t(4) << 20;

bool IsValidUtf8(const char *data, size_t size);

// UTF-8 as text, every character kept: QString::fromUtf8 would drop a leading U+FEFF.
QString Utf8(const char *text, qsizetype size = -1);

// The encoding named in the XML declaration at the start of the bytes, "" when there is none.
QByteArray DeclaredEncoding(const QByteArray &bytes);

// Leaves UTF-8 bytes without a byte-order mark in place for the parser. UTF-16 with a mark is
// transcoded. With followDeclaration an encoding the declaration names is obeyed; without it the
// bytes count as UTF-8 whatever the declaration says, and only bytes that are not UTF-8 fall back
// to the declared encoding. False when the bytes cannot be decoded.
bool PrepareUtf8(QByteArray &bytes, bool followDeclaration);

// Makes any bytes readable as UTF-8: sequences that are not UTF-8 become U+FFFD. Returns how
// many characters were replaced (0: the bytes were UTF-8 and are left as they are).
int MendUtf8(QByteArray &bytes);

// Removes from UTF-8 bytes, before parsing, every character XML 1.0 forbids, raw or written as a
// character reference ("&#1;"): control characters other than tab and line breaks, U+FFFE,
// U+FFFF, surrogates and references past U+10FFFF. A reference that a removal joins together
// ("&#1" + byte 0x10 + ";") goes too. What is read then is what a save writes.
// Returns how many were removed.
int RemoveForbiddenCharacters(QByteArray &bytes);

// The parser options of the readers that keep what they do not know: comments and processing
// instructions become nodes of their own, so that they can be kept.
unsigned KeepingParseOptions();

// A DOCTYPE before the root: the general entities it declares with plain text are put in place of
// their references ("&b;") in text and attribute values, as an XML parser would (pugixml leaves
// the reference standing), and the DOCTYPE itself is taken out, since nothing writes it back.
// Returns how many things were left out: the DOCTYPE, and every reference to a declared entity
// that is not plain text or would make the file more than twice its size.
int ApplyDocumentType(QByteArray &bytes);

// Text standing outside the root element, which the parser drops: 1 when there is any.
int TextOutsideRoot(const QByteArray &bytes);

// Where bytes that are not well-formed XML stop being readable. The parser stopped at
// errorOffset; every construct that ends before At is whole, and Open names the elements still
// open there, outermost first.
struct TCut {
    qsizetype At = 0;
    std::vector<QByteArray> Open;
    // what begins at At is a start tag that does not end (an element cut in its attributes)
    bool PartialStartTag = false;
};
TCut FindCut(const QByteArray &bytes, qsizetype errorOffset);
// The bytes before the cut, with the elements open there closed: what they hold, well-formed.
QByteArray CloseAtCut(const QByteArray &bytes, const TCut &cut);

// Readers of outside files take no element nested deeper than this below the element they keep.
inline constexpr int kMaxElementDepth = 256;

// The XML text of the node's children (keepSelf false) or of the node itself: elements with
// their attributes and everything inside, comments and processing instructions, text escaped,
// without added blanks, so that the text parsed again gives the same nodes and the same text.
// Never recurses. False when an element lies deeper than kMaxElementDepth: the text is then left
// empty. A comment or instruction that cannot be written as XML ("--" in a comment) is left
// out and counted in leftOut.
bool KeepAsXml(pugi::xml_node node, bool keepSelf, QString &xml, int *leftOut = nullptr);
// A piece that KeepAsXml made of text (not of an element, comment or instruction).
bool IsKeptText(const QString &xml);

// Frees everything below the node one leaf at a time, so that no nesting depth can exhaust the
// stack (pugixml frees a removed subtree recursively).
void RemoveChildrenFlat(pugi::xml_node node);

// Decimal whole number with an optional sign and blanks around it, inside the range of int.
bool ParseInt(const char *text, int &value);
// "true"/"false" in any letter case, or a whole number (0 false, anything else true).
bool ParseYesNo(const char *text, bool &value);
// The decimal text of an int exactly as the writer puts it ("-1", "1003"), nothing else.
bool ParseCanonicalInt(const char *text, size_t size, int &value);

// A name that can stand as an XML attribute name in what we write.
bool IsSimpleName(const QString &name);

// Splits at CR LF, CR or LF; a break at the end starts no further line.
QStringList SplitLines(const QString &text);

// Writes an XML document element by element, straight into a device, in chunks.
//   TXmlWriter w(&file); w.Start("Database"); w.Attr("ID", 5); w.Start("Types"); w.End(); w.End();
// Elements without children close as "<x/>". Text is escaped; characters XML 1.0 forbids
// (control characters, lone surrogates, U+FFFE, U+FFFF) are left out.
class TXmlWriter {
public:
    explicit TXmlWriter(QIODevice *device);

    void Start(const char *name);
    void Attr(const char *name, const QString &value);
    void Attr(const char *name, int value);
    void Attr(const char *name, const char *value);
    // name = prefix + decimal number
    void AttrNumbered(const char *prefix, int number, const QString &value);
    void AttrNumbered(const char *prefix, int number, int value);
    // The caller checked the name with IsSimpleName.
    void AttrNamed(const QString &name, const QString &value);
    // XML text made by KeepAsXml, as the content of the element just started (its closing tag
    // then follows at once, so no blank is added inside).
    void Content(const QString &xml);
    // XML text made by KeepAsXml, on a line of its own inside the current element.
    void Raw(const QString &xml);
    void End();
    // Writes what is left; false when any write to the device failed.
    bool Finish();

private:
    void CloseStartTag();
    void NewLine();
    void AppendText(const QString &text);
    void FlushIfLarge();

    QIODevice *Device;
    std::string Buffer;
    std::vector<const char *> Open;
    bool StartTagOpen = false;
    bool ContentWritten = false;
    bool Failed = false;
};

} // namespace XmlSupport
