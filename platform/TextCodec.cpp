#include "platform/TextCodec.h"

#include <QHash>
#include <QStringDecoder>

#include <array>
#include <climits>

namespace TextCodec {
namespace {
bool startsWith(QByteArrayView bytes, const char *mark, qsizetype length)
{
    return bytes.size() >= length && std::equal(mark, mark + length, bytes.constData());
}

// A surrogate without its other half is no character: it becomes U+FFFD, as bytes that are not
// UTF-8 do, so that what is read is what a write puts back (UTF-8 has no way to write it).
QString withoutLoneSurrogates(QString text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// Windows-1250 from 0x80 on; U+FFFD where the code page has no character.
constexpr char16_t kWindows1250[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Windows-1252 from 0x80 to 0x9F; from 0xA0 on it is Latin-1.
constexpr char16_t kWindows1252Low[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

char16_t windows1252(unsigned char b)
{
    if (b < 0x80 || b >= 0xA0)
        return char16_t(b);
    return kWindows1252Low[b - 0x80];
}

char16_t windows1250(unsigned char b)
{
    return b < 0x80 ? char16_t(b) : kWindows1250[b - 0x80];
}

// A letter of a word, small or capital: the ordinal signs "ª" and "º" and the modifier letters
// "ˇ" and "ˆ" are none.
bool isWordLetter(char16_t c)
{
    return QChar::isLower(c) || QChar::isUpper(c);
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The length of the UTF-8 character a byte begins, 0 for a byte that begins none.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Where the incomplete character that ends the line begins, the line being UTF-8 before it; -1
// when the line does not end so.
qsizetype cutCharacterAt(QByteArrayView line)
{
    const qsizetype size = line.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto b = static_cast<unsigned char>(line[size - back]);
        if (b >= 0x80 && b <= 0xBF)
            continue;
        const qsizetype at = size - back;
        if (sequenceLength(b) <= back)
            return -1;
        if (back >= 2) {
            // the second byte's own range after E0, ED, F0 and F4
            const auto second = static_cast<unsigned char>(line[at + 1]);
            if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90)
                || (b == 0xF4 && second > 0x8F))
                return -1;
        }
        return line.first(at).isValidUtf8() ? at : -1;
    }
    return -1;
}

// A line of a UTF-8 file that is not UTF-8 throughout: a row pasted from a Windows file, or
// typed into one, mixes the two. Its UTF-8 letters of the Latin alphabets (U+0080 to U+017F)
// and punctuation (U+2000 to U+20BF: dashes, quotes, "€") are read as such; every other byte
// above ASCII as Windows-1250, in which such pairs stand for no Polish word ("Ĺ‚", "Ä™").
QString decodeMixedLine(QByteArrayView line)
{
    QString text;
    text.reserve(line.size());
    const qsizetype size = line.size();
    const auto byteAt = [&](qsizetype i) { return i < size ? static_cast<unsigned char>(line[i]) : 0; };
    const auto isContinuation = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = byteAt(i);
        if (b >= 0xC2 && b <= 0xC5 && isContinuation(byteAt(i + 1))) {
            text.append(QChar(char16_t(((b & 0x1F) << 6) | (byteAt(i + 1) & 0x3F))));
            ++i;
        } else if (b == 0xE2 && byteAt(i + 1) >= 0x80 && byteAt(i + 1) <= 0x82 && isContinuation(byteAt(i + 2))) {
            text.append(QChar(char16_t(0x2000 | ((byteAt(i + 1) & 0x3F) << 6) | (byteAt(i + 2) & 0x3F))));
            i += 2;
        } else {
            text.append(QChar(b < 0x80 ? char16_t(b) : kWindows1250[b - 0x80]));
        }
    }
    return text;
}

enum class LineKind { Ascii, Utf8, Cut, Other };

// A line that ends the bytes without a line end may be UTF-8 cut in the middle of its last
// character; it is that only when it holds whole UTF-8 characters before.
LineKind kindOf(QByteArrayView line, bool endsTheBytes, qsizetype *cutAt = nullptr)
{
    if (isAscii(line))
        return LineKind::Ascii;
    if (line.isValidUtf8())
        return LineKind::Utf8;
    if (endsTheBytes) {
        const qsizetype at = cutCharacterAt(line);
        if (at >= 0 && !isAscii(line.first(at))) {
            if (cutAt)
                *cutAt = at;
            return LineKind::Cut;
        }
    }
    return LineKind::Other;
}

// Calls each(begin, end, next) for every line: its bytes [begin, end), the next line at next.
template <typename Each>
void forEachLine(QByteArrayView bytes, Each each)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype begin = 0;
    while (begin < size) {
        qsizetype end = begin;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < size)
            next += data[next] == '\r' && next + 1 < size && data[next + 1] == '\n' ? 2 : 1;
        each(begin, end, next);
        begin = next;
    }
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    Q_UNUSED(text);
    return !utf8.hasError();
}
} // namespace

