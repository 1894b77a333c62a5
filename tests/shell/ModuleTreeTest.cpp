// The module tree: captions and counts, groupings and their value nodes, the module switch.
#include "support/ModalScript.h"
#include "TreeWindowFixture.h"
#include "support/ScriptedPrompt.h"

#include "core/ColumnsSettings.h"
#include "widgets/UWyborPol.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Tests append the expected module name to this prefix and compare it with the label's raw text,
// so the markup has to match character for character.
const QString kBreadcrumbStart = QStringLiteral("<a href=\"open_0\">[Zbiór]</a> -> ");

// Finds a top-level row of the dialog's ListViewAtr by its exact caption and clicks its centre.
// The modifiers decide whether the click replaces the selection or, with Ctrl, adds to it.
void clickRow(QDialog *dialog, const QString &caption, Qt::KeyboardModifiers modifiers)
{
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("ListViewAtr"));
    const QList<QTreeWidgetItem *> items = list->findItems(caption, Qt::MatchExactly);
    // A missing or doubled caption stops here, before first() is called on an empty list. The
    // assertion leaves this helper only; the calling test goes on.
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    // Item views receive mouse events on their viewport, and visualItemRect gives coordinates of
    // that same viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(items.first()).center());
}

} // namespace

TEST_F(TreeWindowTest, TreeListsModulesWithCountsAndTheirGroupings)
{
    startWithCatalogue();
    // The 7 of the pseudo-module is the 5 coins plus the 2 books.
    EXPECT_EQ(childCaptions(nullptr), (QStringList{"Wszystkie [7]", "Monety [5]", "Książki [2]"}));
    // the pseudo-module is no collection of its own
    EXPECT_EQ(control<QLabel>("HTMLabelListaZbiorow")->text(), QStringLiteral("Zbiory [2]"));
    // A grouping by two attributes is captioned with both names joined by " | "; the tests find
    // its node by that whole text.
    EXPECT_EQ(childCaptions(node({"Monety [5]"})), (QStringList{"Kraj", "Kraj | [Stop] Metal"}));
    // a grouping by an attribute the module lost has no caption
    EXPECT_EQ(childCaptions(node({"Książki [2]"})), QStringList{QString()});
    // value nodes are built when a grouping is first selected
    EXPECT_EQ(node({"Monety [5]", "Kraj"})->childCount(), 0);

    // the shown module's node is selected, and with it every object listed
    EXPECT_EQ(tree()->currentItem(), node({"Wszystkie [7]"}));
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("ALL"));
    EXPECT_EQ(listed().size(), 7);
    // The module keeps a pointer to its own node. Comparing it with the node found by caption
    // shows that it points into the tree as it now stands.
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("MON"))->TreeNode, node({"Monety [5]"}));
    // after the tree is rebuilt the breadcrumb names the module without its count
    EXPECT_EQ(control<QLabel>("HTMLabelHomeLabel")->text(), kBreadcrumbStart + QStringLiteral("Wszystkie"));
    // Adding an object goes with a module node, deleting a grouping with a grouping node, so the
    // two buttons swap states as the selection moves between them.
    EXPECT_TRUE(control<QPushButton>("Buttondodaj")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("ButtonUsunGrupe")->isEnabled());
}

TEST_F(TreeWindowTest, SingleModuleEditionCountsItsOneModule)
{
    // Created before the start, so that it is already there for questions asked during startup.
    ScriptedPrompt prompt;
    // QFile::copy creates no folders, so the target folder has to exist first.
    QDir().mkpath(program() + QStringLiteral("/Template"));
    ASSERT_TRUE(QFile::copy(TestEnv::fixture(QStringLiteral("shell/pl_monety.xml")),
                            program() + QStringLiteral("/Template/pl_monety.xml")));
    start(QStringLiteral("ZbiorexNV"));
    FormSlownikDrzew->FormActivate();
    // Fatal, because the checks below reach straight for the first module and the first tree item.
    ASSERT_FALSE(FormSlownikDrzew->StartupFailed);
    EXPECT_EQ(control<QLabel>("HTMLabelListaZbiorow")->text(), QStringLiteral("Zbiory [1]"));
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    // a module without objects shows no count
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), gCatalogue->GetModule(0)->Name);
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0));
}

