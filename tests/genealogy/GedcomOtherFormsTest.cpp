// Dates and code pages of trees written outside GEDCOM's rules: ranges and dual years shown as
// their years, never as a day; forms of one meaning read; the rest counted in the picker's
// message; trees from other countries read in the code page their letters choose.
#include "GenealogyFixture.h"

#include "genealogy/Unitdata.h"
#include "genealogy/_gedcom.h"

namespace {

// Takes a date the whole way: GEDCOM value to the program's own date text, then into KWData, then
// to its display form. The form comes back through the reference. Non-breaking spaces become plain
// ones so that the expected texts can be written with ordinary blanks.
QString Shown(const QString &value, TGedcomDateForm &form)
{
    KWData date;
    date.FromText(GedcomDateToText(value, form));
    return date.Format().replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace

TEST(GedcomDateForms, EachFormShowsWhatTheFileGives)
{
    using Form = TGedcomDateForm;
    struct Case {
        const char *value;
        const char16_t *shown;
        Form form;
    };
    // A second year one above the first makes a dual year, shown as the later one; the short form
    // may cross a century, so 1699/00 gives 1700. A wider gap makes a range, as in 1606/1610, and
    // a second year below the first, 1890/1880, is not read. With dots, a leading four-digit
    // number is the year, otherwise the day comes first: 05.03.1890 is 5 March. A date before the
    // common era loses its day, so 15 MAR 44 B.C. counts as Other while 800 BC is Gedcom.
    const Case cases[] = {
        {"12 MAY 1918", u"12-maj-1918 r.", Form::Gedcom},
        {"ABT 5 MAY 1918", u"około 05-maj-1918 r.", Form::Gedcom},
        {"BET 1700 AND 1710", u"od 1700 r. do 1710 r.", Form::Gedcom},
        // a dual year is its later year; a range of years is no day of its last year
        {"1612/13", u"1613 r.", Form::Other},
        {"1612/1613", u"1613 r.", Form::Other},
        {"11 FEB 1731/32", u"11-lut-1732 r.", Form::Other},
        {"1699/00", u"1700 r.", Form::Other},
        {"1606/1610", u"od 1606 r. do 1610 r.", Form::Other},
        {"1801-1810", u"od 1801 r. do 1810 r.", Form::Other},
        {"FROM 1801-1810", u"od 1801 r. do 1810 r.", Form::Other},
        {"FROM 1612/13", u"od 1613 r.", Form::Other},
        {"ABT 1801-1810", u"od około 1801 r. do 1810 r.", Form::Other},
        {"ABT 1850-1860", u"od około 1850 r. do 1860 r.", Form::Other},
        // forms of one meaning
        {"Friday, 10th June 1921", u"10-cze-1921 r.", Form::Other},
        {"10 November 1880", u"10-lis-1880 r.", Form::Other},
        {"June 10, 1921", u"10-cze-1921 r.", Form::Other},
        {"1815.02.05.", u"05-lut-1815 r.", Form::Other},
        {"1918-05-12", u"12-maj-1918 r.", Form::Other},
        {"25.12.1890", u"25-gru-1890 r.", Form::Other},
        {"BEF March 1901", u"przed 03-1901 r.", Form::Other},
        // years before the common era
        {"ABT 800 B.C.", u"około 800 r. p.n.e.", Form::Gedcom},
        {"800 BC", u"800 r. p.n.e.", Form::Gedcom},
        {"BET 100 B.C. AND 50 B.C.", u"od 100 r. p.n.e. do 50 r. p.n.e.", Form::Gedcom},
        {"15 MAR 44 B.C.", u"44 r. p.n.e.", Form::Other},
        {"05.03.1890", u"05-mar-1890 r.", Form::Other},
        // no date at all, or years that run backwards: not read, and counted
        {"1890/1880", u"", Form::Unread},
        {"(unknown)", u"", Form::Unread},
        {"INT 1900 (about)", u"", Form::Unread},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // Set anew for each row, so the form found for one value cannot pass for that of the next.
        TGedcomDateForm form = Form::Gedcom;
        EXPECT_EQ(Shown(QString::fromUtf8(c.value), form), QString::fromUtf16(c.shown));
        EXPECT_EQ(form, c.form);
    }
}

TEST(GedcomDateForms, YearsBeforeTheCommonEraSortFirst)
{
    KWData bc, early, late;
    bc.FromText(GedcomDateToText(QStringLiteral("ABT 800 B.C.")));
    early.FromText(GedcomDateToText(QStringLiteral("100 BC")));
    late.FromText(GedcomDateToText(QStringLiteral("12 JUN 912")));
    // Before the common era the larger year number is the earlier one, so 800 B.C. must come
    // before 100 BC. A key built from the bare number would turn these two round.
    EXPECT_LT(bc.SortKey(), early.SortKey());
    EXPECT_LT(early.SortKey(), late.SortKey());
    // A date of the common era keeps a key above zero.
    EXPECT_GT(late.SortKey(), 0);
}

class GedcomOtherForms : public GenealogyTest {};

TEST_F(GedcomOtherForms, RangesInAFileAreCountedInThePickersMessage)
{
    gGenealogyData->LoadedFileName.clear();
    ASSERT_TRUE(LoadGenealogyFile(*gGenealogyData, GedcomFixture("year_ranges.ged"), true));
    QStringList births, deaths;
    // Reads the persons that LoadGenealogyFile put into gGenealogyData, so the dates are checked
    // after they have passed from the parsed file into the program's own records.
    for (const KW_Osoba &person : gGenealogyData->Persons) {
        births << person.BirthDate.Format().replace(QChar(0x00A0), QLatin1Char(' '));
        deaths << person.DeathDate.Format().replace(QChar(0x00A0), QLatin1Char(' '));
    }
    EXPECT_EQ(births, (QStringList{QStringLiteral("1613 r."), QStringLiteral("od 1801 r. do 1810 r."),
                                   QStringLiteral("od 1700 r. do 1710 r.")}));
    EXPECT_EQ(deaths, (QStringList{QString(), QStringLiteral("od około 1850 r. do 1860 r."), QString()}));
    // Four dates are shown above but only three are counted, because a range written by GEDCOM's
    // own rules is no other form. The message quotes just the first of them, as the file wrote it.
    EXPECT_EQ(gGedcom->DatesMessage(),
              QStringLiteral("Daty zapisane inaczej niż w GEDCOM, odczytane bez dnia, którego plik nie podaje: 3 "
                             "(pierwsza: „1612/13”)."));

    gGenealogyData->LoadedFileName.clear();
    gGedcom->Clear();
    // One date of each kind. The unread one comes first in the file, yet the message starts with
    // the dates that were read and puts the skipped ones on a second line, each with its own count
    // and first example.
    gGedcom->LoadFromBytes("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n1 BIRT\n2 DATE (unknown)\n"
                           "1 DEAT\n2 DATE Friday, 10th June 1921\n0 TRLR\n");
    gGedcom->Parse();
    EXPECT_EQ(gGedcom->DatesMessage(),
              QStringLiteral("Daty zapisane inaczej niż w GEDCOM, odczytane bez dnia, którego plik nie podaje: 1 "
                             "(pierwsza: „Friday, 10th June 1921”).\n"
                             "Daty, których nie można odczytać, pominięte: 1 (pierwsza: „(unknown)”)."));
    // a file of GEDCOM dates only says nothing
    gGedcom->Clear();
    gGedcom->LoadFromBytes("0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE 12 MAY 1918\n0 TRLR\n");
    gGedcom->Parse();
    // The load before this one left two lines of message, so an empty one also shows that the
    // counts do not carry over to the next file.
    EXPECT_EQ(gGedcom->DatesMessage(), QString());
}

// Trees written on Windows and DOS computers of other countries.
TEST_F(GedcomOtherForms, TreesFromOtherCountriesReadInTheirCodePage)
{
    struct Case {
        const char *file;
        QStringList names;
        QStringList places;
        const char *charset;
        // Empty when the choice of code page needs no word to the user.
        QString message;
    };
    // The declaration alone does not settle the code page: ANSI is read as Windows-1252 for the
    // Danish tree and as Windows-1250 for the Czech one, IBMPC as CP850 or CP852. The Czech
    // header's LANG English does not outweigh the letters either, and the message then mentions
    // it. An empty QString among the places stands for a person without a birthplace.
    const Case cases[] = {
        {"danish_ansi_no_lang.ged",
         {QStringLiteral("Præstegaard Søren"), QStringLiteral("Kjær Mette")},
         {QStringLiteral("Præstø, Danmark"), QStringLiteral("Ærøskøbing")},
         "Windows-1252",
         QStringLiteral("Plik deklaruje kodowanie ANSI (1 CHAR ANSI) i odczytano go w kodowaniu Windows-1252 "
                        "(zachodnioeuropejskim), jak wskazują jego litery.")},
        {"czech_ansi_lang_english.ged",
         {QStringLiteral("Dvořáková Marie"), QStringLiteral("Novák Jiří")},
         {QStringLiteral("Třebíč"), QString()},
         "Windows-1250",
         QStringLiteral("Plik deklaruje kodowanie ANSI (1 CHAR ANSI) i odczytano go w kodowaniu Windows-1250 "
                        "(środkowoeuropejskim), jak wskazują jego litery, choć nagłówek podaje język English "
                        "(1 LANG English).")},
        {"french_ibmpc_cp850.ged",
         {QStringLiteral("Lefèvre Hélène"), QStringLiteral("Ødegård Åse")},
         {QStringLiteral("Genève"), QString()},
         "CP850",
         QStringLiteral("Plik deklaruje kodowanie IBMPC (1 CHAR IBMPC) i odczytano go w kodowaniu CP850 "
                        "(zachodnioeuropejskim), jak wskazują jego litery.")},
        // Polish trees keep reading as before, without a word
        {"polish_ibmpc_cp852.ged", {QStringLiteral("Żółkiewska Łucja")}, {QStringLiteral("Łódź")}, "CP852", QString()},
        {"ansi_1250_polish.ged",
         {QStringLiteral("Śliwińska Józefa"), QStringLiteral("Żółkiewski Zdzisław")},
         {QStringLiteral("Łódź"), QStringLiteral("Będzin")},
         "Windows-1250",
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        gGenealogyData->LoadedFileName.clear();
        ASSERT_TRUE(LoadGenealogyFile(*gGenealogyData, GedcomFixture(c.file), true));
        QStringList names, places;
        for (const KW_Osoba &person : gGenealogyData->Persons) {
            // Display form 3 puts the surname before the given name, which is the order used in
            // the table.
            names << GetPersonDisplayName(person, 3);
            // Added for each person even when empty, so names and places stay in step by index.
            places << person.BirthPlace;
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(places, c.places);
        // Checked besides the names because two code pages may give the same letters for a short
        // text; this shows which one was really chosen.
        EXPECT_EQ(gGedcom->Decoding.Charset, QString::fromLatin1(c.charset));
        EXPECT_EQ(gGedcom->DecodingMessage(), c.message);
    }
}
