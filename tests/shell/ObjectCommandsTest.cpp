// The object commands of the main window over the commands' catalogue, with the list and with
// the tiles shown: delete, copy as new, move, mark, renumber, the picture search, the module
// editor's aftermath, reports, statistics, import, help and the quick preview.
#include "CommandsFixture.h"

#include "editors/UZnajdzZdjecie.h"
#include "import/ImportCSV.h"
#include "platform/IniFile.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/RaportMonetyStatystyka.h"
#include "reports/RaportListaObiektow.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Lists the files directly in a folder as "name:size", sorted by name, so two listings can be
// compared as a whole. A deleted, added or resized file makes them differ; subfolders are not
// entered, and a folder that does not exist gives an empty list.
QStringList folderListing(const QString &folder)
{
    QStringList entries;
    QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        entries << info.fileName() + u':' + QString::number(info.size());
    return entries;
}

} // namespace

// Each test runs twice, with the parameter choosing the view: false for the list, true for the
// tiles. The commands are expected to give the same results in both, so the tests contain no
// branch on the view.
class ObjectCommandsTest : public CommandsTest, public ::testing::WithParamInterface<bool>
{
protected:
    // Starts with the given module shown in the view under test. A fatal failure during the start
    // ends this method but not the test that called it.
    void startIn(const QString &module) { ASSERT_NO_FATAL_FAILURE(startWithCatalogue(module, GetParam())); }
};

TEST_P(ObjectCommandsTest, DeleteAsksWithTheCountAndKeepsTheFiles)
{
    startIn(QStringLiteral("MON"));
    // a thumbnail made while browsing
    PictureFiles::write(dataRoot() + QStringLiteral("Miniatury/dukat.png"), 20, 20, Qt::yellow);
    // Taken before anything is deleted, to be compared with the folders afterwards.
    const QStringList mediaBefore = folderListing(media());
    const QStringList thumbsBefore = folderListing(dataRoot() + QStringLiteral("Miniatury"));
    ASSERT_EQ(listedIds(), (QList<int>{100001, 100002, 100003, 100004}));

    // The topmost row is deliberately not the first one given, so the result shows that list order
    // counts when the next focused row is chosen.
    selectIds({100002, 100001, 100004});
    QString question;
    {
        // The answer is prepared before the command, which does not return until its dialog is
        // closed. The block ends this script before the next one is created.
        std::unique_ptr<ModalScript> no(answer("ButtonNie", &question));
        FormSlownikDrzew->BitBtnUsunOsobeClick();
        ASSERT_TRUE(no->ran());
    }
    EXPECT_EQ(question, "Czy chcesz usunąć wszystkie zaznaczone pozycje?  (3)");
    // All 7 objects of the catalogue are still held, not just the 4 coins listed.
    EXPECT_EQ(gCatalogue->Objects->Items.size(), 7u);
    EXPECT_FALSE(gCatalogue->IsModified());
    // The changing commands do nothing while the main window is inactive, so the next one has to
    // wait until the closed dialog has given activation back.
    waitActive();

    // the first selected row in list order is the first one: nothing before it, the first row follows
    {
        std::unique_ptr<ModalScript> yes(answer("ButtonTak", nullptr));
        FormSlownikDrzew->BitBtnUsunOsobeClick();
    }
    EXPECT_EQ(listedIds(), QList<int>{100003});
    // The deleted rows include the top one, so there is no row before them to select. The one
    // remaining row, 100003, takes the focus.
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100003);
    EXPECT_EQ(object(100001), nullptr);
    EXPECT_EQ(object(100004), nullptr);
    // The module's own count follows the deletion: 4 - 3 = 1.
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("MON"))->ObjectCount, 1);
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));
    // Deleting objects leaves their picture files on disk, with names and sizes unchanged.
    EXPECT_EQ(folderListing(media()), mediaBefore);
    // thumbnails may be made while the list is shown again, but none goes
    const QStringList thumbsAfter = folderListing(dataRoot() + QStringLiteral("Miniatury"));
    // Checked in one direction: each earlier thumbnail has to be there still, while new ones are
    // allowed.
    for (const QString &thumbnail : thumbsBefore)
        EXPECT_TRUE(thumbsAfter.contains(thumbnail)) << thumbnail.toStdString();
}

