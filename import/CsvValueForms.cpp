/*
 * Turns a CSV field into the text the catalogue reads: a number with a decimal comma, a Y or N, or
 * a date. Numbers and dates are first tidied, then classed by their form, and a form that reads
 * two ways is settled by evidence from the column and then from the file. The conversions
 * themselves gather that evidence through their seen argument, so a caller has to pass over the
 * values once to collect it before a second pass can rely on it. A value that nothing settles
 * comes back as written, marked undecided.
 */
#include "import/CsvValueForms.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"

#include <QDate>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace CsvImport {
namespace {

// ASCII digits alone: QChar::isDigit would also take the digits of other scripts, while what
// passes here is later counted by position and given to toInt.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool EqualsIgnoringCase(QStringView text, QStringView word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

// Empty text has to be refused explicitly, as all_of is true for an empty range: "12//2001" would
// otherwise pass with its middle part missing.
bool AllDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A run of one or two digits.
bool IsShortNumber(QStringView text)
{
    return text.size() <= 2 && AllDigits(text);
}

QString DateText(QStringView day, QChar separator, QStringView month, const QString &year)
{
    QString text;
    text.reserve(day.size() + month.size() + year.size() + 2);
    text.append(day).append(separator).append(month).append(separator).append(year);
    return text;
}

// A two-digit year as spreadsheets read it: 00-29 are 20xx, 30-99 are 19xx.
QString FullYear(QStringView year)
{
    if (year.size() != 2)
        return year.toString();
    // "29" becomes "2029" and "30" becomes "1930"; the century is put before the text, so "05"
    // keeps its zero. Callers check for digits first, since toInt gives 0 for anything else and
    // would make it 20xx.
    return (year.toInt() < 30 ? QStringLiteral("20") : QStringLiteral("19")) + year.toString();
}

// The characters of the number but one kind, in a copy.
QString Without(const QString &text, QChar dropped)
{
    QString kept = text;
    kept.remove(dropped);
    return kept;
}

// Replaces every such mark, so group marks of the same kind must be gone or absent before the
// call.
QString DecimalCommaFor(const QString &text, QChar point)
{
    QString comma = text;
    comma.replace(point, QLatin1Char(','));
    return comma;
}

bool IsApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

// "1'234'567.50" as the Swiss group thousands, without its apostrophes: whatever mark follows
// the groups is then plainly the decimal one. Any other text as it stands.
QString WithoutApostropheGroups(const QString &number)
{
    if (std::none_of(number.begin(), number.end(), IsApostrophe))
        return number;
    const qsizetype n = number.size();
    qsizetype i = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = i;
    while (i < n && IsDigit(number.at(i)))
        ++i;
    // The first group has one to three digits; "1234'567" is left alone.
    if (i == digits || i - digits > 3)
        return number;
    int groups = 0;
    while (i < n && IsApostrophe(number.at(i))) {
        // i + 3 is the last digit of the group and must still lie inside the text: "1'23" has n =
        // 4 and i = 1, so it stops here.
        if (i + 3 >= n)
            return number;
        if (!IsDigit(number.at(i + 1)) || !IsDigit(number.at(i + 2)) || !IsDigit(number.at(i + 3)))
            return number;
        // Past the apostrophe and its three digits: in "1'234'567.50" i goes from 1 to 5 to 9,
        // where the dot stands.
        i += 4;
        ++groups;
        if (i < n && IsDigit(number.at(i)))
            return number;
    }
    if (groups == 0)
        return number;
    // a decimal part may follow, nothing else
    if (i < n) {
        if ((number.at(i) != QLatin1Char('.') && number.at(i) != QLatin1Char(',')) || !AllDigits(QStringView(number).mid(i + 1)))
            return number;
    }
    QString plain = number;
    plain.removeIf(IsApostrophe);
    return plain;
}

// Day, month or month, day and a four-digit year between slashes.
bool SplitSlashDate(QStringView text, int &first, int &second, int &year)
{
    const QList<QStringView> parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3 || !IsShortNumber(parts.at(0)) || !IsShortNumber(parts.at(1)) || parts.at(2).size() != 4
        || !AllDigits(parts.at(2)))
        return false;
    // Written once the three parts have passed; a year "0000" still makes the result false, as
    // QDate knows no year 0.
    first = parts.at(0).toInt();
    second = parts.at(1).toInt();
    year = parts.at(2).toInt();
    return year > 0;
}

