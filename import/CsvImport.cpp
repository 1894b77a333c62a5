#include "import/CsvImport.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/XmlSupport.h"
#include "core/Zmienneglobalne.h"
#include "platform/StoredFile.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

namespace CsvImport {
namespace {

constexpr int kMaxReportedLines = 10;

// A copy of the field without blanks and control characters at its ends, holding no spare room:
// the catalogue keeps one such text per value.
QString TrimmedField(const QString &field)
{
    const QChar *data = field.constData();
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && data[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && data[end - 1].unicode() <= 0x20)
        --end;
    return begin == end ? QString() : QString(data + begin, end - begin);
}

// A path of the user's own disk that names no folder from the root: taken against the CSV file's
// folder. Windows paths ("C:\...", "\\server\...") and addresses stay as they are.
bool IsRelativeLocalPath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return false;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return false;
    return !path.contains(QLatin1String("://"));
}

// The picture or document of a field, copied into the multimedia folder when copying is on. False
// for a folder, a device or a kernel file (/dev/zero, /proc/self/environ), which is never copied:
// the entry is left out and its path goes to skipped.
bool MediaEntry(const QString &field, const QString &csvFolder, TPlikM &entry, QStringList *skipped)
{
    const QString source = IsRelativeLocalPath(field) ? csvFolder + QLatin1Char('/') + field : field;
    if (gAutoCopyMultimedia && QFileInfo::exists(source) && !IsStoredFile(source)) {
        if (skipped)
            skipped->append(source);
        return false;
    }
    StoreMediaFile(entry.Path, source, true, false); // a failed copy keeps the path
    entry.Name = FileBaseName(field);
    return true;
}

QString AttributeName(const KWBaza &catalogue, const QString &moduleCode, int attrId)
{
    const TOpisAtr *attr = catalogue.FindAttr(moduleCode, attrId);
    return attr ? attr->DisplayName() : QString::number(attrId);
}

// Two columns feeding one attribute: the catalogue file keeps one value per attribute, so the
// second would be lost at the next save.
QString SharedAttributeMessage(const KWBaza &catalogue, const TRequest &request)
{
    for (size_t a = 0; a < request.Links.size(); ++a) {
        const TColumnLink &first = request.Links[a];
        if (IsPseudoAttribute(first.AttrId))
            continue;
        for (size_t b = a + 1; b < request.Links.size(); ++b) {
            const TColumnLink &second = request.Links[b];
            if (second.AttrId != first.AttrId)
                continue;
            return QStringLiteral("Kolumny „%1” i „%2” połączono z tym samym atrybutem „%3”. "
                                  "Połącz atrybut z jedną kolumną!")
                .arg(request.Columns.value(first.Column), request.Columns.value(second.Column),
                     AttributeName(catalogue, request.ModuleCode, first.AttrId));
        }
    }
    return QString();
}

// The checks of the request, in the order the user meets them; "" when the import may go on.
QString RequestMessage(const KWBaza &catalogue, const TRequest &request)
{
    if (request.FileName.isEmpty())
        return QStringLiteral("Wskaż plik z danymi!");
    if (!QFileInfo(request.FileName).isFile())
        return QStringLiteral("Nie można otworzyć pliku: ") + request.FileName;
    if (request.Columns.isEmpty())
        return QStringLiteral("Wczytaj dane z pliku!");
    if (request.ModuleCode.isEmpty() || !catalogue.FindModule(request.ModuleCode))
        return QStringLiteral("Wybierz zbiór go którego chcesz wczytać dane!");
    if (int(request.Links.size()) < kMinimumLinks)
        return QStringLiteral("Połącz przynajmniej 3 kolumny z atrybutami!");
    return SharedAttributeMessage(catalogue, request);
}

// The files left out, the first few named.
QString SkippedFilesLine(const QStringList &files)
{
    constexpr int kNamed = 3;
    QStringList named = files.mid(0, kNamed);
    if (files.size() > kNamed)
        named.append(QStringLiteral("…"));
    return QStringLiteral("\nPominięto zdjęć i dokumentów, które nie są zwykłymi plikami: %1 (%2)")
        .arg(files.size())
        .arg(named.join(QStringLiteral(", ")));
}

QString CountMessage(int inserted, const TScan &scan, int columnCount, const QStringList &skippedFiles)
{
    QString message = QStringLiteral("Wstawiono do bazy pozycji: ") + QString::number(inserted);
    if (!skippedFiles.isEmpty())
        message += SkippedFilesLine(skippedFiles);
    if (scan.Skipped == 0)
        return message;
    QStringList lines;
    for (int line : scan.SkippedLines)
        lines.append(QString::number(line));
    if (scan.Skipped > scan.SkippedLines.size())
        lines.append(QStringLiteral("…"));
    return message + QStringLiteral("\nPominięto pozycji: %1 (liczba pól inna niż liczba kolumn: %2). Wiersze: %3")
                         .arg(scan.Skipped)
                         .arg(columnCount)
                         .arg(lines.join(QStringLiteral(", ")));
}

TResult Refusal(const QString &message)
{
    TResult result;
    result.Refused = true;
    result.Message = message;
    return result;
}

} // namespace

bool IsPseudoAttribute(int attrId)
{
    return attrId == kPicture || attrId == kDocument || attrId == kWebPage;
}

bool ReadLines(const QString &path, QStringList &lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    lines = XmlSupport::SplitLines(TextCodec::decode(bytes));
    return true;
}

QStringList HeaderColumns(const QString &line, QChar separator)
{
    QStringList columns;
    SplitCsvLine(line, separator, columns);
    return columns;
}