TEST_P(ObjectCommandsTest, DeleteSelectsTheObjectBeforeTheFirstDeleted)
{
    startIn(QStringLiteral("ALL"));
    // The order is read from the window, so the test does not depend on how ALL is sorted.
    const QList<int> before = listedIds();
    // The rows at index 2 and 4 are used below, so at least five are needed.
    ASSERT_GE(before.size(), 5);
    selectIds({before[2], before[4]});
    std::unique_ptr<ModalScript> yes(answer("ButtonTak", nullptr));
    FormSlownikDrzew->BitBtnUsunOsobeClick();
    // Rows 2 and 4 are deleted. The row just before the first of them is row 1, and it gets the
    // focus.
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), before[1]);
    EXPECT_EQ(listedIds().size(), before.size() - 2);
}

TEST_P(ObjectCommandsTest, CopyTakesTheNextNumberTodayAndTheSameFiles)
{
    startIn(QStringLiteral("MON"));
    selectIds({100001});
    QString question;
    QString edited;
    {
        // The dialogs are handled in this order: first the question, then the record window of the
        // copy. Both steps have to be ready before the command starts.
        DialogSequence dialogs({press("ButtonTak", &question), close(&edited)});
        FormSlownikDrzew->Wstawjakonowy1Click();
        ASSERT_EQ(dialogs.handled(), 2u);
    }
    // the record window opened on the copy; it was cancelled
    EXPECT_EQ(edited, "TFormDMonety");
    EXPECT_EQ(question, "Czy chcesz wstawić kopię wybranego obiektu?");
    // The last number given out was 100008, so the copy gets 100009. Cancelling its record window
    // does not take the copy back.
    const TObiektSK *copy = object(100009);
    ASSERT_NE(copy, nullptr);
    const TObiektSK *original = object(100001);
    // The number is held both as the object's ID and as an attribute value; the copy must not keep
    // the original's value here.
    EXPECT_EQ(copy->GetRawValue(FixedAttr::ID), "100009");
    EXPECT_EQ(copy->GetRawValue(FixedAttr::Nazwa), "Dukat");
    EXPECT_EQ(copy->GetRawValue(1001), "Polska");
    EXPECT_EQ(copy->GetRawValue(FixedAttr::DataWprowadzenia), "17-05-2024");
    // The copy gets dates of its own. The original has no entry date, and a check below makes sure
    // it still has none.
    EXPECT_EQ(copy->GetRawValue(FixedAttr::DataModyfikacji), "17-05-2024");
    EXPECT_EQ(copy->KOD, "MON");
    ASSERT_EQ(copy->Pictures.size(), 1u);
    // The copy refers to the same picture file under the same path; the file is not duplicated.
    EXPECT_EQ(copy->Pictures[0].Path, original->Pictures[0].Path);
    EXPECT_EQ(original->GetRawValue(FixedAttr::DataWprowadzenia), "");
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100009);
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("MON"))->ObjectCount, 5);
}

TEST_P(ObjectCommandsTest, CopyAnsweredNoChangesNothing)
{
    startIn(QStringLiteral("MON"));
    selectIds({100001});
    std::unique_ptr<ModalScript> no(answer("ButtonNie", nullptr));
    FormSlownikDrzew->Wstawjakonowy1Click();
    EXPECT_EQ(gCatalogue->Objects->Items.size(), 7u);
    // A refusal uses up no number: the next new object would still get 100009.
    EXPECT_EQ(gCatalogue->Objects->LastID, 100008);
    EXPECT_FALSE(gCatalogue->IsModified());
}

