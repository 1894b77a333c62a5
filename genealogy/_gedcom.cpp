// The GEDCOM reader: bytes to lines, the split of a line, the sub-readers and the event table.
#include "genealogy/_gedcom.h"

#include "genealogy/Unitdata.h"
#include "platform/MemoryAdvice.h"
#include "platform/PathCase.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>

TGedcom *gGedcom = nullptr;

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

bool IsConc(const QChar *tag, int size)
{
    return size == 4 && tag[0] == QLatin1Char('C') && tag[1] == QLatin1Char('O') && tag[2] == QLatin1Char('N')
           && tag[3] == QLatin1Char('C');
}

// The number of a level text of size characters (not empty) into parts.
void ReadLevel(const QChar *data, int size, TGedcomLines::Split &parts)
{
    const int p = size;
    parts.levelIsNumber = TextToInt(QStringView(data, p), parts.levelNumber);
    if (parts.levelIsNumber) {
        const int digitsFrom = data[0] == QLatin1Char('-') ? 1 : 0;
        bool digits = p > digitsFrom && (p - digitsFrom == 1 || data[digitsFrom] != QLatin1Char('0'));
        for (int k = digitsFrom; digits && k < p; ++k)
            digits = data[k] >= QLatin1Char('0') && data[k] <= QLatin1Char('9');
        parts.levelIsPlain = digits && !(digitsFrom == 1 && parts.levelNumber == 0);
    }
}

// A trimmed line split at its first blanks into level, tag and value.
TGedcomLines::Split SplitLineText(const QChar *data, int size)
{
    TGedcomLines::Split parts;
    int p = 0;
    while (p < size && !IsBlank(data[p]))
        ++p;
    if (p == size)
        return parts; // no blank: no level, no tag, no value
    parts.levelLength = p;
    int t = p;
    while (t < size && IsBlank(data[t]))
        ++t;
    int e = t;
    while (e < size && !IsBlank(data[e]))
        ++e;
    parts.tagStart = t;
    parts.tagLength = e - t;
    int v = e;
    while (v < size && IsBlank(data[v]))
        ++v;
    // a CONC value goes on the text before it as it stands: the blanks after the one that
    // separates it from its tag are its own ("tekst" and "CONC  dalej" are two words)
    if (v > e + 1 && IsConc(data + t, e - t))
        v = e + 1;
    parts.valueStart = v;
    ReadLevel(data, p, parts);
    return parts;
}

} // namespace

// Writes the characters of a text into the lines' buffer, cleaned, and notes where each line
// lies. The buffer may be the text itself: nothing is written ahead of what was read.
class TGedcomLines::Cutter {
public:
    Cutter(QChar *out, Storage &lines) : out_(out), lines_(lines) {}

    void Put(char16_t c)
    {
        if (c < 0x20 || c == 0x7F) [[unlikely]] {
            if (c == '\r' || c == '\n') {
                EndLine();
                lineStart_ = write_ + 1;
            } else if (c == 0x7F) {
                return;
            } else {
                c = c == '\t' ? u' ' : u'?';
            }
        }
        out_[write_++] = QChar(c);
    }
    // Ends the last line; the length of the text written.
    qsizetype Finish()
    {
        EndLine();
        return write_;
    }

private:
    void EndLine()
    {
        qsizetype first = lineStart_;
        qsizetype last = write_;
        while (first < last && IsBlank(out_[first]))
            ++first;
        while (last > first && IsBlank(out_[last - 1]))
            --last;
        if (last > first)
            Add(first, last - first);
    }
    void Add(qsizetype start, qsizetype length)
    {
        if (length > kMaxLineLength && lines_.firstOverlong < 0) [[unlikely]]
            lines_.firstOverlong = qsizetype(lines_.spans.size());
        const Split split = SplitLineText(out_ + start, int(std::min<qsizetype>(length, INT_MAX)));
        if (length >= kLongLine || split.levelLength > 0xFF) [[unlikely]] {
            const size_t index = lines_.longLines.size();
            lines_.spans.push_back({quint32(start), kLongLine, quint16(index >> 16), quint16(index & 0xFFFF), 0,
                                    kNoPlainLevel, 0});
            lines_.longLines.push_back({length, split});
            return;
        }
        const bool plainLevel = split.levelIsNumber && split.levelIsPlain && split.levelNumber >= 0
                                && split.levelNumber < kNoPlainLevel;
        lines_.spans.push_back({quint32(start), quint16(length), quint16(split.tagStart), quint16(split.tagLength),
                                quint16(split.valueStart), plainLevel ? quint16(split.levelNumber) : kNoPlainLevel,
                                quint8(split.levelLength)});
    }

