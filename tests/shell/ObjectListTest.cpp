// The object list of the main window: columns from the module's set, row texts and colours,
// sorting from the headers and the dialog, the counts, the tiles and the view switch.
#include "ObjectListFixture.h"
#include "support/ModalScript.h"

#include "widgets/USortujOsoby.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QCoreApplication>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Relative to the data root, so a caller puts a root ending in a slash before it.
// DraggedColumnsAreStoredAsTheCurrentSet reads the same file back through it.
const QString kSet = QStringLiteral("Ustawienia/KOL.columns");

// Gives module KOL two column sets, "*" and "Krótki", with "*" named as the current one. The tests
// call it before the program starts.
void writeColumnSets(const QString &dataRoot)
{
    // An entry is attribute id=width,caption, and the order of the entries is the order of the
    // columns. 9999 is an attribute the module lacks and 1003 has an empty caption; both lines are
    // there to be corrected by the program. The file holds 5 + 1 + 1 = 7 entries, a number the
    // drag test counts on.
    WriteTextFile(dataRoot + kSet, "[*]\n"
                                   "1=200,Nazwa obiektu\n"
                                   "1002=60,Rok bicia\n"
                                   "9999=50,Zniknięty\n"
                                   "1003=90,\n"
                                   "1001=80,Kraj\n"
                                   "[Krótki]\n"
                                   "1=150,Nazwa\n"
                                   "[Default]\n"
                                   "SetName=*\n");
}

// The names in row order, taken from the objects and not from the cells, so the result does not
// depend on which columns are shown. Call it while each row still has its object: ObjectAt gives
// null for a removed one, and the pointer is used unchecked.
QStringList names()
{
    QStringList shown;
    for (int row = 0; row < ObjectListTest::model()->rowCount(); ++row)
        shown << ObjectListTest::model()->ObjectAt(row)->GetValueText(FixedAttr::Nazwa, nullptr, 0);
    return shown;
}

// The point counts in image pixels, while callers pass widget coordinates; the two agree at a
// device pixel ratio of 1.
QColor pixel(const QImage &image, QPoint at)
{
    return image.pixelColor(at);
}

// Compares channel by channel with a tolerance of 39, which leaves room for scaling and smoothing.
// The pure colours of the test pictures stay apart: red and green differ by 255 in two channels.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// Returns a std::string because the failure messages are std::ostream based, and those cannot
// print a QColor.
std::string describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

// Runs the window's timer handler directly instead of waiting for the timer, then lets the pending
// events through. The tests that click in the window call it after startWithCatalogue().
void reveal()
{
    FormSlownikDrzew->Timer1Timer();
    QApplication::processEvents();
}

} // namespace

