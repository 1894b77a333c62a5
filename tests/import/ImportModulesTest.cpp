// The modules that the coin and home-library importers build: attribute order, rows, dictionaries.
#include <gtest/gtest.h>

#include "core/Bazaunit.h"
#include "import/ImportModules.h"

#include <vector>

namespace {

// Reads the ids by index rather than by id, so comparing the result checks the attribute order as
// well as the set: a missing, extra or moved attribute breaks the equality.
std::vector<int> Ids(const KWModulItem &module)
{
    std::vector<int> ids;
    for (int i = 0; i < module.AttrCount(); ++i)
        ids.push_back(module.GetAttr(i)->ID);
    return ids;
}

// Both ends are included: Append(ids, 20, 23) adds 20, 21, 22 and 23. When from is greater than
// to, nothing is added.
void Append(std::vector<int> &ids, int from, int to)
{
    for (int id = from; id <= to; ++id)
        ids.push_back(id);
}

// The thirteen built-in ids that the coin and book orders share near their end: 5, then 20 to 23,
// 30 to 33 and 40 to 43. Both tests below add it after id 13. The organiser tests spell their
// tails out as text instead, because these differ from kind to kind.
std::vector<int> GroupTail()
{
    std::vector<int> ids{5};
    Append(ids, 20, 23);
    Append(ids, 30, 33);
    Append(ids, 40, 43);
    return ids;
}

// Pins the whole order of 51 attributes, so an attribute added to the coin module, or moved within
// it, has to be entered here too.
TEST(ImportModules, CoinModuleHasTheGoldenAttributeOrder)
{
    const std::unique_ptr<KWModulItem> module = ImportModules::BuildCoinModule();
    EXPECT_EQ(module->Name, QStringLiteral("Monety"));
    EXPECT_EQ(module->NameSingle, QStringLiteral("Moneta"));
    EXPECT_EQ(module->Code, QStringLiteral("im_coin"));
    // The five switches are compared as one list, in the order Countable, Markable, Value, Buy,
    // Sell, so a failure prints them together. Countable is a number and not a yes or no: here it
    // is 2.
    EXPECT_EQ((std::vector<int>{module->Countable, module->Markable, module->Value, module->Buy, module->Sell}),
              (std::vector<int>{2, 1, 1, 1, 1}));
    // The order does not follow the numbers. Ids 1051 to 1060 stand among those from 1001 to 1021,
    // and 1003, 1007, 1014 and 1015 do not occur, so the run cannot be built with Append.
    std::vector<int> want{2,    1,    1008, 1009, 1051, 1005, 1052, 1006, 1016, 1017, 1053, 1013, 1054, 1001,
                          1002, 1004, 1011, 1012, 1055, 1010, 1057, 1058, 1018, 1059, 1020, 1060, 1021, 1019,
                          3,    4,    6,    7,    8,    10,   11,   12,   13};
    for (int id : GroupTail())
        want.push_back(id);
    // 1056 comes after the shared tail, which makes it the last attribute of the module although
    // its number is not the highest.
    want.push_back(1056);
    EXPECT_EQ(Ids(*module), want);
    // LastAttrId is the highest id in use, not the id of the last attribute (1056) nor the count
    // (51).
    EXPECT_EQ(module->LastAttrId, 1060);
}

// The book's own ids run without gaps from 1001 to 1040, but built-in id 3 stands between 1036 and
// 1037. That is why the run is appended in two pieces.
TEST(ImportModules, BookModuleHasTheGoldenAttributeOrder)
{
    const std::unique_ptr<KWModulItem> module = ImportModules::BuildBookModule();
    EXPECT_EQ(module->Name, QStringLiteral("Książki (LB)"));
    EXPECT_EQ(module->NameSingle, QStringLiteral("Książka"));
    EXPECT_EQ(module->Code, QStringLiteral("im_book"));
    std::vector<int> want{2, 1};
    Append(want, 1001, 1036);
    want.push_back(3);
    Append(want, 1037, 1040);
    for (int id : {4, 6, 7, 8, 10, 11, 12, 13})
        want.push_back(id);
    for (int id : GroupTail())
        want.push_back(id);
    EXPECT_EQ(Ids(*module), want);
}

// The built-in attributes the runs name keep what they are and only take the import settings.
TEST(ImportModules, BuiltInRowsChangeOnlyTheImportSettings)
{
    const std::unique_ptr<KWModulItem> coins = ImportModules::BuildCoinModule();
    const std::unique_ptr<KWModulItem> books = ImportModules::BuildBookModule();
    // An untouched module with the default attributes is the reference: the rows of both import
    // modules are compared with its rows of the same id, so the expected names and types need not
    // be repeated here.
    KWModulItem plain;
    plain.CreateDefaultAttributes(true);
    // A code is the name expected in ImportCode, and an empty one means that the row takes none.
    // Among these rows "TAK" in price is expected for the book ids 31 and 21 alone.
    const struct {
        const KWModulItem *module;
        int id;
        const char *code;
        const char *price;
    } cases[] = {
        {coins.get(), 2, "UID", ""},          {coins.get(), 1, "Nazwa", ""},
        {coins.get(), 3, "Opis", ""},         {books.get(), 2, "UID", ""},
        {books.get(), 1, "Tytul", ""},        {books.get(), 13, "ocena", ""},
        {books.get(), 3, "Uwagi", ""},        {books.get(), 32, "DataZakupu", ""},
        {books.get(), 31, "cenazakupu", "TAK"}, {books.get(), 41, "sprzedaz_cena", ""},
        {books.get(), 21, "cena_aktualna", "TAK"}, {books.get(), 10, "DATAWPR", ""},
    };
    for (const auto &c : cases) {
        // Failures inside the loop name their row, for example "im_book 31".
        SCOPED_TRACE(c.module->Code.toStdString() + " " + std::to_string(c.id));
        const TOpisAtr *attr = c.module->FindAttr(c.id);
        const TOpisAtr *original = plain.FindAttr(c.id);
        // These two have to be fatal, since both pointers are dereferenced below.
        ASSERT_NE(attr, nullptr);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(attr->Name, original->Name);
        EXPECT_EQ(attr->Type, original->Type);
        EXPECT_EQ(attr->Group, original->Group);
        EXPECT_EQ(attr->Lookup, original->Lookup);
        EXPECT_EQ(attr->Width, original->Width);
        EXPECT_EQ(attr->ImportCode, QString::fromUtf8(c.code));
        EXPECT_EQ(attr->ImportPrice, QString::fromUtf8(c.price));
    }
    // The code a row is imported from does not rename it: book attribute 1 reads "Tytul" and is
    // still called "Nazwa". The names are written out here, so this check does not depend on the
    // plain module.
    EXPECT_EQ(books->FindAttr(1)->Name, QStringLiteral("Nazwa"));
    EXPECT_EQ(books->FindAttr(13)->Name, QStringLiteral("Ocena"));
}

// Samples rows that the importers add themselves, with ids from 1001 up. Such an id has a meaning
// only within its module: 1008 is "Nominał" for coins and "Kategoria" for books, so a case needs
// the module as well as the id.
TEST(ImportModules, SpotRowsAreAsTheTablesGiveThem)
{
    const std::unique_ptr<KWModulItem> coins = ImportModules::BuildCoinModule();
    const std::unique_ptr<KWModulItem> books = ImportModules::BuildBookModule();
    const struct {
        const KWModulItem *module;
        int id;
        const char *name;
        const char *group;
        const char *type;
        const char *code;
        const char *price;
        int lookup;
        int dictionary;
    } cases[] = {
        {coins.get(), 1008, "Nominał", "", "LR", "Nominal_F", "TAK", 1, 0},
        {coins.get(), 1017, "Próba", "Stop", "LR", "Proba", "TAK", 1, 0},
        {coins.get(), 1054, "Mennica", "Emisja", "TEXT", "Mennica", "", 1, 1},
        {coins.get(), 1004, "Cena", "Emisja", "PRICE", "emisja_cena", "TAK", 0, 0},
        {coins.get(), 1056, "Szczegóły", "", "TEXT", "Szczegoly", "", 0, 0},
        {coins.get(), 1018, "Miejce", "Lokalizacja", "TEXT", "Lokalizacja", "", 1, 0},
        {coins.get(), 1059, "Klaser", "Lokalizacja", "TEXT", "", "", 1, 0},
        {coins.get(), 1020, "Status", "Wypożyczono", "TN", "", "", 0, 0},
        {coins.get(), 1019, "Stan zachowania", "", "TEXT", "", "", 1, 0},
        {books.get(), 1008, "Kategoria", "", "TEXT", "Kategoria", "", 1, 1},
        {books.get(), 1012, "Miejsce", "Wydanie", "TEXT", "miesce_wydania", "", 1, 0},
        {books.get(), 1014, "Liczba stron", "Wydanie", "LN", "LiczbaStron", "", 0, 0},
        {books.get(), 1016, "Oprawa ksiązki", "Wydanie", "TEXT", "oprawaksiazki", "", 1, 0},
        {books.get(), 1036, "Na stanie", "Status", "TN", "nastanie", "", 0, 0},
        {books.get(), 1040, "Załączniki", "", "TEXT", "Zalczniki", "", 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module->Code.toStdString() + " " + std::to_string(c.id));
        const TOpisAtr *attr = c.module->FindAttr(c.id);
        // Fatal, because the checks below read through the pointer.
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(attr->Group, QString::fromUtf8(c.group));
        EXPECT_EQ(attr->Type, QString::fromUtf8(c.type));
        EXPECT_EQ(attr->ImportCode, QString::fromUtf8(c.code));
        EXPECT_EQ(attr->ImportPrice, QString::fromUtf8(c.price));
        EXPECT_EQ(attr->Lookup, c.lookup);
        EXPECT_EQ(attr->Dictionary, c.dictionary);
        // The list flag and the width have no column in the table because all the sampled rows
        // share them.
        EXPECT_EQ(attr->OnList, 0);
        EXPECT_EQ(attr->Width, 120);
        const QString type = attr->Type;
        // Alignment is derived from the type: "TN" is centred, "TEXT" goes left and the rest
        // right. So 1020 (TN) expects "C", 1054 (TEXT) expects "L", and 1004 (PRICE), 1008 (LR)
        // and the book's 1014 (LN) expect "R".
        const char *align = type == QLatin1String("TN") ? "C" : type == QLatin1String("TEXT") ? "L" : "R";
        EXPECT_EQ(attr->Align, QString::fromLatin1(align));
    }
}

TEST(ImportModules, CategoryRowsCarryTheirLines)
{
    const std::unique_ptr<KWModulItem> coins = ImportModules::BuildCoinModule();
    const std::unique_ptr<KWModulItem> books = ImportModules::BuildBookModule();
    // The coin list is short enough to be compared whole, order included.
    EXPECT_EQ(coins->FindAttr(1005)->DictionaryValue,
              (QStringList{"Monety RP 1923-1939", "Monety PRL", "Monety PRL Próbne", "RP przed denominacją",
                           "RP po denominacji", "Zagraniczne", "Kopie monet"}));
    const QStringList bookLines = books->FindAttr(1008)->DictionaryValue;
    // Fatal, so that first(), at(6) and last() are not called on a list too short for them. The 50
    // lines are then checked by their count and three samples.
    ASSERT_EQ(bookLines.size(), 50);
    EXPECT_EQ(bookLines.first(), QStringLiteral("Albumy"));
    // This is one line with commas inside it, so the dictionary text must not be split at commas.
    EXPECT_EQ(bookLines.at(6), QStringLiteral("Encyklopedie, słowniki, leksykony"));
    EXPECT_EQ(bookLines.last(), QStringLiteral("Sztuka"));
    // no other row of either module has dictionary lines
    for (const KWModulItem *module : {coins.get(), books.get()}) {
        for (int i = 0; i < module->AttrCount(); ++i) {
            const TOpisAtr *attr = module->GetAttr(i);
            // The category id depends on the module: 1005 for coins, 1008 for books. Coins have an
            // attribute 1008 too, and that one must have no lines.
            const bool categories = attr->ID == (module == coins.get() ? 1005 : 1008);
            // Works in both directions: the category row must have lines and the other rows must
            // have none. The id is printed because the loop sets no trace.
            EXPECT_EQ(attr->DictionaryValue.isEmpty(), !categories) << attr->ID;
        }
    }
}

} // namespace