    QChar *out_;
    Storage &lines_;
    qsizetype write_ = 0;
    qsizetype lineStart_ = 0;
};

namespace {

// At least the number of lines of a text of these code units: its CR and LF, plus one.
template <typename Unit>
size_t MostLines(const Unit *units, qsizetype size)
{
    size_t ends = 1;
    for (qsizetype i = 0; i < size; ++i)
        ends += size_t(units[i] == Unit('\r')) + size_t(units[i] == Unit('\n'));
    return ends;
}

} // namespace

TGedcomLines::TGedcomLines(QString text)
{
    // sized once: millions of lines are not moved in growth (a reservation no line reaches is
    // never touched)
    auto lines = std::make_shared<Storage>();
    lines->spans.reserve(MostLines(reinterpret_cast<const char16_t *>(text.constData()), text.size()));
    Memory::PreferLargePages(lines->spans.data(), lines->spans.capacity() * sizeof(Span));
    QChar *data = text.data(); // cleaned in place
    Cutter cutter(data, *lines);
    const qsizetype size = text.size();
    for (qsizetype read = 0; read < size; ++read)
        cutter.Put(data[read].unicode());
    text.truncate(cutter.Finish());
    text_ = std::move(text);
    data_ = std::move(lines);
}

bool TGedcomLines::FromUtf8(const QByteArray &bytes, TGedcomLines &lines)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype size = bytes.size();
    // UTF-16 by its mark or its zero bytes, and a second byte-order mark, are read elsewhere
    if ((size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        || Utf16WithoutMark(bytes) != 0)
        return false;
    const auto isMark = [&](qsizetype at) {
        return size - at >= 3 && data[at] == 0xEF && data[at + 1] == 0xBB && data[at + 2] == 0xBF;
    };
    const qsizetype start = isMark(0) ? 3 : 0;
    if (isMark(start))
        return false;
    auto storage = std::make_shared<Storage>();
    storage->spans.reserve(MostLines(data + start, size - start));
    Memory::PreferLargePages(storage->spans.data(), storage->spans.capacity() * sizeof(Span));
    QString text(size - start, Qt::Uninitialized);
    Memory::PreferLargePages(text.data(), size_t(text.size()) * sizeof(QChar));
    Cutter cutter(text.data(), *storage);
    const auto continuation = [&](qsizetype at) { return at < size && (data[at] & 0xC0) == 0x80; };
    for (qsizetype i = start; i < size;) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            cutter.Put(b);
            ++i;
            continue;
        }
        // a well-formed sequence of two, three or four bytes; anything else (and a noncharacter,
        // to stay clear of how a decoder treats it) leaves the bytes to the general decoding
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF && continuation(i + 1)) {
            c = (char32_t(b & 0x1F) << 6) | (data[i + 1] & 0x3F);
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            c = (char32_t(b & 0x0F) << 12) | (char32_t(data[i + 1] & 0x3F) << 6) | (data[i + 2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
                return false;
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
            c = (char32_t(b & 0x07) << 18) | (char32_t(data[i + 1] & 0x3F) << 12) | (char32_t(data[i + 2] & 0x3F) << 6)
                | (data[i + 3] & 0x3F);
            if (c < 0x10000 || c > 0x10FFFF || (c & 0xFFFE) == 0xFFFE)
                return false;
            cutter.Put(QChar::highSurrogate(c));
            cutter.Put(QChar::lowSurrogate(c));
            i += 4;
            continue;
        } else {
            return false;
        }
        cutter.Put(char16_t(c));
    }
    text.truncate(cutter.Finish());
    lines.text_ = std::move(text);
    lines.data_ = std::move(storage);
    return true;
}

