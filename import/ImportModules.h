#pragma once
// The modules that the sibling-file importers build when the catalogue has none of theirs: each
// a table of attribute rows driving one routine. No widgets.

#include <QString>
#include <QStringList>

#include <memory>

class KWModulItem;

namespace ImportModules {

// "Monety" / "im_coin", steering the coin-file reader.
std::unique_ptr<KWModulItem> BuildCoinModule();
// "Książki (LB)" / "im_book", steering the home-library reader.
std::unique_ptr<KWModulItem> BuildBookModule();

// The dictionary lines of the coins' "Kategoria" (7) and of the books' "Kategoria" (50).
QStringList CoinCategories();
QStringList BookCategories();

} // namespace ImportModules