// ---- The household organiser's eight modules -------------------------------------------------

namespace {

// Finds a kind by its key. The key is turned into a std::string because comparing two char
// pointers would compare addresses and not text. The reference leads into the list of kinds
// itself, so nothing is copied.
const ImportModules::TOrganiserKind &Kind(const char *key)
{
    for (const ImportModules::TOrganiserKind &kind : ImportModules::OrganiserKinds()) {
        if (std::string(kind.Key) == key)
            return kind;
    }
    // An unknown key is recorded as a failure without stopping the test. The function still has to
    // return a reference, so it hands back the first kind; this needs a list that is not empty.
    ADD_FAILURE() << key;
    return ImportModules::OrganiserKinds().front();
}

// Builds a new module at each call and gives it to the caller, so cases cannot affect one another
// through a shared module.
std::unique_ptr<KWModulItem> Organiser(const char *key)
{
    return ImportModules::BuildOrganiserModule(Kind(key));
}

// "2,1,1001..1038,3,..." as ids.
std::vector<int> Parse(const std::string &text)
{
    // Cuts the text at the commas and expands the parts with two dots, both ends included:
    // "3,10..13" gives 3, 10, 11, 12, 13. An empty text gives no ids. A part that does not start
    // with a number makes std::stoi throw.
    std::vector<int> ids;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        // The last part has no comma after it and runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        const size_t dots = part.find("..");
        if (dots == std::string::npos)
            ids.push_back(std::stoi(part));
        else
            Append(ids, std::stoi(part.substr(0, dots)), std::stoi(part.substr(dots + 2)));
        // Steps over the comma. After the last part start is one past the size, which ends the
        // loop.
        start = end + 1;
    }
    return ids;
}

} // namespace

