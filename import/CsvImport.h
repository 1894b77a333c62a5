#pragma once
// The CSV import without a window: the file's text, its header, the scan of its records and the
// objects made of them. The import dialog, the tests, the benchmark and the fuzz target share it;
// nothing here needs a QApplication.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class KWBaza;
class TObiektSK;
struct TLoadProgress;

namespace CsvImport {

// Pseudo-attributes: the column's value becomes a picture, a document or a web-page link.
constexpr int kPicture = -200;
constexpr int kDocument = -300;
constexpr int kWebPage = -400;
bool IsPseudoAttribute(int attrId);

// The lines of the file's text: a byte-order mark selects UTF-8 or UTF-16, else valid UTF-8, else
// Windows-1250; lines end at CR, LF or CR LF. False when the file cannot be read.
bool ReadLines(const QString &path, QStringList &lines);
// The column names of a header line: only the ends of the whole line are trimmed, not the names.
QStringList HeaderColumns(const QString &line, QChar separator);

// What the scan of the records found. Line numbers count the file's lines from 1 (the header).
struct TScan {
    // The records with exactly as many fields as the file has columns, in file order.
    std::vector<QStringList> Records;
    // Records that ended, whatever became of them: Records + Skipped + Blank.
    int Ended = 0;
    // Lines holding nothing but blanks: passed over, not reported.
    int Blank = 0;
    // Records with another number of fields, and the first lines of the first ten of them.
    int Skipped = 0;
    QList<int> SkippedLines;
    // A quote opened and never closed: the last record never ended.
    bool EndsQuoted = false;
    int OpenQuoteLine = 0;
};
// Scans lines[first] onwards, every line taken as followed by CR LF. A double quote outside quotes
// opens quoting wherever it stands; inside, "" gives one quote and a lone one closes. Outside
// quotes the separator ends a field (trimmed of blanks and control characters) and a line end ends
// the record.
TScan ScanRecords(const QStringList &lines, qsizetype first, QChar separator, int columnCount);

// A checked column of the column list that carries an attribute id.
struct TColumnLink {
    int Column = 0;
    int AttrId = 0;
};

// What the dialog knows when "Importuj" is pressed.
struct TRequest {
    QString FileName;
    QChar Separator = QLatin1Char(';');
    // The column names read by "Wczytaj"; the file's header must still say the same.
    QStringList Columns;
    // In the order of the column list.
    std::vector<TColumnLink> Links;
    // "" when no module is chosen.
    QString ModuleCode;
};

struct TResult {
    bool Refused = false;
    // What the user is told, refusal or count.
    QString Message;
    int Inserted = 0;
    int Skipped = 0;
    // pictures and documents that are no ordinary files, left out of their objects
    int SkippedFiles = 0;
};

// At least this many columns must be linked.
constexpr int kMinimumLinks = 3;
// Above this many records the loading window shows the progress.
constexpr int kProgressAbove = 5000;

// Reads, checks and scans the whole file before anything changes; a refused file leaves the
// catalogue, its object numbers and the media folder as they were. Then the objects are built
// and added to the catalogue's store in file order. progress (may be null) is told of at most 100
// steps, and only for more than kProgressAbove records.
TResult Import(KWBaza &catalogue, const TRequest &request, const TLoadProgress *progress = nullptr);

// One object of the record: numbered by the store (also as attribute 2), of the request's module,
// its linked fields set (empty ones passed over), attribute 10 = today; then it is added to the
// store and its money totals are computed. Relative picture and document paths are taken against
// the CSV file's folder; with copying on, those that name no ordinary file (a folder, a device, a
// kernel file) are left out and their paths appended to skippedFiles.
TObiektSK *InsertRecord(KWBaza &catalogue, const TRequest &request, const QStringList &fields,
                        const QString &today, QStringList *skippedFiles = nullptr);

} // namespace CsvImport