TEST_P(ObjectCommandsTest, MoveLeavesTheListAndKeepsValuesTheTargetLacks)
{
    startIn(QStringLiteral("MON"));
    selectIds({100002, 100003});
    // The command takes the target as an index into the catalogue, so the index is looked up from
    // the module's code.
    const int books = gCatalogue->IndexOfModule(QStringLiteral("KS"));
    QString question;
    {
        std::unique_ptr<ModalScript> yes(answer("ButtonTak", &question));
        FormSlownikDrzew->PrzeniescDoZbioru(books);
        ASSERT_TRUE(yes->ran());
    }
    EXPECT_EQ(question, "Czy chcesz przeniesć wszystkie zaznaczone pozycje do wybranego zbioru?  (Książki)");
    // The moved coins leave the list at once, since it shows the coins alone.
    EXPECT_EQ(listedIds(), (QList<int>{100001, 100004}));
    // the moved objects are gone from the list: its last row is selected
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100004);
    EXPECT_EQ(object(100002)->KOD, "KS");
    // Two books plus two moved coins make 4, and 4 - 2 leaves two coins. Both modules' counts have
    // to be updated by the move.
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("KS"))->ObjectCount, 4);
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("MON"))->ObjectCount, 2);

    // "Kraj" is no attribute of the books; a save keeps it all the same
    ASSERT_TRUE(FormSlownikDrzew->SaveIfChanged(false, true));
    // Read back from disk, because the point is what the save wrote and not what memory holds.
    const QByteArray saved = ReadTextFile(dataRoot() + QStringLiteral("BazaDanych/baza.xml"));
    EXPECT_TRUE(saved.contains("ID=\"100002\" KOD=\"KS\"")) << saved.constData();
    // Attribute 1001 is written as F_1001. Its value is saved although the object now belongs to a
    // module without that attribute.
    EXPECT_TRUE(saved.contains("F_1001=\"Niemcy\""));
}

