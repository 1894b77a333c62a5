// "Aktualizacja łączy do zdjęć i dokumentów": the missing list, the search of the folders, what a
// found file is stored as, and the folder list file.
#include "HiddenCommandsFixture.h"

#include "support/ReadOnlyFolder.h"
#include "support/WriteFailures.h"

#include "platform/TextCodec.h"

// Stores broken picture and document paths in the catalogue's objects, lets the dialog search
// folders for the files and checks what the entries hold afterwards. relink() does the whole
// round: it opens the dialog by its command, adds folders through a replaced folder chooser and
// starts the search. The outcome is read from the stored paths, the messages shown and the flags
// Relinked and IsModified(). The dialog is one shared object, so its folder list and its flag last
// from one round to the next within a test.
class RelinkFilesTest : public HiddenCommandsTest
{
protected:
    void SetUp() override
    {
        HiddenCommandsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
        ASSERT_NE(FormListaFolderowNaZdjecia, nullptr);
        f1_ = path(QStringLiteral("f1"));
        f2_ = path(QStringLiteral("f2"));
        // Both folders hold an "a.jpg", but of different size and colour, so a digest tells which
        // one was taken.
        PictureFiles::write(f1_ + QStringLiteral("/a.jpg"), 30, 20, Qt::red);
        PictureFiles::write(f2_ + QStringLiteral("/a.jpg"), 50, 20, Qt::blue);
    }

    // Relinks with the folders added through "Dodaj folder" in the given order (each goes first).
    void relink(const QStringList &foldersAdded, QStringList *missingBefore = nullptr)
    {
        runDialog("Listafolderwnaplikimultimedialne1", [&](QDialog *) {
            // Read before the search starts, since files found by it leave the list.
            if (missingBefore)
                *missingBefore = FormListaFolderowNaZdjecia->MissingFiles();
            for (const QString &folder : foldersAdded) {
                // The chooser is replaced before each click, so no real folder dialog opens. The
                // folder is captured by value because the stored function outlives this turn of
                // the loop.
                FormListaFolderowNaZdjecia->ChooseFolder = [folder] { return folder; };
                click(FormListaFolderowNaZdjecia, "Button2");
            }
            click(FormListaFolderowNaZdjecia, "Button4");
        });
    }

    static void setPictures(int id, const QStringList &paths)
    {
        object(id)->Pictures.clear();
        // Each picture gets the same name and print flag, so a test can see that relinking changes
        // only the path.
        for (const QString &picture : paths)
            object(id)->Pictures.push_back(TPlikM{picture, QStringLiteral("Zdjęcie"), QStringLiteral("1")});
    }

    QString f1_;
    QString f2_;
};

TEST_F(RelinkFilesTest, AFoundPictureIsCopiedInOrLinkedWhereItLies)
{
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copying on" : "copying off");
        gAutoCopyMultimedia = copy;
        // Set again in each pass, because the first one leaves a path that is no longer missing.
        setPictures(100002, {QStringLiteral("C:\\Foto\\a.jpg")});
        // Cleared after the setup, so a modified catalogue can only come from the relinking.
        gCatalogue->Objects->SetModified(false);
        prompt_->clear();

        // f2 added first, then f1 before it: f1 is searched first
        relink({f2_, f1_});

        const TPlikM &picture = object(100002)->Pictures.at(0);
        EXPECT_EQ(picture.Name, QStringLiteral("Zdjęcie"));
        EXPECT_EQ(picture.PrintFlag, QStringLiteral("1"));
        if (copy) {
            EXPECT_TRUE(isGuidName(picture.Path, QStringLiteral(".jpg"))) << picture.Path.toStdString();
            // A leading "#" stands for the media folder, so mid(1) leaves the file name. Equality
            // with the file in f1 also proves the search order, since f2 holds a different
            // "a.jpg".
            EXPECT_EQ(digest(media() + picture.Path.mid(1)), digest(f1_ + QStringLiteral("/a.jpg")));
        } else {
            // Without copying, the entry gets the full path of the file where it lies.
            EXPECT_EQ(picture.Path, f1_ + QStringLiteral("/a.jpg"));
        }
        EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Odszukano [1] plików.")});
        EXPECT_TRUE(FormListaFolderowNaZdjecia->Relinked);
        EXPECT_TRUE(gCatalogue->IsModified());
        EXPECT_TRUE(FormListaFolderowNaZdjecia->MissingFiles().isEmpty());
    }
}

