// The person picker driven as a user would: the search field, the filters, the header, the keys,
// the choice, the picture with its caption, and the loads the record window asks for.
#include "GenealogyFixture.h"

#include "genealogy/ListaOsobSlownikQUIZ.h"
#include "genealogy/_gedcom.h"
#include "support/FileDialogScript.h"
#include "support/PictureFiles.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"
#include "widgets/FileDialogFolders.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Builds a person without a file. Sex is 1 for a man, 0 for a woman and 2 for neither, as the
// filter checks below rely on, and picture id -1 means none. The birth text goes through FromText,
// so it takes display forms such as "1930" or "05-03-1918", not the stored "#" form.
KW_Osoba Person(int id, const char *given, const char *surname, int sex = 1, int deceased = 0,
                const char *birth = "", int pictureId = -1)
{
    KW_Osoba person;
    person.Id = id;
    person.GivenNames = QString::fromUtf8(given);
    person.Surname = QString::fromUtf8(surname);
    person.Sex = sex;
    person.Deceased = deceased;
    person.BirthDate.FromText(QString::fromUtf8(birth));
    person.DefaultPictureId = pictureId;
    return person;
}

// Shares two pieces of state with its tests: the global database, filled by hand or by a file
// load, and the form that shows it. A test prepares the data, calls Show() and then reads or
// drives widgets by their object names. Each test gets its own fixture object, hence its own form
// and temporary folder.
class PersonPicker : public GenealogyTest {
protected:
    void SetUp() override
    {
        // The base runs first because the lines after it use what it prepares, among them the
        // global database.
        GenealogyTest::SetUp();
        form = std::make_unique<TFormListaOsobGQ>();
        gGenealogyData->LoadedFileName = QStringLiteral("/w/pamięci.kw8");
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the form is destroyed before the base clears up, so it cannot
        // outlive the data it shows.
        form.reset();
        GenealogyTest::TearDown();
    }

