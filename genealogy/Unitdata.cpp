#include "genealogy/Unitdata.h"

#include "core/Funkcjegeo.h"
#include "core/XmlSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The day form's month names, fixed so that the text does not depend on the locale's data.
const std::array<const char16_t *, 12> kMonthNames = {u"sty", u"lut", u"mar", u"kwi", u"maj", u"cze",
                                                      u"lip", u"sie", u"wrz", u"paź", u"lis", u"gru"};

const QString &AboutWord()
{
    static const QString word = QStringLiteral("około");
    return word;
}

// A calendar day of years 1 to 9999 only (QDate takes others too).
QDate CalendarDay(int year, int month, int day)
{
    if (year < 1 || year > 9999)
        return QDate();
    return QDate(year, month, day);
}

// Day, month and year of the stored form at 0-based offsets; false when a number does not convert.
bool StoredNumbers(QStringView view, qsizetype at, int &day, int &month, int &year)
{
    return TextToInt(view.mid(at, 2), day) && TextToInt(view.mid(at + 2, 2), month)
           && TextToInt(view.mid(at + 4, 4), year);
}

// One part of the stored form; false when its numbers do not convert or form no valid day.
bool ParseStoredPart(QStringView text, qsizetype at, KWDatePart &part)
{
    int day = 0, month = 0, year = 0;
    // a sign is no part of the stored form: a negative number is no date
    if (!StoredNumbers(text, at, day, month, year) || day < 0 || month < 0 || year < 0)
        return false;
    if (year > 3000)
        year = 3000;
    part.Day = day;
    part.Month = month;
    part.Year = year;
    if (day != 0 && month != 0 && year != 0) {
        const QDate value = CalendarDay(year, month, day);
        if (!value.isValid())
            return false;
        part.Value = value;
    }
    return true;
}

// "05-1918 r.", "1918 r.", "05" or "" as the month/year branch of the display text writes it;
// `blank` goes before the first thing written.
QString MonthYearText(const KWDatePart &part, const QString &blank)
{
    QString text;
    bool monthWritten = false;
    if (part.Month != 0) {
        text += blank + part.MonthText();
        monthWritten = true;
    }
    if (part.Year > 0)
        text += (monthWritten ? QStringLiteral("-") : blank) + part.YearText() + YearSuffix();
    else if (part.Year < 0)
        text += (monthWritten ? QStringLiteral("-") : blank) + QString::number(-qint64(part.Year)) + YearSuffix()
                + QStringLiteral(" p.n.e.");
    return text;
}

} // namespace

QString MidText(const QString &text, qsizetype from, qsizetype count)
{
    if (count < 1)
        return QString();
    if (from < 1) {
        count -= 1 - from;
        from = 1;
        if (count < 1)
            return QString();
    }
    if (from > text.size())
        return QString();
    return text.mid(from - 1, count);
}

QString LeftText(const QString &text, qsizetype count)
{
    return count < 1 ? QString() : text.left(count);
}

bool TextToInt(QStringView text, int &value)
{
    // the common case, a few plain digits, without the general reading
    if (!text.isEmpty() && text.size() <= 9) {
        int number = 0;
        qsizetype i = 0;
        for (; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < '0' || c > '9')
                break;
            number = number * 10 + (c - '0');
        }
        if (i == text.size()) {
            value = number;
            return true;
        }
    }
    // every number here is a few characters long; longer texts are no whole number of int range
    // once blanks are not counted, but stay fair to a long run of blanks
    std::array<char, 64> buffer{};
    if (text.size() >= qsizetype(buffer.size()))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == 0 || c > 0x7F)
            return false;
        buffer[size_t(i)] = char(c);
    }
    return XmlSupport::ParseInt(buffer.data(), value);
}

QString YearSuffix()
{
    return QStringLiteral("\u00A0r.");
}

// ---- KWDatePart

namespace {

enum class NumericForm { None, Day, Month, Year };

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A year of one to three plain digits: real files write early years without leading zeros.
bool ShortYear(QStringView text, int &year)
{
    if (text.isEmpty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), IsDigit))
        return false;
    return TextToInt(text, year);
}

