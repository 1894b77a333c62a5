// The bytes of a GEDCOM file as text. What the bytes themselves show comes first: UTF-16 by its
// mark or its zero bytes, UTF-8 when they are well-formed. Otherwise the character set the header
// declares in "1 CHAR" decides; only a file that declares UTF-8 or nothing is guessed at, and
// "ANSI" and "IBMPC", the code pages of the writer's Windows or DOS, are told by the letters or
// the header's language.
#include "genealogy/_gedcom.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// The most of a header value a message repeats.
constexpr qsizetype kShownHeaderValue = 40;

bool IsContinuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

// The length of the valid UTF-8 sequence of three or four bytes at i (0 when there is none),
// no byte of it at skip.
int MultiByteLength(const unsigned char *data, qsizetype size, qsizetype i, qsizetype skip)
{
    const unsigned char b = data[i];
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    if (data[i + 1] < low || data[i + 1] > high)
        return 0;
    for (int k = 1; k < length; ++k) {
        if (i + k == skip || !IsContinuation(data[i + k]))
            return 0;
    }
    return length;
}

// UTF-8 from offset start on, a two-byte character whose second byte was moved behind a line
// break (the break of a CONC line) put together again. With strict, the first byte that belongs
// to no character makes the result false; otherwise each such byte becomes U+FFFD and is counted.
bool RepairUtf8(const QByteArray &bytes, qsizetype start, bool strict, QByteArray &out, qsizetype &unread)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    out.clear();
    out.reserve(size - start);
    qsizetype skip = -1; // a continuation byte already written after its lead byte
    for (qsizetype i = start; i < size; ++i) {
        if (i == skip)
            continue;
        const unsigned char b = data[i];
        if (b < 0x80) {
            out.append(char(b));
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 < size && i + 1 != skip && IsContinuation(data[i + 1])) {
                out.append(char(b));
                out.append(char(data[i + 1]));
                ++i;
                continue;
            }
            // cut by a line break: the second byte follows within ten bytes, before any lead byte
            qsizetype found = -1;
            for (qsizetype j = i + 1; j < size && j <= i + 10; ++j) {
                if (data[j] >= 0xC0)
                    break;
                if (IsContinuation(data[j]) && j != skip) {
                    found = j;
                    break;
                }
            }
            if (found >= 0) {
                out.append(char(b));
                out.append(char(data[found]));
                skip = found;
                continue;
            }
        } else if (const int length = MultiByteLength(data, size, i, skip)) {
            out.append(reinterpret_cast<const char *>(data + i), length);
            i += length - 1;
            continue;
        }
        if (strict)
            return false;
        out.append("\xEF\xBF\xBD");
        ++unread;
    }
    return true;
}

// The value of the header's level-1 line of the tag ("CHAR": every word of it, "IBM WINDOWS"),
// read from the raw bytes; "" when the header has none.
QByteArray HeaderValue(const QByteArray &bytes, qsizetype start, const QByteArray &tag)
{
    const QByteArray bare = "1 " + tag;
    const QByteArray withValue = bare + ' ';
    int recordsSeen = 0;
    qsizetype i = start;
    const qsizetype size = bytes.size();
    while (i < size) {
        qsizetype end = i;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArray line = bytes.mid(i, end - i).simplified();
        i = end + 1;
        if (line.isEmpty())
            continue;
        if (line.startsWith("0 ") || line == "0") {
            if (++recordsSeen > 1)
                break; // the header has ended
            continue;
        }
        if (line == bare)
            return QByteArray();
        if (line.startsWith(withValue))
            return line.mid(withValue.size());
    }
    return QByteArray();
}

QString DecodeCodePage(QByteArrayView body, TextCodec::CodePage page, qsizetype &unread)
{
    const QString text = TextCodec::decodeCodePage(body, page);
    unread += text.count(QChar(kReplacement));
    return text;
}

// A language name without letter case, a code without its country ("pl-PL", "de_DE" are "PL", "DE").
QByteArray LanguageKey(const QByteArray &language)
{
    QByteArray code = language.trimmed().toUpper();
    if (const qsizetype cut = code.indexOf('-'); cut == 2)
        code.truncate(cut);
    if (const qsizetype cut = code.indexOf('_'); cut == 2)
        code.truncate(cut);
    return code;
}

bool IsEnglish(const QByteArray &language)
{
    const QByteArray key = LanguageKey(language);
    return key == "ENGLISH" || key == "EN";
}