// What a slash date whose year is written out allows.
TSlashDate KindOfSlashDate(QStringView text)
{
    int first = 0;
    int second = 0;
    int year = 0;
    if (!SplitSlashDate(text, first, second, year))
        return TSlashDate::Other;
    // QDate takes year, month, day and tests the real calendar: "13/02/2020" is valid day first
    // and has no month 13 the other way, while "29/02/2021" is valid neither way.
    const bool dayFirst = QDate(year, second, first).isValid();
    const bool monthFirst = QDate(year, first, second).isValid();
    // "5/5/2021" is the same day both ways, so it needs no choice and proves no order.
    if (dayFirst && monthFirst)
        return first == second ? TSlashDate::Other : TSlashDate::Either;
    if (dayFirst)
        return TSlashDate::DayFirst;
    return monthFirst ? TSlashDate::MonthFirst : TSlashDate::Other;
}

// "7/4/1995" as "4/7/1995".
QString DayFirst(QStringView monthFirst)
{
    // Needs a text SplitSlashDate has accepted, as the parts are taken without a check;
    // DateInProgramForm swaps only dates classed MonthFirst or Either.
    const QList<QStringView> parts = monthFirst.split(QLatin1Char('/'));
    return DateText(parts.at(1), QLatin1Char('/'), parts.at(0), parts.at(2).toString());
}

// An ISO date ("2021-03-15") or a day, month and two-digit year ("4.07.95", "29/02/24") with the
// year written out in a form the program's date reading takes ("15.03.2021", "4.07.1995"); any
// other text as it stands. The day is not checked here.
QString WithFullYear(const QString &trimmed)
{
    // ISO: year, month and day, by hyphens
    if (trimmed.size() >= 8 && trimmed.size() <= 10 && trimmed.at(4) == QLatin1Char('-')) {
        const QList<QStringView> parts = QStringView(trimmed).split(QLatin1Char('-'));
        if (parts.size() == 3 && parts.at(0).size() == 4 && AllDigits(parts.at(0)) && IsShortNumber(parts.at(1))
            && IsShortNumber(parts.at(2)))
            return DateText(parts.at(2), QLatin1Char('.'), parts.at(1), parts.at(0).toString());
    }
    // day, month, two-digit year by one separator
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('-')}) {
        // The same separator must give exactly three parts, so a mixture such as "4.07/95" fits no
        // round and comes back unchanged.
        const QList<QStringView> parts = QStringView(trimmed).split(separator);
        if (parts.size() != 3 || !IsShortNumber(parts.at(0)) || !IsShortNumber(parts.at(1))
            || parts.at(2).size() != 2 || !AllDigits(parts.at(2)))
            continue;
        // The separator is kept, so "7/4/95" becomes "7/4/1995" and is still seen as a slash date
        // whose order has to be settled.
        return DateText(parts.at(0), separator, parts.at(1), FullYear(parts.at(2)));
    }
    return trimmed;
}

// "2001/03/12", "2012/3/22": the year first, then the month, as no one writes the day second.
QString YearFirstDate(QStringView text)
{
    if (text.size() < 8 || text.size() > 10 || text.at(4) != QLatin1Char('/'))
        return QString();
    const QList<QStringView> parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3 || parts.at(0).size() != 4 || !AllDigits(parts.at(0)) || !IsShortNumber(parts.at(1))
        || !IsShortNumber(parts.at(2)))
        return QString();
    // Joined with dots, so that KindOfSlashDate no longer sees a slash date: "2012/3/22" gives
    // "22.3.2012", with its order already fixed.
    return DateText(parts.at(2), QLatin1Char('.'), parts.at(1), parts.at(0).toString());
}

// The month an English name or its first three letters name ("Mar", "March", "Sept"); 0 for none.
int MonthOfName(QStringView name)
{
    static const char16_t *const kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                              u"July",    u"August",   u"September", u"October", u"November", u"December"};
    if (name.size() < 3)
        return 0;
    if (EqualsIgnoringCase(name, u"Sept"))
        return 9;
    for (int month = 0; month < 12; ++month) {
        const QStringView full(kMonths[month]);
        if (EqualsIgnoringCase(name, full) || (name.size() == 3 && EqualsIgnoringCase(name, full.left(3))))
            return month + 1;
    }
    return 0;
}

