// Quick search, the search text of an object, value lists and the visible neighbours.
#include "core/Wyszukiwanie.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Parallel.h"
#include "core/Porownania.h"
#include "core/Zmienneglobalne.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kWholeSearchText = -100;

// One character (a surrogate pair counts as one) and how many code units it took.
struct CodePoint {
    char32_t value;
    int length;
};

inline CodePoint CodePointAt(const QChar *data, qsizetype size, qsizetype i)
{
    const char16_t c = data[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode()))
        return {QChar::surrogateToUcs4(c, data[i + 1].unicode()), 2};
    return {c, 1};
}

inline char32_t Folded(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// Every code unit of the basic plane that folds to another, as (folded, unit), sorted.
const std::vector<std::pair<char16_t, char16_t>> &UnitsFoldingToOthers()
{
    static const std::vector<std::pair<char16_t, char16_t>> table = [] {
        std::vector<std::pair<char16_t, char16_t>> pairs;
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (QChar::isSurrogate(u))
                continue;
            const char32_t folded = QChar::toCaseFolded(u);
            if (folded != u && folded < 0x10000)
                pairs.emplace_back(char16_t(folded), char16_t(u));
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    return table;
}

// The search texts' separator (gSearchSeparator) is in every text many times: it is written as
// the one byte 0xFF, which UTF-8 never uses, instead of its three bytes.
constexpr char32_t kSeparatorCharacter = 0x2333;
constexpr char kSeparatorByte = char(0xFF);

// The UTF-8 bytes of one character; a lone surrogate gets the three bytes its number would have.
inline char *PutUtf8(char *out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c == kSeparatorCharacter) {
        *out++ = kSeparatorByte;
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// The folded UTF-8 of every code unit below 0x800 (ASCII, the Latin letters of Polish and their
// neighbours, Greek, Cyrillic): its bytes from the lowest up and, in the top byte, how many.
// Nearly every character of a catalogue is one of these, so folding it is one look-up.
const std::array<quint32, 0x800> &SmallUnitFolds()
{
    static const std::array<quint32, 0x800> table = [] {
        std::array<quint32, 0x800> folds{};
        for (char32_t unit = 0; unit < 0x800; ++unit) {
            char bytes[4];
            const int count = int(PutUtf8(bytes, Folded(unit)) - bytes);
            quint32 packed = quint32(count) << 24;
            for (int k = 0; k < count; ++k)
                packed |= quint32(static_cast<unsigned char>(bytes[k])) << (8 * k);
            folds[unit] = count <= 3 ? packed : 0; // 0: folded one character at a time
        }
        return folds;
    }();
    return table;
}

// Four code units below 0x80, one in each 16 bits of a little-endian word, as four bytes.
inline quint64 PackAsciiUnits(quint64 units)
{
    units = (units | (units >> 8)) & 0x0000FFFF0000FFFFull;
    return (units | (units >> 16)) & 0x00000000FFFFFFFFull;
}

// Eight ASCII bytes with the capitals made small; no byte carries into the next, as none is
// above 0x7F.
inline quint64 LowerAsciiBytes(quint64 bytes)
{
    const quint64 atLeastA = bytes + 0x3F3F3F3F3F3F3F3Full;    // high bit where the byte >= 'A'
    const quint64 aboveZ = bytes + 0x2525252525252525ull;      // high bit where the byte > 'Z'
    const quint64 capitals = atLeastA & ~aboveZ & 0x8080808080808080ull;
    return bytes | (capitals >> 2); // 0x20 where a capital stands
}

// The most bytes folding may make of a text of this many code units (a unit of the basic plane
// folds to at most three bytes, a pair of surrogates to four), and the spare bytes the writer
// below may run over its end by.
constexpr qsizetype kFoldedBytesPerUnit = 3;
constexpr qsizetype kFoldSlack = 8;

// FoldedUtf8 of text written at out; out has room for kFoldedBytesPerUnit bytes per unit and
// kFoldSlack more. Runs of ASCII go eight units at a time, the rest of the first 0x800 units
// through the table; only other characters are decoded and folded one by one.
inline char *PutFoldedUtf8(char *out, QStringView text, const std::array<quint32, 0x800> &folds)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p != end) {
        while (end - p >= 8) {
            quint64 low;
            quint64 high;
            std::memcpy(&low, p, 8);
            std::memcpy(&high, p + 4, 8);
            low = qFromLittleEndian(low);
            high = qFromLittleEndian(high);
            if ((low | high) & 0xFF80FF80FF80FF80ull)
                break;
            const quint64 bytes = qToLittleEndian(LowerAsciiBytes(PackAsciiUnits(low) | (PackAsciiUnits(high) << 32)));
            std::memcpy(out, &bytes, 8);
            out += 8;
            p += 8;
        }
        // the next eight units (they hold another character) one by one: a branch taken
        // the same way most of the time costs less than finding where the ASCII ends
        const char16_t *const stop = end - p > 8 ? p + 8 : end;
        while (p < stop) {
            const char16_t unit = *p;
            const quint32 packed = unit < 0x800 ? folds[unit] : 0;
            if (packed != 0) {
                const quint32 bytes = qToLittleEndian(packed);
                std::memcpy(out, &bytes, 4); // the top byte lands in the slack or is written over
                out += packed >> 24;
                ++p;
                continue;
            }
            const CodePoint c = CodePointAt(reinterpret_cast<const QChar *>(p), end - p, 0);
            out = PutUtf8(out, Folded(c.value));
            p += c.length;
        }
    }
    return out;
}

// Folded texts are written into this buffer first and then copied out at their exact size.
// A text too large for it gets a buffer of its own, so that no thread keeps a huge one.
class FoldBuffer
{
public:
    explicit FoldBuffer(qsizetype units)
    {
        const qsizetype bytes = units * kFoldedBytesPerUnit + kFoldSlack;
        if (bytes > kShared) {
            own_ = std::make_unique<char[]>(size_t(bytes));
            data_ = own_.get();
        } else {
            thread_local std::unique_ptr<char[]> shared;
            if (!shared)
                shared = std::make_unique<char[]>(size_t(kShared));
            data_ = shared.get();
        }
    }
    char *data() const { return data_; }

private:
    static constexpr qsizetype kShared = 64 * 1024;
    std::unique_ptr<char[]> own_;
    char *data_ = nullptr;
};

inline bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the character whose first byte is c (the separator's byte is one).
inline qsizetype Utf8SequenceLength(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 1;
}

QString CollapseStars(QString pattern)
{
    return pattern.replace(QLatin1String("**"), QLatin1String("*"));
}

} // namespace

QByteArray FoldedUtf8(QStringView text)
{
    const FoldBuffer buffer(text.size());
    const char *end = PutFoldedUtf8(buffer.data(), text, SmallUnitFolds());
    return QByteArray(buffer.data(), end - buffer.data());
}

TWildcardMask::TWildcardMask(const QString &pattern)
{
    Empty = pattern.isEmpty();
    AnchoredStart = !pattern.startsWith(QLatin1Char('*'));
    AnchoredEnd = !pattern.endsWith(QLatin1Char('*'));
    const QChar *data = pattern.constData();
    const qsizetype size = pattern.size();
    Segment current;
    const auto close = [this, &current]() {
        if (!current.Folded.empty()) {
            for (char32_t c : current.Folded) {
                char bytes[4];
                current.Utf8.append(bytes, PutUtf8(bytes, c) - bytes);
            }
            const qsizetype question = current.Utf8.indexOf('?');
            current.Utf8Head = question < 0 ? current.Utf8 : current.Utf8.left(question);
            Segments.push_back(std::move(current));
        }
        current = Segment();
    };
    for (qsizetype i = 0; i < size;) {
        const CodePoint c = CodePointAt(data, size, i);
        if (c.value == U'*') {
            close();
        } else if (current.Folded.empty() && c.value != U'?' && c.value < 0x10000 && !QChar::isSurrogate(c.value)) {
            // a character of the basic plane never folds to one outside it, so the start of
            // the run can be looked for among a few code units
            const char16_t folded = char16_t(Folded(c.value));
            current.FirstUnits[current.FirstUnitCount++] = folded;
            const auto &table = UnitsFoldingToOthers();
            for (auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(folded, char16_t(0)));
                 it != table.end() && it->first == folded; ++it) {
                if (current.FirstUnitCount == 4) {
                    current.FirstUnitCount = 0; // too many: fold every unit instead
                    break;
                }
                current.FirstUnits[current.FirstUnitCount++] = it->second;
            }
            for (int k = current.FirstUnitCount; k > 0 && k < 4; ++k)
                current.FirstUnits[k] = current.FirstUnits[0];
            current.Text.append(data + i, c.length);
            current.Folded.push_back(folded);
        } else {
            current.Text.append(data + i, c.length);
            current.Folded.push_back(c.value == U'?' ? U'?' : Folded(c.value));
            current.HasQuestionMark = current.HasQuestionMark || c.value == U'?';
        }
        i += c.length;
    }
    close();
}

