#pragma once
// The module editor and its dialogs made as the program makes them, over a catalogue with the
// modules "Monety" (MON, with four attributes of the user's own, two of them composite) and
// "Inne" (INNY); questions answered by a scripted prompt, the shell recorded, the settings and
// template folders temporary.
#include <gtest/gtest.h>

#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"
#include "support/TestModule.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "editors/EdytorObiektowUnit.h"
#include "editors/UAtrybutEdycja.h"
#include "editors/UDostosujKolumny.h"
#include "editors/UListaModulow.h"
#include "widgets/DialogKeys.h"
#include "widgets/SharedDialogs.h"

#include "ui_EdytorObiektowUnit.h"
#include "ui_UAtrybutEdycja.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

class ModuleEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCoreGlobals();
        ASSERT_TRUE(Dir.isValid());
        gDataSettingsFolder = Dir.path() + QStringLiteral("/settings/");
        gTemplateFolder = Dir.path() + QStringLiteral("/Template/");
        QDir().mkpath(gDataSettingsFolder);
        QDir().mkpath(gTemplateFolder);
        gProductSiteUrl = QStringLiteral("https://trovanta.example/");
        DM = &Dm;
        // the keys of every dialog, as the program's start-up gives them
        InstallDialogKeys();
        CreateSharedDialogs();
        CreateDefinitionEditors(nullptr);
        Editor = EdytorObiektowForm;
        Coins = TestModule::AddToCatalogue();
        auto other = std::make_unique<KWModulItem>(QStringLiteral("Inne"), QStringLiteral("Inny"), QStringLiteral("INNY"));
        other->CreateDefaultAttributes(true);
        Other = gCatalogue->AddModule(std::move(other));
    }

    void TearDown() override
    {
        if (Editor && Editor->isVisible())
            Editor->hide();
        DestroyDefinitionEditors();
        DestroySharedDialogs();
        DM = nullptr;
        gSingleModuleEdition = false;
        CoreShutdown();
    }

    // The editor opened as the main window opens it, on the module code given.
    void Open(const QString &code = QStringLiteral("MON"))
    {
        gCatalogue->CurrentModuleCode = code;
        Editor->NeedsRebuild = true;
        Editor->show();
    }

    Ui::TEdytorObiektowForm &Form() const { return *Editor->Form(); }
    QTreeWidget *Table() const { return Form().ListViewAtrybuty; }

    // The attribute ids of the table's rows, top to bottom.
    QList<int> RowIds() const
    {
        QList<int> ids;
        for (int i = 0; i < Table()->topLevelItemCount(); ++i)
            ids.append(TEdytorObiektowForm::RowAttribute(Table()->topLevelItem(i))->ID);
        return ids;
    }
    static QList<int> AttrIds(const KWModulItem &module)
    {
        QList<int> ids;
        for (int i = 0; i < module.AttrCount(); ++i)
            ids.append(module.GetAttr(i)->ID);
        return ids;
    }
    QTreeWidgetItem *RowOf(int id) const
    {
        for (int i = 0; i < Table()->topLevelItemCount(); ++i) {
            if (TEdytorObiektowForm::RowAttribute(Table()->topLevelItem(i))->ID == id)
                return Table()->topLevelItem(i);
        }
        return nullptr;
    }
    void SelectRows(std::initializer_list<int> ids) const
    {
        Table()->clearSelection();
        for (int id : ids)
            RowOf(id)->setSelected(true);
    }
    QAbstractButton *ButtonOf(const QString &code) const
    {
        for (QAbstractButton *button : Editor->ModuleButtons()) {
            if (const KWModulItem *module = Editor->ButtonModule(button); module && module->Code == code)
                return button;
        }
        return nullptr;
    }
    QStringList ButtonCaptions() const
    {
        QStringList captions;
        for (QAbstractButton *button : Editor->ModuleButtons())
            captions.append(button->text());
        return captions;
    }
    // A module with the code and name and the default attributes, added to the catalogue.
    static KWModulItem *AddModule(const QString &code, const QString &name)
    {
        auto module = std::make_unique<KWModulItem>(name, name, code);
        module->CreateDefaultAttributes(true);
        return gCatalogue->AddModule(std::move(module));
    }
    static TObiektSK *AddObject(const QString &code, int attrId, const QString &value)
    {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->KOD = code;
        object->SetID(gCatalogue->Objects->NextID(), true);
        object->SetValue(attrId, value, true, 0);
        TObiektSK *added = object.get();
        gCatalogue->Objects->Add(std::move(object));
        return added;
    }
    QString TemplatePath(const QString &name) const
    {
        return QStringLiteral(TROVANTA_SOURCE_DIR) + QStringLiteral("/data/Template/") + name;
    }

    QTemporaryDir Dir;
    TDM Dm;
    ScriptedPrompt Prompts;
    RecordingShell Shell;
    TEdytorObiektowForm *Editor = nullptr;
    KWModulItem *Coins = nullptr;
    KWModulItem *Other = nullptr;
};
