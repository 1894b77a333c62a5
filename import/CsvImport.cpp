#include "import/CsvImport.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/Parallel.h"
#include "core/ShownText.h"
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

TPieceCounts CountPiece(const QString &piece)
{
    TPieceCounts counts;
    const QChar *data = piece.constData();
    const qsizetype size = piece.size();
    qsizetype quotes = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'"') {
            ++quotes;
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

// The existing file a picture or document field names; "" when none, the field then named in the
// report. A file found for a Windows path is counted, and one that leads out of the CSV file's
// folder is refused and named.
QString FindMediaFile(const QString &field, TMediaFiles &media)
{
    const Paths::FilesIgnoringCase::Found found = media.Files.findWritten(field, media.CsvFolder);
    if (found.ByWindowsPath)
        media.Report.FoundBeside.Add(QDir(media.CsvFolder).relativeFilePath(found.Path));
    if (!found.LeadsOut.isEmpty())
        media.Report.LeadsOut.Add(QDir(media.CsvFolder).relativeFilePath(found.LeadsOut));
    else if (found.Path.isEmpty())
        media.Report.Missing.Add(field);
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
    if (found.isEmpty())
        return false;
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

// What the whole file shows of them: every linked column's forms, and its separator.
struct TFileForms {
    TDecimalMarks Marks;
    TDateOrders Dates;
    bool CommaSeparated = false;
};

TNumberEvidence NumberEvidence(const TColumnForms &column, const TFileForms &file)
{
    return {column.Marks, file.Marks, file.CommaSeparated};
}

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

TFieldValue ReadPrice(const QString &field, const TCurrencyCodes &codes, const TNumberEvidence &evidence,
                      TDecimalMarks *seen)
{
    TFieldValue value;
    bool reads = false;
    // "1 234,50 EUR" as the program shows a price, "12,50 €", "1.500 zł" or "$12.50" as people do;
    // an accountant's "($1,500.00)" is "-$1,500.00"
    const QString signedField = WithLeadingMinus(field);
    TMarkedPrice marked;
    if (SplitMarkedPrice(signedField, codes, marked)) {
        const TValueForm amount = NumberInProgramForm(marked.Amount, evidence, AmountMarkOf(marked), seen);
        QString stored = StoredNumber(amount.Text, reads);
        if (reads) {
            value.Text = std::move(stored);
            value.Currency = marked.Currency;
            value.Undecided = amount.Undecided;
            value.Read = !amount.Undecided;
            value.Note = amount.Note;
            return value;
        }
    }
    const TValueForm amount = NumberInProgramForm(field, evidence, TAmountMark(), seen);
    QString stored = StoredNumber(amount.Text, reads);
    value.Undecided = amount.Undecided;
    value.Read = !amount.Undecided && reads;
    value.Note = amount.Note;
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

// A field as a value of its kind, read by the forms of its column and then of its file; seen, when
// given, learns what the field shows of its column.
TFieldValue ReadValue(TValueKind kind, const QString &field, const TCurrencyCodes &codes, const TColumnForms &column,
                      const TFileForms &file, TColumnForms *seen = nullptr);

// The request worked out once for all its records.
struct TImportPlan {
    TCurrencyCodes Currencies;
    QString ModuleCode;
    QString CsvFolder;
    bool CommaSeparated = false;
    std::vector<TLinkPlan> Links;
};

TImportPlan MakePlan(const KWBaza &catalogue, const TRequest &request, QChar separator)
{
    TImportPlan plan;
    plan.Currencies = CurrentCurrencyCodes();
    plan.ModuleCode = request.ModuleCode;
    plan.CsvFolder = QFileInfo(request.FileName).absolutePath();
    plan.CommaSeparated = separator == QLatin1Char(',');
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

// The first few values of one kind, by the lines they stand on, and how many there are: what the
// message names of them.
class TNamedValues
{
public:
    // shown() gives the value as the message shows it, asked only of the values named; line 0
    // when the record has none
    template <typename Shown>
    void Add(int line, const Shown &shown)
    {
        ++Total;
        if (First.size() == kNamed && line >= First.back().first)
            return;
        const auto at = std::upper_bound(First.begin(), First.end(), line,
                                         [](int wanted, const auto &named) { return wanted < named.first; });
        First.insert(at, {line, shown()});
        if (First.size() > kNamed)
            First.pop_back();
    }
    void Add(const TNamedValues &other)
    {
        const int total = Total + other.Total;
        for (const auto &[line, shown] : other.First)
            Add(line, [&shown = shown] { return shown; });
        Total = total;
    }
    int Count() const { return Total; }
    // "„1.500” (wiersz 2), „2.000” (wiersz 3), …"
    QString Text() const
    {
        QStringList named;
        for (const auto &[line, shown] : First)
            named.append(line > 0 ? shown + QStringLiteral(" (wiersz %1)").arg(line) : shown);
        if (Total > int(First.size()))
            named.append(QStringLiteral("…"));
        return named.join(QStringLiteral(", "));
    }

private:
    static constexpr size_t kNamed = 3;
    int Total = 0;
    std::vector<std::pair<int, QString>> First;
};

// "„1,500”": a value of the file as a message quotes it, cut where it is long.
QString Quoted(const QString &field)
{
    constexpr qsizetype kQuotedLimit = 60;
    return QStringLiteral("„") + ShownText(field, kQuotedLimit) + QStringLiteral("”");
}

// What one link's fields showed of their column's forms, and what became of them: not read as
// their type; kept as written because the column and the file leave their reading open; read by
// what the file's other columns, or its numbers, show; slash dates read day first with nothing
// to prove it.
struct TLinkValues {
    TColumnForms Forms;
    TNamedValues Unread;
    TNamedValues Undecided;
    TNamedValues ByOtherColumns;
    TNamedValues ByFileNumbers;
    TNamedValues Unproven;

    void Count(const TFieldValue &value, const QString &field, int line)
    {
        const auto quoted = [&field] { return Quoted(field); };
        if (value.Undecided)
            Undecided.Add(line, quoted);
        else if (!value.Read)
            Unread.Add(line, quoted);
        else if (value.Note == TReadingNote::OtherColumns)
            ByOtherColumns.Add(line, [&] { return Quoted(field) + QStringLiteral(" jako ") + value.Text; });
        else if (value.Note == TReadingNote::FileNumbers)
            ByFileNumbers.Add(line, quoted);
        else if (value.Note == TReadingNote::NoProof)
            Unproven.Add(line, quoted);
    }
};

// A value stored as written until its column has been read whole.
struct TPendingValue {
    TObiektSK *Object = nullptr;
    size_t Link = 0;
    size_t Value = 0;
    int Line = 0;
};

// The typed values of one import: per link, and those that wait for their column.
struct TValueReading {
    explicit TValueReading(size_t links) : Links(links) {}
    std::vector<TLinkValues> Links;
    std::vector<TPendingValue> Pending;
};

// What every linked column showed of its forms.
TFileForms FileFormsOf(const TImportPlan &plan, const TValueReading &reading)
{
    TFileForms file;
    file.CommaSeparated = plan.CommaSeparated;
    for (const TLinkValues &link : reading.Links) {
        file.Marks.Add(link.Forms.Marks);
        file.Dates.Add(link.Forms.Dates);
    }
    return file;
}

// The values that waited, read now that their columns and the file are known; their objects'
// search texts and money totals follow.
void SettlePending(const TImportPlan &plan, TValueReading &reading)
{
    const TFileForms file = FileFormsOf(plan, reading);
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
        TFieldValue value = ReadValue(plan.Links[pending.Link].Value, field, plan.Currencies, link.Forms, file);
        link.Count(value, field, pending.Line);
        stored.Value = std::move(value.Text);
        stored.SetCurrency(value.Currency);
        if (pending.Object != last)
            refresh(last);
        last = pending.Object;
    }
    refresh(last);
    reading.Pending.clear();
}

// The object of the record on the line, numbered as given. The record's fields of values move
// into it; the module code and today's date are shared with the objects made before. A value that
// only its whole column or file explains is stored as written and left to SettlePending; every
// typed field tells its link what it shows of its column.
std::unique_ptr<TObiektSK> MakeObject(TObiektySK &store, int number, int line, const TImportPlan &plan,
                                      QStringList &fields, const QString &today, TValueReading &reading,
                                      TMediaFiles &media)
{
    auto object = std::make_unique<TObiektSK>(&store);
    object->Values.reserve(plan.Links.size() + 2);
    object->SetID(number, true);
    object->KOD = plan.ModuleCode;
    TFileForms alone;
    alone.CommaSeparated = plan.CommaSeparated;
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
            TFieldValue value = ReadValue(link.Value, field, plan.Currencies, TColumnForms(), alone, &values.Forms);
            if (NeedsColumn(link.Value, field)) {
                reading.Pending.push_back({object.get(), l, object->Values.size(), line});
                object->SetValue(link.AttrId, field, false, 0);
                break;
            }
            values.Count(value, field, line);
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

// One kind of value the message tells of, gathered over the links: the values and their columns.
struct TToldValues {
    TNamedValues Values;
    std::vector<int> Columns;

    void Add(const TNamedValues &values, int column)
    {
        if (values.Count() == 0)
            return;
        Values.Add(values);
        if (std::find(Columns.begin(), Columns.end(), column) == Columns.end())
            Columns.push_back(column);
    }
    // "heading: 3 (kolumny: „a”): „x” (wiersz 2), …."
    QString Line(const QString &heading, const QStringList &columns) const
    {
        return heading
               + QStringLiteral(": %1 (kolumny: %2): %3.")
                     .arg(Values.Count())
                     .arg(ColumnNames(columns, Columns), Values.Text());
    }
};

// The lines on the values of typed columns: those kept as written, unread or undecided, with the
// first few named by their lines, counted into the result; those read by what the rest of the
// file shows; slash dates read month first, and those read day first without proof.
QStringList ValueMessages(const TImportPlan &plan, const TValueReading &reading, const QStringList &columns,
                          TResult &result)
{
    TToldValues unread;
    TToldValues undecidedNumbers;
    TToldValues undecidedDates;
    TToldValues numbersByFile;
    TToldValues datesByOtherColumns;
    TToldValues datesByNumbers;
    TToldValues unproven;
    std::vector<int> monthFirstColumns;
    for (size_t l = 0; l < plan.Links.size(); ++l) {
        const int column = plan.Links[l].Column;
        const TLinkValues &values = reading.Links[l];
        const bool date = plan.Links[l].Value == TValueKind::Date;
        unread.Add(values.Unread, column);
        (date ? undecidedDates : undecidedNumbers).Add(values.Undecided, column);
        (date ? datesByOtherColumns : numbersByFile).Add(values.ByOtherColumns, column);
        datesByNumbers.Add(values.ByFileNumbers, column);
        unproven.Add(values.Unproven, column);
        if (date && values.Forms.Dates.MonthFirst())
            monthFirstColumns.push_back(column);
    }
    result.Unread = unread.Values.Count();
    result.Undecided = undecidedNumbers.Values.Count() + undecidedDates.Values.Count();
    result.DayFirstUnproven = unproven.Values.Count();

    QStringList lines;
    if (result.Unread > 0)
        lines.append(unread.Line(QStringLiteral("Pola, których nie udało się odczytać jako liczby, ceny, daty ani "
                                                "„tak”/„nie”, zapisano tak, jak stoją w pliku"),
                                 columns));
    if (undecidedNumbers.Values.Count() > 0)
        lines.append(undecidedNumbers.Line(
            QStringLiteral("Liczby, w których kropka lub przecinek stoi przed trzema cyframi, a ani kolumna, ani "
                           "reszta pliku nie rozstrzyga, czy oddziela tysiące, czy część dziesiętną, zapisano tak, "
                           "jak stoją w pliku"),
            columns));
    if (undecidedDates.Values.Count() > 0)
        lines.append(undecidedDates.Line(
            QStringLiteral("Daty z ukośnikami, w których ani kolumna, ani reszta pliku nie rozstrzyga, czy najpierw "
                           "stoi dzień, czy miesiąc, zapisano tak, jak stoją w pliku"),
            columns));
    if (numbersByFile.Values.Count() > 0)
        lines.append(numbersByFile.Line(
            QStringLiteral("Liczby, w których kropka lub przecinek stoi przed trzema cyframi, a kolumna tego nie "
                           "rozstrzyga, odczytano tak, jak zapisuje liczby reszta pliku"),
            columns));
    if (!monthFirstColumns.empty())
        lines.append(QStringLiteral("Daty z ukośnikami odczytano jako miesiąc/dzień/rok, bo tak są zapisane "
                                    "(kolumny: %1).")
                         .arg(ColumnNames(columns, monthFirstColumns)));
    if (datesByOtherColumns.Values.Count() > 0)
        lines.append(QStringLiteral("Daty z ukośnikami, których kolejności kolumna nie rozstrzyga, odczytano jako "
                                    "miesiąc/dzień/rok, bo tak zapisano daty w innych kolumnach pliku (kolumny: %1).")
                         .arg(ColumnNames(columns, datesByOtherColumns.Columns)));
    if (datesByNumbers.Values.Count() > 0)
        lines.append(QStringLiteral("Daty z ukośnikami, których kolejności kolumna nie rozstrzyga, odczytano jako "
                                    "miesiąc/dzień/rok, bo plik rozdziela pola przecinkami, a liczby zapisuje z kropką "
                                    "dziesiętną (kolumny: %1).")
                         .arg(ColumnNames(columns, datesByNumbers.Columns)));
    if (result.DayFirstUnproven > 0)
        lines.append(unproven.Line(QStringLiteral("Daty z ukośnikami, których kolejności nic w pliku nie rozstrzyga, "
                                                  "odczytano jako dzień/miesiąc/rok"),
                                   columns));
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

// Fewer links than needed: in a file of fewer columns the cause is the file or its separator, or
// lines before the table.
QString TooFewLinksMessage(const TRequest &request)
{
    if (request.Columns.size() >= kMinimumLinks)
        return QStringLiteral("Połącz przynajmniej 3 kolumny z atrybutami!");
    if (SeparatedByTabs(request.Columns))
        return TabsMessage();
    TTableStart table;
    const bool read = ReadTable(request.FileName, request.Separator, table) == THeader::Read;
    const QChar separator = read ? table.Separator : request.Separator;
    const QChar other = separator == QLatin1Char(';') ? QLatin1Char(',') : QLatin1Char(';');
    if (std::any_of(request.Columns.begin(), request.Columns.end(), [other](const QString &column) { return column.contains(other); }))
        return QStringLiteral("Kolumny pliku są rozdzielone znakiem „%1”, a wybrany separator to „%2”. Wybierz "
                              "separator „%1” i wczytaj dane z pliku ponownie.")
            .arg(other)
            .arg(separator);
    QString message = QStringLiteral("Plik ma za mało kolumn (%1): do importu trzeba połączyć z atrybutami "
                                     "przynajmniej %2 kolumny.")
                          .arg(request.Columns.size())
                          .arg(kMinimumLinks);
    if (read && table.HintLine > 0)
        message += QLatin1Char(' ') + HeaderHintMessage(table.HintLine);
    return message;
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

// The count, the pictures and documents left out, the records skipped; when every record was
// skipped, the line that looks like the table's header.
QString CountMessage(int inserted, const TScan &scan, const TTableStart &table, const TMediaReport &media)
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
    message += QStringLiteral("\nPominięto pozycji: %1 (liczba pól inna niż liczba kolumn: %2). Wiersze: %3")
                   .arg(scan.Skipped)
                   .arg(table.Columns.size())
                   .arg(lines.join(QStringLiteral(", ")));
    if (inserted == 0 && table.HintLine > 0)
        message += QLatin1Char('\n') + HeaderHintMessage(table.HintLine);
    return message;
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
    return LeadsOut.Count() + NotOrdinary.Count() + Hidden.Count() + System.Count() + NotPictures.Count();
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
        {LeadsOut,
         QStringLiteral("Pominięto dowiązań obok pliku CSV, które prowadzą do plików spoza jego folderu"), comma},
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

bool EndsInSeparator(const QStringList &columns)
{
    return columns.size() > 1 && columns.last().isEmpty();
}

namespace {

// Lines after the header searched for one that looks like a header.
constexpr int kHintLines = 50;

bool IsBlankLine(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

// "sep=;": a spreadsheet's line naming the separator, maybe followed by more of it ("sep=;;;") or
// blanks. A quote or a blank names none.
bool IsSeparatorLine(QStringView line, QChar &separator)
{
    qsizetype start = 0;
    while (start < line.size() && line.at(start).unicode() <= 0x20)
        ++start;
    const QStringView text = line.mid(start);
    if (text.size() < 5 || !text.startsWith(QLatin1String("sep="), Qt::CaseInsensitive))
        return false;
    const QChar named = text.at(4);
    if (named == QLatin1Char('"') || (named.unicode() <= 0x20 && named != QLatin1Char('\t')))
        return false;
    const QStringView rest = text.mid(5);
    if (!std::all_of(rest.begin(), rest.end(), [named](QChar c) { return c == named || c.unicode() <= 0x20; }))
        return false;
    separator = named;
    return true;
}

// Reads the first lines of a file, one at a time, to where its table begins.
class TTableStartFinder
{
public:
    explicit TTableStartFinder(QChar separator) { Table.Separator = separator; }

    // false once no more lines are needed
    bool Line(QStringView line, int number)
    {
        if (Table.HeaderLine == 0)
            return BeforeHeader(line, number);
        if (number - Table.HeaderLine > kHintLines)
            return false;
        if (IsBlankLine(line))
            return true;
        const QStringList fields = TRecordScanner::Fields(line, Table.Separator);
        const auto width = int(fields.size());
        // a line that looks like a header, and a record of its width after it
        if (Candidate > 0 && (width == CandidateWidth || (CandidateEndsInSeparator && width + 1 == CandidateWidth))) {
            Table.HintLine = Candidate;
            return false;
        }
        Candidate = 0;
        if (width >= kMinimumLinks && width != Table.Columns.size()) {
            Candidate = number;
            CandidateWidth = width;
            CandidateEndsInSeparator = EndsInSeparator(fields);
        }
        return true;
    }

    TTableStart Table;

private:
    bool BeforeHeader(QStringView line, int number)
    {
        if (IsBlankLine(line))
            return true;
        QChar separator;
        if (AtFirstLine && IsSeparatorLine(line, separator)) {
            AtFirstLine = false;
            Table.Separator = separator;
            Table.SeparatorNamed = true;
            return true;
        }
        AtFirstLine = false;
        Table.HeaderLine = number;
        Table.Header = line.toString();
        Table.Columns = HeaderColumns(line, Table.Separator);
        return true;
    }

    // no line but blank ones before: "sep=" may stand here
    bool AtFirstLine = true;
    int Candidate = 0;
    int CandidateWidth = 0;
    bool CandidateEndsInSeparator = false;
};

} // namespace

TTableStart FindTableStart(const QStringList &lines, QChar separator)
{
    TTableStartFinder finder(separator);
    for (qsizetype l = 0; l < lines.size() && l < INT_MAX && finder.Line(lines.at(l), int(l + 1)); ++l) {
    }
    return finder.Table;
}

TTableStart FindTableStart(const std::vector<QString> &pieces, QChar separator)
{
    TTableStartFinder finder(separator);
    ForEachLine(pieces, 0, pieces.size(), 0, [&finder](QStringView line, int number) { return finder.Line(line, number); });
    return finder.Table;
}

QString HeaderHintMessage(int line)
{
    return QStringLiteral("Nagłówek tabeli wygląda na wiersz %1. Usuń z pliku wiersze przed nim i wczytaj go ponownie.")
        .arg(line);
}

QString TabsMessage()
{
    return QStringLiteral("Kolumny tego pliku są rozdzielone tabulatorami. Zapisz arkusz jako plik CSV z "
                          "separatorem „;” lub „,” i wczytaj go ponownie.");
}

TRecordScanner::TRecordScanner(QChar separator, int columnCount, bool lastColumnOptional)
    : Separator(separator), ColumnCount(columnCount), LastColumnOptional(lastColumnOptional)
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
        if (LastColumnOptional && Record.size() + 1 == ColumnCount)
            Record.append(QString());
        if (Record.size() == ColumnCount) {
            Scan.Records.push_back(std::move(Record));
            Scan.RecordLines.push_back(RecordLine);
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

TScan ScanRecords(const QStringList &lines, qsizetype first, QChar separator, int columnCount, bool lastColumnOptional)
{
    TRecordScanner scanner(separator, columnCount, lastColumnOptional);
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

THeader ReadTable(const QString &path, QChar separator, TTableStart &table)
{
    table = TTableStart();
    table.Separator = separator;
    std::vector<QString> text;
    if (!ReadTextPieces(path, text))
        return THeader::Unreadable;
    table = FindTableStart(text, separator);
    return table.HeaderLine > 0 ? THeader::Read : THeader::Empty;
}

THeader ReadHeader(const QString &path, QChar separator, QStringList &columns)
{
    TTableStart table;
    const THeader read = ReadTable(path, separator, table);
    columns = table.Columns;
    return read;
}

TScan ScanText(const std::vector<QString> &pieces, const TTableStart &table)
{
    if (pieces.empty() || table.HeaderLine <= 0)
        return TScan();
    const QChar separator = table.Separator;
    const int columnCount = int(table.Columns.size());
    const bool lastColumnOptional = EndsInSeparator(table.Columns);
    std::vector<TPieceCounts> counts(pieces.size());
    Parallel::RunPieces(Parallel::EvenBounds(pieces.size(), Parallel::PieceCount(pieces.size(), 1)),
                        [&](size_t, size_t begin, size_t end) {
                            for (size_t p = begin; p < end; ++p)
                                counts[p] = CountPiece(pieces[p]);
                        });
    // Every double quote opens or closes quoting ("" inside quotes does both), so a piece that
    // follows an even number of them begins outside quotes and, after a line end, a record. A
    // piece inside quotes stays with the one before it. The header's quotes are no part of the
    // records' quoting, and the blank or "sep=" lines before it hold none.
    const bool headerOdd = table.Header.count(QLatin1Char('"')) % 2 != 0;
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
        const int before = lines;
        lines = lines < INT_MAX - counts[p].Lines ? lines + counts[p].Lines : INT_MAX;
        if (before < table.HeaderLine && table.HeaderLine <= lines)
            odd = odd != headerOdd;
    }
    groups.push_back(pieces.size());

    std::vector<TScan> scans(groups.size() - 1);
    Parallel::RunPieces(groups, [&](size_t g, size_t begin, size_t end) {
        TRecordScanner scanner(separator, columnCount, lastColumnOptional);
        ForEachLine(pieces, begin, end, firstLines[g], [&](QStringView line, int number) {
            if (number > table.HeaderLine)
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
        scan.RecordLines.insert(scan.RecordLines.end(), more.RecordLines.begin(), more.RecordLines.end());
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
    // the field alone is its column and its file
    const TCurrencyCodes codes = CurrentCurrencyCodes();
    const TValueKind kind = KindOf(attr);
    TColumnForms alone;
    ReadValue(kind, field, codes, TColumnForms(), TFileForms(), &alone);
    return ReadValue(kind, field, codes, alone, TFileForms{alone.Marks, alone.Dates, false});
}

namespace {
TFieldValue ReadValue(TValueKind kind, const QString &field, const TCurrencyCodes &codes, const TColumnForms &column,
                      const TFileForms &file, TColumnForms *seen)
{
    TFieldValue value;
    switch (kind) {
    case TValueKind::Text:
        value.Text = field;
        return value;
    case TValueKind::YesNo:
        return ReadYesNo(field);
    case TValueKind::Price:
        return ReadPrice(field, codes, NumberEvidence(column, file), seen ? &seen->Marks : nullptr);
    case TValueKind::Date: {
        const TDateEvidence evidence{column.Dates, file.Dates, file.CommaSeparated && file.Marks.PointOnly()};
        TValueForm date = DateInProgramForm(field, evidence, seen ? &seen->Dates : nullptr);
        value.Undecided = date.Undecided;
        value.Read = !date.Undecided && date.Reads;
        value.Note = date.Note;
        value.Text = std::move(date.Text);
        return value;
    }
    case TValueKind::Integer:
    case TValueKind::Real:
        break;
    }
    const TValueForm number =
        NumberInProgramForm(field, NumberEvidence(column, file), TAmountMark(), seen ? &seen->Marks : nullptr);
    value.Undecided = number.Undecided;
    value.Note = number.Note;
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

int PseudoAttributeOfName(const QString &caption)
{
    TExportFileColumn column;
    if (ParseExportFileColumn(caption, column))
        return column.File ? column.AttrId : 0;
    // the name folded: no brackets, blanks, number or Polish letters, in small letters
    QString name = TrimText(caption);
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    while (!name.isEmpty() && (name.back().isDigit() || name.back() == QLatin1Char(' ') || name.back() == QLatin1Char('#')))
        name.chop(1);
    name = name.normalized(QString::NormalizationForm_D).toLower();
    name.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    name.replace(QChar(0x0142), QLatin1Char('l'));
    static const struct {
        const char *Name;
        int AttrId;
    } kNames[] = {
        {"zdjecie", kPicture},      {"zdjecia", kPicture},       {"foto", kPicture},         {"fotografia", kPicture},
        {"obraz", kPicture},        {"obrazek", kPicture},       {"ilustracja", kPicture},   {"awers", kPicture},
        {"rewers", kPicture},       {"picture", kPicture},       {"photo", kPicture},        {"image", kPicture},
        {"dokument", kDocument},    {"dokumenty", kDocument},    {"certyfikat", kDocument},  {"atest", kDocument},
        {"ekspertyza", kDocument},  {"faktura", kDocument},      {"paragon", kDocument},     {"document", kDocument},
        {"certificate", kDocument}, {"invoice", kDocument},      {"strona www", kWebPage},   {"www", kWebPage},
        {"strona internetowa", kWebPage}, {"adres www", kWebPage}, {"url", kWebPage},        {"link", kWebPage},
        {"web page", kWebPage},     {"website", kWebPage},
    };
    for (const auto &known : kNames) {
        if (name == QLatin1String(known.Name))
            return known.AttrId;
    }
    return 0;
}

TObiektSK *InsertRecord(KWBaza &catalogue, const TRequest &request, const QStringList &fields,
                        const QString &today, TMediaReport *report)
{
    TObiektySK &store = *catalogue.Objects;
    const TImportPlan plan = MakePlan(catalogue, request, request.Separator);
    TValueReading reading(plan.Links.size());
    QStringList taken = fields;
    TMediaFiles media(plan.CsvFolder);
    std::unique_ptr<TObiektSK> object = MakeObject(store, store.NextID(), 0, plan, taken, today, reading, media);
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
    const TTableStart table = FindTableStart(text, request.Separator);
    if (table.HeaderLine == 0)
        return Refusal(QStringLiteral("Plik nie zawiera żadnych danych!"));
    if (table.Columns != request.Columns)
        return Refusal(QStringLiteral("Nagłówek pliku różni się od wczytanego. Wczytaj dane z pliku!"));
    TScan scan = ScanText(text, table);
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
    const TImportPlan plan = MakePlan(catalogue, request, table.Separator);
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
            MakeObject(store, firstNumber + i, scan.RecordLines[size_t(i)], plan, fields, today, reading, media);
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
    // the values that only their whole column or file explains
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
    QStringList message{CountMessage(total, scan, table, media.Report)};
    message += TextCodec::lineDecodingMessage(decoding);
    if (!givenColumns.empty())
        message.append(QStringLiteral("Nie wczytano kolumn, których wartości program nadaje lub wylicza sam: ")
                       + ColumnNames(request.Columns, givenColumns) + QLatin1Char('.'));
    message += ValueMessages(plan, reading, request.Columns, result);
    result.Message = message.join(QLatin1Char('\n'));
    return result;
}

} // namespace CsvImport