TEST(OrganiserModules, KindsRunInTableOrderWithTheirModuleRecords)
{
    // The rows stand in the order of OrganiserKinds(), since they are matched by index below. In
    // this table the switches and the end of the order go together: a Countable of 2 comes with id
    // 5, Value with 20..23, Buy with 30..33 and Sell with 40..43. So "muzyka" with {2, 1, 0, 1, 0}
    // ends in "5,30..33", and "kontakty", with all zeros, ends at 13.
    const struct {
        const char *key;
        const char *name;
        const char *single;
        const char *recordKey;
        std::vector<int> switches;
        const char *order;
    } cases[] = {
        {"ksiazki", "Książki (SK)", "Książka", "IDK", {2, 1, 1, 1, 1},
         "2,1,1001..1038,3,4,6,7,8,10..13,5,20..23,30..33,40..43"},
        {"kontakty", "Kontakty", "Kontakt", "IDKON", {0, 0, 0, 0, 0}, "2,1,1001..1031,3,4,6,7,8,10..13"},
        {"sprzet", "Sprzęty", "Sprzęt", "IDSP", {2, 1, 1, 1, 1}, "2,1,1001..1013,3,4,6,7,8,10..13,5,20..23,30..33,40..43"},
        {"wydatki", "Wydatki", "Wydatek", "IDWY", {0, 0, 0, 0, 0}, "2,1,1001..1008,3,4,6,7,8,10..13"},
        {"przepisy", "Przepisy", "Przepis", "IDPR", {0, 1, 0, 0, 0}, "2,1,1001..1006,3,4,6,7,8,10..13"},
        {"muzyka", "Muzyka", "Muzyka", "IDK", {2, 1, 0, 1, 0}, "2,1,1001..1023,3,4,6,7,8,10..13,5,30..33"},
        {"filmy", "Filmy", "Film", "IDK", {2, 1, 0, 1, 0}, "2,1,1001..1022,3,1023..1030,4,6,7,8,10..13,5,30..33"},
        {"programy", "Programy", "Program", "idp", {2, 1, 0, 1, 0}, "2,1,1001..1013,3,4,6,7,8,10..13,5,30..33"},
    };
    // Fatal, because the loop uses one index for both lists. It also makes a new kind fail here
    // until it has a row.
    ASSERT_EQ(ImportModules::OrganiserKinds().size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto &c = cases[k];
        SCOPED_TRACE(c.key);
        EXPECT_EQ(std::string(ImportModules::OrganiserKinds()[k].Key), c.key);
        const std::unique_ptr<KWModulItem> module = Organiser(c.key);
        EXPECT_EQ(module->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(module->NameSingle, QString::fromUtf8(c.single));
        // The module code is the key with "im_" before it, for example "im_ksiazki". This keeps
        // the organiser's books apart from the home library's "im_book".
        EXPECT_EQ(module->Code, QStringLiteral("im_") + QLatin1String(c.key));
        EXPECT_EQ(std::string(Kind(c.key).RecordKey), c.recordKey);
        EXPECT_EQ((std::vector<int>{module->Countable, module->Markable, module->Value, module->Buy, module->Sell}),
                  c.switches);
        EXPECT_EQ(Ids(*module), Parse(c.order));
    }
    // A kind has names of its own beside those of its module. For "sprzet" they differ:
    // DisplayName is "Sprzęt" while the module is called "Sprzęty".
    EXPECT_EQ(std::string(Kind("programy").ImportedName), "programy");
    EXPECT_EQ(std::string(Kind("programy").DisplayName), "Programy");
    EXPECT_EQ(std::string(Kind("sprzet").DisplayName), "Sprzęt");
}

// Compares with a plain module as the coin and book test does, but also holds OnList and SubTitle
// to the defaults, and lets no row take a price setting.
TEST(OrganiserModules, BuiltInRowsChangeOnlyTheImportCode)
{
    KWModulItem plain;
    plain.CreateDefaultAttributes(true);
    // The codes are compared with their case: "DataWPR" here is not the "DATAWPR" of the home
    // library.
    const struct {
        const char *key;
        int id;
        const char *code;
    } cases[] = {
        {"ksiazki", 1, "Tytul"},   {"ksiazki", 13, "ocena"},      {"ksiazki", 12, "wybrana_poz"},
        {"kontakty", 1, "NAME_KONTAKT"}, {"sprzet", 2, "UIDSP"},  {"sprzet", 30, "DOKZAKUPU"},
        {"sprzet", 40, "ODDANOKOMU"}, {"muzyka", 31, "cenazakupu"}, {"filmy", 3, "Uwagi"},
        {"programy", 10, "DataWPR"}, {"programy", 2, "idu"},      {"przepisy", 1, "NAZWAPRZEPISU"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.id));
        const std::unique_ptr<KWModulItem> module = Organiser(c.key);
        const TOpisAtr *attr = module->FindAttr(c.id);
        const TOpisAtr *original = plain.FindAttr(c.id);
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->Name, original->Name);
        EXPECT_EQ(attr->Type, original->Type);
        EXPECT_EQ(attr->Group, original->Group);
        EXPECT_EQ(attr->OnList, original->OnList);
        EXPECT_EQ(attr->SubTitle, original->SubTitle);
        EXPECT_EQ(attr->ImportCode, QString::fromUtf8(c.code));
        // This holds for purchase price rows too: "muzyka" 31 reads "cenazakupu" without the "TAK"
        // that the home library's row 31 has.
        EXPECT_TRUE(attr->ImportPrice.isEmpty());
    }
}

