#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>

// Text files carried over from Windows come in whatever the editor of the day wrote: UTF-16 with a
// byte-order mark, UTF-8 with or without one, or the Central European ANSI code page.
namespace TextCodec {
enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1250 };

// How the bytes are encoded: a byte-order mark decides; else valid UTF-8; else Windows-1250.
Encoding detect(const QByteArray &bytes);

// The bytes as text, byte-order mark dropped. Never fails: undecodable bytes, and UTF-16
// surrogates without their other half, become U+FFFD.
QString decode(const QByteArray &bytes);
// Lines of text files that come from outside: a file written in UTF-8 may hold a line pasted from
// a Windows file, or end in the middle of a character. Such bytes decide the reading of their own
// line only. Lines end at CR, LF or CR LF; the bytes hold no byte-order mark.

// The single-byte code pages of files from European Windows and DOS computers: Central European
// (Polish, Czech, Slovak, Hungarian, Croatian, Slovenian, Romanian) and Western European.
enum class CodePage { Windows1250, Windows1252, Ibm852, Ibm850 };
// "Windows-1250", "Windows-1252", "CP852", "CP850".
QString codePageName(CodePage page);
// The name with its group of languages, as a message puts it: "Windows-1252 (zachodnioeuropejskim)".
QString codePageTitle(CodePage page);
// A byte the code page has no character for becomes U+FFFD.
QString decodeCodePage(QByteArrayView bytes, CodePage page);

// What the bytes beyond ASCII of a text that is not UTF-8 say of the code page that wrote them:
// how often each byte stands in each kind of place among its neighbours. The tallies of the
// pieces of a text cut after line ends add up to the tally of the whole.
class LetterTally {
public:
    // the place of a byte: what stands before it (kinds of Before) and after it (kinds of After)
    enum Before { BeforeOther, BeforeSmall, BeforeCapital, BeforeHigh, BeforeDigit, kBefore };
    enum After { AfterOther, AfterVowel, AfterConsonant, AfterCapital, AfterHigh, AfterDigit, kAfter };
    static constexpr int kPlaces = int(kBefore) * int(kAfter);

    void add(QByteArrayView bytes);
    LetterTally &operator+=(const LetterTally &other);
    qsizetype at(int highByte, int place) const { return counts_[size_t(highByte * kPlaces + place)]; }
    bool isEmpty() const { return !any_; }

private:
    std::array<qsizetype, 128 * kPlaces> counts_{};
    bool any_ = false;
};
LetterTally tallyLetters(QByteArrayView bytes);

// The code page whose reading of the letters makes words of one language, or of two together (a
// list of names from several countries), best: letters of one page only ("ł", "ą" of Windows-1250
// are signs in Windows-1252), letters that one language group alone writes ("æ", "ø", "å" or "ř",
// "ě", "ő") and where letters stand ("ń" before a vowel is no Polish letter) weigh. The first candidate, the Polish page, is kept when the letters fit
// another no better.
struct CodePageChoice {
    CodePage Page = CodePage::Windows1250;
    // the letters fit Page better than any other candidate
    bool Proven = false;
    // and every other reads some of them as no letter at all ("ł" as "³" in "Wa³êsa")
    bool Certain = false;
    // letters that the candidates read differently fit two of them equally: Page is the first
    bool Undecided = false;
};
CodePageChoice chooseCodePage(const LetterTally &tally, std::initializer_list<CodePage> candidates);
// Windows-1250 or Windows-1252 ("ANSI"); code page 852 or 850 ("IBMPC", DOS).
CodePageChoice chooseAnsiCodePage(const LetterTally &tally);
CodePageChoice chooseDosCodePage(const LetterTally &tally);

// The lines of the bytes and how those holding bytes beyond ASCII read; the letters of the lines
// that are not UTF-8, for the code page they are read in.
struct LineTally {
    int Lines = 0;
    qsizetype Utf8 = 0;
    qsizetype Other = 0;
    LetterTally Letters;
    LineTally &operator+=(const LineTally &other);
};
LineTally tallyLines(QByteArrayView bytes);
// Whether bytes that are not UTF-8 throughout are read line by line (decodeLineByLine): when at
// least as many of their lines beyond ASCII are UTF-8 as are not. Else they are a file of one
// ANSI code page, whose capitals now and then happen to pair up as UTF-8.
bool readsLineByLine(const LineTally &tally);

// What reading met, line numbers counted from the first line of the bytes given.
struct LineDecoding {
    // the code page of the bytes beyond UTF-8, as chooseAnsiCodePage chose it
    CodePageChoice Page;
    // no line is UTF-8: the whole text was read in the code page
    bool WholeText = false;
    // the lines that are not UTF-8 throughout, their bytes beyond UTF-8 read in the code page
    QList<int> CodePageLines;
    // the last line, when the bytes end in the middle of a UTF-8 character (it became U+FFFD)
    int CutLine = 0;
};
// The sentence that names the code page chosen, when it is not the Polish one or the letters fit
// the rival as well; "" otherwise.
QString codePageMessage(const CodePageChoice &choice, CodePage polish, CodePage rival);
// What the user is told of it, in Polish, one text per kind of line met (none when all read well);
// the first ten lines are named, and the code page when it is not the Polish one.
QStringList lineDecodingMessage(const LineDecoding &decoding);
// Every line that is UTF-8 as UTF-8; in every other, its UTF-8 letters of the Latin alphabets and
// punctuation as such, its other bytes in the ANSI code page (a row pasted from a Windows file, or
// typed into one); a character cut short at the very end becomes U+FFFD. What was met goes to
// decoding (may be null), the first line of the bytes numbered firstLine.
QString decodeLineByLine(QByteArrayView bytes, int firstLine, LineDecoding *decoding,
                         CodePage page = CodePage::Windows1250);
// UTF-8, a U+FEFF anywhere kept as a character; undecodable bytes become U+FFFD.
QString decodeUtf8(QByteArrayView bytes);
// Windows-1250; a byte the code page has no character for becomes U+FFFD.
QString decodeWindows1250(QByteArrayView bytes);
// Windows-1252, the Western European ANSI code page; a byte it has no character for becomes U+FFFD.
QString decodeWindows1252(QByteArrayView bytes);

// A file of lines: a byte-order mark decides (UTF-16, or UTF-8 with its mark dropped); else UTF-8
// that is valid; else line by line, or whole, as readsLineByLine says, the bytes beyond UTF-8 in
// the ANSI code page that their letters choose.
QString decodeLines(QByteArrayView bytes, LineDecoding *decoding = nullptr);

// The bytes of an outside file that declares UTF-8 or no encoding (declared: the name its header
// gives, "" for none; a UTF-8 byte-order mark declares UTF-8 too) but is not UTF-8 throughout,
// made UTF-8 as decodeLines reads them. What the user is told of it is added to message: the code
// page when it is not the Polish one, the lines read in it, and for a file that declares UTF-8 the
// page it was read in, whichever. False, the bytes untouched, when the header names another
// encoding or a mark says UTF-16: what the file declares holds.
bool recodeDeclaredUtf8(QByteArray &bytes, QByteArrayView declared, QStringList &message);

// The text in the Central European ANSI code page (no byte-order mark). A character the code page
// lacks becomes "?" and sets replaced, when given.
QByteArray encodeWindows1250(const QString &text, bool *replaced = nullptr);
} // namespace TextCodec