// A found file that cannot be copied into "Multimedia" is told with the reason and ends the
// search; the entry keeps its stored path rather than a link to where the file was found.
TEST_F(RelinkFilesTest, AFoundFileThatCannotBeCopiedInIsToldAndLinksNothing)
{
    gAutoCopyMultimedia = true;
    PictureFiles::write(f1_ + QStringLiteral("/b.jpg"), 10, 10, Qt::green);
    // The fixed start of the message; whatever follows it must be the reason, which is checked
    // only by its length.
    const QString head = QStringLiteral("Nie można skopiować pliku: ") + f1_ + QStringLiteral("/a.jpg do folderu: ") + media()
                         + QStringLiteral("\n\n");
    int shown = 0;
    // Each case passes a function that makes the failure and calls back to relink while it lasts.
    // Where the failure cannot be made, the callback is not called and the case counts as not
    // shown.
    const auto check = [&](const char *name, const std::function<void(const std::function<void()> &)> &failing) {
        SCOPED_TRACE(name);
        setPictures(100002, {QStringLiteral("C:\\Foto\\a.jpg")});
        // This file is missing too and lies ready in f1. It would be relinked if the search went
        // on, so its unchanged path shows that the first failure ended it.
        setPictures(100003, {QStringLiteral("#b.jpg")});
        gCatalogue->Objects->SetModified(false);
        // The flag belongs to the shared dialog and is cleared by hand, so that a value from an
        // earlier case cannot be mistaken for this one.
        FormListaFolderowNaZdjecia->Relinked = false;
        prompt_->clear();
        // Compared again after the failure is over: a copy broken off halfway must not leave a
        // file behind.
        const QStringList before = QDir(media()).entryList(QDir::Files);
        bool ran = false;
        failing([&] {
            ran = true;
            relink({f1_});
        });
        if (!ran)
            return;
        ++shown;
        // The failure comes first, then the usual count, here of zero files.
        ASSERT_EQ(prompt_->texts().size(), 2) << prompt_->texts().join(u'|').toStdString();
        EXPECT_TRUE(prompt_->texts().at(0).startsWith(head)) << prompt_->texts().at(0).toStdString();
        EXPECT_GT(prompt_->texts().at(0).size(), head.size() + 5) << "no reason given";
        EXPECT_EQ(prompt_->texts().at(1), QStringLiteral("Odszukano [0] plików."));
        EXPECT_EQ(object(100002)->Pictures.at(0).Path, QStringLiteral("C:\\Foto\\a.jpg"));
        EXPECT_EQ(object(100003)->Pictures.at(0).Path, QStringLiteral("#b.jpg"));
        EXPECT_FALSE(FormListaFolderowNaZdjecia->Relinked);
        EXPECT_FALSE(gCatalogue->IsModified());
        EXPECT_EQ(QDir(media()).entryList(QDir::Files), before);
    };
    check("read-only", [&](const std::function<void()> &run) {
        ReadOnlyFolder readOnly(media());
        // Permissions may not hold everyone back; root, for one, can write to such a folder
        // anyway.
        if (readOnly.writable())
            return; // nothing to show where the folder stays writable
        run();
    });
    check("full", [&](const std::function<void()> &run) {
        // a picture larger than the folder can hold
        PictureFiles::write(f1_ + QStringLiteral("/a.jpg"), 400, 400, Qt::red, "BMP");
        // BMP keeps the pixels uncompressed: 400 x 400 at three bytes each is 480,000 bytes, where
        // a plain red JPEG would be far smaller. The file keeps its ".jpg" name, so the search
        // still finds it.
        WriteFailures::FullDisk full(media(), 16);
        if (!full.mounted())
            return;
        run();
    });
    // With one failure missing the test is reported as skipped and not as passed; checks that
    // failed before this still count.
    if (shown < 2)
        GTEST_SKIP() << shown << " of 2 failures could be made here";
}

TEST_F(RelinkFilesTest, AMissingFileNoFolderHoldsKeepsItsStoredPath)
{
    setPictures(100002, {QStringLiteral("#x.png")});
    // A folder is given, so the search really runs and ends without a match.
    relink({f1_});
    EXPECT_EQ(object(100002)->Pictures.at(0).Path, QStringLiteral("#x.png"));
    EXPECT_FALSE(FormListaFolderowNaZdjecia->Relinked);
    EXPECT_FALSE(gCatalogue->IsModified());
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Odszukano [0] plików.")});
}

TEST_F(RelinkFilesTest, WebLinksAreNeverMissingUnlessTheirSchemeIsInCapitals)
{
    // The schemes are compared with regard to case, so the entry in capitals is taken for a file
    // path and listed as it is stored. The "#" entry below is listed with the media folder in
    // front.
    object(100003)->Documents = {TPlikM{QStringLiteral("http://example.org/a.pdf"), {}, {}},
                                 TPlikM{QStringLiteral("www.example.org/b.pdf"), {}, {}},
                                 TPlikM{QStringLiteral("ftp://example.org/c.pdf"), {}, {}},
                                 TPlikM{QStringLiteral("HTTP://example.org/d.pdf"), {}, {}}};
    setPictures(100004, {QStringLiteral("#brak.jpg")});
    QStringList missing;
    relink({}, &missing);
    // every object in list order, pictures before documents; the present "#dukat.png" is not listed
    EXPECT_EQ(missing, (QStringList{QStringLiteral("HTTP://example.org/d.pdf"), media() + QStringLiteral("brak.jpg")}));
}

