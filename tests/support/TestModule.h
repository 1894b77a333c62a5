#pragma once
#include "core/Bazaunit.h"
#include "core/Zmienneglobalne.h"

#include <memory>

namespace TestModule {

// Ids of the attributes the user defined in the test module "MON".
constexpr int Kraj = 1001;       // "Kraj"
constexpr int Metal = 1002;      // "[Stop] Metal"
constexpr int Opis = 1003;       // "Opis pełny", made of Kraj
constexpr int Tytul = 1004;      // "Tytuł", made of Opis pełny

// A module "MON" with the default attributes and four of the user's own, added to the
// catalogue and made its current module.
inline KWModulItem *AddToCatalogue()
{
    auto module = std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"),
                                                QStringLiteral("MON"));
    module->CreateDefaultAttributes(false);
    module->AddAttr(std::make_unique<TOpisAtr>(Kraj, "TEXT", "", QStringLiteral("Kraj"), "", 1));
    module->AddAttr(std::make_unique<TOpisAtr>(Metal, "TEXT", "", QStringLiteral("Metal"), QStringLiteral("Stop"), 1));
    auto opis = std::make_unique<TOpisAtr>(Opis, "TEXT", "", QStringLiteral("Opis pełny"), "", 0);
    opis->ComplexAtr1 = Kraj;
    module->AddAttr(std::move(opis));
    auto tytul = std::make_unique<TOpisAtr>(Tytul, "TEXT", "", QStringLiteral("Tytuł"), "", 0);
    tytul->ComplexAtr1 = Opis;
    module->AddAttr(std::move(tytul));
    KWModulItem *added = gCatalogue->AddModule(std::move(module));
    gCatalogue->CurrentModuleCode = QStringLiteral("MON");
    return added;
}

} // namespace TestModule