qsizetype TWildcardMask::MatchAt(QStringView text, qsizetype start, const Segment &segment) const
{
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype i = start;
    for (char32_t wanted : segment.Folded) {
        if (i >= size)
            return -1;
        const CodePoint c = CodePointAt(data, size, i);
        if (wanted != U'?' && Folded(c.value) != wanted)
            return -1;
        i += c.length;
    }
    return i;
}

qsizetype TWildcardMask::Find(QStringView text, qsizetype from, const Segment &segment) const
{
    const QChar *data = text.data();
    const qsizetype size = text.size();
    if (segment.FirstUnitCount > 0) {
        const char16_t *units = reinterpret_cast<const char16_t *>(data);
        const char16_t a = segment.FirstUnits[0], b = segment.FirstUnits[1];
        const char16_t c = segment.FirstUnits[2], d = segment.FirstUnits[3];
        for (qsizetype i = from; i < size; ++i) {
            const char16_t u = units[i];
            if ((u == a || u == b || u == c || u == d) && MatchAt(text, i, segment) >= 0)
                return i;
        }
        return -1;
    }
    for (qsizetype i = from; i < size; i += CodePointAt(data, size, i).length) {
        if (MatchAt(text, i, segment) >= 0)
            return i;
    }
    return -1;
}