// The numbers of "dd-mm-yyyy", "mm-yyyy" or "yyyy", told apart by the text's length with the
// separators not examined; else the same forms with a year of one to three digits, whose
// separators must then be no digits to tell "12-05-9" from "05-1918".
NumericForm NumericDate(QStringView text, int &day, int &month, int &year)
{
    switch (text.size()) {
    case 10:
        if (TextToInt(text.mid(0, 2), day) && TextToInt(text.mid(3, 2), month) && TextToInt(text.mid(6, 4), year))
            return NumericForm::Day;
        break;
    case 7:
        if (TextToInt(text.mid(0, 2), month) && TextToInt(text.mid(3, 4), year))
            return NumericForm::Month;
        break;
    case 4:
        if (TextToInt(text, year))
            return NumericForm::Year;
        break;
    default:
        break;
    }
    const auto separatorAt = [&](qsizetype i) { return i < text.size() && !IsDigit(text.at(i)); };
    if (text.size() >= 7 && separatorAt(2) && separatorAt(5) && ShortYear(text.sliced(6), year))
        return TextToInt(text.mid(0, 2), day) && TextToInt(text.mid(3, 2), month) ? NumericForm::Day
                                                                                     : NumericForm::None;
    if (text.size() >= 4 && separatorAt(2) && ShortYear(text.sliced(3), year))
        return TextToInt(text.mid(0, 2), month) ? NumericForm::Month : NumericForm::None;
    if (ShortYear(text, year))
        return NumericForm::Year;
    return NumericForm::None;
}

} // namespace

void KWDatePart::FromText(const QString &text)
{
    // a year before the common era, "-800": the year alone
    if (text.size() >= 2 && text.size() <= 5 && text.front() == QLatin1Char('-')
        && std::all_of(text.begin() + 1, text.end(), IsDigit)) {
        int bc = 0;
        if (TextToInt(QStringView(text).sliced(1), bc) && bc > 0) {
            Day = 0;
            Month = 0;
            Year = -bc;
        }
        return;
    }
    int day = 0, month = 0, year = 0;
    switch (NumericDate(text, day, month, year)) {
    case NumericForm::Day: {
        const QDate value = CalendarDay(year, month, day);
        if (!value.isValid())
            return;
        Value = value;
        Day = day;
        Month = month;
        Year = year;
        return;
    }
    case NumericForm::Month:
        if (!CalendarDay(year, month, 1).isValid())
            return;
        Day = 0;
        Month = month;
        Year = year;
        return;
    case NumericForm::Year:
        if (!CalendarDay(year, 1, 1).isValid())
            return;
        Day = 0;
        Month = 0;
        Year = year;
        return;
    case NumericForm::None:
        return;
    }
}

double KWDatePart::SortKey(char qualifier) const
{
    if (!IsYearOnly())
        return double(Year) * 440 + double(Month) * 32 + double(Day);
    double offset = 416;
    if (qualifier == '1')
        offset = -1;
    else if (qualifier == '2')
        offset = -2;
    else if (qualifier == '3')
        offset = 417;
    return double(Year) * 440 + offset;
}

void KWDatePart::Clear()
{
    Value = QDate();
    ClearNumbers();
}

void KWDatePart::ClearNumbers()
{
    Day = 0;
    Month = 0;
    Year = 0;
}

QString KWDatePart::MonthText() const
{
    if (Month >= 1 && Month <= 9)
        return QLatin1Char('0') + QString::number(Month);
    return QString::number(Month);
}

QString KWDatePart::YearText() const
{
    return QString::number(Year);
}

QString KWDatePart::DayText() const
{
    // the calendar value counts only when it is the day the numbers give: a stale or missing one
    // must not show as some other day
    if (Day == 0 || !Value.isValid() || Value.day() != Day || Value.month() != Month || Value.year() != Year)
        return QString();
    QString text;
    if (Day < 10)
        text += QLatin1Char('0');
    text += QString::number(Day) + QLatin1Char('-') + QString::fromUtf16(kMonthNames[size_t(Month - 1)])
            + QLatin1Char('-') + YearText();
    return text;
}

