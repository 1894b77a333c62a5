#pragma once
// The CSV import without a window: the file's text, its header, the scan of its records and the
// objects made of them. The import dialog, the tests, the benchmark and the fuzz target share it;
// nothing here needs a QApplication.

#include "import/CsvValueForms.h"
#include "platform/TextCodec.h"

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class KWBaza;
class TObiektSK;
class TOpisAtr;
struct TLoadProgress;

namespace CsvImport {

// Pseudo-attributes: the column's value becomes a picture, a document or a web-page link.
constexpr int kPicture = -200;
constexpr int kDocument = -300;
constexpr int kWebPage = -400;
bool IsPseudoAttribute(int attrId);
// The pseudo-attribute that mapping by names gives a column: one named as the CSV export names the
// file of a picture or document ("Zdjęcie #1 - plik", "Dokument #2 - plik"), or by what its files
// are ("Zdjęcie", "Zdjęcie 2", "Awers", "Rewers", "Dokument", "Certyfikat", "Strona WWW", in any
// letter case, with or without Polish letters or square brackets); 0 for any other name.
int PseudoAttributeOfName(const QString &caption);

// The lines of the file's text as TextCodec::decodeLines reads them: a byte-order mark selects
// UTF-8 or UTF-16; else valid UTF-8; else a file that is UTF-8 but for some lines line by line,
// those lines as Windows-1250; else Windows-1250. Lines end at CR, LF or CR LF. False when the
// file cannot be read.
bool ReadLines(const QString &path, QStringList &lines);
// The column names of a header line, split as the records are (TRecordScanner::Fields).
QStringList HeaderColumns(QStringView line, QChar separator);
// A header that the separator left whole and that holds tabs: a spreadsheet's tab-separated text.
bool SeparatedByTabs(const QStringList &columns);
// What the user is told of such a file.
QString TabsMessage();
// A header ending in the separator, as bank exports write it: its records may leave out the last,
// unnamed column.
bool EndsInSeparator(const QStringList &columns);

// Where the table of a file begins. Blank lines before the header are passed over, and so is a
// first line "sep=;" with which spreadsheets name the separator; the file's own separator is then
// the one the file is read with, whatever the one asked for.
struct TTableStart {
    // the file's line number of the header, from 1; 0 when the file holds nothing but blanks
    int HeaderLine = 0;
    QString Header;
    QStringList Columns;
    QChar Separator;
    bool SeparatorNamed = false;
    // A later line among the first ones that looks like the header of a table of other width than
    // the header's (a bank's account lines before the table): it has at least kMinimumLinks
    // fields, and so does the line after it. 0 when none does.
    int HintLine = 0;
};
// The lines or the text in pieces (see ReadTextPieces) from their first line on.
TTableStart FindTableStart(const QStringList &lines, QChar separator);
TTableStart FindTableStart(const std::vector<QString> &pieces, QChar separator);
// "Nagłówek tabeli wygląda na wiersz N. ...": what the user is told of such a line.
QString HeaderHintMessage(int line);

// What the scan of the records found. Line numbers count the file's lines from 1.
struct TScan {
    // The records with exactly as many fields as the file has columns, in file order (those one
    // field short of a header that ends in the separator made whole by an empty field), and the
    // line each begins on.
    std::vector<QStringList> Records;
    std::vector<int> RecordLines;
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
// The scan of records, fed line by line, every line taken as followed by CR LF. A double quote
// outside quotes opens quoting wherever it stands; inside, "" gives one quote and a lone one
// closes. Outside quotes the separator ends a field (trimmed of blanks and control characters)
// and a line end ends the record.
class TRecordScanner
{
public:
    // lastColumnOptional: a record one field short takes an empty last field
    TRecordScanner(QChar separator, int columnCount, bool lastColumnOptional = false);
    void Line(QStringView line, int lineNumber);
    TScan Finish();
    // The fields of one line as a record's are split; a quote the line leaves open takes the rest
    // of the line into the last field.
    static QStringList Fields(QStringView line, QChar separator);

private:
    // Splits the line into the record's fields; false when it ends inside quotes, else true with
    // its last field in last.
    bool SplitLine(QStringView line, int lineNumber, QString &last);
    QString TakeField(const QChar *run, qsizetype length);
    void EndRecord(QString last);