Encoding detect(const QByteArray &bytes)
{
    if (startsWith(bytes, "\xFF\xFE", 2))
        return Encoding::Utf16LE;
    if (startsWith(bytes, "\xFE\xFF", 2))
        return Encoding::Utf16BE;
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return Encoding::Utf8Bom;
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1250;
}

QString decode(const QByteArray &bytes)
{
    switch (detect(bytes)) {
    case Encoding::Utf16LE:
        return withoutLoneSurrogates(QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(bytes).sliced(2)));
    case Encoding::Utf16BE:
        return withoutLoneSurrogates(QStringDecoder(QStringDecoder::Utf16BE)(QByteArrayView(bytes).sliced(2)));
    case Encoding::Utf8Bom:
        return QStringDecoder(QStringDecoder::Utf8)(QByteArrayView(bytes).sliced(3));
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Windows1250:
        break;
    }
    // Qt reaches the code page through ICU; the tests pin that it decodes Polish letters.
    QStringDecoder ansi("windows-1250");
    return ansi.isValid() ? QString(ansi(bytes)) : QString::fromLatin1(bytes);
}

LineTally tallyLines(QByteArrayView bytes)
{
    LineTally tally;
    forEachLine(bytes, [&](qsizetype begin, qsizetype end, qsizetype next) {
        ++tally.Lines;
        switch (kindOf(bytes.sliced(begin, end - begin), next == bytes.size() && end == next)) {
        case LineKind::Ascii:
            break;
        case LineKind::Utf8:
        case LineKind::Cut:
            ++tally.Utf8;
            break;
        case LineKind::Other:
            ++tally.Other;
            break;
        }
    });
    return tally;
}

bool readsLineByLine(const LineTally &tally)
{
    return tally.Utf8 > 0 && tally.Utf8 >= tally.Other;
}

QStringList lineDecodingMessage(const LineDecoding &decoding)
{
    constexpr qsizetype kNamed = 10;
    QStringList message;
    if (!decoding.Windows1250Lines.isEmpty()) {
        QStringList named;
        for (qsizetype i = 0; i < decoding.Windows1250Lines.size() && i < kNamed; ++i)
            named.append(QString::number(decoding.Windows1250Lines.at(i)));
        if (decoding.Windows1250Lines.size() > kNamed)
            named.append(QStringLiteral("…"));
        message.append(QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu Windows-1250: %1. Wiersze: %2")
                           .arg(decoding.Windows1250Lines.size())
                           .arg(named.join(QStringLiteral(", "))));
    }
    if (decoding.CutLine > 0)
        message.append(QStringLiteral("Plik kończy się w połowie znaku (wiersz %1): zastąpiono go znakiem \u201E\uFFFD\u201D.")
                           .arg(decoding.CutLine));
    return message;
}

QString decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

QString decodeWindows1250(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 0x80 ? char16_t(b) : kWindows1250[b - 0x80];
    }
    return text;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = windows1252(static_cast<unsigned char>(bytes[i]));
    return text;
}

namespace {
// What a byte beyond ASCII says of the ANSI code page that wrote it.
enum class AnsiEvidence : unsigned char {
    None,         // the same character in both, or a sign in both
    Only1250,     // a letter in Windows-1250 only
    Only1252,     // a letter in Windows-1252 only
    PolishLetter, // different letters, Polish in Windows-1250
    SoftPolish,   // the same, of "ć", "ń", "ś", "ź": Polish only before no vowel
    OtherLetter,  // different letters, not Polish in Windows-1250
};

std::array<AnsiEvidence, 128> ansiEvidenceTable()
{
    static const QString polish = QStringLiteral("ąęłóżĄĘŁÓŻ");
    static const QString soft = QStringLiteral("ćńśźĆŃŚŹ");
    std::array<AnsiEvidence, 128> table{};
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char16_t central = windows1250((unsigned char)b);
        const char16_t western = windows1252((unsigned char)b);
        AnsiEvidence &evidence = table[size_t(b - 0x80)];
        if (isWordLetter(central) != isWordLetter(western))
            evidence = isWordLetter(central) ? AnsiEvidence::Only1250 : AnsiEvidence::Only1252;
        else if (!isWordLetter(central) || central == western)
            evidence = AnsiEvidence::None;
        else if (soft.contains(QChar(central)))
            evidence = AnsiEvidence::SoftPolish;
        else
            evidence = polish.contains(QChar(central)) ? AnsiEvidence::PolishLetter : AnsiEvidence::OtherLetter;
    }
    return table;
}

bool isVowel1250(unsigned char b)
{
    static const QString vowels = QStringLiteral("aeiouyąęóáéíúýäëöüâîôAEIOUYĄĘÓÁÉÍÚÝÄËÖÜÂÎÔ");
    return vowels.contains(QChar(windows1250(b)));
}
} // namespace