TEST_F(TreeWindowTest, ValueNodesCountAndListTheSameObjects)
{
    startWithCatalogue();
    // The grouping has to be selected before its values can be: until then it has no child nodes
    // to look up by caption.
    select({"Monety [5]", "Kraj"});
    // selecting a grouping builds its values and leaves the list alone
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("ALL"));
    EXPECT_EQ(listed().size(), 7);
    EXPECT_FALSE(control<QPushButton>("Buttondodaj")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("ButtonUsunGrupe")->isEnabled());
    EXPECT_TRUE(node({"Monety [5]", "Kraj"})->isExpanded());
    // the empty value first, then the locale's order with letter case telling values apart
    EXPECT_EQ(childCaptions(node({"Monety [5]", "Kraj"})), (QStringList{"? (1)", "a (2)", "A (1)", "b (1)"}));

    // The number in each caption equals the length of its list: "a (2)" has two names, the others
    // one. Together they make 1 + 2 + 1 + 1 = 5, the whole module, so no coin is lost or listed
    // twice.
    const struct {
        const char *node;
        QStringList listed;
    } cases[] = {
        {"a (2)", {"Talar", "Grosz"}},
        {"A (1)", {"Denar"}},
        {"b (1)", {"Dukat"}},
        {"? (1)", {"Żeton"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        select({"Monety [5]", "Kraj", c.node});
        // The first round switches the window from ALL to MON; later rounds stay in MON and change
        // just the value listed. The window and the catalogue each hold a module code, and the two
        // have to agree.
        EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("MON"));
        EXPECT_EQ(gCatalogue->CurrentModuleCode, QStringLiteral("MON"));
        EXPECT_EQ(listed(), c.listed);
    }

    // the module's node lists every object of the module again
    select({"Monety [5]"});
    EXPECT_EQ(listed(), (QStringList{"Dukat", "Talar", "Grosz", "Denar", "Żeton"}));
    EXPECT_TRUE(control<QPushButton>("Buttondodaj")->isEnabled());
}

TEST_F(TreeWindowTest, TwoAttributeGroupingNestsTheValuesFoundTogether)
{
    startWithCatalogue();
    const QString grouping = QStringLiteral("Kraj | [Stop] Metal");
    // Selecting the grouping builds both levels at once, so the second-level captions below can be
    // read without selecting their parents.
    select({"Monety [5]", grouping});
    EXPECT_EQ(childCaptions(node({"Monety [5]", grouping})), (QStringList{"? (1)", "a (2)", "A (1)", "b (1)"}));
    // Second-level counts add up to the count of their parent: srebro 1 + złoto 1 = 2 for "a". A
    // pair of values that no object has gets no node, which is why "A (1)" shows srebro alone.
    EXPECT_EQ(childCaptions(node({"Monety [5]", grouping, "a (2)"})), (QStringList{"srebro (1)", "złoto (1)"}));
    EXPECT_EQ(childCaptions(node({"Monety [5]", grouping, "A (1)"})), QStringList{"srebro (1)"});
    EXPECT_EQ(childCaptions(node({"Monety [5]", grouping, "b (1)"})), QStringList{"złoto (1)"});
    EXPECT_EQ(childCaptions(node({"Monety [5]", grouping, "? (1)"})), QStringList{"miedź (1)"});
    // the first level stays collapsed until the user opens it
    EXPECT_FALSE(node({"Monety [5]", grouping, "a (2)"})->isExpanded());

    // A second-level node filters by both values. "Dukat" is złoto too, but its first value is
    // "b", so "Grosz" is listed alone.
    select({"Monety [5]", grouping, "a (2)", "złoto (1)"});
    EXPECT_EQ(listed(), QStringList{"Grosz"});
    select({"Monety [5]", grouping, "a (2)", "srebro (1)"});
    EXPECT_EQ(listed(), QStringList{"Talar"});
    // A first-level node filters by the first attribute alone and so lists both metals.
    select({"Monety [5]", grouping, "a (2)"});
    EXPECT_EQ(listed(), (QStringList{"Talar", "Grosz"}));
}

