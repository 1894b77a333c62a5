// The main window's keys in the real, active window: each key, pressed with the keyboard in the
// list, the tiles or the quick-search box and with none, one or three rows selected, does what it
// should once, and nothing where it should do nothing.
#include "CommandsFixture.h"

#include <QLineEdit>

namespace {

// Tiles also decides how the window is started, with the tiles shown instead of the list. Both
// views are then reached through shownView().
enum class Focus { List, Tiles, Search };

// The cases below fill this by position, so a new field or another order of fields means changing
// every row of the table.
struct KeyCase {
    const char *title;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Focus focus;
    // Ids of the rows to select; the first also becomes the current one.
    std::vector<int> selected;
    // What opened: "?" and the question (answered NIE), else the modal window's object name; ""
    // when nothing opened.
    QString window;
    QStringList prompts;     // message boxes, in order
    QStringList opened;      // what the shell was asked to open
    QString searchText;      // the quick-search box afterwards
    int listed;              // rows listed afterwards
    int refills;             // list refills
};

// The question mark in front is the test's own sign for a question window, put there by the script
// that answers it; the number in brackets is how many rows are selected.
const QString kDeleteThree = QStringLiteral("?Czy chcesz usunąć wszystkie zaznaczone pozycje?  (3)");
const Qt::KeyboardModifiers kNone = Qt::NoModifier;

// Module "Monety" shown: four coins.
const KeyCase kCases[] = {
    {"Ctrl+E, no row", Qt::Key_E, Qt::ControlModifier, Focus::List, {}, "", {}, {}, "", 4, 0},
    {"Ctrl+E, one row", Qt::Key_E, Qt::ControlModifier, Focus::List, {100002}, "TFormDMonety", {}, {}, "", 4, 0},
    {"Ctrl+E in the tiles", Qt::Key_E, Qt::ControlModifier, Focus::Tiles, {100002}, "TFormDMonety", {}, {}, "", 4, 0},
    {"Insert", Qt::Key_Insert, kNone, Focus::List, {100001}, "TFormDMonety", {}, {}, "", 4, 0},
    {"Ctrl+Insert acts as Insert", Qt::Key_Insert, Qt::ControlModifier, Focus::Tiles, {}, "TFormDMonety", {}, {}, "", 4, 0},
    {"numpad + in the list", Qt::Key_Plus, Qt::KeypadModifier, Focus::List, {}, "TFormDMonety", {}, {}, "", 4, 0},
    {"numpad + in the search box types", Qt::Key_Plus, Qt::KeypadModifier, Focus::Search, {100001}, "", {}, {}, "+", 4, 0},
    {"Insert in the search box", Qt::Key_Insert, kNone, Focus::Search, {100001}, "", {}, {}, "", 4, 0},
    {"Delete, three rows", Qt::Key_Delete, kNone, Focus::List, {100001, 100003, 100004}, kDeleteThree, {}, {}, "", 4, 0},
    {"Delete in the tiles", Qt::Key_Delete, kNone, Focus::Tiles, {100001, 100003, 100004}, kDeleteThree, {}, {}, "", 4, 0},
    {"Delete, no row", Qt::Key_Delete, kNone, Focus::List, {}, "", {}, {}, "", 4, 0},
    {"Ctrl+U, three rows", Qt::Key_U, Qt::ControlModifier, Focus::List, {100001, 100003, 100004}, kDeleteThree, {}, {}, "", 4, 0},
    {"Ctrl+U, no row", Qt::Key_U, Qt::ControlModifier, Focus::List, {}, "", {}, {}, "", 4, 0},
    {"Ctrl+Alt+D", Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, Focus::List, {100002},
     "?Czy chcesz wstawić kopię wybranego obiektu?", {}, {}, "", 4, 0},
    {"Ctrl+Alt+D, no row", Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, Focus::List, {}, "", {}, {}, "", 4, 0},
    {"F5 refreshes once", Qt::Key_F5, kNone, Focus::List, {100002}, "", {}, {}, "", 4, 1},
    {"Ctrl+F5 too", Qt::Key_F5, Qt::ControlModifier, Focus::Search, {}, "", {}, {}, "", 4, 1},
    {"F3 does nothing", Qt::Key_F3, kNone, Focus::List, {100002}, "", {}, {}, "", 4, 0},
    {"F1", Qt::Key_F1, kNone, Focus::Search, {}, "", {}, {"<program>/help.html"}, "", 4, 0},
    {"Ctrl+F opens the filter dialog without waiting", Qt::Key_F, Qt::ControlModifier, Focus::List, {}, "", {}, {}, "", 4, 0},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, Focus::Tiles, {100001, 100003, 100004}, "TFormRaportStatystykaMonety", {}, {}, "", 4, 0},
    {"Ctrl+X asks before closing", Qt::Key_X, Qt::ControlModifier, Focus::List, {}, "", {"Czy zamknąć program?"}, {}, "", 4, 0},
};

} // namespace

