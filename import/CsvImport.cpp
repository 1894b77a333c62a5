#include "import/CsvImport.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/Parallel.h"
#include "core/XmlSupport.h"
#include "core/Zmienneglobalne.h"
#include "import/CsvValueForms.h"
#include "platform/PathCase.h"
#include "platform/StoredFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>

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

// Calls line(text, number) for every line of pieces [first, last), cut as XmlSupport::SplitLines
// cuts them (at CR, LF or CR LF), numbered on from `number`, until it returns false. No line runs
// over from one piece into the next: each piece but the last ends at a line feed.
template <typename Line>
void ForEachLine(const std::vector<QString> &pieces, size_t first, size_t last, int number, Line line)
{
    const auto next = [&number] { return number = number < INT_MAX ? number + 1 : number; };
    for (size_t p = first; p < last; ++p) {
        const QChar *data = pieces[p].constData();
        const qsizetype size = pieces[p].size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = data[i].unicode();
            if (c != u'\r' && c != u'\n')
                continue;
            if (!line(QStringView(data + start, i - start), next()))
                return;
            if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        if (start < size && !line(QStringView(data + start, size - start), next()))
            return;
    }
}

// The bytes decoded piece by piece, each piece on a core of its own: valid UTF-8 as such; a file
// that is UTF-8 but for some lines line by line, each piece numbering its lines from where it
// begins; else whole in the ANSI code page that the letters of all pieces choose.
void DecodeInPieces(QByteArrayView bytes, const std::vector<size_t> &bounds, std::vector<QString> &pieces,
                    TextCodec::LineDecoding *decoding)
{
    const auto piece = [bytes](size_t begin, size_t end) { return bytes.sliced(qsizetype(begin), qsizetype(end - begin)); };
    if (XmlSupport::IsValidUtf8(bytes.data(), size_t(bytes.size()))) {
        Parallel::RunPieces(bounds, [&](size_t k, size_t begin, size_t end) {
            pieces[k] = TextCodec::decodeUtf8(piece(begin, end));
        });
        return;
    }
    std::vector<TextCodec::LineTally> tallies(pieces.size());
    Parallel::RunPieces(bounds, [&](size_t k, size_t begin, size_t end) {
        tallies[k] = TextCodec::tallyLines(piece(begin, end));
    });
    TextCodec::LineTally whole;
    std::vector<int> firstLines;
    for (const TextCodec::LineTally &tally : tallies) {
        firstLines.push_back(whole.Lines + 1);
        whole += tally;
    }
    const TextCodec::CodePageChoice page = TextCodec::chooseAnsiCodePage(whole.Letters);
    if (decoding)
        decoding->Page = page;
    if (!TextCodec::readsLineByLine(whole)) {
        Parallel::RunPieces(bounds, [&](size_t k, size_t begin, size_t end) {
            pieces[k] = TextCodec::decodeCodePage(piece(begin, end), page.Page);
        });
        if (decoding)
            decoding->WholeText = true;
        return;
    }
    std::vector<TextCodec::LineDecoding> decodings(pieces.size());
    Parallel::RunPieces(bounds, [&](size_t k, size_t begin, size_t end) {
        pieces[k] = TextCodec::decodeLineByLine(piece(begin, end), firstLines[k], &decodings[k], page.Page);
    });
    if (!decoding)
        return;
    for (const TextCodec::LineDecoding &part : decodings) {
        decoding->CodePageLines += part.CodePageLines;
        if (part.CutLine > 0)
            decoding->CutLine = part.CutLine;
    }
}

// What a piece of the text holds for the parallel scan: its lines and its double quotes.
struct TPieceCounts {
    int Lines = 0;
    bool OddQuotes = false;
};

// The quotes of the header line are not counted: the scan of the records begins after it.
TPieceCounts CountPiece(const QString &piece, bool holdsHeader)
{
    TPieceCounts counts;
    const QChar *data = piece.constData();
    const qsizetype size = piece.size();
    qsizetype quotes = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'"') {
            quotes += holdsHeader && counts.Lines == 0 ? 0 : 1;
        } else if (c == u'\n' || c == u'\r') {
            ++counts.Lines;
            if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
                ++i;
        }
    }
    if (size > 0 && data[size - 1] != u'\n' && data[size - 1] != u'\r')
        ++counts.Lines;
    counts.OddQuotes = quotes % 2 != 0;
    return counts;
}

// "https://...", "ftp://...": a document may be a link to a web page, kept as written. A "file://"
// address names a file like any path.
bool IsWebAddress(const QString &field)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(field).hasMatch() && !field.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// A file the program can show as a picture; its header decides, nothing is decoded.
bool ReadsAsPicture(const QString &path)
{
    QImageReader reader(path);
    if (reader.canRead())
        return true;
    // a picture whose name gives another format than its bytes
    QImageReader byContent(path);
    byContent.setDecideFormatFromContent(true);
    return byContent.canRead();
}

