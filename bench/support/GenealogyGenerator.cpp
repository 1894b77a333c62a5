#include "support/GenealogyGenerator.h"

#include <cstdint>
#include <random>
#include <string>

namespace {

const char *const kMaleNames[] = {"Jan", "Stanisław", "Józef", "Władysław", "Łukasz", "Piotr", "Andrzej",
                                  "Kazimierz", "Zbigniew", "Mieczysław", "Tomasz", "Krzysztof"};
const char *const kFemaleNames[] = {"Maria", "Anna", "Zofia", "Jadwiga", "Łucja", "Małgorzata", "Lucyna",
                                    "Agnieszka", "Bożena", "Halina", "Ewa", "Krystyna"};
const char *const kSurnameStems[] = {"Kowalsk", "Nowack", "Wiśniewsk", "Wójcick", "Kamińsk", "Lewandowsk",
                                     "Zielińsk", "Szymańsk", "Woźniack", "Dąbrowsk", "Kozłowsk", "Jankowsk",
                                     "Mazurkiewicz", "Krawczyk", "Piotrowsk", "Grabowsk", "Pawłowsk", "Michalsk",
                                     "Król", "Żak", "Ślusarczyk", "Łuczak", "Nowak", "Wieczorek"};
const char *const kPlaces[] = {"Łódź", "Kraków", "Warszawa", "Poznań", "Gdańsk", "Wrocław", "Lublin",
                               "Białystok", "Rzeszów", "Zielona Góra", "Częstochowa", "Świnoujście",
                               "Żyrardów", "Sieradz", "Kalisz", "Łęczyca"};
const char kQualifiers[] = "1234567890A9";

class Generator {
public:
    Generator(int persons, unsigned seed)
        : persons_(persons)
        , random_(seed)
    {
    }

    QByteArray Make();

private:
    // the same numbers on every platform: no distributions, only the engine's output
    uint32_t Next(uint32_t bound) { return uint32_t(random_() % bound); }
    template <size_t N>
    const char *Pick(const char *const (&items)[N])
    {
        return items[Next(N)];
    }
    static void Attr(std::string &out, const char *name, const std::string &value)
    {
        out += ' ';
        out += name;
        out += "=\"";
        out += value;
        out += '"';
    }
    static std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
    std::string Surname(bool female);
    std::string StoredDate(int baseYear);
    void Person(std::string &out, int index);
    void Family(std::string &out, int index);