TScan ScanRecords(const QStringList &lines, qsizetype first, QChar separator, int columnCount)
{
    TScan scan;
    const QChar quote = QLatin1Char('"');
    bool quoted = false;
    bool quoteSeen = false; // in the current record: a record of quotes only is no blank line
    int recordLine = 0;
    QString field;
    QStringList record;

    const auto endRecord = [&]() {
        ++scan.Ended;
        QString last = TrimmedField(field);
        field.resize(0); // keeps its room for the next field
        if (record.isEmpty() && last.isEmpty() && !quoteSeen) {
            ++scan.Blank;
        } else {
            record.append(std::move(last));
            if (record.size() == columnCount) {
                scan.Records.push_back(std::move(record));
            } else {
                ++scan.Skipped;
                if (scan.SkippedLines.size() < kMaxReportedLines)
                    scan.SkippedLines.append(recordLine);
            }
        }
        record = QStringList();
        quoteSeen = false;
    };

    for (qsizetype l = qMax<qsizetype>(first, 0); l < lines.size(); ++l) {
        const int lineNumber = int(qMin<qsizetype>(l + 1, INT_MAX));
        if (!quoted)
            recordLine = lineNumber;
        const QString &line = lines.at(l);
        const QChar *data = line.constData();
        const qsizetype size = line.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = data[i];
            if (!quoted) {
                if (c == quote) {
                    quoted = true;
                    quoteSeen = true;
                    scan.OpenQuoteLine = lineNumber;
                } else if (c == separator) {
                    record.append(TrimmedField(field));
                    field.resize(0);
                } else {
                    field.append(c);
                }
            } else if (c == quote) {
                if (i + 1 < size && data[i + 1] == quote) {
                    field.append(quote);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
        }
        // every line is followed by CR LF: kept inside quotes, else the end of the record
        if (quoted)
            field.append(QLatin1String("\r\n"));
        else
            endRecord();
    }
    scan.EndsQuoted = quoted;
    if (!quoted)
        scan.OpenQuoteLine = 0;
    return scan;
}

TObiektSK *InsertRecord(KWBaza &catalogue, const TRequest &request, const QStringList &fields,
                        const QString &today, QStringList *skippedFiles)
{
    TObiektySK &store = *catalogue.Objects;
    const QString csvFolder = QFileInfo(request.FileName).absolutePath();
    auto object = std::make_unique<TObiektSK>(&store);
    object->SetID(store.NextID(), true);
    object->KOD = request.ModuleCode;
    for (const TColumnLink &link : request.Links) {
        const QString field = fields.value(link.Column);
        if (field.isEmpty())
            continue;
        switch (link.AttrId) {
        case kWebPage:
            object->Documents.push_back(TPlikM{field, field, QString()});
            break;
        case kDocument:
        case kPicture: {
            TPlikM entry;
            if (MediaEntry(field, csvFolder, entry, skippedFiles))
                (link.AttrId == kPicture ? object->Pictures : object->Documents).push_back(entry);
            break;
        }
        case FixedAttr::ID:
            // the number text is replaced, as the sibling readers do with their record number
            object->SetValue(FixedAttr::ID, field, true, 0);
            break;
        default:
            object->SetValue(link.AttrId, field, false, 0);
            break;
        }
    }
    object->SetValue(FixedAttr::DataWprowadzenia, today, true, 0);
    object->BuildSearchText();
    TObiektSK *added = object.get();
    store.Add(std::move(object));
    // the sums bar reads the cached totals, which need the object's module and currencies
    added->UpdateMoneyTotals();
    return added;
}

TResult Import(KWBaza &catalogue, const TRequest &request, const TLoadProgress *progress)
{
    const QString requestMessage = RequestMessage(catalogue, request);
    if (!requestMessage.isEmpty())
        return Refusal(requestMessage);

    QStringList lines;
    if (!ReadLines(request.FileName, lines))
        return Refusal(QStringLiteral("Nie można otworzyć pliku: ") + request.FileName);
    if (lines.isEmpty())
        return Refusal(QStringLiteral("Plik nie zawiera żadnych danych!"));
    if (HeaderColumns(lines.first(), request.Separator) != request.Columns)
        return Refusal(QStringLiteral("Nagłówek pliku różni się od wczytanego. Wczytaj dane z pliku!"));

    const int columnCount = int(request.Columns.size());
    TScan scan = ScanRecords(lines, 1, request.Separator, columnCount);
    lines.clear();
    if (scan.EndsQuoted)
        return Refusal(QStringLiteral("Cudzysłów otwarty w wierszu %1 nie został zamknięty: %2. "
                                      "Nie wstawiono żadnej pozycji.")
                           .arg(scan.OpenQuoteLine)
                           .arg(request.FileName));

    const int total = int(scan.Records.size());
    const bool showProgress = progress && total > kProgressAbove;
    if (showProgress && progress->Start)
        progress->Start();
    const QString today = TodayDateText();
    QStringList skippedFiles;
    int shownStep = 0;
    for (int i = 0; i < total; ++i) {
        InsertRecord(catalogue, request, scan.Records[size_t(i)], today, &skippedFiles);
        scan.Records[size_t(i)] = QStringList(); // the object holds the texts now
        const int step = int(qint64(i + 1) * 100 / total);
        if (showProgress && step != shownStep && progress->Step)
            progress->Step(i + 1, total);
        shownStep = step;
    }
    if (showProgress && progress->End)
        progress->End();

    TResult result;
    result.Inserted = total;
    result.Skipped = scan.Skipped;
    result.SkippedFiles = int(skippedFiles.size());
    result.Message = CountMessage(total, scan, columnCount, skippedFiles);
    return result;
}

} // namespace CsvImport