TEST_F(TreeWindowTest, GroupingByAMissingAttributeHoldsEverythingUnderQuestionMark)
{
    startWithCatalogue();
    // Objects without a value for the grouping's attribute are counted under "?". The books no
    // longer have the attribute at all, so both of them land there.
    select({"Książki [2]", ""});
    EXPECT_EQ(childCaptions(node({"Książki [2]", ""})), QStringList{"? (2)"});
    select({"Książki [2]", "", "? (2)"});
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("KS"));
    EXPECT_EQ(listed(), (QStringList{"Pan Tadeusz", "Lalka"}));
}

TEST_F(TreeWindowTest, GroupingsAreAddedAndDeletedFromThePopUpMenu)
{
    startWithCatalogue();
    // Clears the flag so that IsModified further down can only be answered by the added grouping.
    gCatalogue->Objects->SetModified(false);
    auto *popup = control<QMenu>("PopupMenuStrukturaDrzewo");
    auto *add = popup->findChild<QAction *>(QStringLiteral("Dodajgrupowanie1"));
    auto *remove = popup->findChild<QAction *>(QStringLiteral("Usugrup1"));
    auto *refresh = popup->findChild<QAction *>(QStringLiteral("Odwie2"));
    ASSERT_TRUE(add && remove && refresh);

    select({"Książki [2]"});
    // The menu is never opened here, so the handler that enables its items is called by hand. It
    // has to be called again after each change of the selected node, or the items keep their
    // earlier states.
    FormSlownikDrzew->PopupMenuStrukturaDrzewoPopup();
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(refresh->isEnabled());

    QString title;
    bool hint = false;
    // The script is set up before the action is triggered, because trigger does not return until
    // the modal dialog has closed. Title and hint are read inside it, while the dialog is on
    // screen.
    ModalScript script([&](QDialog *dialog) {
        title = FormWyborPol->Title;
        hint = dialog->findChild<QLabel *>(QStringLiteral("LabelGrupowanie"))->isVisible();
        // The plain click starts a fresh selection; the clicks with Ctrl add to it.
        clickRow(dialog, QStringLiteral("Nazwa"), Qt::NoModifier);
        clickRow(dialog, QStringLiteral("Opis"), Qt::ControlModifier);
        clickRow(dialog, QStringLiteral("ID"), Qt::ControlModifier); // a third choice is ignored
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonWybierz")), Qt::LeftButton);
    });
    add->trigger();
    // If no dialog had opened, title and hint would still hold their initial values and the checks
    // below would mislead.
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(title, QStringLiteral("Książki [Grupowanie]"));
    EXPECT_TRUE(hint);
    // Three groupings existed before, two of the coins and one of the books, so the new one is the
    // fourth, at index 3.
    ASSERT_EQ(gCatalogue->GroupCount(), 4);
    const GroupItem *added = gCatalogue->GetGroup(3);
    EXPECT_EQ(added->Modul, QStringLiteral("KS"));
    EXPECT_EQ(added->Atr_1, FixedAttr::Nazwa);
    EXPECT_EQ(added->Atr_2, FixedAttr::Opis);
    // The new grouping is placed after the one without a caption, which keeps its place.
    EXPECT_EQ(childCaptions(node({"Książki [2]"})), (QStringList{"", "Nazwa | Opis"}));
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));

    select({"Książki [2]", "Nazwa | Opis"});
    // Values are sorted, so "Lalka" comes first although the module itself lists "Pan Tadeusz"
    // first.
    EXPECT_EQ(childCaptions(node({"Książki [2]", "Nazwa | Opis"})), (QStringList{"Lalka (1)", "Pan Tadeusz (1)"}));
    EXPECT_EQ(childCaptions(node({"Książki [2]", "Nazwa | Opis", "Pan Tadeusz (1)"})), QStringList{"Epopeja (1)"});
    FormSlownikDrzew->PopupMenuStrukturaDrzewoPopup();
    // On a grouping node the three items have exactly the opposite states from those on the module
    // node.
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(refresh->isEnabled());

    // deleting asks nothing and takes the value nodes with it
    gCatalogue->Objects->SetModified(false);
    ScriptedPrompt prompt;
    remove->trigger();
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(gCatalogue->GroupCount(), 3);
    // QString() and the "" used above compare equal in Qt; both stand for the grouping without a
    // caption.
    EXPECT_EQ(childCaptions(node({"Książki [2]"})), QStringList{QString()});
    // The selection moves up to the module that owned the deleted grouping.
    EXPECT_EQ(tree()->currentItem(), node({"Książki [2]"}));
    EXPECT_TRUE(gCatalogue->IsModified());

    // cancelling the choice adds nothing
    FormSlownikDrzew->PopupMenuStrukturaDrzewoPopup();
    EXPECT_TRUE(add->isEnabled());
    ModalScript cancel([](QDialog *dialog) { dialog->reject(); });
    add->trigger();
    EXPECT_TRUE(cancel.ran());
    EXPECT_EQ(gCatalogue->GroupCount(), 3);
}