// Follows a set from the file to the header: entries become columns behind a placeholder and "LP",
// then a choice in the menu must rebuild the columns at once and be remembered as the module's
// set.
TEST_F(ObjectListTest, ColumnsComeFromTheModulesSetWithTheAttributesNamesAndAlignment)
{
    writeColumnSets(documents() + QStringLiteral("/Trovanta/"));
    startWithCatalogue();

    struct Expected {
        int attrId;
        const char *caption;
        int width;
        Qt::Alignment align;
    };
    // the set's caption gives way to the attribute's name; an attribute the module lacks is left out
    const Expected expected[] = {
        {-1, "LP", 50, Qt::AlignRight},     {1, "Nazwa", 200, Qt::AlignLeft},  {1002, "Rok", 60, Qt::AlignRight},
        {1003, "Stan", 90, Qt::AlignHCenter}, {1001, "Kraj", 80, Qt::AlignLeft},
    };
    // Placeholder, "LP" and four of the five entries of "*", since 9999 is dropped: 1 + 1 + 4 = 6.
    ASSERT_EQ(model()->columnCount(), 6);
    EXPECT_TRUE(list()->isColumnHidden(0));
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), QString());
    // -1 stands for a column without an attribute. The placeholder, "LP" and positions past the
    // end share this answer, so it does not tell them apart.
    EXPECT_EQ(FormSlownikDrzew->ColumnAttrId(QStringLiteral("KOL"), 0), -1);
    for (int k = 1; k < 6; ++k) {
        // The table leaves out the hidden placeholder, so column k is described by entry k - 1.
        const Expected &e = expected[k - 1];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(model()->headerData(k, Qt::Horizontal).toString(), QString::fromUtf8(e.caption));
        EXPECT_EQ(list()->columnWidth(k), e.width);
        EXPECT_EQ(FormSlownikDrzew->ColumnAttrId(QStringLiteral("KOL"), k), e.attrId);
        const auto align = Qt::Alignment(model()->index(0, k).data(Qt::TextAlignmentRole).toInt());
        // The role may carry a vertical flag as well; the mask leaves just the horizontal part to
        // compare.
        EXPECT_EQ(align & Qt::AlignHorizontal_Mask, e.align);
    }
    // beyond the list's columns the map has nothing
    EXPECT_EQ(FormSlownikDrzew->ColumnAttrId(QStringLiteral("KOL"), 6), -1);

    // another set of the module, chosen from the list's menu
    auto *sets = FormSlownikDrzew->findChild<QMenu *>(QStringLiteral("Dostosujkolumny1"));
    ASSERT_NE(sets, nullptr);
    FormSlownikDrzew->BuildColumnSetMenu(sets);
    // the sets, then the column-set editor's item after a separator
    ASSERT_EQ(sets->actions().size(), 4);
    EXPECT_EQ(sets->actions()[0]->text(), QStringLiteral("*"));
    EXPECT_TRUE(sets->actions()[0]->isChecked());
    EXPECT_EQ(sets->actions()[1]->text(), QStringLiteral("Krótki"));
    EXPECT_TRUE(sets->actions()[2]->isSeparator());
    EXPECT_EQ(sets->actions()[3]->text(), QStringLiteral("Edytuj układ kolumn..."));
    // "Krótki" has one entry, so the list shrinks to placeholder, "LP" and the name, which puts
    // the name at index 2. The rows must outlive the change of columns.
    sets->actions()[1]->trigger();
    ASSERT_EQ(model()->columnCount(), 3);
    EXPECT_EQ(model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nazwa"));
    EXPECT_EQ(list()->columnWidth(2), 150);
    EXPECT_EQ(gColumnSettings->GetSetName(QStringLiteral("KOL")), QStringLiteral("Krótki"));
    EXPECT_EQ(model()->rowCount(), 5);
}

// Each opening rebuilds the set menus, so a rebuild has to replace the earlier actions and their
// group instead of adding to them. The loop makes 20 x 4 = 80 openings.
TEST_F(ObjectListTest, ColumnSetMenusKeepOneGroupHoweverOftenTheyOpen)
{
    writeColumnSets(documents() + QStringLiteral("/Trovanta/"));
    startWithCatalogue();
    // the four menus whose opening builds a column-set menu, each opened many times
    for (int opening = 0; opening < 20; ++opening) {
        for (const char *menu : {"Edycja1", "Widok1", "Wydruk1", "PopupMenuDostosuj"}) {
            auto *opened = FormSlownikDrzew->findChild<QMenu *>(QLatin1String(menu));
            ASSERT_NE(opened, nullptr) << menu;
            // Emitting the signal runs the connected slots without putting the menu on the screen.
            emit opened->aboutToShow();
        }
    }
    for (const char *name : {"Dostosujkolumny1", "Dostosujkolumny2"}) {
        SCOPED_TRACE(name);
        auto *sets = FormSlownikDrzew->findChild<QMenu *>(QLatin1String(name));
        ASSERT_NE(sets, nullptr);
        // A group that an earlier opening left behind as a child of the menu would be counted
        // here.
        const auto groups = sets->findChildren<QActionGroup *>();
        ASSERT_EQ(groups.size(), 1);
        // the group holds this opening's sets alone, one ticked at a time
        ASSERT_EQ(groups[0]->actions().size(), 2);
        // Exclusive means that ticking one set unticks the other, which the trigger below relies
        // on.
        EXPECT_TRUE(groups[0]->isExclusive());
        EXPECT_EQ(groups[0]->actions()[0], sets->actions()[0]);
        EXPECT_EQ(groups[0]->checkedAction(), sets->actions()[0]);
        sets->actions()[1]->trigger();
        EXPECT_EQ(gColumnSettings->GetSetName(QStringLiteral("KOL")), QStringLiteral("Krótki"));
        EXPECT_FALSE(sets->actions()[0]->isChecked());
        EXPECT_EQ(groups[0]->checkedAction(), sets->actions()[1]);
        // Puts the first set back before the next menu is tried. Without this the setting would
        // still read "Krótki" from the previous round, and the check after the trigger would pass
        // even if the second menu did nothing.
        gColumnSettings->SetSetName(QStringLiteral("KOL"), QStringLiteral("*"));
    }
}