// Finds, checks and copies the pictures and documents of one import.
struct TMediaFiles {
    explicit TMediaFiles(const QString &csvFolder)
        : CsvFolder(QDir::cleanPath(csvFolder)), RealCsvFolder(QFileInfo(csvFolder).canonicalFilePath())
    {
    }
    // the CSV file's folder as the user named it, and where it really lies
    QString CsvFolder;
    QString RealCsvFolder;
    Paths::FilesIgnoringCase Files;
    TMediaReport Report;
};

// The existing file a picture or document field names; "" when none. A file found for a Windows
// path is counted.
QString FindMediaFile(const QString &field, TMediaFiles &media)
{
    const Paths::FilesIgnoringCase::Found found = media.Files.findWritten(field, media.CsvFolder);
    if (found.ByWindowsPath)
        media.Report.FoundBeside.Add(QDir(media.CsvFolder).relativeFilePath(found.Path));
    return found.Path;
}

// The CSV file's folder is the user's choice: below it, as named or as it really lies, only the
// parts below it count.
TPathKind KindBelowCsvFolder(const QString &path, const TMediaFiles &media)
{
    return std::min(KindOfPath(path, media.CsvFolder), KindOfPath(path, media.RealCsvFolder));
}

// Why a found file is not copied into the multimedia folder: the list it goes to; null when it
// may be copied. Links are followed before deciding.
TFileList *NotCopied(const QString &path, bool picture, TMediaFiles &media)
{
    TMediaReport &report = media.Report;
    if (!IsStoredFile(path))
        return &report.NotOrdinary;
    const QString target = QFileInfo(path).canonicalFilePath();
    // the catalogue's own media are media wherever the catalogue lies
    if (MediaFolderForm(path).isEmpty()) {
        const TPathKind kind = std::max(KindBelowCsvFolder(path, media), KindBelowCsvFolder(target, media));
        if (kind == TPathKind::Hidden)
            return &report.Hidden;
        if (kind == TPathKind::System)
            return &report.System;
    }
    if (picture && !ReadsAsPicture(target))
        return &report.NotPictures;
    return nullptr;
}

// The picture or document of a field: with copying on, a copy in the multimedia folder; with it
// off, the file found. False, with the field in the report, when nothing is to be linked.
bool MediaEntry(const QString &field, bool picture, TMediaFiles &media, TPlikM &entry)
{
    entry.Name = FileBaseName(field);
    if (!picture && IsWebAddress(field)) {
        entry.Path = field;
        return true;
    }
    const QString found = FindMediaFile(field, media);
    if (found.isEmpty()) {
        media.Report.Missing.Add(field);
        return false;
    }
    if (!gAutoCopyMultimedia) {
        const QString own = MediaFolderForm(found);
        entry.Path = own.isEmpty() ? found : own;
        return true;
    }
    if (TFileList *list = NotCopied(found, picture, media)) {
        list->Add(field);
        return false;
    }
    // what was checked is what is copied, should the link change meanwhile
    QString error;
    if (!StoreMediaFile(entry.Path, QFileInfo(found).canonicalFilePath(), true, false, &error)) {
        media.Report.Failed.Add(field, error);
        return false;
    }
    return true;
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

// How the values of one column are written, learnt from all of them before any is stored.
struct TColumnForms {
    TDecimalMarks Marks;
    TDateOrders Dates;
};

// What a field becomes, by its attribute's type.
enum class TValueKind { Text, Integer, Real, Price, Date, YesNo };

TValueKind KindOf(const TOpisAtr &attr)
{
    if (attr.IsPrice())
        return TValueKind::Price;
    if (attr.IsYesNo())
        return TValueKind::YesNo;
    if (attr.IsDate())
        return TValueKind::Date;
    if (attr.IsInteger())
        return TValueKind::Integer;
    return attr.IsReal() ? TValueKind::Real : TValueKind::Text;
}

// A number in the program's form as the record window stores it; reads says whether it reads as
// a number, fractions included.
QString StoredNumber(const QString &text, bool &reads)
{
    QString stored = StoredNumberText(text, &reads);
    double number = 0;
    reads = reads || (stored.contains(QLatin1Char('/')) && ParseNumber(stored, number, true));
    return stored;
}

TFieldValue ReadPrice(const QString &field, const TCurrencyCodes &codes, const TDecimalMarks &marks,
                      TDecimalMarks *seen)
{
    TFieldValue value;
    bool reads = false;
    // "1 234,50 EUR" as the program shows a price, "12,50 €", "1.500 zł" or "$12.50" as people do
    TMarkedPrice marked;
    if (SplitMarkedPrice(field, codes, marked)) {
        const TValueForm amount =
            NumberInProgramForm(marked.Amount, marks, marked.MarkFirst, marked.DotsGroupThousands, seen);
        QString stored = StoredNumber(amount.Text, reads);
        if (reads) {
            value.Text = std::move(stored);
            value.Currency = marked.Currency;
            value.Undecided = amount.Undecided;
            value.Read = !amount.Undecided;
            return value;
        }
    }
    const TValueForm amount = NumberInProgramForm(field, marks, false, false, seen);
    QString stored = StoredNumber(amount.Text, reads);
    value.Undecided = amount.Undecided;
    value.Read = !amount.Undecided && reads;
    value.Text = value.Read || value.Undecided ? std::move(stored) : field;
    return value;
}

// "1.500", "12,500 zł": a dot or comma between a digit and exactly three, which only the column
// may explain.
bool MayGroupThousands(const QString &field)
{
    const QChar *data = field.constData();
    const qsizetype size = field.size();
    const auto digit = [data](qsizetype i) { return data[i] >= QLatin1Char('0') && data[i] <= QLatin1Char('9'); };
    for (qsizetype i = 1; i + 3 < size; ++i) {
        if ((data[i] == QLatin1Char('.') || data[i] == QLatin1Char(',')) && digit(i - 1) && digit(i + 1)
            && digit(i + 2) && digit(i + 3) && (i + 4 == size || !digit(i + 4)))
            return true;
    }
    return false;
}

// A value of a typed column that only the whole column may explain: a number with a dot or comma
// before three digits, a slash date.
bool NeedsColumn(TValueKind kind, const QString &field)
{
    switch (kind) {
    case TValueKind::Date:
        return field.contains(QLatin1Char('/'));
    case TValueKind::Integer:
    case TValueKind::Real:
    case TValueKind::Price:
        return MayGroupThousands(field);
    default:
        return false;
    }
}

TFieldValue ReadYesNo(const QString &field)
{
    TFieldValue value;
    value.Text = YesNoText(field);
    if (value.Text.isEmpty()) {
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
    TValueKind Value = TValueKind::Text;
    // pictures and documents: the column of their names, -1 for none
    int NameColumn = -1;
    // a value read as a number, price, date or yes/no, not as text
    bool Typed = false;
    // the record's field may be moved into the object: no other link reads it, nor does a picture
    // or document take it as its name
    bool Movable = true;
};

// A field as a value of its kind, read by the forms of its column; seen, when given, learns what
// the field shows of them.
TFieldValue ReadValue(TValueKind kind, const QString &field, const TCurrencyCodes &codes, const TColumnForms &forms,
                      TColumnForms *seen = nullptr);

// The request worked out once for all its records.
struct TImportPlan {
    TCurrencyCodes Currencies;
    QString ModuleCode;
    QString CsvFolder;
    std::vector<TLinkPlan> Links;
};

TImportPlan MakePlan(const KWBaza &catalogue, const TRequest &request)
{
    TImportPlan plan;
    plan.Currencies = CurrentCurrencyCodes();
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
            step.Value = step.Attr ? KindOf(*step.Attr) : TValueKind::Text;
            step.Typed = step.Value != TValueKind::Text;
            break;
        }
        plan.Links.push_back(step);
    }
    for (TLinkPlan &step : plan.Links) {
        for (const TLinkPlan &other : plan.Links)
            step.Movable = step.Movable && other.NameColumn != step.Column
                           && (&other == &step || other.Column != step.Column);
    }
    return plan;
}