// Each run between stars is matched at its leftmost place; for runs of a fixed number of
// characters that is as good as any later place, so no backtracking is needed. The walk is the
// same for the text as written and for its folded UTF-8: at(text, start, run) is where the run
// ends when it starts there (-1 when it does not), find(text, from, run) where it starts first,
// before(text, start) where the character before start begins.
template <typename Text, typename At, typename FindRun, typename Before>
bool TWildcardMask::MatchRuns(Text text, At at, FindRun find, Before before) const
{
    if (Empty)
        return text.isEmpty();
    if (Segments.empty())
        return true; // stars only
    size_t first = 0;
    size_t last = Segments.size();
    qsizetype position = 0;
    if (AnchoredStart) {
        position = at(text, 0, Segments.front());
        if (position < 0)
            return false;
        first = 1;
        if (last == 1 && AnchoredEnd)
            return position == text.size();
    }
    qsizetype tail = text.size();
    if (AnchoredEnd && last > first) {
        // the last run ends the text: it starts as many characters before the end as it has
        const Segment &segment = Segments.back();
        qsizetype start = text.size();
        for (size_t n = 0; n < segment.Folded.size(); ++n) {
            if (start <= position)
                return false;
            start = before(text, start);
        }
        if (start < position || at(text, start, segment) != text.size())
            return false;
        tail = start;
        --last;
    }
    for (size_t k = first; k < last; ++k) {
        const qsizetype start = find(text, position, Segments[k]);
        if (start < 0)
            return false;
        position = at(text, start, Segments[k]);
        if (position > tail)
            return false;
    }
    return true;
}