// No column file is written here, so the columns come from the module's attributes themselves:
// "LP" first, then twelve attributes.
TEST_F(ObjectListTest, ModuleWithoutSetsListsItsOnListAttributes)
{
    startWithCatalogue();
    QStringList captions;
    // Starts at 1 to pass over the placeholder, which has no caption.
    for (int k = 1; k < model()->columnCount(); ++k)
        captions << model()->headerData(k, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"LP", "Ilość", "Cena", "Kraj", "Rok", "Stan", "ID", "Nazwa", "Słowa kluczowe",
                                     "Liczba zdjęć", "Liczba dokumentów", "Typ wpisu", "Data wprowadzenia"}));
}

// Before any sorting the rows follow the ids, 100001 to 100005, and the checks by row number below
// depend on that.
TEST_F(ObjectListTest, RowsShowTheObjectsTextsInFixedColours)
{
    startWithCatalogue();
    ASSERT_EQ(model()->rowCount(), 5);
    EXPECT_EQ(names(), (QStringList{"Dukat", "Talar", "Grosz", "Moneta bez zdjęcia", "Ćwierćdolarówka"}));

    struct Cell {
        int row;
        int attrId;
        QString text;
    };
    // Besides plain texts the cells pin some formats: a price carries two decimals and the home
    // currency, a number in the thousands is grouped ("12 345"), and the picture count of an
    // object without pictures is blank, not 0.
    const Cell cells[] = {
        {0, FixedAttr::Nazwa, QStringLiteral("Dukat")},
        {0, 1001, QStringLiteral("Polska")},
        {0, FixedAttr::ZakupCena, QStringLiteral("100,00 ") + gHomeCurrency},
        {0, FixedAttr::LiczbaZdjec, QStringLiteral("2")},
        {0, FixedAttr::TypWpisu, QStringLiteral("Obiekt")},
        {3, 1002, QStringLiteral("12 345")},
        {3, FixedAttr::LiczbaZdjec, QString()},
        {4, FixedAttr::Ilosc, QStringLiteral("2")},
        {4, FixedAttr::ID, QStringLiteral("100005")},
    };
    for (const Cell &c : cells)
        EXPECT_EQ(cell(c.row, c.attrId), c.text) << "row " << c.row << ", attribute " << c.attrId;
    for (int row = 0; row < 5; ++row) {
        // "LP" is the row's position plus one and has nothing to do with the object, so it still
        // runs 1, 2, 3 after a sort.
        EXPECT_EQ(model()->index(row, 1).data().toString(), QString::number(row + 1));
        EXPECT_EQ(model()->index(row, 0).data().toString(), QString());
        EXPECT_EQ(model()->index(row, 3).data(TListaObiektowModel::IdRole).toInt(), 100001 + row);
        const QColor background = model()->index(row, 3).data(Qt::BackgroundRole).value<QBrush>().color();
        // Stripes go by row position: rows 0, 2 and 4 get the darker yellow, rows 1 and 3 the
        // paler one.
        EXPECT_EQ(background, row % 2 == 0 ? QColor(255, 255, 225) : QColor(255, 255, 253)) << row;
    }
    // the marked object is bold, the others are not
    EXPECT_TRUE(model()->index(0, 3).data(Qt::FontRole).value<QFont>().bold());
    // An invalid value, not a plain font, leaves the choice of font to the view.
    EXPECT_FALSE(model()->index(1, 3).data(Qt::FontRole).isValid());
    // a row outside the list has no text
    EXPECT_FALSE(model()->data(model()->index(7, 3)).isValid());
}