// What one link's fields showed of their column's forms, and what became of them: not read as
// their type, or kept as written because the column leaves their reading open (the first such
// field named).
struct TLinkValues {
    TColumnForms Forms;
    int Unread = 0;
    int Undecided = 0;
    QString FirstUndecided;

    void Count(const TFieldValue &value, const QString &field)
    {
        if (value.Undecided && Undecided++ == 0)
            FirstUndecided = field;
        else if (!value.Read && !value.Undecided)
            ++Unread;
    }
};

// A value stored as written until its column has been read whole.
struct TPendingValue {
    TObiektSK *Object = nullptr;
    size_t Link = 0;
    size_t Value = 0;
};

// The typed values of one import: per link, and those that wait for their column.
struct TValueReading {
    explicit TValueReading(size_t links) : Links(links) {}
    std::vector<TLinkValues> Links;
    std::vector<TPendingValue> Pending;
};

// The values that waited, read now that their columns are known; their objects' search texts and
// money totals follow.
void SettlePending(const TImportPlan &plan, TValueReading &reading)
{
    TObiektSK *last = nullptr;
    const auto refresh = [](TObiektSK *object) {
        if (object) {
            object->BuildSearchText();
            object->UpdateMoneyTotals();
        }
    };
    for (const TPendingValue &pending : reading.Pending) {
        TLinkValues &link = reading.Links[pending.Link];
        TDaneAtr &stored = pending.Object->Values[pending.Value];
        const QString field = stored.Value;
        TFieldValue value = ReadValue(plan.Links[pending.Link].Value, field, plan.Currencies, link.Forms);
        link.Count(value, field);
        stored.Value = std::move(value.Text);
        stored.SetCurrency(value.Currency);
        if (pending.Object != last)
            refresh(last);
        last = pending.Object;
    }
    refresh(last);
    reading.Pending.clear();
}

