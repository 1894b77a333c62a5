#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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

// The lines of the bytes and how those holding bytes beyond ASCII read.
struct LineTally {
    int Lines = 0;
    qsizetype Utf8 = 0;
    qsizetype Other = 0;
};
LineTally tallyLines(QByteArrayView bytes);
// Whether bytes that are not UTF-8 throughout are read line by line (decodeLineByLine): when at
// least as many of their lines beyond ASCII are UTF-8 as are not. Else they are a Windows-1250
// file, whose capitals now and then happen to pair up as UTF-8.
bool readsLineByLine(const LineTally &tally);

// What reading line by line met, line numbers counted from the first line of the bytes given.
struct LineDecoding {
    // the lines that are not UTF-8 throughout, their bytes beyond UTF-8 read as Windows-1250
    QList<int> Windows1250Lines;
    // the last line, when the bytes end in the middle of a UTF-8 character (it became U+FFFD)
    int CutLine = 0;
};
// What the user is told of it, in Polish, one text per kind of line met (none when all read well);
// the first ten lines are named.
QStringList lineDecodingMessage(const LineDecoding &decoding);
// Every line that is UTF-8 as UTF-8; in every other, its UTF-8 letters of the Latin alphabets and
// punctuation as such, its other bytes as Windows-1250 (a row pasted from a Windows file, or typed
// into one); a character cut short at the very end becomes U+FFFD. What was met goes to decoding
// (may be null), the first line of the bytes numbered firstLine.
QString decodeLineByLine(QByteArrayView bytes, int firstLine, LineDecoding *decoding);
// UTF-8, a U+FEFF anywhere kept as a character; undecodable bytes become U+FFFD.
QString decodeUtf8(QByteArrayView bytes);
// Windows-1250; a byte the code page has no character for becomes U+FFFD.
QString decodeWindows1250(QByteArrayView bytes);
// Windows-1252, the Western European ANSI code page; a byte it has no character for becomes U+FFFD.
QString decodeWindows1252(QByteArrayView bytes);

// The two ANSI code pages of European Windows: Central European (Polish, Czech, Slovak,
// Hungarian, Croatian, Slovenian, Romanian) and Western European.
enum class AnsiCodePage { Windows1250, Windows1252 };
// What the bytes beyond ASCII of a text that is not UTF-8 say of the code page that wrote them.
struct AnsiLetterTally {
    // bytes that are a letter in one code page only ("ł", "ą", "ż", "Ł" of Windows-1250 are signs
    // in Windows-1252; "ÿ", "ƒ" of Windows-1252 are none in Windows-1250), standing in a word
    qsizetype Only1250 = 0;
    qsizetype Only1252 = 0;
    // bytes that are letters in both, but different ones ("ń" or "ñ", "č" or "è"): read in
    // Windows-1250 as a Polish letter where Polish writes it, or not
    qsizetype Polish = 0;
    qsizetype Other = 0;
};
AnsiLetterTally tallyAnsiLetters(QByteArrayView bytes);
// The code page that letters of one code page only prove (the one with more of them), if any.
std::optional<AnsiCodePage> provenAnsiCodePage(const AnsiLetterTally &tally);
// The code page the letters point to: the one they prove; else Windows-1252 when more letters are
// not Polish than are; else Windows-1250, the reading of a Polish computer.
AnsiCodePage ansiCodePageOf(const AnsiLetterTally &tally);

// A file of lines: a byte-order mark decides (UTF-16, or UTF-8 with its mark dropped); else UTF-8
// that is valid; else line by line, or Windows-1250, as readsLineByLine says.
QString decodeLines(QByteArrayView bytes, LineDecoding *decoding = nullptr);

// The text in the Central European ANSI code page (no byte-order mark). A character the code page
// lacks becomes "?" and sets replaced, when given.
QByteArray encodeWindows1250(const QString &text, bool *replaced = nullptr);
} // namespace TextCodec