// A click on a new column makes it the first key, ascending, and clears the other two; a second
// click on the same column flips the direction. The list must be re-sorted, its header pictures
// changed, and the keys stored.
TEST_F(ObjectListTest, HeaderClicksSortAscendingThenDescendingAndStoreTheKeys)
{
    startWithCatalogue();
    reveal();
    QTest::mouseClick(button("SBLVLista"), Qt::LeftButton);
    // The header is clicked with mouse events below, so the table has to be on the screen first.
    ASSERT_TRUE(list()->isVisible());
    // A reference to the catalogue's live keys: the checks below see what each click changed
    // without fetching them again.
    TSortSpec &sortSpec = gCatalogue->Objects->SortSpec;
    // Second and third keys are filled in beforehand, so that the -1 expected after the click
    // proves they were cleared.
    sortSpec.Kol2 = 1002;
    sortSpec.Kol3 = 1001;
    selectRows({2}); // Grosz
    QHeaderView *header = list()->horizontalHeader();
    // Takes a logical column and clicks the middle of its section, away from the edges, where a
    // press would start a resize. sectionViewportPosition already allows for horizontal scrolling.
    const auto clickHeader = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    int nameColumn = -1;
    for (int k = 0; k < model()->columnCount(); ++k) {
        // Looked up by attribute, because the position depends on which attributes the module
        // lists.
        if (model()->Columns()[size_t(k)].AttrId == FixedAttr::Nazwa)
            nameColumn = k;
    }
    ASSERT_GT(nameColumn, 0);

    clickHeader(nameColumn);
    // The order is that of the Polish alphabet: "Ć" stands before "D". Comparing character codes
    // would put "Ćwierćdolarówka" last.
    EXPECT_EQ(names(), (QStringList{"Ćwierćdolarówka", "Dukat", "Grosz", "Moneta bez zdjęcia", "Talar"}));
    EXPECT_EQ(sortSpec.Kol1, FixedAttr::Nazwa);
    EXPECT_EQ(sortSpec.Kol1K, 0);
    EXPECT_EQ(sortSpec.Kol2, -1);
    EXPECT_EQ(sortSpec.Kol3, -1);
    EXPECT_FALSE(model()->headerData(nameColumn, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    // 14 is the header picture of an ascending key, 15 of a descending one, and -1 means no
    // picture.
    EXPECT_EQ(model()->Columns()[size_t(nameColumn)].Image, 14);
    // the selected object stays selected at its new place
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100003);
    EXPECT_EQ(FormSlownikDrzew->SelectedObjectIds(), QList<int>{100003});

    clickHeader(nameColumn);
    EXPECT_EQ(names(), (QStringList{"Talar", "Moneta bez zdjęcia", "Grosz", "Dukat", "Ćwierćdolarówka"}));
    EXPECT_EQ(sortSpec.Kol1K, 1);
    EXPECT_EQ(model()->Columns()[size_t(nameColumn)].Image, 15);
    EXPECT_EQ(model()->Columns()[2].Image, -1);

    // the keys go to the user's settings for the module once the program is idle again
    QCoreApplication::processEvents();
    // A fresh list loads the keys from the settings, so these checks cannot be met by the values
    // still in memory.
    TObiektySK stored;
    stored.LoadSortKeys(QStringLiteral("KOL"));
    EXPECT_EQ(stored.SortSpec.Kol1, FixedAttr::Nazwa);
    EXPECT_EQ(stored.SortSpec.Kol1K, 1);
    EXPECT_EQ(stored.SortSpec.Kol2, -1);

    // "LP" and the placeholder sort nothing
    FormSlownikDrzew->ListViewOsobyColumnClick(1);
    FormSlownikDrzew->ListViewOsobyColumnClick(0);
    EXPECT_EQ(sortSpec.Kol1, FixedAttr::Nazwa);
    EXPECT_EQ(sortSpec.Kol1K, 1);
}

// A sort refills the list, and the scroll position must come through that unchanged in both
// directions.
TEST_F(ObjectListTest, AHeaderClickKeepsTheListsHorizontalPlace)
{
    startWithCatalogue();
    reveal();
    QTest::mouseClick(button("SBLVLista"), Qt::LeftButton);
    ASSERT_TRUE(list()->isVisible());
    QHeaderView *header = list()->horizontalHeader();
    // columns wider than the list, scrolled to their right end
    for (int k = 2; k < model()->columnCount(); ++k)
        list()->setColumnWidth(k, 300);
    QScrollBar *across = list()->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    across->setValue(across->maximum());
    const int place = across->value();
    // The last column on the screen, as a logical index, which is what the model's columns are
    // numbered by.
    const int last = header->logicalIndex(header->count() - 1);
    // The section's left edge must lie inside the view; otherwise its middle, where the click
    // goes, could be out of reach.
    ASSERT_GE(header->sectionViewportPosition(last), 0);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(last) + header->sectionSize(last) / 2, header->height() / 2));
        EXPECT_EQ(gCatalogue->Objects->SortSpec.Kol1, model()->Columns()[size_t(last)].AttrId) << click;
        // The click's number doubles as the expected direction: 0 is ascending, 1 descending.
        EXPECT_EQ(gCatalogue->Objects->SortSpec.Kol1K, click) << click;
        EXPECT_EQ(across->value(), place) << click;
    }
}

