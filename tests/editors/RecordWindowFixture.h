#pragma once
// The record window made as the program makes it, over a catalogue built here: module "MIX" with
// every attribute type, a lookup, a dictionary, a composite and the groups "G", "G", "", "G", "H",
// and module "INNY" with no quantity. The clock is pinned at 17-05-2024.
#include <gtest/gtest.h>

#include "support/ScriptedPrompt.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "editors/MonetyFormularz.h"
#include "editors/UPwiekszenie.h"
#include "platform/Clock.h"
#include "widgets/MiniaturyUnit.h"
#include "widgets/DialogKeys.h"
#include "widgets/SharedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace Mix {
constexpr int Kraj = 1001;     // TEXT, lookup, group "G"
constexpr int Metal = 1002;    // TEXT, dictionary, group "G"
constexpr int Waga = 1003;     // LR
constexpr int Rok = 1004;      // LN, group "G"
constexpr int Wartosc = 1005;  // PRICE, group "H"
constexpr int Notatki = 1006;  // MEMO, 4 lines
constexpr int Obiegowa = 1007; // TN
constexpr int Zakupiona = 1008; // DATE
constexpr int Pelna = 1009;    // composite of Nazwa and Kraj
} // namespace Mix

class RecordWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCoreGlobals();
        gHomeCurrency = QStringLiteral("PLN");
        gListSeparator = QStringLiteral(",");
        Clock::setFixed(QDateTime(QDate(2024, 5, 17), QTime(10, 15, 30)));
        // the keys of every dialog, as the program's start-up gives them
        InstallDialogKeys();
        CreateSharedDialogs();
        Viewer = std::make_unique<TFormPwiekszenie>();
        FormPwiekszenie = Viewer.get();
        Form = std::make_unique<TFormDMonety>();
        FormDMonety = Form.get();
        Form->OnUpdateCaption = [this] { ++CaptionUpdates; };
        Form->OnRefreshList = [this](int id) { ListedIds.push_back(id); };
        Prompts = std::make_unique<ScriptedPrompt>();
        AddMixModule();
        AddOtherModule();
    }

    void TearDown() override
    {
        Prompts.reset();
        if (Form)
            Form->hide();
        FormPwiekszenie = nullptr;
        Viewer.reset();
        FormDMonety = nullptr;
        Form.reset();
        DestroySharedDialogs();
        Clock::reset();
        CoreShutdown();
    }

    static void AddAttr(KWModulItem &module, int id, const char *type, const QString &name, const QString &group)
    {
        auto def = std::make_unique<TOpisAtr>(id, QString::fromLatin1(type), QString(), name, group, 1);
        module.AddAttr(std::move(def));
    }

    void AddMixModule()
    {
        auto module = std::make_unique<KWModulItem>(QStringLiteral("Mieszanka"), QStringLiteral("Okaz"), QStringLiteral("MIX"));
        module->CreateDefaultAttributes(true);
        AddAttr(*module, Mix::Kraj, "TEXT", QStringLiteral("Kraj"), QStringLiteral("G"));
        module->FindAttr(Mix::Kraj)->Lookup = 1;
        AddAttr(*module, Mix::Metal, "TEXT", QStringLiteral("Metal"), QStringLiteral("G"));
        module->FindAttr(Mix::Metal)->Dictionary = 1;
        module->FindAttr(Mix::Metal)->DictionaryValue = QStringList{QStringLiteral("Ag"), QStringLiteral("Au")};
        AddAttr(*module, Mix::Waga, "LR", QStringLiteral("Waga"), QString());
        AddAttr(*module, Mix::Rok, "LN", QStringLiteral("Rok"), QStringLiteral("G"));
        AddAttr(*module, Mix::Wartosc, "PRICE", QStringLiteral("Wartość"), QStringLiteral("H"));
        AddAttr(*module, Mix::Notatki, "MEMO", QStringLiteral("Notatki"), QString());
        module->FindAttr(Mix::Notatki)->MemoNumLines = 4;
        AddAttr(*module, Mix::Obiegowa, "TN", QStringLiteral("Obiegowa"), QString());
        AddAttr(*module, Mix::Zakupiona, "DATE", QStringLiteral("Data zakupu"), QString());
        AddAttr(*module, Mix::Pelna, "TEXT", QStringLiteral("Pełna nazwa"), QString());
        module->FindAttr(Mix::Pelna)->ComplexAtr1 = FixedAttr::Nazwa;
        module->FindAttr(Mix::Pelna)->ComplexAtr2 = Mix::Kraj;
        MixModule = gCatalogue->AddModule(std::move(module));
    }

    void AddOtherModule()
    {
        auto module = std::make_unique<KWModulItem>(QStringLiteral("Inne"), QStringLiteral("Inny"), QStringLiteral("INNY"));
        module->Countable = 0;
        module->Buy = 0;
        module->CreateDefaultAttributes(true);
        AddAttr(*module, 1001, "TEXT", QStringLiteral("Uwagi"), QString());
        OtherModule = gCatalogue->AddModule(std::move(module));
    }

    // An object of the module in the store, with the given values.
    TObiektSK *AddObject(const QString &code, std::initializer_list<std::pair<int, QString>> values = {})
    {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->KOD = code;
        object->SetID(gCatalogue->Objects->NextID(), true);
        for (const auto &[id, text] : values)
            object->SetValue(id, text, true, 0);
        TObiektSK *added = object.get();
        gCatalogue->Objects->Add(std::move(object));
        return added;
    }

    // The window opened for the object as the main window opens it: built and filled when shown.
    void Open(TObiektSK *object, bool isNew = false)
    {
        gCatalogue->CurrentModuleCode = object->KOD;
        ASSERT_TRUE(Form->EditObject(object, isNew, true));
        Form->show();
    }

    template <class T = QWidget>
    T *Find(const QString &name) const
    {
        return Form->findChild<T *>(name);
    }
    static QString Attr(int id) { return QStringLiteral("ATR_%1").arg(id); }
    QWidget *Content() const { return Find<QWidget>(QStringLiteral("ScrollBoxContContents")); }
    QString Value(int id, bool raw = false) const
    {
        return Form->GetEditorValue(nullptr, Attr(id), raw, gCatalogue->FindAttr(Form->CurrentObject->KOD, id));
    }
    void Set(int id, const QString &text)
    {
        Form->SetEditorValue(gCatalogue->FindAttr(Form->CurrentObject->KOD, id), nullptr, Attr(id), text);
    }
    // Types the text into the field as keys, then leaves it with Tab; the text it then shows.
    // Letters no key of the test's keyboard has ("ł", "€") come as keys that carry only their text.
    static QString TypeAndLeave(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus());
        return edit->text();
    }
    QString TabText(const char *page) const
    {
        auto *pages = Find<QTabWidget>(QStringLiteral("PageControl1"));
        return pages->tabText(pages->indexOf(Find<QWidget>(QLatin1String(page))));
    }

    std::unique_ptr<TFormPwiekszenie> Viewer;
    std::unique_ptr<TFormDMonety> Form;
    std::unique_ptr<ScriptedPrompt> Prompts;
    KWModulItem *MixModule = nullptr;
    KWModulItem *OtherModule = nullptr;
    int CaptionUpdates = 0;
    std::vector<int> ListedIds;
};
