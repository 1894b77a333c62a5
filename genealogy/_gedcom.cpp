// The GEDCOM reader: bytes to lines, the split of a line, the sub-readers and the event table.
#include "genealogy/_gedcom.h"

#include "genealogy/Unitdata.h"
#include "platform/PathCase.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

_Gedcom *gGedcom = nullptr;

namespace {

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
// to no character makes the result false; otherwise such bytes are dropped one by one.
bool RepairUtf8(const QByteArray &bytes, qsizetype start, bool strict, QByteArray &out)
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
    }
    return true;
}

// The value of the header's "1 CHAR" line, read from the raw bytes; "" when the header has none.
QByteArray DeclaredCharacterSet(const QByteArray &bytes, qsizetype start)
{
    int recordsSeen = 0;
    qsizetype i = start;
    const qsizetype size = bytes.size();
    while (i < size) {
        qsizetype end = i;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArray line = bytes.mid(i, end - i).trimmed();
        i = end + 1;
        if (line.isEmpty())
            continue;
        if (line.startsWith("0 ") || line == "0") {
            if (++recordsSeen > 1)
                break; // the header has ended
            continue;
        }
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words[0] == "1" && words[1] == "CHAR")
            return words.size() >= 3 ? words[2] : QByteArray();
    }
    return QByteArray();
}

QString DecodeWithCodePage(const QByteArray &bytes, qsizetype start, const QByteArray &declared)
{
    const QByteArray upper = declared.toUpper();
    const QByteArrayView body = QByteArrayView(bytes).sliced(start);
    if (upper == "ANSEL" || upper == "ASCII") {
        // no letters are invented: the ASCII bytes only
        QByteArray ascii;
        ascii.reserve(body.size());
        for (char c : body) {
            if (static_cast<unsigned char>(c) < 0x80)
                ascii.append(c);
        }
        return QString::fromLatin1(ascii);
    }
    if (upper == "UTF-8" || upper == "UTF8" || upper == "UNICODE") {
        QByteArray out;
        RepairUtf8(bytes, start, false, out);
        return QString::fromUtf8(out);
    }
    QByteArray name = declared;
    if (upper.isEmpty() || upper == "ANSI")
        name = "windows-1250"; // files of the genealogy program come from Windows
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid() && upper.startsWith("CP"))
        decoder = QStringDecoder(("windows-" + declared.mid(2)).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1250");
    if (!decoder.isValid())
        return QString::fromLatin1(body);
    return decoder(body);
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

} // namespace