// Works on a bare TSortSpec through static functions, so it needs neither the window nor the
// catalogue.
TEST(ObjectListSortKeys, HeaderPictureAndToggleFollowTheThreeKeys)
{
    TSortSpec sortSpec;
    sortSpec.Kol1 = 5;
    sortSpec.Kol1K = 1;
    sortSpec.Kol2 = 7;
    sortSpec.Kol2K = 0;
    // Attribute 5 is entered twice with opposite directions. Kol1K = 1 decides, hence picture 15
    // and not 14.
    sortSpec.Kol3 = 5;
    sortSpec.Kol3K = 0;
    EXPECT_EQ(TFormSlownikDrzew::SortColumnImage(sortSpec, 5), 15); // the first key wins
    EXPECT_EQ(TFormSlownikDrzew::SortColumnImage(sortSpec, 7), 14);
    EXPECT_EQ(TFormSlownikDrzew::SortColumnImage(sortSpec, 9), -1);
    EXPECT_EQ(TFormSlownikDrzew::SortColumnImage(sortSpec, -1), -1);

    sortSpec.Enabled = false;
    // 7 is the second key here, so it moves to the front and starts ascending, and sorting is
    // switched on again. When it is toggled once more it already is the first key, so just its
    // direction turns to 1.
    TFormSlownikDrzew::ToggleSortKey(sortSpec, 7);
    EXPECT_EQ(sortSpec.Kol1, 7);
    EXPECT_EQ(sortSpec.Kol1K, 0);
    EXPECT_EQ(sortSpec.Kol2, -1);
    EXPECT_EQ(sortSpec.Kol2K, 0); // directions of the cleared keys stay
    EXPECT_EQ(sortSpec.Kol3, -1);
    EXPECT_TRUE(sortSpec.Enabled);
    TFormSlownikDrzew::ToggleSortKey(sortSpec, 7);
    EXPECT_EQ(sortSpec.Kol1K, 1);
}

// The script is in place before the action is triggered; it works the dialog while that is open,
// and the list is checked after it has closed.
TEST_F(ObjectListTest, SortDialogSortsAndSelectsTheFirstRow)
{
    startWithCatalogue();
    selectRows({3});
    ModalScript script([](QDialog *dialog) {
        auto *key = dialog->findChild<QComboBox *>(QStringLiteral("ComboBoxS1"));
        auto *direction = dialog->findChild<QComboBox *>(QStringLiteral("ComboBoxS1T"));
        ASSERT_TRUE(key && direction);
        key->setCurrentIndex(key->findText(QStringLiteral("Rok")));
        // Index 1 is the descending direction, so the year 12 345 comes first.
        direction->setCurrentIndex(1);
        // This button applies the sort while the dialog stays open. The reject that follows merely
        // closes it and takes nothing back.
        dialog->findChild<QPushButton *>(QStringLiteral("ButtonZastosuj"))->click();
        dialog->reject();
    });
    FormSlownikDrzew->findChild<QAction *>(QStringLiteral("Sortuj1"))->trigger();
    // The checks inside the script count for nothing if no dialog came up, so this one makes sure
    // it ran.
    EXPECT_TRUE(script.ran());
    EXPECT_EQ(names(), (QStringList{"Moneta bez zdjęcia", "Ćwierćdolarówka", "Grosz", "Talar", "Dukat"}));
    EXPECT_EQ(gCatalogue->Objects->SortSpec.Kol1, 1002);
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100004);
}