TGedcomLines::Split TGedcomLines::SplitOf(qsizetype index) const
{
    const Span &span = SpanAt(index);
    if (IsLong(span))
        return LongOf(span).split;
    Split split;
    if (span.levelLength == 0)
        return split; // no blank: no level, no tag, no value
    split.levelLength = span.levelLength;
    split.tagStart = span.tagStart;
    split.tagLength = span.tagLength;
    split.valueStart = span.valueStart;
    if (span.level != kNoPlainLevel) {
        split.levelNumber = span.level;
        split.levelIsNumber = true;
        split.levelIsPlain = true;
    } else {
        ReadLevel(text_.constData() + span.start, span.levelLength, split);
    }
    return split;
}

QStringList TGedcomLines::toStringList() const
{
    QStringList lines;
    lines.reserve(size());
    for (QStringView line : *this)
        lines.append(line.toString());
    return lines;
}

QString JoinWithSeparator(const QString &a, const QString &separator, const QString &b)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    return a + separator + b;
}

void AppendContinuationLine(QString &text, QStringView line)
{
    if (line.isEmpty())
        return;
    if (!text.isEmpty())
        text += QLatin1String("\r\n");
    text += line;
}

// Media files are looked up per link, often thousands in one folder: each folder is found (in
// any letter case) and listed once per load instead of once per link.
struct TGedcom::MediaFolders : Paths::FilesIgnoringCase {};

namespace {

// Longer values are seldom repeated: they are not looked up.
constexpr qsizetype kLongestSharedText = 64;
// The most of a date a message repeats.
constexpr qsizetype kShownDate = 60;

} // namespace

QString TGedcom::Shared(QStringView text)
{
    if (text.isEmpty() || text.size() > kLongestSharedText)
        return text.toString();
    return sharedTexts_.Find(text, [](const QString &key) { return key; });
}

QString TGedcom::SharedSubValue(int index, QStringView tag)
{
    const int line = FindSubLine(index + 1, tag, 1);
    return line < 0 ? QString() : SharedValue(line);
}

QString TGedcom::DateText(QStringView value)
{
    // the plain day form is the most common and the most varied: made directly, not looked up
    QString text;
    if (PlainGedcomDateToText(value, text))
        return text;
    DateReading reading;
    if (value.isEmpty() || value.size() > kLongestSharedText)
        reading.Text = GedcomDateToText(value.toString(), reading.Form);
    else
        reading = dateTexts_.Find(value, [](const QString &key) {
            DateReading made;
            made.Text = GedcomDateToText(key, made.Form);
            return made;
        });
    if (reading.Form == TGedcomDateForm::Other) {
        if (dateForms_.Other++ == 0)
            dateForms_.FirstOther = value.left(kShownDate).toString();
    } else if (reading.Form == TGedcomDateForm::Unread) {
        if (dateForms_.Unread++ == 0)
            dateForms_.FirstUnread = value.left(kShownDate).toString();
    }
    return reading.Text;
}

QString TGedcom::DatesMessage() const
{
    QStringList message;
    if (dateForms_.Other > 0)
        message.append(QStringLiteral("Daty zapisane inaczej niż w GEDCOM, odczytane bez dnia, którego plik nie podaje: "
                                      "%1 (pierwsza: \u201E%2\u201D).")
                           .arg(dateForms_.Other)
                           .arg(dateForms_.FirstOther));
    if (dateForms_.Unread > 0)
        message.append(QStringLiteral("Daty, których nie można odczytać, pominięte: %1 (pierwsza: \u201E%2\u201D).")
                           .arg(dateForms_.Unread)
                           .arg(dateForms_.FirstUnread));
    return message.join(QLatin1Char('\n'));
}

QString TGedcom::SubDate(int index, QStringView tag)
{
    const int line = FindSubLine(index + 1, tag, 1);
    return DateText(line < 0 ? QStringView() : ValueOfLine(line));
}

TGedcom::~TGedcom() = default;