TEST_P(ObjectCommandsTest, MoveAnsweredNoOrWithoutTargetChangesNothing)
{
    startIn(QStringLiteral("MON"));
    selectIds({100002});
    {
        std::unique_ptr<ModalScript> no(answer("ButtonNie", nullptr));
        FormSlownikDrzew->PrzeniescDoZbioru(gCatalogue->IndexOfModule(QStringLiteral("KS")));
    }
    // Without the wait the second call could return early because the window is inactive, and the
    // test would pass without trying the index.
    waitActive();
    bool opened = false;
    {
        // Stands ready to close a dialog if one opens, so that a failure shows in the flag and
        // does not leave the test waiting.
        ModalScript any([&opened](QDialog *dialog) {
            opened = true;
            dialog->reject();
        });
        // An index no module has: the command returns before it asks anything.
        FormSlownikDrzew->PrzeniescDoZbioru(99);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(object(100002)->KOD, "MON");
    EXPECT_FALSE(gCatalogue->IsModified());
}

TEST_P(ObjectCommandsTest, MarkMarksTheFirstSelectedAndUnmarkClearsWhatTheFilterShows)
{
    startIn(QStringLiteral("MON"));
    selectIds({100003, 100001});
    FormSlownikDrzew->Wybrany1Click();
    // Object 100003 was selected first and is marked, although 100001 stands above it in the list.
    // Here the order of selection counts, not that of the rows.
    EXPECT_EQ(object(100003)->GetRawValue(FixedAttr::Wyrozniony), "Y");
    EXPECT_TRUE(gCatalogue->IsModified());

    // the quick search lets "Dukat" and "Denar" through
    auto *search = FormSlownikDrzew->findChild<QLineEdit *>(QStringLiteral("ButtonedEditFiltrNazwa"));
    search->setText(QStringLiteral("D"));
    // The filter is applied by a direct call, so the test does not depend on when typing would
    // trigger it.
    FormSlownikDrzew->WyszukajOsoby();
    ASSERT_EQ(listedIds(), (QList<int>{100001, 100004}));
    FormSlownikDrzew->Usuwyrnieniewszystkich1Click();
    EXPECT_EQ(object(100001)->GetRawValue(FixedAttr::Wyrozniony), "");
    EXPECT_EQ(object(100004)->GetRawValue(FixedAttr::Wyrozniony), "");
    // Object 100002 is already marked in the test catalogue. It is a coin, but the filter hides
    // it, so the mark stays.
    EXPECT_EQ(object(100002)->GetRawValue(FixedAttr::Wyrozniony), "Y");
    EXPECT_EQ(object(100003)->GetRawValue(FixedAttr::Wyrozniony), "Y");
    // Also marked from the start, but outside the coins shown, so it is out of reach of the
    // command.
    EXPECT_EQ(object(100005)->GetRawValue(FixedAttr::Wyrozniony), "Y");
}

TEST_P(ObjectCommandsTest, RenumberNumbersInListOrderAndTheUnknownModuleLast)
{
    startIn(QStringLiteral("KS"));
    selectIds({100006});
    // The names are noted by position before renumbering. The numbers are about to change, so a
    // name at an index is what identifies an object afterwards.
    const std::vector<QString> names = [] {
        std::vector<QString> all;
        for (const auto &held : gCatalogue->Objects->Items)
            all.push_back(held->GetRawValue(FixedAttr::Nazwa));
        return all;
    }();
    // No and Cancel are separate answers and both have to leave the numbers alone. The first
    // object keeps 100001, where renumbering would give it 100000.
    for (Prompt::Button refusal : {Prompt::No, Prompt::Cancel}) {
        prompt_->answer(refusal);
        FormSlownikDrzew->ResetujzawartopolaID1Click();
        EXPECT_EQ(gCatalogue->Objects->Items.front()->ID, 100001);
        EXPECT_FALSE(gCatalogue->IsModified());
    }
    // Forgets the two refused questions, so that exactly one is counted below.
    prompt_->clear();
    prompt_->answer(Prompt::Yes);
    FormSlownikDrzew->ResetujzawartopolaID1Click();
    ASSERT_EQ(prompt_->shown().size(), 1);
    EXPECT_EQ(prompt_->shown()[0].text, "Czy chcesz wygenerować nowe wartości dla pola ID?");
    EXPECT_EQ(prompt_->shown()[0].caption, "Uwaga");
    EXPECT_EQ(prompt_->shown()[0].buttons, Prompt::Yes | Prompt::No | Prompt::Cancel);

    const auto &items = gCatalogue->Objects->Items;
    // Numbers run from 100000 in the order the objects are held: index 0 gets 100000 and index 6
    // gets 100006. The ID and the attribute holding it change together, and the order stays as it
    // was.
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->ID, 100000 + int(i));
        EXPECT_EQ(items[i]->GetRawValue(FixedAttr::ID), QString::number(100000 + int(i)));
        EXPECT_EQ(items[i]->GetRawValue(FixedAttr::Nazwa), names[i]);
    }
    // the selected book is still selected, under its new number, and so is the details panel's
    const auto held = std::find_if(items.begin(), items.end(), [](const std::unique_ptr<TObiektSK> &object) {
        return object->GetRawValue(FixedAttr::Nazwa) == QLatin1String("Lalka");
    });
    ASSERT_NE(held, items.end());
    const TObiektSK *lalka = held->get();
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), lalka->ID);
    EXPECT_EQ(FormSlownikDrzew->CurrentObjectId, lalka->ID);
    // The list model has to find the row under the new number and return the very same object, so
    // pointers are compared.
    EXPECT_EQ(model()->ObjectAt(model()->RowOfId(lalka->ID)), lalka);
    EXPECT_TRUE(gCatalogue->IsModified());

    // the object of the unknown module follows the others, and a new object follows it
    ASSERT_TRUE(FormSlownikDrzew->SaveIfChanged(false, true));
    const QByteArray saved = ReadTextFile(dataRoot() + QStringLiteral("BazaDanych/baza.xml"));
    // The seven known objects take 100000 to 100006, so the one of the unknown module gets 100007,
    // in ID and in F_2 alike, and the next free number is 100008.
    EXPECT_TRUE(saved.contains("ID=\"100007\" KOD=\"ZZZ\" F_2=\"100007\"")) << saved.constData();
    EXPECT_EQ(gCatalogue->Objects->NextID(), 100008);
}

TEST_P(ObjectCommandsTest, FindPictureSearchesForTheNameAndTheModule)
{
    startIn(QStringLiteral("ALL"));
    selectIds({100001});
    {
        DialogSequence dialogs({close()});
        FormSlownikDrzew->Znajdzdjcie1Click();
        EXPECT_EQ(dialogs.handled(), 1u);
    }
    // The query joins the object's name and the singular name of its module with a plus sign.
    EXPECT_EQ(FormZnajdzZdjecie->Query, "Dukat+Moneta");
    // The search window points to the object's own picture list, not to a copy of it, so the
    // addresses are compared.
    EXPECT_EQ(FormZnajdzZdjecie->TargetPictures, &object(100001)->Pictures);
    EXPECT_FALSE(gCatalogue->IsModified());
}