    int persons_;
    std::mt19937 random_;
};

std::string Generator::Surname(bool female)
{
    std::string stem = Pick(kSurnameStems);
    const char last = stem.back();
    if (last == 'k' && stem.size() > 2 && stem.compare(stem.size() - 2, 2, "sk") == 0)
        return stem + (female ? "a" : "i");
    if (stem.size() > 2 && stem.compare(stem.size() - 2, 2, "ck") == 0)
        return stem + (female ? "a" : "i");
    return stem;
}

// Every form the database stores: mostly exact days, then partial, qualified, N.N., ranges and a
// few that do not read.
std::string Generator::StoredDate(int baseYear)
{
    const int year = baseYear + int(Next(40));
    const int month = 1 + int(Next(12));
    const int day = 1 + int(Next(28));
    const uint32_t form = Next(100);
    if (form < 45)
        return "#1" + Two(day) + Two(month) + std::to_string(year);
    if (form < 60)
        return "#100" + Two(month) + std::to_string(year);
    if (form < 80)
        return std::string("#") + kQualifiers[Next(sizeof kQualifiers - 1)] + "0000" + std::to_string(year);
    if (form < 85)
        return "#NN#";
    if (form < 93) {
        const char qualifier = "480"[Next(3)];
        return std::string("#") + qualifier + "0000" + std::to_string(year) + "x" + Two(day) + Two(month)
               + std::to_string(year + 1 + int(Next(5)));
    }
    if (form < 96)
        return "#131" + Two(4 + 2 * int(Next(4))) + std::to_string(year); // 31 of a 30-day month
    if (form < 98)
        return "#1ab" + Two(month) + std::to_string(year);
    return "#500000000";
}

void Generator::Person(std::string &out, int index)
{
    const int id = index + 1;
    // families take three persons each: husband, wife and one more
    const int sex = index % 3 == 0 ? 1 : (index % 3 == 1 ? 0 : int(Next(3)));
    const bool female = sex == 0;
    out += "    <Osoba";
    Attr(out, "ID", std::to_string(id));
    std::string given = female ? Pick(kFemaleNames) : Pick(kMaleNames);
    if (Next(4) == 0)
        given += std::string(" ") + (female ? Pick(kFemaleNames) : Pick(kMaleNames));
    Attr(out, "ImiePierwsze", given);
    const std::string surname = Surname(female);
    Attr(out, "Nazwisko", surname);
    if (female && Next(10) < 4)
        Attr(out, "Rodowe", Next(5) == 0 ? surname : Surname(true));
    if (Next(10) < 9)
        Attr(out, "Dataur", StoredDate(1850));
    Attr(out, "Miejsceur", Pick(kPlaces));
    const bool deceased = Next(10) < 6;
    Attr(out, "Zmarla", deceased ? "1" : "0");
    if (deceased && Next(10) < 8) {
        Attr(out, "Datazg", StoredDate(1900));
        Attr(out, "Miejscezg", Pick(kPlaces));
        if (Next(2) == 0)
            Attr(out, "Miejscepochowku", std::string("Cmentarz, ") + Pick(kPlaces));
    }
    const uint32_t identifier = Next(20);
    Attr(out, "Identyfikator", identifier == 0 ? "" : identifier == 1 ? "b/n" : std::to_string(1 + Next(999999)));
    Attr(out, "Plec", std::to_string(sex));
    const int family = index / 3;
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
    if (index % 2 == 0)
        Attr(out, "IdZdjecieDomyslne", std::to_string(100000 + id));
    if (Next(5) == 0)
        Attr(out, "Telefon", "42 " + std::to_string(100 + Next(900)) + " " + std::to_string(10 + Next(90)));
    if (Next(6) == 0)
        Attr(out, "Dataimienin", Next(3) == 0 ? " - " : Two(1 + int(Next(28))) + "-" + Two(1 + int(Next(12))));
    if (Next(8) == 0)
        Attr(out, "Zawodwykonywany", Next(2) ? "nauczyciel" : "rolnik");
    if (Next(10) == 0)
        Attr(out, "Notatki", "Wspomnienia &quot;z wojny&quot; &amp; listy");
    if (Next(20) == 0)
        Attr(out, "Tytul", "");
    out += "/>\n";
}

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
    if (Next(4) == 0) {
        Attr(out, "END_D", StoredDate(1900));
        Attr(out, "END_P", Pick(kPlaces));
    }
    const int children = int(Next(5));
    Attr(out, "DZI", std::to_string(children));
    for (int k = 1; k <= children; ++k) {
        const std::string name = "DZI_" + std::to_string(k);
        Attr(out, name.c_str(), std::to_string(1 + int(Next(uint32_t(persons_)))));
        if (Next(15) == 0)
            Attr(out, (name + "_ADOP").c_str(), "1");
    }
    out += "/>\n";
}

QByteArray Generator::Make()
{
    std::string out;
    out.reserve(size_t(persons_) * 420);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaKW8 Wersja=\"8\">\n  <Osoby>\n";
    for (int i = 0; i < persons_; ++i)
        Person(out, i);
    out += "  </Osoby>\n  <Rodziny>\n";
    for (int f = 0; f < persons_ / 3; ++f)
        Family(out, f);
    out += "  </Rodziny>\n  <Zdjecia>\n";
    for (int i = 0; i < persons_; i += 2) {
        const int id = i + 1;
        out += "    <Zdjecie ID=\"" + std::to_string(100000 + id) + "\" Plik=\"C:\\Genealogia\\Zdjecia\\osoba_"
               + std::to_string(id) + ".jpg\"/>\n";
    }
    out += "  </Zdjecia>\n</BazaKW8>\n";
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace

QByteArray GenerateGenealogyFile(int personCount, unsigned seed)
{
    return Generator(personCount, seed).Make();
}