// ---- KWData

void KWData::Clear()
{
    First.ClearNumbers();
    Second.ClearNumbers();
    Qualifier = '1';
}

void KWData::Parse(const QString &text)
{
    Parse(QStringView(text));
}

void KWData::Parse(QStringView text)
{
    Clear();
    IsNN = text == QLatin1String("#NN#");
    if ((text.size() != 10 && text.size() != 19) || text.at(0) != QLatin1Char('#')) {
        FromText(text.toString());
        return;
    }
    Qualifier = char(text.at(1).unicode() & 0xFF);
    if (!ParseStoredPart(text, 2, First))
        Clear();
    if (text.size() == 19 && !ParseStoredPart(text, 11, Second))
        Second.ClearNumbers();
}

void KWData::FromText(const QString &text)
{
    Clear();
    if (text.isEmpty())
        return;
    // a date without a blank (the usual "05-03-1918") has neither a range nor a qualifier word
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        First.FromText(TrimText(text));
        return;
    }
    const qsizetype dash = text.indexOf(QLatin1String(" - "), blank);
    if (dash >= 0) {
        Qualifier = '4';
        QString first = TrimText(text.left(dash));
        // "około 1850 - 1860": about the whole range
        const qsizetype inner = first.indexOf(QLatin1Char(' '));
        char qualifier = '1';
        if (inner > 0 && QualifierFromWord(first.left(inner), qualifier) && qualifier == '7') {
            Qualifier = '0';
            first = TrimText(first.mid(inner + 1));
        }
        First.FromText(first);
        Second.FromText(TrimText(MidText(text, dash + 4, 100)));
        return;
    }
    char qualifier = '1';
    if (QualifierFromWord(TrimText(text.left(blank)), qualifier))
        Qualifier = qualifier;
    First.FromText(TrimText(MidText(text, blank + 2, 100)));
}

bool KWData::QualifierFromWord(const QString &word, char &qualifier)
{
    struct Entry {
        const char16_t *word;
        char qualifier;
    };
    static const Entry table[] = {
        {u"dookoło", '9'}, {u"odokoło", '8'}, {u"~", '7'},      {u"?", 'A'},      {u"about", '7'},
        {u"from", '4'},     {u"to", '5'},      {u"before", '2'}, {u"<", '2'},      {u"\u02C2", '2'},
        {u"after", '3'},    {u">", '3'},       {u"\u02C3", '3'}, {u"około", '7'}, {u"od", '4'},
        {u"do", '5'},       {u"przed", '2'},   {u"po", '3'},
    };
    for (const Entry &entry : table) {
        if (word == QStringView(entry.word)) {
            qualifier = entry.qualifier;
            return true;
        }
    }
    return false;
}

QString KWData::QualifierText() const
{
    switch (Qualifier) {
    case '2':
        return QStringLiteral("przed");
    case '3':
        return QStringLiteral("po");
    case '4':
        return QStringLiteral("od");
    case '5':
        return QStringLiteral("do");
    case '6':
    case '7':
        return AboutWord();
    case '8':
    case '0':
        return QStringLiteral("od ") + AboutWord();
    case '9':
        return QStringLiteral("do ") + AboutWord();
    case 'A':
        return QStringLiteral("?");
    default:
        return QString();
    }
}

QString KWData::RangeText() const
{
    switch (Qualifier) {
    case '4':
    case '0':
        return QStringLiteral(" do ");
    case '8':
        return QStringLiteral(" do ") + AboutWord() + QLatin1Char(' ');
    default:
        return QString();
    }
}