// The object of one record, numbered as given. The record's fields of values move into it; the
// module code and today's date are shared with the objects made before. A value that only its
// whole column explains is stored as written and left to SettlePending; every typed field tells
// its link what it shows of its column.
std::unique_ptr<TObiektSK> MakeObject(TObiektySK &store, int number, const TImportPlan &plan, QStringList &fields,
                                      const QString &today, TValueReading &reading, TMediaFiles &media)
{
    auto object = std::make_unique<TObiektSK>(&store);
    object->Values.reserve(plan.Links.size() + 2);
    object->SetID(number, true);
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
            TPlikM entry;
            if (!MediaEntry(field, link.Kind == TLinkKind::Picture, media, entry))
                break;
            if (link.NameColumn >= 0)
                entry.Name = fields.value(link.NameColumn);
            (link.Kind == TLinkKind::Picture ? object->Pictures : object->Documents).push_back(std::move(entry));
            break;
        }
        case TLinkKind::Value:
            if (!link.Typed) {
                object->SetValue(link.AttrId, link.Movable ? std::move(fields[link.Column]) : field, false, 0);
                break;
            }
            TLinkValues &values = reading.Links[l];
            TFieldValue value = ReadValue(link.Value, field, plan.Currencies, TColumnForms(), &values.Forms);
            if (NeedsColumn(link.Value, field)) {
                reading.Pending.push_back({object.get(), l, object->Values.size()});
                object->SetValue(link.AttrId, field, false, 0);
                break;
            }
            values.Count(value, field);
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

// The lines on the values of typed columns: those kept as written, unread or undecided, counted
// into the result, and the columns whose slash dates were read month first.
QStringList ValueMessages(const TImportPlan &plan, const TValueReading &reading, const QStringList &columns,
                          TResult &result)
{
    std::vector<int> unreadColumns;
    std::vector<int> numberColumns;
    std::vector<int> dateColumns;
    std::vector<int> monthFirstColumns;
    int undecidedNumbers = 0;
    int undecidedDates = 0;
    QString firstNumber;
    QString firstDate;
    for (size_t l = 0; l < plan.Links.size(); ++l) {
        const TLinkPlan &link = plan.Links[l];
        const TLinkValues &count = reading.Links[l];
        result.Unread += count.Unread;
        result.Undecided += count.Undecided;
        if (count.Unread > 0)
            unreadColumns.push_back(link.Column);
        const bool date = link.Value == TValueKind::Date;
        if (date && count.Forms.Dates.MonthFirst())
            monthFirstColumns.push_back(link.Column);
        if (count.Undecided == 0)
            continue;
        (date ? dateColumns : numberColumns).push_back(link.Column);
        (date ? undecidedDates : undecidedNumbers) += count.Undecided;
        QString &first = date ? firstDate : firstNumber;
        if (first.isEmpty())
            first = count.FirstUndecided;
    }
    QStringList lines;
    if (result.Unread > 0)
        lines.append(QStringLiteral("Pola, których nie udało się odczytać jako liczby, ceny, daty ani „tak”/„nie”, "
                                    "zapisano tak, jak stoją w pliku: %1 (kolumny: %2).")
                         .arg(result.Unread)
                         .arg(ColumnNames(columns, unreadColumns)));
    if (undecidedNumbers > 0)
        lines.append(QStringLiteral("Liczby, w których kropka lub przecinek stoi przed trzema cyframi, a kolumna nie "
                                    "rozstrzyga, czy oddziela tysiące, czy część dziesiętną (jak „%1”), zapisano "
                                    "tak, jak stoją w pliku: %2 (kolumny: %3).")
                         .arg(firstNumber)
                         .arg(undecidedNumbers)
                         .arg(ColumnNames(columns, numberColumns)));
    if (undecidedDates > 0)
        lines.append(QStringLiteral("Daty z ukośnikami, w których kolumna nie rozstrzyga, czy najpierw stoi dzień, "
                                    "czy miesiąc (jak „%1”), zapisano tak, jak stoją w pliku: %2 (kolumny: %3).")
                         .arg(firstDate)
                         .arg(undecidedDates)
                         .arg(ColumnNames(columns, dateColumns)));
    if (!monthFirstColumns.empty())
        lines.append(QStringLiteral("Daty z ukośnikami odczytano jako miesiąc/dzień/rok, bo tak są zapisane "
                                    "(kolumny: %1).")
                         .arg(ColumnNames(columns, monthFirstColumns)));
    return lines;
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

// No column list: the header was never read, or the file gave none.
QString NoColumnsMessage(const QString &fileName)
{
    QStringList columns;
    switch (ReadHeader(fileName, QLatin1Char(';'), columns)) {
    case THeader::Unreadable:
        return QStringLiteral("Nie można otworzyć pliku: ") + fileName;
    case THeader::Empty:
        return QStringLiteral("Plik nie zawiera żadnych danych!");
    case THeader::Read:
        break;
    }
    return QStringLiteral("Wczytaj dane z pliku!");
}

// Fewer links than needed: in a file of fewer columns the cause is the file or its separator.
QString TooFewLinksMessage(const TRequest &request)
{
    if (request.Columns.size() >= kMinimumLinks)
        return QStringLiteral("Połącz przynajmniej 3 kolumny z atrybutami!");
    if (SeparatedByTabs(request.Columns))
        return TabsMessage();
    const QChar other = request.Separator == QLatin1Char(';') ? QLatin1Char(',') : QLatin1Char(';');
    if (std::any_of(request.Columns.begin(), request.Columns.end(), [other](const QString &column) { return column.contains(other); }))
        return QStringLiteral("Kolumny pliku są rozdzielone znakiem „%1”, a wybrany separator to „%2”. Wybierz "
                              "separator „%1” i wczytaj dane z pliku ponownie.")
            .arg(other)
            .arg(request.Separator);
    return QStringLiteral("Plik ma za mało kolumn (%1): do importu trzeba połączyć z atrybutami przynajmniej %2 "
                          "kolumny.")
        .arg(request.Columns.size())
        .arg(kMinimumLinks);
}

// The checks of the request, in the order the user meets them; "" when the import may go on.
QString RequestMessage(const KWBaza &catalogue, const TRequest &request)
{
    if (request.FileName.isEmpty())
        return QStringLiteral("Wskaż plik z danymi!");
    if (!QFileInfo(request.FileName).isFile())
        return QStringLiteral("Nie można otworzyć pliku: ") + request.FileName;
    if (request.Columns.isEmpty())
        return NoColumnsMessage(request.FileName);
    if (request.ModuleCode.isEmpty() || !catalogue.FindModule(request.ModuleCode))
        return QStringLiteral("Wybierz zbiór go którego chcesz wczytać dane!");
    if (int(request.Links.size()) < kMinimumLinks)
        return TooFewLinksMessage(request);
    return SharedAttributeMessage(catalogue, request);
}

QString CountMessage(int inserted, const TScan &scan, int columnCount, const TMediaReport &media)
{
    QString message = QStringLiteral("Wstawiono do bazy pozycji: ") + QString::number(inserted);
    for (const QString &line : media.Lines())
        message += QLatin1Char('\n') + line;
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

TPathKind KindOfPath(const QString &path, const QString &chosenFolder)
{
    // the folder itself is no part of what is judged; "/" chooses nothing
    const QString folder = chosenFolder.endsWith(QLatin1Char('/')) ? chosenFolder.chopped(1) : chosenFolder;
    if (!folder.isEmpty() && path.startsWith(folder) && path.size() > folder.size() + 1
        && path.at(folder.size()) == QLatin1Char('/'))
        return KindOfPath(path.mid(folder.size() + 1));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part.startsWith(QLatin1Char('.')) && part != QLatin1String(".") && part != QLatin1String(".."))
            return TPathKind::Hidden;
    }
    if (!path.startsWith(QLatin1Char('/')) || parts.isEmpty())
        return TPathKind::Ordinary;
    const QString &top = parts.first();
    // removable disks are mounted there by the desktop's disk service
    if (top == QLatin1String("run") && parts.value(1) == QLatin1String("media"))
        return TPathKind::Ordinary;
    static const QLatin1String kSystemFolders[] = {
        QLatin1String("etc"),  QLatin1String("proc"), QLatin1String("sys"), QLatin1String("dev"), QLatin1String("boot"),
        QLatin1String("root"), QLatin1String("run"),  QLatin1String("var"), QLatin1String("usr")};
    return std::find(std::begin(kSystemFolders), std::end(kSystemFolders), top) != std::end(kSystemFolders)
               ? TPathKind::System
               : TPathKind::Ordinary;
}