TEST_P(ObjectCommandsTest, ReportsReceiveTheirIdsModuleAndMode)
{
    startIn(QStringLiteral("ALL"));
    selectIds({100006, 100002});
    struct ReportCase {
        // The number passed to the command, which decides what kind of report is prepared.
        int tag;
        std::vector<int> ids;
        const char *module;
        bool listMode;
        bool selectedOnly;
    };
    // the current row is "Lalka" of the books; the second selected row a coin
    const ReportCase cases[] = {
        {5, {100006}, "KS", false, true},
        {6, {100002, 100006}, "KS", false, false},
        {7, {100002, 100006}, "ALL", false, false},
        {3, {100002, 100006}, "KS", true, false},
        {2, {100002, 100006}, "ALL", true, false},
    };
    // what the dialog was prepared with, read while it shows
    struct Shown {
        // The form is shared by the rounds, so its values are copied here while the dialog shows
        // and checked after it has closed.
        std::vector<int> ids;
        QString module;
        bool listMode = false;
        bool selectedOnly = false;
    };
    // The caller owns the returned script. The script keeps a reference to shown, so shown has to
    // be declared first and outlive it.
    const auto readDialog = [](Shown &shown) {
        return new ModalScript([&shown](QDialog *dialog) {
            shown.ids = FormRaportListaObiektow->SelectedIds;
            // Sorted because these checks are about which ids arrive, not about the order of
            // selection.
            std::sort(shown.ids.begin(), shown.ids.end());
            // Without a current module the code stays empty, which keeps a null pointer from being
            // followed.
            shown.module = FormRaportListaObiektow->CurrentModule ? FormRaportListaObiektow->CurrentModule->Code : QString();
            shown.listMode = FormRaportListaObiektow->ListMode;
            auto *selectedOnly = dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonZaznaczone"));
            // True only when the choice of selected rows is checked and the one for everything is
            // disabled, so the user cannot switch away from it.
            shown.selectedOnly = selectedOnly && selectedOnly->isChecked()
                                 && !dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonZbiorczyWszystko"))->isEnabled();
            dialog->reject();
        });
    };
    for (const ReportCase &c : cases) {
        SCOPED_TRACE(c.tag);
        // Leftover ids that match no case: a command that failed to replace them would be noticed.
        FormRaportListaObiektow->SelectedIds = {1, 2, 3};
        Shown shown;
        std::unique_ptr<ModalScript> read(readDialog(shown));
        FormSlownikDrzew->Raportszczegowywybranapozycja1MClick(c.tag);
        ASSERT_TRUE(read->ran());
        EXPECT_EQ(shown.ids, c.ids);
        EXPECT_EQ(shown.module, QString::fromLatin1(c.module));
        EXPECT_EQ(shown.listMode, c.listMode);
        EXPECT_EQ(shown.selectedOnly, c.selectedOnly);
        waitActive();
    }
    // the module report with no row names the module shown
    showModule(QStringLiteral("MON"));
    // With no row there is no object to take the module from, so the module shown is used and the
    // id list is empty.
    list()->selectionModel()->clear();
    Shown shown;
    std::unique_ptr<ModalScript> read(readDialog(shown));
    FormSlownikDrzew->Raportszczegowywybranapozycja1MClick(6);
    EXPECT_EQ(shown.module, "MON");
    EXPECT_TRUE(shown.ids.empty());
}

TEST_P(ObjectCommandsTest, StatisticsReceiveTheSelectedIds)
{
    startIn(QStringLiteral("MON"));
    selectIds({100004, 100002});
    QString title;
    std::unique_ptr<ModalScript> close(closeWindow(&title));
    FormSlownikDrzew->Statystyka1Click();
    EXPECT_TRUE(close->ran());
    // Compared without sorting: the ids arrive in list order although they were selected the other
    // way round.
    EXPECT_EQ(FormRaportStatystykaMonety->SelectedIds, (std::vector<int>{100002, 100004}));
}

