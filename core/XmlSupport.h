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

namespace XmlSupport {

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
    bool Failed = false;
};

} // namespace XmlSupport
