#pragma once
// Values as spreadsheets, banks and hand-made CSV files write them, turned into texts the
// catalogue's own readers take: prices with a currency symbol or code before or after the amount,
// numbers whose dots and commas the column's own values or the rest of the file explain, Swiss
// and accounting forms, yes/no in the words of several languages, ISO dates, dates with a
// two-digit year, a month's name or a time of day, and slash dates written month first.

#include "core/CurrencyMarks.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace CsvImport {

// The currency marks a price may carry, read the same way as the record window reads them.
using ::kCurrencyCount;
using ::TCurrencyMark;
using ::TCurrencyCodes;
using ::CurrentCurrencyCodes;
using ::TMarkedPrice;
using ::SplitMarkedPrice;
using ::WithPlainBlanks;

// How a number is written, as far as its dots and commas tell how to read it. Blanks may group
// the digits before the first dot or comma.
enum class TNumberForm {
    // digits with no dot or comma ("1500", "1 500"), or anything that is no number of the forms
    // below ("abc", "1,5E3", "1 1/2")
    Plain,
    DecimalComma,   // "1,5", "1 234,50", "0,500"
    DecimalPoint,   // "1.5", "0.500", "1234.500"
    CommaOrGroup,   // "1,500": a decimal comma, or a comma grouping thousands
    DotOrGroup,     // "1.500": a decimal point, or a dot grouping thousands
    DotsGroup,      // "1.234.567", "1.500,50": dots grouping thousands, a decimal comma
    CommasGroup,    // "1,234,567", "1,234.50": commas grouping thousands, a decimal point
};
TNumberForm NumberForm(QStringView number);

// What a price's currency mark says of the dots and commas of its amount.
struct TAmountMark {
    // written before the amount: the English way, commas between the thousands
    bool MarkFirst = false;
    bool DotsGroupThousands = false;
    bool CommasGroupThousands = false;
};
TAmountMark AmountMarkOf(const TMarkedPrice &price);

// Which decimal mark numbers show where their form leaves no doubt.
class TDecimalMarks
{
public:
    // A number; a price's amount with what its mark says.
    void Add(TNumberForm form, const TAmountMark &mark = TAmountMark());
    // What other numbers showed.
    void Add(const TDecimalMarks &other);
    bool Comma() const { return CommaSeen; }
    bool Point() const { return PointSeen; }
    bool CommaOnly() const { return CommaSeen && !PointSeen; }
    bool PointOnly() const { return PointSeen && !CommaSeen; }
    // Both seen: nothing more they hold changes their reading.
    bool Settled() const { return CommaSeen && PointSeen; }

private:
    bool CommaSeen = false;
    bool PointSeen = false;
};

// What the message says of a value that was read although its own text leaves the reading open.
enum class TReadingNote {
    // nothing: the value, its mark or its column decided, or the program's own habit (a comma as
    // the decimal mark, a slash date day first where another column proves it)
    None,
    // the file's other columns decided: their numbers' decimal marks, their dates' order
    OtherColumns,
    // slash dates month first: the file separates its fields by commas and writes decimal points
    FileNumbers,
    // nothing in the file decided: a slash date read day first, as Polish users write them
    NoProof,
};

// A value in the program's form, or as written where nothing tells its reading.
struct TValueForm {
    QString Text;
    bool Undecided = false;
    // a date: the text reads as a day, a month or a year
    bool Reads = false;
    TReadingNote Note = TReadingNote::None;
};

// What explains a dot or comma before three digits, after a price's mark: the column's own
// numbers, then the file's.
struct TNumberEvidence {
    TDecimalMarks Column;
    // the numbers of every column of the file, this one's included
    TDecimalMarks File;
    // the file's fields are separated by commas: its writer may group thousands with them
    bool CommaSeparated = false;
};

// A number with the program's decimal comma ("1500", "1 250,50", "2,5", "-1500,00"): thousands
// dots, commas or apostrophes ("1'234.50") dropped, a decimal point made a comma, an accounting
// "(1,500.00)" or a trailing minus "1.500,00-" made a leading minus, blanks left (plain) for
// StoredNumberText. A dot or comma before three digits is read, in this order, by the mark (the
// złoty and the euro group thousands with dots; the dollar, the pound, the franc and the yen, and
// any amount with its mark first, with commas), by the column's decimal marks, by the file's; a
// comma otherwise is the program's own decimal mark unless the file's fields are separated by
// commas. Undecided, with the number as written, where none of them tells or a column shows both
// marks. seen, when given, learns the number's own marks.
TValueForm NumberInProgramForm(const QString &number, const TNumberEvidence &evidence,
                               const TAmountMark &mark = TAmountMark(), TDecimalMarks *seen = nullptr);

// "(1,500.00)" and "1.500,00-" as "-1,500.00" and "-1.500,00"; anything else as it stands.
QString WithLeadingMinus(const QString &number);

// "Y" for "tak", "Y", "PRAWDA" and the yes of other spreadsheets' languages ("TRUE", "Yes",
// "VRAI", "WAHR", "VERDADERO", "SAND", "PRAVDA"); "N" for their no ("nie", "N", "FAŁSZ", "FALSE",
// "No", "FAUX", "FALSCH", "FALSO", "FALSK", "NEPRAVDA"); the words in any letter case; "" for
// anything else.
QString YesNoText(const QString &field);

// What a date written with slashes ("7/4/1995", "3/15/2021", "13/02/20") allows: a real day read
// day first, month first, or both, and two different days.
enum class TSlashDate { Other, DayFirst, MonthFirst, Either };

// The order of slash dates: day first as Polish users write them, unless some can only be month
// first and none only day first; dates of both kinds cannot tell.
class TDateOrders
{
public:
    void Add(TSlashDate kind);
    // What other dates showed.
    void Add(const TDateOrders &other);
    bool MonthFirst() const { return MonthFirstSeen && !DayFirstSeen; }
    bool DayFirst() const { return DayFirstSeen && !MonthFirstSeen; }
    bool Mixed() const { return MonthFirstSeen && DayFirstSeen; }

private:
    bool DayFirstSeen = false;
    bool MonthFirstSeen = false;
};

// What decides the order of a slash date that reads both ways: the column's own dates, then the
// file's other date columns, then its numbers.
struct TDateEvidence {
    TDateOrders Column;
    // the dates of every date column of the file, this one's included
    TDateOrders File;
    // a ","-separated file whose numbers use decimal points: written the American way
    bool EnglishNumbers = false;
};

// A date field in the form the program's date reading takes: the program's own forms as they
// stand; ISO dates, two-digit years ("4.07.95": 00-29 are 20xx), a year first with slashes
// ("2001/03/12"), a month's English name ("12-Mar-2001", "March 12, 2001") and a date followed by
// a time of day ("2021-02-03 13:12", "28.06.2013 00:00:31"; the date is kept) in it; a slash date
// that can only be read one way so, one that reads both ways in the order its evidence gives.
// Undecided, with the field as written, for such a date where the column, or else the file's
// date columns, show both orders. A field that names no day comes back as it stands. seen, when
// given, learns the order the date allows.
TValueForm DateInProgramForm(const QString &field, const TDateEvidence &evidence, TDateOrders *seen = nullptr);

} // namespace CsvImport
