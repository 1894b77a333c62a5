/*
 * Writes two kinds of made-up family files in memory: an XML database and a GEDCOM file. Both
 * generators draw their names and numbers from RandomNames, write the persons first, then the
 * families, and last the records that persons point to. Nothing is looked up on the way: numbers
 * are worked out from the index, so the arithmetic in the person and family methods has to agree.
 * The GEDCOM side can also fill a tally of what it wrote, for a caller to compare with.
 */
#include "support/GenealogyGenerator.h"

#include <cstdint>
#include <random>
#include <string>

namespace {

const char *const kMaleNames[] = {"Jan", "Stanisław", "Józef", "Władysław", "Łukasz", "Piotr", "Andrzej",
                                  "Kazimierz", "Zbigniew", "Mieczysław", "Tomasz", "Krzysztof"};
const char *const kFemaleNames[] = {"Maria", "Anna", "Zofia", "Jadwiga", "Łucja", "Małgorzata", "Lucyna",
                                    "Agnieszka", "Bożena", "Halina", "Ewa", "Krystyna"};
// Stems that end in "sk" or "ck" get their last letter from Surname; the others are whole
// surnames.
const char *const kSurnameStems[] = {"Kowalsk", "Nowack", "Wiśniewsk", "Wójcick", "Kamińsk", "Lewandowsk",
                                     "Zielińsk", "Szymańsk", "Woźniack", "Dąbrowsk", "Kozłowsk", "Jankowsk",
                                     "Mazurkiewicz", "Krawczyk", "Piotrowsk", "Grabowsk", "Pawłowsk", "Michalsk",
                                     "Król", "Żak", "Ślusarczyk", "Łuczak", "Nowak", "Wieczorek"};
const char *const kPlaces[] = {"Łódź", "Kraków", "Warszawa", "Poznań", "Gdańsk", "Wrocław", "Lublin",
                               "Białystok", "Rzeszów", "Zielona Góra", "Częstochowa", "Świnoujście",
                               "Żyrardów", "Sieradz", "Kalisz", "Łęczyca"};
// One character is drawn at a time. The array also holds the terminating zero, which StoredDate
// keeps out of the draw by subtracting one from its size.
const char kQualifiers[] = "1234567890A9";

// The random choices both generators make.
class RandomNames {
protected:
    explicit RandomNames(unsigned seed)
        : random_(seed)
    {
    }
    // the same numbers on every platform: no distributions, only the engine's output
    uint32_t Next(uint32_t bound) { return uint32_t(random_() % bound); }
    // The length comes from the array's type, so a longer list needs no change here, though it
    // alters the output for a given seed.
    template <size_t N>
    const char *Pick(const char *const (&items)[N])
    {
        return items[Next(N)];
    }
    // A surname of the stems, "-ski" / "-ska" by sex.
    std::string Surname(bool female)
    {
        // "Kowalsk" becomes "Kowalski" or "Kowalska" and "Nowack" becomes "Nowacki" or "Nowacka",
        // while "Nowak" stays the same for both sexes. The size is tested first because the
        // comparison starts two bytes before the end.
        std::string stem = Pick(kSurnameStems);
        if (stem.size() > 2 && (stem.compare(stem.size() - 2, 2, "sk") == 0 || stem.compare(stem.size() - 2, 2, "ck") == 0))
            return stem + (female ? "a" : "i");
        return stem;
    }

private:
    // Every draw moves this on, so one more or one less changes everything written after it.
    std::mt19937 random_;
};

// Writes the XML file. Persons are taken in threes, and each full three has one family, so there
// are persons_ / 3 families.
class Generator : RandomNames {
public:
    Generator(int persons, unsigned seed)
        : RandomNames(seed)
        , persons_(persons)
    {
    }

    QByteArray Make();

private:
    // Adds the value as it is, so text with quotes, "&" or "<" must arrive already escaped, as the
    // Notatki value does.
    static void Attr(std::string &out, const char *name, const std::string &value)
    {
        out += ' ';
        out += name;
        out += "=\"";
        out += value;
        out += '"';
    }
    static std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
    std::string StoredDate(int baseYear);
    void Person(std::string &out, int index);
    void Family(std::string &out, int index);

