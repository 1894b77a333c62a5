/*
 * Builds a catalogue as one UTF-8 string: the module and attribute definitions, then an element
 * per object, then the groupings. The random choices all draw from a single Random seeded at the
 * start, so adding, dropping or moving a draw shifts the ones after it. The helpers append to the
 * string they are given and escape nothing, so texts must stay free of quotes, ampersands and
 * angle brackets. F_n of an object is the value for the definition with ID n.
 */
#include "support/XmlCatalogueGenerator.h"

#include <cstdio>
#include <string>

namespace {

// A linear congruential generator in plain unsigned arithmetic; the distributions of the standard
// library may differ between implementations.
class Random {
public:
    // The product wraps in unsigned arithmetic before it is widened; seed 0 gives State 1.
    explicit Random(unsigned seed) : State(seed * 2654435761u + 1) {}
    unsigned Next()
    {
        State = State * 6364136223846793005ULL + 1442695040888963407ULL;
        // The high bits of such a generator are the better mixed ones. The shift leaves 31 of the
        // 64, so the result stays below 2147483648.
        return unsigned(State >> 33);
    }
    // Gives 0 to n - 1; n must not be 0.
    unsigned Below(unsigned n) { return Next() % n; }

private:
    unsigned long long State;
};

const char *const kWords[] = {"złoty", "srebrny", "moneta", "Gdańsk", "Kraków", "Warszawa", "rzadki", "obiegowy",
                              "mennica", "wydanie", "pierwsze", "kolekcja", "żółty", "źródło", "ćwierć", "łączony",
                              "książka", "okładka", "pocztówka", "widok", "znaczek", "banknot", "seria", "nominał"};
// Follows the list, 24 words at present, so a word can be added without touching Words.
constexpr int kWordCount = int(sizeof kWords / sizeof kWords[0]);

struct Module {
    const char *code;
    const char *name;
    const char *single;
};
const Module kModules[] = {{"monety", "Monety", "Moneta"},
                           {"banknoty", "Banknoty", "Banknot"},
                           {"ksiazki", "Książki", "Książka"},
                           {"pocztowki", "Pocztówki", "Pocztówka"}};

// user attributes 1001..1008 of every module: type per position
const char *const kUserTypes[] = {"TEXT", "TEXT", "LN", "LR", "PRICE", "DATE", "TN", "MEMO"};

// Appends to what is there and puts blanks only between its own words, so callers clear their text
// first. A word may come up twice.
void Words(std::string &out, Random &random, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        out += kWords[random.Below(kWordCount)];
    }
}

void Attr(std::string &out, const char *name, const std::string &value)
{
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

// type goes through std::string because comparing the bare pointers would compare addresses. LR
// and PRICE get two decimals, other types none.
void Definition(std::string &out, int id, const char *name, const char *group, const char *type, int onList)
{
    out += "\t\t\t\t<Item ID=\"" + std::to_string(id) + "\" Name=\"" + name + "\" Group=\"" + group + "\" Type=\"" + type
           + "\" Precision=\"" + (std::string(type) == "LR" || std::string(type) == "PRICE" ? "2" : "0")
           + "\" Width=\"100\" OnList=\"" + std::to_string(onList)
           + "\" Align=\"L\" Lookup=\"0\" MemoNumLines=\"3\" Unique=\"0\" Dictionary=\"0\" DictionaryValue=\"\" "
             "ComplexAtr1=\"-1\" ComplexAtr2=\"-1\" ComplexAtr3=\"-1\" Common=\"false\" SubTitle=\"false\" "
             "ImportCode=\"\" ImportPrice=\"\"/>\n";
}

// Day first, as in 07-11-1983. Days stop at 28 so that the date exists in every month; years run
// from 1950 to 2024. Ten characters and the closing zero fit the buffer.
std::string Date(Random &random)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04u", 1 + random.Below(28), 1 + random.Below(12),
                  1950 + random.Below(75));
    return text;
}

} // namespace