// The label counts visible objects out of those in the module. RefreshList selects the wanted
// object, the first row for -1, and the last row when the object is not listed.
TEST_F(ObjectListTest, CountsAndReselectionFollowTheVisibleObjects)
{
    startWithCatalogue();
    EXPECT_EQ(label("LabelOpis"), QStringLiteral("Liczba wpisów: 5 z 5"));
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100001);

    // a filter hides two
    gCatalogue->Objects->FindByID(100002)->SetVisible(0);
    gCatalogue->Objects->FindByID(100004)->SetVisible(0);
    struct Case {
        int idToSelect;
        int selected;
    };
    const Case cases[] = {
        {-1, 100001},     // the first row
        {100003, 100003}, // the object itself
        {100002, 100005}, // hidden: the last row
        {424242, 100005}, // no such object: the last row
    };
    for (const Case &c : cases) {
        FormSlownikDrzew->RefreshList(c.idToSelect);
        EXPECT_EQ(label("LabelOpis"), QStringLiteral("Liczba wpisów: 3 z 5"));
        EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), c.selected) << c.idToSelect;
        EXPECT_EQ(FormSlownikDrzew->SelectedObjectIds(), QList<int>{c.selected});
    }

    // an empty module
    showModule(QStringLiteral("PUSTE"));
    EXPECT_EQ(label("LabelOpis"), QStringLiteral("Liczba wpisów: 0 z 0"));
    EXPECT_EQ(model()->rowCount(), 0);
    // With no rows there is nothing to focus, and -1 says so.
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), -1);
    EXPECT_EQ(label("LabelSumator"), QStringLiteral(" Zaznaczonych: 0 ( egz.: 0 )"));

    // all objects of the catalogue, visible or not, count for "ALL"
    showModule(QStringLiteral("ALL"));
    // Five objects of "KOL" and one of "NOTE" make 6. The two hidden above stay hidden across the
    // module switches, so 4 are listed.
    EXPECT_EQ(label("LabelOpis"), QStringLiteral("Liczba wpisów: 4 z 6"));
}

TEST_F(ObjectListTest, TilesShowTheFirstPictureOrTheFirstTwo)
{
    startWithCatalogue();
    reveal();
    QTest::mouseClick(button("SBLVKafelki"), Qt::LeftButton);
    EXPECT_EQ(gListViewAsKafelki, 1);
    ASSERT_TRUE(tiles()->isVisible());
    EXPECT_FALSE(list()->isVisible());
    QApplication::processEvents();

    // Returns the colour at a fraction of the tile's width. 0.5 is the middle; with two pictures
    // 0.25 falls in the left one and 0.75 in the right one. The view is grabbed anew on each call,
    // so a probe shows the current mode.
    const auto probe = [](int row, double across) {
        const QRect tile = tiles()->visualRect(model()->index(row, 0));
        const QImage shot = tiles()->viewport()->grab().toImage();
        // low in the picture area (pictures stand on its bottom), above the name band
        const int pictureBottom = tile.top() + tile.height() - 2 * tiles()->fontMetrics().height() - 5;
        // With a 200-pixel tile and a font 16 pixels high, the picture's bottom is at 200 - 32 - 5
        // = 163 from the tile's top and the sample is taken at 133.
        return pixel(shot, QPoint(tile.left() + int(tile.width() * across), pictureBottom - 30));
    };
    EXPECT_EQ(tiles()->visualRect(model()->index(0, 0)).size(), QSize(200, 200));
    EXPECT_TRUE(near(probe(0, 0.5), Qt::red)) << describe(probe(0, 0.5));
    EXPECT_TRUE(near(probe(1, 0.5), Qt::green)) << describe(probe(1, 0.5));
    // no picture: the empty-file picture, not a colour of someone else's
    for (const QColor &colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        EXPECT_FALSE(near(probe(2, 0.5), colour)) << describe(probe(2, 0.5));

    QTest::mouseClick(button("SBLVKafelki2"), Qt::LeftButton);
    // 1 is the mode with one picture per tile, 2 the mode with up to two, and 0 the plain list.
    EXPECT_EQ(gListViewAsKafelki, 2);
    QApplication::processEvents();
    EXPECT_TRUE(near(probe(0, 0.25), Qt::red)) << describe(probe(0, 0.25));
    EXPECT_TRUE(near(probe(0, 0.75), Qt::blue)) << describe(probe(0, 0.75));
    // one picture takes the whole tile
    EXPECT_TRUE(near(probe(1, 0.25), Qt::green)) << describe(probe(1, 0.25));
    EXPECT_TRUE(near(probe(1, 0.75), Qt::green)) << describe(probe(1, 0.75));
}

// The picture is removed before the tiles are first shown, so the delegate has to fall back on
// drawing the band from the frame colours.
TEST_F(ObjectListTest, BandWithoutItsPictureIsDrawnAsASquareGradient)
{
    startWithCatalogue();
    reveal();
    ASSERT_TRUE(QFile::remove(program() + QStringLiteral("/IMG/bottom_2.png")));
    gFrameStyle = 1;
    // These colours keep red in the lowest byte, unlike QRgb, where 0xFF would be blue. Both ends
    // of the gradient are the same red, so the exact place of the sample does not matter.
    gFrameColorBack = 0x000000FF; // red
    gFrameColorBackTo = 0x000000FF;
    gBackColor = 0x00FFFFFF;
    QTest::mouseClick(button("SBLVKafelki"), Qt::LeftButton);
    QApplication::processEvents();
    const QRect tile = tiles()->visualRect(model()->index(0, 0));
    const QImage shot = tiles()->viewport()->grab().toImage();
    // near the band's left end, clear of the name
    const QColor band = pixel(shot, QPoint(tile.left() + 12, tile.bottom() - 8));
    EXPECT_GT(band.red(), 200) << describe(band);
    // A band left undrawn would show the white background, with green at 255; this check tells the
    // two apart.
    EXPECT_LT(band.green(), 120) << describe(band);

    // with its picture the band shows the picture
    gFrameStyle = 0;
    tiles()->viewport()->update();
    const QColor picture = pixel(tiles()->viewport()->grab().toImage(), QPoint(tile.left() + 12, tile.bottom() - 8));
    EXPECT_GT(picture.blue(), picture.red() + 40) << describe(picture);
}

// Walks through the three views and back to the list, with two rows selected and the first of them
// current.
TEST_F(ObjectListTest, SwitchingBetweenListAndTilesKeepsTheSelection)
{
    startWithCatalogue();
    reveal();
    // The views share one selection model, and that is what carries the selection across a switch.
    // A view given its own model would lose it.
    EXPECT_EQ(tiles()->selectionModel(), list()->selectionModel());
    selectRows({1, 3});
    const QList<int> selected{100002, 100004};
    ASSERT_EQ(FormSlownikDrzew->SelectedObjectIds(), selected);

    for (const char *name : {"SBLVKafelki", "SBLVKafelki2", "SBLVLista"}) {
        SCOPED_TRACE(name);
        QTest::mouseClick(button(name), Qt::LeftButton);
        EXPECT_TRUE(button(name)->isChecked());
        EXPECT_EQ(FormSlownikDrzew->SelectedObjectIds(), selected);
        EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100002);
        // Compares the 16 characters up to the number of selected rows; the count of copies after
        // it is not of interest here.
        EXPECT_EQ(label("LabelSumator").left(16), QStringLiteral(" Zaznaczonych: 2"));
    }
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(gListViewAsKafelki, 0);
}