TEST_F(TreeWindowTest, RefreshingGroupsRecountsTheirValues)
{
    startWithCatalogue();
    select({"Monety [5]", "Kraj"});
    // The value is written straight into the object, so the tree still shows the old counts until
    // it is refreshed.
    gCatalogue->Objects->FindByID(100005)->SetValue(1001, QStringLiteral("b"), true, 0);
    FormSlownikDrzew->Odwie2Click();
    // Object 100005 was the one without a value. Moving it to "b" raises that count from 1 to 2,
    // and the "?" node disappears because nothing is left in it.
    EXPECT_EQ(childCaptions(node({"Monety [5]", "Kraj"})), (QStringList{"a (2)", "A (1)", "b (2)"}));

    // Of the two objects under "a", this one was srebro and the other is złoto already, so the
    // refreshed node holds a single value, "złoto (2)".
    gCatalogue->Objects->FindByID(100002)->SetValue(1002, QStringLiteral("złoto"), true, 0);
    // Refreshing all groups also builds the values of groupings not selected before, here the one
    // by two attributes and the one of the books.
    FormSlownikDrzew->Odwiewszystkiegrupy1Click();
    const QString both = QStringLiteral("Kraj | [Stop] Metal");
    EXPECT_EQ(childCaptions(node({"Monety [5]", both, "a (2)"})), QStringList{"złoto (2)"});
    // After this refresh the first level is open, whereas selecting the grouping leaves it
    // collapsed.
    EXPECT_TRUE(node({"Monety [5]", both, "a (2)"})->isExpanded());
    EXPECT_EQ(childCaptions(node({"Książki [2]", ""})), QStringList{"? (2)"});
}

TEST_F(TreeWindowTest, TreeAndListAgreeAfterRefreshingAllGroups)
{
    startWithCatalogue();
    // Two selections are needed: the first builds the value nodes, the second can then find one of
    // them.
    select({"Monety [5]", "Kraj"});
    select({"Monety [5]", "Kraj", "a (2)"});
    ASSERT_EQ(listed(), (QStringList{"Talar", "Grosz"}));

    // the same value node stays current and the list keeps showing its objects
    FormSlownikDrzew->Odwiewszystkiegrupy1Click();
    EXPECT_EQ(tree()->currentItem(), node({"Monety [5]", "Kraj", "a (2)"}));
    EXPECT_EQ(listed(), (QStringList{"Talar", "Grosz"}));

    // the value counts fewer objects now: the node and the list follow
    gCatalogue->Objects->FindByID(100003)->SetValue(1001, QStringLiteral("b"), true, 0);
    FormSlownikDrzew->Odwiewszystkiegrupy1Click();
    // The caption changed from "a (2)" to "a (1)" and the node is still current, so it is found
    // again by its value and not by its caption.
    EXPECT_EQ(tree()->currentItem(), node({"Monety [5]", "Kraj", "a (1)"}));
    EXPECT_EQ(listed(), QStringList{"Talar"});

    // the value is gone: the module node is current and the list shows the whole module
    gCatalogue->Objects->FindByID(100002)->SetValue(1001, QStringLiteral("c"), true, 0);
    FormSlownikDrzew->Odwiewszystkiegrupy1Click();
    // "A (1)" is still in the tree, but letter case tells values apart, so it does not take the
    // place of the vanished "a".
    EXPECT_EQ(tree()->currentItem(), node({"Monety [5]"}));
    EXPECT_EQ(listed(), (QStringList{"Dukat", "Talar", "Grosz", "Denar", "Żeton"}));
}