    // Replaces only the persons and bypasses the loader, so pictures and families stay as they
    // were. Call Show() afterwards to bring the new persons into the list.
    void Fill(std::vector<KW_Osoba> persons) { gGenealogyData->Persons = std::move(persons); }
    // Shown as the record window shows it, then the activation's work done.
    void Show()
    {
        // Handling the first round of events can post further ones, so a second pass runs the work
        // that showing the window left queued.
        form->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    template <typename T>
    T *Find(const char *name)
    {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A wrong
        // name or type is reported with the name, and the null pointer still goes back to the
        // caller.
        T *widget = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTableView *List() { return Find<QTableView>("ListViewOsoby"); }
    QLineEdit *Search() { return Find<QLineEdit>("EditSzukaj"); }
    QString Count() { return Find<QLabel>("LabelIlosc")->text(); }
    // The surnames of the rows, in list order.
    QStringList Surnames()
    {
        QStringList names;
        for (const KW_Osoba &person : form->Model().Rows())
            names << person.Surname;
        return names;
    }
    // The same in alphabetical order: which persons pass, whatever the order.
    QStringList SortedSurnames()
    {
        // QString's comparison goes by character code, not by Polish alphabet. Expected lists must
        // be written that way: the empty surname first and "Żak" after every name that starts with
        // a plain Latin letter.
        QStringList names = Surnames();
        std::sort(names.begin(), names.end());
        return names;
    }
    void ClickHeader(int column)
    {
        // Clicks the middle of the section, with its position taken relative to the viewport,
        // because the viewport is the widget that receives a header's mouse events. A column of
        // width 0 cannot be hit this way.
        QHeaderView *header = List()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        // An existing file of that name is overwritten, which the reload checks depend on. The
        // file closes when the function returns, so the bytes are written out before the caller
        // uses the path.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    std::unique_ptr<TFormListaOsobGQ> form;
    QTemporaryDir dir;
};

TEST_F(PersonPicker, TwoHundredRowsUnlessTheLimitIsOff)
{
    std::vector<KW_Osoba> persons;
    for (int i = 1; i <= 1000; ++i)
        persons.push_back(Person(i, "Jan", "Kowalski"));
    Fill(std::move(persons));
    Show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wybierz osobę"));
    EXPECT_EQ(form->Model().rowCount(), 200);
    // The first number counts the rows shown, not the matches: all 1000 persons meet the criteria,
    // yet the label says 200 while the limit is on.
    EXPECT_EQ(Count(), QStringLiteral("Liczba osób spełniających kryteria: 200 z 1000"));
    Find<QCheckBox>("AdvOfficeCheckBoxShowOnyl200")->click();
    EXPECT_EQ(form->Model().rowCount(), 1000);
    EXPECT_EQ(Count(), QStringLiteral("Liczba osób spełniających kryteria: 1000 z 1000"));
}

TEST_F(PersonPicker, SearchAndFilters)
{
    // The only person with a picture and with an Identifier, and the only deceased woman. That
    // lets the picture filter and the search for "12" each single her out.
    KW_Osoba withId = Person(3, "Anna", "Kowalska", 0, 1, "", 77);
    withId.Identifier = QStringLiteral("123");
    // Persons 5 and 6 are of neither sex, and person 6 has no name either, which separates
    // "matches everything" from "matches any character".
    Fill({Person(1, "Jan", "Kowalski"), Person(2, "Jan", "Nowak", 1, 1), withId, Person(4, "Ewa", "Żak", 0),
          Person(5, "Alex", "Lis", 2), Person(6, "", "", 2)});
    Show();
    struct SearchCase {
        const char *text;
        QStringList surnames;
    };
    // Words may be parted by extra blanks, and case is ignored for Polish letters too. "?" needs
    // one character, so the nameless person drops out, while an empty search keeps all six. "12"
    // finds Kowalska by her Identifier "123", as the ids only run from 1 to 6. "*" spans any
    // letters, and the unclosed "[a" matches nobody.
    const SearchCase searches[] = {
        {"", {"", "Kowalska", "Kowalski", "Lis", "Nowak", "Żak"}},
        {"jan kow", {"Kowalski"}},
        {"  jan   kow ", {"Kowalski"}},
        {"?", {"Kowalska", "Kowalski", "Lis", "Nowak", "Żak"}},
        {"żak", {"Żak"}},
        {"12", {"Kowalska"}},
        {"k*ska", {"Kowalska"}},
        {"[a", {}},
    };
    for (const SearchCase &s : searches) {
        SCOPED_TRACE(s.text);
        // The rows are read straight after setText, so the list must follow the text at once and
        // not after a delay.
        Search()->setText(QString::fromUtf8(s.text));
        EXPECT_EQ(SortedSurnames(), s.surnames);
    }
    Search()->clear();
    struct Filter {
        const char *box;
        QStringList surnames;
    };
    // Each entry names the box to click and who remains. The first four boxes start ticked, so a
    // click hides a group: without "CheckBoxZyjace" only the deceased Kowalska and Nowak stay. The
    // last starts unticked, and a click restricts the list to persons with a picture.
    const Filter filters[] = {
        {"CheckBoxKobiety", {"", "Kowalski", "Lis", "Nowak"}},
        {"CheckBoxMezczyzni", {"", "Kowalska", "Lis", "Żak"}},
        {"CheckBoxZyjace", {"Kowalska", "Nowak"}},
        {"CheckBoxZmarle", {"", "Kowalski", "Lis", "Żak"}},
        {"AdvOfficeCheckBoxZdjecieDomyslne", {"Kowalska"}},
    };
    for (const Filter &f : filters) {
        SCOPED_TRACE(f.box);
        Find<QCheckBox>(f.box)->click();
        EXPECT_EQ(SortedSurnames(), f.surnames);
        // The second click restores the box, so each filter is judged alone.
        Find<QCheckBox>(f.box)->click();
    }
    // both sexes off still shows a person of neither
    Find<QCheckBox>("CheckBoxKobiety")->click();
    Find<QCheckBox>("CheckBoxMezczyzni")->click();
    EXPECT_EQ(SortedSurnames(), (QStringList{"", "Lis"}));
    Search()->setText(QStringLiteral("lis"));
    // One click has to undo both the search text and the two boxes switched off above, which
    // brings all six persons back.
    Find<QPushButton>("AdvGlowButtonWyczysc")->click();
    EXPECT_EQ(Surnames().size(), 6);
    EXPECT_TRUE(Search()->text().isEmpty());
    EXPECT_TRUE(Find<QCheckBox>("CheckBoxKobiety")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("AdvOfficeCheckBoxZdjecieDomyslne")->isChecked());
}

// Surnames and birth years are chosen to give different orders: by name Adamska, Bąk, Cis, by year
// 1910, 1920, 1930 Adamska, Cis, Bąk. The clicks build on each other, so their order matters.
TEST_F(PersonPicker, SortingByColumnClick)
{
    Fill({Person(1, "Jan", "Bąk", 1, 0, "1930"), Person(2, "Ewa", "Adamska", 0, 0, "1910"),
          Person(3, "Ola", "Cis", 0, 0, "1920")});
    Show();
    QHeaderView *header = List()->horizontalHeader();
    // the first showing sorts by name, the arrow on the name column
    EXPECT_EQ(Surnames(), (QStringList{"Adamska", "Bąk", "Cis"}));
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    ClickHeader(6); // "Data ur."
    EXPECT_EQ(header->sortIndicatorSection(), 6);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(Surnames(), (QStringList{"Adamska", "Cis", "Bąk"}));
    // Sorting reorders the global persons themselves and not just the view, so indexes into
    // Persons change with every sort.
    EXPECT_EQ(gGenealogyData->Persons[0].Surname, QStringLiteral("Adamska"));
    // A second click on the same column turns the direction round.
    ClickHeader(6);
    EXPECT_EQ(header->sortIndicatorSection(), 6);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Surnames(), (QStringList{"Bąk", "Cis", "Adamska"}));
    EXPECT_EQ(gGenealogyData->Persons[0].Surname, QStringLiteral("Bąk"));
    // These columns have no sort of their own. A click takes the arrow away and leaves the rows in
    // the descending date order of the previous click.
    for (int column : {10, 1}) { // "Plik", "LP"
        SCOPED_TRACE(column);
        ClickHeader(column);
        EXPECT_EQ(header->sortIndicatorSection(), -1);
        EXPECT_EQ(form->SortArrowColumn(), -1);
        EXPECT_EQ(Surnames(), (QStringList{"Bąk", "Cis", "Adamska"}));
    }
    // columns, captions and widths as the window lays them out
    const char *captions[] = {"", "LP", "Nazwisko i imię", "Rodowe", "Płeć", "ID", "Data ur.", "Miejsce ur.",
                              "Data zg.", "Miejsce zg.", "Plik"};
    for (int column = 0; column < 11; ++column)
        EXPECT_EQ(form->Model().headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(captions[column]));
    // Columns 0 and 3 exist but take no width. They still count, so the name column is 2 and the
    // birth date 6.
    EXPECT_EQ(header->sectionSize(0), 0);
    EXPECT_EQ(header->sectionSize(3), 0);
    EXPECT_EQ(header->sectionSize(2), 150);
    EXPECT_EQ(header->sectionSize(10), 200);
}

TEST_F(PersonPicker, KeysAndChoice)
{
    // Has the id -1 of a person read without one. The surname "Numeru" sorts this person third, at
    // row 2.
    KW_Osoba unknown = Person(-1, "Bez", "Numeru");
    Fill({Person(11, "Jan", "Adamski"), Person(12, "Ewa", "Bąk", 0), unknown, Person(14, "Ola", "Zając", 0)});
    form->SingleSelection = true;
    Show();
    form->activateWindow();
    // Focus and key presses only work in an active window, so nothing below would mean anything if
    // this failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Search()->setFocus();
    // F10 empties the search and resets the filters, F2 rebuilds
    Search()->setText(QStringLiteral("bąk"));
    Find<QCheckBox>("CheckBoxZyjace")->setChecked(false);
    QTest::keyClick(Search(), Qt::Key_F10);
    EXPECT_TRUE(Search()->text().isEmpty());
    EXPECT_EQ(form->Model().rowCount(), 4);
    // Removes a person behind the form's back. The rows stay stale until F2 rebuilds them. After
    // the sort by name the last one is Zając, which leaves Adamski, Bąk and Numeru.
    gGenealogyData->Persons.pop_back();
    QTest::keyClick(Search(), Qt::Key_F2);
    EXPECT_EQ(form->Model().rowCount(), 3);
    // Down from the search field goes to the list; Enter there chooses
    QTest::keyClick(Search(), Qt::Key_Down);
    EXPECT_TRUE(List()->hasFocus());
    // The list was entered at its first row, so one Down reaches Bąk, whose id is 12.
    QTest::keyClick(List(), Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->ChosenIds, std::vector<int>{12});
    EXPECT_FALSE(form->isVisible());

    // Esc closes without a choice; a new showing empties the last one
    Show();
    // Checked before anything is pressed, so it is the showing itself that empties the last
    // choice.
    EXPECT_TRUE(form->ChosenIds.empty());
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(form->ChosenIds.empty());

    // several rows: their ids in list order; a person without an id is not handed back
    form->SingleSelection = false;
    Show();
    // Rows are selected in the order 2, 0, 1, so a result of 11, 12 proves list order and not
    // click order. Row 2 is the person with id -1 and is left out.
    List()->selectionModel()->select(form->Model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    List()->selectionModel()->select(form->Model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    List()->selectionModel()->select(form->Model().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Find<QPushButton>("AdvGlowButton4")->click();
    EXPECT_EQ(form->ChosenIds, (std::vector<int>{11, 12}));
}

TEST_F(PersonPicker, PictureAndCaptionAfterTheSelectionRests)
{
    const QString picture = PictureFiles::write(dir.filePath(QStringLiteral("anna.png")), 100, 50, Qt::red);
    Fill({Person(1, "Anna", "Kowalska", 0, 1, "05-03-1918", 100), Person(2, "Jan", "Lis", 1, 0, "", 101)});
    gGenealogyData->Persons[0].MaidenName = QStringLiteral("Nowak");
    // Nothing is written under "brak.png", so the second person has a picture entry whose file
    // does not exist.
    gGenealogyData->Pictures = {{100, picture}, {101, dir.filePath(QStringLiteral("brak.png"))}};
    Show();
    QLabel *caption = Find<QLabel>("HTMLStaticText1");
    auto *timer = form->findChild<QTimer *>(QStringLiteral("TimerPokazZdjecie"));
    ASSERT_NE(timer, nullptr);
    // Reads the bitmap the form draws into rather than the screen, so the colours do not depend on
    // the window system.
    const auto pixel = [&](int x, int y) { return QColor(form->PictureBitmap.pixel(x, y)); };
    // The selection has just changed: the picture waits 250 ms for it to rest, however long a
    // loaded machine then keeps the timer from firing.
    const auto rest = [&](const QElapsedTimer &since) {
        // The timer must already be running when this is called, right after a selection change. A
        // failed ASSERT leaves only this lambda, not the whole test.
        ASSERT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 250);
        // The spy's wait returns once the event loop has finished delivering the signal, so the
        // checks that follow a call see the new picture and caption.
        QSignalSpy fired(timer, &QTimer::timeout);
        ASSERT_TRUE(fired.wait(60000));
        // a coarse timer may fire a little early, never at once
        EXPECT_GE(since.elapsed(), 200);
    };

    QElapsedTimer since;
    // The clock starts before the selection changes, so the measured time covers the whole delay.
    since.start();
    List()->selectRow(0);
    EXPECT_TRUE(caption->text().isEmpty()); // not before 250 ms
    rest(since);
    // The birth line starts with "*". The person is marked deceased but has no death date, which
    // gives "+?".
    EXPECT_EQ(caption->text(), QStringLiteral("<p align=\"center\">Anna<br>Kowalska<br>z d.Nowak<br>*05-mar-1918\u00A0r.<br>+?</p>"));
    ASSERT_EQ(form->PictureBitmap.size(), QSize(175, 188));
    // the whole picture fitted across, at the top of the box within the margin
    EXPECT_EQ(pixel(87, 30), QColor(Qt::red));
    // A 100 by 50 picture fitted into a box 175 wide is at most 88 high, so a point at height 30
    // lies in the red and one at 150 below it on the white ground.
    EXPECT_EQ(pixel(87, 150), QColor(Qt::white));

    since.start();
    List()->selectRow(1);
    // The old caption stays until the timer fires, so moving quickly through the rows does not
    // reload anything.
    EXPECT_TRUE(caption->text().contains(QStringLiteral("Anna")));
    rest(since);
    // A missing file clears the earlier picture but does not hold back the caption.
    EXPECT_NE(pixel(87, 30), QColor(Qt::red));
    EXPECT_TRUE(caption->text().contains(QStringLiteral("Lis")));
    // A living person gets no death line.
    EXPECT_FALSE(caption->text().contains(QStringLiteral("+")));

    since.start();
    List()->clearSelection();
    // Clearing the selection goes through the same timer and ends with an empty caption and a
    // white box inside its grey edge.
    rest(since);
    EXPECT_TRUE(caption->text().isEmpty());
    EXPECT_EQ(pixel(87, 94), QColor(Qt::white));
    EXPECT_EQ(pixel(0, 94), QColor(128, 128, 128));
}

TEST_F(PersonPicker, PicturePathsBesideTheLoadedFile)
{
    // "[#]" stands for the "multimedia" folder beside the file this form loaded, and backslashes
    // become slashes. The form has loaded nothing yet, so the result is relative, whatever
    // LoadedFileName holds.
    EXPECT_EQ(form->PicturePath(QStringLiteral("[#]\\a.jpg")), QStringLiteral("multimedia/a.jpg"));
    // An absolute path comes back unchanged.
    EXPECT_EQ(form->PicturePath(QStringLiteral("/zdjecia/a.jpg")), QStringLiteral("/zdjecia/a.jpg"));
    const QString good = WriteFile(QStringLiteral("drzewo.ged"), "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Lis/\n0 TRLR\n");
    form->SetDataFile(good, false);
    Show();
    EXPECT_EQ(form->LoadedPath, good);
    EXPECT_EQ(form->PicturePath(QStringLiteral("[#]\\foto\\a.jpg")), dir.filePath(QStringLiteral("multimedia/foto/a.jpg")));
    // a file carried from Windows in other letters
    QDir(dir.path()).mkpath(QStringLiteral("Multimedia/Foto"));
    const QString carried = PictureFiles::write(dir.filePath(QStringLiteral("Multimedia/Foto/A.JPG")), 4, 4, Qt::blue, "JPG");
    // The same request as before now gives another answer: once a file exists whose path differs
    // only in letter case, the path as it stands on disk is returned.
    EXPECT_EQ(form->PicturePath(QStringLiteral("[#]\\foto\\a.jpg")), carried);
    form->hide();
    ScriptedPrompt prompt;
    // Points at a missing file in another folder. The failed load is told once and leaves
    // LoadedPath alone, so pictures are still looked for beside the last good file.
    form->SetDataFile(dir.filePath(QStringLiteral("inny/brak.ged")), false);
    Show();
    EXPECT_EQ(prompt.texts().size(), 1);
    EXPECT_EQ(form->LoadedPath, good);
    // No file matches "b.jpg" in any letter case, so the plain "multimedia" path is returned even
    // though the folder on disk is "Multimedia".
    EXPECT_EQ(form->PicturePath(QStringLiteral("[#]\\b.jpg")), dir.filePath(QStringLiteral("multimedia/b.jpg")));
}

TEST_F(PersonPicker, LoadsOnlyWhatChanged)
{
    ScriptedPrompt prompt;
    const QString path = WriteFile(QStringLiteral("drzewo.ged"), "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Lis/\n0 TRLR\n");
    form->SetDataFile(path, false);
    Show();
    EXPECT_EQ(form->Model().rowCount(), 1);
    EXPECT_EQ(Find<QLineEdit>("AdvEditPlikDane")->text(), path);
    form->hide();
    // The file now holds two persons under the same path. Whether to load is decided by the path,
    // not the contents, so the count stays 1 below.
    WriteFile(QStringLiteral("drzewo.ged"), "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 TRLR\n");
    form->SetDataFile(path, false);
    EXPECT_FALSE(form->FileChanged);
    Show();
    EXPECT_EQ(gGenealogyData->PersonCount(), 1);
    form->hide();
    // the same name in other letters is another file on this system
    const QString other = WriteFile(QStringLiteral("DRZEWO.ged"), "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 TRLR\n");
    // Needs a file system that tells letter case apart; otherwise both names would be one file.
    form->SetDataFile(other, false);
    EXPECT_TRUE(form->FileChanged);
    Show();
    EXPECT_EQ(gGenealogyData->PersonCount(), 3);
    EXPECT_EQ(form->Model().rowCount(), 3);
    form->hide();
    // refresh on an unchanged file rebuilds the list
    gGenealogyData->Persons.pop_back();
    // The same path with the second argument true. Two rows show that the list was rebuilt from
    // memory; reading the file again would have brought back the third person.
    form->SetDataFile(other, true);
    Show();
    EXPECT_EQ(form->Model().rowCount(), 2);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(PersonPicker, FailedLoadIsReportedOnce)
{
    ScriptedPrompt prompt;
    form->SetDataFile(WriteFile(QStringLiteral("strona.ged"), "<html></html>"), false);
    Show();
    EXPECT_EQ(prompt.texts(),
              QStringList{"Wystąpił błąd podczas wczytywania danych. Proszę wybrać inny plik z danymi!"});
    // A page that is not GEDCOM leaves an empty database, not the remains of an earlier one.
    EXPECT_EQ(Count(), QStringLiteral("Liczba osób spełniających kryteria: 0 z 0"));
    form->hide();
    // Showing the form again must not retry the file that failed, so the message count stays 1.
    Show();
    EXPECT_EQ(prompt.texts().size(), 1);
}

// Every date the date texts can make fits its column whole: qualified, ranges, the widest months.
TEST_F(PersonPicker, DateColumnsHoldWholeDates)
{
    std::vector<KW_Osoba> persons;
    // the genealogy database's stored form: "#", the qualifier, ddmmyyyy, any character, ddmmyyyy
    const char *stored[] = {"#715012001",          "#828101888-28091888", "#931101888-30091888", "#028111888-28121888",
                            "#401011900-31121910", "#A29022000",          "#228081888"};
    for (const char *text : stored) {
        KW_Osoba person = Person(int(persons.size()) + 1, "Jan", "Lis", 1, 1);
        person.BirthDate.Parse(QString::fromLatin1(text));
        // The same date in both fields lets one text check the birth and the death column.
        person.DeathDate = person.BirthDate;
        persons.push_back(person);
    }
    // Passed as a copy, because the loop below still needs the persons.
    Fill(persons);
    Show();
    const QTableView *list = Find<QTableView>("ListViewOsoby");
    const QFontMetrics metrics = list->fontMetrics();
    for (const KW_Osoba &person : persons) {
        const QString text = person.BirthDate.Format();
        SCOPED_TRACE(text.toStdString());
        // A stored form that did not parse would give an empty text, and that would fit any column
        // and prove nothing.
        ASSERT_FALSE(text.isEmpty());
        // The birth and death date columns. Each must leave 8 pixels beyond the text as measured
        // in the list's own font.
        for (int column : {6, 8})
            EXPECT_GE(list->horizontalHeader()->sectionSize(column), metrics.horizontalAdvance(text) + 8);
    }
}

TEST_F(PersonPicker, RefusedFileIsToldWithItsCause)
{
    ScriptedPrompt prompt;
    const QString path = WriteFile(QStringLiteral("ogromny.ged"), "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Lis/\n");
    QFile file(path);
    // One byte over the limit is already refused, and the message rounds the size up, so 1000 MB
    // and one byte is told as 1001 MB.
    ASSERT_TRUE(file.resize(TGedcom::kMaxFileSize + 1)); // sparse: nothing written
    form->SetDataFile(path, false);
    Show();
    EXPECT_EQ(prompt.texts(), QStringList{"Wystąpił błąd podczas wczytywania danych. Proszę wybrać inny plik z danymi!\n"
                                          "Plik ma 1001 MB, a wczytywane są pliki GEDCOM do 1000 MB."});
    EXPECT_EQ(Count(), QStringLiteral("Liczba osób spełniających kryteria: 0 z 0"));
}

TEST_F(PersonPicker, DamagedRecordsInOneMessage)
{
    ScriptedPrompt prompt;
    QByteArray text = "0 HEAD\n";
    // Every record ends with a line that has no level number, which makes 25 damaged records in a
    // row.
    for (int i = 1; i <= 25; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Jan /Lis" + QByteArray::number(i) + "/\nzawinięta\n";
    form->SetDataFile(WriteFile(QStringLiteral("uszkodzony.ged"), text + "0 TRLR\n"), false);
    Show();
    ASSERT_EQ(prompt.texts().size(), 1);
    const QStringList lines = prompt.texts().first().split(QLatin1Char('\n'));
    // Twenty errors are listed and one closing line counts the other five, which makes 21 lines.
    ASSERT_EQ(lines.size(), 21);
    // The number is that of the NAME line counted from 0: the header is 0, the record 1, the name
    // 2.
    EXPECT_EQ(lines.first(), QStringLiteral("Error GEDCOM! Jan /Lis1/ line: 2"));
    EXPECT_EQ(lines.last(), QStringLiteral("… (jeszcze 5)"));
    // Damage is reported, but the persons are still loaded, all 25 of them.
    EXPECT_EQ(form->Model().rowCount(), 25);
}

TEST_F(PersonPicker, UnreadCharactersAreToldWithTheDamagedRecords)
{
    ScriptedPrompt prompt;
    // In ANSEL a diacritic comes before its letter, so the byte F1 followed by "e" reads as "ę".
    // The string is split there because "e" is a hexadecimal digit and would otherwise be taken
    // into the escape. The bytes 80 and 90 have no character in this set.
    form->SetDataFile(WriteFile(QStringLiteral("ansel.ged"), "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Lech /Wa\xB1\xF1" "esa/\n"
                                                             "0 @I2@ INDI\n1 NAME Jan /Lis\x80\x90/\nzawini\xE7" "eta\n0 TRLR\n"),
                      false);
    Show();
    ASSERT_EQ(prompt.texts().size(), 1);
    // Everything goes into one message, the count of unread characters first and the damaged
    // records after it.
    EXPECT_EQ(prompt.texts().first().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Znaki pliku, których nie można odczytać w zestawie ANSEL: 2. "
                                          "Zastąpiono je znakiem „\uFFFD”."),
                           QStringLiteral("Error GEDCOM! Jan /Lis\uFFFD\uFFFD/ line: 5")}));
    EXPECT_EQ(Surnames(), (QStringList{QStringLiteral("Lis\uFFFD\uFFFD"), QStringLiteral("Wałęsa")}));
}

// A Western "CHAR ANSI" file shows its letters, and the load names the code page it was read in; a
// Polish one loads without a word.
TEST_F(PersonPicker, WesternAnsiFileIsToldItsCodePage)
{
    // One prompt records both loads, so a total still at 1 after the second shows that the Polish
    // file said nothing.
    ScriptedPrompt prompt;
    form->SetDataFile(GedcomFixture("ansi_1252_with_lang.ged"), false);
    Show();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Plik deklaruje kodowanie ANSI (1 CHAR ANSI) i odczytano go w "
                                                         "kodowaniu Windows-1252 (zachodnioeuropejskim), jak wskazuje jego "
                                                         "język (1 LANG Norwegian).")});
    EXPECT_EQ(Surnames(), (QStringList{QStringLiteral("Løvås"), QStringLiteral("Sæther")}));
    form->hide();
    form->SetDataFile(GedcomFixture("ansi_1250_polish.ged"), false);
    Show();
    EXPECT_EQ(prompt.texts().size(), 1);
    EXPECT_EQ(Surnames(), (QStringList{QStringLiteral("Śliwińska"), QStringLiteral("Żółkiewski")}));
}

