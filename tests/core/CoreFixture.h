#pragma once
#include <gtest/gtest.h>

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Zmienneglobalne.h"

// Every test starts from a new catalogue and the start values of every global.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCoreGlobals(); }

    // A module with the default attributes and every built-in group, added to the catalogue.
    static KWModulItem *AddModule(const QString &code, const QString &nameSingle = QString())
    {
        auto module = std::make_unique<KWModulItem>(code + QStringLiteral(" name"), nameSingle, code);
        module->CreateDefaultAttributes(true);
        return gCatalogue->AddModule(std::move(module));
    }

    // An object of the module, numbered and held by the catalogue's store.
    static TObiektSK *AddObject(const QString &code)
    {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->KOD = code;
        object->SetID(gCatalogue->Objects->NextID(), true);
        TObiektSK *raw = object.get();
        gCatalogue->Objects->Add(std::move(object));
        return raw;
    }

    static std::vector<int> Ids(const KWModulItem *module)
    {
        std::vector<int> ids;
        for (int i = 0; i < module->AttrCount(); ++i)
            ids.push_back(module->GetAttr(i)->ID);
        return ids;
    }
};