QString KWData::Format() const
{
    if (IsNN)
        return QStringLiteral("N.N.");
    QString text = Qualifier != '1' ? QualifierText() : QString();
    const QString blank = QStringLiteral(" ");
    if (First.Day != 0 && !First.DayText().isEmpty())
        text += blank + First.DayText() + YearSuffix();
    else
        text += MonthYearText(First, blank);
    if (!Second.IsEmpty()) {
        QString range = RangeText();
        // only the stored form gives a second part to a qualifier without a range word: keep the
        // two dates apart
        if (range.isEmpty())
            range = QStringLiteral(" - ");
        text += range;
        if (Second.Day != 0 && !Second.DayText().isEmpty())
            text += Second.DayText() + YearSuffix();
        else
            text += MonthYearText(Second, QString());
    }
    return TrimText(text);
}

double KWData::SortKey() const
{
    if (IsNN)
        return -1;
    if (First.IsEmpty())
        return -2;
    return First.SortKey(Qualifier);
}

// ---- GEDCOM dates

namespace {

const char *const kGedcomMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// " JAN " → "-01-" first, then "JAN " → "01-", month by month; the patterns are made once.
struct MonthPatterns {
    QString spaced[12];
    QString dashed[12];
    QString trailing[12];
    QString number[12];
    MonthPatterns()
    {
        for (int m = 0; m < 12; ++m) {
            number[m] = QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0'));
            spaced[m] = QLatin1Char(' ') + QLatin1String(kGedcomMonths[m]) + QLatin1Char(' ');
            dashed[m] = QLatin1Char('-') + number[m] + QLatin1Char('-');
            trailing[m] = QLatin1String(kGedcomMonths[m]) + QLatin1Char(' ');
            number[m] += QLatin1Char('-');
        }
    }
};

// The months whose name is followed by a blank somewhere in text, one bit each.
int MonthsFollowedByBlank(const QString &text)
{
    int months = 0;
    const QChar *data = text.constData();
    for (qsizetype p = 3; p < text.size(); ++p) {
        if (data[p] != QLatin1Char(' '))
            continue;
        for (int m = 0; m < 12; ++m) {
            const char *name = kGedcomMonths[m];
            if (data[p - 3] == QLatin1Char(name[0]) && data[p - 2] == QLatin1Char(name[1])
                && data[p - 1] == QLatin1Char(name[2]))
                months |= 1 << m;
        }
    }
    return months;
}

void ReplaceMonthNames(QString &text)
{
    static const MonthPatterns patterns;
    // every pattern ends with a month name and a blank, and the numbers put in never make a new
    // one: the months not in the text are passed over, the others replaced as before
    const int months = MonthsFollowedByBlank(text);
    if (months == 0)
        return;
    for (int m = 0; m < 12; ++m) {
        if ((months & (1 << m)) && text.contains(patterns.spaced[m]))
            text.replace(patterns.spaced[m], patterns.dashed[m]);
    }
    for (int m = 0; m < 12; ++m) {
        if ((months & (1 << m)) && text.contains(patterns.trailing[m]))
            text.replace(patterns.trailing[m], patterns.number[m]);
    }
}

// A calendar escape, an interpreted date or a date phrase is not read here: no month names are
// turned into numbers inside it.
bool IsUnreadGedcomDate(const QString &value)
{
    return value.startsWith(QLatin1String("@#")) || value.startsWith(QLatin1String("INT "))
           || value.startsWith(QLatin1Char('('));
}

// The Gregorian calendar is the one these texts are read in: its escape, before the date or
// before either date after a keyword, says nothing more and is dropped. Other calendars stay.
QString WithoutGregorianEscape(const QString &upper)
{
    static const QString escape = QStringLiteral("@#DGREGORIAN@");
    qsizetype at = upper.indexOf(escape);
    if (at < 0)
        return upper;
    QString text = upper;
    do {
        qsizetype end = at + escape.size();
        while (end < text.size() && text.at(end) == QLatin1Char(' '))
            ++end;
        text.remove(at, end - at);
        at = text.indexOf(escape, at);
    } while (at >= 0);
    return TrimText(text);
}

// Dates as people type them: "Abt. Jun 1890", "BEF  5 AUG 1103". A run of blanks counts as one
// and a dot after a keyword is dropped, so that the keyword and the date stand where the reading
// by positions looks for them.
QString WithSingleBlanksAndBareKeywords(const QString &upper)
{
    static const QLatin1String keywords[] = {QLatin1String("ABT"), QLatin1String("BEF"), QLatin1String("AFT"),
                                             QLatin1String("CAL"), QLatin1String("EST"), QLatin1String("FROM"),
                                             QLatin1String("TO"),  QLatin1String("BET"), QLatin1String("AND")};
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    QString text;
    text.reserve(upper.size());
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const QChar c = upper.at(i);
        if (isBlank(c)) {
            if (!text.isEmpty() && text.back() != QLatin1Char(' '))
                text.append(QLatin1Char(' '));
            wordStart = text.size();
            continue;
        }
        if (c == QLatin1Char('.') && (i + 1 == upper.size() || isBlank(upper.at(i + 1)))) {
            const QStringView word = QStringView(text).sliced(wordStart);
            if (std::any_of(std::begin(keywords), std::end(keywords), [&](QLatin1String k) { return word == k; }))
                continue;
        }
        text.append(c);
    }
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// A number of one to `longest` digits.
bool IsShortNumber(QStringView part, qsizetype longest)
{
    return !part.isEmpty() && part.size() <= longest && std::all_of(part.begin(), part.end(), IsDigit);
}

QString ZeroPadded(QStringView number, qsizetype width)
{
    return QString(std::max<qsizetype>(0, width - number.size()), QLatin1Char('0')) + number.toString();
}

// "d-mm-y", "mm-y" or "y" with a one-digit day or a year below 1000 written without leading
// zeros, in the fixed width that the display text is read back by: "dd-mm-yyyy", "mm-yyyy",
// "yyyy". Any other nine characters get a "0" in front, as for a one-digit day before.
void ToFixedWidth(QString &date)
{
    // the usual dates are whole already: "dd-mm-yyyy" and longer texts
    if (date.size() >= 10)
        return;
    const QStringView view(date);
    const qsizetype firstDash = view.indexOf(QLatin1Char('-'));
    const qsizetype lastDash = view.lastIndexOf(QLatin1Char('-'));
    const QStringView year = view.sliced(lastDash + 1);
    const QStringView day = firstDash == lastDash ? QStringView() : view.first(std::max<qsizetype>(firstDash, 0));
    const QStringView month = firstDash < 0 ? QStringView()
                              : firstDash == lastDash ? view.first(firstDash)
                                                      : view.sliced(firstDash + 1, lastDash - firstDash - 1);
    int number = 0;
    const bool isDate = IsShortNumber(year, 4) && TextToInt(year, number) && number >= 1
                        && (firstDash < 0 || (month.size() == 2 && IsShortNumber(month, 2)))
                        && (firstDash == lastDash || IsShortNumber(day, 2));
    if (!isDate) {
        if (date.size() == 9)
            date.prepend(QLatin1Char('0'));
        return;
    }
    if (year.size() == 4 && (day.isEmpty() || day.size() == 2))
        return;
    QString fixed;
    if (!day.isEmpty())
        fixed = ZeroPadded(day, 2) + QLatin1Char('-');
    if (!month.isEmpty())
        fixed += month.toString() + QLatin1Char('-');
    date = fixed + ZeroPadded(year, 4);
}

} // namespace