class KeysTest : public CommandsTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeysTest, KeyDoesItsActionOnce)
{
    const KeyCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON"), c.focus == Focus::Tiles));
    auto *search = FormSlownikDrzew->findChild<QLineEdit *>(QStringLiteral("ButtonedEditFiltrNazwa"));
    ASSERT_NE(search, nullptr);
    // The cases without a row rely on an empty selection, whatever the start left selected.
    if (c.selected.empty())
        list()->selectionModel()->clear();
    for (size_t i = 0; i < c.selected.size(); ++i) {
        const QModelIndex index = model()->index(model()->RowOfId(c.selected[i]), 0);
        // Select adds to the rows chosen before; ClearAndSelect would leave only the last of the
        // three.
        list()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (i == 0)
            list()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QWidget *target = c.focus == Focus::Search ? static_cast<QWidget *>(search) : shownView();
    target->setFocus();
    // Many cases expect that nothing happens, and they would pass for the wrong reason if the
    // focus had not arrived.
    ASSERT_TRUE(target->hasFocus());
    // The case is known by its title, so a title for this key has to begin with "Ctrl+X". The
    // answer must be ready before the key is pressed, and it is No so that the program stays open
    // for the checks.
    if (QString::fromUtf8(c.title).startsWith(QLatin1String("Ctrl+X")))
        prompt_->answer(Prompt::No);
    // what a key opens is there: a missing file would only be told
    for (QString file : c.opened)
        WriteTextFile(file.replace(QStringLiteral("<program>/"), program() + u'/'), "<html></html>");
    // Connected only after the start and the selection, so the refills counted are those the key
    // causes.
    int refills = 0;
    QObject::connect(model(), &QAbstractItemModel::modelReset, [&refills] { ++refills; });
    // The file as it is before the key, to be compared byte for byte at the end.
    const QByteArray saved = ReadTextFile(dataRoot() + QStringLiteral("BazaDanych/baza.xml"));

    QString window;
    {
        // Has to be in place before the key, as a modal window holds up the key press until it is
        // closed. A window with the question label is answered No and noted as "?" and its text;
        // another one is noted by its object name and rejected. If nothing opens, the text stays
        // empty, which is what such cases expect.
        ModalScript script([&window](QDialog *dialog) {
            if (auto *question = dialog->findChild<QLabel *>(QStringLiteral("LabelTekstPytania"))) {
                window = u'?' + question->text();
                dialog->findChild<QPushButton *>(QStringLiteral("ButtonNie"))->click();
            } else {
                window = dialog->objectName();
                dialog->reject();
            }
        });
        QTest::keyClick(target, c.key, c.modifiers);
    }
    QStringList opened = shell_->opened();
    // Turns the program's directory back into the placeholder, so the table can name
    // "<program>/help.html" wherever the test runs.
    opened.replaceInStrings(program() + u'/', QStringLiteral("<program>/"));

    EXPECT_EQ(window, c.window);
    EXPECT_EQ(prompt_->texts(), c.prompts);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(search->text(), c.searchText);
    EXPECT_EQ(model()->rowCount(), c.listed);
    // An exact number: a key handled twice, say by a shortcut and by the view as well, would
    // refill the list twice and fail here.
    EXPECT_EQ(refills, c.refills);
    // nothing was answered yes: the catalogue and its file stay as they were
    EXPECT_EQ(gCatalogue->Objects->Items.size(), 7u);
    EXPECT_EQ(ReadTextFile(dataRoot() + QStringLiteral("BazaDanych/baza.xml")), saved);
}

// The cases are named by their place, as Case0 and so on, because a test name may not hold the
// blanks, commas and plus signs of the titles. A row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Keys, KeysTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase> &info) { return "Case" + std::to_string(info.index); });

using KeySequencesTest = CommandsTest;

TEST_F(KeySequencesTest, CtrlSSavesAndNeverSorts)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    const QString file = dataRoot() + QStringLiteral("BazaDanych/baza.xml");
    // Removed first, so that the file found afterwards can only have been written by the key.
    QFile::remove(file);
    bool opened = false;
    {
        // Catches a window the key might open, closes it so the test doesn't hang, and lets the
        // check below report it.
        ModalScript script([&opened](QDialog *dialog) {
            opened = true;
            dialog->reject();
        });
        QTest::keyClick(list(), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_FALSE(opened);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(ReadTextFile(file).contains("Dukat"));
}

TEST_F(KeySequencesTest, SearchKeysRunTheQuickSearchAndClearIt)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    auto *search = FormSlownikDrzew->findChild<QLineEdit *>(QStringLiteral("ButtonedEditFiltrNazwa"));
    search->setText(QStringLiteral("Tal"));
    // Typing may start the search by itself after a delay; with the timer stopped, the single row
    // listed below is the work of Ctrl+F2.
    FormSlownikDrzew->TimerStartFiltr->stop();
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(listedIds(), QList<int>{100002});

    // F10 clears the search, and Delete in the box edits its text
    search->setFocus();
    search->setText(QStringLiteral("Tal"));
    // With the cursor in front of the "T", Delete leaves "al". Had the key reached the command
    // that deletes objects, the text would still be "Tal".
    search->setCursorPosition(0);
    QTest::keyClick(search, Qt::Key_Delete);
    EXPECT_EQ(search->text(), "al");
    QTest::keyClick(search, Qt::Key_F10);
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(listedIds().size(), 4);
    waitActive();

    // Ctrl+A selects every listed row, and Delete then asks about all of them
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(FormSlownikDrzew->SelectedObjectIds().size(), 4);
    QString question;
    // Set up before Delete is pressed, since the question is modal. It writes the text through the
    // pointer, so the string is declared first and outlives it.
    std::unique_ptr<ModalScript> no(answer("ButtonNie", &question));
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(question, "Czy chcesz usunąć wszystkie zaznaczone pozycje?  (4)");
    // Four rows were asked about, but the catalogue holds seven objects in all, and after No it
    // still does.
    EXPECT_EQ(gCatalogue->Objects->Items.size(), 7u);
}