TEST_F(PersonPicker, AnotherDataFileChosenByHand)
{
    ScriptedPrompt prompt;
    Fill({});
    Show();
    const QString path = WriteFile(QStringLiteral("inne.ged"), "0 HEAD\n0 @I1@ INDI\n1 NAME Ewa /Zając/\n"
                                                              "0 @I2@ INDI\n1 NAME Adam /Adamski/\n0 TRLR\n");
    // Replaces the file dialog with a fixed answer. The lambda refers to the local path, which has
    // to live until the call below is done.
    form->ChooseDataFile = [&] { return path; };
    form->ZmienPlikDanych();
    EXPECT_EQ(form->LoadedPath, path);
    EXPECT_EQ(Surnames(), (QStringList{"Adamski", "Zając"}));
    // A file chosen by hand is listed by name in ascending order, with the arrow on the name
    // column.
    EXPECT_EQ(form->SortArrowColumn(), 2);
    EXPECT_TRUE(form->SortAscending);
    form->ChooseDataFile = [&] { return dir.filePath(QStringLiteral("brak.kw8")); };
    form->ZmienPlikDanych();
    // A missing file costs one message and leaves the last good path in place.
    EXPECT_EQ(form->LoadedPath, path);
    EXPECT_EQ(prompt.texts().size(), 1);
}

