// The coin and home-library modules, as data: one row per attribute, run through one routine.
#include "import/ImportModules.h"

#include "core/Bazaunit.h"

namespace ImportModules {
namespace {

// One attribute of a module's run. Id -1 takes the module's next free id; the id of an attribute
// the module already has only hands it the import code and the price switch. AtPosition inserts
// at the running position, which then grows by one; otherwise the row is appended.
struct TAttrRow {
    int Id;
    const char *Name;
    const char *Group;
    const char *Type;
    const char *ImportCode;
    bool Price;
    int Lookup;
    int Dictionary;
    bool AtPosition;
};

enum class TCategories { None, Coins, Books };

struct TModuleSpec {
    const char *Name;
    const char *NameSingle;
    const char *Code;
    int RaiseNextIdBy;
    const TAttrRow *Rows;
    size_t RowCount;
    // The row whose dictionary takes the category lines.
    int CategoryRow;
    TCategories Categories;
};

const TAttrRow kCoinRows[] = {
    {2, "Własne ID", "", "TEXT", "UID", false, 0, 0, false}, // row 1
    {1, "Nazwa", "", "TEXT", "Nazwa", false, 0, 0, false}, // row 2
    {1008, "Nominał", "", "LR", "Nominal_F", true, 1, 0, true}, // row 3, at 2
    {1009, "Waluta", "", "TEXT", "Waluta", false, 1, 0, true}, // row 4, at 3
    {-1, "Państwo", "", "TEXT", "Panstwo", false, 1, 0, true}, // row 5, at 4
    {1005, "Kategoria", "", "TEXT", "Kategoria", false, 1, 1, true}, // row 6, at 5
    {-1, "Podkategoria", "", "TEXT", "Podkategoria", false, 1, 1, true}, // row 7, at 6
    {1006, "Seria", "", "TEXT", "Seria", false, 1, 1, true}, // row 8, at 7
    {1016, "Metal", "Stop", "TEXT", "Metal", false, 1, 0, true}, // row 9, at 8
    {1017, "Próba", "Stop", "LR", "Proba", true, 1, 0, true}, // row 10, at 9
    {-1, "Rant", "", "TEXT", "Rant", false, 1, 0, true}, // row 11, at 10
    {1013, "Stempel", "", "TEXT", "Stempel", false, 1, 0, true}, // row 12, at 11
    {-1, "Mennica", "Emisja", "TEXT", "Mennica", false, 1, 1, true}, // row 13, at 12
    {1001, "Data", "Emisja", "DATE", "emisja_data", false, 0, 0, true}, // row 14, at 13
    {1002, "Nakład", "Emisja", "LN", "emisja_naklad", false, 0, 0, true}, // row 15, at 14
    {1004, "Cena", "Emisja", "PRICE", "emisja_cena", true, 0, 0, true}, // row 16, at 15
    {1011, "Średnica", "Parametry", "LR", "Srednica", false, 0, 0, true}, // row 17, at 16
    {1012, "Wymiary", "Parametry", "TEXT", "Wymiary", false, 0, 0, true}, // row 18, at 17
    {-1, "Grubość", "Parametry", "LR", "Grubosc", true, 0, 0, true}, // row 19, at 18
    {1010, "Waga", "Parametry", "LR", "Waga", true, 0, 0, true}, // row 20, at 19
    {-1, "Szczegóły", "", "TEXT", "Szczegoly", false, 0, 0, false}, // row 21
    {-1, "Awers", "", "MEMO", "Awers", false, 0, 0, true}, // row 22, at 20
    {-1, "Rewers", "", "MEMO", "Rewers", false, 0, 0, true}, // row 23, at 21
    {3, "Opis", "", "MEMO", "Opis", false, 0, 0, false}, // row 24
    {1018, "Miejce", "Lokalizacja", "TEXT", "Lokalizacja", false, 1, 0, true}, // row 25, at 22
    {-1, "Klaser", "Lokalizacja", "TEXT", "", false, 1, 0, true}, // row 26, at 23
    {1020, "Status", "Wypożyczono", "TN", "", false, 0, 0, true}, // row 27, at 24
    {-1, "Komu/Gdzie", "Wypożyczono", "TEXT", "", false, 0, 0, true}, // row 28, at 25
    {1021, "Opis transakcji", "", "MEMO", "OpisTransakcji", false, 0, 0, true}, // row 29, at 26
    {1019, "Stan zachowania", "", "TEXT", "", false, 1, 0, true}, // row 30, at 27
};

const TAttrRow kBookRows[] = {
    {2, "ID", "", "TEXT", "UID", false, 0, 0, false}, // row 1
    {1, "Tytuł", "", "TEXT", "Tytul", false, 0, 0, false}, // row 2
    {-1, "Podtytuł", "", "TEXT", "TytulPod", false, 0, 0, true}, // row 3, at 2
    {-1, "Tytuł oryginalny", "", "TEXT", "TytulOrg", false, 0, 0, true}, // row 4, at 3
    {-1, "Tom", "", "TEXT", "tom", false, 1, 0, true}, // row 5, at 4
    {-1, "Autor", "", "TEXT", "Autor", false, 1, 0, true}, // row 6, at 5
    {-1, "ISBN", "", "TEXT", "ISBN", false, 0, 0, true}, // row 7, at 6
    {-1, "EAN", "", "TEXT", "ean", false, 1, 0, true}, // row 8, at 7
    {-1, "Pod redakcją", "", "TEXT", "PodRedakcja", false, 1, 0, true}, // row 9, at 8
    {-1, "Kategoria", "", "TEXT", "Kategoria", false, 1, 1, true}, // row 10, at 9
    {-1, "Podkategoria", "", "TEXT", "podkategoria", false, 1, 1, true}, // row 11, at 10
    {-1, "Wydawca", "Wydanie", "TEXT", "Wydawca", false, 1, 1, true}, // row 12, at 11
    {-1, "Rok", "Wydanie", "DATE", "RokWydania", false, 0, 0, true}, // row 13, at 12
    {-1, "Miejsce", "Wydanie", "TEXT", "miesce_wydania", false, 1, 0, true}, // row 14, at 13
    {-1, "Edycja", "Wydanie", "TEXT", "Edycja", false, 0, 0, true}, // row 15, at 14
    {-1, "Liczba stron", "Wydanie", "LN", "LiczbaStron", false, 0, 0, true}, // row 16, at 15
    {-1, "Język", "Wydanie", "TEXT", "Jezyk", false, 1, 0, true}, // row 17, at 16
    {-1, "Oprawa ksiązki", "Wydanie", "TEXT", "oprawaksiazki", false, 1, 0, true}, // row 18, at 17
    {-1, "Druk", "Wydanie", "TEXT", "Druk", false, 1, 0, true}, // row 19, at 18
    {-1, "Nazwa", "Seria", "TEXT", "Seria", false, 1, 0, true}, // row 20, at 19
    {-1, "Część", "Seria", "LN", "SeriaCzesc", false, 0, 0, true}, // row 21, at 20
    {-1, "Numer", "Seria", "LN", "SeriaCzescNumer", false, 0, 0, true}, // row 22, at 21
    {32, "Data", "Zakup", "DATE", "DataZakupu", false, 0, 0, false}, // row 23
    {33, "Miejsce", "Zakup", "TEXT", "miejsce_zakupu", false, 1, 0, false}, // row 24
    {31, "Cena", "Zakup", "PRICE", "cenazakupu", true, 0, 0, false}, // row 25
    {42, "Data", "Sprzedaż", "DATE", "sprzedarz_data", false, 0, 0, false}, // row 26
    {43, "Miejsce", "Sprzedaż", "TEXT", "sprzedaz_miejsce", false, 1, 0, false}, // row 27
    {41, "Cena", "Sprzedaż", "TEXT", "sprzedaz_cena", false, 0, 0, false}, // row 28
    {21, "Wycena", "", "PRICE", "cena_aktualna", true, 0, 0, false}, // row 29
    {-1, "Miejsce", "Lokalizacja", "TEXT", "lokalizacja", false, 1, 0, true}, // row 30, at 22
    {-1, "Pokój", "Lokalizacja", "TEXT", "Miejsce", false, 1, 0, true}, // row 31, at 23
    {-1, "Regał", "Lokalizacja", "TEXT", "Regal", false, 1, 0, true}, // row 32, at 24
    {-1, "Półka", "Lokalizacja", "TEXT", "Polka", false, 1, 0, true}, // row 33, at 25
    {-1, "Z języka", "Przekład", "TEXT", "PrzekladJezyk", false, 1, 0, true}, // row 34, at 26
    {-1, "Autor", "Przekład", "TEXT", "PrzekladAutor", false, 1, 0, true}, // row 35, at 27
    {-1, "Data", "Wypożyczono", "DATE", "WypData", false, 0, 0, true}, // row 36, at 28
    {-1, "Komu/Gdzie", "Wypożyczono", "TEXT", "WypOsoba", false, 0, 0, true}, // row 37, at 29
    {-1, "Od kogo/skąd", "Pożyczono", "TEXT", "PozyczonaOd", false, 0, 0, true}, // row 38, at 30
    {-1, "Data", "Pożyczono", "DATE", "PozyczeniaData", false, 0, 0, true}, // row 39, at 31
    {-1, "Prezent", "Status", "TN", "Prezent", false, 0, 0, true}, // row 40, at 32
    {-1, "Używana", "Status", "TN", "Uzywana", false, 0, 0, true}, // row 41, at 33
    {-1, "Przeczytana", "Status", "TN", "Przeczytana", false, 0, 0, true}, // row 42, at 34
    {-1, "Polecana", "Status", "TN", "Polecana", false, 0, 0, true}, // row 43, at 35
    {-1, "Uszkodzona", "Status", "TN", "Uszkodzona", false, 0, 0, true}, // row 44, at 36
    {-1, "Na stanie", "Status", "TN", "nastanie", false, 0, 0, true}, // row 45, at 37
    {13, "Ocena książki", "", "LN", "ocena", false, 0, 0, true}, // row 46, at 38
    {3, "Opis", "", "MEMO", "Uwagi", false, 0, 0, false}, // row 47
    {-1, "Recenzja", "", "MEMO", "Recenzja", false, 0, 0, true}, // row 48, at 39
    {-1, "Kategoria", "Źródło", "TEXT", "zrodlo", false, 1, 0, true}, // row 49, at 40
    {-1, "Opis", "Źródło", "TEXT", "zrodlo_opis", false, 1, 0, true}, // row 50, at 41
    {-1, "Załączniki", "", "TEXT", "Zalczniki", false, 1, 0, true}, // row 51, at 42
    {10, "Data wpisu", "", "DATE", "DATAWPR", false, 0, 0, false}, // row 52
};

const char *const kCoinCategories[] = {
    "Monety RP 1923-1939", "Monety PRL", "Monety PRL Próbne", "RP przed denominacją", "RP po denominacji",
    "Zagraniczne", "Kopie monet",
};

const char *const kBookCategories[] = {
    "Albumy", "Biografie i wspomnienia", "Czasopisma", "Dla dzieci i młodzieży", "Ekologia i przyroda",
    "Ekonomia i biznes", "Encyklopedie, słowniki, leksykony", "Etnografia", "Europeistyka", "Fantastyka",
    "Filozofia", "Fotografia", "Geografia", "Historia", "Hobby", "Informatory", "Informatyka", "Języki obce",
    "Kalendarze", "Komiksy", "Książki audio", "Książki w języku obcym", "Kulinaria", "Kultura", "Lektury",
    "Literatura faktu i reportaż", "Literatura piękna obca", "Literatura piękna polska", "Mapy", "Medycyna",
    "Militaria i wojskowość", "Nauka i technika", "Nauki humanistyczne", "Nauki społeczne i polityczne", "Nuty",
    "Parapsychologia i zjawiska paranormalne", "Podręczniki", "Podróże", "Poradniki", "Prawo",
    "Przewodniki i turystyka", "Psychologia", "Publicystyka i reportaże", "Religia", "Romanse",
    "Sensacja, kryminał, horror", "Socjologia", "Sport", "Stosunki międzynarodowe", "Sztuka",
};

template <size_t N>
QStringList Lines(const char *const (&lines)[N])
{
    QStringList list;
    list.reserve(qsizetype(N));
    for (const char *line : lines)
        list.append(QString::fromUtf8(line));
    return list;
}

std::unique_ptr<KWModulItem> Build(const TModuleSpec &spec)
{
    auto module = std::make_unique<KWModulItem>();
    module->Name = QString::fromUtf8(spec.Name);
    module->NameSingle = QString::fromUtf8(spec.NameSingle);
    module->Code = QString::fromUtf8(spec.Code);
    module->CreateDefaultAttributes(true);
    module->LastAttrId += spec.RaiseNextIdBy;
    int position = 2;
    for (size_t r = 0; r < spec.RowCount; ++r) {
        const TAttrRow &row = spec.Rows[r];
        auto attr = std::make_unique<TOpisAtr>(row.Id, QString::fromUtf8(row.Type), QString::fromUtf8(row.ImportCode),
                                               QString::fromUtf8(row.Name), QString::fromUtf8(row.Group), 0);
        attr->SetLookupDictionary(row.Lookup, row.Dictionary);
        if (row.Price)
            attr->ImportPrice = QStringLiteral("TAK");
        if (int(r) + 1 == spec.CategoryRow)
            attr->DictionaryValue = spec.Categories == TCategories::Coins ? CoinCategories() : BookCategories();
        module->AddAttr(std::move(attr), row.AtPosition ? position : -1);
        if (row.AtPosition)
            ++position;
    }
    return module;
}

} // namespace

QStringList CoinCategories()
{
    return Lines(kCoinCategories);
}

QStringList BookCategories()
{
    return Lines(kBookCategories);
}

std::unique_ptr<KWModulItem> BuildCoinModule()
{
    const TModuleSpec spec{"Monety", "Moneta", "im_coin", 50, kCoinRows, std::size(kCoinRows), 6, TCategories::Coins};
    return Build(spec);
}

std::unique_ptr<KWModulItem> BuildBookModule()
{
    const TModuleSpec spec{"Książki (LB)", "Książka", "im_book", 0, kBookRows, std::size(kBookRows), 10,
                           TCategories::Books};
    return Build(spec);
}

} // namespace ImportModules