bool PlainGedcomDateToText(QStringView value, QString &text)
{
    const qsizetype size = value.size();
    if (size < 7 || size > 11)
        return false;
    const QChar *data = value.constData();
    const auto digit = [data](qsizetype i) { return IsDigit(data[i]); };
    const qsizetype dayLength = !digit(0) ? 0 : (digit(1) ? 2 : 1);
    if (dayLength == 0 || data[dayLength] != QLatin1Char(' '))
        return false;
    const qsizetype m = dayLength + 1;
    const qsizetype yearAt = m + 4;
    const qsizetype yearLength = size - yearAt;
    if (yearLength < 1 || yearLength > 4 || data[m + 3] != QLatin1Char(' '))
        return false;
    for (qsizetype i = yearAt; i < size; ++i) {
        if (!digit(i))
            return false;
    }
    char name[3];
    for (int k = 0; k < 3; ++k) {
        const char16_t c = data[m + k].unicode();
        if (c >= 'a' && c <= 'z')
            name[k] = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            name[k] = char(c);
        else
            return false;
    }
    for (int month = 0; month < 12; ++month) {
        const char *known = kGedcomMonths[month];
        if (name[0] != known[0] || name[1] != known[1] || name[2] != known[2])
            continue;
        text.resize(10);
        QChar *out = text.data();
        out[0] = dayLength == 1 ? QLatin1Char('0') : data[0];
        out[1] = data[dayLength - 1];
        out[2] = QLatin1Char('-');
        out[3] = QLatin1Char(char('0' + (month + 1) / 10));
        out[4] = QLatin1Char(char('0' + (month + 1) % 10));
        out[5] = QLatin1Char('-');
        // the display text is read back by its width: an early year gets its leading zeros
        for (qsizetype k = 0; k < 4 - yearLength; ++k)
            out[6 + k] = QLatin1Char('0');
        for (qsizetype k = 0; k < yearLength; ++k)
            out[10 - yearLength + k] = data[yearAt + k];
        return true;
    }
    return false;
}