// Ids are again local to a module: 1036 is "Od kogo/Skąd" in "ksiazki" but "Na stanie" in the home
// library's "im_book".
TEST(OrganiserModules, SpotRowsAreAsTheTablesGiveThem)
{
    const struct {
        const char *key;
        int id;
        const char *name;
        const char *group;
        const char *type;
        const char *code;
        int onList, subTitle, lookup, dictionary;
    } cases[] = {
        {"ksiazki", 1002, "Autor", "", "TEXT", "Autor", 1, 1, 1, 1},
        {"ksiazki", 1014, "Oprawa ksiązki", "", "TEXT", "oprawaksiazki", 1, 0, 1, 1},
        {"ksiazki", 1036, "Od kogo/Skąd", "Przyjęcie", "TEXT", "WypOsoba", 0, 0, 1, 0},
        {"kontakty", 1019, "Ogólny", "Telefon", "TEXT", "TEL_OGL", 0, 1, 0, 0},
        {"kontakty", 1031, "Nie aktywny", "Status", "TN", "NIEAKTYWNY", 0, 0, 0, 0},
        {"sprzet", 1007, "Od kogo/Skąd", "Przyjęcie", "TEXT", "WYPOZYCZONYODKOGO", 0, 0, 1, 1},
        {"wydatki", 1004, "Kwota", "Należność", "PRICE", "Wydatek", 1, 1, 0, 0},
        {"przepisy", 1004, "Czas", "", "LN", "czasprzygotowania", 1, 1, 0, 0},
        {"muzyka", 1020, "Data", "Przekazanie", "DATE", "WypData", 0, 0, 0, 0},
        {"filmy", 1023, "Recenzja", "", "MEMO", "Recenzja", 0, 0, 0, 0},
        {"filmy", 1030, "Obsada", "", "MEMO", "obsada", 0, 0, 1, 1},
        {"programy", 1008, "Typ licencji", "", "TEXT", "typlicencji", 1, 1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.id));
        const std::unique_ptr<KWModulItem> module = Organiser(c.key);
        const TOpisAtr *attr = module->FindAttr(c.id);
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(attr->Group, QString::fromUtf8(c.group));
        EXPECT_EQ(attr->Type, QString::fromUtf8(c.type));
        EXPECT_EQ(attr->ImportCode, QString::fromUtf8(c.code));
        // Four settings in one comparison, in the order of the table's last columns: onList,
        // subTitle, lookup, dictionary.
        EXPECT_EQ((std::vector<int>{attr->OnList, int(attr->SubTitle), attr->Lookup, attr->Dictionary}),
                  (std::vector<int>{c.onList, c.subTitle, c.lookup, c.dictionary}));
        EXPECT_TRUE(attr->ImportPrice.isEmpty());
        // A dictionary setting of 1 does not mean that lines are built in: "Autor" has the setting
        // and starts with an empty list.
        EXPECT_TRUE(attr->DictionaryValue.isEmpty());
        EXPECT_EQ(attr->Width, 120);
    }
}