    int persons_;
};

// Every form the database stores: mostly exact days, then partial, qualified, N.N., ranges and a
// few that do not read.
std::string Generator::StoredDate(int baseYear)
{
    // Year, month and day are drawn for every date, even for forms that leave them out. Days stop
    // at 28, so that they exist in every month.
    const int year = baseYear + int(Next(40));
    const int month = 1 + int(Next(12));
    const int day = 1 + int(Next(28));
    // A percentage: the limits below are running totals, so the exact days take 45 in 100 and the
    // next form 60 - 45 = 15.
    const uint32_t form = Next(100);
    // 7 March 1861 gives "#107031861".
    if (form < 45)
        return "#1" + Two(day) + Two(month) + std::to_string(year);
    // The day is written as 00: March 1861 gives "#100031861".
    if (form < 60)
        return "#100" + Two(month) + std::to_string(year);
    if (form < 80)
        return std::string("#") + kQualifiers[Next(sizeof kQualifiers - 1)] + "0000" + std::to_string(year);
    if (form < 85)
        return "#NN#";
    // A range ends one to five years after its first year, so it never runs backwards. With
    // qualifier 4, the year 1861 and a last draw of 2, it reads "#400001861x07031864".
    if (form < 93) {
        const char qualifier = "480"[Next(3)];
        return std::string("#") + qualifier + "0000" + std::to_string(year) + "x" + Two(day) + Two(month)
               + std::to_string(year + 1 + int(Next(5)));
    }
    if (form < 96)
        return "#131" + Two(4 + 2 * int(Next(4))) + std::to_string(year); // 31 of a 30-day month
    // Letters stand where the day's digits belong, so this one cannot be read as a day.
    if (form < 98)
        return "#1ab" + Two(month) + std::to_string(year);
    return "#500000000";
}

// Writes one Osoba element. Most optional attributes depend on a draw of their own, so persons
// differ in which ones they have.
void Generator::Person(std::string &out, int index)
{
    const int id = index + 1;
    // families take three persons each: husband, wife and one more
    const int sex = index % 3 == 0 ? 1 : (index % 3 == 1 ? 0 : int(Next(3)));
    // Sex 0 is female and 1 male; the third person of a family may also get 2, and is then named
    // from the male list.
    const bool female = sex == 0;
    out += "    <Osoba";
    Attr(out, "ID", std::to_string(id));
    std::string given = female ? Pick(kFemaleNames) : Pick(kMaleNames);
    if (Next(4) == 0)
        given += std::string(" ") + (female ? Pick(kFemaleNames) : Pick(kMaleNames));
    Attr(out, "ImiePierwsze", given);
    // Kept in a variable because Rodowe repeats it for one in five of the women who have that
    // attribute.
    const std::string surname = Surname(female);
    Attr(out, "Nazwisko", surname);
    if (female && Next(10) < 4)
        Attr(out, "Rodowe", Next(5) == 0 ? surname : Surname(true));
    if (Next(10) < 9)
        Attr(out, "Dataur", StoredDate(1850));
    Attr(out, "Miejsceur", Pick(kPlaces));
    // Two in ten of the deceased have neither a date nor a place of death. Births start from 1850
    // to 1889 and deaths from 1900 on, so the readable years stay in order.
    const bool deceased = Next(10) < 6;
    Attr(out, "Zmarla", deceased ? "1" : "0");
    if (deceased && Next(10) < 8) {
        Attr(out, "Datazg", StoredDate(1900));
        Attr(out, "Miejscezg", Pick(kPlaces));
        if (Next(2) == 0)
            Attr(out, "Miejscepochowku", std::string("Cmentarz, ") + Pick(kPlaces));
    }
    // One in twenty is empty and one in twenty reads "b/n". The numbers are drawn independently,
    // so two persons can share one.
    const uint32_t identifier = Next(20);
    Attr(out, "Identyfikator", identifier == 0 ? "" : identifier == 1 ? "b/n" : std::to_string(1 + Next(999999)));
    Attr(out, "Plec", std::to_string(sex));
    const int family = index / 3;
    // Only husband and wife point to a family, and only when their three is complete: of 10
    // persons the last has index 9 and family 3, which is not below 10 / 3 = 3, so it gets no ROD.
    if (index % 3 != 2 && family < persons_ / 3) {
        if (Next(10) == 0) {
            Attr(out, "ROD", "2");
            Attr(out, "ROD_1", std::to_string(family + 1));
            Attr(out, "ROD_2", std::to_string(int(Next(uint32_t(persons_ / 3 + 1))) + 1));
        } else {
            Attr(out, "ROD", "1");
            Attr(out, "ROD_1", std::to_string(family + 1));
        }
    }
    // Must pick the same persons as the picture loop in Make, which steps by two from index 0.
    // Index 4 has ID 5 and refers to picture 100005.
    if (index % 2 == 0)
        Attr(out, "IdZdjecieDomyslne", std::to_string(100000 + id));
    if (Next(5) == 0)
        Attr(out, "Telefon", "42 " + std::to_string(100 + Next(900)) + " " + std::to_string(10 + Next(90)));
    if (Next(6) == 0)
        Attr(out, "Dataimienin", Next(3) == 0 ? " - " : Two(1 + int(Next(28))) + "-" + Two(1 + int(Next(12))));
    if (Next(8) == 0)
        Attr(out, "Zawodwykonywany", Next(2) ? "nauczyciel" : "rolnik");
    // Written with entities, since Attr does not escape.
    if (Next(10) == 0)
        Attr(out, "Notatki", "Wspomnienia &quot;z wojny&quot; &amp; listy");
    // An attribute that is present but empty, which differs from a missing one.
    if (Next(20) == 0)
        Attr(out, "Tytul", "");
    out += "/>\n";
}

// Family k joins the persons 3k + 1 and 3k + 2, the same two that Person links to it: index 2
// gives 7 and 8. Both exist, because Make asks only for full threes.
void Generator::Family(std::string &out, int index)
{
    out += "    <Rodzina";
    Attr(out, "ID", std::to_string(index + 1));
    Attr(out, "Maz", std::to_string(3 * index + 1));
    Attr(out, "Zona", std::to_string(3 * index + 2));
    Attr(out, "TYPE_F", std::to_string(Next(3)));
    if (Next(3) == 0)
        Attr(out, "SK_N", "Ślub kościelny");
    Attr(out, "SK_D", StoredDate(1870));
    Attr(out, "SK_P", Pick(kPlaces));
    Attr(out, "END", std::to_string(Next(3)));
    // Drawn apart from END, so the two do not depend on each other.
    if (Next(4) == 0) {
        Attr(out, "END_D", StoredDate(1900));
        Attr(out, "END_P", Pick(kPlaces));
    }
    const int children = int(Next(5));
    // The count goes first and the children follow as DZI_1, DZI_2 and so on, without gaps.
    Attr(out, "DZI", std::to_string(children));
    for (int k = 1; k <= children; ++k) {
        const std::string name = "DZI_" + std::to_string(k);
        // Any person of the file can be drawn, so a child may occur twice or in several families.
        Attr(out, name.c_str(), std::to_string(1 + int(Next(uint32_t(persons_)))));
        if (Next(15) == 0)
            Attr(out, (name + "_ADOP").c_str(), "1");
    }
    out += "/>\n";
}

QByteArray Generator::Make()
{
    std::string out;
    // An estimate of the bytes per person that saves repeated regrowth; a wrong guess costs time
    // but does no harm to the result.
    out.reserve(size_t(persons_) * 420);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaKW8 Wersja=\"8\">\n  <Osoby>\n";
    for (int i = 0; i < persons_; ++i)
        Person(out, i);
    out += "  </Osoby>\n  <Rodziny>\n";
    for (int f = 0; f < persons_ / 3; ++f)
        Family(out, f);
    out += "  </Rodziny>\n  <Zdjecia>\n";
    // One record for each picture that the persons refer to, with the same 100000 + ID.
    for (int i = 0; i < persons_; i += 2) {
        const int id = i + 1;
        out += "    <Zdjecie ID=\"" + std::to_string(100000 + id) + "\" Plik=\"C:\\Genealogia\\Zdjecia\\osoba_"
               + std::to_string(id) + ".jpg\"/>\n";
    }
    out += "  </Zdjecia>\n</BazaKW8>\n";
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace

// A new generator for every call, so no draws carry over from an earlier file.
QByteArray GenerateGenealogyFile(int personCount, unsigned seed)
{
    return Generator(personCount, seed).Make();
}

namespace {

// Dates as GEDCOM writes them, every form the reader turns into text.
const char *const kGedcomMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Writes the GEDCOM file. Persons are taken in fives here, the first two being the spouses of a
// family.
class GedcomGenerator : RandomNames {
public:
    // Two families for every five persons, more than there are couples. 100 persons give 40
    // families: the one with index 19 has spouses 96 and 97, and those from index 20 on have none.
    GedcomGenerator(int persons, unsigned seed, GeneratedGedcom *written)
        : RandomNames(seed)
        , persons_(persons)
        , families_(persons * 2 / 5)
        , written_(written)
    {
    }

    QByteArray Make();

private:
    static std::string Xref(char kind, int number) { return std::string("@") + kind + std::to_string(number) + "@"; }
    std::string Date(int baseYear);
    void Event(std::string &out, const char *tag, int baseYear, bool withSource);
    void Person(std::string &out, int index);
    void Family(std::string &out, int index);

    int persons_;
    int families_;
    // Belongs to the caller and may be null, in which case nothing is tallied.
    GeneratedGedcom *written_;
    // Counts the picture records that persons have referred to; Make writes that many once the
    // persons are done.
    int pictureRecords_ = 0;
};

std::string GedcomGenerator::Date(int baseYear)
{
    const int year = baseYear + int(Next(40));
    const std::string month = kGedcomMonths[Next(12)];
    const std::string day = std::to_string(1 + Next(28));
    const std::string y = std::to_string(year);
    // Four draws in 14 give an exact day and one each the other forms. The last is split between
    // an open "TO" and a phrase in brackets that holds no date.
    switch (Next(14)) {
    case 0: case 1: case 2: case 3: return day + " " + month + " " + y;
    case 4: return month + " " + y;
    case 5: return y;
    case 6: return "ABT " + y;
    case 7: return "BEF " + day + " " + month + " " + y;
    case 8: return "AFT " + month + " " + y;
    case 9: return "CAL " + y;
    case 10: return "EST " + y;
    case 11: return "BET " + y + " AND " + std::to_string(year + 5);
    case 12: return "FROM " + month + " " + y + " TO " + std::to_string(year + 3);
    default: return Next(2) ? "TO " + y : "(wg relacji rodziny)";
    }
}

// The leading numbers are nesting levels: date, place and source lie under the event, and page,
// quality and data under the source.
void GedcomGenerator::Event(std::string &out, const char *tag, int baseYear, bool withSource)
{
    out += std::string("1 ") + tag + "\n";
    out += "2 DATE " + Date(baseYear) + "\n";
    out += std::string("2 PLAC ") + Pick(kPlaces) + "\n";
    if (withSource) {
        // The bound must match the number of source records in Make, or the reference leads
        // nowhere.
        out += "2 SOUR " + Xref('S', 1 + int(Next(20))) + "\n";
        out += "3 PAGE s. " + std::to_string(1 + Next(300)) + "\n";
        out += "3 QUAY " + std::to_string(Next(4)) + "\n";
        out += "3 DATA\n4 DATE " + Date(1990) + "\n";
    }
}

void GedcomGenerator::Person(std::string &out, int index)
{
    const int id = index + 1;
    // the first two persons of every five are a family's husband and wife
    const int role = index % 5;
    // The first two must be a man and a woman, because Family names them as husband and wife by
    // number alone.
    const int sex = role == 0 ? 1 : (role == 1 ? 0 : int(Next(3)));
    const bool female = sex == 0;
    out += "0 " + Xref('I', id) + " INDI\n";
    std::string given = female ? Pick(kFemaleNames) : Pick(kMaleNames);
    if (Next(4) == 0)
        given += std::string(" ") + (female ? Pick(kFemaleNames) : Pick(kMaleNames));
    const std::string surname = Surname(female);
    out += "1 NAME " + given + " /" + surname + "/\n";
    out += "2 GIVN " + given + "\n2 SURN " + surname + "\n";
    // Limited to wives, whereas the second NAME below can go to any woman.
    if (female && role == 1 && Next(3) == 0)
        out += "2 _MARNM " + Surname(true) + "\n";
    if (female && Next(5) == 0)
        out += "1 NAME " + given + " /" + Surname(true) + "/\n2 TYPE MAIDEN\n";
    out += std::string("1 SEX ") + (sex == 0 ? "F" : sex == 1 ? "M" : "U") + "\n";
    if (Next(10) < 9)
        Event(out, "BIRT", 1850, Next(3) == 0);
    if (Next(3) == 0)
        Event(out, Next(2) ? "CHR" : "BAPM", 1850, false);
    const bool deceased = Next(10) < 6;
    if (deceased) {
        // The others only have "Y", which states the death without a date or a place.
        if (Next(10) < 8)
            Event(out, "DEAT", 1900, Next(4) == 0);
        else
            out += "1 DEAT Y\n";
        if (Next(2) == 0)
            Event(out, "BURI", 1900, false);
    }
    if (Next(6) == 0)
        Event(out, "CENS", 1920, false);
    out += std::string("1 OCCU ") + (female ? "nauczycielka" : "rolnik") + "\n";
    if (Next(4) == 0) {
        // CONT starts a new line and CONC continues the current one. The second blank after CONC
        // belongs to the text and keeps "parafialnych" and "i" apart.
        out += "1 NOTE Zapiski rodzinne o osobie " + std::to_string(id) + ",\n";
        out += "2 CONT spisane z ksiąg parafialnych\n2 CONC  i wspomnień.\n";
    }
    // Set by either kind of picture, so that a person who has both is counted once.
    bool withPicture = false;
    if (Next(2) == 0) {
        out += "1 OBJE\n2 FILE foto/osoba_" + std::to_string(id) + ".jpg\n2 FORM jpg\n2 TITL Zdjęcie\n";
        withPicture = true;
    }
    // The numbers are handed out here, ahead of the records themselves. The first such person gets
    // P1 and P2, with P2 as the primary picture.
    if (Next(50) == 0) {
        const int first = ++pictureRecords_;
        const int second = ++pictureRecords_;
        out += "1 PICTURES " + Xref('P', first) + "," + Xref('P', second) + "\n2 PRIMARY " + Xref('P', second) + "\n";
        withPicture = true;
    }
    if (written_) {
        ++written_->Persons;
        written_->Deceased += deceased ? 1 : 0;
        written_->WithPicture += withPicture ? 1 : 0;
    }
}

void GedcomGenerator::Family(std::string &out, int index)
{
    const int id = index + 1;
    // family k: persons 5k+1 and 5k+2 when they exist, children drawn from the persons after them
    GeneratedGedcomFamily family;
    out += "0 " + Xref('F', id) + " FAM\n";
    const int husband = 5 * index + 1;
    // A spouse beyond the last person is left out of the file and of the tally alike, so the two
    // stay comparable.
    if (husband <= persons_) {
        out += "1 HUSB " + Xref('I', husband) + "\n";
        family.Husband = QString::fromStdString(Xref('I', husband));
    }
    if (husband + 1 <= persons_) {
        out += "1 WIFE " + Xref('I', husband + 1) + "\n";
        family.Wife = QString::fromStdString(Xref('I', husband + 1));
    }
    const int children = int(Next(5));
    for (int k = 0; k < children; ++k) {
        // Drawn from the whole file, so the same child can come up twice; the tally then lists it
        // twice too, in file order.
        const int child = 1 + int(Next(uint32_t(persons_)));
        out += "1 CHIL " + Xref('I', child) + "\n";
        family.Children.append(QString::fromStdString(Xref('I', child)));
    }
    if (Next(10) < 8)
        Event(out, "MARR", 1870, Next(4) == 0);
    if (Next(15) == 0)
        Event(out, "DIV", 1890, false);
    if (written_)
        written_->Families.push_back(family);
}

QByteArray GedcomGenerator::Make()
{
    std::string out;
    out.reserve(size_t(persons_) * 500);
    // The UTF-8 byte order mark, which has to be the very first thing in the file.
    out += "\xEF\xBB\xBF";
    out += "0 HEAD\n1 SOUR Trovanta\n2 NAME Generator\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n"
           "1 CHAR UTF-8\n1 LANG Polish\n";
    for (int i = 0; i < persons_; ++i)
        Person(out, i);
    for (int f = 0; f < families_; ++f)
        Family(out, f);
    // Written whether or not an event cites them; the 20 is the bound that Event draws from.
    for (int s = 1; s <= 20; ++s) {
        out += "0 " + Xref('S', s) + " SOUR\n1 TITL Księga metrykalna " + std::to_string(s) + "\n";
        out += "1 AUTH Parafia\n1 TEXT Wypis z księgi\n2 CONT strona druga\n2 CONC  ciąg dalszy\n";
    }
    // Has to follow the persons, since the count is complete only after the last of them.
    for (int p = 1; p <= pictureRecords_; ++p)
        out += "0 " + Xref('P', p) + " Picture\n1 PATH [#]\\zdjecie_" + std::to_string(p) + ".jpg\n1 NAME Zdjęcie\n";
    out += "0 TRLR\n";
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace

QByteArray GenerateGedcom(int personCount, unsigned seed, GeneratedGedcom *written)
{
    // Cleared first because the generator only adds to it; a structure used for a second file
    // would otherwise hold the sums of both.
    if (written)
        *written = GeneratedGedcom();
    return GedcomGenerator(personCount, seed, written).Make();
}