TGedcom::TGedcom()
    : mediaFolders_(std::make_unique<MediaFolders>())
{
    FillEventTags();
    CitationLabels = {QStringLiteral("dot. małżeństwa"), QStringLiteral("dot. zaręczyn"),
                      QStringLiteral("dot. anulowania związku"), QStringLiteral("dot. rozwodu"),
                      QStringLiteral("dot. urodzenia"), QStringLiteral("dot. chrztu"), QStringLiteral("dot. zgonu"),
                      QStringLiteral("dot. pochówku"), QStringLiteral("dot. adopcji")};
}

void TGedcom::FillEventTags()
{
    EventTags.Items.clear();
    AddEventTag(QStringLiteral("ADOP"), QStringLiteral("Adopcja"));
    AddEventTag(QStringLiteral("BARM"), QStringLiteral("Bar micwa"));
    AddEventTag(QStringLiteral("BASM"), QStringLiteral("Bat micwa"));
    AddEventTag(QStringLiteral("BLES"), QStringLiteral("Błogosławieństwo"));
    AddEventTag(QStringLiteral("CENS"), QStringLiteral("Spis ludności"));
    AddEventTag(QStringLiteral("CONF"), QStringLiteral("Bierzmowanie"));
    AddEventTag(QStringLiteral("EVEN"), QStringLiteral("Zadarzenie"));
    AddEventTag(QStringLiteral("EMIG"), QStringLiteral("Emigracja"));
    AddEventTag(QStringLiteral("GRAD"), QStringLiteral("Ukończenie szkoły"));
    AddEventTag(QStringLiteral("IMMI"), QStringLiteral("Imigracja"));
    AddEventTag(QStringLiteral("NATU"), QStringLiteral("Naturalizacja"));
    AddEventTag(QStringLiteral("ORDN"), QStringLiteral("Wyświęcenie"));
    AddEventTag(QStringLiteral("RETI"), QStringLiteral("Przejście na emeryturę"));
    AddEventTag(QStringLiteral("PROB"), QStringLiteral("Zatwierdzenie testamentu"));
    AddEventTag(QStringLiteral("WILL"), QStringLiteral("Testament"));
    AddEventTag(QStringLiteral("MARB"), QStringLiteral("Zapowiedzi"));
    AddEventTag(QStringLiteral("MARC"), QStringLiteral("Umowa małżeńska"));
    AddEventTag(QStringLiteral("MARL"), QStringLiteral("MARR LICENSE"));
    AddEventTag(QStringLiteral("MARS"), QStringLiteral("Intercyza"));
}

void TGedcom::AddEventTag(const QString &tag, const QString &name)
{
    EventTags.Items.push_back({tag, name});
}

bool TGedcom::IsEventTag(QStringView tag) const
{
    // asked for every level-1 line: the first letter is compared before the whole tag
    if (tag.isEmpty())
        return std::any_of(EventTags.Items.begin(), EventTags.Items.end(),
                           [](const TGedcomEventTag &row) { return row.Tag.isEmpty(); });
    const QChar first = tag.front();
    return std::any_of(EventTags.Items.begin(), EventTags.Items.end(), [&](const TGedcomEventTag &row) {
        return row.Tag.size() == tag.size() && row.Tag.front() == first && row.Tag == tag;
    });
}

QString TGedcom::EventName(QStringView tag) const
{
    for (const TGedcomEventTag &row : EventTags.Items) {
        if (row.Tag == tag)
            return row.Name;
    }
    return QString();
}

