#include "import/CsvImport.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/XmlSupport.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>
#include <memory>

namespace CsvImport {
namespace {

constexpr int kMaxReportedLines = 10;
// Currency indexes: 0 the home currency, then USD, EUR, GBP, CHF, JPY.
constexpr int kCurrencyCount = 6;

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

TPlikM MediaEntry(const QString &field, const QString &csvFolder)
{
    const QString source = IsRelativeLocalPath(field) ? csvFolder + QLatin1Char('/') + field : field;
    TPlikM entry;
    StoreMediaFile(entry.Path, source, true, false); // a failed copy keeps the path
    entry.Name = FileBaseName(field);
    return entry;
}

// A column of the CSV export's picture and document pairs: "Zdjęcie #3 - plik" is the file of the
// third picture, "Zdjęcie #3 - nazwa" its name.
struct TExportFileColumn {
    int AttrId = 0; // kPicture or kDocument
    QString Number;
    bool File = false;
};

bool ParseExportFileColumn(const QString &caption, TExportFileColumn &column)
{
    static const QRegularExpression pattern(QStringLiteral("^(Zdjęcie|Dokument) #([1-9][0-9]*) - (plik|nazwa)$"));
    const QRegularExpressionMatch match = pattern.match(caption);
    if (!match.hasMatch())
        return false;
    column.AttrId = match.capturedView(1) == QLatin1String("Dokument") ? kDocument : kPicture;
    column.Number = match.captured(2);
    column.File = match.capturedView(3) == QLatin1String("plik");
    return true;
}

// The column holding the names of the pictures or documents whose files the column gives; -1
// when the file has none.
int NameColumnOf(const QStringList &columns, const TColumnLink &link)
{
    TExportFileColumn file;
    if (!ParseExportFileColumn(columns.value(link.Column), file) || !file.File || file.AttrId != link.AttrId)
        return -1;
    for (int c = 0; c < columns.size(); ++c) {
        TExportFileColumn name;
        if (ParseExportFileColumn(columns.at(c), name) && !name.File && name.AttrId == file.AttrId
            && name.Number == file.Number)
            return c;
    }
    return -1;
}

TFieldValue ReadPrice(const QString &field)
{
    TFieldValue value;
    value.Text = field;
    double number = 0;
    if (ParseNumber(field, number, true))
        return value;
    // "1 234,50 EUR" as the program shows a price; the home currency first, should its name be
    // one of the other codes
    const QString trimmed = TrimText(field);
    for (int currency = 0; currency < kCurrencyCount; ++currency) {
        const QString code = CurrencyCode(currency);
        if (code.isEmpty() || trimmed.size() <= code.size() || !trimmed.endsWith(code, Qt::CaseInsensitive))
            continue;
        const QString amount = TrimText(trimmed.left(trimmed.size() - code.size()));
        if (ParseNumber(amount, number, true)) {
            value.Text = amount;
            value.Currency = currency;
            return value;
        }
    }
    value.Read = false;
    return value;
}

TFieldValue ReadYesNo(const QString &field)
{
    TFieldValue value;
    const QString trimmed = TrimText(field);
    if (trimmed == QLatin1String("Y") || trimmed.compare(QLatin1String("tak"), Qt::CaseInsensitive) == 0)
        value.Text = QStringLiteral("Y");
    else if (trimmed == QLatin1String("N") || trimmed.compare(QLatin1String("nie"), Qt::CaseInsensitive) == 0)
        value.Text = QStringLiteral("N");
    else {
        value.Text = field;
        value.Read = false;
    }
    return value;
}

// How a linked column goes into an object.
enum class TLinkKind { Value, GivenByProgram, Picture, Document, WebPage };

struct TLinkPlan {
    int Column = 0;
    int AttrId = 0;
    TLinkKind Kind = TLinkKind::Value;
    // null: an attribute the module lacks, whose field is taken as it stands
    const TOpisAtr *Attr = nullptr;
    // pictures and documents: the column of their names, -1 for none
    int NameColumn = -1;
};

// The request worked out once for all its records.
struct TImportPlan {
    QString ModuleCode;
    QString CsvFolder;
    std::vector<TLinkPlan> Links;
};

TImportPlan MakePlan(const KWBaza &catalogue, const TRequest &request)
{
    TImportPlan plan;
    plan.ModuleCode = request.ModuleCode;
    plan.CsvFolder = QFileInfo(request.FileName).absolutePath();
    for (const TColumnLink &link : request.Links) {
        TLinkPlan step;
        step.Column = link.Column;
        step.AttrId = link.AttrId;
        switch (link.AttrId) {
        case kWebPage:
            step.Kind = TLinkKind::WebPage;
            break;
        case kDocument:
        case kPicture:
            step.Kind = link.AttrId == kPicture ? TLinkKind::Picture : TLinkKind::Document;
            step.NameColumn = NameColumnOf(request.Columns, link);
            break;
        default:
            step.Attr = catalogue.FindAttr(request.ModuleCode, link.AttrId);
            step.Kind = IsGivenByProgram(step.Attr, link.AttrId) ? TLinkKind::GivenByProgram : TLinkKind::Value;
            break;
        }
        plan.Links.push_back(step);
    }
    return plan;
}

// Fields of each link that did not read as their type.
using TUnreadCounts = std::vector<int>;

std::unique_ptr<TObiektSK> MakeObject(TObiektySK &store, const TImportPlan &plan, const QStringList &fields,
                                      const QString &today, TUnreadCounts &unread)
{
    auto object = std::make_unique<TObiektSK>(&store);
    object->SetID(store.NextID(), true);
    object->KOD = plan.ModuleCode;
    for (size_t l = 0; l < plan.Links.size(); ++l) {
        const TLinkPlan &link = plan.Links[l];
        if (link.Column < 0 || link.Column >= fields.size())
            continue;
        const QString &field = fields.at(link.Column);
        if (field.isEmpty())
            continue;
        switch (link.Kind) {
        case TLinkKind::GivenByProgram:
            break;
        case TLinkKind::WebPage:
            object->Documents.push_back(TPlikM{field, field, QString()});
            break;
        case TLinkKind::Document:
        case TLinkKind::Picture: {
            TPlikM entry = MediaEntry(field, plan.CsvFolder);
            if (link.NameColumn >= 0)
                entry.Name = fields.value(link.NameColumn);
            (link.Kind == TLinkKind::Picture ? object->Pictures : object->Documents).push_back(std::move(entry));
            break;
        }
        case TLinkKind::Value:
            if (!link.Attr) {
                object->SetValue(link.AttrId, field, false, 0);
                break;
            }
            TFieldValue value = ReadFieldValue(*link.Attr, field);
            if (!value.Read && l < unread.size())
                ++unread[l];
            object->SetValue(link.AttrId, std::move(value.Text), false, value.Currency);
            break;
        }
    }
    object->SetValue(FixedAttr::DataWprowadzenia, today, true, 0);
    return object;
}

// "„a”, „b”": the file's names of the columns.
QString ColumnNames(const QStringList &columns, const std::vector<int> &which)
{
    QStringList names;
    for (int column : which)
        names.append(QStringLiteral("„") + columns.value(column) + QStringLiteral("”"));
    return names.join(QStringLiteral(", "));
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

QString CountMessage(int inserted, const TScan &scan, int columnCount)
{
    QString message = QStringLiteral("Wstawiono do bazy pozycji: ") + QString::number(inserted);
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

TFieldValue ReadFieldValue(const TOpisAtr &attr, const QString &field)
{
    if (attr.IsPrice())
        return ReadPrice(field);
    if (attr.IsYesNo())
        return ReadYesNo(field);
    TFieldValue value;
    value.Text = field;
    if (attr.IsDate()) {
        value.Text = NormalizeDateText(field);
        value.Read = IsValidDayNumber(DateTextToDayNumber(value.Text));
    } else if (attr.IsInteger()) {
        int number = 0;
        value.Read = ParseInteger(field, number, 0);
    } else if (attr.IsReal()) {
        double number = 0;
        value.Read = ParseNumber(field, number, true);
    }
    return value;
}

bool IsGivenByProgram(const TOpisAtr *attr, int attrId)
{
    switch (attrId) {
    case FixedAttr::ID:
    case FixedAttr::LiczbaZdjec:
    case FixedAttr::LiczbaDokumentow:
    case FixedAttr::TypWpisu:
    case FixedAttr::DataWprowadzenia:
        return true;
    default:
        return attr && attr->IsComplex();
    }
}

int ExportFileColumnAttribute(const QString &caption)
{
    TExportFileColumn column;
    return ParseExportFileColumn(caption, column) && column.File ? column.AttrId : 0;
}

TObiektSK *InsertRecord(KWBaza &catalogue, const TRequest &request, const QStringList &fields,
                        const QString &today)
{
    TObiektySK &store = *catalogue.Objects;
    const TImportPlan plan = MakePlan(catalogue, request);
    TUnreadCounts unread;
    std::unique_ptr<TObiektSK> object = MakeObject(store, plan, fields, today, unread);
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
    const TImportPlan plan = MakePlan(catalogue, request);
    TUnreadCounts unread(plan.Links.size(), 0);
    TObiektySK &store = *catalogue.Objects;
    std::vector<std::unique_ptr<TObiektSK>> made;
    made.reserve(size_t(total));
    int shownStep = 0;
    for (int i = 0; i < total; ++i) {
        made.push_back(MakeObject(store, plan, scan.Records[size_t(i)], today, unread));
        scan.Records[size_t(i)] = QStringList(); // the object holds the texts now
        const int step = int(qint64(i + 1) * 100 / total);
        if (showProgress && step != shownStep && progress->Step)
            progress->Step(i + 1, total);
        shownStep = step;
    }
    // each object's search text is its own: built on several cores, as the load builds them
    BuildSearchTexts(made);
    store.Items.reserve(store.Items.size() + made.size());
    for (std::unique_ptr<TObiektSK> &object : made) {
        // the sums bar reads the cached totals, which need the object's module and currencies
        object->UpdateMoneyTotals();
        store.Add(std::move(object));
    }
    if (showProgress && progress->End)
        progress->End();

    TResult result;
    result.Inserted = total;
    result.Skipped = scan.Skipped;
    std::vector<int> givenColumns;
    std::vector<int> unreadColumns;
    for (size_t l = 0; l < plan.Links.size(); ++l) {
        if (plan.Links[l].Kind == TLinkKind::GivenByProgram)
            givenColumns.push_back(plan.Links[l].Column);
        if (unread[l] > 0)
            unreadColumns.push_back(plan.Links[l].Column);
        result.Unread += unread[l];
    }
    QStringList message{CountMessage(total, scan, columnCount)};
    if (!givenColumns.empty())
        message.append(QStringLiteral("Nie wczytano kolumn, których wartości program nadaje lub wylicza sam: ")
                       + ColumnNames(request.Columns, givenColumns) + QLatin1Char('.'));
    if (result.Unread > 0)
        message.append(QStringLiteral("Pola, których nie udało się odczytać jako liczby, ceny, daty ani „tak”/„nie”, "
                                      "zapisano tak, jak stoją w pliku: %1 (kolumny: %2).")
                           .arg(result.Unread)
                           .arg(ColumnNames(request.Columns, unreadColumns)));
    result.Message = message.join(QLatin1Char('\n'));
    return result;
}

} // namespace CsvImport