void TFileList::Add(const QString &name, const QString &detail)
{
    constexpr int kNamed = 3;
    if (Seen.contains(name))
        return;
    Seen.insert(name);
    if (Named.size() < kNamed)
        Named.append(detail.isEmpty() ? name : name + QStringLiteral(": ") + detail);
}

QString TFileList::Names(const QString &separator) const
{
    QStringList names = Named;
    if (Count() > names.size())
        names.append(QStringLiteral("…"));
    return QLatin1Char('(') + names.join(separator) + QLatin1Char(')');
}

int TMediaReport::Skipped() const
{
    return NotOrdinary.Count() + Hidden.Count() + System.Count() + NotPictures.Count();
}

QStringList TMediaReport::Lines() const
{
    const QString comma = QStringLiteral(", ");
    const struct {
        const TFileList &files;
        QString heading;
        QString separator;
    } kinds[] = {
        {FoundBeside, QStringLiteral("Odnaleziono obok pliku CSV zdjęć i dokumentów wskazanych ścieżkami systemu Windows"),
         comma},
        {Missing, QStringLiteral("Nie znaleziono zdjęć i dokumentów, nie dołączono ich"), comma},
        {NotOrdinary, QStringLiteral("Pominięto zdjęć i dokumentów, które nie są zwykłymi plikami"), comma},
        {Hidden, QStringLiteral("Pominięto plików ukrytych lub z ukrytych folderów"), comma},
        {System, QStringLiteral("Pominięto plików z folderów systemowych"), comma},
        {NotPictures, QStringLiteral("Pominięto plików z kolumn zdjęć, które nie są zdjęciami"), comma},
        {Failed,
         QStringLiteral("Nie udało się skopiować do folderu [%1] zdjęć i dokumentów, nie dołączono ich")
             .arg(gMultimediaFolder),
         QStringLiteral("; ")},
    };
    QStringList lines;
    for (const auto &kind : kinds) {
        if (kind.files.Count() > 0)
            lines.append(kind.heading + QStringLiteral(": ") + QString::number(kind.files.Count()) + QLatin1Char(' ')
                         + kind.files.Names(kind.separator));
    }
    return lines;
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
    lines = XmlSupport::SplitLines(TextCodec::decodeLines(bytes));
    return true;
}