// Removing an object from the catalogue does not take its row away; the row stays until the next
// RefreshList. Meanwhile painting, data requests and the sum over the selection meet ids that no
// longer have an object, and they must cope.
TEST_F(ObjectListTest, DeletingObjectsWhileTheListIsShownIsSafe)
{
    startWithCatalogue(QStringLiteral("ALL"));
    reveal();
    QApplication::setActiveWindow(FormSlownikDrzew);
    FormSlownikDrzew->findChild<QAction *>(QStringLiteral("Zaznaczwszystkiepozycjenalicie1"))->trigger();
    ASSERT_EQ(FormSlownikDrzew->SelectedObjectIds().size(), 6);

    // Grabs both views, asks the model for the roles a paint uses, and runs the sum over the
    // selection, which still names removed objects. The loop goes one row past the end to include
    // an index that is out of range.
    const auto paintEverything = [] {
        list()->grab();
        tiles()->grab();
        for (int row = 0; row < model()->rowCount() + 1; ++row) {
            for (int k = 0; k < model()->columnCount(); ++k) {
                for (int role : {int(Qt::DisplayRole), int(Qt::FontRole), int(Qt::BackgroundRole), int(TListaObiektowModel::IdRole)})
                    model()->index(row, k).data(role);
            }
        }
        FormSlownikDrzew->LabelSumatorClick();
    };
    TObiektySK &store = *gCatalogue->Objects;
    for (int id : {100001, 100003, 100006})
        store.Remove(store.FindByID(id));
    paintEverything();
    // the rows still listed name what is left; the gone ones show nothing
    EXPECT_EQ(model()->ObjectAt(0), nullptr);
    EXPECT_EQ(model()->ObjectAt(1)->ID, 100002);
    EXPECT_EQ(model()->index(0, 1).data(), QVariant());
    QTest::mouseClick(button("SBLVKafelki"), Qt::LeftButton);
    paintEverything();

    // 100003 has been removed, so the last of the three remaining rows is selected instead.
    FormSlownikDrzew->RefreshList(100003);
    EXPECT_EQ(model()->rowCount(), 3);
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100005);

    // The same again with nothing left: the rows from the last refresh now all point at missing
    // objects, also while the view is switched.
    store.Clear();
    paintEverything();
    QTest::mouseClick(button("SBLVLista"), Qt::LeftButton);
    paintEverything();
    FormSlownikDrzew->RefreshList(-1);
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(label("LabelSumator"), QStringLiteral(" Zaznaczonych: 0 ( egz.: 0 )"));
}