// "12-Mar-2001", "12 March 2001", "March 12, 2001", "Mar 12 2001" as "12.03.2001"; "" for any
// other text.
QString NamedMonthDate(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), IsLetter))
        return QString();
    QList<QStringView> parts;
    qsizetype start = -1;
    // Runs one step past the end, where the end itself counts as a separator and closes the last
    // part. Separators in a row add no empty part, so "March 12, 2001" gives three parts.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('-')
                               || text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char('.');
        if (!separator && start < 0)
            start = i;
        if (separator && start >= 0) {
            parts.append(text.mid(start, i - start));
            start = -1;
        }
    }
    if (parts.size() != 3)
        return QString();
    // the month's name first, the American way, or between the day and the year
    const bool nameFirst = parts.at(0).size() > 0 && IsLetter(parts.at(0).at(0));
    const QStringView name = nameFirst ? parts.at(0) : parts.at(1);
    const QStringView day = nameFirst ? parts.at(1) : parts.at(0);
    const QStringView year = parts.at(2);
    const int month = MonthOfName(name);
    if (month == 0 || !IsShortNumber(day) || (year.size() != 4 && year.size() != 2) || !AllDigits(year))
        return QString();
    // The month gets no leading zero, "12-Mar-2001" leaving here as "12.3.2001". Whether the month
    // has such a day is left to the day number check in DateInProgramForm.
    const QString monthText = QString::number(month);
    return DateText(day, QLatin1Char('.'), monthText, FullYear(year));
}

// A time of day after a date ("13:12", "00:00:31", "1:05 PM", ISO's "T10:00:00.5"): the date
// alone; any other text as it stands. Both trimmed.
QString WithoutTimeOfDay(const QString &trimmed)
{
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return trimmed;
    // the hour: one or two digits after a blank or ISO's "T"
    qsizetype hour = colon;
    // Steps back over two digits at most: in "2021-02-03 13:12" the colon is at 13 and the hour
    // starts at 11, with the blank at 10.
    while (hour > 0 && IsDigit(trimmed.at(hour - 1)) && colon - hour < 2)
        --hour;
    if (hour == colon || hour < 2)
        return trimmed;
    const QChar before = trimmed.at(hour - 1);
    if (before != QLatin1Char(' ') && before != QLatin1Char('T'))
        return trimmed;
    // minutes, seconds and a fraction of them, then maybe AM or PM
    QStringView rest = QStringView(trimmed).mid(colon);
    int fields = 0;
    // Takes ":mm" and then ":ss", three characters a round. Neither the date nor the hour is
    // touched, so a later refusal can still return the whole text.
    while (rest.size() >= 3 && rest.at(0) == QLatin1Char(':') && IsDigit(rest.at(1)) && IsDigit(rest.at(2))
           && fields < 2) {
        rest = rest.mid(3);
        ++fields;
    }
    if (fields == 0)
        return trimmed;
    if (fields == 2 && rest.size() >= 2 && (rest.at(0) == QLatin1Char('.') || rest.at(0) == QLatin1Char(','))) {
        qsizetype digits = 1;
        while (digits < rest.size() && IsDigit(rest.at(digits)))
            ++digits;
        // A mark with no digit behind it stays in rest, which then fails the test of the ending
        // below.
        rest = digits > 1 ? rest.mid(digits) : rest;
    }
    rest = rest.trimmed();
    // AM, PM and Z are dropped without converting the hour, as the date alone is kept. Any other
    // ending, such as "+02:00", leaves the text whole.
    if (!rest.isEmpty() && !EqualsIgnoringCase(rest, u"AM") && !EqualsIgnoringCase(rest, u"PM")
        && !EqualsIgnoringCase(rest, u"Z"))
        return trimmed;
    const int hours = QStringView(trimmed).mid(hour, colon - hour).toInt();
    const int minutes = QStringView(trimmed).mid(colon + 1, 2).toInt();
    if (hours > 24 || minutes > 59)
        return trimmed;
    return TrimText(trimmed.left(hour - 1));
}

// How a dot or comma before three digits reads, and what the message says of it.
enum class TMarkMeaning { Groups, Decimal, Undecided };
struct TMarkReading {
    TMarkMeaning Meaning = TMarkMeaning::Undecided;
    TReadingNote Note = TReadingNote::None;
};

