// The CSV import on any bytes. The first byte picks the separator and the number of columns the
// scan expects; the rest is the file. Decoding, the header, the scan and the objects made of the
// records run into a scratch catalogue. The file read in pieces gives the text read at once, the
// preview's columns are the import's, only blank lines and a "sep=" line stand before the header,
// every record taken has the column count and a line after the header, every record that ended is
// taken, skipped or blank, an unclosed quote is reported exactly when the text ends inside quotes,
// and numbers and prices are stored in the record window's form or as written.
#include "FuzzSupport.h"

#include "core/Bazaunit.h"
#include "core/XmlSupport.h"
#include "core/Zmienneglobalne.h"
#include "import/CsvImport.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace {

// The quoting state at the end of the body, the lines from first on, followed on its own.
bool EndsQuoted(const QStringList &lines, qsizetype first)
{
    bool quoted = false;
    for (qsizetype l = first; l < lines.size(); ++l) {
        const QString &line = lines.at(l);
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) != QLatin1Char('"'))
                continue;
            if (!quoted)
                quoted = true;
            else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                ++i;
            else
                quoted = false;
        }
    }
    return quoted;
}

void AddModule()
{
    auto module = std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"), QStringLiteral("MON"));
    module->CreateDefaultAttributes(true);
    gCatalogue->AddModule(std::move(module));
}

// Columns in turn to these attributes, pseudo-attributes included; never one attribute twice.
const int kTargets[] = {1, -200, 3, -300, 4, -400, 5, 31, 21, 41, 10, 2, 12, 13, 30, 32};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzSupport support;
    if (size == 0)
        return 0;
    ResetCoreGlobals();
    AddModule();
    gAutoCopyMultimedia = false;
    const QChar separator = (data[0] & 1) ? QLatin1Char(',') : QLatin1Char(';');
    const int columnCount = 1 + (data[0] >> 1) % 8;

    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    TextCodec::LineDecoding decoding;
    const QString text = TextCodec::decodeLines(bytes, &decoding);
    const QStringList lines = XmlSupport::SplitLines(text);
    const QString fileName = support.Write(QStringLiteral("in.csv"), data + 1, size - 1);
    // the import's reading in pieces gives the text and the lines read at once
    std::vector<QString> pieces;
    TextCodec::LineDecoding piecesDecoding;
    if (!CsvImport::ReadTextPieces(fileName, pieces, &piecesDecoding))
        std::abort();
    QString joined;
    for (const QString &piece : pieces)
        joined += piece;
    if (joined != text || piecesDecoding.CodePageLines != decoding.CodePageLines
        || piecesDecoding.Page.Page != decoding.Page.Page || piecesDecoding.WholeText != decoding.WholeText
        || piecesDecoding.CutLine != decoding.CutLine)
        std::abort();
    for (int line : decoding.CodePageLines)
        if (line < 1 || line > lines.size())
            std::abort();
    // "Wczytaj" shows the columns the import will find
    const CsvImport::TTableStart table = CsvImport::FindTableStart(lines, separator);
    QStringList header;
    const CsvImport::THeader read = CsvImport::ReadHeader(fileName, separator, header);
    if (table.HeaderLine == 0) {
        if (read != CsvImport::THeader::Empty)
            std::abort();
        return 0;
    }
    if (read != CsvImport::THeader::Read || header.isEmpty() || header != table.Columns
        || table.HeaderLine > lines.size() || table.Header != lines.at(table.HeaderLine - 1)
        || header != CsvImport::HeaderColumns(table.Header, table.Separator))
        std::abort();
    int separatorLines = 0;
    for (int l = 0; l + 1 < table.HeaderLine; ++l) {
        const QString &line = lines.at(l);
        const bool blank = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 0x20; });
        separatorLines += blank ? 0 : 1;
        if (!blank && !line.contains(QLatin1String("sep="), Qt::CaseInsensitive))
            std::abort();
    }
    if (separatorLines > 1 || table.SeparatorNamed != (separatorLines == 1)
        || (table.HintLine != 0 && (table.HintLine <= table.HeaderLine || table.HintLine > lines.size())))
        std::abort();

    const CsvImport::TScan scan = CsvImport::ScanRecords(lines, table.HeaderLine, table.Separator, columnCount,
                                                         CsvImport::EndsInSeparator(header));
    for (const QStringList &record : scan.Records)
        if (record.size() != columnCount)
            std::abort();
    if (int(scan.Records.size()) + scan.Skipped + scan.Blank != scan.Ended || scan.RecordLines.size() != scan.Records.size())
        std::abort();
    if (scan.EndsQuoted != EndsQuoted(lines, table.HeaderLine) || scan.EndsQuoted != (scan.OpenQuoteLine > 0))
        std::abort();
    if (scan.SkippedLines.size() > 10 || scan.SkippedLines.size() > scan.Skipped)
        std::abort();
    for (int line : scan.SkippedLines)
        if (line <= table.HeaderLine || line > lines.size())
            std::abort();
    for (size_t r = 0; r < scan.RecordLines.size(); ++r)
        if (scan.RecordLines[r] <= table.HeaderLine || scan.RecordLines[r] > lines.size()
            || (r > 0 && scan.RecordLines[r] <= scan.RecordLines[r - 1]))
            std::abort();

    // the whole import of the same file, its columns linked as the header has them
    CsvImport::TRequest request;
    request.FileName = fileName;
    request.Separator = separator;
    request.Columns = header;
    request.ModuleCode = QStringLiteral("MON");
    for (int c = 0; c < header.size() && c < int(std::size(kTargets)); ++c)
        request.Links.push_back({c, kTargets[c]});
    const CsvImport::TResult result = CsvImport::Import(*gCatalogue, request);
    const CsvImport::TScan full = CsvImport::ScanRecords(lines, table.HeaderLine, table.Separator, int(header.size()),
                                                         CsvImport::EndsInSeparator(header));
    const int objects = gCatalogue->Objects->GetCount(false);
    if (int(request.Links.size()) < CsvImport::kMinimumLinks) {
        if (!result.Refused || objects != 0)
            std::abort();
        return 0;
    }
    if (result.Refused != full.EndsQuoted)
        std::abort();
    if (result.Refused ? objects != 0 || gCatalogue->Objects->LastID != 100000
                       : result.Inserted != int(full.Records.size()) || objects != result.Inserted)
        std::abort();
    for (int i = 0; i < objects; ++i) {
        const TObiektSK *object = gCatalogue->Objects->GetItem(i, false);
        if (object->ID != 100001 + i || object->KOD != request.ModuleCode)
            std::abort();
        // a number or price is stored as the record window stores it, or as the file wrote it
        for (const CsvImport::TColumnLink &link : request.Links) {
            const TOpisAtr *attr = gCatalogue->FindAttr(request.ModuleCode, link.AttrId);
            const TDaneAtr *value = object->FindValue(link.AttrId);
            if (!attr || !value || !attr->IsNumeric())
                continue;
            const QString &field = full.Records[size_t(i)].at(link.Column);
            if (value->Value != field && value->Value != StoredNumberText(value->Value))
                std::abort();
        }
    }
    if (result.Unread + result.Undecided > objects * int(request.Links.size()))
        std::abort();
    return 0;
}