TEST_P(ObjectCommandsTest, ImportItemsPrepareTheirKindAndShowWhatWasAdded)
{
    startIn(QStringLiteral("MON"));
    // Each menu item is paired with the mode it has to prepare in the one import dialog they
    // share.
    const std::pair<const char *, int> items[] = {{"ImportzplikuCSV1", 1},
                                                  {"WczytajmonetyzinnegoplikuNumivo1", 2},
                                                  {"ImportujdanezprogramuLibranta", 3},
                                                  {"ImportujdanezprogramuSkrzynel1", 4}};
    for (const auto &[name, kind] : items) {
        SCOPED_TRACE(name);
        // Resets the flag and the caption, or the asterisk from the previous round would satisfy
        // the checks of this one.
        gCatalogue->Objects->SetModified(false);
        FormSlownikDrzew->UpdateCaption();
        // Both start with values the checks below reject, so they have to be filled in by the
        // script.
        int preparedKind = 0;
        bool singleTab = true;
        {
            // two objects of the coins arrive while the dialog is open
            ModalScript importTwo([&](QDialog *dialog) {
                preparedKind = FormImportCSV->Mode;
                singleTab = FormImportCSV->SingleTab;
                for (int i = 0; i < 2; ++i) {
                    // Adds objects the way an import would: each takes the next free number and is
                    // then moved into the catalogue, which owns it from there on.
                    auto added = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
                    added->KOD = QStringLiteral("MON");
                    added->SetID(gCatalogue->Objects->NextID(), true);
                    added->SetValue(FixedAttr::Nazwa, QStringLiteral("Import"), true, 0);
                    gCatalogue->Objects->Add(std::move(added));
                }
                // The dialog is closed by reject, so this count is what it leaves behind to tell
                // that objects were added.
                FormImportCSV->InsertedTotal = 2;
                dialog->reject();
            });
            item(name)->trigger();
            ASSERT_TRUE(importTwo.ran());
        }
        EXPECT_EQ(preparedKind, kind);
        EXPECT_FALSE(singleTab);
        EXPECT_TRUE(gCatalogue->IsModified());
        EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));
    }
    // Four coins plus two from each of the four rounds: 4 + 4 × 2 = 12.
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("MON"))->ObjectCount, 12);
    EXPECT_EQ(listedIds().size(), 12);
    auto *tree = FormSlownikDrzew->findChild<QTreeWidget *>(QStringLiteral("TreeViewStruktura"));
    bool counted = false;
    // Searched by the start of the caption, because the number after it is what the check is
    // about.
    for (QTreeWidgetItem *node : tree->findItems(QStringLiteral("Monety"), Qt::MatchStartsWith | Qt::MatchRecursive))
        counted = counted || node->text(0).contains(QLatin1String("12"));
    EXPECT_TRUE(counted);
}

