#pragma once
// Values as spreadsheets and hand-made CSV files write them, turned into texts the catalogue's own
// readers take: prices with a currency symbol or code before or after the amount, numbers whose
// dots and commas the column's own values explain, yes/no in Polish and English spreadsheet words,
// ISO dates, dates with a two-digit year and slash dates written month first.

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

// Which decimal mark the numbers of a column show where their form leaves no doubt.
class TDecimalMarks
{
public:
    // A number of the column; a price's amount with what its mark says.
    void Add(TNumberForm form, bool markFirst = false, bool dotsGroupThousands = false);
    bool Comma() const { return CommaSeen; }
    bool Point() const { return PointSeen; }
    // Both seen: nothing more the column holds changes its reading.
    bool Settled() const { return CommaSeen && PointSeen; }

private:
    bool CommaSeen = false;
    bool PointSeen = false;
};

// A value in the program's form, or as written where its column leaves its reading open.
struct TValueForm {
    QString Text;
    bool Undecided = false;
    // a date: the text reads as a day, a month or a year
    bool Reads = false;
};

// A number with the program's decimal comma ("1500", "1 250,50", "2,5"): thousands dots or commas
// dropped, a decimal point made a comma, blanks left (plain) for StoredNumberText. A dot or comma
// before three digits is read by the mark when it tells (the złoty and euro group thousands with
// dots; an amount with its mark first is written the English way), else by the column's decimal
// marks. Undecided, with the number as written, for a dot before three digits in a column that
// shows no decimal mark or both, and for a comma before three digits in a column of both (a comma
// is otherwise the program's own decimal mark). seen, when given, learns the number's own marks.
TValueForm NumberInProgramForm(const QString &number, const TDecimalMarks &column, bool markFirst = false,
                               bool dotsGroupThousands = false, TDecimalMarks *seen = nullptr);

// "Y" for "tak", "Y", "PRAWDA", "TRUE"; "N" for "nie", "N", "FAŁSZ", "FALSE" (the words in any
// letter case); "" for anything else.
QString YesNoText(const QString &field);

// An ISO date ("2021-03-15") or a day, month and two-digit year ("4.07.95", "29/02/24": 00-29 are
// 20xx, 30-99 are 19xx) with the year written out in a form the program's date reading takes
// ("15.03.2021", "4.07.1995"); any other field as it stands. The day is not checked here.
QString WithFullYear(const QString &field);

// What a date written with slashes ("7/4/1995", "3/15/2021", "13/02/20") allows: a real day read
// day first, month first, or both, and two different days.
enum class TSlashDate { Other, DayFirst, MonthFirst, Either };

// The order of a column's slash dates: day first as Polish users write them, unless some can only
// be month first and none only day first; a column with dates of both kinds cannot tell.
class TDateOrders
{
public:
    void Add(TSlashDate kind);
    bool MonthFirst() const { return MonthFirstSeen && !DayFirstSeen; }
    bool Mixed() const { return MonthFirstSeen && DayFirstSeen; }

private:
    bool DayFirstSeen = false;
    bool MonthFirstSeen = false;
};

// A date field in the form the program's date reading takes: the program's own forms as they
// stand, those of spreadsheets (see WithFullYear), and slash dates in the column's order, where a
// date that can only be month first is read so in any column. Undecided, with the field as
// written, for a slash date that reads as two days in a column of both orders. A field that names
// no day comes back as it stands. seen, when given, learns the order the date allows.
TValueForm DateInProgramForm(const QString &field, const TDateOrders &column, TDateOrders *seen = nullptr);

} // namespace CsvImport