QStringList HeaderColumns(QStringView line, QChar separator)
{
    return TRecordScanner::Fields(line, separator);
}

bool SeparatedByTabs(const QStringList &columns)
{
    return columns.size() == 1 && columns.first().contains(QLatin1Char('\t'));
}

QString TabsMessage()
{
    return QStringLiteral("Kolumny tego pliku są rozdzielone tabulatorami. Zapisz arkusz jako plik CSV z "
                          "separatorem „;” lub „,” i wczytaj go ponownie.");
}

TRecordScanner::TRecordScanner(QChar separator, int columnCount)
    : Separator(separator), ColumnCount(columnCount)
{
    Record.reserve(columnCount);
}

QString TRecordScanner::TakeField(const QChar *run, qsizetype length)
{
    if (Field.isEmpty())
        return TrimmedField(QString::fromRawData(run, length));
    Field.append(run, length);
    QString taken = TrimmedField(Field);
    Field.resize(0); // keeps its room for the next field
    return taken;
}

void TRecordScanner::EndRecord(QString last)
{
    ++Scan.Ended;
    if (Record.isEmpty() && last.isEmpty() && !QuoteSeen) {
        ++Scan.Blank;
    } else {
        Record.append(std::move(last));
        if (Record.size() == ColumnCount) {
            Scan.Records.push_back(std::move(Record));
        } else {
            ++Scan.Skipped;
            if (Scan.SkippedLines.size() < kMaxReportedLines)
                Scan.SkippedLines.append(RecordLine);
        }
    }
    Record = QStringList();
    Record.reserve(ColumnCount);
    QuoteSeen = false;
}

void TRecordScanner::Line(QStringView line, int lineNumber)
{
    if (!Quoted)
        RecordLine = lineNumber;
    QString last;
    // every line is followed by CR LF: kept inside quotes, else the end of the record
    if (SplitLine(line, lineNumber, last))
        EndRecord(std::move(last));
    else
        Field.append(QLatin1String("\r\n"));
}

QStringList TRecordScanner::Fields(QStringView line, QChar separator)
{
    TRecordScanner scanner(separator, 0);
    QString last;
    // a quote the line leaves open takes the rest of it
    if (!scanner.SplitLine(line, 1, last))
        last = TrimmedField(scanner.Field);
    scanner.Record.append(std::move(last));
    return std::move(scanner.Record);
}

bool TRecordScanner::SplitLine(QStringView line, int lineNumber, QString &last)
{
    const QChar quote = QLatin1Char('"');
    const QChar *data = line.data();
    const qsizetype size = line.size();
    // What came before `run` on this line (or on earlier lines, inside quotes) is in Field; the
    // plain characters from `run` on are taken in one piece when the field ends, so a field
    // without quotes is never copied character by character.
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (Quoted) {
            if (c != quote) {
                // up to the next quote in one piece
                qsizetype next = i + 1;
                while (next < size && data[next] != quote)
                    ++next;
                Field.append(data + i, next - i);
                i = next - 1;
            } else if (i + 1 < size && data[i + 1] == quote) {
                Field.append(quote);
                ++i;
            } else {
                Quoted = false;
                run = i + 1;
            }
        } else if (c == quote) {
            Field.append(data + run, i - run);
            Quoted = true;
            QuoteSeen = true;
            Scan.OpenQuoteLine = lineNumber;
        } else if (c == Separator) {
            Record.append(TakeField(data + run, i - run));
            run = i + 1;
        }
    }
    if (Quoted)
        return false;
    last = TakeField(data + run, size - run);
    return true;
}

TScan TRecordScanner::Finish()
{
    Scan.EndsQuoted = Quoted;
    if (!Quoted)
        Scan.OpenQuoteLine = 0;
    return std::move(Scan);
}

TScan ScanRecords(const QStringList &lines, qsizetype first, QChar separator, int columnCount)
{
    TRecordScanner scanner(separator, columnCount);
    for (qsizetype l = qMax<qsizetype>(first, 0); l < lines.size(); ++l)
        scanner.Line(lines.at(l), int(qMin<qsizetype>(l + 1, INT_MAX)));
    return scanner.Finish();
}