QByteArray GenerateXmlCatalogue(int objectCount, unsigned seed)
{
    Random random(seed);
    std::string out;
    // Saves repeated copying while the string grows: 100,000 objects reserve 64,065,536 bytes. The
    // conversion comes before the multiplication, which as int would overflow at a few million
    // objects.
    out.reserve(size_t(objectCount) * 640 + 65536);
    // The ID equals the highest object number written below: three objects are numbered 100001 to
    // 100003 and this gives 100003.
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Database ID=\"" + std::to_string(100000 + objectCount)
           + "\">\n\t<Types>\n";
    const char *fixedNames[] = {"Nazwa", "ID", "Opis", "Słowa kluczowe"};
    for (const Module &module : kModules) {
        out += std::string("\t\t<Type Code=\"") + module.code + "\" Name=\"" + module.name + "\" NameSingle=\""
               + module.single + "\" Countable=\"2\" Markable=\"1\" Buy=\"1\" Sell=\"1\" Value=\"1\">\n";
        // The number must match the definitions that follow: 4 from the first loop, 8 single ones
        // and 8 user attributes.
        out += "\t\t\t<Attributes Number=\"20\">\n";
        const int fixedIds[] = {1, 2, 3, 4};
        for (int i = 0; i < 4; ++i)
            Definition(out, fixedIds[i], fixedNames[i], "", i >= 2 ? "MEMO" : "TEXT", 1);
        Definition(out, 5, "Ilość", "", "LN", 1);
        Definition(out, 10, "Data wprowadzenia", "", "DATE", 1);
        Definition(out, 11, "Data modyfikacji", "", "DATE", 0);
        Definition(out, 30, "Sposób", "Zakup", "TEXT", 0);
        Definition(out, 31, "Cena", "Zakup", "PRICE", 1);
        Definition(out, 32, "Data", "Zakup", "DATE", 0);
        Definition(out, 33, "Miejsce", "Zakup", "TEXT", 0);
        Definition(out, 21, "Cena", "Wycena", "PRICE", 0);
        // Id and type go together by position: i = 4 defines 1005 as PRICE, and F_1005 is written
        // as a price below.
        for (int i = 0; i < 8; ++i)
            Definition(out, 1001 + i, ("Cecha " + std::to_string(i + 1)).c_str(), i < 4 ? "Opis" : "", kUserTypes[i], 1);
        out += "\t\t\t</Attributes>\n\t\t</Type>\n";
    }
    out += "\t</Types>\n\t<Objects Number=\"" + std::to_string(objectCount) + "\">\n";
    std::string text;
    for (int n = 0; n < objectCount; ++n) {
        const Module &module = kModules[random.Below(4)];
        const int id = 100001 + n;
        out += "\t\t<Item";
        Attr(out, "ID", std::to_string(id));
        Attr(out, "KOD", module.code);
        Attr(out, "KOD_I", "");
        text.clear();
        Words(text, random, 3);
        Attr(out, "F_1", text);
        // The object's number is stored a second time as attribute 2, FixedAttr::ID.
        Attr(out, "F_2", std::to_string(id));
        text.clear();
        Words(text, random, 10 + int(random.Below(8)));
        Attr(out, "F_3", text);
        text.clear();
        Words(text, random, 3);
        Attr(out, "F_4", text);
        Attr(out, "F_5", std::to_string(1 + random.Below(20)));
        Attr(out, "F_10", Date(random));
        Attr(out, "F_11", Date(random));
        text.clear();
        Words(text, random, 2);
        Attr(out, "F_33", text);
        // 10 + Below(90) gives two digits after the comma without padding: draws of 4250 and 7
        // make 4250,17.
        Attr(out, "F_31", std::to_string(random.Below(100000)) + "," + std::to_string(10 + random.Below(90)));
        // A draw of 0 stands for the home currency and writes no attribute; 1 to 5 are the foreign
        // ones TDaneAtr knows.
        if (const unsigned currency = random.Below(6))
            Attr(out, "F_W_31", std::to_string(currency));
        text.clear();
        Words(text, random, 1);
        Attr(out, "F_1001", text);
        text.clear();
        Words(text, random, 2);
        Attr(out, "F_1002", text);
        Attr(out, "F_1003", std::to_string(random.Below(1000000)));
        Attr(out, "F_1004", std::to_string(random.Below(1000)) + "," + std::to_string(random.Below(100)));
        Attr(out, "F_1005", std::to_string(random.Below(5000)) + ",00");
        Attr(out, "F_1006", Date(random));
        Attr(out, "F_1007", random.Below(2) ? "Y" : "N");
        // Three objects in four get a picture; the others skip the name's draws as well.
        const bool picture = random.Below(4) != 0;
        Attr(out, "ZDJ", picture ? "1" : "0");
        if (picture) {
            Attr(out, "ZDJN_1", "Awers");
            char name[48];
            std::snprintf(name, sizeof name, "#%08x-%04x-%04x.jpg", random.Next(), random.Below(65536),
                          random.Below(65536));
            Attr(out, "ZDJP_1", name);
            Attr(out, "ZDJS_1", "1");
        }
        Attr(out, "DOK", "0");
        out += "/>\n";
    }
    // 1001 and 1002 are defined for every module above, so the groupings name existing attributes;
    // -1 is what GroupItem holds for an attribute not set.
    out += "\t</Objects>\n\t<Groups Number=\"2\">\n"
           "\t\t<Item Modul=\"monety\" Atr_1=\"1001\" Atr_2=\"-1\"/>\n"
           "\t\t<Item Modul=\"ksiazki\" Atr_1=\"1001\" Atr_2=\"1002\"/>\n"
           "\t</Groups>\n</Database>\n";
    // The constructor copies the bytes, so the text is in memory twice until out is destroyed.
    return QByteArray(out.data(), qsizetype(out.size()));
}
