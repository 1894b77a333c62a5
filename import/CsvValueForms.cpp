#include "import/CsvValueForms.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"

#include <QDate>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace CsvImport {
namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool EqualsIgnoringCase(QStringView text, QStringView word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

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

// The characters of the number but one kind, in a copy.
QString Without(const QString &text, QChar dropped)
{
    QString kept = text;
    kept.remove(dropped);
    return kept;
}

QString DecimalCommaFor(const QString &text, QChar point)
{
    QString comma = text;
    comma.replace(point, QLatin1Char(','));
    return comma;
}

// Day, month or month, day and a four-digit year between slashes.
bool SplitSlashDate(QStringView text, int &first, int &second, int &year)
{
    const QList<QStringView> parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3 || !IsShortNumber(parts.at(0)) || !IsShortNumber(parts.at(1)) || parts.at(2).size() != 4
        || !AllDigits(parts.at(2)))
        return false;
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
    const bool dayFirst = QDate(year, second, first).isValid();
    const bool monthFirst = QDate(year, first, second).isValid();
    if (dayFirst && monthFirst)
        return first == second ? TSlashDate::Other : TSlashDate::Either;
    if (dayFirst)
        return TSlashDate::DayFirst;
    return monthFirst ? TSlashDate::MonthFirst : TSlashDate::Other;
}

// "7/4/1995" as "4/7/1995".
QString DayFirst(QStringView monthFirst)
{
    const QList<QStringView> parts = monthFirst.split(QLatin1Char('/'));
    return DateText(parts.at(1), QLatin1Char('/'), parts.at(0), parts.at(2).toString());
}

} // namespace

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

void TDecimalMarks::Add(TNumberForm form, bool markFirst, bool dotsGroupThousands)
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
        CommaSeen = CommaSeen || dotsGroupThousands;
        break;
    case TNumberForm::CommaOrGroup:
        // a mark written first is the English way: commas between the thousands
        PointSeen = PointSeen || markFirst;
        break;
    case TNumberForm::Plain:
        break;
    }
}

TValueForm NumberInProgramForm(const QString &number, const TDecimalMarks &column, bool markFirst,
                               bool dotsGroupThousands, TDecimalMarks *seen)
{
    QString plain = WithPlainBlanks(number);
    const bool commaOnly = column.Comma() && !column.Point();
    const bool pointOnly = column.Point() && !column.Comma();
    const TNumberForm form = NumberForm(plain);
    if (seen)
        seen->Add(form, markFirst, dotsGroupThousands);
    QString text;
    switch (form) {
    case TNumberForm::Plain:
    case TNumberForm::DecimalComma:
        text = std::move(plain);
        break;
    case TNumberForm::DecimalPoint:
        text = DecimalCommaFor(plain, QLatin1Char('.'));
        break;
    case TNumberForm::DotsGroup:
        text = Without(plain, QLatin1Char('.'));
        break;
    case TNumberForm::CommasGroup:
        text = DecimalCommaFor(Without(plain, QLatin1Char(',')), QLatin1Char('.'));
        break;
    case TNumberForm::DotOrGroup:
        if (dotsGroupThousands || commaOnly)
            text = Without(plain, QLatin1Char('.'));
        else if (pointOnly)
            text = DecimalCommaFor(plain, QLatin1Char('.'));
        else
            return {number, true};
        break;
    case TNumberForm::CommaOrGroup:
        if (markFirst || pointOnly)
            text = Without(plain, QLatin1Char(','));
        else if (column.Settled())
            return {number, true};
        else
            text = plain;
        break;
    }
    return {text, false};
}

QString YesNoText(const QString &field)
{
    const QString trimmed = TrimText(field);
    if (trimmed == QLatin1String("Y"))
        return QStringLiteral("Y");
    if (trimmed == QLatin1String("N"))
        return QStringLiteral("N");
    for (const char16_t *yes : {u"tak", u"prawda", u"true"}) {
        if (EqualsIgnoringCase(trimmed, yes))
            return QStringLiteral("Y");
    }
    for (const char16_t *no : {u"nie", u"fałsz", u"false"}) {
        if (EqualsIgnoringCase(trimmed, no))
            return QStringLiteral("N");
    }
    return QString();
}

QString WithFullYear(const QString &field)
{
    const QString trimmed = TrimText(field);
    // ISO: year, month and day, by hyphens
    if (trimmed.size() >= 8 && trimmed.size() <= 10 && trimmed.at(4) == QLatin1Char('-')) {
        const QList<QStringView> parts = QStringView(trimmed).split(QLatin1Char('-'));
        if (parts.size() == 3 && parts.at(0).size() == 4 && AllDigits(parts.at(0)) && IsShortNumber(parts.at(1))
            && IsShortNumber(parts.at(2)))
            return DateText(parts.at(2), QLatin1Char('.'), parts.at(1), parts.at(0).toString());
    }
    // day, month, two-digit year by one separator; spreadsheets read 00-29 as 20xx
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('-')}) {
        const QList<QStringView> parts = QStringView(trimmed).split(separator);
        if (parts.size() != 3 || !IsShortNumber(parts.at(0)) || !IsShortNumber(parts.at(1))
            || parts.at(2).size() != 2 || !AllDigits(parts.at(2)))
            continue;
        const int year = parts.at(2).toInt();
        const QString century = year < 30 ? QStringLiteral("20") : QStringLiteral("19");
        return DateText(parts.at(0), separator, parts.at(1), century + parts.at(2).toString());
    }
    return field;
}

void TDateOrders::Add(TSlashDate kind)
{
    DayFirstSeen = DayFirstSeen || kind == TSlashDate::DayFirst;
    MonthFirstSeen = MonthFirstSeen || kind == TSlashDate::MonthFirst;
}

TValueForm DateInProgramForm(const QString &field, const TDateOrders &column, TDateOrders *seen)
{
    // a date in the program's own form is taken as it stands
    if (IsValidDayNumber(DateTextToDayNumber(field)))
        return {field, false, true};
    const QString full = WithFullYear(field);
    const TSlashDate kind = KindOfSlashDate(full);
    if (seen)
        seen->Add(kind);
    if (kind == TSlashDate::Either && column.Mixed())
        return {field, true};
    const bool monthFirst = kind == TSlashDate::MonthFirst || (kind == TSlashDate::Either && column.MonthFirst());
    const QString date = NormalizeDateText(monthFirst ? DayFirst(full) : full);
    if (IsValidDayNumber(DateTextToDayNumber(date)))
        return {date, false, true};
    return {field, false, false};
}

} // namespace CsvImport