namespace {

// "(JAN|FEB|...|DEC)"
QString MonthAlternatives()
{
    QStringList names;
    for (const char *name : kGedcomMonths)
        names << QLatin1String(name);
    return QLatin1Char('(') + names.join(QLatin1Char('|')) + QLatin1Char(')');
}

// Each match of the pattern replaced by what make returns for it; make returns the match itself
// to leave it. True when anything changed.
template <typename Make>
bool ReplaceEach(QString &text, const QRegularExpression &pattern, Make make)
{
    QString result;
    qsizetype from = 0;
    bool changed = false;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString replaced = make(match);
        if (replaced == match.captured(0))
            continue;
        result += QStringView(text).sliced(from, match.capturedStart(0) - from).toString();
        result += replaced;
        from = match.capturedEnd(0);
        changed = true;
    }
    if (changed)
        text = result + text.mid(from);
    return changed;
}

int NumberOf(const QRegularExpressionMatch &match, int group)
{
    int number = 0;
    return TextToInt(match.capturedView(group), number) ? number : 0;
}

QString DayMonthYear(int day, int month, QStringView year)
{
    return QString::number(day) + QLatin1Char(' ') + QLatin1String(kGedcomMonths[month - 1]) + QLatin1Char(' ')
           + year.toString();
}

// Whether the text holds what only the other forms have: a slash, dot, comma or hyphen, "BC", or
// a word of four letters or more other than GEDCOM's "FROM". GEDCOM's own dates pass at once.
bool MayBeInOtherForms(QStringView text)
{
    qsizetype letters = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text.at(i) : QChar(u' ');
        if (c == u'/' || c == u'.' || c == u',' || c == u'-')
            return true;
        if (c.isLetter()) {
            ++letters;
            continue;
        }
        if (letters >= 4 && text.sliced(i - letters, letters) != u"FROM")
            return true;
        if (letters == 2 && text.sliced(i - 2, 2) == u"BC")
            return true;
        if (letters == 3 && text.sliced(i - 3, 3) == u"BCE")
            return true;
        letters = 0;
    }
    return false;
}

