// The coin and home-library tabs of the import dialog: "Importuj", the module they build or reuse,
// the quantity mode of the radio buttons, the message and the dialog's totals.
#include "ImportDialogFixture.h"

#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"
#include "widgets/FileNameEdit.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the dialog through its widgets, as a user would. Open prepares and shows a tab, Import
// fills the file box, picks a radio button, presses the import button and returns the messages
// shown; the tests then read the catalogue and the dialog's totals. Totals add up from import to
// import until the dialog is prepared again, so a test that needs counts from zero calls Open
// first.
class SiblingImportDialogTest : public ImportDialogFixture
{
protected:
    // Shows the tab of the mode alone, as the main window's command does in an edition.
    void Open(int mode)
    {
        // Mode 2 is the coin tab and mode 3 the home-library tab. Prepare also clears the totals
        // of the showing before.
        Dialog->Prepare(mode, 0, QString(), true);
        Dialog->show();
    }

    // The file in the tab's box, the radio button chosen, "Importuj".
    QStringList Import(const char *box, const QString &path, const char *radio)
    {
        // Has to exist before the click, so that it is there to take the messages of the import.
        // It lives for this one call, so the returned texts belong to this import alone.
        ScriptedPrompt prompt;
        Find<TFileNameEdit>(box)->setText(path);
        // Clicking a radio button that is already checked leaves it checked, so the default choice
        // can be passed as well.
        Find<QRadioButton>(radio)->click();
        Find<QPushButton>("BitBtn1")->click();
        return prompt.texts();
    }
    // The default, "RadioButton1", is the mode that leaves out coins without transactions.
    QStringList ImportCoins(const QString &path, const char *radio = "RadioButton1")
    {
        return Import("AdvFileNameEditPlikNV", path, radio);
    }

    // The codes come in catalogue order, so a comparison also shows where a new module was put:
    // after "ALL" and "MON", which are there before an import.
    static QStringList ModuleCodes()
    {
        QStringList codes;
        for (int i = 0; i < gCatalogue->ModuleCount(); ++i)
            codes.append(gCatalogue->GetModule(i)->Code);
        return codes;
    }

};

TEST_F(SiblingImportDialogTest, CoinTabBuildsTheModuleOnceAndCountsWhatItAdded)
{
    Open(2);
    const QString file = TestEnv::fixture("nv/przyklad.nv");
    EXPECT_EQ(ImportCoins(file), QStringList{QStringLiteral("Wstawiono do bazy pozycji: 2\n"
                                                            "Pominięto transakcji bez statusu lub ze statusem -1 albo 4: 1")});
    EXPECT_EQ(ModuleCodes(), (QStringList{"ALL", "MON", "im_coin"}));
    EXPECT_EQ(Dialog->InsertedTotal, 2);
    EXPECT_TRUE(Dialog->ModulesAdded);
    // Kept to show that the second import adds no attributes to the module it finds.
    const int attributes = gCatalogue->FindModule(QStringLiteral("im_coin"))->AttrCount();

    // the second import reuses the module, attributes and all
    EXPECT_EQ(ImportCoins(file).size(), 1);
    EXPECT_EQ(ModuleCodes(), (QStringList{"ALL", "MON", "im_coin"}));
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("im_coin"))->AttrCount(), attributes);
    // The same file imported again adds its two objects again: nothing is matched against those
    // already there, and the total grows from 2 to 4.
    EXPECT_EQ(Dialog->InsertedTotal, 4);
    EXPECT_EQ(ObjectCount(), 4);

    // the next showing starts from nothing
    Dialog->Prepare(2, 0, QString(), true);
    // Preparing the dialog clears its counters, not the catalogue.
    EXPECT_EQ(Dialog->InsertedTotal, 0);
    EXPECT_FALSE(Dialog->ModulesAdded);
}

