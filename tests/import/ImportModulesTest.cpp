// The modules that the coin and home-library importers build: attribute order, rows, dictionaries.
#include <gtest/gtest.h>

#include "core/Bazaunit.h"
#include "import/ImportModules.h"

#include <vector>

namespace {

std::vector<int> Ids(const KWModulItem &module)
{
    std::vector<int> ids;
    for (int i = 0; i < module.AttrCount(); ++i)
        ids.push_back(module.GetAttr(i)->ID);
    return ids;
}

void Append(std::vector<int> &ids, int from, int to)
{
    for (int id = from; id <= to; ++id)
        ids.push_back(id);
}

std::vector<int> GroupTail()
{
    std::vector<int> ids{5};
    Append(ids, 20, 23);
    Append(ids, 30, 33);
    Append(ids, 40, 43);
    return ids;
}

TEST(ImportModules, CoinModuleHasTheGoldenAttributeOrder)
{
    const std::unique_ptr<KWModulItem> module = ImportModules::BuildCoinModule();
    EXPECT_EQ(module->Name, QStringLiteral("Monety"));
    EXPECT_EQ(module->NameSingle, QStringLiteral("Moneta"));
    EXPECT_EQ(module->Code, QStringLiteral("im_coin"));
    EXPECT_EQ((std::vector<int>{module->Countable, module->Markable, module->Value, module->Buy, module->Sell}),
              (std::vector<int>{2, 1, 1, 1, 1}));
    std::vector<int> want{2,    1,    1008, 1009, 1051, 1005, 1052, 1006, 1016, 1017, 1053, 1013, 1054, 1001,
                          1002, 1004, 1011, 1012, 1055, 1010, 1057, 1058, 1018, 1059, 1020, 1060, 1021, 1019,
                          3,    4,    6,    7,    8,    10,   11,   12,   13};
    for (int id : GroupTail())
        want.push_back(id);
    want.push_back(1056);
    EXPECT_EQ(Ids(*module), want);
    EXPECT_EQ(module->LastAttrId, 1060);
}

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
    KWModulItem plain;
    plain.CreateDefaultAttributes(true);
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
        SCOPED_TRACE(c.module->Code.toStdString() + " " + std::to_string(c.id));
        const TOpisAtr *attr = c.module->FindAttr(c.id);
        const TOpisAtr *original = plain.FindAttr(c.id);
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
    EXPECT_EQ(books->FindAttr(1)->Name, QStringLiteral("Nazwa"));
    EXPECT_EQ(books->FindAttr(13)->Name, QStringLiteral("Ocena"));
}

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
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(attr->Group, QString::fromUtf8(c.group));
        EXPECT_EQ(attr->Type, QString::fromUtf8(c.type));
        EXPECT_EQ(attr->ImportCode, QString::fromUtf8(c.code));
        EXPECT_EQ(attr->ImportPrice, QString::fromUtf8(c.price));
        EXPECT_EQ(attr->Lookup, c.lookup);
        EXPECT_EQ(attr->Dictionary, c.dictionary);
        EXPECT_EQ(attr->OnList, 0);
        EXPECT_EQ(attr->Width, 120);
        const QString type = attr->Type;
        const char *align = type == QLatin1String("TN") ? "C" : type == QLatin1String("TEXT") ? "L" : "R";
        EXPECT_EQ(attr->Align, QString::fromLatin1(align));
    }
}

TEST(ImportModules, CategoryRowsCarryTheirLines)
{
    const std::unique_ptr<KWModulItem> coins = ImportModules::BuildCoinModule();
    const std::unique_ptr<KWModulItem> books = ImportModules::BuildBookModule();
    EXPECT_EQ(coins->FindAttr(1005)->DictionaryValue,
              (QStringList{"Monety RP 1923-1939", "Monety PRL", "Monety PRL Próbne", "RP przed denominacją",
                           "RP po denominacji", "Zagraniczne", "Kopie monet"}));
    const QStringList bookLines = books->FindAttr(1008)->DictionaryValue;
    ASSERT_EQ(bookLines.size(), 50);
    EXPECT_EQ(bookLines.first(), QStringLiteral("Albumy"));
    EXPECT_EQ(bookLines.at(6), QStringLiteral("Encyklopedie, słowniki, leksykony"));
    EXPECT_EQ(bookLines.last(), QStringLiteral("Sztuka"));
    // no other row of either module has dictionary lines
    for (const KWModulItem *module : {coins.get(), books.get()}) {
        for (int i = 0; i < module->AttrCount(); ++i) {
            const TOpisAtr *attr = module->GetAttr(i);
            const bool categories = attr->ID == (module == coins.get() ? 1005 : 1008);
            EXPECT_EQ(attr->DictionaryValue.isEmpty(), !categories) << attr->ID;
        }
    }
}

} // namespace