// Forms that real files write outside GEDCOM's, each of one meaning, turned into GEDCOM's: a
// weekday, an ordinal day and English month names ("Friday, 10th June 1921", "June 10, 1921"), a
// year first ("1815.02.05.", "1918-05-12"), a day before dots ("25.12.1890"), a dual year
// ("1612/13", "1612/1613": the later year) and a range of years ("1801-1810"). A year before the
// common era ("800 B.C.") becomes "-800", a day or month given with it dropped. True when the
// date was in another form than GEDCOM's.
bool InOtherForms(QString &text)
{
    if (text.isEmpty() || text.size() > 100 || !MayBeInOtherForms(text))
        return false;
    static const QString months = MonthAlternatives();
    static const QRegularExpression weekday(
        QStringLiteral("^(MONDAY|TUESDAY|WEDNESDAY|THURSDAY|FRIDAY|SATURDAY|SUNDAY),? "));
    static const QRegularExpression ordinal(QStringLiteral("\\b(\\d{1,2})(ST|ND|RD|TH)\\b"));
    static const QRegularExpression fullMonth(
        QStringLiteral("\\b(JANUARY|FEBRUARY|MARCH|APRIL|JUNE|JULY|AUGUST|SEPTEMBER|SEPT|OCTOBER|NOVEMBER|DECEMBER)\\b"));
    static const QRegularExpression monthFirst(QStringLiteral("\\b") + months + QStringLiteral(" (\\d{1,2}),? (\\d{1,4})\\b"));
    static const QRegularExpression yearFirst(
        QStringLiteral("(?<![\\d.\\-/])(\\d{3,4})([.\\-/])(\\d{1,2})\\2(\\d{1,2})\\.?(?= |$)"));
    static const QRegularExpression dottedDayFirst(QStringLiteral("(?<![\\d.])(\\d{1,2})\\.(\\d{1,2})\\.(\\d{3,4})\\.?(?= |$)"));
    static const QRegularExpression beforeCommonEra(QStringLiteral("(\\b\\d{1,2} )?(\\b") + months
                                                    + QStringLiteral(" )?\\b(\\d{1,4}) ?(B\\.C\\.E\\.|B\\.C\\.E|B\\.C\\.|B\\.C|BCE|BC)(?= |$)"));
    static const QRegularExpression twoYears(QStringLiteral("(?<![\\d.\\-/])(\\d{3,4})([\\-/])(\\d{1,4})(?![\\d.\\-/])"));

    bool other = false;
    other |= ReplaceEach(text, weekday, [](const QRegularExpressionMatch &) { return QString(); });
    static const QRegularExpression wordsOrOrdinals(QStringLiteral("[A-Z]{4}|\\d(ST|ND|RD|TH)\\b"));
    if (text.contains(wordsOrOrdinals)) {
        other |= ReplaceEach(text, ordinal, [](const QRegularExpressionMatch &m) { return m.captured(1); });
        other |= ReplaceEach(text, fullMonth, [](const QRegularExpressionMatch &m) { return m.captured(1).left(3); });
    }
    other |= ReplaceEach(text, monthFirst, [](const QRegularExpressionMatch &m) {
        return m.captured(2) + QLatin1Char(' ') + m.captured(1) + QLatin1Char(' ') + m.captured(3);
    });
    other |= ReplaceEach(text, yearFirst, [](const QRegularExpressionMatch &m) {
        const int month = NumberOf(m, 3);
        const int day = NumberOf(m, 4);
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return m.captured(0);
        return DayMonthYear(day, month, m.capturedView(1));
    });
    // before dots the day comes first, as everywhere dots part a date
    other |= ReplaceEach(text, dottedDayFirst, [](const QRegularExpressionMatch &m) {
        const int day = NumberOf(m, 1);
        const int month = NumberOf(m, 2);
        if (day < 1 || day > 31 || month < 1 || month > 12)
            return m.captured(0);
        return DayMonthYear(day, month, m.capturedView(3));
    });
    bool dayDropped = false;
    ReplaceEach(text, beforeCommonEra, [&dayDropped](const QRegularExpressionMatch &m) {
        dayDropped = dayDropped || m.capturedLength(1) > 0 || m.capturedLength(2) > 0;
        return QLatin1Char('-') + QString::number(NumberOf(m, 4));
    });
    other |= dayDropped;
    const bool years = ReplaceEach(text, twoYears, [](const QRegularExpressionMatch &m) {
        const int first = NumberOf(m, 1);
        const QStringView written = m.capturedView(3);
        const QString next = QString::number(first + 1);
        // the later year of a dual year, written whole or by its last digits
        if (m.captured(2) == QLatin1String("/") && written.size() <= next.size() && next.endsWith(written)
            && (written.size() < m.capturedLength(1) || NumberOf(m, 3) == first + 1))
            return next;
        const int second = NumberOf(m, 3);
        if (written.size() >= 3 && second > first)
            return m.captured(1) + QStringLiteral(" - ") + written.toString();
        return m.captured(0);
    });
    // "FROM 1801-1810" gives the period's end too: the range of its years
    if (years && text.startsWith(QLatin1String("FROM ")) && text.contains(QLatin1String(" - "))
        && !text.contains(QLatin1String(" TO ")))
        text.remove(0, 5);
    return other || years;
}

