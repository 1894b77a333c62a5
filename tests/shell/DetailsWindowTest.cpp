// The details panel inside the main window: it follows the list, and the "Widok" menu item turns
// it off and on.
#include "TreeWindowFixture.h"

#include "core/Funkcjegeo.h"
#include "editors/UPwiekszenie.h"
#include "reports/UCreateWydruk.h"
#include "shell/SzczegolyPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QTest>

namespace {

// Runs the main window on copied report templates and a test catalogue, then checks that three
// things agree: the object focused in the list, the id and text held by the panel, and the
// details.html page on disk. The panel's text is expected as soon as a selection call returns, but
// the page is written on another thread, so checks of its contents wait on pageWritten() first.
// The window and panel are reached through globals, so each test calls startWithTemplates() before
// anything else.
const QString kEmptyText = QStringLiteral("Wybierz element do podglądu.");

} // namespace

class DetailsWindowTest : public TreeWindowTest
{
protected:
    // The templates are copied before startWithCatalogue(), so they are in place when the window
    // starts. TROVANTA_SOURCE_DIR is joined to "/data/" as adjacent string literals, so the build
    // must define it as quoted text.
    void startWithTemplates()
    {
        for (const char *name : {"Reports/detail.html", "Reports/empty.html"})
            WriteTextFile(program() + u'/' + QLatin1String(name),
                          ReadTextFile(QStringLiteral(TROVANTA_SOURCE_DIR "/data/") + QLatin1String(name)));
        startWithCatalogue();
    }

    static TSzczegolyPanel *panel() { return FormSlownikDrzew->DetailsPanel(); }
    static QString page() { return gReportsFolder + QStringLiteral("details.html"); }
    // The page shown is written off the window thread: true once it is on disk.
    static bool pageWritten() { return QTest::qWaitFor([] { return panel()->IsSettled(); }, 60000); }

    // What the panel should show for the list's current row.
    static QString expectedText()
    {
        // An id of -1 stands for no focused row and gives the prompt text. Another id must exist
        // in the catalogue, because the found object is used directly.
        const int id = FormSlownikDrzew->FocusedObjectId();
        return id == -1 ? kEmptyText : gCatalogue->Objects->FindByID(id)->GetRawValue(FixedAttr::Nazwa);
    }
};

TEST_F(DetailsWindowTest, PanelSitsInItsPlaceAndItsServicesExist)
{
    startWithTemplates();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("CppWebBrowser1"));
    EXPECT_EQ(panel()->parentWidget(), control<QWidget>("PanelSzczegoly"));
    EXPECT_EQ(FormSlownikDrzew->findChildren<QTextBrowser *>().size(), 1);
    // With openLinks off, QTextBrowser does not follow a clicked link by itself; it only signals
    // the click.
    EXPECT_FALSE(panel()->openLinks());
    // the page's picture copies and picture clicks rely on these
    EXPECT_NE(FormCreateWydruk, nullptr);
    EXPECT_NE(FormPwiekszenie, nullptr);
    auto *item = control<QAction>("Pokaszczegy1");
    EXPECT_EQ(item->text(), QStringLiteral("Pokaż panel Szczegóły"));
    EXPECT_TRUE(item->isChecked());
}

TEST_F(DetailsWindowTest, SelectingAnObjectShowsItInThePanel)
{
    startWithTemplates();
    select({"Monety [5]"});
    FormSlownikDrzew->FillList(-1, true);
    auto *list = control<QAbstractItemView>("ListViewOsoby");
    ASSERT_NE(list->model(), nullptr);
    ASSERT_EQ(list->model()->rowCount(), 5);

    for (const auto &[id, name] : {std::pair{100002, "Talar"}, std::pair{100004, "Denar"}}) {
        SCOPED_TRACE(name);
        // Steps through the rows until the wanted id is focused, so no row order is assumed. If no
        // row has it, the loop runs out and the next assertion stops the test.
        for (int row = 0; row < list->model()->rowCount() && FormSlownikDrzew->FocusedObjectId() != id; ++row)
            list->setCurrentIndex(list->model()->index(row, 0));
        ASSERT_EQ(FormSlownikDrzew->FocusedObjectId(), id);
        EXPECT_EQ(FormSlownikDrzew->CurrentObjectId, id);
        EXPECT_EQ(panel()->CurrentObjectId(), id);
        EXPECT_TRUE(panel()->toPlainText().contains(QString::fromUtf8(name)));
        ASSERT_TRUE(pageWritten());
        EXPECT_TRUE(QString::fromUtf8(ReadTextFile(page())).contains(QString::fromUtf8(name)));
    }
}

TEST_F(DetailsWindowTest, SuppressedSelectionLeavesThePanelAlone)
{
    startWithTemplates();
    select({"Monety [5]"});
    // Panel and window are set to Talar by hand, so the starting state does not depend on the
    // list's focused row.
    panel()->ShowObject(100002);
    FormSlownikDrzew->CurrentObjectId = 100002;
    ASSERT_TRUE(panel()->toPlainText().contains(QStringLiteral("Talar")));

    FormSlownikDrzew->SuppressDetails = true;
    FormSlownikDrzew->ListViewOsobySelectItem();
    EXPECT_EQ(FormSlownikDrzew->CurrentObjectId, 100002);
    EXPECT_TRUE(panel()->toPlainText().contains(QStringLiteral("Talar")));

    // The same call is repeated with only the flag changed, which shows that the flag alone held
    // the panel back.
    FormSlownikDrzew->SuppressDetails = false;
    FormSlownikDrzew->ListViewOsobySelectItem();
    EXPECT_EQ(FormSlownikDrzew->CurrentObjectId, FormSlownikDrzew->FocusedObjectId());
    EXPECT_EQ(panel()->CurrentObjectId(), FormSlownikDrzew->CurrentObjectId);
    EXPECT_TRUE(panel()->toPlainText().contains(expectedText())) << panel()->toPlainText().toStdString();
}

TEST_F(DetailsWindowTest, MenuItemHidesThePanelAndStopsThePages)
{
    startWithTemplates();
    auto *item = control<QAction>("Pokaszczegy1");
    auto *area = control<QWidget>("PanelSzczegoly");
    ASSERT_FALSE(area->isHidden());

    // Waits for the page under way; otherwise a late write could put the file back after it is
    // removed below.
    ASSERT_TRUE(pageWritten());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(area->isHidden());
    EXPECT_FALSE(panel()->Enabled);
    QFile::remove(page());
    FormSlownikDrzew->ListViewOsobySelectItem();
    EXPECT_FALSE(QFile::exists(page()));
    // A hidden panel yields an empty path here; the same call at the end of the test, with the
    // panel shown, returns the path of udostepnij.html.
    EXPECT_TRUE(FormSlownikDrzew->BuildDetailsPage(gProgramFolder + QStringLiteral("Reports/detail.html"),
                                                   QStringLiteral("udostepnij"))
                    .isEmpty());

    // shown again, the page of the current row is built at once
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(area->isHidden());
    EXPECT_TRUE(panel()->Enabled);
    ASSERT_TRUE(pageWritten());
    // The file was removed while the panel was hidden, so finding it now proves a new write.
    EXPECT_TRUE(QFile::exists(page()));
    EXPECT_TRUE(panel()->toPlainText().contains(expectedText()));
    EXPECT_EQ(FormSlownikDrzew->BuildDetailsPage(gProgramFolder + QStringLiteral("Reports/detail.html"),
                                                 QStringLiteral("udostepnij")),
              gReportsFolder + QStringLiteral("udostepnij.html"));
}