TEST_F(TreeWindowTest, DeletingAGroupingListsTheWholeModuleItsNodeStandsFor)
{
    startWithCatalogue();
    select({"Monety [5]", "Kraj"});
    select({"Monety [5]", "Kraj", "b (1)"});
    ASSERT_EQ(listed(), QStringList{"Dukat"});
    // the grouping node changes nothing in the list
    select({"Monety [5]", "Kraj"});
    ASSERT_EQ(listed(), QStringList{"Dukat"});

    // At this point the list is still narrowed by a value of the grouping about to go. Without
    // listing again, the module node would be current over a list holding "Dukat" alone.
    FormSlownikDrzew->UsunGrupe();
    EXPECT_EQ(tree()->currentItem(), node({"Monety [5]"}));
    EXPECT_EQ(listed(), (QStringList{"Dukat", "Talar", "Grosz", "Denar", "Żeton"}));
    EXPECT_TRUE(control<QWidget>("Buttondodaj")->isEnabled());
    EXPECT_FALSE(control<QWidget>("ButtonUsunGrupe")->isEnabled());
}

TEST_F(TreeWindowTest, SwitchingModulesRestoresTheirSortKeysAndColumnSets)
{
    // Written before the start so that the settings are on disk when the module is first shown.
    // SetName in [Default] names the set to use, and [*] is there as the other choice.
    WriteTextFile(documents() + QStringLiteral("/Trovanta/Ustawienia/MON.columns"),
                  "[Default]\nSetName=Wąski\n[Wąski]\n1001=80,Kraj\n[*]\n1=100,Nazwa\n1002=90,Metal\n");
    startWithCatalogue();
    // A reference, so each check below reads the live sort keys as the module switch left them.
    TSortSpec &sortSpec = gCatalogue->Objects->SortSpec;

    select({"Monety [5]"});
    EXPECT_EQ(gColumnSettings->GetSetName(QStringLiteral("MON")), QStringLiteral("Wąski"));
    ASSERT_EQ(gColumnSettings->Columns.Count(), 2);
    // The [*] section names two columns as well, so the count does not tell the sets apart.
    // Attribute 1001 does, as [Wąski] alone contains it.
    EXPECT_EQ(gColumnSettings->Columns.Item(1).AttrId, 1001);
    // The keys are set without sorting anything. They have to be stored when the module is left
    // and brought back when it is shown again.
    sortSpec.Kol1 = 1001;
    sortSpec.Kol1K = 1;

    select({"Książki [2]"});
    EXPECT_EQ(gColumnSettings->GetSetName(QStringLiteral("KS")), QStringLiteral("*"));
    // The books get keys that differ from those of the coins, so a key left over from the other
    // module would show in the checks.
    sortSpec.Kol1 = FixedAttr::Nazwa;
    sortSpec.Kol1K = 0;

    select({"Monety [5]"});
    EXPECT_EQ(sortSpec.Kol1, 1001);
    EXPECT_EQ(sortSpec.Kol1K, 1);
    EXPECT_EQ(gColumnSettings->GetSetName(QStringLiteral("MON")), QStringLiteral("Wąski"));
    ASSERT_EQ(gColumnSettings->Columns.Count(), 2);
    EXPECT_EQ(gColumnSettings->Columns.Item(1).AttrId, 1001);
    // and the objects follow the restored keys: countries descending, no country last
    const QStringList order = listed();
    ASSERT_EQ(order.size(), 5);
    // Descending order puts "b" before "a" and "A", and "b" belongs to "Dukat" alone. The three
    // coins in the middle are left unchecked.
    EXPECT_EQ(order.first(), QStringLiteral("Dukat"));
    EXPECT_EQ(order.last(), QStringLiteral("Żeton"));

    select({"Książki [2]"});
    EXPECT_EQ(sortSpec.Kol1, FixedAttr::Nazwa);
    EXPECT_EQ(sortSpec.Kol1K, 0);
    // Ascending by name, which reverses the order in which the books are listed without a sort
    // key.
    EXPECT_EQ(listed(), (QStringList{"Lalka", "Pan Tadeusz"}));
}

