// The single-byte code pages of outside files, and which of them the letters of a text point to.
#include "platform/TextCodec.h"

#include <QChar>

#include <algorithm>
#include <vector>

namespace TextCodec {
namespace pages {

using Table = std::array<char16_t, 128>;

// Windows-1250 from 0x80 on; U+FFFD where the code page has no character.
constexpr Table kWindows1250 = {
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

// Windows-1252: 0x80 to 0x9F its own, from 0xA0 on Latin-1.
constexpr Table MakeWindows1252()
{
    constexpr char16_t low[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    };
    Table table{};
    for (int i = 0; i < 128; ++i)
        table[size_t(i)] = i < 32 ? low[i] : char16_t(0x80 + i);
    return table;
}
constexpr Table kWindows1252 = MakeWindows1252();

// Code page 852, the Central European DOS code page.
constexpr Table kIbm852 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE,
    0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, 0x015B, 0x00D6,
    0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D,
    0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C,
    0x2588, 0x2584, 0x0162, 0x016E, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4, 0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

// Code page 850, the Western European DOS code page.
constexpr Table kIbm850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

const Table &TableOf(CodePage page)
{
    switch (page) {
    case CodePage::Windows1252:
        return kWindows1252;
    case CodePage::Ibm852:
        return kIbm852;
    case CodePage::Ibm850:
        return kIbm850;
    case CodePage::Windows1250:
        break;
    }
    return kWindows1250;
}

// The letters of the languages written in these code pages, small, each with its weight: 3 for a
// common letter, 1 for a rare one, 4 for one that this group of languages alone writes. After the
// weight, "v": never before a vowel (a Polish "ń" is no "ñ"); "o": only before a vowel (a Spanish
// "ñ"); "c": weaker before a consonant (a Czech "č" there is rarer than a French "è").
constexpr const char16_t *kLanguages[] = {
    u"ą3 ć3v ę3 ł3 ń3v ó3 ś3v ź3v ż3",                             // Polish
    u"á3 č3c ď1 é3 ě4 í3 ň1 ó1 ř4 š3 ť1 ú3 ů4 ý3 ž3",              // Czech
    u"á3 ä1 č3c ď1 é3 í3 ĺ1 ľ3 ň1 ó1 ô1 ŕ1 š3 ť1 ú3 ý3 ž3",       // Slovak
    u"á3 é3 í3 ó3 ö3 ő4 ú3 ü3 ű4",                                 // Hungarian
    u"č3c ć3 đ3 š3 ž3",                                            // Croatian, Slovenian, Bosnian
    u"ă3 â3 î3 ş3 ţ3",                                             // Romanian
    u"ä3 ö3 ü3 ß3 é1",                                             // German
    u"à3 â1 æ1 ç3 é3 è3v ê3 ë1 î1 ï1 ô1 œ1 ù1 û1 ü1 ÿ1",           // French
    u"á3 é3 í3 ñ3o ó3 ú3 ü1",                                      // Spanish
    u"á3 à1 â3 ã3 ç3 é3 ê3 í3 ó3 ô3 õ3 ú3 ü1",                     // Portuguese
    u"à3 è3 é3 ì3 í1 î1 ò3 ó1 ù3 ú1",                              // Italian
    u"à3 ç3 è3 é3 í3 ï1 ò3 ó3 ú3 ü1",                              // Catalan
    u"é3 ë3 ï3 è1 ö1 ü1 á1 ó1",                                    // Dutch
    u"æ4 ø4 å4 é1 ó1 á1 ü1",                                       // Danish, Norwegian
    u"å4 ä3 ö3 é1",                                                // Swedish, Finnish
    u"á3 ð4 é3 í3 ó3 ú3 ý3 þ4 æ4 ö3",                              // Icelandic
};
constexpr int kLanguageCount = int(std::size(kLanguages));
constexpr int kPolish = 0;
constexpr int kMiss = -3; // a letter the language does not write, a sign inside a word

struct Letter {
    char16_t small = 0;
    int weight = 0;
    bool notBeforeVowel = false;
    bool onlyBeforeVowel = false;
    bool weakBeforeConsonant = false;
};

std::vector<Letter> LettersOf(const char16_t *listing)
{
    std::vector<Letter> letters;
    const QString text = QString::fromUtf16(listing);
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Letter letter;
        letter.small = word.at(0).unicode();
        letter.weight = word.at(1).digitValue();
        letter.notBeforeVowel = word.contains(QLatin1Char('v'));
        letter.onlyBeforeVowel = word.contains(QLatin1Char('o'));
        letter.weakBeforeConsonant = word.contains(QLatin1Char('c'));
        letters.push_back(letter);
    }
    return letters;
}

bool IsLetter(char16_t c)
{
    return QChar::isLower(c) || QChar::isUpper(c);
}

int Place(int before, int after)
{
    return before * LetterTally::kAfter + after;
}

// What each byte in each place gives a language's words when a code page reads it.
struct Weights {
    // [language][byte - 0x80][place]
    std::vector<std::array<std::array<int, LetterTally::kPlaces>, 128>> ofLanguage;
};

// The weight of a character read in a place, for one language.
int WeightOf(char16_t c, int before, int after, const std::vector<Letter> &letters)
{
    const bool letterBefore =
        before == LetterTally::BeforeSmall || before == LetterTally::BeforeCapital || before == LetterTally::BeforeHigh;
    const bool letterAfter =
        after == LetterTally::AfterVowel || after == LetterTally::AfterConsonant || after == LetterTally::AfterHigh;
    if (c == 0xFFFD)
        return kMiss; // no character at all
    if (!IsLetter(c)) {
        // a sign inside a word ("¹" in "Ma¹ka"); before a capital or a digit, or alone, it is one
        return letterBefore || letterAfter ? kMiss : 0;
    }
    // a letter before a capital after no letter ("¿Qué") or after a digit ("1Ľ") tells nothing
    const bool alone = before == LetterTally::BeforeOther && after == LetterTally::AfterOther;
    if (!letterBefore && !letterAfter && !alone)
        return 0;
    // a capital after a small letter is no letter of a word ("HélŐne")
    if (QChar::isUpper(c) && before == LetterTally::BeforeSmall)
        return kMiss;
    const char16_t small = QChar::toLower(c);
    for (const Letter &letter : letters) {
        if (letter.small != small)
            continue;
        if (letter.notBeforeVowel && after == LetterTally::AfterVowel)
            return kMiss;
        if (letter.onlyBeforeVowel && after != LetterTally::AfterVowel && after != LetterTally::AfterHigh)
            return kMiss;
        if (letter.weakBeforeConsonant && after == LetterTally::AfterConsonant)
            return letter.weight - 1;
        // a letter alone is a word in few languages, and tells little
        return alone ? 1 : letter.weight;
    }
    return kMiss;
}

Weights MakeWeights(CodePage page)
{
    const Table &table = TableOf(page);
    Weights weights;
    weights.ofLanguage.resize(size_t(kLanguageCount));
    for (int l = 0; l < kLanguageCount; ++l) {
        const std::vector<Letter> letters = LettersOf(kLanguages[l]);
        for (int b = 0; b < 128; ++b) {
            for (int before = 0; before < LetterTally::kBefore; ++before) {
                for (int after = 0; after < LetterTally::kAfter; ++after)
                    weights.ofLanguage[size_t(l)][size_t(b)][size_t(Place(before, after))] =
                        WeightOf(table[size_t(b)], before, after, letters);
            }
        }
    }
    return weights;
}

const Weights &WeightsOf(CodePage page)
{
    static const Weights windows1250 = MakeWeights(CodePage::Windows1250);
    static const Weights windows1252 = MakeWeights(CodePage::Windows1252);
    static const Weights ibm852 = MakeWeights(CodePage::Ibm852);
    static const Weights ibm850 = MakeWeights(CodePage::Ibm850);
    switch (page) {
    case CodePage::Windows1252:
        return windows1252;
    case CodePage::Ibm852:
        return ibm852;
    case CodePage::Ibm850:
        return ibm850;
    case CodePage::Windows1250:
        break;
    }
    return windows1250;
}

// How many bytes the code page reads as no character, or as a sign inside a word.
qsizetype Impossible(const LetterTally &tally, CodePage page)
{
    const Table &table = TableOf(page);
    qsizetype count = 0;
    for (int b = 0; b < 128; ++b) {
        const char16_t c = table[size_t(b)];
        if (IsLetter(c) && c != 0xFFFD)
            continue;
        for (int before = 0; before < LetterTally::kBefore; ++before) {
            for (int after = 0; after < LetterTally::kAfter; ++after) {
                if (WeightOf(c, before, after, {}) == kMiss)
                    count += tally.at(b, Place(before, after));
            }
        }
    }
    return count;
}

// How well the text read in the code page makes words of its best-fitting languages: a list of
// names often mixes two ("Åse Ødegård" beside "Hélène Lefèvre"), so each letter counts for the
// one of the best pair that writes it, unless the page reads some byte as no letter: a mix of
// languages explains letters, not a "³" inside "Wa³êsa". The language is the one that fits best
// alone (the first of the table when several fit as well).
struct Fit {
    qint64 score = 0;
    int language = 0;
};

Fit Score(const LetterTally &tally, CodePage page)
{
    const Weights &weights = WeightsOf(page);
    struct Cell {
        int byte = 0;
        int place = 0;
        qsizetype count = 0;
    };
    std::vector<Cell> cells;
    for (int b = 0; b < 128; ++b) {
        for (int place = 0; place < LetterTally::kPlaces; ++place) {
            if (const qsizetype count = tally.at(b, place))
                cells.push_back(Cell{b, place, count});
        }
    }
    const auto weight = [&weights](int language, const Cell &cell) {
        return weights.ofLanguage[size_t(language)][size_t(cell.byte)][size_t(cell.place)];
    };
    const int partners = Impossible(tally, page) == 0 ? kLanguageCount : 0;
    Fit best;
    qint64 bestPair = 0;
    for (int l = 0; l < kLanguageCount; ++l) {
        for (int m = l; m == l || m < partners; ++m) {
            qint64 score = 0;
            for (const Cell &cell : cells)
                score += qint64(cell.count) * std::max(weight(l, cell), weight(m, cell));
            if (m == l && (l == 0 || score > best.score))
                best = Fit{score, l};
            if ((l == 0 && m == 0) || score > bestPair)
                bestPair = score;
        }
    }
    best.score = bestPair;
    return best;
}

// Whether two code pages read some byte of the tally as two different letters.
bool ReadDifferently(const LetterTally &tally, CodePage a, CodePage b)
{
    const Table &first = TableOf(a);
    const Table &second = TableOf(b);
    for (int byte = 0; byte < 128; ++byte) {
        if (first[size_t(byte)] == second[size_t(byte)])
            continue;
        for (int place = 0; place < LetterTally::kPlaces; ++place) {
            if (tally.at(byte, place) > 0)
                return true;
        }
    }
    return false;
}

LetterTally::Before BeforeOf(unsigned char c)
{
    if (c >= 0x80)
        return LetterTally::BeforeHigh;
    if (c >= 'a' && c <= 'z')
        return LetterTally::BeforeSmall;
    if (c >= 'A' && c <= 'Z')
        return LetterTally::BeforeCapital;
    if (c >= '0' && c <= '9')
        return LetterTally::BeforeDigit;
    return LetterTally::BeforeOther;
}

LetterTally::After AfterOf(unsigned char c)
{
    if (c >= 0x80)
        return LetterTally::AfterHigh;
    if (c >= 'a' && c <= 'z') {
        const bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
        return vowel ? LetterTally::AfterVowel : LetterTally::AfterConsonant;
    }
    if (c >= 'A' && c <= 'Z')
        return LetterTally::AfterCapital;
    if (c >= '0' && c <= '9')
        return LetterTally::AfterDigit;
    return LetterTally::AfterOther;
}

} // namespace pages

QString codePageName(CodePage page)
{
    switch (page) {
    case CodePage::Windows1252:
        return QStringLiteral("Windows-1252");
    case CodePage::Ibm852:
        return QStringLiteral("CP852");
    case CodePage::Ibm850:
        return QStringLiteral("CP850");
    case CodePage::Windows1250:
        break;
    }
    return QStringLiteral("Windows-1250");
}

QString decodeCodePage(QByteArrayView bytes, CodePage page)
{
    const pages::Table &table = pages::TableOf(page);
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = data[i] < 0x80 ? char16_t(data[i]) : table[data[i] - 0x80];
    return text;
}

void LetterTally::add(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = data[i];
        if (b < 0x80)
            continue;
        const int before = i > 0 ? pages::BeforeOf(data[i - 1]) : BeforeOther;
        const int after = i + 1 < size ? pages::AfterOf(data[i + 1]) : AfterOther;
        ++counts_[size_t((b - 0x80) * kPlaces + pages::Place(before, after))];
        any_ = true;
    }
}