AnsiLetterTally tallyAnsiLetters(QByteArrayView bytes)
{
    static const std::array<AnsiEvidence, 128> evidenceOf = ansiEvidenceTable();
    const qsizetype size = bytes.size();
    const auto byteAt = [&](qsizetype i) { return i >= 0 && i < size ? static_cast<unsigned char>(bytes[i]) : 0; };
    const auto letterAt = [&](qsizetype i) {
        const unsigned char b = byteAt(i);
        return isWordLetter(windows1250(b)) || isWordLetter(windows1252(b));
    };
    const auto smallLetterAt = [&](qsizetype i) {
        const char16_t c = windows1250(byteAt(i));
        return isWordLetter(c) && QChar::isLower(c);
    };
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    AnsiLetterTally tally;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = data[i];
        if (b < 0x80)
            continue;
        switch (evidenceOf[b - 0x80]) {
        case AnsiEvidence::None:
            break;
        case AnsiEvidence::Only1250:
        case AnsiEvidence::Only1252:
            // a sign after a blank and before a capital or a digit ("¿Qué", "£5") is no letter
            if (letterAt(i - 1) || smallLetterAt(i + 1))
                ++(evidenceOf[b - 0x80] == AnsiEvidence::Only1250 ? tally.Only1250 : tally.Only1252);
            break;
        case AnsiEvidence::PolishLetter:
            ++tally.Polish;
            break;
        case AnsiEvidence::SoftPolish:
            ++(isVowel1250(byteAt(i + 1)) ? tally.Other : tally.Polish);
            break;
        case AnsiEvidence::OtherLetter:
            ++tally.Other;
            break;
        }
    }
    return tally;
}

std::optional<AnsiCodePage> provenAnsiCodePage(const AnsiLetterTally &tally)
{
    if (tally.Only1250 == tally.Only1252)
        return std::nullopt;
    return tally.Only1250 > tally.Only1252 ? AnsiCodePage::Windows1250 : AnsiCodePage::Windows1252;
}

AnsiCodePage ansiCodePageOf(const AnsiLetterTally &tally)
{
    if (const std::optional<AnsiCodePage> proven = provenAnsiCodePage(tally))
        return *proven;
    return tally.Other > tally.Polish ? AnsiCodePage::Windows1252 : AnsiCodePage::Windows1250;
}

QString decodeLineByLine(QByteArrayView bytes, int firstLine, LineDecoding *decoding)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype run = 0; // the UTF-8 lines from here on are decoded together
    int number = firstLine;
    forEachLine(bytes, [&](qsizetype begin, qsizetype end, qsizetype next) {
        qsizetype cutAt = -1;
        const LineKind kind = kindOf(bytes.sliced(begin, end - begin), next == bytes.size() && end == next, &cutAt);
        if (kind == LineKind::Other || kind == LineKind::Cut) {
            text += decodeUtf8(bytes.sliced(run, begin - run));
            if (kind == LineKind::Other) {
                text += decodeMixedLine(bytes.sliced(begin, next - begin));
                if (decoding)
                    decoding->Windows1250Lines.append(number);
            } else {
                text += decodeUtf8(bytes.sliced(begin, cutAt));
                text += QChar::ReplacementCharacter;
                if (decoding)
                    decoding->CutLine = number;
            }
            run = next;
        }
        number = number < INT_MAX ? number + 1 : number;
    });
    text += decodeUtf8(bytes.sliced(run));
    return text;
}

QString decodeLines(QByteArrayView bytes, LineDecoding *decoding)
{
    if (startsWith(bytes, "\xFF\xFE", 2))
        return withoutLoneSurrogates(QStringDecoder(QStringDecoder::Utf16LE)(bytes.sliced(2)));
    if (startsWith(bytes, "\xFE\xFF", 2))
        return withoutLoneSurrogates(QStringDecoder(QStringDecoder::Utf16BE)(bytes.sliced(2)));
    const QByteArrayView body = startsWith(bytes, "\xEF\xBB\xBF", 3) ? bytes.sliced(3) : bytes;
    if (body.isValidUtf8())
        return decodeUtf8(body);
    if (readsLineByLine(tallyLines(body)))
        return decodeLineByLine(body, 1, decoding);
    return decodeWindows1250(body);
}

QByteArray encodeWindows1250(const QString &text, bool *replaced)
{
    // the code page's table, from its decoder: every byte that stands for a character
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        QStringDecoder ansi("windows-1250");
        for (int byte = 1; byte < 256; ++byte) {
            const char c = char(byte);
            const QString decoded = ansi.isValid() ? QString(ansi(QByteArray(1, c))) : QString(QChar(byte));
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter && !map.contains(decoded[0].unicode()))
                map.insert(decoded[0].unicode(), c);
        }
        return map;
    }();
    QByteArray bytes;
    bytes.reserve(text.size());
    bool any = false;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
            continue;
        }
        const auto found = table.constFind(c.unicode());
        if (found != table.constEnd()) {
            bytes.append(found.value());
        } else {
            bytes.append('?');
            any = true;
        }
    }
    if (replaced)
        *replaced = any;
    return bytes;
}
} // namespace TextCodec