// Asks the price's mark, then the column, then the file, and the first clear answer wins. With
// "2,5" in its column "1.500" is 1500; with "2.5" there it is one and a half. Only an answer from
// the file carries a note.
TMarkReading DotReading(const TNumberEvidence &evidence, const TAmountMark &mark)
{
    const TDecimalMarks &column = evidence.Column;
    const TDecimalMarks &file = evidence.File;
    if (mark.DotsGroupThousands || column.CommaOnly())
        return {TMarkMeaning::Groups};
    if (column.PointOnly())
        return {TMarkMeaning::Decimal};
    // A column showing both marks contradicts itself, and the file is then not asked.
    if (column.Settled())
        return {TMarkMeaning::Undecided};
    if (file.CommaOnly())
        return {TMarkMeaning::Groups, TReadingNote::OtherColumns};
    if (file.PointOnly())
        return {TMarkMeaning::Decimal, TReadingNote::OtherColumns};
    return {TMarkMeaning::Undecided};
}

// The order matters: a mark before the amount outweighs a currency that groups with dots, so such
// a "1,500" is 1500, while the same mark after the amount makes it a decimal. TDecimalMarks::Add
// keeps this order too.
TMarkReading CommaReading(const TNumberEvidence &evidence, const TAmountMark &mark)
{
    const TDecimalMarks &column = evidence.Column;
    const TDecimalMarks &file = evidence.File;
    if (mark.MarkFirst || mark.CommasGroupThousands || column.PointOnly())
        return {TMarkMeaning::Groups};
    if (mark.DotsGroupThousands || column.CommaOnly())
        return {TMarkMeaning::Decimal};
    if (column.Settled())
        return {TMarkMeaning::Undecided};
    // Decimal points elsewhere count against the comma only in a comma-separated file; in others
    // the comma falls through to the program's own decimal mark.
    if (file.PointOnly() && evidence.CommaSeparated)
        return {TMarkMeaning::Groups, TReadingNote::OtherColumns};
    if (file.CommaOnly())
        return {TMarkMeaning::Decimal, TReadingNote::OtherColumns};
    // the program's own decimal mark, unless the file's writer separates fields by commas
    return {evidence.CommaSeparated ? TMarkMeaning::Undecided : TMarkMeaning::Decimal};
}

} // namespace

// Counts the leading digits, then walks the marks and the run of digits behind each. "1.234,50"
// has leading 1, a dot with a run of 3 and a comma with a run of 2, which makes DotsGroup;
// "1.234.56" ends on a short group and is Plain.
TNumberForm NumberForm(QStringView number)
{
    const qsizetype n = number.size();
    qsizetype i = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    // the digits before the first dot or comma, blanks between them allowed
    qsizetype leading = 0;
    bool blanks = false;
    bool leadingZero = false;
    for (; i < n; ++i) {
        const QChar c = number.at(i);
        if (IsDigit(c)) {
            // Looks at the first digit alone: no one groups thousands after a zero, so "0.500" is
            // a plain decimal.
            leadingZero = leadingZero || (leading == 0 && c == QLatin1Char('0'));
            ++leading;
        } else if (c == QLatin1Char(' ') && leading > 0) {
            blanks = true;
        } else {
            break;
        }
    }
    if (leading == 0 || i == n)
        return TNumberForm::Plain;
    // then marks, each followed by digits: all but the last of one kind before groups of three
    const QChar firstMark = number.at(i);
    int marks = 0;
    bool groupsOfThree = true;
    QChar lastMark;
    qsizetype lastRun = 0;
    while (i < n) {
        const QChar mark = number.at(i);
        if (mark != QLatin1Char('.') && mark != QLatin1Char(','))
            return TNumberForm::Plain;
        if (marks > 0) {
            // lastRun still belongs to the mark before this one, so the last run is not held to
            // three digits here and "1.234,5" passes.
            groupsOfThree = groupsOfThree && lastRun == 3;
            if (lastMark != firstMark)
                return TNumberForm::Plain; // a mark after the decimal one
        }
        qsizetype j = i + 1;
        while (j < n && IsDigit(number.at(j)))
            ++j;
        if (j == i + 1)
            return TNumberForm::Plain;
        ++marks;
        lastMark = mark;
        lastRun = j - i - 1;
        i = j;
    }
    const bool dot = firstMark == QLatin1Char('.');
    // "1.500" or "1,500": one to three digits, no blank and no leading zero before the mark
    const bool mayGroup = !blanks && !leadingZero && leading <= 3 && groupsOfThree;
    if (marks == 1) {
        if (mayGroup && lastRun == 3)
            return dot ? TNumberForm::DotOrGroup : TNumberForm::CommaOrGroup;
        return dot ? TNumberForm::DecimalPoint : TNumberForm::DecimalComma;
    }
    if (!mayGroup || (lastMark == firstMark && lastRun != 3))
        return TNumberForm::Plain;
    return dot ? TNumberForm::DotsGroup : TNumberForm::CommasGroup;
}

