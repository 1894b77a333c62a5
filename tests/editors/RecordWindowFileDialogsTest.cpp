// The record window's file dialogs, started from a working folder of their own: pictures from the
// desktop's pictures folder, documents from the documents folder, each then from the folder
// last used for its kind; the folder search for missing files starts where pictures do.
#include "RecordWindowFixture.h"

#include "support/FileDialogScript.h"
#include "support/ModalScript.h"
#include "support/PictureFiles.h"
#include "support/TestEnv.h"

#include "editors/UListaFolderowNaZdjecia.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/FileNameEdit.h"
#include "widgets/UEdycjaPliku.h"

#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>

// Answers each file dialog through a script and checks the folder that dialog showed, so it is the
// starting folder that is tested and not only the picked file. FileDialogFolders keeps its memory
// outside any one window, so it is cleared before and after each test; otherwise a folder used in
// one test would decide where the next one starts. The tests share the Pictures folder under the
// test home, and Outside stands for a folder elsewhere on the disk.
class RecordWindowFileDialogsTest : public RecordWindowTest
{
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        ASSERT_TRUE(Outside.isValid());
        // With this off the tests expect the record to hold the very paths that were picked.
        gAutoCopyMultimedia = false;
        FileDialogFolders::forget();
        QDir().mkpath(Pictures());
    }
    void TearDown() override
    {
        // Lies under the test home, so it has to be removed by hand; Outside deletes itself when
        // the fixture is destroyed.
        QDir(Pictures()).removeRecursively();
        FileDialogFolders::forget();
        RecordWindowTest::TearDown();
    }

    static QString Pictures() { return TestEnv::home() + QStringLiteral("/Pictures"); }
    static QString Documents() { return TestEnv::home() + QStringLiteral("/Documents"); }
    // Reads the window's working list, so it shows inserted pictures before any save. Expected
    // paths must go through CanonicalPath too.
    QStringList PicturePaths() const
    {
        QStringList paths;
        for (const TPlikM &picture : Form->WorkPictures)
            paths << CanonicalPath(picture.Path);
        return paths;
    }
    // "Wstawienie nowego zdjęcia" answered with the typed names; the folder its dialog showed.
    QString InsertPictures(const QString &typed)
    {
        // Has to exist before the click, which opens the dialog that this answers.
        FileDialogScript dialog(typed);
        Find<QPushButton>(QStringLiteral("BitBtn4"))->click();
        EXPECT_TRUE(dialog.shown());
        return CanonicalPath(dialog.folder());
    }

    OwnWorkingFolder Work;
    QTemporaryDir Outside;
};

TEST_F(RecordWindowFileDialogsTest, PicturesComeFromThePicturesFolderThenFromTheLastFolderUsed)
{
    const QString a = PictureFiles::write(Pictures() + QStringLiteral("/a.png"), 4, 3, Qt::red, "PNG");
    const QString b = PictureFiles::write(Pictures() + QStringLiteral("/b.png"), 4, 3, Qt::blue, "PNG");
    // Kept away from Pictures so that a move of the starting folder can be seen.
    const QString c = PictureFiles::write(Outside.filePath(QStringLiteral("lato/c.jpg")), 4, 3, Qt::green, "JPG");
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}}));

    // Two quoted names in one answer insert two pictures, in the order typed.
    EXPECT_EQ(InsertPictures(QStringLiteral("\"a.png\" \"b.png\"")), CanonicalPath(Pictures()));
    EXPECT_EQ(PicturePaths(), (QStringList{CanonicalPath(a), CanonicalPath(b)}));
    // Still Pictures: picking c by its full path changes only where the next dialog starts.
    EXPECT_EQ(InsertPictures(c), CanonicalPath(Pictures()));
    // value() gives an empty string for a missing third entry, so a short list fails here without
    // reading out of range.
    EXPECT_EQ(PicturePaths().value(2), CanonicalPath(c));
    // An empty answer picks nothing, yet the dialog still shows the folder remembered from c.
    EXPECT_EQ(InsertPictures(QString()), CanonicalPath(Outside.filePath(QStringLiteral("lato"))));
    EXPECT_EQ(Form->WorkPictures.size(), 3u);

    // the folder search for missing files starts there too
    TFormListaFolderowNaZdjecia search;
    // Braces are needed: with round brackets this line would declare a function.
    FileDialogScript folders{QString()};
    EXPECT_TRUE(search.ChooseFolder().isEmpty());
    EXPECT_TRUE(folders.shown());
    EXPECT_EQ(CanonicalPath(folders.folder()), CanonicalPath(Outside.filePath(QStringLiteral("lato"))));
    EXPECT_EQ(Work.entries(), QStringList());
}

TEST_F(RecordWindowFileDialogsTest, ADocumentIsBrowsedForFromTheDocumentsFolder)
{
    QDir().mkpath(Documents());
    {
        QFile file(Documents() + QStringLiteral("/umowa.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // pictures chosen elsewhere do not move where documents start
    FileDialogFolders::remember(TFileKind::Picture, Outside.filePath(QStringLiteral("x.png")));
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}}));
    QString shown;
    // Runs when the click on Button1 below opens the entry dialog, so it must be set up first.
    ModalScript entry([&](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"))->setText(QStringLiteral("Umowa"));
        {
            // Lives only inside these braces, around the browse dialog; the folder is copied to
            // shown before it goes.
            FileDialogScript files(QStringLiteral("umowa.pdf"));
            dialog->findChild<TFileNameEdit *>(QStringLiteral("AdvFileNameEditProgram"))->browseButton()->click();
            shown = CanonicalPath(files.folder());
        }
        dialog->findChild<QPushButton *>(QStringLiteral("ButtonZapisz"))->click();
    });
    Find<QPushButton>(QStringLiteral("Button1"))->click();
    EXPECT_EQ(shown, CanonicalPath(Documents()));
    // topLevelItem gives null for an empty list, hence the fatal check before the row is read.
    const QTreeWidgetItem *row = Find<QTreeWidget>(QStringLiteral("ListViewPlikiDodatkowe"))->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), QStringLiteral("Umowa"));
    EXPECT_EQ(CanonicalPath(row->text(1)), CanonicalPath(Documents() + QStringLiteral("/umowa.pdf")));
    EXPECT_EQ(Work.entries(), QStringList());
}