// Two starts over the same file: the first must leave the stored set alone, the second must write
// the changed layout back.
TEST_F(ObjectListTest, DraggedColumnsAreStoredAsTheCurrentSet)
{
    const QString root = documents() + QStringLiteral("/Trovanta/");
    writeColumnSets(root);
    start();
    // before any columns are built there is no layout to store: the user's set stays
    FormSlownikDrzew->SaveColumnLayout(QStringLiteral("KOL"), QStringLiteral("*"));
    stop();
    // All seven entries are still there. Saving a layout with no columns would have emptied the
    // set "*".
    EXPECT_EQ(IniEntries(root + kSet).size(), 7u);

    startWithCatalogue();
    QHeaderView *header = list()->horizontalHeader();
    // Column 2 is the name, after the placeholder and "LP". The new width, 222, must reach the
    // file along with the move.
    list()->setColumnWidth(2, 222);
    header->moveSection(header->visualIndex(5), 2); // "Kraj" right after "LP"
    // Read straight after the move, with no events processed, so the drag itself stores the
    // layout. "LP" and the placeholder are not written, the captions are now the attributes' own
    // names, and the entry for 9999 is gone.
    EXPECT_EQ(IniEntries(root + kSet), (std::vector<std::string>{
                                           "Krótki|1=150,Nazwa",
                                           "Default|SetName=*",
                                           "*|1001=80,Kraj",
                                           "*|1=222,Nazwa",
                                           "*|1002=60,Rok",
                                           "*|1003=90,Stan",
                                       }));
}

TEST_F(ObjectListTest, TabFromTheListLandsWhereTheFocusShows)
{
    startWithCatalogue();
    reveal();
    QTest::mouseClick(button("SBLVLista"), Qt::LeftButton);
    // Keyboard focus is given to widgets of the active window. The macro is needed because a fatal
    // failure inside a helper ends just the helper, not the test.
    ASSERT_NO_FATAL_FAILURE(ActivateWindow(FormSlownikDrzew));
    QWidget *next = button("SBLVLista");
    list()->setFocus();
    // Taken after the list has the focus, so it shows the button without its frame and can serve
    // as the reference.
    const QImage unfocused = next->grab().toImage();
    QTest::keyClick(list(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), next);
    // the flat button draws a frame while it has the keyboard
    EXPECT_NE(next->grab().toImage(), unfocused);
}

TEST_F(ObjectListTest, ATileWithACutNameShowsItWholeWhenHovered)
{
    startWithCatalogue();
    reveal();
    QTest::mouseClick(button("SBLVKafelki"), Qt::LeftButton);
    ASSERT_TRUE(tiles()->isVisible());
    const QString longName = QStringLiteral("Zegarek kieszonkowy dziadka Jana <z Krakowa> & syna");
    TObiektSK *object = gCatalogue->Objects->FindByID(model()->IdAt(0));
    ASSERT_NE(object, nullptr);
    object->SetValue(FixedAttr::Nazwa, longName, true, 0);
    tiles()->viewport()->update();
    QApplication::processEvents();
    // Sends the tooltip event by hand, as the mouse resting on the tile would, and returns the
    // text then showing, or an empty string if there is none.
    const auto tipAt = [](int row) {
        QToolTip::hideText();
        const QPoint at = tiles()->visualRect(model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, tiles()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tiles()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // the whole name, as text: the brackets and the ampersand are no markup
    QTextDocument shown;
    // Read as HTML and turned back into plain text. If the name went into the tooltip unescaped,
    // "<z Krakowa>" would be taken for a tag and be missing from the result.
    shown.setHtml(tipAt(0));
    EXPECT_EQ(shown.toPlainText(), longName);
    // a name that fits needs no tooltip: the one shown goes
    tipAt(1);
    // Qt takes a tooltip down after a short delay, so the old one may still be up when tipAt(1)
    // returns; hence the wait and not a check of its result.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}