TAmountMark AmountMarkOf(const TMarkedPrice &price)
{
    return {price.MarkFirst, price.DotsGroupThousands, price.CommasGroupThousands};
}

// Records the decimal mark a form implies: dots that group leave the comma as the decimal mark,
// and the other way round. A form that reads two ways counts only when the price's mark settles
// it, so doubtful numbers give no evidence for themselves.
void TDecimalMarks::Add(TNumberForm form, const TAmountMark &mark)
{
    switch (form) {
    case TNumberForm::DecimalComma:
    case TNumberForm::DotsGroup:
        CommaSeen = true;
        break;
    case TNumberForm::DecimalPoint:
    case TNumberForm::CommasGroup:
        PointSeen = true;
        break;
    case TNumberForm::DotOrGroup:
        CommaSeen = CommaSeen || mark.DotsGroupThousands;
        break;
    case TNumberForm::CommaOrGroup:
        if (mark.MarkFirst || mark.CommasGroupThousands)
            PointSeen = true;
        else if (mark.DotsGroupThousands)
            CommaSeen = true;
        break;
    case TNumberForm::Plain:
        break;
    }
}

void TDecimalMarks::Add(const TDecimalMarks &other)
{
    CommaSeen = CommaSeen || other.CommaSeen;
    PointSeen = PointSeen || other.PointSeen;
}