TEST_F(SiblingImportDialogTest, CoinRadioButtonsSelectTheQuantityMode)
{
    // One coin with an issue price and year but no transactions, the case in which the four modes
    // differ.
    const QString file = Write("m.nv", R"(<BazaMonety><Obiekty><Obiekt Nazwa="x" emisja_cena="100" emisja_data="1990"/></Obiekty></BazaMonety>)");
    // A null price expects no text in attribute 31, since a null pointer becomes a null QString.
    // The quantity in the first row is not read, as that mode adds no object.
    const struct {
        const char *radio;
        int objects;
        const char *quantity;
        const char *price;
    } cases[] = {
        {"RadioButton1", 0, nullptr, nullptr},
        {"RadioButtonImportujISetZero", 1, "0", nullptr},
        {"RadioButtonImportujISetJeden", 1, "1", nullptr},
        {"RadioButtonImportujISetJedenSetCeny", 1, "1", "1,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.radio);
        // A new catalogue for each mode, so that the module is built anew and the object counts
        // start at zero.
        FreshCatalogue();
        Open(2);
        const QStringList texts = ImportCoins(file, c.radio);
        ASSERT_EQ(ObjectCount(), c.objects);
        EXPECT_EQ(Dialog->InsertedTotal, c.objects);
        // a module built by an import that brought nothing still counts as a change
        EXPECT_TRUE(Dialog->ModulesAdded);
        if (c.objects == 0) {
            EXPECT_EQ(texts, QStringList{QStringLiteral("Wstawiono do bazy pozycji: 0\nPominięto monet bez transakcji: 1")});
            // There is no object 0 to look at in this mode.
            continue;
        }
        EXPECT_EQ(texts, QStringList{QStringLiteral("Wstawiono do bazy pozycji: 1")});
        EXPECT_EQ(Object(0)->GetRawValue(5), QString::fromLatin1(c.quantity));
        // Attribute 31 gets "1,00" in the last mode, not the 100 that the file gives as the issue
        // price.
        EXPECT_EQ(Object(0)->GetRawValue(31), QString::fromLatin1(c.price));
    }
}

TEST_F(SiblingImportDialogTest, LibraryRadioButtonsSelectTheQuantityMode)
{
    // The first book has nastanie="0" and the second has no such attribute, so the two show how a
    // mode treats a value and its absence.
    const QString file = Write("k.lb", R"(<BazaKsiazki><Obiekty><Obiekt Tytul="a" nastanie="0"/><Obiekt Tytul="b"/></Obiekty></BazaKsiazki>)");
    Open(3);
    // "Na stanie" is chosen when the dialog first shows
    EXPECT_TRUE(Find<QRadioButton>("RadioButtonNaStnie")->isChecked());
    EXPECT_EQ(Import("AdvFileNameEditPlikLB", file, "RadioButtonNaStnie"),
              QStringList{QStringLiteral("Wstawiono do bazy pozycji: 2")});
    EXPECT_EQ(ModuleCodes(), (QStringList{"ALL", "MON", "im_book"}));
    ASSERT_EQ(ObjectCount(), 2);
    // In this mode the first book has quantity 1 and no value stored for 1036, while the second,
    // without nastanie, gets no quantity at all. A null from FindValue means that there is no
    // value, not an empty one.
    EXPECT_EQ(Object(0)->GetRawValue(5), QStringLiteral("1"));
    EXPECT_EQ(Object(0)->FindValue(1036), nullptr);
    EXPECT_EQ(Object(1)->FindValue(5), nullptr);

    EXPECT_EQ(Import("AdvFileNameEditPlikLB", file, "RadioButtonZawszeJeden").size(), 1);
    // The second import appends, so its books are objects 2 and 3. Now nastanie stays as "0" in
    // 1036, and the book without it gets quantity 1.
    ASSERT_EQ(ObjectCount(), 4);
    EXPECT_EQ(Object(2)->GetRawValue(1036), QStringLiteral("0"));
    EXPECT_EQ(Object(3)->GetRawValue(5), QStringLiteral("1"));
    EXPECT_EQ(Dialog->InsertedTotal, 4);
}

// Whatever refuses the file leaves the catalogue as it was, the module list included.
TEST_F(SiblingImportDialogTest, RefusedFilesLeaveNoModuleBehind)
{
    // This file is never written, so opening it has to fail.
    const QString missing = Folder.filePath("brak.nv");
    const QString books = Write("k.nv", "<BazaKsiazki><Obiekty/></BazaKsiazki>");
    const QString broken = Write("z.nv", "<BazaMonety><Obiekty><Obiekt");
    // ZDJ announces two pictures but the attributes describe one, so the reader misses ZDJN_2.
    const QString pictures = Write("p.nv", R"(<BazaMonety><Obiekty><Obiekt ZDJ="2" ZDJN_1="a" ZDJP_1="a.jpg"/></Obiekty></BazaMonety>)");
    const QString status = Write("s.nv", R"(<BazaMonety><Obiekty><Obiekt><Zdarzenia><Z Status="x"/></Zdarzenia></Obiekt></Obiekty></BazaMonety>)");
    const QString bad = QStringLiteral("Błędna struktura pliku XML [");
    // A file that cannot be opened or parsed is named and no more; one that parses but has the
    // wrong content adds a second line with the reason, and with the object's number where there
    // is one.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Wskaż plik z danymi!")},
        {missing, bad + missing + QLatin1Char(']')},
        {broken, bad + broken + QLatin1Char(']')},
        {books, bad + books + QStringLiteral("]\nOczekiwano elementu BazaMonety.")},
        {pictures, bad + pictures + QStringLiteral("]\nObiekt nr 1: brak atrybutu ZDJN_2.")},
        {status, bad + status + QStringLiteral("]\nObiekt nr 1: atrybut Status nie jest liczbą całkowitą.")},
    };
    // Without the module, a refusal must not leave a new one behind; with it, the module and the
    // objects of the earlier import must stay.
    for (const bool moduleThere : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.path.toStdString() + (moduleThere ? " with the module" : ""));
            FreshCatalogue();
            Open(2);
            if (moduleThere) {
                ASSERT_EQ(ImportCoins(TestEnv::fixture("nv/przyklad.nv")).size(), 1);
            }
            // Taken after the optional good import, so they hold the state that the refused file
            // must not change.
            const QStringList modules = ModuleCodes();
            const int objects = ObjectCount();
            const int lastId = gCatalogue->Objects->LastID;
            const int total = Dialog->InsertedTotal;
            // This mode also adds coins without transactions, so an unchanged object count comes
            // from the refusal and not from skipping.
            EXPECT_EQ(ImportCoins(c.path, "RadioButtonImportujISetJeden"), QStringList{c.message});
            EXPECT_EQ(ModuleCodes(), modules);
            EXPECT_EQ(ObjectCount(), objects);
            // A refused file must not use up object ids either.
            EXPECT_EQ(gCatalogue->Objects->LastID, lastId);
            EXPECT_EQ(Dialog->InsertedTotal, total);
            // True here stems from the good import before; the refusal neither sets nor clears it.
            EXPECT_EQ(Dialog->ModulesAdded, moduleThere);
        }
    }
}

} // namespace