bool ReadTextPieces(const QString &path, std::vector<QString> &pieces, TextCodec::LineDecoding *decoding)
{
    pieces.clear();
    if (decoding)
        *decoding = TextCodec::LineDecoding();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // read at its size, without the regrowing of a buffer read to the end
    QByteArray bytes(qMax<qint64>(file.size(), 0), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const qint64 read = file.read(bytes.data() + got, bytes.size() - got);
        if (read <= 0)
            break;
        got += read;
    }
    bytes.truncate(got);
    bytes.append(file.readAll()); // whatever the file has grown by
    if (file.error() != QFileDevice::NoError)
        return false;

    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        pieces.push_back(TextCodec::decodeLines(bytes));
        return true;
    }
    // UTF-8 and Windows-1250 split cleanly after a line feed, and so does the reading of a file
    // line by line: the pieces are decoded on several cores
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const size_t size = size_t(bytes.size() - start);
    const char *data = bytes.constData() + start;
    std::vector<size_t> bounds = Parallel::EvenBounds(size, Parallel::PieceCount(size, XmlSupport::kScanPieceBytes));
    for (size_t k = 1; k + 1 < bounds.size(); ++k) {
        const void *feed = bounds[k] < size ? std::memchr(data + bounds[k], '\n', size - bounds[k]) : nullptr;
        const size_t after = feed ? size_t(static_cast<const char *>(feed) - data) + 1 : size;
        bounds[k] = std::clamp(after, bounds[k - 1], size);
    }
    pieces.resize(bounds.size() - 1);
    DecodeInPieces(QByteArrayView(data, qsizetype(size)), bounds, pieces, decoding);
    return true;
}

THeader ReadHeader(const QString &path, QChar separator, QStringList &columns)
{
    columns.clear();
    std::vector<QString> text;
    if (!ReadTextPieces(path, text))
        return THeader::Unreadable;
    QString line;
    if (!FirstLine(text, line))
        return THeader::Empty;
    columns = HeaderColumns(line, separator);
    return THeader::Read;
}

bool FirstLine(const std::vector<QString> &pieces, QString &line)
{
    bool found = false;
    ForEachLine(pieces, 0, pieces.size(), 0, [&](QStringView text, int) {
        line = text.toString();
        found = true;
        return false;
    });
    return found;
}

TScan ScanText(const std::vector<QString> &pieces, QChar separator, int columnCount)
{
    if (pieces.empty())
        return TScan();
    std::vector<TPieceCounts> counts(pieces.size());
    Parallel::RunPieces(Parallel::EvenBounds(pieces.size(), Parallel::PieceCount(pieces.size(), 1)),
                        [&](size_t, size_t begin, size_t end) {
                            for (size_t p = begin; p < end; ++p)
                                counts[p] = CountPiece(pieces[p], p == 0);
                        });
    // Every double quote opens or closes quoting ("" inside quotes does both), so a piece that
    // follows an even number of them begins outside quotes and, after a line end, a record. A
    // piece inside quotes stays with the one before it.
    std::vector<size_t> groups{0};
    std::vector<int> firstLines{0};
    bool odd = false;
    int lines = 0;
    for (size_t p = 0; p < pieces.size(); ++p) {
        if (p > 0 && !odd) {
            groups.push_back(p);
            firstLines.push_back(lines);
        }
        odd = odd != counts[p].OddQuotes;
        lines = lines < INT_MAX - counts[p].Lines ? lines + counts[p].Lines : INT_MAX;
    }
    groups.push_back(pieces.size());

    std::vector<TScan> scans(groups.size() - 1);
    Parallel::RunPieces(groups, [&](size_t g, size_t begin, size_t end) {
        TRecordScanner scanner(separator, columnCount);
        ForEachLine(pieces, begin, end, firstLines[g], [&](QStringView line, int number) {
            if (number > 1) // the first line is the header
                scanner.Line(line, number);
            return true;
        });
        scans[g] = scanner.Finish();
    });

    TScan scan = std::move(scans.front());
    for (size_t g = 1; g < scans.size(); ++g) {
        TScan &more = scans[g];
        scan.Records.insert(scan.Records.end(), std::make_move_iterator(more.Records.begin()),
                            std::make_move_iterator(more.Records.end()));
        scan.Ended += more.Ended;
        scan.Blank += more.Blank;
        scan.Skipped += more.Skipped;
        for (int line : more.SkippedLines) {
            if (scan.SkippedLines.size() < kMaxReportedLines)
                scan.SkippedLines.append(line);
        }
        // only the last group can end inside quotes
        scan.EndsQuoted = more.EndsQuoted;
        scan.OpenQuoteLine = more.OpenQuoteLine;
    }
    return scan;
}

TFieldValue ReadFieldValue(const TOpisAtr &attr, const QString &field)
{
    // the field alone is its column
    const TCurrencyCodes codes = CurrentCurrencyCodes();
    const TValueKind kind = KindOf(attr);
    TColumnForms alone;
    ReadValue(kind, field, codes, TColumnForms(), &alone);
    return ReadValue(kind, field, codes, alone);
}

