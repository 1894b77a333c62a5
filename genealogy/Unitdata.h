#pragma once
// The genealogical date: exact, partial, qualified (before, after, about, from, to), a range of
// two dates, or N.N. for a date nobody knows. Read from the genealogy database's stored form and
// from display texts, shown in Polish words, and turned into a number to sort persons by.

#include <QDate>
#include <QString>
#include <QStringView>

// One part of a date: the day, month and year as given (0 = not given) and the calendar day,
// set only together with all three when they form a valid date (a null QDate: none).
struct KWDatePart {
    QDate Value;
    int Day = 0;
    int Month = 0;
    int Year = 0;

    // From a numeric text by its length: "dd-mm-yyyy", "mm-yyyy" or "yyyy"; the part changes only
    // when every number converts and the date is valid.
    void FromText(const QString &text);
    // Year × 440 + Month × 32 + Day; a year-only part gets the qualifier's offset instead.
    double SortKey(char qualifier) const;
    void Clear();
    // The numbers only; the calendar value stays.
    void ClearNumbers();
    bool IsEmpty() const { return Day == 0 && Month == 0 && Year == 0; }
    bool IsYearOnly() const { return Year != 0 && Month == 0 && Day == 0; }
    // "05" for May, "12" for December.
    QString MonthText() const;
    QString YearText() const;
    // The day form "05-maj-1918" when the calendar value matches the numbers, else "".
    QString DayText() const;
};

class KWData {
public:
    KWDatePart First;
    KWDatePart Second;
    // '1' exact, '2' before, '3' after, '4' from (a range with Second), '5' to, '6' '7' about,
    // '8' '0' from about, '9' to about, 'A' uncertain; any other character means nothing.
    char Qualifier = '1';
    bool IsNN = false;

    // The stored form of the genealogy database: "#" qualifier ddmmyyyy [any character ddmmyyyy],
    // or "#NN#"; any other text is read as a display text.
    void Parse(const QString &text);
    void Parse(QStringView text);
    // A display text such as "przed 1918", "05-1918" or "1900 - 1910". IsNN is not touched.
    void FromText(const QString &text);
    // The character of a qualifier word ("przed", "około", "~", ...); false for any other word.
    static bool QualifierFromWord(const QString &word, char &qualifier);

    // Polish display text: "przed 1918 r.", "05-maj-1918 r.", "od 1900 r. do 1910 r.", "N.N.".
    QString Format() const;
    QString QualifierText() const;
    QString RangeText() const;
    // -1 for N.N., -2 for an empty date, else the first part's key.
    double SortKey() const;

    // Numbers of both parts and the qualifier; IsNN and the calendar values stay.
    void Clear();
    bool IsEmpty() const { return First.IsEmpty(); }
    bool HasQualifier() const { return Qualifier != '1'; }
};

// The 1-based "from character n, at most count characters" of the date texts, clamped: a start
// before the text begins at its first character, a count below 1 gives "".
QString MidText(const QString &text, qsizetype from, qsizetype count);
// At most count characters from the start; a count below 1 gives "" (never the whole text).
QString LeftText(const QString &text, qsizetype count);
// A whole decimal number as XmlSupport::ParseInt reads it: optional sign, blanks around.
bool TextToInt(QStringView text, int &value);

// The text " r." after a year, its blank a no-break space.
QString YearSuffix();

// The value of a GEDCOM DATE line as a display text that KWData::FromText reads back:
// "ABT 5 MAY 1918" gives "około 05-05-1918", "BET 1900 AND 1910" gives "1900 - 1910".
// What it does not read comes back in capitals; a four-character value that is no number gives "".
QString GedcomDateToText(const QString &value);
// How a GEDCOM date was read: in a GEDCOM form; in another form that means one date or range
// ("1801-1810", "10 November 1880", "1815.02.05.", a dual year), read without inventing a day;
// or not at all (a phrase, an order of day and month that nothing tells).
enum class TGedcomDateForm { Gedcom, Other, Unread };
QString GedcomDateToText(const QString &value, TGedcomDateForm &form);
// The same for a value of the plain form "5 MAR 1918" or "05 mar 1918" ("05-03-1918"); false, text
// untouched, for any other form.
bool PlainGedcomDateToText(QStringView value, QString &text);