QString WithLeadingMinus(const QString &number)
{
    const qsizetype n = number.size();
    if (n < 2)
        return number;
    const QChar last = number.at(n - 1);
    if (number.at(0) == QLatin1Char('(') && last == QLatin1Char(')')) {
        // "(-5)", "((5))" and "()" stay as they are, so no second minus is put in front.
        const QString inner = TrimText(number.mid(1, n - 2));
        if (inner.isEmpty() || inner.startsWith(QLatin1Char('-')) || inner.startsWith(QLatin1Char('(')))
            return number;
        return QLatin1Char('-') + inner;
    }
    if (last == QLatin1Char('-') && IsDigit(number.at(n - 2)) && !number.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + number.left(n - 1);
    return number;
}

TValueForm NumberInProgramForm(const QString &number, const TNumberEvidence &evidence, const TAmountMark &mark,
                               TDecimalMarks *seen)
{
    // The order counts: blanks are made plain because NumberForm knows only the ordinary one, and
    // the minus is moved to the front because the later steps look for it there. "(1'234.50)"
    // becomes "-1'234.50", then "-1234.50", and ends as "-1234,50".
    QString plain = WithoutApostropheGroups(WithLeadingMinus(WithPlainBlanks(number)));
    const TNumberForm form = NumberForm(plain);
    if (seen)
        seen->Add(form, mark);
    switch (form) {
    case TNumberForm::Plain:
    case TNumberForm::DecimalComma:
        return {std::move(plain)};
    case TNumberForm::DecimalPoint:
        return {DecimalCommaFor(plain, QLatin1Char('.'))};
    case TNumberForm::DotsGroup:
        return {Without(plain, QLatin1Char('.'))};
    case TNumberForm::CommasGroup:
        // Commas go first; turning the dot into a comma before that would lose the decimal mark
        // with them. "1,234.50" goes through "1234.50" to "1234,50".
        return {DecimalCommaFor(Without(plain, QLatin1Char(',')), QLatin1Char('.'))};
    case TNumberForm::DotOrGroup:
    case TNumberForm::CommaOrGroup:
        break;
    }
    const bool dot = form == TNumberForm::DotOrGroup;
    const TMarkReading reading = dot ? DotReading(evidence, mark) : CommaReading(evidence, mark);
    switch (reading.Meaning) {
    case TMarkMeaning::Groups:
        return {Without(plain, dot ? QLatin1Char('.') : QLatin1Char(',')), false, false, reading.Note};
    case TMarkMeaning::Decimal:
        return {dot ? DecimalCommaFor(plain, QLatin1Char('.')) : std::move(plain), false, false, reading.Note};
    case TMarkMeaning::Undecided:
        break;
    }
    return {number, true};
}

QString YesNoText(const QString &field)
{
    const QString trimmed = TrimText(field);
    // The single letters count only as capitals; "y" matches no word below and gives "".
    if (trimmed == QLatin1String("Y"))
        return QStringLiteral("Y");
    if (trimmed == QLatin1String("N"))
        return QStringLiteral("N");
    // Polish, English, French, German, Spanish, Danish and Norwegian, Czech and Slovak
    static const char16_t *const kYes[] = {u"tak", u"prawda", u"true", u"yes", u"vrai", u"wahr", u"verdadero", u"sand",
                                           u"pravda"};
    static const char16_t *const kNo[] = {u"nie",   u"fałsz", u"false", u"no",  u"faux",
                                          u"falsch", u"falso", u"falsk", u"nepravda"};
    for (const char16_t *yes : kYes) {
        if (EqualsIgnoringCase(trimmed, yes))
            return QStringLiteral("Y");
    }
    for (const char16_t *no : kNo) {
        if (EqualsIgnoringCase(trimmed, no))
            return QStringLiteral("N");
    }
    return QString();
}

void TDateOrders::Add(TSlashDate kind)
{
    DayFirstSeen = DayFirstSeen || kind == TSlashDate::DayFirst;
    MonthFirstSeen = MonthFirstSeen || kind == TSlashDate::MonthFirst;
}

void TDateOrders::Add(const TDateOrders &other)
{
    DayFirstSeen = DayFirstSeen || other.DayFirstSeen;
    MonthFirstSeen = MonthFirstSeen || other.MonthFirstSeen;
}

TValueForm DateInProgramForm(const QString &field, const TDateEvidence &evidence, TDateOrders *seen)
{
    // a date in the program's own form is taken as it stands
    if (IsValidDayNumber(DateTextToDayNumber(field)))
        return {field, false, true};
    // The time goes first, because the date forms below check the length of the text and its
    // number of parts.
    const QString date = WithoutTimeOfDay(TrimText(field));
    QString full = YearFirstDate(date);
    if (full.isEmpty())
        full = NamedMonthDate(date);
    if (full.isEmpty())
        full = WithFullYear(date);
    // Needs the year written out, so it comes after the conversions. Fields accepted at the top
    // have already returned and teach seen nothing.
    const TSlashDate kind = KindOfSlashDate(full);
    if (seen)
        seen->Add(kind);
    bool monthFirst = kind == TSlashDate::MonthFirst;
    TReadingNote note = TReadingNote::None;
    if (kind == TSlashDate::Either) {
        const TDateOrders &column = evidence.Column;
        const TDateOrders &file = evidence.File;
        // A mixed file matters only while the column itself shows no order; a column with one
        // clear order overrules it.
        if (column.Mixed() || (!column.MonthFirst() && !column.DayFirst() && file.Mixed()))
            return {field, true};
        if (column.MonthFirst() || column.DayFirst()) {
            monthFirst = column.MonthFirst();
        } else if (file.MonthFirst() || file.DayFirst()) {
            monthFirst = file.MonthFirst();
            // Day first is the program's habit and needs no note here; only the departure from it
            // is reported.
            note = monthFirst ? TReadingNote::OtherColumns : TReadingNote::None;
        } else {
            monthFirst = evidence.EnglishNumbers;
            note = monthFirst ? TReadingNote::FileNumbers : TReadingNote::NoProof;
        }
    }
    // "3/15/2021" is swapped to "15/3/2021" before normalising, as the text must be day first by
    // then.
    QString normalized = NormalizeDateText(monthFirst ? DayFirst(full) : full);
    if (IsValidDayNumber(DateTextToDayNumber(normalized)))
        return {std::move(normalized), false, true, note};
    // Not marked undecided: the field is no readable date, which callers can tell from an
    // ambiguous one by the two flags.
    return {field, false, false};
}

} // namespace CsvImport