bool TWildcardMask::Matches(QStringView text) const
{
    return MatchRuns(
        text, [this](QStringView t, qsizetype start, const Segment &run) { return MatchAt(t, start, run); },
        [this](QStringView t, qsizetype from, const Segment &run) { return Find(t, from, run); },
        [](QStringView t, qsizetype start) {
            const QChar *data = t.data();
            return start - ((start >= 2 && data[start - 1].isLowSurrogate() && data[start - 2].isHighSurrogate()) ? 2 : 1);
        });
}

qsizetype TWildcardMask::MatchFoldedAt(QByteArrayView text, qsizetype start, const Segment &segment)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    qsizetype i = start;
    // every run starts on a character's first byte, so equal bytes are equal characters
    for (const char wanted : segment.Utf8) {
        if (i >= size)
            return -1;
        if (wanted == '?') {
            i = std::min(size, i + Utf8SequenceLength(data[i]));
            continue;
        }
        if (data[i] != wanted)
            return -1;
        ++i;
    }
    return i;
}

qsizetype TWildcardMask::FindFolded(QByteArrayView text, qsizetype from, const Segment &segment)
{
    if (!segment.Utf8Head.isEmpty()) {
        // the head begins with a first byte, which never stands inside another character
        for (qsizetype at = from; at < text.size();) {
            const qsizetype found = text.indexOf(segment.Utf8Head, at);
            if (found < 0)
                return -1;
            if (segment.Utf8Head.size() == segment.Utf8.size() || MatchFoldedAt(text, found, segment) >= 0)
                return found;
            at = found + 1;
        }
        return -1;
    }
    for (qsizetype i = from; i < text.size(); i += Utf8SequenceLength(text[i])) {
        if (MatchFoldedAt(text, i, segment) >= 0)
            return i;
    }
    return -1;
}

bool TWildcardMask::MatchesFolded(QByteArrayView text) const
{
    return MatchRuns(
        text, [](QByteArrayView t, qsizetype start, const Segment &run) { return MatchFoldedAt(t, start, run); },
        [](QByteArrayView t, qsizetype from, const Segment &run) { return FindFolded(t, from, run); },
        [](QByteArrayView t, qsizetype start) {
            do
                --start;
            while (start > 0 && IsUtf8Continuation(t[start]));
            return start;
        });
}

bool MatchesMask(const QString &text, const QString &pattern)
{
    return TWildcardMask(pattern).Matches(text);
}

namespace {

// The values the search text holds: every stored one but the two dates of the record.
bool IsSearched(const TDaneAtr &value)
{
    return value.AttrId != FixedAttr::DataWprowadzenia && value.AttrId != FixedAttr::DataModyfikacji
           && !value.Value.isEmpty();
}

// The search text before folding: the separator, then each searched value followed by it.
QString SearchTextAsWritten(const TObiektSK &object)
{
    QString text;
    for (const TDaneAtr &value : object.Values) {
        if (IsSearched(value))
            text += value.Value + gSearchSeparator;
    }
    return text.isEmpty() ? text : gSearchSeparator + text;
}

// TrimText of the folded text: the characters up to a blank are single bytes in UTF-8.
QByteArrayView TrimmedBytes(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    return QByteArrayView(text).sliced(begin, end - begin);
}

} // namespace

