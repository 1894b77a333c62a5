// The import dialog's file boxes, started from a working folder of their own: an empty box
// browses from the documents folder, then from the folder of the last file chosen for an import;
// a box that names a file (the sibling programs' own) starts at it.
#include "ImportDialogFixture.h"

#include "support/FileDialogScript.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/FileNameEdit.h"

#include <QToolButton>
#include <QTreeWidget>

namespace {

class ImportFileDialogsTest : public ImportDialogFixture
{
protected:
    void SetUp() override
    {
        ImportDialogFixture::SetUp();
        FileDialogFolders::forget();
    }
    void TearDown() override
    {
        FileDialogFolders::forget();
        ImportDialogFixture::TearDown();
    }

    static QString Documents() { return CanonicalPath(TestEnv::home() + QStringLiteral("/Documents")); }
    // The box's browse button answered with the typed name; the folder its dialog showed.
    QString Browse(const char *box, const QString &typed)
    {
        FileDialogScript dialog(typed);
        Find<TFileNameEdit>(box)->browseButton()->click();
        EXPECT_TRUE(dialog.shown());
        return CanonicalPath(dialog.folder());
    }

    OwnWorkingFolder Work;
};

TEST_F(ImportFileDialogsTest, TheCsvFileIsBrowsedForFromTheDocumentsFolderThenFromTheLastOneUsed)
{
    ScriptedPrompt prompt;
    SafeFile::WriteAll(Documents() + QStringLiteral("/monety.csv"), "Nazwa;Kraj\nDukat;Polska\n");
    Write(QStringLiteral("inne/banknoty.csv"), "Nazwa;Rok\nDwadzieścia;1994\n");
    Dialog->Prepare(1, 0, QString(), false);
    Dialog->show();

    // a bare name is the file of the folder shown; its header is read at once
    EXPECT_EQ(Browse("CSVFileName", QStringLiteral("monety.csv")), Documents());
    EXPECT_EQ(Find<TFileNameEdit>("CSVFileName")->text(), Documents() + QStringLiteral("/monety.csv"));
    EXPECT_EQ(Find<QTreeWidget>("ListViewPola")->topLevelItemCount(), 2);

    // the box names its file now: the dialog starts at it
    EXPECT_EQ(Browse("CSVFileName", Folder.filePath(QStringLiteral("inne/banknoty.csv"))), Documents());
    // an empty box of another import starts where the last import file was
    EXPECT_EQ(Browse("AdvFileNameEditPlikNV", QString()), CanonicalPath(Folder.filePath(QStringLiteral("inne"))));
    EXPECT_EQ(Work.entries(), QStringList());
}

TEST_F(ImportFileDialogsTest, ASiblingFileNamedByItsProgramIsWhereTheDialogStarts)
{
    const QString coins = Write(QStringLiteral("Numivo/moje.nv"), "<Baza/>");
    Write(QStringLiteral("config/vendrik/sk/Numivo.ini"), QStringLiteral("[Dane]\nBaza=%1\n").arg(coins).toUtf8());
    // a path the program wrote on Windows says nothing of a folder here
    Write(QStringLiteral("config/vendrik/sk/config_Ksiazki.ini"), "[Dane]\nBaza=C:\\Libranta\\ksiazki.lb\n");
    Dialog->Prepare(2, 0, QString(), false);
    Dialog->show();
    EXPECT_EQ(Browse("AdvFileNameEditPlikNV", QString()), CanonicalPath(Folder.filePath(QStringLiteral("Numivo"))));
    EXPECT_EQ(Browse("AdvFileNameEditPlikLB", QString()), Documents());
    EXPECT_EQ(Work.entries(), QStringList());
}

} // namespace