// The group of languages the header's "1 LANG" names: GEDCOM's English names ("Polish",
// "Serbo_Croa") or a language code ("pl", "de-DE"); central is true for Central Europe.
std::optional<bool> CentralLanguage(const QByteArray &language)
{
    static const char *const central[] = {
        "POLISH", "CZECH", "SLOVAK", "HUNGARIAN", "CROATIAN", "SLOVENE", "SLOVENIAN", "ROMANIAN", "SERBO_CROA",
        "BOSNIAN", "ALBANIAN", "WENDIC", "SORBIAN", "PL", "CS", "SK", "HU", "HR", "SL", "RO", "BS", "SQ",
    };
    static const char *const western[] = {
        "ENGLISH", "FRENCH", "GERMAN", "SPANISH", "ITALIAN", "DUTCH", "FLEMISH", "DANISH", "NORWEGIAN", "SWEDISH",
        "PORTUGUESE", "FINNISH", "ICELANDIC", "FAROESE", "CATALAN", "CATALAN_SPN", "AFRIKAANS", "ANGLO-SAXON",
        "BASQUE", "GALICIAN", "IRISH", "INDONESIAN", "LATIN", "EN", "FR", "DE", "ES", "IT", "NL", "DA", "NO",
        "NB", "NN", "SV", "PT", "FI", "IS", "FO", "CA", "AF", "EU", "GL", "GA", "ID", "LA",
    };
    const QByteArray name = LanguageKey(language);
    const auto listed = [&](const auto &names) {
        return std::any_of(std::begin(names), std::end(names), [&](const char *n) { return name == n; });
    };
    if (listed(central))
        return true;
    if (listed(western))
        return false;
    return std::nullopt;
}

// The two code pages a declared set of one computer's code page stands for: the Polish one first.
struct PagePair {
    TextCodec::CodePage polish;
    TextCodec::CodePage western;
};
constexpr PagePair kAnsiPages{TextCodec::CodePage::Windows1250, TextCodec::CodePage::Windows1252};
constexpr PagePair kDosPages{TextCodec::CodePage::Ibm852, TextCodec::CodePage::Ibm850};

// "ANSI" and "IBMPC" are the code pages of the computer that wrote the file: its letters say which,
// else the header's language, else the Polish one. A language overrules letters unless they read
// as no letters in its code page ("ł" as "³"), or it is English, which programs write whatever
// the language of their user.
QString DecodeChosen(QByteArrayView body, const QByteArray &declared, const QByteArray &language, const PagePair &pages,
                     GedcomDecoding &info)
{
    const TextCodec::CodePageChoice letters =
        TextCodec::chooseCodePage(TextCodec::tallyLetters(body), {pages.polish, pages.western});
    const std::optional<bool> central = CentralLanguage(language);
    TextCodec::CodePageChoice choice = letters;
    if (central) {
        const TextCodec::CodePage named = *central ? pages.polish : pages.western;
        const bool overruled = letters.Proven && letters.Page != named && (letters.Certain || IsEnglish(language));
        const QString shown = QString::fromLatin1(language.left(kShownHeaderValue));
        if (overruled) {
            info.OverruledLanguage = shown;
        } else {
            choice = TextCodec::CodePageChoice();
            choice.Page = named;
            info.Language = shown;
        }
    }
    info.CodePageChosen = true;
    info.Page = choice;
    info.PolishPage = pages.polish;
    info.RivalPage = choice.Page == pages.polish ? pages.western : pages.polish;
    info.Declared = QString::fromLatin1(declared.left(kShownHeaderValue));
    info.Charset = TextCodec::codePageName(choice.Page);
    return DecodeCodePage(body, choice.Page, info.UnreadBytes);
}