void TObiektySK::QuickSearch(int attrId, const QString &text, bool reset, bool exact, int mode)
{
    if (reset) {
        for (const auto &object : Items)
            object->Visible = 1;
    }
    if (attrId == -1)
        return;
    const QString typed = CollapseStars(AsciiUpper(text));
    if (typed.isEmpty() || typed == QLatin1String("*"))
        return;

    QString pattern = typed;
    if (mode == 1 && !pattern.startsWith(QLatin1Char('*')))
        pattern.prepend(QLatin1Char('*'));
    if (attrId == kWholeSearchText) {
        pattern = mode == 2 ? QLatin1Char('*') + gSearchSeparator + pattern + gSearchSeparator + QLatin1Char('*')
                            : QLatin1Char('*') + gSearchSeparator + pattern + QLatin1Char('*');
    }
    pattern = CollapseStars(pattern);
    const TWildcardMask mask(pattern);

    // the visible test without looking the current module up for every object
    const QString current = gCatalogue ? gCatalogue->CurrentModuleCode : QString(kAllModulesCode);
    const bool allModules = !gCatalogue || current == kAllModulesCode;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TObiektSK *object = Items[i].get();
        // the texts lie all over the heap: ask for the next ones while this one is read
        if (i + 4 < Items.size())
            __builtin_prefetch(Items[i + 4].get());
        if (i + 2 < Items.size())
            __builtin_prefetch(Items[i + 2]->SearchText.constData());
        if (object->Visible == 0 || (!allModules && object->KOD != current))
            continue;
        bool keep = false;
        if (attrId != kWholeSearchText) {
            const QString value = TrimText(AsciiUpper(object->GetValueText(attrId, nullptr, 0)));
            keep = exact ? value == pattern : mask.Matches(value);
        } else if (exact) {
            keep = TrimText(SearchTextAsWritten(*object)) == pattern;
        } else {
            keep = mask.MatchesFolded(TrimmedBytes(object->SearchText));
        }
        Items[i]->Visible = keep ? 1 : 0;
    }
}

void TObiektSK::BuildSearchText()
{
    // folded into a buffer and copied out at its size: a catalogue holds one of these per object,
    // so no growth slack may stay behind
    qsizetype units = 0;
    qsizetype searched = 0;
    for (const TDaneAtr &value : Values) {
        if (IsSearched(value)) {
            units += value.Value.size();
            ++searched;
        }
    }
    SearchText = QByteArray();
    if (searched == 0)
        return;
    const QString &separator = gSearchSeparator;
    const FoldBuffer buffer(units + (searched + 1) * separator.size());
    const auto &folds = SmallUnitFolds();
    char *out = PutFoldedUtf8(buffer.data(), separator, folds);
    const qsizetype separatorBytes = out - buffer.data();
    for (const TDaneAtr &value : Values) {
        if (!IsSearched(value))
            continue;
        out = PutFoldedUtf8(out, value.Value, folds);
        if (separatorBytes == 1) {
            *out++ = *buffer.data();
        } else {
            std::memcpy(out, buffer.data(), size_t(separatorBytes));
            out += separatorBytes;
        }
    }
    SearchText = QByteArray(buffer.data(), out - buffer.data());
}

void BuildSearchTexts(const std::vector<std::unique_ptr<TObiektSK>> &objects)
{
    // each object's text is its own, and what it is built from is only read
    constexpr size_t kMinObjectsPerPiece = 10000;
    const std::vector<size_t> bounds =
        Parallel::EvenBounds(objects.size(), Parallel::PieceCount(objects.size(), kMinObjectsPerPiece));
    Parallel::RunPieces(bounds, [&objects](size_t, size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            objects[k]->BuildSearchText();
    });
}

namespace {
double NumberOfText(const QString &text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    double value = 0;
    ParseNumber(compact, value, true); // unreadable stays 0
    return value;
}

int CompareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

int CompareNumberTexts(const QStringList &list, int i, int j)
{
    if (i < 0 || j < 0 || i >= list.size() || j >= list.size())
        return 0;
    return CompareNumbers(NumberOfText(list.at(i)), NumberOfText(list.at(j)));
}

void TObiektySK::FillDistinctValues(const QString &moduleCode, int attrId, QStringList &target, bool clear) const
{
    if (clear)
        target.clear();
    const TOpisAtr *def = gCatalogue ? gCatalogue->FindAttr(moduleCode, attrId) : nullptr;

    QStringList found;
    static const int kDictionaryIds[] = {20, 23, 30, 33, 40, 43};
    if (def && !def->DictionaryValue.isEmpty()
        && std::find(std::begin(kDictionaryIds), std::end(kDictionaryIds), attrId) != std::end(kDictionaryIds)) {
        // every line, an empty one too: the list then offers the empty choice
        for (const QString &line : def->DictionaryValue)
            found.append(line);
    }
    for (const auto &object : Items) {
        if (!object->InModule(moduleCode))
            continue;
        const QString text = object->GetValueText(attrId, nullptr, 0);
        if (!text.isEmpty())
            found.append(text);
    }

    // sorted, each text once in any letter case; the first one met stays
    const QCollator &collator = LocaleCollator(false);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(found.size()));
    for (const QString &text : found)
        keys.push_back(collator.sortKey(text));
    std::vector<int> order(size_t(found.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    QStringList distinct;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[size_t(order[i])].compare(keys[size_t(order[i - 1])]) == 0)
            continue;
        distinct.append(found.at(order[i]));
    }

