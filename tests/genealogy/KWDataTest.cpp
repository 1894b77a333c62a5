// The genealogical date: the stored form, display texts, the qualifier words, GEDCOM dates, the
// display text and the sort key.
#include "genealogy/Unitdata.h"

#include <gtest/gtest.h>

namespace {

// The suffix after a shown year begins with a no-break space, U+00A0; an expected text with an
// ordinary blank would not match.
const QString R = QStringLiteral("\u00A0r.");

// Uses a new KWData each time, so no calendar value of an earlier parse can influence the text.
QString Formatted(const QString &stored)
{
    KWData date;
    date.Parse(stored);
    return date.Format();
}

// The GEDCOM value's display text, checked against the text expected, read back as a date.
KWData ReadGedcomDate(const char16_t *value, const char16_t *expectedText)
{
    const QString text = GedcomDateToText(QString::fromUtf16(value));
    // Has to be EXPECT: the fatal ASSERT macros work only in functions returning void, and this
    // one returns the date.
    EXPECT_EQ(text, QString::fromUtf16(expectedText));
    KWData date;
    date.FromText(text);
    return date;
}

// One stored text with everything expected of it: the numbers of the first part, the shown text
// and the sort key.
struct ParseCase {
    const char16_t *stored;
    char qualifier;
    int day, month, year;
    QString text;
    double key;
};

// A stored date is '#', one qualifier character, two digits each for day and month, and four for
// the year. "#105031918" therefore reads as qualifier 1, day 5, month 3, year 1918.
TEST(KWDataParse, StoredFormsTable)
{
    // The key is year * 440 + month * 32 + day, so 5 March 1918 gives 843920 + 96 + 5 = 844021. A
    // year alone with qualifier 1 gets year * 440 - 1, and "przed" - 2. An empty date has the key
    // -2 and "N.N." -1, below those of real years. Year 5000 is cut to 3000. A qualifier without
    // numbers, as in "#700000000", is kept and shown but still sorts as empty.
    const ParseCase cases[] = {
        {u"#105031918", '1', 5, 3, 1918, QStringLiteral("05-mar-1918") + R, 1918 * 440 + 3 * 32 + 5},
        {u"#NN#", '1', 0, 0, 0, QStringLiteral("N.N."), -1},
        {u"#200001918", '2', 0, 0, 1918, QStringLiteral("przed 1918") + R, 843918},
        // 31 April: the whole date is cleared, the qualifier too
        {u"#131041918", '1', 0, 0, 0, QString(), -2},
        {u"#731041918", '1', 0, 0, 0, QString(), -2},
        {u"#100005000", '1', 0, 0, 3000, QStringLiteral("3000") + R, 3000 * 440 - 1},
        {u"#700000000", '7', 0, 0, 0, QStringLiteral("około"), -2},
        {u"#100051918", '1', 0, 5, 1918, QStringLiteral("05-1918") + R, 1918 * 440 + 5 * 32},
        // not a stored form: read as a display text
        {u"12-05-1918", '1', 12, 5, 1918, QStringLiteral("12-maj-1918") + R, 1918 * 440 + 5 * 32 + 12},
        {u"#1ab051918", '1', 0, 0, 0, QString(), -2},
        // negative numbers are no date: they would sort before the empty date
        {u"#1-5001918", '1', 0, 0, 0, QString(), -2},
        {u"#40000 -01", '1', 0, 0, 0, QString(), -2},
        {u"", '1', 0, 0, 0, QString(), -2},
        {u"zupełnie nic", '1', 0, 0, 0, QString(), -2},
        // years below 1000: stored with leading zeros, shown without; display texts with or
        // without them
        {u"#125050992", '1', 25, 5, 992, QStringLiteral("25-maj-992") + R, 992 * 440 + 5 * 32 + 25},
        {u"#700000940", '7', 0, 0, 940, QStringLiteral("około 940") + R, 940 * 440 + 416},
        {u"#100050007", '1', 0, 5, 7, QStringLiteral("05-7") + R, 7 * 440 + 5 * 32},
        {u"992", '1', 0, 0, 992, QStringLiteral("992") + R, 992 * 440 - 1},
        {u"9", '1', 0, 0, 9, QStringLiteral("9") + R, 9 * 440 - 1},
        {u"przed 945", '2', 0, 0, 945, QStringLiteral("przed 945") + R, 945 * 440 - 2},
        {u"05-992", '1', 0, 5, 992, QStringLiteral("05-992") + R, 992 * 440 + 5 * 32},
        {u"12-05-992", '1', 12, 5, 992, QStringLiteral("12-maj-992") + R, 992 * 440 + 5 * 32 + 12},
        {u"12.05.92", '1', 12, 5, 92, QStringLiteral("12-maj-92") + R, 92 * 440 + 5 * 32 + 12},
        {u"12-05-9", '1', 12, 5, 9, QStringLiteral("12-maj-9") + R, 9 * 440 + 5 * 32 + 12},
        {u"05-9", '1', 0, 5, 9, QStringLiteral("05-9") + R, 9 * 440 + 5 * 32},
        // a one-digit day, a sign, a separator that is a digit, too many digits: no date
        {u"5-05-992", '1', 0, 0, 0, QString(), -2},
        {u"12-05-+92", '1', 0, 0, 0, QString(), -2},
        {u"120-5-992", '1', 0, 0, 0, QString(), -2},
        {u"12345", '1', 0, 0, 0, QString(), -2},
        {u"0", '1', 0, 0, 0, QString(), -2},
        {u"13-992", '1', 0, 0, 0, QString(), -2},
    };
    for (const ParseCase &c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        SCOPED_TRACE(stored.toStdString());
        KWData date;
        date.Parse(stored);
        EXPECT_EQ(date.Qualifier, c.qualifier);
        EXPECT_EQ(date.First.Day, c.day);
        EXPECT_EQ(date.First.Month, c.month);
        EXPECT_EQ(date.First.Year, c.year);
        EXPECT_EQ(date.Format(), c.text);
        // Comparing doubles exactly is fine here, since the keys are small whole numbers.
        EXPECT_EQ(date.SortKey(), c.key);
    }
}

TEST(KWDataParse, RangeAndSecondPart)
{
    // The second part starts after the ten characters of the first and one separator, whose value
    // does not matter. It has eight digits and no '#' or qualifier of its own.
    for (const char *separator : {"x", "-", " ", "#"}) {
        SCOPED_TRACE(separator);
        KWData date;
        date.Parse(QStringLiteral("#400001900") + QString::fromLatin1(separator) + QStringLiteral("00001910"));
        EXPECT_EQ(date.Qualifier, '4');
        EXPECT_EQ(date.Second.Year, 1910);
        EXPECT_EQ(date.Format(), QStringLiteral("od 1900") + R + QStringLiteral(" do 1910") + R);
        // the second part never enters the key
        EXPECT_EQ(date.SortKey(), 1900 * 440 + 416);
    }
    // One object takes the next three values, so each Parse must also replace the second part left
    // by the one before.
    KWData date;
    // a bad second part clears only its own numbers
    date.Parse(QStringLiteral("#400001900x3104191a"));
    EXPECT_EQ(date.First.Year, 1900);
    EXPECT_TRUE(date.Second.IsEmpty());
    EXPECT_EQ(date.Format(), QStringLiteral("od 1900") + R);
    // Qualifier 8 puts "około" before both ends of the range.
    date.Parse(QStringLiteral("#800001900x00001910"));
    EXPECT_EQ(date.Format(), QStringLiteral("od około 1900") + R + QStringLiteral(" do około 1910") + R);
    // Qualifier 0 puts "około" before the first end only.
    date.Parse(QStringLiteral("#000001900x05051910"));
    EXPECT_EQ(date.Format(), QStringLiteral("od około 1900") + R + QStringLiteral(" do 05-maj-1910") + R);
}

// What the stored form can say that a display text cannot.
TEST(KWDataFormat, DecidedCases)
{
    // a day without a valid month and year has no calendar day: never "30-gru-1899"
    EXPECT_EQ(Formatted(QStringLiteral("#105000000")), QString());
    // A day without a month is left out, and the year is shown as if it stood alone.
    EXPECT_EQ(Formatted(QStringLiteral("#105001918")), QStringLiteral("1918") + R);
    // A month without a year is shown as its number, without the year suffix.
    EXPECT_EQ(Formatted(QStringLiteral("#105030000")), QStringLiteral("03"));
    // a second part after a qualifier without a range word is kept apart
    EXPECT_EQ(Formatted(QStringLiteral("#200001900x00001910")),
              QStringLiteral("przed 1900") + R + QStringLiteral(" - 1910") + R);
    // Qualifier 1 has no range words, so a plain " - " divides the two dates, and each keeps its
    // own suffix.
    EXPECT_EQ(Formatted(QStringLiteral("#112051918x01011920")),
              QStringLiteral("12-maj-1918") + R + QStringLiteral(" - 01-sty-1920") + R);
    // a stale calendar day left by an earlier date is not shown for new numbers
    KWData date;
    date.Parse(QStringLiteral("#112051918"));
    // Day 14 with month 00 forms no calendar day. Format has to judge by the new numbers, not by a
    // calendar value that may still be 12 May 1918.
    date.Parse(QStringLiteral("#114001918"));
    EXPECT_EQ(date.Format(), QStringLiteral("1918") + R);
}

TEST(KWDataFormat, MonthNamesAndNoBreakSpace)
{
    const char *names[] = {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"};
    for (int month = 1; month <= 12; ++month) {
        // The month is padded to two digits, as the stored form has fixed positions. The year goes
        // in through %2 because digits written directly after %1 would be read as part of the
        // placeholder's number, as %11.
        const QString stored = QStringLiteral("#101%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(1918);
        EXPECT_EQ(Formatted(stored), QStringLiteral("01-") + QString::fromUtf8(names[month - 1])
                                         + QStringLiteral("-1918") + R);
    }
    const QString text = Formatted(QStringLiteral("#200001918"));
    // "przed 1918" has 10 characters, the no-break space and "r." add 3. The size is asserted
    // first because the two lines below index into the text.
    ASSERT_EQ(text.size(), 13);
    EXPECT_EQ(text.at(10).unicode(), 0x00A0);
    EXPECT_EQ(text.at(11), QLatin1Char('r'));
    // a year is shown without leading zeros in every form
    EXPECT_EQ(Formatted(QStringLiteral("#101010005")), QStringLiteral("01-sty-5") + R);
}

// Reads what a user may type or what the GEDCOM conversion produced, including ranges, symbols and
// spare blanks.
TEST(KWDataFromText, DisplayTextsTable)
{
    struct Case {
        const char16_t *text;
        char qualifier;
        int firstYear;
        int secondYear;
    };
    // Qualifier words are case-sensitive: "Przed" sets none, though the year after it is still
    // read. In "do około 1918" the word "do" is taken and the rest is no date, so the year is 0;
    // written as one word, "dookoło" gives qualifier 9. Two dates around a dash become a range
    // with qualifier 4.
    const Case cases[] = {
        {u"przed 1918", '2', 1918, 0},
        {u"Przed 1918", '1', 1918, 0},
        {u"do około 1918", '5', 0, 0},
        {u"dookoło 1918", '9', 1918, 0},
        {u"odokoło 1918", '8', 1918, 0},
        {u"1900 - 1910", '4', 1900, 1910},
        {u"  1900   -  1910  ", '4', 1900, 1910},
        {u"< 1918", '2', 1918, 0},
        {u"> 1918", '3', 1918, 0},
        {u"\u02C2 1918", '2', 1918, 0},
        {u"\u02C3 1918", '3', 1918, 0},
        {u"~ 1918", '7', 1918, 0},
        {u"? 1918", 'A', 1918, 0},
        {u"około 05-1918", '7', 1918, 0},
        {u"po 12-05-1918", '3', 1918, 0},
        {u"1918", '1', 1918, 0},
        {u"10000", '1', 0, 0},
        {u"0000", '1', 0, 0},
        {u"13-1918", '1', 0, 0},
        {u"", '1', 0, 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        KWData date;
        // Set beforehand so that the check at the end of the loop can show that FromText leaves
        // this flag alone.
        date.IsNN = true;
        date.FromText(text);
        EXPECT_EQ(date.Qualifier, c.qualifier);
        EXPECT_EQ(date.First.Year, c.firstYear);
        EXPECT_EQ(date.Second.Year, c.secondYear);
        EXPECT_TRUE(date.IsNN); // never touched
    }
    KWData date;
    date.FromText(QStringLiteral("po 12-05-1918"));
    EXPECT_EQ(date.First.Day, 12);
    EXPECT_EQ(date.First.Month, 5);
    // A complete date also fills the calendar value; the numbers alone are not enough for that
    // check.
    EXPECT_EQ(date.First.Value, QDate(1918, 5, 12));
    // The object still holds 12 May 1918. A day that does not exist must clear those numbers
    // instead of leaving them in place.
    date.FromText(QStringLiteral("31-04-1918"));
    EXPECT_TRUE(date.IsEmpty());
}

TEST(KWDataFromText, QualifierWords)
{
    // Polish words, English words and symbols lead to the same qualifier characters, so "before",
    // "<" and "przed" all give 2.
    const std::pair<const char16_t *, char> words[] = {
        {u"dookoło", '9'}, {u"odokoło", '8'}, {u"~", '7'},      {u"?", 'A'},   {u"about", '7'},
        {u"from", '4'},     {u"to", '5'},      {u"before", '2'}, {u"<", '2'},   {u"\u02C2", '2'},
        {u"after", '3'},    {u">", '3'},       {u"\u02C3", '3'}, {u"około", '7'}, {u"od", '4'},
        {u"do", '5'},       {u"przed", '2'},   {u"po", '3'},
    };
    for (const auto &[word, expected] : words) {
        // Starts at 0, which is no expected qualifier, so a call that failed to write the result
        // would be noticed.
        char qualifier = 0;
        EXPECT_TRUE(KWData::QualifierFromWord(QString::fromUtf16(word), qualifier));
        EXPECT_EQ(qualifier, expected);
    }
    // The whole word must match exactly: capitals, two words together, an empty text and an
    // unknown abbreviation are refused. On refusal the caller's variable keeps its value, here
    // 'x'.
    for (const char16_t *word : {u"Przed", u"PO", u"do około", u"", u"ok."}) {
        char qualifier = 'x';
        EXPECT_FALSE(KWData::QualifierFromWord(QString::fromUtf16(word), qualifier));
        EXPECT_EQ(qualifier, 'x');
    }
}

TEST(KWDataGedcom, DatesTable)
{
    struct Case {
        const char16_t *value;
        const char16_t *text;
        char qualifier;
    };
    // A day is padded only when the whole date is understood: "5 mar 1918" gives "05-03-1918", but
    // the five-digit year in "5 MAR 19188" leaves "5-03-19188". FROM with TO and BET with AND both
    // end as "1900 - 1910", which reads back as qualifier 4. BET without AND loses its keyword and
    // becomes a plain year. INT phrases and other calendars come back in capitals, untranslated.
    const Case cases[] = {
        {u"12 MAY 1918", u"12-05-1918", '1'},
        {u"5 mar 1918", u"05-03-1918", '1'},
        {u"05 DEC 2000", u"05-12-2000", '1'},
        {u"5 XYZ 1918", u"5 XYZ 1918", '1'},
        {u"5 MAR 19188", u"5-03-19188", '1'},
        // month by month, the spaced form first: the second name has lost its blank before it
        {u"1 JAN FEB 1900", u"1-01-02-1900", '1'},
        {u"MAY 1918", u"05-1918", '1'},
        {u"ABT 5 MAY 1918", u"około 05-05-1918", '7'},
        {u"EST 1918", u"około 1918", '7'},
        {u"CAL 1918", u"około 1918", '7'},
        {u"BEF 1918", u"przed 1918", '2'},
        {u"AFT 1918", u"po 1918", '3'},
        {u"FROM 1900", u"od 1900", '4'},
        {u"TO 1910", u"do 1910", '5'},
        {u"FROM 1900 TO 1910", u"1900 - 1910", '4'},
        {u"BET 1900 AND 1910", u"1900 - 1910", '4'},
        {u"BET 1 JAN 1900 AND DEC 1910", u"01-01-1900 - 12-1910", '4'},
        {u"abt 1918", u"około 1918", '7'},
        // a dot after the keyword, runs of blanks
        {u"Abt. Jun 1890", u"około 06-1890", '7'},
        {u"AFT. FEB 1922", u"po 02-1922", '3'},
        {u"ABT    DEC 1473", u"około 12-1473", '7'},
        {u"BEF  5 AUG 1103", u"przed 05-08-1103", '2'},
        {u"5  JUN 1890", u"05-06-1890", '1'},
        {u"EST.\t1890", u"około 1890", '7'},
        {u"BET. 1900  AND. 1910", u"1900 - 1910", '4'},
        {u"FROM. 1900 TO. 1910", u"1900 - 1910", '4'},
        {u"1918", u"1918", '1'},
        {u"ABCD", u"", '1'},
        {u"", u"", '1'},
        {u"BET 1900", u"1900", '1'},
        {u"INT 1900 (about)", u"INT 1900 (ABOUT)", '1'},
        {u"INT 5 MAY 1900 (about)", u"INT 5 MAY 1900 (ABOUT)", '1'},
        {u"@#DJULIAN@ 1 JAN 1700", u"@#DJULIAN@ 1 JAN 1700", '1'},
        {u"(nieznana)", u"(NIEZNANA)", '1'},
        {u"FROM", u"", '1'},
        {u"FRO", u"od", '1'},
        {u"FROTO", u"", '1'},
        {u"BETAND", u"", '1'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.value).toStdString());
        // Two steps are checked at once: the helper compares the converted text, and the qualifier
        // shows that this text can be read back.
        EXPECT_EQ(ReadGedcomDate(c.value, c.text).Qualifier, c.qualifier);
    }
    KWData range;
    // Each side of a range may have its own precision: a full day first, then only month and year.
    range.FromText(GedcomDateToText(QStringLiteral("BET 1 JAN 1900 AND DEC 1910")));
    EXPECT_EQ(range.First.Value, QDate(1900, 1, 1));
    EXPECT_EQ(range.Second.Month, 12);
}

// The Gregorian escape is dropped and the date read as without it; other calendars stay unread.
TEST(KWDataGedcom, GregorianEscape)
{
    struct Case {
        const char16_t *value;
        const char16_t *text;
        const char16_t *shown; // the date as the picker shows it
    };
    // The escape may stand before the date, after a keyword, or in both halves of a range. The
    // third column shows that month names appear only with a full day: DEC 1997 is shown as
    // "12-1997". Texts of other calendars are kept, but they read back as an empty date and so
    // show nothing.
    const Case cases[] = {
        {u"@#DGREGORIAN@ 31 DEC 1997", u"31-12-1997", u"31-gru-1997\u00A0r."},
        {u"@#DGREGORIAN@ 5 MAY 1918", u"05-05-1918", u"05-maj-1918\u00A0r."},
        {u"@#dgregorian@ 5 may 1918", u"05-05-1918", u"05-maj-1918\u00A0r."},
        {u"@#DGREGORIAN@ DEC 1997", u"12-1997", u"12-1997\u00A0r."},
        {u"@#DGREGORIAN@ 1997", u"1997", u"1997\u00A0r."},
        {u"@#DGREGORIAN@  1997", u"1997", u"1997\u00A0r."},
        {u"ABT @#DGREGORIAN@ 1918", u"około 1918", u"około 1918\u00A0r."},
        {u"BEF @#DGREGORIAN@ 5 MAY 1918", u"przed 05-05-1918", u"przed 05-maj-1918\u00A0r."},
        {u"BET @#DGREGORIAN@ 1900 AND @#DGREGORIAN@ 1910", u"1900 - 1910", u"od 1900\u00A0r. do 1910\u00A0r."},
        {u"@#DGREGORIAN@", u"", u""},
        {u"@#DJULIAN@ 1 JAN 1700", u"@#DJULIAN@ 1 JAN 1700", u""},
        {u"@#DHEBREW@ 1 TSH 5760", u"@#DHEBREW@ 1 TSH 5760", u""},
        {u"@#DFRENCH R@ 1 VEND 1", u"@#DFRENCH R@ 1 VEND 1", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.value).toStdString());
        EXPECT_EQ(ReadGedcomDate(c.value, c.text).Format(), QString::fromUtf16(c.shown));
    }
}

// Years below 1000 as real files write them, without leading zeros: every GEDCOM form reads as
// that year; the display text keeps the fixed width it is read back by, the shown text has no
// leading zeros.
TEST(KWDataEarlyYears, EveryGedcomForm)
{
    struct Case {
        const char16_t *value;
        const char16_t *text;
        const char16_t *shown; // without the year suffix
        char qualifier;
    };
    // MAR 899 becomes "03-0899" as text and "03-899" when shown. Padding applies to each year of a
    // range separately, so "BET 950 AND 1010" changes only the first.
    const Case cases[] = {
        {u"945", u"0945", u"945", '1'},
        {u"5", u"0005", u"5", '1'},
        {u"0794", u"0794", u"794", '1'},
        {u"MAR 899", u"03-0899", u"03-899", '1'},
        {u"12 JUN 912", u"12-06-0912", u"12-cze-912", '1'},
        {u"1 JUN 972", u"01-06-0972", u"01-cze-972", '1'},
        {u"1 jun 72", u"01-06-0072", u"01-cze-72", '1'},
        {u"25 MAY 0992", u"25-05-0992", u"25-maj-992", '1'},
        {u"ABT 860", u"około 0860", u"około 860", '7'},
        {u"EST 860", u"około 0860", u"około 860", '7'},
        {u"CAL 860", u"około 0860", u"około 860", '7'},
        {u"Abt. 860", u"około 0860", u"około 860", '7'},
        {u"BEF 945", u"przed 0945", u"przed 945", '2'},
        {u"AFT 950", u"po 0950", u"po 950", '3'},
        {u"TO 999", u"do 0999", u"do 999", '5'},
        {u"FROM 955", u"od 0955", u"od 955", '4'},
        {u"ABT 5 MAY 992", u"około 05-05-0992", u"około 05-maj-992", '7'},
        {u"BEF MAR 899", u"przed 03-0899", u"przed 03-899", '2'},
        {u"BET 900 AND 915", u"0900 - 0915", u"od 900\u00A0r. do 915", '4'},
        {u"FROM 955 TO 963", u"0955 - 0963", u"od 955\u00A0r. do 963", '4'},
        {u"BET 1 JAN 900 AND DEC 915", u"01-01-0900 - 12-0915", u"od 01-sty-900\u00A0r. do 12-915", '4'},
        {u"BET 950 AND 1010", u"0950 - 1010", u"od 950\u00A0r. do 1010", '4'},
        {u"@#DGREGORIAN@ 25 MAY 992", u"25-05-0992", u"25-maj-992", '1'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.value).toStdString());
        const KWData date = ReadGedcomDate(c.value, c.text);
        EXPECT_EQ(date.Qualifier, c.qualifier);
        // R supplies just the suffix at the end, which is why the range rows carry the one after
        // their first year themselves.
        EXPECT_EQ(date.Format(), QString::fromUtf16(c.shown) + R);
    }
    // no year to pad: the qualifier alone
    EXPECT_EQ(GedcomDateToText(QStringLiteral("ABT 0")), QStringLiteral("około 0"));
}

// Ranges of early years, stored and shown.
TEST(KWDataEarlyYears, Ranges)
{
    // Parse accepts the display text as well as the stored form, and both must lead to the same
    // range.
    for (const char *text : {"940 - 950", "#400000940x00000950"}) {
        SCOPED_TRACE(text);
        KWData date;
        date.Parse(QString::fromLatin1(text));
        EXPECT_EQ(date.Qualifier, '4');
        EXPECT_EQ(date.First.Year, 940);
        EXPECT_EQ(date.Second.Year, 950);
        EXPECT_EQ(date.Format(), QStringLiteral("od 940") + R + QStringLiteral(" do 950") + R);
    }
}

// Early dates sort in their place: before later years, and within a year as later years do.
TEST(KWDataEarlyYears, SortInTheirPlace)
{
    // Around 860 the base is 378400: BEF gives 378398, the bare year 378399, MAR 378496, 12 JUN
    // 378604, ABT 378816 and AFT 378817. The next entry, 899, starts at 395559.
    const char16_t *ascending[] = {u"5",        u"BEF 860", u"860",     u"MAR 860", u"12 JUN 860", u"ABT 860",
                                   u"AFT 860",  u"899",     u"1 JAN 900", u"BET 900 AND 915", u"0999",
                                   u"1 JAN 1000", u"BEF 1918"};
    // The key of an empty date, so even the first entry has to sort above it.
    double previous = -2;
    for (const char16_t *value : ascending) {
        SCOPED_TRACE(QString::fromUtf16(value).toStdString());
        KWData date;
        date.FromText(GedcomDateToText(QString::fromUtf16(value)));
        // An unreadable text would leave an empty date, and comparing its key would say nothing
        // about the order.
        ASSERT_FALSE(date.IsEmpty());
        // Strictly greater: two neighbours with equal keys would have no fixed order.
        EXPECT_GT(date.SortKey(), previous);
        previous = date.SortKey();
    }
    KWData date;
    date.FromText(GedcomDateToText(QStringLiteral("12 JUN 912")));
    // 401280 + 192 + 12 = 401484.
    EXPECT_EQ(date.SortKey(), 912 * 440 + 6 * 32 + 12);
    date.FromText(GedcomDateToText(QStringLiteral("ABT 860")));
    EXPECT_EQ(date.SortKey(), 860 * 440 + 416);
}

TEST(KWDataSortKey, Order)
{
    KWData before, exact, day, to, after;
    before.Parse(QStringLiteral("#200001918"));
    exact.Parse(QStringLiteral("#100001918"));
    day.Parse(QStringLiteral("#105031918"));
    to.Parse(QStringLiteral("#500001918"));
    after.Parse(QStringLiteral("#300001918"));
    // The base is 1918 * 440 = 843920. The highest day of a year adds 12 * 32 + 31 = 415, so the
    // 416 for "do" and the 417 for "po" lie just behind 31 December. The lowest key of 1919 is
    // 844358, which leaves the years apart.
    EXPECT_EQ(before.SortKey(), 843918);
    EXPECT_EQ(exact.SortKey(), 843919);
    EXPECT_EQ(to.SortKey(), 844336);
    EXPECT_EQ(after.SortKey(), 844337);
    EXPECT_LT(before.SortKey(), exact.SortKey());
    EXPECT_LT(exact.SortKey(), day.SortKey());
    EXPECT_LT(day.SortKey(), to.SortKey());
    EXPECT_LT(to.SortKey(), after.SortKey());
}

TEST(KWDataParts, SmallOperations)
{
    KWDatePart part;
    part.Month = 5;
    // The month is padded to two digits, while the year below is given without padding.
    EXPECT_EQ(part.MonthText(), QStringLiteral("05"));
    part.Month = 11;
    EXPECT_EQ(part.MonthText(), QStringLiteral("11"));
    part.Year = 12;
    EXPECT_EQ(part.YearText(), QStringLiteral("12"));
    // A year counts as alone only while the month is 0; here the month is still 11.
    EXPECT_FALSE(part.IsYearOnly());
    part.Month = 0;
    EXPECT_TRUE(part.IsYearOnly());

    KWData date;
    date.Parse(QStringLiteral("#312051918"));
    EXPECT_TRUE(date.HasQualifier());
    date.IsNN = true;
    // Clearing a whole date resets the qualifier and the numbers but leaves IsNN and the calendar
    // value. Whether a date is present must therefore be asked of IsEmpty, not of First.Value.
    date.Clear();
    EXPECT_FALSE(date.HasQualifier());
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_TRUE(date.IsNN);
    EXPECT_EQ(date.First.Value, QDate(1918, 5, 12)); // the calendar value stays
    // Clearing a single part does drop its calendar value, unlike clearing the whole date.
    date.First.Clear();
    EXPECT_FALSE(date.First.Value.isValid());
}

TEST(KWDataText, ClampedMid)
{
    const QString text = QStringLiteral("abcdef");
    // Positions count from 1, so 3 starts at "c", and a count past the end is cut to what is
    // there.
    EXPECT_EQ(MidText(text, 3, 100), QStringLiteral("cdef"));
    EXPECT_EQ(MidText(text, 7, 100), QString());
    EXPECT_EQ(MidText(text, 1, -2), QString());
    // The range covers positions -1, 0, 1 and 2. Only the last two exist, so four requested
    // characters give two.
    EXPECT_EQ(MidText(text, -1, 4), QStringLiteral("ab"));
    // A negative length gives an empty text here too, whereas QString::left would return the whole
    // string.
    EXPECT_EQ(LeftText(text, -2), QString());
    EXPECT_EQ(LeftText(text, 2), QStringLiteral("ab"));
}

} // namespace
