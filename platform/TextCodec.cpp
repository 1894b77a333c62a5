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

// The bytes 0x80 to 0xFF in order, for a code page's characters.
const QByteArray kHighBytes = [] {
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.append(char(b));
    return bytes;
}();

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
// above ASCII in the ANSI code page, in which such pairs stand for no word ("Ĺ‚", "Ä™").
QString decodeMixedLine(QByteArrayView line, CodePage page)
{
    const QString high = decodeCodePage(kHighBytes, page);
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
            text.append(b < 0x80 ? QChar(char16_t(b)) : high.at(b - 0x80));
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
            tally.Letters.add(bytes.sliced(begin, end - begin));
            break;
        }
    });
    return tally;
}

LineTally &LineTally::operator+=(const LineTally &other)
{
    Lines = Lines < INT_MAX - other.Lines ? Lines + other.Lines : INT_MAX - 1;
    Utf8 += other.Utf8;
    Other += other.Other;
    Letters += other.Letters;
    return *this;
}

bool readsLineByLine(const LineTally &tally)
{
    return tally.Utf8 > 0 && tally.Utf8 >= tally.Other;
}

QString codePageTitle(CodePage page)
{
    const bool central = page == CodePage::Windows1250 || page == CodePage::Ibm852;
    return codePageName(page) + (central ? QStringLiteral(" (środkowoeuropejskim)") : QStringLiteral(" (zachodnioeuropejskim)"));
}

namespace {
// Why the page was taken: its letters, or the first page when they fit another as well.
QString ReasonOf(const CodePageChoice &choice, CodePage rival)
{
    if (choice.Undecided)
        return QStringLiteral(", bo jego litery pasują tak samo do kodowania %1: sprawdź je").arg(codePageName(rival));
    return QStringLiteral(", jak wskazują jego litery");
}
} // namespace

QString codePageMessage(const CodePageChoice &choice, CodePage polish, CodePage rival)
{
    if (choice.Page == polish && !choice.Undecided)
        return QString();
    return QStringLiteral("Odczytano go w kodowaniu %1%2.").arg(codePageTitle(choice.Page), ReasonOf(choice, rival));
}

QStringList lineDecodingMessage(const LineDecoding &decoding)
{
    constexpr qsizetype kNamed = 10;
    QStringList message;
    const QString page = codePageMessage(decoding.Page, CodePage::Windows1250, CodePage::Windows1252);
    if (decoding.WholeText && !page.isEmpty())
        message.append(QStringLiteral("Plik nie jest zapisany w UTF-8. ") + page);
    if (!decoding.CodePageLines.isEmpty()) {
        QStringList named;
        for (qsizetype i = 0; i < decoding.CodePageLines.size() && i < kNamed; ++i)
            named.append(QString::number(decoding.CodePageLines.at(i)));
        if (decoding.CodePageLines.size() > kNamed)
            named.append(QStringLiteral("…"));
        message.append(QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu %3: %1. Wiersze: %2")
                           .arg(decoding.CodePageLines.size())
                           .arg(named.join(QStringLiteral(", ")), codePageName(decoding.Page.Page)));
        if (decoding.Page.Undecided)
            message.last() += QStringLiteral(" (ich litery pasują tak samo do kodowania Windows-1252: sprawdź je)");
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
    return decodeCodePage(bytes, CodePage::Windows1250);
}

QString decodeWindows1252(QByteArrayView bytes)
{
    return decodeCodePage(bytes, CodePage::Windows1252);
}

QString decodeLineByLine(QByteArrayView bytes, int firstLine, LineDecoding *decoding, CodePage page)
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
                text += decodeMixedLine(bytes.sliced(begin, next - begin), page);
                if (decoding)
                    decoding->CodePageLines.append(number);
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
    const LineTally tally = tallyLines(body);
    const CodePageChoice page = chooseAnsiCodePage(tally.Letters);
    if (decoding)
        decoding->Page = page;
    if (readsLineByLine(tally))
        return decodeLineByLine(body, 1, decoding, page.Page);
    if (decoding)
        decoding->WholeText = true;
    return decodeCodePage(body, page.Page);
}

bool recodeDeclaredUtf8(QByteArray &bytes, QByteArrayView declared, QStringList &message)
{
    const QByteArrayView name = declared.trimmed();
    const bool utf8OrNothing = name.isEmpty() || name.compare("UTF-8", Qt::CaseInsensitive) == 0
                               || name.compare("UTF8", Qt::CaseInsensitive) == 0;
    if (!utf8OrNothing || startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2))
        return false;
    const bool declaredUtf8 = !name.isEmpty() || startsWith(bytes, "\xEF\xBB\xBF", 3);
    LineDecoding decoding;
    const QString text = decodeLines(bytes, &decoding);
    if (declaredUtf8 && decoding.WholeText)
        message.append(QStringLiteral("Plik deklaruje kodowanie UTF-8, ale nie jest w nim zapisany: odczytano go w "
                                      "kodowaniu %1%2.")
                           .arg(codePageTitle(decoding.Page.Page), ReasonOf(decoding.Page, CodePage::Windows1252)));
    else
        message += lineDecodingMessage(decoding);
    bytes = text.toUtf8();
    return true;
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
