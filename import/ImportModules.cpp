// The coin and home-library modules, as data: one row per attribute, run through one routine.
#include "import/ImportModules.h"

#include "core/Bazaunit.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>

namespace ImportModules {
namespace {

// One attribute of a module's run. Id -1 takes the module's next free id; the id of an attribute
// the module already has only hands it the import code and the price switch. AtPosition inserts
// at the running position, which then grows by one; otherwise the row is appended.
struct TAttrRow {
    // The coin table mixes -1 with fixed ids from 1001 up, so its run needs RaiseNextIdBy to keep
    // the drawn ids clear of the fixed ones.
    int Id;
    // Left empty in the organiser's rows for built-in attributes. Build decodes it as UTF-8, so
    // the source file has to stay in that encoding or the Polish letters break.
    const char *Name;
    // Tells attributes of the same name apart: the book table has "Miejsce" under Wydanie, Zakup,
    // Sprzedaż and Lokalizacja. An empty string stands for no group.
    const char *Group;
    // Goes to TOpisAtr as plain text, so the compiler does not notice a misspelt type. The tables
    // use TEXT, MEMO, DATE, LN, LR, PRICE and TN.
    const char *Type;
    // The organiser's reader compares this byte for byte with the XML attribute names, so letter
    // case counts: muzyka has "Kategoria", programy has "kategoria". An empty code leaves the
    // attribute out of that matching, and it then gets nothing from the file.
    const char *ImportCode;
    // Build turns true into the ImportPrice text "TAK" and leaves ImportPrice alone otherwise. It
    // does not follow from Type: the coin row "Waga" is LR and has it set, while the PRICE rows of
    // the expenses table do not.
    bool Price;
    // Handed to the TOpisAtr constructor unchanged. The coin and home-library tables keep it at 0
    // throughout; the organiser's tables set it to 1 on chosen rows.
    int OnList;
    // Any value above 0 counts as true. It is independent of OnList: the contacts row "TEL_OGL"
    // has 0 there and 1 here.
    int SubTitle;
    // Passed on together with Dictionary in one call. The tables hold the pairs 0/0, 1/0 and 1/1;
    // no row sets Dictionary without Lookup, and a new row should keep to that.
    int Lookup;
    int Dictionary;
    // An appended row leaves the running position alone. In the coin table row 20 goes to 19, row
    // 21 is appended, and row 22 therefore takes 20.
    bool AtPosition;
};

// Build tests for Coins and takes the book lines in any other case, so None is meant to go with
// CategoryRow 0. A further value needs its own branch there.
enum class TCategories { None, Coins, Books };

// Describes one module for Build. It owns nothing: strings and rows are borrowed and must live
// until Build returns, which copies the texts into QStrings. Members after RowCount have defaults,
// so a short initialiser gives a module without category lines and with the built-in groups
// switched on.
struct TModuleSpec {
    const char *Name;
    const char *NameSingle;
    // Becomes the module's Code, which the organiser's reader stamps on each object as KOD and
    // FindByForeignId compares. A changed code would therefore no longer match objects already
    // stored under the old one.
    const char *Code;
    // Added to the module's id counter before the first row. By the notes in the organiser's
    // tables the first drawn id is 1001; a raise of 50 moves it to 1051, past the coin table's
    // highest fixed id, 1021.
    int RaiseNextIdBy;
    // May be null as long as RowCount is 0, because Build then never touches it.
    const TAttrRow *Rows;
    size_t RowCount;
    // The row whose dictionary takes the category lines.
    int CategoryRow = 0;
    // Consulted just for the row that CategoryRow names; with CategoryRow at 0 it has no effect.
    TCategories Categories = TCategories::None;
    // Countable, Markable, Value, Buy, Sell; a group whose switch is off loses its attributes.
    int Switches[5] = {2, 1, 1, 1, 1};
};

// The order of rows decides the positions: a positioned row goes to 2 plus the number of
// positioned rows before it, so row 6, after rows 3 to 5, lands at 5. Row 6 is also the category
// row named in BuildCoinModule, so a row inserted above it means raising that number and
// correcting the notes on the rows below.
const TAttrRow kCoinRows[] = {
    {2, "Własne ID", "", "TEXT", "UID", false, 0, 0, 0, 0, false}, // row 1
    {1, "Nazwa", "", "TEXT", "Nazwa", false, 0, 0, 0, 0, false}, // row 2
    {1008, "Nominał", "", "LR", "Nominal_F", true, 0, 0, 1, 0, true}, // row 3, at 2
    {1009, "Waluta", "", "TEXT", "Waluta", false, 0, 0, 1, 0, true}, // row 4, at 3
    {-1, "Państwo", "", "TEXT", "Panstwo", false, 0, 0, 1, 0, true}, // row 5, at 4
    {1005, "Kategoria", "", "TEXT", "Kategoria", false, 0, 0, 1, 1, true}, // row 6, at 5
    {-1, "Podkategoria", "", "TEXT", "Podkategoria", false, 0, 0, 1, 1, true}, // row 7, at 6
    {1006, "Seria", "", "TEXT", "Seria", false, 0, 0, 1, 1, true}, // row 8, at 7
    {1016, "Metal", "Stop", "TEXT", "Metal", false, 0, 0, 1, 0, true}, // row 9, at 8
    {1017, "Próba", "Stop", "LR", "Proba", true, 0, 0, 1, 0, true}, // row 10, at 9
    {-1, "Rant", "", "TEXT", "Rant", false, 0, 0, 1, 0, true}, // row 11, at 10
    {1013, "Stempel", "", "TEXT", "Stempel", false, 0, 0, 1, 0, true}, // row 12, at 11
    {-1, "Mennica", "Emisja", "TEXT", "Mennica", false, 0, 0, 1, 1, true}, // row 13, at 12
    {1001, "Data", "Emisja", "DATE", "emisja_data", false, 0, 0, 0, 0, true}, // row 14, at 13
    {1002, "Nakład", "Emisja", "LN", "emisja_naklad", false, 0, 0, 0, 0, true}, // row 15, at 14
    {1004, "Cena", "Emisja", "PRICE", "emisja_cena", true, 0, 0, 0, 0, true}, // row 16, at 15
    {1011, "Średnica", "Parametry", "LR", "Srednica", false, 0, 0, 0, 0, true}, // row 17, at 16
    {1012, "Wymiary", "Parametry", "TEXT", "Wymiary", false, 0, 0, 0, 0, true}, // row 18, at 17
    {-1, "Grubość", "Parametry", "LR", "Grubosc", true, 0, 0, 0, 0, true}, // row 19, at 18
    {1010, "Waga", "Parametry", "LR", "Waga", true, 0, 0, 0, 0, true}, // row 20, at 19
    {-1, "Szczegóły", "", "TEXT", "Szczegoly", false, 0, 0, 0, 0, false}, // row 21
    {-1, "Awers", "", "MEMO", "Awers", false, 0, 0, 0, 0, true}, // row 22, at 20
    {-1, "Rewers", "", "MEMO", "Rewers", false, 0, 0, 0, 0, true}, // row 23, at 21
    {3, "Opis", "", "MEMO", "Opis", false, 0, 0, 0, 0, false}, // row 24
    {1018, "Miejce", "Lokalizacja", "TEXT", "Lokalizacja", false, 0, 0, 1, 0, true}, // row 25, at 22
    {-1, "Klaser", "Lokalizacja", "TEXT", "", false, 0, 0, 1, 0, true}, // row 26, at 23
    {1020, "Status", "Wypożyczono", "TN", "", false, 0, 0, 0, 0, true}, // row 27, at 24
    {-1, "Komu/Gdzie", "Wypożyczono", "TEXT", "", false, 0, 0, 0, 0, true}, // row 28, at 25
    {1021, "Opis transakcji", "", "MEMO", "OpisTransakcji", false, 0, 0, 0, 0, true}, // row 29, at 26
    {1019, "Stan zachowania", "", "TEXT", "", false, 0, 0, 1, 0, true}, // row 30, at 27
};

// Fixed ids here are all below 1000, so the drawn ids cannot meet them and the counter needs no
// raise. Row 10 takes the category lines; row 49 has the same name but sits in the group "Źródło"
// and gets none. Row 46 names a built-in id yet is positioned, so it uses up 38 and row 48 follows
// at 39.
const TAttrRow kBookRows[] = {
    {2, "ID", "", "TEXT", "UID", false, 0, 0, 0, 0, false}, // row 1
    {1, "Tytuł", "", "TEXT", "Tytul", false, 0, 0, 0, 0, false}, // row 2
    {-1, "Podtytuł", "", "TEXT", "TytulPod", false, 0, 0, 0, 0, true}, // row 3, at 2
    {-1, "Tytuł oryginalny", "", "TEXT", "TytulOrg", false, 0, 0, 0, 0, true}, // row 4, at 3
    {-1, "Tom", "", "TEXT", "tom", false, 0, 0, 1, 0, true}, // row 5, at 4
    {-1, "Autor", "", "TEXT", "Autor", false, 0, 0, 1, 0, true}, // row 6, at 5
    {-1, "ISBN", "", "TEXT", "ISBN", false, 0, 0, 0, 0, true}, // row 7, at 6
    {-1, "EAN", "", "TEXT", "ean", false, 0, 0, 1, 0, true}, // row 8, at 7
    {-1, "Pod redakcją", "", "TEXT", "PodRedakcja", false, 0, 0, 1, 0, true}, // row 9, at 8
    {-1, "Kategoria", "", "TEXT", "Kategoria", false, 0, 0, 1, 1, true}, // row 10, at 9
    {-1, "Podkategoria", "", "TEXT", "podkategoria", false, 0, 0, 1, 1, true}, // row 11, at 10
    {-1, "Wydawca", "Wydanie", "TEXT", "Wydawca", false, 0, 0, 1, 1, true}, // row 12, at 11
    {-1, "Rok", "Wydanie", "DATE", "RokWydania", false, 0, 0, 0, 0, true}, // row 13, at 12
    {-1, "Miejsce", "Wydanie", "TEXT", "miesce_wydania", false, 0, 0, 1, 0, true}, // row 14, at 13
    {-1, "Edycja", "Wydanie", "TEXT", "Edycja", false, 0, 0, 0, 0, true}, // row 15, at 14
    {-1, "Liczba stron", "Wydanie", "LN", "LiczbaStron", false, 0, 0, 0, 0, true}, // row 16, at 15
    {-1, "Język", "Wydanie", "TEXT", "Jezyk", false, 0, 0, 1, 0, true}, // row 17, at 16
    {-1, "Oprawa ksiązki", "Wydanie", "TEXT", "oprawaksiazki", false, 0, 0, 1, 0, true}, // row 18, at 17
    {-1, "Druk", "Wydanie", "TEXT", "Druk", false, 0, 0, 1, 0, true}, // row 19, at 18
    {-1, "Nazwa", "Seria", "TEXT", "Seria", false, 0, 0, 1, 0, true}, // row 20, at 19
    {-1, "Część", "Seria", "LN", "SeriaCzesc", false, 0, 0, 0, 0, true}, // row 21, at 20
    {-1, "Numer", "Seria", "LN", "SeriaCzescNumer", false, 0, 0, 0, 0, true}, // row 22, at 21
    {32, "Data", "Zakup", "DATE", "DataZakupu", false, 0, 0, 0, 0, false}, // row 23
    {33, "Miejsce", "Zakup", "TEXT", "miejsce_zakupu", false, 0, 0, 1, 0, false}, // row 24
    {31, "Cena", "Zakup", "PRICE", "cenazakupu", true, 0, 0, 0, 0, false}, // row 25
    {42, "Data", "Sprzedaż", "DATE", "sprzedarz_data", false, 0, 0, 0, 0, false}, // row 26
    {43, "Miejsce", "Sprzedaż", "TEXT", "sprzedaz_miejsce", false, 0, 0, 1, 0, false}, // row 27
    {41, "Cena", "Sprzedaż", "TEXT", "sprzedaz_cena", false, 0, 0, 0, 0, false}, // row 28
    {21, "Wycena", "", "PRICE", "cena_aktualna", true, 0, 0, 0, 0, false}, // row 29
    {-1, "Miejsce", "Lokalizacja", "TEXT", "lokalizacja", false, 0, 0, 1, 0, true}, // row 30, at 22
    {-1, "Pokój", "Lokalizacja", "TEXT", "Miejsce", false, 0, 0, 1, 0, true}, // row 31, at 23
    {-1, "Regał", "Lokalizacja", "TEXT", "Regal", false, 0, 0, 1, 0, true}, // row 32, at 24
    {-1, "Półka", "Lokalizacja", "TEXT", "Polka", false, 0, 0, 1, 0, true}, // row 33, at 25
    {-1, "Z języka", "Przekład", "TEXT", "PrzekladJezyk", false, 0, 0, 1, 0, true}, // row 34, at 26
    {-1, "Autor", "Przekład", "TEXT", "PrzekladAutor", false, 0, 0, 1, 0, true}, // row 35, at 27
    {-1, "Data", "Wypożyczono", "DATE", "WypData", false, 0, 0, 0, 0, true}, // row 36, at 28
    {-1, "Komu/Gdzie", "Wypożyczono", "TEXT", "WypOsoba", false, 0, 0, 0, 0, true}, // row 37, at 29
    {-1, "Od kogo/skąd", "Pożyczono", "TEXT", "PozyczonaOd", false, 0, 0, 0, 0, true}, // row 38, at 30
    {-1, "Data", "Pożyczono", "DATE", "PozyczeniaData", false, 0, 0, 0, 0, true}, // row 39, at 31
    {-1, "Prezent", "Status", "TN", "Prezent", false, 0, 0, 0, 0, true}, // row 40, at 32
    {-1, "Używana", "Status", "TN", "Uzywana", false, 0, 0, 0, 0, true}, // row 41, at 33
    {-1, "Przeczytana", "Status", "TN", "Przeczytana", false, 0, 0, 0, 0, true}, // row 42, at 34
    {-1, "Polecana", "Status", "TN", "Polecana", false, 0, 0, 0, 0, true}, // row 43, at 35
    {-1, "Uszkodzona", "Status", "TN", "Uszkodzona", false, 0, 0, 0, 0, true}, // row 44, at 36
    {-1, "Na stanie", "Status", "TN", "nastanie", false, 0, 0, 0, 0, true}, // row 45, at 37
    {13, "Ocena książki", "", "LN", "ocena", false, 0, 0, 0, 0, true}, // row 46, at 38
    {3, "Opis", "", "MEMO", "Uwagi", false, 0, 0, 0, 0, false}, // row 47
    {-1, "Recenzja", "", "MEMO", "Recenzja", false, 0, 0, 0, 0, true}, // row 48, at 39
    {-1, "Kategoria", "Źródło", "TEXT", "zrodlo", false, 0, 0, 1, 0, true}, // row 49, at 40
    {-1, "Opis", "Źródło", "TEXT", "zrodlo_opis", false, 0, 0, 1, 0, true}, // row 50, at 41
    {-1, "Załączniki", "", "TEXT", "Zalczniki", false, 0, 0, 1, 0, true}, // row 51, at 42
    {10, "Data wpisu", "", "DATE", "DATAWPR", false, 0, 0, 0, 0, false}, // row 52
};

// The household organiser's eight kinds. A row naming a built-in attribute hands it only the
// import code; the films run passes "Opis" with the running position.
const TAttrRow kKsiazkiRows[] = {
    {2, "", "", "TEXT", "UID", false, 0, 0, 0, 0, false},
    {1, "", "", "TEXT", "Tytul", false, 0, 0, 0, 0, false},
    {13, "", "", "TEXT", "ocena", false, 0, 0, 0, 0, false},
    {32, "", "", "TEXT", "DataZakupu", false, 0, 0, 0, 0, false},
    {31, "", "", "TEXT", "cenazakupu", false, 0, 0, 0, 0, false},
    {33, "", "", "TEXT", "miejsce_zakupu", false, 0, 0, 0, 0, false},
    {21, "", "", "TEXT", "cena_aktualna", false, 0, 0, 0, 0, false},
    {3, "", "", "TEXT", "Uwagi", false, 0, 0, 0, 0, false},
    {10, "", "", "TEXT", "DATAWPR", false, 0, 0, 0, 0, false},
    {12, "", "", "TEXT", "wybrana_poz", false, 0, 0, 0, 0, false},
{-1, "Tytuł oryginalny", "", "TEXT", "TytulOrg", false, 0, 0, 0, 0, true}, // 1001 at 2
    {-1, "Autor", "", "TEXT", "Autor", false, 1, 1, 1, 1, true}, // 1002 at 3
    {-1, "ISBN", "", "TEXT", "ISBN", false, 0, 0, 0, 0, true}, // 1003 at 4
    {-1, "Kategoria", "", "TEXT", "Kategoria", false, 1, 1, 1, 1, true}, // 1004 at 5
    {-1, "Podkategoria", "", "TEXT", "podkategoria", false, 0, 0, 1, 1, true}, // 1005 at 6
    {-1, "Język", "", "TEXT", "Jezyk", false, 1, 0, 1, 1, true}, // 1006 at 7
    {-1, "Redakcja", "", "TEXT", "PodRedakcja", false, 0, 0, 1, 0, true}, // 1007 at 8
    {-1, "Wydawca", "Wydanie", "TEXT", "Wydawca", false, 1, 0, 1, 1, true}, // 1008 at 9
    {-1, "Rok", "Wydanie", "DATE", "RokWydania", false, 1, 1, 0, 0, true}, // 1009 at 10
    {-1, "Miejsce", "Wydanie", "TEXT", "miesce_wydania", false, 0, 0, 1, 0, true}, // 1010 at 11
    {-1, "Edycja", "Wydanie", "TEXT", "Edycja", false, 0, 0, 0, 0, true}, // 1011 at 12
    {-1, "Liczba stron", "Wydanie", "LN", "LiczbaStron", false, 0, 0, 0, 0, true}, // 1012 at 13
    {-1, "Druk", "", "TEXT", "Druk", false, 0, 0, 1, 0, true}, // 1013 at 14
    {-1, "Oprawa ksiązki", "", "TEXT", "oprawaksiazki", false, 1, 0, 1, 1, true}, // 1014 at 15
    {-1, "Nazwa", "Seria", "TEXT", "Seria", false, 1, 0, 1, 0, true}, // 1015 at 16
    {-1, "Część", "Seria", "TEXT", "SeriaCzesc", false, 0, 0, 0, 0, true}, // 1016 at 17
    {-1, "Numer", "Seria", "TEXT", "SeriaCzescNumer", false, 0, 0, 0, 0, true}, // 1017 at 18
    {-1, "Miejsce", "Lokalizacja", "TEXT", "lokalizacja", false, 0, 0, 1, 0, true}, // 1018 at 19
    {-1, "Pokój", "Lokalizacja", "TEXT", "Miejsce", false, 0, 0, 1, 0, true}, // 1019 at 20
    {-1, "Regał", "Lokalizacja", "TEXT", "Regal", false, 0, 0, 1, 0, true}, // 1020 at 21
    {-1, "Półka", "Lokalizacja", "TEXT", "Polka", false, 0, 0, 1, 0, true}, // 1021 at 22
    {-1, "Język", "Przekład", "TEXT", "PrzekladJezyk", false, 0, 0, 1, 0, true}, // 1022 at 23
    {-1, "Autor", "Przekład", "TEXT", "PrzekladAutor", false, 0, 0, 1, 0, true}, // 1023 at 24
    {-1, "Prezent", "Status", "TN", "Prezent", false, 0, 0, 0, 0, true}, // 1024 at 25
    {-1, "Używana", "Status", "TN", "Uzywana", false, 0, 0, 0, 0, true}, // 1025 at 26
    {-1, "Przeczytana", "Status", "TN", "Przeczytana", false, 0, 0, 0, 0, true}, // 1026 at 27
    {-1, "Polecana", "Status", "TN", "Polecana", false, 0, 0, 0, 0, true}, // 1027 at 28
    {-1, "Uszkodzona", "Status", "TN", "Uszkodzona", false, 0, 0, 0, 0, true}, // 1028 at 29
    {-1, "Na stanie", "Status", "TN", "nastanie", false, 0, 0, 0, 0, true}, // 1029 at 30
    {-1, "EAN", "", "TEXT", "ean", false, 0, 0, 0, 0, true}, // 1030 at 31
    {-1, "Recenzja", "", "MEMO", "Recenzja", false, 0, 0, 0, 0, true}, // 1031 at 32
    {-1, "Rozpoczęcie", "Czas czytania", "DATE", "data_czyt_pocz", false, 0, 0, 0, 0, true}, // 1032 at 33
    {-1, "Zakończenie", "Czas czytania", "DATE", "data_czyt_kon", false, 0, 0, 0, 0, true}, // 1033 at 34
    {-1, "Ilość dni", "Czas czytania", "LN", "czas_czytania", false, 0, 0, 0, 0, true}, // 1034 at 35
    {-1, "Data", "Przyjęcie", "DATE", "WypData", false, 0, 0, 0, 0, true}, // 1035 at 36
    {-1, "Od kogo/Skąd", "Przyjęcie", "TEXT", "WypOsoba", false, 0, 0, 1, 0, true}, // 1036 at 37
    {-1, "Data", "Przekazanie", "DATE", "PozyczeniaData", false, 0, 0, 0, 0, true}, // 1037 at 38
    {-1, "Komu/Gdzie", "Przekazanie", "TEXT", "PozyczonaOd", false, 0, 0, 1, 0, true}, // 1038 at 39
};

// Has no rows for value, purchase or sale, in line with the switches of this kind, which are all
// 0. "Prywatny" stands twice, told apart by group and import code: EMAIL_PR is an address,
// PRYWATNY a status. The codes TYTUL and GRUPA are also named in the reader's dictionary table, so
// renaming them here cuts off the lines that the export brings.
const TAttrRow kKontaktyRows[] = {
    {1, "", "", "TEXT", "NAME_KONTAKT", false, 0, 0, 0, 0, false},
    {3, "", "", "TEXT", "UWAGI", false, 0, 0, 0, 0, false},
    {10, "", "", "TEXT", "DATAWPR", false, 0, 0, 0, 0, false},
    {12, "", "", "TEXT", "wybrana_poz", false, 0, 0, 0, 0, false},
{-1, "Nazwisko", "", "TEXT", "NAZWISKO", false, 1, 0, 1, 0, true}, // 1001 at 2
    {-1, "Imię p.", "", "TEXT", "IMIE1", false, 1, 0, 1, 0, true}, // 1002 at 3
    {-1, "Imię d.", "", "TEXT", "IMIE2", false, 0, 0, 1, 0, true}, // 1003 at 4
    {-1, "Imieniny", "", "TEXT", "IMIENINY", false, 0, 0, 0, 0, true}, // 1004 at 5
    {-1, "Stanowisko", "", "TEXT", "STANOWISKO", false, 1, 1, 1, 0, true}, // 1005 at 6
    {-1, "Firma", "", "TEXT", "FIRMA", false, 0, 0, 1, 0, true}, // 1006 at 7
    {-1, "Tytuł", "", "TEXT", "TYTUL", false, 0, 0, 1, 1, true}, // 1007 at 8
    {-1, "Pseudonim", "", "TEXT", "PSEUDONIM", false, 0, 0, 0, 0, true}, // 1008 at 9
    {-1, "Data ur.", "", "DATE", "DATA_UR", false, 1, 0, 0, 0, true}, // 1009 at 10
    {-1, "Grupa", "", "TEXT", "GRUPA", false, 1, 1, 1, 1, true}, // 1010 at 11
    {-1, "Imię i nazwisko", "Współmałżonek", "TEXT", "NAZIMIEWSP", false, 0, 0, 1, 0, true}, // 1011 at 12
    {-1, "Rocznica", "Współmałżonek", "DATE", "ROCZNICA", false, 0, 0, 0, 0, true}, // 1012 at 13
    {-1, "Etykieta adresowa", "Adres", "TEXT", "etykieta", false, 0, 0, 0, 0, true}, // 1013 at 14
    {-1, "Miejscowość", "Adres", "TEXT", "ADR_MIEJSCOWOSC", false, 1, 0, 1, 0, true}, // 1014 at 15
    {-1, "Kod", "Adres", "TEXT", "ADR_KOD", false, 0, 0, 1, 0, true}, // 1015 at 16
    {-1, "Ulica", "Adres", "TEXT", "ADR_ULICA", false, 0, 0, 1, 0, true}, // 1016 at 17
    {-1, "Województwo", "Adres", "TEXT", "ADR_WOJ", false, 0, 0, 1, 0, true}, // 1017 at 18
    {-1, "Państwo", "Adres", "TEXT", "ADR_PANSTWO", false, 0, 0, 1, 0, true}, // 1018 at 19
    {-1, "Ogólny", "Telefon", "TEXT", "TEL_OGL", false, 0, 1, 0, 0, true}, // 1019 at 20
    {-1, "Komórkowy", "Telefon", "TEXT", "TEL_KOM", false, 1, 1, 0, 0, true}, // 1020 at 21
    {-1, "Domowy", "Telefon", "TEXT", "TEL_DOM", false, 0, 0, 0, 0, true}, // 1021 at 22
    {-1, "Praca", "Telefon", "TEXT", "TEL_PRACA", false, 0, 0, 0, 0, true}, // 1022 at 23
    {-1, "Fax", "Telefon", "TEXT", "TEL_FAX", false, 0, 0, 0, 0, true}, // 1023 at 24
    {-1, "Strona WWW", "Internet", "TEXT", "WWW", false, 0, 0, 0, 0, true}, // 1024 at 25
    {-1, "Komunikator #1", "Internet", "TEXT", "KOMUNIKATOR", false, 0, 0, 0, 0, true}, // 1025 at 26
    {-1, "Komunikator #2", "Internet", "TEXT", "INNY", false, 0, 0, 0, 0, true}, // 1026 at 27
    {-1, "Prywatny", "E-mail", "TEXT", "EMAIL_PR", false, 1, 0, 0, 0, true}, // 1027 at 28
    {-1, "Służbowy", "E-mail", "TEXT", "EMAIL_SL", false, 0, 0, 0, 0, true}, // 1028 at 29
    {-1, "Ważny", "Status", "TN", "WAZNY", false, 0, 0, 0, 0, true}, // 1029 at 30
    {-1, "Prywatny", "Status", "TN", "PRYWATNY", false, 0, 0, 0, 0, true}, // 1030 at 31
    {-1, "Nie aktywny", "Status", "TN", "NIEAKTYWNY", false, 0, 0, 0, 0, true}, // 1031 at 32
};

// The one organiser table that feeds the sale attributes 40 to 42, besides the purchase attributes
// 30 to 33; its kind has both switches on. It has no "nastanie" row, but the reader looks for that
// attribute itself when it sets the quantity of a countable module.
const TAttrRow kSprzetRows[] = {
    {2, "", "", "TEXT", "UIDSP", false, 0, 0, 0, 0, false},
    {1, "", "", "TEXT", "NAZWASPRZETU", false, 0, 0, 0, 0, false},
    {32, "", "", "TEXT", "DATAZAKUPU", false, 0, 0, 0, 0, false},
    {31, "", "", "TEXT", "kwotazakupu", false, 0, 0, 0, 0, false},
    {33, "", "", "TEXT", "MIEJSCEZAKUPU", false, 0, 0, 0, 0, false},
    {30, "", "", "TEXT", "DOKZAKUPU", false, 0, 0, 0, 0, false},
    {21, "", "", "TEXT", "cena_aktualna", false, 0, 0, 0, 0, false},
    {42, "", "", "TEXT", "ODDANODATA", false, 0, 0, 0, 0, false},
    {40, "", "", "TEXT", "ODDANOKOMU", false, 0, 0, 0, 0, false},
    {41, "", "", "TEXT", "kwotaoddania", false, 0, 0, 0, 0, false},
    {3, "", "", "TEXT", "OPISSPRZETU", false, 0, 0, 0, 0, false},
    {10, "", "", "TEXT", "DATAWPR", false, 0, 0, 0, 0, false},
    {12, "", "", "TEXT", "wybrana_poz", false, 0, 0, 0, 0, false},
{-1, "Grupa", "", "TEXT", "GRUPASPRZETU", false, 1, 1, 1, 1, true}, // 1001 at 2
    {-1, "Producent", "", "TEXT", "PRODUCENT", false, 1, 1, 1, 0, true}, // 1002 at 3
    {-1, "Nr seryjny", "", "TEXT", "NRSERYJNY", false, 1, 0, 0, 0, true}, // 1003 at 4
    {-1, "Rok produkcji", "", "DATE", "rok_produkcji", false, 1, 1, 0, 0, true}, // 1004 at 5
    {-1, "Gwarancja", "", "DATE", "DATAGWARANCJI", false, 1, 0, 0, 0, true}, // 1005 at 6
    {-1, "Data", "Przyjęcie", "DATE", "WYPOZYCZONYDATA", false, 0, 0, 0, 0, true}, // 1006 at 7
    {-1, "Od kogo/Skąd", "Przyjęcie", "TEXT", "WYPOZYCZONYODKOGO", false, 0, 0, 1, 1, true}, // 1007 at 8
    {-1, "Data", "Przekazanie", "DATE", "POZYCZONYDATA", false, 0, 0, 0, 0, true}, // 1008 at 9
    {-1, "Komu/Gdzie", "Przekazanie", "TEXT", "POZYCZONYKOMU", false, 0, 0, 1, 0, true}, // 1009 at 10
    {-1, "Prezent", "", "TN", "PREZENT", false, 0, 0, 0, 0, true}, // 1010 at 11
    {-1, "Używany", "", "TN", "UZYWANY", false, 0, 0, 0, 0, true}, // 1011 at 12
    {-1, "Uszkodzony", "", "TN", "USZKODZONY", false, 0, 0, 0, 0, true}, // 1012 at 13
    {-1, "EAN", "", "TEXT", "ean", false, 0, 0, 0, 0, true}, // 1013 at 14
};

// This kind has the built-in value, purchase and sale groups switched off, so its amounts are
// attributes of its own with type PRICE. "Data" comes twice, once under Należność for
// DATAWYDATKUPLAN and once under Płatność for DATAWYDATKUFAKT.
const TAttrRow kWydatkiRows[] = {
    {1, "", "", "TEXT", "NAZWAWYDATKU", false, 0, 0, 0, 0, false},
    {3, "", "", "TEXT", "OPISWYDATKU", false, 0, 0, 0, 0, false},
    {10, "", "", "TEXT", "DATAWPR", false, 0, 0, 0, 0, false},
    {12, "", "", "TEXT", "wybrana_poz", false, 0, 0, 0, 0, false},
{-1, "Grupa", "", "TEXT", "GRUPAWYDATKU", false, 1, 1, 1, 1, true}, // 1001 at 2
    {-1, "Dotyczy", "", "TEXT", "Dotyczy", false, 1, 0, 1, 1, true}, // 1002 at 3
    {-1, "Data", "Należność", "DATE", "DATAWYDATKUPLAN", false, 1, 0, 0, 0, true}, // 1003 at 4
    {-1, "Kwota", "Należność", "PRICE", "Wydatek", false, 1, 1, 0, 0, true}, // 1004 at 5
    {-1, "Zapłacono", "Płatność", "TN", "WYDATEK_ZAPLACONO", false, 1, 0, 0, 0, true}, // 1005 at 6
    {-1, "Data", "Płatność", "DATE", "DATAWYDATKUFAKT", false, 1, 0, 0, 0, true}, // 1006 at 7
    {-1, "Prowizja", "Płatność", "PRICE", "wydatek_pro", false, 0, 0, 0, 0, true}, // 1007 at 8
    {-1, "Odsetki", "Płatność", "PRICE", "wydatek_ods", false, 0, 0, 0, 0, true}, // 1008 at 9
};

// Six rows draw new ids, 1001 to 1006, and take positions 2 to 7. The five rows ahead of them name
// built-in attributes and are not positioned, so their order does not shift anything.
const TAttrRow kPrzepisyRows[] = {
    {1, "", "", "TEXT", "NAZWAPRZEPISU", false, 0, 0, 0, 0, false},
    {3, "", "", "TEXT", "OPISPRZEPISU", false, 0, 0, 0, 0, false},
    {10, "", "", "TEXT", "DATAWPR", false, 0, 0, 0, 0, false},
    {13, "", "", "TEXT", "ocena", false, 0, 0, 0, 0, false},
    {12, "", "", "TEXT", "wybrana_poz", false, 0, 0, 0, 0, false},
{-1, "Grupa", "", "TEXT", "GRUPAPRZEPISU", false, 1, 1, 1, 1, true}, // 1001 at 2
    {-1, "Data", "", "DATE", "DATAPRZEPISU", false, 0, 0, 0, 0, true}, // 1002 at 3
    {-1, "Źródło", "", "TEXT", "ZRODLOPRZEPISU", false, 1, 1, 1, 1, true}, // 1003 at 4
    {-1, "Czas", "", "LN", "czasprzygotowania", false, 1, 1, 0, 0, true}, // 1004 at 5
    {-1, "Polecam", "Status", "TN", "polecam", false, 0, 0, 0, 0, true}, // 1005 at 6
    {-1, "Sprawdzony", "Status", "TN", "sprawdzony", false, 0, 0, 0, 0, true}, // 1006 at 7
};

// The purchase rows 32 and 31 fit the Buy switch, which this kind keeps on. No row names 21 or 41
// to 43, because Value and Sell are off; rows for them would need the switch in OrganiserKinds
// changed as well.
const TAttrRow kMuzykaRows[] = {
    {2, "", "", "TEXT", "UID", false, 0, 0, 0, 0, false},
    {1, "", "", "TEXT", "Tytul", false, 0, 0, 0, 0, false},
    {32, "", "", "TEXT", "DataZakupu", false, 0, 0, 0, 0, false},
    {31, "", "", "TEXT", "cenazakupu", false, 0, 0, 0, 0, false},
    {3, "", "", "TEXT", "Uwagi", false, 0, 0, 0, 0, false},
    {10, "", "", "TEXT", "DATAWPR", false, 0, 0, 0, 0, false},
    {13, "", "", "TEXT", "ocena", false, 0, 0, 0, 0, false},
    {12, "", "", "TEXT", "wybrana_poz", false, 0, 0, 0, 0, false},
{-1, "Tytuł oryginalny", "", "TEXT", "TytulOrg", false, 0, 0, 0, 0, true}, // 1001 at 2
    {-1, "Wykonawca", "", "TEXT", "Wykonawca", false, 1, 1, 1, 0, true}, // 1002 at 3
    {-1, "Kompozytor", "", "TEXT", "Kompozytor", false, 1, 0, 1, 0, true}, // 1003 at 4
    {-1, "Kategoria", "", "TEXT", "Kategoria", false, 1, 1, 1, 1, true}, // 1004 at 5
    {-1, "Wydawca", "", "TEXT", "Wydawca", false, 1, 0, 1, 1, true}, // 1005 at 6
    {-1, "Rok wydania", "", "DATE", "RokWydania", false, 1, 1, 0, 0, true}, // 1006 at 7
    {-1, "Nośnik", "", "TEXT", "Nosnik", false, 1, 0, 1, 0, true}, // 1007 at 8
    {-1, "Liczba nośników", "", "LN", "LiczbaNosnikow", false, 0, 0, 0, 0, true}, // 1008 at 9
    {-1, "Nazwa", "Seria", "TEXT", "Seria", false, 1, 0, 1, 1, true}, // 1009 at 10
    {-1, "Część", "Seria", "TEXT", "SeriaCzesc", false, 0, 0, 0, 0, true}, // 1010 at 11
    {-1, "Numer", "Seria", "TEXT", "SeriaCzescNumer", false, 0, 0, 0, 0, true}, // 1011 at 12
    {-1, "Język", "", "TEXT", "Jezyk", false, 1, 1, 1, 0, true}, // 1012 at 13
    {-1, "Prezent", "", "TN", "Prezent", false, 0, 0, 0, 0, true}, // 1013 at 14
    {-1, "Używana", "", "TN", "Uzywana", false, 0, 0, 0, 0, true}, // 1014 at 15
    {-1, "Polecana", "", "TN", "Polecana", false, 0, 0, 0, 0, true}, // 1015 at 16
    {-1, "Uszkodzona", "", "TN", "Uszkodzona", false, 0, 0, 0, 0, true}, // 1016 at 17
    {-1, "Przesłuchana", "", "TN", "Przesluchana", false, 0, 0, 0, 0, true}, // 1017 at 18
    {-1, "Recenzja", "", "MEMO", "Recenzja", false, 0, 0, 0, 0, true}, // 1018 at 19
    {-1, "EAN", "", "TEXT", "ean", false, 0, 0, 0, 0, true}, // 1019 at 20
    {-1, "Data", "Przekazanie", "DATE", "WypData", false, 0, 0, 0, 0, true}, // 1020 at 21
    {-1, "Komu/Gdzie", "Przekazanie", "TEXT", "WypOsoba", false, 0, 0, 1, 0, true}, // 1021 at 22
    {-1, "Data", "Przyjęcie", "DATE", "PozyczeniaData", false, 0, 0, 0, 0, true}, // 1022 at 23
    {-1, "Od kogo/Skąd", "Przyjęcie", "TEXT", "PozyczonaOd", false, 0, 0, 1, 0, true}, // 1023 at 24
};

// Id and position part ways at the row with id 3. Up to there a new id minus 999 is the position,
// as in 1022 at 23; that row takes 24 without drawing an id, so the next new one is 1023 at 25.
// The three built-in rows at the end are not positioned, so they could stand elsewhere without
// moving the others.
const TAttrRow kFilmyRows[] = {
    {2, "", "", "TEXT", "UID", false, 0, 0, 0, 0, false},
    {1, "", "", "TEXT", "Tytul", false, 0, 0, 0, 0, false},
    {32, "", "", "TEXT", "DataZakupu", false, 0, 0, 0, 0, false},
    {31, "", "", "TEXT", "cenazakupu", false, 0, 0, 0, 0, false},
{-1, "Tytuł oryginalny", "", "TEXT", "TytulOrg", false, 0, 0, 0, 0, true}, // 1001 at 2
    {-1, "Kategoria", "", "TEXT", "Kategoria", false, 1, 1, 1, 1, true}, // 1002 at 3
    {-1, "Reżyser", "", "TEXT", "Rezyser", false, 1, 0, 1, 1, true}, // 1003 at 4
    {-1, "Aktorzy", "", "TEXT", "aktor", false, 1, 0, 1, 1, true}, // 1004 at 5
    {-1, "Producent", "", "TEXT", "Producent", false, 1, 0, 1, 1, true}, // 1005 at 6
    {-1, "Produkcja", "", "TEXT", "produkcja", false, 0, 0, 1, 1, true}, // 1006 at 7
    {-1, "Dystrybutor", "", "TEXT", "Dystrybutor", false, 1, 0, 1, 1, true}, // 1007 at 8
    {-1, "Rok wydania", "", "DATE", "RokWydania", false, 1, 1, 0, 0, true}, // 1008 at 9
    {-1, "Nośnik", "", "TEXT", "Nosnik", false, 1, 1, 1, 0, true}, // 1009 at 10
    {-1, "Liczba nośników", "", "LN", "LiczbaNosnikow", false, 0, 0, 0, 0, true}, // 1010 at 11
    {-1, "Format", "", "TEXT", "Format", false, 1, 0, 1, 0, true}, // 1011 at 12
    {-1, "Czas trwania", "", "LN", "Czas", false, 1, 1, 0, 0, true}, // 1012 at 13
    {-1, "Nazwa", "Seria", "TEXT", "Seria", false, 1, 0, 1, 1, true}, // 1013 at 14
    {-1, "Część", "Seria", "TEXT", "SeriaCzesc", false, 0, 0, 0, 0, true}, // 1014 at 15
    {-1, "Numer", "Seria", "TEXT", "SeriaCzescNumer", false, 0, 0, 0, 0, true}, // 1015 at 16
    {-1, "Język", "", "TEXT", "Jezyk", false, 1, 1, 1, 0, true}, // 1016 at 17
    {-1, "Prezent", "Status", "TN", "Prezent", false, 0, 0, 0, 0, true}, // 1017 at 18
    {-1, "Używana", "Status", "TN", "Uzywana", false, 0, 0, 0, 0, true}, // 1018 at 19
    {-1, "Polecana", "Status", "TN", "Polecana", false, 0, 0, 0, 0, true}, // 1019 at 20
    {-1, "Uszkodzona", "Status", "TN", "Uszkodzona", false, 0, 0, 0, 0, true}, // 1020 at 21
    {-1, "Oglądany", "Status", "TN", "Ogladany", false, 0, 0, 0, 0, true}, // 1021 at 22
    {-1, "Na stanie", "Status", "TN", "nastanie", false, 0, 0, 0, 0, true}, // 1022 at 23
    {3, "", "", "TEXT", "Uwagi", false, 0, 0, 0, 0, true}, // "Opis", passed with the running position
    {-1, "Recenzja", "", "MEMO", "Recenzja", false, 0, 0, 0, 0, true}, // 1023 at 25
    {-1, "Data", "Przekazanie", "DATE", "WypData", false, 0, 0, 0, 0, true}, // 1024 at 26
    {-1, "Komu/Gdzie", "Przekazanie", "TEXT", "WypOsoba", false, 0, 0, 1, 0, true}, // 1025 at 27
    {-1, "Data", "Przyjęcie", "DATE", "PozyczeniaData", false, 0, 0, 0, 0, true}, // 1026 at 28
    {-1, "Od kogo/Skąd", "Przyjęcie", "TEXT", "PozyczonaOd", false, 0, 0, 1, 0, true}, // 1027 at 29
    {-1, "Lokalizacja", "", "TEXT", "lokalizacja", false, 1, 0, 1, 0, true}, // 1028 at 30
    {-1, "EAN", "", "TEXT", "ean", false, 0, 0, 0, 0, true}, // 1029 at 31
    {-1, "Obsada", "", "MEMO", "obsada", false, 0, 0, 1, 1, true}, // 1030 at 32
    {10, "", "", "TEXT", "DATAWPR", false, 0, 0, 0, 0, false},
    {13, "", "", "TEXT", "ocena", false, 0, 0, 0, 0, false},
    {12, "", "", "TEXT", "wybrana_poz", false, 0, 0, 0, 0, false},
};

// The codes differ in case from those of the other kinds, for example "DataWPR" against "DATAWPR",
// and must not be evened out, as the comparison is exact. Here "opis" feeds the built-in attribute
// 3, and "uwagi" gets a MEMO attribute of its own, whereas the book, music and film tables send
// "Uwagi" to 3.
const TAttrRow kProgramyRows[] = {
    {2, "", "", "TEXT", "idu", false, 0, 0, 0, 0, false},
    {1, "", "", "TEXT", "nazwa", false, 0, 0, 0, 0, false},
    {33, "", "", "TEXT", "miejsce_zakupu", false, 0, 0, 0, 0, false},
    {31, "", "", "TEXT", "cena", false, 0, 0, 0, 0, false},
    {32, "", "", "TEXT", "data_zakupu", false, 0, 0, 0, 0, false},
    {3, "", "", "TEXT", "opis", false, 0, 0, 0, 0, false},
    {12, "", "", "TEXT", "wybrana_poz", false, 0, 0, 0, 0, false},
    {10, "", "", "TEXT", "DataWPR", false, 0, 0, 0, 0, false},
{-1, "Wersja", "", "TEXT", "wersja", false, 0, 0, 1, 0, true}, // 1001 at 2
    {-1, "Wersja językowa", "", "TEXT", "wersja_jezykowa", false, 0, 0, 1, 0, true}, // 1002 at 3
    {-1, "Producent", "", "TEXT", "producent", false, 1, 1, 1, 0, true}, // 1003 at 4
    {-1, "Kategoria", "", "TEXT", "kategoria", false, 1, 0, 1, 1, true}, // 1004 at 5
    {-1, "Nośnik", "", "TEXT", "nosnik", false, 1, 1, 1, 1, true}, // 1005 at 6
    {-1, "Liczba nośników", "", "LN", "liczbanosnikow", false, 0, 0, 1, 0, true}, // 1006 at 7
    {-1, "Liczba stanowisk", "", "LN", "liczbastanowisk", false, 0, 0, 1, 0, true}, // 1007 at 8
    {-1, "Typ licencji", "", "TEXT", "typlicencji", false, 1, 1, 1, 1, true}, // 1008 at 9
    {-1, "Data ważności", "", "DATE", "data_waznosci", false, 1, 0, 0, 0, true}, // 1009 at 10
    {-1, "Zainstalowano", "", "TN", "zainstalowano", false, 0, 0, 0, 0, true}, // 1010 at 11
    {-1, "Na stanie", "", "TN", "nastanie", false, 0, 0, 0, 0, true}, // 1011 at 12
    {-1, "Uwagi", "", "MEMO", "uwagi", false, 0, 0, 0, 0, true}, // 1012 at 13
    {-1, "Recenzja", "", "MEMO", "recenzja", false, 0, 0, 0, 0, true}, // 1013 at 14
};


// The order here is the order of the lines in the dictionary. A comma forgotten between two
// entries still compiles, since C++ joins neighbouring literals, and would merge two categories
// into one line.
const char *const kCoinCategories[] = {
    "Monety RP 1923-1939", "Monety PRL", "Monety PRL Próbne", "RP przed denominacją", "RP po denominacji",
    "Zagraniczne", "Kopie monet",
};

// Commas inside an entry do not split it: "Sensacja, kryminał, horror" is one literal and so
// becomes a single line.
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

// Takes the array by reference so that its length N is deduced from the table; a category added
// there is picked up without a count to maintain. A plain pointer would not compile here.
template <size_t N>
QStringList Lines(const char *const (&lines)[N])
{
    QStringList list;
    list.reserve(qsizetype(N));
    for (const char *line : lines)
        list.append(QString::fromUtf8(line));
    return list;
}

// Turns a description into a module owned by the caller. The steps depend on each other: built-in
// attributes first, then the switches and the id counter, and the rows last, each attribute being
// completed before it is handed over.
std::unique_ptr<KWModulItem> Build(const TModuleSpec &definition)
{
    auto module = std::make_unique<KWModulItem>();
    module->Name = QString::fromUtf8(definition.Name);
    module->NameSingle = QString::fromUtf8(definition.NameSingle);
    module->Code = QString::fromUtf8(definition.Code);
    // Has to come before the rows, because rows with ids such as 1, 2 or 3 give their import code
    // to attributes that must already exist by then.
    module->CreateDefaultAttributes(true);
    // The number is stored as given, so 2 stays different from 1 in the module; the group calls
    // below just ask whether it is above 0.
    module->Countable = definition.Switches[0];
    module->Markable = definition.Switches[1];
    module->Value = definition.Switches[2];
    module->Buy = definition.Switches[3];
    module->Sell = definition.Switches[4];
    // The second argument numbers the group: 1 quantity, 2 value, 3 purchase, 4 sale. Markable has
    // no group, so the group numbers do not run in step with the indexes of Switches.
    module->SetBuiltInGroup(module->Countable > 0, 1);
    module->SetBuiltInGroup(module->Value > 0, 2);
    module->SetBuiltInGroup(module->Buy > 0, 3);
    module->SetBuiltInGroup(module->Sell > 0, 4);
    // Must precede the loop, since a row with id -1 draws its id when it is added.
    module->LastAttrId += definition.RaiseNextIdBy;
    // Positioned rows start at 2 and so leave what stands before that place untouched. The "at"
    // notes in the tables count from this value and go stale if it changes.
    int position = 2;
    for (size_t r = 0; r < definition.RowCount; ++r) {
        const TAttrRow &row = definition.Rows[r];
        // A complete attribute is built for built-in ids as well; what becomes of it is left to
        // AddAttr, which receives it together with its ownership.
        auto attr = std::make_unique<TOpisAtr>(row.Id, QString::fromUtf8(row.Type), QString::fromUtf8(row.ImportCode),
                                               QString::fromUtf8(row.Name), QString::fromUtf8(row.Group), row.OnList);
        attr->SubTitle = row.SubTitle > 0;
        attr->SetLookupDictionary(row.Lookup, row.Dictionary);
        if (row.Price)
            attr->ImportPrice = QStringLiteral("TAK");
        // CategoryRow counts from 1 and r from 0: coins have 6, which matches at r = 5, the row
        // "Kategoria". A CategoryRow of 0 never matches, as the left side is at least 1. The lines
        // must be set before AddAttr, for attr is null after the move.
        if (int(r) + 1 == definition.CategoryRow)
            attr->DictionaryValue = definition.Categories == TCategories::Coins ? CoinCategories() : BookCategories();
        // -1 asks for the row to be appended.
        module->AddAttr(std::move(attr), row.AtPosition ? position : -1);
        // Grows for each positioned row, whether its id is new or built in. The film table relies
        // on that: its row for id 3 uses up 24 and the next one goes to 25.
        if (row.AtPosition)
            ++position;
    }
    return module;
}

} // namespace

// Builds a new list on each call, so a caller may change the result without touching the table or
// another module's dictionary.
QStringList CoinCategories()
{
    return Lines(kCoinCategories);
}

// Build reaches this one for a category row whose Categories is not Coins. As with the coin lines,
// the caller gets a list of its own.
QStringList BookCategories()
{
    return Lines(kBookCategories);
}

namespace {

// Finds the rows for an organiser key and sets count on both ways out, so the caller need not
// prepare it. The returned pointer leads to a table of static lifetime and stays good after the
// call.
const TAttrRow *OrganiserRows(const QByteArray &key, size_t &count)
{
    // std::size takes each length from the table itself, so added rows count at once. A new kind
    // needs an entry here and one in OrganiserKinds, with the same key in both.
    const struct {
        const char *Key;
        const TAttrRow *Rows;
        size_t Count;
    } runs[] = {
        {"ksiazki", kKsiazkiRows, std::size(kKsiazkiRows)},   {"kontakty", kKontaktyRows, std::size(kKontaktyRows)},
        {"sprzet", kSprzetRows, std::size(kSprzetRows)},      {"wydatki", kWydatkiRows, std::size(kWydatkiRows)},
        {"przepisy", kPrzepisyRows, std::size(kPrzepisyRows)}, {"muzyka", kMuzykaRows, std::size(kMuzykaRows)},
        {"filmy", kFilmyRows, std::size(kFilmyRows)},         {"programy", kProgramyRows, std::size(kProgramyRows)},
    };
    for (const auto &run : runs) {
        // QByteArray compares the characters, not the addresses, and letter case counts.
        if (key == run.Key) {
            count = run.Count;
            return run.Rows;
        }
    }
    // An unknown key is no error: null with a count of 0 makes Build skip its loop and return a
    // module with just the built-in attributes.
    count = 0;
    return nullptr;
}

} // namespace

// The list is built on the first call and kept for the rest of the run, so references to its
// entries stay good. C++ makes that first initialisation happen once even with several threads.
const std::vector<TOrganiserKind> &OrganiserKinds()
{
    // The first text is the key that OrganiserRows and the reader's dictionary table look up, so
    // it must be spelled alike in all three. The last five numbers follow the order of Switches:
    // przepisy with 0, 1, 0, 0, 0 is markable and nothing else, while muzyka with 2, 1, 0, 1, 0
    // also has the quantity and purchase groups.
    static const std::vector<TOrganiserKind> kinds = {
        {"ksiazki", "Książki", "Książki", "Książki (SK)", "Książka", "IDK", {2, 1, 1, 1, 1}},
        {"kontakty", "Kontakty", "Kontakty", "Kontakty", "Kontakt", "IDKON", {0, 0, 0, 0, 0}},
        {"sprzet", "Sprzęt", "Sprzęt", "Sprzęty", "Sprzęt", "IDSP", {2, 1, 1, 1, 1}},
        {"wydatki", "Wydatki", "Wydatki", "Wydatki", "Wydatek", "IDWY", {0, 0, 0, 0, 0}},
        {"przepisy", "Przepisy", "Przepisy", "Przepisy", "Przepis", "IDPR", {0, 1, 0, 0, 0}},
        {"muzyka", "Muzyka", "Muzyka", "Muzyka", "Muzyka", "IDK", {2, 1, 0, 1, 0}},
        {"filmy", "Filmy", "Filmy", "Filmy", "Film", "IDK", {2, 1, 0, 1, 0}},
        {"programy", "Programy", "programy", "Programy", "Program", "idp", {2, 1, 0, 1, 0}},
    };
    return kinds;
}

// Joins two tables by key: names and switches come from the kind, the attributes from
// OrganiserRows. Dictionary lines are not filled in here; for the keys in the reader's table they
// arrive with an export.
std::unique_ptr<KWModulItem> BuildOrganiserModule(const TOrganiserKind &kind)
{
    size_t count = 0;
    const TAttrRow *rows = OrganiserRows(QByteArray(kind.Key), count);
    // Needs a variable of its own, as definition keeps a bare pointer to its characters until
    // Build has copied them. For the key "ksiazki" the code is "im_ksiazki".
    const QByteArray code = QByteArray("im_") + kind.Key;
    // Leaves CategoryRow at 0, so no row gets category lines, and Switches at the defaults, which
    // the next statement replaces.
    TModuleSpec definition{kind.ModuleName, kind.NameSingle, code.constData(), 0, rows, count};
    // Arrays cannot be assigned, hence the copy. Without it kontakty would keep 2, 1, 1, 1, 1 and
    // show quantity and money attributes that its own zeros switch off. The kind's array must not
    // hold more than the five elements there is room for.
    std::copy(std::begin(kind.Switches), std::end(kind.Switches), std::begin(definition.Switches));
    return Build(definition);
}

// The one module whose table uses fixed ids in the range of the drawn ones, and so the one that
// raises the counter.
std::unique_ptr<KWModulItem> BuildCoinModule()
{
    // 50 is the raise of the id counter, 6 the row that takes the coin categories, counted from 1.
    // Switches is not given, so the built-in groups stay on.
    const TModuleSpec definition{"Monety", "Moneta", "im_coin", 50, kCoinRows, std::size(kCoinRows), 6, TCategories::Coins};
    return Build(definition);
}

// Differs from the organiser's book module in code, "im_book" against "im_ksiazki", and in
// bringing its category lines along instead of waiting for an export.
std::unique_ptr<KWModulItem> BuildBookModule()
{
    // Row 10 is "Kategoria", followed by "Podkategoria" in row 11; the number has to move along
    // when rows are added above it.
    const TModuleSpec definition{"Książki (LB)", "Książka", "im_book", 0, kBookRows, std::size(kBookRows), 10,
                           TCategories::Books};
    return Build(definition);
}

} // namespace ImportModules