// Started from a working folder of its own: the data file dialog starts in the documents folder,
// then at the file the list shows.
TEST_F(PersonPicker, TheDataFileDialogStartsAtTheLoadedFileElseInTheDocumentsFolder)
{
    OwnWorkingFolder work;
    // Folders remembered from earlier dialogs would otherwise decide where this one starts.
    FileDialogFolders::forget();
    ScriptedPrompt prompt;
    Fill({});
    Show();
    const QString path = WriteFile(QStringLiteral("inne.ged"), "0 HEAD\n0 @I1@ INDI\n1 NAME Ewa /Zając/\n0 TRLR\n");
    {
        // ChooseDataFile is not set here, so the real dialog opens and this script answers it. The
        // braces end the script before the next one is set up.
        FileDialogScript dialog(path);
        form->ZmienPlikDanych();
        ASSERT_TRUE(dialog.shown());
        EXPECT_EQ(CanonicalPath(dialog.folder()), CanonicalPath(TestEnv::home() + QStringLiteral("/Documents")));
    }
    EXPECT_EQ(form->LoadedPath, path);
    // An empty answer chooses no file; only the starting folder and the proposed name matter in
    // this second run.
    FileDialogScript again{QString()};
    form->ZmienPlikDanych();
    EXPECT_EQ(CanonicalPath(again.folder()), CanonicalPath(dir.path()));
    EXPECT_EQ(again.proposed(), QStringLiteral("inne.ged"));
    // Neither dialog may have left anything in the working folder.
    EXPECT_EQ(work.entries(), QStringList());
}

} // namespace