QString GedcomFormToText(QString upper)
{
    if (upper.isEmpty())
        return QString();
    if (upper.size() == 4) {
        int number = 0;
        return TextToInt(upper, number) ? upper : QString();
    }
    if (IsUnreadGedcomDate(upper))
        return TrimText(upper);

    QString keyword;
    QString first = upper;
    QString second;
    const QString head = upper.left(3);
    if (head == QLatin1String("ABT") || head == QLatin1String("BEF") || head == QLatin1String("AFT")
        || head == QLatin1String("CAL") || head == QLatin1String("EST")) {
        keyword = head + QLatin1Char(' ');
        first = MidText(upper, 5, 100);
    } else if (head == QLatin1String("TO ")) {
        keyword = head;
        first = MidText(upper, 4, 100);
    } else if (head == QLatin1String("FRO")) {
        const qsizetype p = upper.indexOf(QLatin1String("TO")) + 1;
        if (p > 0) {
            second = MidText(upper, p + 3, 100);
            first = MidText(LeftText(upper, p - 2), 6, 100);
        } else {
            keyword = QStringLiteral("FROM ");
            first = MidText(upper, 6, 100);
        }
    } else if (head == QLatin1String("BET")) {
        const qsizetype p = upper.indexOf(QLatin1String("AND")) + 1;
        if (p > 0) {
            second = MidText(upper, p + 4, 100);
            first = MidText(LeftText(upper, p - 2), 5, 100);
        } else {
            // "BET" without its "AND": the date that follows, read as a plain date
            first = MidText(upper, 5, 100);
        }
    }

    ReplaceMonthNames(first);
    if (!second.isEmpty())
        ReplaceMonthNames(second);
    if (!keyword.isEmpty()) {
        keyword.replace(QLatin1String("FROM"), QLatin1String("od"));
        keyword.replace(QLatin1String("TO"), QLatin1String("do"));
        keyword.replace(QLatin1String("CAL"), QLatin1String("ABT"));
        keyword.replace(QLatin1String("EST"), QLatin1String("ABT"));
        keyword.replace(QLatin1String("ABT"), AboutWord());
        keyword.replace(QLatin1String("BEF"), QLatin1String("przed"));
        keyword.replace(QLatin1String("AFT"), QLatin1String("po"));
    }
    ToFixedWidth(first);
    ToFixedWidth(second);
    if (second.isEmpty())
        return TrimText(keyword.isEmpty() ? first : keyword + first);
    return TrimText(first + QStringLiteral(" - ") + second);
}


} // namespace

QString GedcomDateToText(const QString &value)
{
    TGedcomDateForm form = TGedcomDateForm::Gedcom;
    return GedcomDateToText(value, form);
}

QString GedcomDateToText(const QString &value, TGedcomDateForm &form)
{
    form = TGedcomDateForm::Gedcom;
    QString plain;
    if (PlainGedcomDateToText(value, plain))
        return plain;
    QString upper = WithoutGregorianEscape(value.toUpper());
    if (!IsUnreadGedcomDate(upper)) {
        upper = WithSingleBlanksAndBareKeywords(upper);
        if (InOtherForms(upper))
            form = TGedcomDateForm::Other;
    }
    QString text = GedcomFormToText(upper);
    KWData read;
    read.FromText(text);
    if (!upper.isEmpty() && read.IsEmpty())
        form = TGedcomDateForm::Unread;
    return text;
}