TEST_F(TreeWindowTest, ModuleMenuSwitchesModulesOrListsTheShownOneWhole)
{
    startWithCatalogue();
    auto *menu = control<QMenu>("PopupMenuTypyObiektow");
    // The click returns while the menu is still open, so the test can read the menu, hide it and
    // trigger its items afterwards.
    QTest::mouseClick(control<QLabel>("HTMLabelHomeLabel"), Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menuTexts(menu), (QStringList{"Wszystkie [7]", "-", "Monety [5]", "Książki [2]", "-", "Edytor zbiorów..."}));
    menu->hide();

    // another module: the tree follows the switch
    menuItem(menu, QStringLiteral("Monety [5]"))->trigger();
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("MON"));
    EXPECT_EQ(tree()->currentItem(), node({"Monety [5]"}));
    EXPECT_EQ(listed().size(), 5);
    // After a switch from the menu the breadcrumb keeps the count, unlike after a rebuild of the
    // tree.
    EXPECT_EQ(control<QLabel>("HTMLabelHomeLabel")->text(), kBreadcrumbStart + QStringLiteral("Monety [5]"));

    // the module already shown: every object listed again
    select({"Monety [5]", "Kraj"});
    // Narrows the list to two coins, so that choosing the module already shown has something to
    // undo.
    select({"Monety [5]", "Kraj", "a (2)"});
    ASSERT_EQ(listed().size(), 2);
    FormSlownikDrzew->ShowModuleMenu(false);
    menu->hide();
    menuItem(menu, QStringLiteral("Monety [5]"))->trigger();
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(tree()->currentItem(), node({"Monety [5]"}));

    // for a new object: the real modules by their singular names
    FormSlownikDrzew->ShowModuleMenu(true);
    menu->hide();
    // The pseudo-module is left out, since a new object needs a real module to belong to.
    EXPECT_EQ(menuTexts(menu), (QStringList{"Moneta", "Książka", "-", "Edytor zbiorów..."}));
    // The item carries the module's index in the catalogue, which does not depend on its place in
    // the menu.
    EXPECT_EQ(menuItem(menu, QStringLiteral("Książka"))->data().toInt(), gCatalogue->IndexOfModule(QStringLiteral("KS")));
}

TEST_F(TreeWindowTest, ShownModuleNamesTheBreadcrumbSafely)
{
    startWithCatalogue();
    // The label shows HTML: unescaped, "<stare>" would be read as a tag and vanish from the text.
    // The name is escaped, while the link before it stays markup.
    gCatalogue->FindModule(QStringLiteral("KS"))->Name = QStringLiteral("Książki <stare> & nowe");
    FormSlownikDrzew->ShowModule(QStringLiteral("KS"));
    EXPECT_EQ(control<QLabel>("HTMLabelHomeLabel")->text(),
              kBreadcrumbStart + QStringLiteral("Książki &lt;stare&gt; &amp; nowe [2]"));
    // a code no module has shows the first module
    FormSlownikDrzew->ShowModule(QStringLiteral("NIEMA"));
    // The window and the catalogue fall back together; neither keeps the unknown code.
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("ALL"));
    EXPECT_EQ(gCatalogue->CurrentModuleCode, QStringLiteral("ALL"));
}

TEST_F(TreeWindowTest, PanelZbioryMenuItemShowsAndHidesTheTree)
{
    startWithCatalogue();
    auto *item = control<QAction>("PokapanelFoldery1");
    auto *panel = control<QWidget>("PanelGrupowanie");
    ASSERT_TRUE(item->isChecked());
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also depend on
    // its parent windows being shown.
    EXPECT_FALSE(panel->isHidden());
    item->trigger();
    EXPECT_TRUE(panel->isHidden());
    item->trigger();
    EXPECT_FALSE(panel->isHidden());
}
