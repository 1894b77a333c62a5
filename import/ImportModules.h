#pragma once
// The modules that the sibling-file importers build (the coin and home-library modules when the
// catalogue has none of theirs, the household organiser's eight kinds): each a table of attribute
// rows driving one routine. No widgets.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class KWModulItem;

namespace ImportModules {

// "Monety" / "im_coin", steering the coin-file reader.
std::unique_ptr<KWModulItem> BuildCoinModule();
// "Książki (LB)" / "im_book", steering the home-library reader.
std::unique_ptr<KWModulItem> BuildBookModule();

// One kind of the household organiser's exports, in the order the import runs them.
struct TOrganiserKind {
    const char *Key;          // "ksiazki": the export file's name and the module code "im_" + key
    const char *DisplayName;  // in the messages, as on the kind's check box
    const char *ImportedName; // in "Moduł ... został już zaimportowany"
    const char *ModuleName;
    const char *NameSingle;
    const char *RecordKey;    // the record attribute that holds the record's own number
    int Switches[5];          // Countable, Markable, Value, Buy, Sell
};
const std::vector<TOrganiserKind> &OrganiserKinds();
std::unique_ptr<KWModulItem> BuildOrganiserModule(const TOrganiserKind &kind);

// The dictionary lines of the coins' "Kategoria" (7) and of the books' "Kategoria" (50).
QStringList CoinCategories();
QStringList BookCategories();

} // namespace ImportModules