// ANSEL (ANSI/NISO Z39.47), GEDCOM 5.5's own character set, 0x80 to 0xFF, with the few
// characters the GEDCOM standard adds (0xBE, 0xBF, 0xCD to 0xCF). 0 marks a byte with no
// character; 0xE0 to 0xFE are combining marks, written before the letter they go with.
constexpr char16_t kNoCharacter = 0;
constexpr char16_t kNonSortMark = 0xFFFF; // the start and end of a non-sorting part: no text
constexpr std::array<char16_t, 128> kAnsel = {
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, kNonSortMark, kNonSortMark, 0, 0, 0, 0x200D, 0x200C, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0: Ł Ø Đ Þ Æ Œ ʹ · ♭ ® ± Ơ Ư ʼ
    0, 0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF,
    0x02BC, 0,
    // 0xB0: ʻ ł ø đ þ æ œ ʺ ı £ ð  ơ ư □ ■
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131, 0x00A3, 0x00F0, 0, 0x01A1, 0x01B0,
    0x25A1, 0x25A0,
    // 0xC0: ° ℓ ℗ © ♯ ¿ ¡ ß €, then the GEDCOM midline e and o and ß
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC, 0, 0, 0, 0, 0x0065, 0x006F, 0x00DF,
    // 0xD0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xE0: hook above, grave, acute, circumflex, tilde, macron, breve, dot above, diaeresis, caron,
    // ring above, ligature left and right half, comma above right, double acute, candrabindu
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21,
    0x0315, 0x030B, 0x0310,
    // 0xF0: cedilla, ogonek, dot below, diaeresis below, ring below, double low line, low line, comma
    // below, left half ring below, breve below, double tilde left and right half, -, -, comma above
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, 0x031C, 0x032E, 0xFE22, 0xFE23, 0, 0,
    0x0313, 0,
};

bool IsAnselMark(unsigned char b)
{
    return b >= 0xE0 && kAnsel[b - 0x80] != kNoCharacter;
}

// Each letter with the marks written before it becomes the letter followed by its marks, composed
// where Unicode has the composed letter ("E2 6F" is "ó").
QString DecodeAnsel(QByteArrayView body, qsizetype &unread)
{
    QString text;
    text.reserve(body.size());
    QString marks;
    QString cluster;
    for (const char byte : body) {
        const auto b = static_cast<unsigned char>(byte);
        if (IsAnselMark(b)) {
            marks.append(QChar(kAnsel[b - 0x80]));
            continue;
        }
        char16_t c = b < 0x80 ? char16_t(b) : kAnsel[b - 0x80];
        if (c == kNonSortMark)
            continue;
        if (c == kNoCharacter) {
            c = kReplacement;
            ++unread;
        }
        if (marks.isEmpty()) {
            text.append(QChar(c));
        } else if (c == u'\r' || c == u'\n') {
            // marks with no letter before the line ends: kept as they stand
            text.append(marks);
            text.append(QChar(c));
            marks.clear();
        } else {
            cluster = QChar(c);
            cluster.append(marks);
            text.append(cluster.normalized(QString::NormalizationForm_C));
            marks.clear();
        }
    }
    text.append(marks);
    return text;
}

enum class Charset { Undeclared, Utf8, Ansel, Ansi, Windows1250, Windows1252, Dos, CodePage852, CodePage850, Named };

// The declared name without letter case, blanks, hyphens and underscores: "IBM WINDOWS",
// "ibm_windows" and "IBM-Windows" are one name.
Charset CharsetOf(const QByteArray &declared)
{
    QByteArray key;
    for (const char c : declared) {
        if (c != ' ' && c != '-' && c != '_')
            key.append(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
    // ASCII has no letters beyond 0x7F: a file that has them is read as one that declares nothing
    if (key.isEmpty() || key == "ASCII" || key == "USASCII")
        return Charset::Undeclared;
    if (key == "UTF8" || key == "UNICODE")
        return Charset::Utf8;
    if (key == "ANSEL")
        return Charset::Ansel;
    // the standard's names of the Windows code page: the one of the computer that wrote the file
    if (key == "ANSI" || key == "IBMWINDOWS")
        return Charset::Ansi;
    if (key == "WINDOWS1250" || key == "CP1250")
        return Charset::Windows1250;
    if (key == "WINDOWS1252" || key == "CP1252")
        return Charset::Windows1252;
    // the standard's name of the DOS code page: the one of the computer that wrote the file
    if (key == "IBMPC")
        return Charset::Dos;
    if (key == "IBM852" || key == "CP852")
        return Charset::CodePage852;
    if (key == "IBM850" || key == "CP850")
        return Charset::CodePage850;
    return Charset::Named;
}

QString DecodeNamed(QByteArrayView body, const QByteArray &declared, GedcomDecoding &info)
{
    QStringDecoder decoder(declared.constData());
    if (!decoder.isValid() && declared.toUpper().startsWith("CP"))
        decoder = QStringDecoder(("windows-" + declared.mid(2)).constData());
    if (!decoder.isValid()) {
        info.Charset = QStringLiteral("Windows-1250");
        return DecodeCodePage(body, TextCodec::CodePage::Windows1250, info.UnreadBytes);
    }
    info.Charset = QString::fromLatin1(declared);
    const QString text = decoder(body);
    info.UnreadBytes += text.count(QChar(kReplacement));
    return text;
}

} // namespace

int Utf16WithoutMark(QByteArrayView bytes)
{
    const auto isBlank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    for (const int order : {1, 2}) {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const unsigned char zero = order == 1 ? data[i + 1] : data[i];
            const unsigned char c = order == 1 ? data[i] : data[i + 1];
            if (zero != 0 || (c != '0' && !isBlank(c)))
                break;
            if (c == '0')
                return order;
        }
    }
    return 0;
}