LetterTally &LetterTally::operator+=(const LetterTally &other)
{
    if (!other.any_)
        return *this;
    for (size_t i = 0; i < counts_.size(); ++i)
        counts_[i] += other.counts_[i];
    any_ = true;
    return *this;
}

LetterTally tallyLetters(QByteArrayView bytes)
{
    LetterTally tally;
    tally.add(bytes);
    return tally;
}

CodePageChoice chooseCodePage(const LetterTally &tally, std::initializer_list<CodePage> candidates)
{
    CodePageChoice choice;
    if (candidates.size() == 0)
        return choice;
    choice.Page = *candidates.begin();
    if (tally.isEmpty())
        return choice;
    const pages::Fit first = pages::Score(tally, choice.Page);
    qint64 best = first.score;
    bool tied = false;
    for (auto page = candidates.begin() + 1; page != candidates.end(); ++page) {
        const qint64 score = pages::Score(tally, *page).score;
        if (score > best) {
            best = score;
            choice.Page = *page;
            tied = false;
        } else if (score == best && pages::ReadDifferently(tally, choice.Page, *page)) {
            tied = true;
        }
    }
    // Polish words in the Polish page are read so without a word, whatever else they might be
    choice.Undecided = tied && first.language != pages::kPolish;
    choice.Proven = !tied;
    choice.Certain = !tied;
    const qsizetype impossible = pages::Impossible(tally, choice.Page);
    for (const CodePage page : candidates) {
        if (page != choice.Page && pages::Impossible(tally, page) <= impossible)
            choice.Certain = false;
    }
    // letters that every candidate reads alike prove nothing
    bool differ = false;
    for (const CodePage page : candidates)
        differ = differ || (page != choice.Page && pages::ReadDifferently(tally, choice.Page, page));
    if (!differ)
        choice.Proven = choice.Certain = false;
    return choice;
}

CodePageChoice chooseAnsiCodePage(const LetterTally &tally)
{
    return chooseCodePage(tally, {CodePage::Windows1250, CodePage::Windows1252});
}

CodePageChoice chooseDosCodePage(const LetterTally &tally)
{
    return chooseCodePage(tally, {CodePage::Ibm852, CodePage::Ibm850});
}

} // namespace TextCodec