    if (def && def->IsNumeric()) {
        std::vector<std::pair<double, QString>> numbered;
        numbered.reserve(size_t(distinct.size()));
        for (const QString &text : distinct)
            numbered.emplace_back(NumberOfText(text), text);
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        distinct.clear();
        for (const auto &entry : numbered)
            distinct.append(entry.second);
    }
    target = distinct;
}

int TObiektySK::FindPrevVisibleId(const TObiektSK *object) const
{
    if (!object)
        return -1;
    int previous = -1;
    for (const auto &held : Items) {
        if (held->ID == object->ID)
            return previous;
        if (held->IsVisible(true))
            previous = held->ID;
    }
    return -1;
}

namespace {
// Visibility in the shown module with the module read once per scan, not once per object.
class ShownInCurrentModule
{
public:
    ShownInCurrentModule()
        : all_(!gCatalogue || gCatalogue->CurrentModuleCode == kAllModulesCode)
        , code_(gCatalogue ? gCatalogue->CurrentModuleCode : QString())
    {
    }
    bool operator()(const TObiektSK &object) const { return object.Visible != 0 && (all_ || object.KOD == code_); }

private:
    bool all_;
    QString code_;
};

using ObjectList = std::vector<std::unique_ptr<TObiektSK>>;

// The object's place in the list by its address alone (no object is read), -1 when absent.
qsizetype PlaceOf(const ObjectList &items, const TObiektSK *object)
{
    if (!object)
        return -1;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [object](const std::unique_ptr<TObiektSK> &held) { return held.get() == object; });
    return found == items.end() ? -1 : qsizetype(found - items.begin());
}

// The first visible object at or after `from`, -1 when there is none.
qsizetype NextShown(const ObjectList &items, qsizetype from, const ShownInCurrentModule &shown)
{
    for (qsizetype i = from; i < qsizetype(items.size()); ++i) {
        if (shown(*items[size_t(i)]))
            return i;
    }
    return -1;
}

// The last visible object before `before`, -1 when there is none.
qsizetype PreviousShown(const ObjectList &items, qsizetype before, const ShownInCurrentModule &shown)
{
    for (qsizetype i = before - 1; i >= 0; --i) {
        if (shown(*items[size_t(i)]))
            return i;
    }
    return -1;
}
} // namespace

// Neighbours exist only while at least two objects are visible. The scans start at the object and
// stop as soon as that is known: the record window asks for both every time it opens an object.
int TObiektySK::GetNextVisibleId(const TObiektSK *object) const
{
    const ShownInCurrentModule shown;
    const qsizetype place = PlaceOf(Items, object);
    if (place < 0)
        return -1;
    const qsizetype next = NextShown(Items, place + 1, shown);
    if (next < 0)
        return -1;
    const bool anotherVisible = shown(*object) || PreviousShown(Items, place, shown) >= 0
                                || NextShown(Items, next + 1, shown) >= 0;
    return anotherVisible ? Items[size_t(next)]->ID : -1;
}

int TObiektySK::GetPrevVisibleId(const TObiektSK *object) const
{
    const ShownInCurrentModule shown;
    const qsizetype place = PlaceOf(Items, object);
    if (place < 0)
        return -1;
    const qsizetype previous = PreviousShown(Items, place, shown);
    if (previous < 0)
        return -1;
    const bool anotherVisible = shown(*object) || PreviousShown(Items, previous, shown) >= 0
                                || NextShown(Items, place + 1, shown) >= 0;
    return anotherVisible ? Items[size_t(previous)]->ID : -1;
}