namespace {
TFieldValue ReadValue(TValueKind kind, const QString &field, const TCurrencyCodes &codes, const TColumnForms &forms,
                      TColumnForms *seen)
{
    TFieldValue value;
    switch (kind) {
    case TValueKind::Text:
        value.Text = field;
        return value;
    case TValueKind::YesNo:
        return ReadYesNo(field);
    case TValueKind::Price:
        return ReadPrice(field, codes, forms.Marks, seen ? &seen->Marks : nullptr);
    case TValueKind::Date: {
        TValueForm date = DateInProgramForm(field, forms.Dates, seen ? &seen->Dates : nullptr);
        value.Undecided = date.Undecided;
        value.Read = !date.Undecided && date.Reads;
        value.Text = std::move(date.Text);
        return value;
    }
    case TValueKind::Integer:
    case TValueKind::Real:
        break;
    }
    const TValueForm number = NumberInProgramForm(field, forms.Marks, false, false, seen ? &seen->Marks : nullptr);
    value.Undecided = number.Undecided;
    QString stored;
    if (kind == TValueKind::Integer) {
        int integer = 0;
        stored = StoredNumberText(number.Text);
        value.Read = !number.Undecided && ParseInteger(stored, integer, 0);
    } else {
        bool reads = false;
        stored = StoredNumber(number.Text, reads);
        value.Read = !number.Undecided && reads;
    }
    value.Text = value.Read ? std::move(stored) : field;
    return value;
}
} // namespace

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
                        const QString &today, TMediaReport *report)
{
    TObiektySK &store = *catalogue.Objects;
    const TImportPlan plan = MakePlan(catalogue, request);
    TValueReading reading(plan.Links.size());
    QStringList taken = fields;
    TMediaFiles media(plan.CsvFolder);
    std::unique_ptr<TObiektSK> object = MakeObject(store, store.NextID(), plan, taken, today, reading, media);
    if (report)
        *report = std::move(media.Report);
    object->BuildSearchText();
    TObiektSK *added = object.get();
    store.Add(std::move(object));
    // the sums bar reads the cached totals, which need the object's module and currencies
    added->UpdateMoneyTotals();
    SettlePending(plan, reading);
    return added;
}

TResult Import(KWBaza &catalogue, const TRequest &request, const TLoadProgress *progress)
{
    const QString requestMessage = RequestMessage(catalogue, request);
    if (!requestMessage.isEmpty())
        return Refusal(requestMessage);

    std::vector<QString> text;
    TextCodec::LineDecoding decoding;
    if (!ReadTextPieces(request.FileName, text, &decoding))
        return Refusal(QStringLiteral("Nie można otworzyć pliku: ") + request.FileName);
    QString header;
    if (!FirstLine(text, header))
        return Refusal(QStringLiteral("Plik nie zawiera żadnych danych!"));
    if (HeaderColumns(header, request.Separator) != request.Columns)
        return Refusal(QStringLiteral("Nagłówek pliku różni się od wczytanego. Wczytaj dane z pliku!"));
    const int columnCount = int(request.Columns.size());
    TScan scan = ScanText(text, request.Separator, columnCount);
    text = std::vector<QString>(); // the records hold the texts now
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
    TObiektySK &store = *catalogue.Objects;
    const int firstNumber = store.LastID + 1;
    store.LastID += total;

    // The objects are made on this thread: made on several cores, each core's allocator grows
    // memory of its own for them, which costs more processor time than the cores give back.
    store.Items.reserve(store.Items.size() + size_t(total));
    TValueReading reading(plan.Links.size());
    TMediaFiles media(plan.CsvFolder);
    int shownStep = 0;
    for (int i = 0; i < total; ++i) {
        QStringList &fields = scan.Records[size_t(i)];
        std::unique_ptr<TObiektSK> object =
            MakeObject(store, firstNumber + i, plan, fields, today, reading, media);
        fields = QStringList(); // the object holds the texts now
        object->BuildSearchText();
        // the sums bar reads the cached totals, which need the object's module and currencies
        object->UpdateMoneyTotals();
        store.Add(std::move(object));
        const int step = int(qint64(i + 1) * 100 / total);
        if (showProgress && step != shownStep && progress->Step)
            progress->Step(i + 1, total);
        shownStep = step;
    }
    // the values that only their whole column explains
    SettlePending(plan, reading);
    if (showProgress && progress->End)
        progress->End();

    TResult result;
    result.Inserted = total;
    result.Skipped = scan.Skipped;
    std::vector<int> givenColumns;
    for (const TLinkPlan &link : plan.Links) {
        if (link.Kind == TLinkKind::GivenByProgram)
            givenColumns.push_back(link.Column);
    }
    result.SkippedFiles = media.Report.Skipped();
    result.MissingFiles = media.Report.Missing.Count();
    result.FailedFiles = media.Report.Failed.Count();
    QStringList message{CountMessage(total, scan, columnCount, media.Report)};
    message += TextCodec::lineDecodingMessage(decoding);
    if (!givenColumns.empty())
        message.append(QStringLiteral("Nie wczytano kolumn, których wartości program nadaje lub wylicza sam: ")
                       + ColumnNames(request.Columns, givenColumns) + QLatin1Char('.'));
    message += ValueMessages(plan, reading, request.Columns, result);
    result.Message = message.join(QLatin1Char('\n'));
    return result;
}

} // namespace CsvImport