TEST_P(ObjectCommandsTest, QuickPreviewOffersToCreateAMissingSet)
{
    startIn(QStringLiteral("MON"));
    selectIds({100002});
    const QString setFile = dataRoot() + QStringLiteral("Ustawienia/MON.set");
    const QString question = QStringLiteral("Nie zdefiniowano zestawu atrybutów o nazwie [Podgląd].\r\n\r\nCzy chcesz "
                                            "utworzyć taki zestaw?");
    // No: nothing is made, nothing opens
    prompt_->answer(Prompt::No);
    {
        // A closing step is ready although none should be needed; zero handled dialogs proves that
        // neither the editor nor the preview opened.
        DialogSequence dialogs({close()});
        FormSlownikDrzew->PodgladObiektu();
        EXPECT_EQ(dialogs.handled(), 0u);
    }
    EXPECT_EQ(prompt_->texts(), QStringList{question});
    EXPECT_FALSE(QFile::exists(setFile));

    // Yes: the set is made and its editor shown, then the preview is tried again, now with the set
    prompt_->clear();
    prompt_->answer(Prompt::Yes);
    QString editor;
    QString preview;
    {
        // The editor of the new set comes first and the preview second; the names are collected in
        // that order.
        DialogSequence dialogs({close(&editor), close(&preview)});
        FormSlownikDrzew->PodgladObiektu();
    }
    // The question appears once: the second attempt at the preview finds the set and does not ask
    // again.
    EXPECT_EQ(prompt_->texts(), QStringList{question});
    // Opened after the command has finished, so it reads what was written to disk.
    const IniFile set(setFile);
    EXPECT_TRUE(set.SectionExists(QStringLiteral("Podgląd")));
    // The set is stored twice over: as a section of its own and as an entry Set_1 in the list
    // under Dataset.
    EXPECT_EQ(set.ReadString(QStringLiteral("Dataset"), QStringLiteral("Set_1"), QString()), "Podgląd");
    EXPECT_EQ(FormEdycjaZestawu->Module, gCatalogue->FindModule(QStringLiteral("MON")));
    EXPECT_FALSE(editor.isEmpty());
    EXPECT_FALSE(preview.isEmpty());
    waitActive();

    // with the set there the preview asks nothing; editing the preview set adds nothing twice
    prompt_->clear();
    {
        DialogSequence dialogs({close(), close()});
        FormSlownikDrzew->PodgladObiektu();
        waitActive();
        FormSlownikDrzew->EdytujszablonPodgld1Click();
        // One dialog is the preview, the other the set's editor.
        EXPECT_EQ(dialogs.handled(), 2u);
    }
    EXPECT_TRUE(prompt_->texts().isEmpty());
    // Count stays 1: editing finds the existing entry and does not append a second one.
    EXPECT_EQ(IniFile(setFile).ReadInteger(QStringLiteral("Dataset"), QStringLiteral("Count"), 0), 1);
}

TEST_P(ObjectCommandsTest, ModuleEditorThatDeletedTheShownModuleShowsAll)
{
    startIn(QStringLiteral("PL"));
    // The module is removed directly from the catalogue, and then the step that follows the module
    // editor is called. The window is still showing the deleted module at that moment and has to
    // move to one that exists.
    gCatalogue->DeleteModule(gCatalogue->IndexOfModule(QStringLiteral("PL")), false);
    FormSlownikDrzew->ModulesEdited();
    EXPECT_EQ(FormSlownikDrzew->GetModuleCode(), "ALL");
    EXPECT_EQ(gCatalogue->CurrentModuleCode, "ALL");
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_GE(listedIds().size(), 6);
}

TEST_P(ObjectCommandsTest, HelpOpensTheOnlinePages)
{
    startIn(QStringLiteral("MON"));
    FormSlownikDrzew->Pomoc2Click();
    FormSlownikDrzew->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    // The addresses are in the order of the calls: the menu command first, then the button.
    EXPECT_EQ(shell_->opened(), (QStringList{gHelpPageUrl, gProductSiteUrl + QStringLiteral("help_item.pdf")}));
    EXPECT_TRUE(gHelpPageUrl.startsWith(QLatin1String("https://")));
}

TEST_P(ObjectCommandsTest, ChangingCommandsWaitForTheActiveWindow)
{
    startIn(QStringLiteral("MON"));
    selectIds({100001, 100002});
    QWidget other;
    other.show();
    other.activateWindow();
    // The other window has to be active before the commands run; otherwise the main window could
    // still accept them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(FormSlownikDrzew->isActiveWindow());
    bool opened = false;
    {
        ModalScript any([&opened](QDialog *dialog) {
            opened = true;
            dialog->reject();
        });
        // Each of these four commands would normally open a dialog. With another window active
        // they return without asking, and the catalogue stays as it was.
        FormSlownikDrzew->BitBtnNowaOsobaClick(gCatalogue->IndexOfModule(QStringLiteral("MON")));
        FormSlownikDrzew->BitBtnUsunOsobeClick();
        FormSlownikDrzew->Wstawjakonowy1Click();
        FormSlownikDrzew->PrzeniescDoZbioru(gCatalogue->IndexOfModule(QStringLiteral("KS")));
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(gCatalogue->Objects->Items.size(), 7u);
    EXPECT_EQ(object(100001)->KOD, "MON");
}

// Gives the two runs readable names: the suffix is "List" for false and "Tiles" for true, in place
// of a bare index.
INSTANTIATE_TEST_SUITE_P(View, ObjectCommandsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Tiles" : "List"; });