TEST_F(RelinkFilesTest, EmptyListsAreToldAndNothingIsSearched)
{
    // nothing missing at all
    relink({f1_});
    EXPECT_EQ(prompt_->texts(),
              QStringList{QStringLiteral("Lista brakująch zdjęć i dokumentów jest pusta. Nie ma czego aktualizować!")});
    prompt_->clear();
    // a file missing, no folder to search
    setPictures(100002, {QStringLiteral("C:\\Foto\\a.jpg")});
    // Drops f1, which the first round added; otherwise there would still be a folder to search.
    FormListaFolderowNaZdjecia->LoadFolderList(QString());
    relink({});
    EXPECT_EQ(prompt_->texts(),
              QStringList{QStringLiteral("Lista przeszukiwanych folderów jest pusta. Dodaj foldery do przeszukiwania!")});
    EXPECT_EQ(object(100002)->Pictures.at(0).Path, QStringLiteral("C:\\Foto\\a.jpg"));
}

TEST_F(RelinkFilesTest, TheFolderListSurvivesInUtf8AndReadsWindowsFiles)
{
    const QString list = path(QStringLiteral("foldery.ini"));
    const QString folder = path(QStringLiteral("Zdjęcia ż"));
    FormListaFolderowNaZdjecia->LoadFolderList(list);
    setPictures(100002, {QStringLiteral("C:\\Foto\\a.jpg")});
    runDialog("Listafolderwnaplikimultimedialne1", [&](QDialog *dialog) {
        FormListaFolderowNaZdjecia->ChooseFolder = [folder] { return folder; };
        click(dialog, "Button2");
        FormListaFolderowNaZdjecia->ChooseFolder = [] { return QStringLiteral("/tmp/drugi"); };
        // Added second but placed first, which gives the order expected in the file.
        click(dialog, "Button2");
        keepScreenshot(dialog, QStringLiteral("UListaFolderowNaZdjecia"));
    });
    // One folder a line, each ended by a line feed, and already written once the dialog has
    // closed.
    EXPECT_EQ(ReadTextFile(list), ("/tmp/drugi\n" + folder + u'\n').toUtf8());
    // Empties the list in memory first, so the folders checked next can only come from the file.
    FormListaFolderowNaZdjecia->LoadFolderList(QString());
    FormListaFolderowNaZdjecia->LoadFolderList(list);
    EXPECT_EQ(FormListaFolderowNaZdjecia->Folders(), (QStringList{QStringLiteral("/tmp/drugi"), folder}));

    // In Windows-1250 "ę" is the single byte EA, which is not valid UTF-8 before a "c", so such a
    // file can be told from one in UTF-8. The carriage returns must not end up in the folder
    // names.
    WriteTextFile(list, TextCodec::encodeWindows1250(QStringLiteral("C:\\Zdjęcia ż\r\nD:\\Stare\r\n")));
    FormListaFolderowNaZdjecia->LoadFolderList(list);
    EXPECT_EQ(FormListaFolderowNaZdjecia->Folders(),
              (QStringList{QStringLiteral("C:\\Zdjęcia ż"), QStringLiteral("D:\\Stare")}));
}

TEST_F(RelinkFilesTest, TheMainWindowLoadsTheFolderListAtItsFirstActivation)
{
    // Nothing is done here: the path was already set while the fixture started the window.
    EXPECT_EQ(FormListaFolderowNaZdjecia->FolderListPath, gUserSettingsFolder + QStringLiteral("/foldery.ini"));
}

TEST_F(RelinkFilesTest, AFolderListThatCannotBeWrittenIsTold)
{
    const QString blocker = path(QStringLiteral("plik"));
    // A plain file stands where the path needs a folder, so the write fails for every user,
    // whatever the permissions.
    WriteTextFile(blocker, "x");
    FormListaFolderowNaZdjecia->LoadFolderList(blocker + QStringLiteral("/foldery.ini"));
    // Nothing is changed in the dialog; opening and closing it is enough to write the list and to
    // tell of the failure.
    runDialog("Listafolderwnaplikimultimedialne1", [&](QDialog *) {});
    ASSERT_EQ(prompt_->texts().size(), 1);
    EXPECT_TRUE(prompt_->texts().at(0).contains(QStringLiteral("foldery.ini"))) << prompt_->texts().at(0).toStdString();
}