QString DecodeGedcomBytes(const QByteArray &bytes, GedcomDecoding *decoding)
{
    GedcomDecoding local;
    GedcomDecoding &info = decoding ? *decoding : local;
    info = GedcomDecoding();
    const qsizetype size = bytes.size();
    const auto byteAt = [&](qsizetype i) { return i < size ? static_cast<unsigned char>(bytes[i]) : 0x100; };
    const QByteArrayView all(bytes);
    QString text;
    if (byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
        text = QStringDecoder(QStringDecoder::Utf16LE)(all.sliced(2));
    } else if (byteAt(0) == 0xFE && byteAt(1) == 0xFF) {
        text = QStringDecoder(QStringDecoder::Utf16BE)(all.sliced(2));
    } else if (const int order = Utf16WithoutMark(all)) {
        text = QStringDecoder(order == 1 ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE)(all);
    } else {
        const qsizetype start = (byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) ? 3 : 0;
        const QByteArrayView body = all.sliced(start);
        info.Charset = QStringLiteral("UTF-8");
        // well-formed UTF-8 is read as such whatever the header says: a file in a single-byte
        // code page is that only when every byte above 0x7F happens to pair up, and writers
        // that moved to UTF-8 without changing their header are many
        if (body.isValidUtf8())
            return QString::fromUtf8(body);
        const QByteArray declared = HeaderValue(bytes, start, "CHAR");
        switch (CharsetOf(declared)) {
        case Charset::Ansel:
            info.Charset = QStringLiteral("ANSEL");
            return DecodeAnsel(body, info.UnreadBytes);
        case Charset::Ansi:
            return DecodeChosen(body, declared, HeaderValue(bytes, start, "LANG"), kAnsiPages, info);
        case Charset::Dos:
            return DecodeChosen(body, declared, HeaderValue(bytes, start, "LANG"), kDosPages, info);
        case Charset::Windows1250:
        case Charset::Windows1252:
        case Charset::CodePage852:
        case Charset::CodePage850: {
            const Charset named = CharsetOf(declared);
            const TextCodec::CodePage page = named == Charset::Windows1250   ? TextCodec::CodePage::Windows1250
                                             : named == Charset::Windows1252 ? TextCodec::CodePage::Windows1252
                                             : named == Charset::CodePage852 ? TextCodec::CodePage::Ibm852
                                                                             : TextCodec::CodePage::Ibm850;
            info.Charset = TextCodec::codePageName(page);
            return DecodeCodePage(body, page, info.UnreadBytes);
        }
        case Charset::Named:
            return DecodeNamed(body, declared, info);
        case Charset::Utf8:
        case Charset::Undeclared:
            break;
        }
        // UTF-8 or nothing declared: a letter cut by a line break is put together again
        QByteArray repaired;
        qsizetype unread = 0;
        if (RepairUtf8(bytes, start, true, repaired, unread))
            return QString::fromUtf8(repaired);
        // a few lines pasted from elsewhere decide only their own reading
        const TextCodec::LineTally tally = TextCodec::tallyLines(body);
        if (TextCodec::readsLineByLine(tally)) {
            info.Lines.Page = TextCodec::chooseAnsiCodePage(tally.Letters);
            const QString text = TextCodec::decodeLineByLine(body, 1, &info.Lines, info.Lines.Page.Page);
            info.UnreadBytes += text.count(QChar(kReplacement));
            return text;
        }
        // no UTF-8, whatever the header says: files of the genealogy program come from Windows
        info.NotTheDeclaredUtf8 = CharsetOf(declared) != Charset::Undeclared;
        return DecodeChosen(body, declared, HeaderValue(bytes, start, "LANG"), kAnsiPages, info);
    }
    info.Charset = QStringLiteral("UTF-16");
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