QString DecodeGedcomBytes(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    const auto byteAt = [&](qsizetype i) { return i < size ? static_cast<unsigned char>(bytes[i]) : 0x100; };
    QString text;
    if (byteAt(0) == 0xFF && byteAt(1) == 0xFE)
        text = QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(bytes).sliced(2));
    else if (byteAt(0) == 0xFE && byteAt(1) == 0xFF)
        text = QStringDecoder(QStringDecoder::Utf16BE)(QByteArrayView(bytes).sliced(2));
    else if (byteAt(0) == '0' && byteAt(1) == 0)
        text = QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(bytes));
    else if (byteAt(0) == 0 && byteAt(1) == '0')
        text = QStringDecoder(QStringDecoder::Utf16BE)(QByteArrayView(bytes));
    else {
        const qsizetype start = (byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) ? 3 : 0;
        const QByteArrayView body = QByteArrayView(bytes).sliced(start);
        if (body.isValidUtf8())
            return QString::fromUtf8(body);
        QByteArray repaired;
        if (RepairUtf8(bytes, start, true, repaired))
            return QString::fromUtf8(repaired);
        return DecodeWithCodePage(bytes, start, DeclaredCharacterSet(bytes, start));
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList GedcomTextLines(const QString &text)
{
    QStringList lines;
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        qsizetype end = i;
        bool control = false;
        while (end < size) {
            const char16_t c = data[end].unicode();
            if (c == '\r' || c == '\n')
                break;
            if (c < 0x20 || c == 0x7F)
                control = true;
            ++end;
        }
        qsizetype first = i;
        qsizetype last = end;
        if (control) {
            QString line;
            line.reserve(end - i);
            for (qsizetype k = i; k < end; ++k) {
                const char16_t c = data[k].unicode();
                if (c == '\t')
                    line.append(QLatin1Char(' '));
                else if (c == 0x7F)
                    continue;
                else if (c < 0x20)
                    line.append(QLatin1Char('?'));
                else
                    line.append(data[k]);
            }
            qsizetype a = 0;
            qsizetype b = line.size();
            while (a < b && IsBlank(line.at(a)))
                ++a;
            while (b > a && IsBlank(line.at(b - 1)))
                --b;
            if (b > a)
                lines.append(line.mid(a, b - a));
        } else {
            while (first < last && IsBlank(data[first]))
                ++first;
            while (last > first && IsBlank(data[last - 1]))
                --last;
            if (last > first)
                lines.append(QString(data + first, last - first));
        }
        i = end + 1;
    }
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

_Gedcom::_Gedcom()
{
    FillEventTags();
    CitationLabels = {QStringLiteral("dot. małżeństwa"), QStringLiteral("dot. zaręczyn"),
                      QStringLiteral("dot. anulowania związku"), QStringLiteral("dot. rozwodu"),
                      QStringLiteral("dot. urodzenia"), QStringLiteral("dot. chrztu"), QStringLiteral("dot. zgonu"),
                      QStringLiteral("dot. pochówku"), QStringLiteral("dot. adopcji")};
}

void _Gedcom::FillEventTags()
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

void _Gedcom::AddEventTag(const QString &tag, const QString &name)
{
    EventTags.Items.push_back({tag, name});
}

bool _Gedcom::IsEventTag(QStringView tag) const
{
    return std::any_of(EventTags.Items.begin(), EventTags.Items.end(),
                       [&](const _gedcom_event &row) { return row.Tag == tag; });
}

QString _Gedcom::EventName(QStringView tag) const
{
    for (const _gedcom_event &row : EventTags.Items) {
        if (row.Tag == tag)
            return row.Name;
    }
    return QString();
}

bool _Gedcom::LoadFromFile(const QString &path)
{
    FileName = path;
    LineCount = 0;
    Stage = 0;
    Position = 0;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        SetLines(QStringList());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        SetLines(QStringList());
        return false;
    }
    LoadFromBytes(bytes);
    return true;
}

void _Gedcom::LoadFromBytes(const QByteArray &bytes)
{
    LineCount = 0;
    Stage = 0;
    Position = 0;
    SetLines(GedcomTextLines(DecodeGedcomBytes(bytes)));
}

void _Gedcom::SetLines(QStringList lines)
{
    // a file of another program must not be split as the previous one was
    FromAgelongTree = false;
    hasHeader_ = false;
    lines_ = std::move(lines);
    Lines = lines_;
    parts_.assign(size_t(lines_.size()), SplitParts());
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString &line = lines_.at(i);
        const QChar *data = line.constData();
        const int size = int(line.size());
        SplitParts &parts = parts_[size_t(i)];
        int p = 0;
        while (p < size && !IsBlank(data[p]))
            ++p;
        if (p == size)
            continue; // no blank: no level, no tag, no value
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
        parts.valueStart = v;
        parts.levelIsNumber = TextToInt(QStringView(data, p), parts.levelNumber);
        const QStringView tag(data + t, e - t);
        const QStringView value(data + v, size - v);
        if (tag == u"SOUR" && value == u"AgelongTree")
            FromAgelongTree = true;
        if (p == 1 && data[0] == QLatin1Char('0') && tag == u"HEAD")
            hasHeader_ = true;
    }
}

QStringView _Gedcom::LevelOf(int index) const
{
    return QStringView(lines_.at(index)).left(parts_[size_t(index)].levelLength);
}