namespace {

// The whole of an open file. A file of tens of megabytes is read into a block backed by large
// pages where the system has them, not paid for in a page fault per four kilobytes.
QByteArray ReadWholeFile(QFile &file)
{
    const qint64 size = file.size();
    if (size <= 0 || file.isSequential())
        return file.readAll();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    Memory::PreferLargePages(bytes.data(), size_t(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 read = file.read(bytes.data() + done, size - done);
        if (read < 0)
            return QByteArray();
        if (read == 0)
            break; // shorter than it was: what was there
        done += read;
    }
    bytes.truncate(qsizetype(done));
    // a file that grew while it was read: the rest too
    if (done == size && !file.atEnd())
        bytes += file.readAll();
    return bytes;
}

} // namespace

namespace {

QString FileTooLarge(qint64 size)
{
    return QStringLiteral("Plik ma %1 MB, a wczytywane są pliki GEDCOM do %2 MB.")
        .arg((size + 999'999) / 1'000'000)
        .arg(TGedcom::kMaxFileSize / 1'000'000);
}

} // namespace

bool TGedcom::LoadFromFile(const QString &path)
{
    FileName = path;
    LineCount = 0;
    Stage = 0;
    Position = 0;
    LoadError.clear();
    Decoding = GedcomDecoding();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        SetLines(TGedcomLines());
        return false;
    }
    // refused before a byte of it is read
    if (file.size() > kMaxFileSize) {
        Refuse(FileTooLarge(file.size()));
        return false;
    }
    const QByteArray bytes = ReadWholeFile(file);
    if (file.error() != QFileDevice::NoError) {
        SetLines(TGedcomLines());
        return false;
    }
    return LoadFromBytes(bytes);
}

bool TGedcom::LoadFromBytes(const QByteArray &bytes)
{
    LineCount = 0;
    Stage = 0;
    Position = 0;
    LoadError.clear();
    Decoding = GedcomDecoding();
    SetLines(TGedcomLines()); // the previous file's text goes before this one's is made
    if (bytes.size() > kMaxFileSize) {
        Refuse(FileTooLarge(bytes.size()));
        return false;
    }
    // the usual file, well-formed UTF-8, is decoded and cut in one pass
    TGedcomLines lines;
    if (TGedcomLines::FromUtf8(bytes, lines))
        Decoding.Charset = QStringLiteral("UTF-8");
    else
        lines = TGedcomLines(DecodeGedcomBytes(bytes, &Decoding));
    if (const qsizetype overlong = lines.FirstOverlongLine(); overlong >= 0) {
        Refuse(QStringLiteral("Wiersz %1 pliku jest dłuższy niż %2 mln znaków.")
                   .arg(overlong + 1)
                   .arg(TGedcomLines::kMaxLineLength / 1'000'000));
        return false;
    }
    SetLines(std::move(lines));
    return true;
}

void TGedcom::Refuse(const QString &error)
{
    LoadError = error;
    SetLines(TGedcomLines());
    LineCount = 0;
}

void TGedcom::Continue(QString &text, QStringView part, bool newLine, int index)
{
    if (part.isEmpty())
        return;
    const qsizetype grown = text.size() + part.size() + (newLine && !text.isEmpty() ? 2 : 0);
    if (grown > kMaxFieldLength) [[unlikely]] {
        if (overlongField_ < 0)
            overlongField_ = index;
        return;
    }
    if (newLine)
        AppendContinuationLine(text, part);
    else
        text += part;
}

namespace {

// Why the file was read in the code page chosen, when that is not the one of a Polish computer,
// the letters fit another as well, or they overruled the header's language.
QString ChosenCodePageMessage(const GedcomDecoding &decoding)
{
    const TextCodec::CodePageChoice &page = decoding.Page;
    const bool polish = page.Page == decoding.PolishPage;
    if (polish && !page.Undecided && decoding.OverruledLanguage.isEmpty())
        return QString();
    QString reason;
    if (!decoding.Language.isEmpty())
        reason = QStringLiteral("jak wskazuje jego język (1 LANG %1)").arg(decoding.Language);
    else if (page.Undecided)
        reason = QStringLiteral("bo jego litery pasują tak samo do kodowania %1: sprawdź je")
                     .arg(TextCodec::codePageName(decoding.RivalPage));
    else
        reason = QStringLiteral("jak wskazują jego litery");
    if (!decoding.OverruledLanguage.isEmpty())
        reason += QStringLiteral(", choć nagłówek podaje język %1 (1 LANG %1)").arg(decoding.OverruledLanguage);
    if (decoding.NotTheDeclaredUtf8)
        return QStringLiteral("Plik deklaruje kodowanie UTF-8 (1 CHAR UTF-8), ale nie jest w nim zapisany: "
                              "odczytano go w kodowaniu %1, %2.")
            .arg(TextCodec::codePageTitle(page.Page), reason);
    const QString declared = decoding.Declared.isEmpty()
                                 ? QStringLiteral("Plik nie deklaruje kodowania znaków")
                                 : QStringLiteral("Plik deklaruje kodowanie %1 (1 CHAR %1)").arg(decoding.Declared);
    return QStringLiteral("%1 i odczytano go w kodowaniu %2, %3.")
        .arg(declared, TextCodec::codePageTitle(page.Page), reason);
}

} // namespace

QString TGedcom::DecodingMessage() const
{
    QStringList message;
    const QString chosen = Decoding.CodePageChosen ? ChosenCodePageMessage(Decoding) : QString();
    if (!chosen.isEmpty())
        message.append(chosen);
    else if (Decoding.NotTheDeclaredUtf8)
        message.append(QStringLiteral("Plik deklaruje kodowanie UTF-8 (1 CHAR UTF-8), ale nie jest w nim zapisany: "
                                      "odczytano go w kodowaniu %1.")
                           .arg(Decoding.Charset));
    message += TextCodec::lineDecodingMessage(Decoding.Lines);
    if (Decoding.UnreadBytes > 0)
        message.append(QStringLiteral("Znaki pliku, których nie można odczytać w zestawie %1: %2. Zastąpiono je znakiem \u201E\uFFFD\u201D.")
                           .arg(Decoding.Charset)
                           .arg(Decoding.UnreadBytes));
    return message.join(QLatin1Char('\n'));
}

void TGedcom::SetLines(TGedcomLines lines)
{
    // a file of another program must not be split as the previous one was
    FromAgelongTree = false;
    // nor its media looked up in folders as they were then
    mediaFolders_ = std::make_unique<MediaFolders>();
    hasHeader_ = false;
    personRecords_ = 0;
    familyRecords_ = 0;
    pictureRecords_ = 0;
    mediaBase_.clear();
    lines_ = std::move(lines);
    Lines = lines_;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QStringView level = lines_.LevelAt(i);
        if (level.isEmpty())
            continue;
        const QStringView tag = lines_.TagAt(i);
        if (tag.size() == 4 && tag == u"SOUR" && lines_.ValueAt(i) == u"AgelongTree")
            FromAgelongTree = true;
        if (level.size() == 1 && level.front() == QLatin1Char('0')) {
            const QStringView value = lines_.ValueAt(i);
            if (tag == u"HEAD")
                hasHeader_ = true;
            else if (value == u"INDI")
                ++personRecords_;
            else if (value == u"FAM")
                ++familyRecords_;
            else if (value == u"Picture")
                ++pictureRecords_;
        }
    }
}

bool TGedcom::LevelIs(int index, char level) const
{
    const QStringView text = LevelOf(index);
    return text.size() == 1 && text.at(0) == QLatin1Char(level);
}

void TGedcom::SplitLine(const QString &line, QString &level, QString &tag, QString &value)
{
    level.clear();
    tag.clear();
    value.clear();
    const qsizetype p = line.indexOf(QLatin1Char(' '));
    if (p < 0)
        return;
    level = line.left(p).trimmed();
    const QString rest = line.mid(p).trimmed();
    const qsizetype q = rest.indexOf(QLatin1Char(' '));
    if (q < 0) {
        tag = rest;
    } else {
        tag = rest.left(q).trimmed();
        value = IsConc(tag.constData(), int(tag.size())) ? rest.mid(q + 1) : rest.mid(q).trimmed();
    }
    if (tag == u"SOUR" && value == u"AgelongTree")
        FromAgelongTree = true;
}

QString TGedcom::FindSubTag(int start, QStringView wanted, int bound)
{
    const int line = FindSubLine(start, wanted, bound);
    return line < 0 ? QString() : ValueOf(Value(line));
}

int TGedcom::FindSubLine(int start, QStringView wanted, int bound) const
{
    const int count = SplitCount();
    for (int i = std::max(start, 0); i < count; ++i) {
        int level = 0;
        if (!LevelNumber(i, level))
            continue; // a wrapped line neither ends the search nor answers it
        if (TagOf(i) == wanted)
            return i;
        if (level <= bound)
            return -1;
        if (TagOf(i) == u"SOUR") {
            // the dates of a citation are no dates of the event
            while (i + 1 < count) {
                int inner = 0;
                if (LevelNumber(i + 1, inner) && inner <= level)
                    break;
                ++i;
            }
        }
    }
    return -1;
}

QString TGedcom::ReadNote(int start, int bound, int noteLevel)
{
    QString text;
    bool inNote = false;
    const int count = SplitCount();
    for (int i = std::max(start, 0); i < count; ++i) {
        int level = 0;
        if (!LevelNumber(i, level))
            continue;
        const QStringView tag = TagOf(i);
        if (!inNote && tag == u"NOTE" && LevelIsExactly(i, noteLevel)) {
            text = ValueOf(Value(i));
            inNote = true;
        } else if (inNote) {
            if (tag == u"CONC") {
                Continue(text, ValueOfLine(i), false, i);
            } else if (tag == u"CONT") {
                Continue(text, ValueOfLine(i), true, i);
            } else {
                return text;
            }
        } else if (level <= bound) {
            break;
        }
    }
    return text;
}

void TGedcom::ReportProgress(int stage, int position)
{
    Stage = stage;
    Position = position == -10 ? LineCount : position;
    if (OnProgress)
        OnProgress(Stage, Position, LineCount);
}

QString TGedcom::FindMediaFile(const QString &path) const
{
    if (path.isEmpty())
        return path;
    if (!FileName.isEmpty() && (mediaBase_.isEmpty() || mediaBaseOf_ != FileName)) {
        mediaBaseOf_ = FileName;
        mediaBase_ = QFileInfo(FileName).absoluteDir().path();
    }
    // "C:\..." is looked for by its last parts beside the GEDCOM file
    const QString found = mediaFolders_->findWritten(path, FileName.isEmpty() ? QString() : mediaBase_).Path;
    return found.isEmpty() ? path : found;
}

const TGedcomPicture *TGedcom::FindPicture(const QString &xref) const
{
    for (const TGedcomPicture &picture : Pictures) {
        if (picture.Xref == xref)
            return &picture;
    }
    return nullptr;
}

void TGedcom::Clear()
{
    Persons.clear();
    Families.clear();
    Sources.clear();
    Pictures.clear();
    Errors.clear();
}

void TGedcom::ReleaseLines()
{
    lines_ = TGedcomLines();
    Lines = TGedcomLines();
}

void TGedcom::Parse(RecordSink *sink)
{
    LineCount = SplitCount();
    overlongField_ = -1;
    dateForms_ = DateForms();
    sink_ = sink;
    ReportProgress(1, 0);
    ReportProgress(2, 0);
    ReportProgress(3, 0);
    if (!sink) {
        // a person is large: a vector grown record by record would move every one of them many times
        Persons.reserve(Persons.size() + size_t(personRecords_));
        Families.reserve(Families.size() + size_t(familyRecords_));
        Memory::PreferLargePages(Persons.data() + Persons.size(),
                                 (Persons.capacity() - Persons.size()) * sizeof(TGedcomOsoba));
        Memory::PreferLargePages(Families.data() + Families.size(),
                                 (Families.capacity() - Families.size()) * sizeof(TGedcomFam));
    }
    // a person given to the sink is done with: the pictures its list names must be there
    const bool picturesFirst = sink && pictureRecords_ > 0;
    if (picturesFirst)
        ParsePictures(false);
    ParseIndividuals();
    ParseFamilies();
    ParseSources();
    if (picturesFirst)
        ReportProgress(3, -10);
    else
        ParsePictures();
    sink_ = nullptr;
    sinkPerson_ = TGedcomOsoba();
    sinkFamily_ = TGedcomFam();
    // the records hold the shared texts; the tables go
    sharedTexts_.Clear();
    dateTexts_.Clear();
    if (overlongField_ >= 0) {
        // nothing of a file that is not read whole
        LoadError = QStringLiteral("Wartość sklejona z wierszy CONC i CONT (wiersz %1 pliku) jest dłuższa niż %2 mln znaków.")
                        .arg(overlongField_ + 1)
                        .arg(kMaxFieldLength / 1'000'000);
        Persons.clear();
        Families.clear();
        Sources.clear();
        Pictures.clear();
    }
}