    QChar Separator;
    int ColumnCount = 0;
    bool LastColumnOptional = false;
    TScan Scan;
    bool Quoted = false;
    // in the current record: a record of quotes only is no blank line
    bool QuoteSeen = false;
    int RecordLine = 0;
    QString Field;
    QStringList Record;
};
// Scans lines[first] onwards.
TScan ScanRecords(const QStringList &lines, qsizetype first, QChar separator, int columnCount,
                  bool lastColumnOptional = false);

// The file's text as ReadLines decodes it, in pieces each ending at a line feed (but the last),
// decoded on several cores; the lines read as Windows-1250 in a file that is UTF-8 but for them,
// and a last character cut short, go to decoding (may be null). False when the file cannot be read.
bool ReadTextPieces(const QString &path, std::vector<QString> &pieces, TextCodec::LineDecoding *decoding = nullptr);
// The columns of the file's header as the import reads them ("Wczytaj" shows the same), and where
// its table begins. Empty: the file holds no line but blank ones.
enum class THeader { Read, Unreadable, Empty };
THeader ReadTable(const QString &path, QChar separator, TTableStart &table);
THeader ReadHeader(const QString &path, QChar separator, QStringList &columns);
// The records of such a text after its header, as ScanRecords gives them for its lines. A piece
// that begins outside quotes begins a record, so such pieces are scanned on several cores.
TScan ScanText(const std::vector<QString> &pieces, const TTableStart &table);

// A checked column of the column list that carries an attribute id.
struct TColumnLink {
    int Column = 0;
    int AttrId = 0;
};

// A field as a value of its attribute, in the form the record window stores: numbers and prices
// without the blanks between digit groups and with a decimal comma ("1 234,50" is "1234,50",
// "2.5" is "2,5"), dates as "dd-mm-yyyy". The forms the program itself writes are read back: a
// price with a trailing currency code ("1 234,50 EUR"; the code sets the currency when the
// program knows it), "tak"/"nie", grouped numbers, dates written "15.03.2021", "15/03/2021" or
// "1.3.2021". So are those of spreadsheets and of people (see CsvValueForms.h): "1 234 567,89 zł",
// "12,50 €", "1.500 zł", "$12.50", "1,500 USD", "CHF 1'234.50", "(1,500.00)", "1.500,00-",
// "1.234.567", "PRAWDA"/"FAŁSZ", "TRUE"/"FALSE", "VRAI"/"FAUX", "2021-03-15", "4.07.95",
// "12-Mar-2001", "2001/03/12", "2021-02-03 13:12" and "3/15/2021". The column's values, then the
// file's, decide what a dot or comma before three digits means and in which order slash dates
// are written; the field read alone is its own column and file. A field that does not read as its
// type is kept as it stands; Read then says so, and Undecided when the field is one whose column
// and file leave its reading open. Note says what the message tells of a field read all the
// same. Text attributes take the field unchanged.
struct TFieldValue {
    QString Text;
    int Currency = 0;
    bool Read = true;
    bool Undecided = false;
    TReadingNote Note = TReadingNote::None;
};
TFieldValue ReadFieldValue(const TOpisAtr &attr, const QString &field);

// Attributes whose value the program gives or derives itself: the object's number (2), the
// counts of pictures and documents (6, 7), the entry type (8), the entry date (10, stamped with
// today) and composites. A column linked to one of them stores nothing.
bool IsGivenByProgram(const TOpisAtr *attr, int attrId);

// What the dialog knows when "Importuj" is pressed.
struct TRequest {
    QString FileName;
    // a file that names its own on a "sep=" line is read with that one
    QChar Separator = QLatin1Char(';');
    // The column names read by "Wczytaj"; the file's header must still say the same.
    QStringList Columns;
    // In the order of the column list.
    std::vector<TColumnLink> Links;
    // "" when no module is chosen.
    QString ModuleCode;
};

// What a file's path says of it, for a copy into the catalogue's media: hidden (a part with a
// leading dot: a user's settings and keys), or under the system's own folders (/etc, /proc, /sys,
// /dev, /boot, /root, /run, /var, /usr; not the removable disks of /run/media). Hidden wins. A
// path below chosenFolder (the folder of the file the user opened) is judged by its parts below
// it, whatever the folder's own path says; any other path whole.
enum class TPathKind { Ordinary, System, Hidden };
TPathKind KindOfPath(const QString &path, const QString &chosenFolder = QString());

// Pictures and documents of one kind that the file names and no object links: each file counted
// once, the first few named as the file writes them.
class TFileList
{
public:
    // detail, when given, follows the name: the reason of a failed copy
    void Add(const QString &name, const QString &detail = QString());
    int Count() const { return int(Seen.size()); }
    // "(a, b, c, …)": the named files, with the separator between them
    QString Names(const QString &separator) const;

private:
    QSet<QString> Seen;
    QStringList Named;
};

struct TMediaReport {
    // found for a Windows path (a drive, a share) by its last parts in the CSV file's folder,
    // named by their paths below it
    TFileList FoundBeside;
    // the path names no file here, in any letter case; for a Windows path, nor beside the CSV file
    TFileList Missing;
    // not linked nor copied: found beside the CSV file for a Windows path, a link whose real file
    // lies outside the CSV file's folder; named by its path below the folder
    TFileList LeadsOut;
    // copying on: not copied, for a folder, a device or a kernel file (/dev/zero, /proc/...)
    TFileList NotOrdinary;
    // copying on: not copied, a hidden file or one in a hidden folder
    TFileList Hidden;
    // copying on: not copied, a file under the system's own folders (/etc, /usr, ...)
    TFileList System;
    // copying on: not copied, a file of a picture column that does not read as a picture
    TFileList NotPictures;
    // copying on: the copy into the multimedia folder failed, named with its reason
    TFileList Failed;
    // the files left out for what they are, not for failing: LeadsOut + NotOrdinary + Hidden +
    // System + NotPictures
    int Skipped() const;
    // The lines of the message, one per kind that holds files.
    QStringList Lines() const;
};

struct TResult {
    bool Refused = false;
    // What the user is told, refusal or count.
    QString Message;
    int Inserted = 0;
    int Skipped = 0;
    // Fields of numbers, prices, dates and yes/no that did not read as their type, kept as text.
    int Unread = 0;
    // Numbers with a dot or comma before three digits and slash dates whose columns and file leave
    // their reading open, kept as written.
    int Undecided = 0;
    // Slash dates that read both ways, read day first with nothing in the file to prove it.
    int DayFirstUnproven = 0;
    // pictures and documents left out of their objects: TMediaReport::Skipped, Missing, Failed
    int SkippedFiles = 0;
    int MissingFiles = 0;
    int FailedFiles = 0;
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
// its linked fields read as values of their attributes (empty ones passed over; see
// ReadFieldValue and IsGivenByProgram), attribute 10 = today; then it is added to the store and
// its money totals are computed. A picture or document column named as the CSV export names it
// ("Zdjęcie #1 - plik") takes the entry's name from its pair ("Zdjęcie #1 - nazwa") when the file
// has that column.
// Picture and document paths may be written as on Windows: "\" between folders, relative to the
// CSV file's folder, in another letter case than the file's; a drive or share path ("C:\...",
// "\\SERWER\...") is looked for by its last parts in the CSV file's folder, and what is found
// there is refused when it is a link leading out of that folder; a "file://" address is the path
// it names. A path that names no file is left out. With copying on, only what a
// catalogue's media can be is copied, and only a copied file is linked: no folder, device or
// kernel file, nothing hidden or under the system's own folders (below the CSV file's folder,
// judged by the parts below it: see KindOfPath), and in picture columns only pictures. With
// copying off the file found is linked, one inside the multimedia folder in the catalogue's own
// form ("#name"). Web addresses in document columns are linked as written. What is left out goes
// to report when one is given.
TObiektSK *InsertRecord(KWBaza &catalogue, const TRequest &request, const QStringList &fields,
                        const QString &today, TMediaReport *report = nullptr);

} // namespace CsvImport