QStringView _Gedcom::TagOf(int index) const
{
    const SplitParts &parts = parts_[size_t(index)];
    return QStringView(lines_.at(index)).mid(parts.tagStart, parts.tagLength);
}

QStringView _Gedcom::ValueOfLine(int index) const
{
    const SplitParts &parts = parts_[size_t(index)];
    if (parts.levelLength == 0)
        return QStringView();
    return QStringView(lines_.at(index)).mid(parts.valueStart);
}

bool _Gedcom::LevelNumber(int index, int &level) const
{
    const SplitParts &parts = parts_[size_t(index)];
    level = parts.levelNumber;
    return parts.levelIsNumber;
}

bool _Gedcom::LevelIs(int index, char level) const
{
    const QStringView text = LevelOf(index);
    return text.size() == 1 && text.at(0) == QLatin1Char(level);
}

void _Gedcom::SplitLine(const QString &line, QString &level, QString &tag, QString &value)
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
        value = rest.mid(q).trimmed();
        tag = rest.left(q).trimmed();
    }
    if (tag == u"SOUR" && value == u"AgelongTree")
        FromAgelongTree = true;
}

QString _Gedcom::FindSubTag(int start, const QString &wanted, int bound)
{
    const int count = int(parts_.size());
    for (int i = std::max(start, 0); i < count; ++i) {
        int level = 0;
        if (!LevelNumber(i, level))
            continue; // a wrapped line neither ends the search nor answers it
        if (TagOf(i) == wanted)
            return ValueOf(Value(i));
        if (level <= bound)
            return QString();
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
    return QString();
}

QString _Gedcom::ReadNote(int start, int bound, int noteLevel)
{
    QString text;
    bool inNote = false;
    const int count = int(parts_.size());
    for (int i = std::max(start, 0); i < count; ++i) {
        int level = 0;
        if (!LevelNumber(i, level))
            continue;
        const QStringView tag = TagOf(i);
        if (!inNote && tag == u"NOTE" && level == noteLevel && LevelOf(i) == QString::number(noteLevel)) {
            text = ValueOf(Value(i));
            inNote = true;
        } else if (inNote) {
            if (tag == u"CONC") {
                text += ValueOfLine(i);
            } else if (tag == u"CONT") {
                AppendContinuationLine(text, ValueOfLine(i));
            } else {
                return text;
            }
        } else if (level <= bound) {
            break;
        }
    }
    return text;
}

void _Gedcom::ReportProgress(int stage, int position)
{
    Stage = stage;
    Position = position == -10 ? LineCount : position;
    if (OnProgress)
        OnProgress(Stage, Position, LineCount);
}

QString _Gedcom::FindMediaFile(const QString &path) const
{
    if (path.isEmpty())
        return path;
    QString unix = path;
    unix.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:/..." names a file of another machine: kept as written
    if (unix.size() >= 2 && unix.at(1) == QLatin1Char(':') && unix.at(0).isLetter())
        return path;
    QString candidate = unix;
    if (QFileInfo(unix).isRelative()) {
        if (FileName.isEmpty())
            return path;
        candidate = QFileInfo(FileName).absoluteDir().filePath(unix);
    }
    if (QFileInfo(candidate).isFile())
        return candidate;
    const QString found = Paths::findIgnoringCase(candidate);
    if (!found.isEmpty() && QFileInfo(found).isFile())
        return found;
    return path;
}

const _PICTURE *_Gedcom::FindPicture(const QString &xref) const
{
    for (const _PICTURE &picture : Pictures) {
        if (picture.Xref == xref)
            return &picture;
    }
    return nullptr;
}

void _Gedcom::Clear()
{
    Persons.clear();
    Families.clear();
    Sources.clear();
    Pictures.clear();
    Errors.clear();
}

void _Gedcom::Parse()
{
    LineCount = int(parts_.size());
    ReportProgress(1, 0);
    ReportProgress(2, 0);
    ReportProgress(3, 0);
    ParseIndividuals();
    ParseFamilies();
    ParseSources();
    ParsePictures();
}
