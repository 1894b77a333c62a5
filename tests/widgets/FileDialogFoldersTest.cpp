// Where the file dialogs start: the folder last used for the kind of file in this run, else the
// kind's own folder; never the working folder the program was started from.
#include "support/FileDialogScript.h"
#include "support/SharedDialogsFixture.h"
#include "support/TestEnv.h"

#include "core/Funkcjegeo.h"
#include "platform/Paths.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/FileNameEdit.h"
#include "widgets/UEdycjaPliku.h"

#include <QFile>
#include <QSignalSpy>

namespace {
// Creates the missing parent folders first, as opening a file for writing does not. A failed
// ASSERT here leaves just this helper: the test is marked failed but its body runs on.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Nazwa\n");
}
} // namespace

// Gives each test an empty folder memory, a reports folder inside its own temporary folder, and
// the Documents folder of the test home as the common fallback. Paths are compared through
// CanonicalPath, so that two spellings of one folder count as equal.
class FileDialogFoldersTest : public SharedDialogsTest
{
protected:
    void SetUp() override
    {
        SharedDialogsTest::SetUp();
        ASSERT_TRUE(Folder.isValid());
        // The folder memory and the Paths settings outlive a test, so both are reset before it as
        // well as after it.
        FileDialogFolders::forget();
        Paths::reset();
        gReportsFolder = Folder.filePath(QStringLiteral("Trovanta/Raporty")) + u'/';
        QDir().mkpath(gReportsFolder);
    }
    void TearDown() override
    {
        // Pictures lies in the home shared by the whole run, not in Folder. Left behind, it would
        // become the picture default of later tests that expect Documents.
        QDir(Pictures()).removeRecursively();
        FileDialogFolders::forget();
        Paths::reset();
        // Folder is deleted together with the fixture, right after TearDown, so the global must
        // not go on naming a path inside it.
        gReportsFolder.clear();
        SharedDialogsTest::TearDown();
    }

    static QString Documents() { return CanonicalPath(TestEnv::home() + QStringLiteral("/Documents")); }
    static QString Pictures() { return TestEnv::home() + QStringLiteral("/Pictures"); }
    QString In(const QString &name) const { return Folder.filePath(name); }

    // Where the box's dialog opened, cancelled there.
    static QString Opened(TFileNameEdit &box)
    {
        FileDialogScript script{QString()};
        box.Browse();
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(script.shown());
        return CanonicalPath(script.folder());
    }

    // Its entries() show whether browsing left anything in the working folder.
    OwnWorkingFolder Work;
    QTemporaryDir Folder;
};

TEST_F(FileDialogFoldersTest, EachKindHasItsOwnFolderAndFallsBackToDocumentsThenHome)
{
    // Taken while the global still names the real folder; the loop below overwrites the global,
    // and later cases need the original.
    const QString reports = CanonicalPath(gReportsFolder);
    const QString home = TestEnv::home();
    struct Case {
        const char *what;
        bool reportsThere, picturesThere, documentsThere;
        QString exports, pictures, rest;
    };
    // The last three columns are the expected folders for exports, pictures and the remaining
    // kinds. In the second row exports and pictures both drop to Documents; in the third Documents
    // is missing too, so all of them end at home.
    const Case cases[] = {
        {"all there", true, true, true, reports, Pictures(), Documents()},
        {"no reports, no pictures", false, false, true, Documents(), Documents(), Documents()},
        {"no documents either", false, false, false, home, home, home},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A folder under "brak" is never created, which makes the setting name a place that does
        // not exist.
        gReportsFolder = c.reportsThere ? reports + u'/' : In(QStringLiteral("brak/Raporty/"));
        if (c.picturesThere)
            QDir().mkpath(Pictures());
        else
            QDir(Pictures()).removeRecursively();
        Paths::setDocumentsFolder(c.documentsThere ? QString() : In(QStringLiteral("brak/Dokumenty")));
        EXPECT_EQ(CanonicalPath(FileDialogFolders::defaultFolder(TFileKind::Export)), CanonicalPath(c.exports));
        EXPECT_EQ(CanonicalPath(FileDialogFolders::defaultFolder(TFileKind::Picture)), CanonicalPath(c.pictures));
        // Nothing has been remembered in this test, so startFolder() has to give the kind's
        // default here.
        for (TFileKind kind : {TFileKind::Document, TFileKind::Import, TFileKind::Genealogy, TFileKind::Other})
            EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(kind)), CanonicalPath(c.rest));
    }
}

TEST_F(FileDialogFoldersTest, TheFolderLastUsedForAKindIsWhereItsNextDialogStarts)
{
    QDir().mkpath(In(QStringLiteral("zdjecia/lato")));
    // The file a.png does not exist and need not: its parent folder is what gets remembered.
    FileDialogFolders::remember(TFileKind::Picture, In(QStringLiteral("zdjecia/a.png")));
    EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(TFileKind::Picture)), CanonicalPath(In(QStringLiteral("zdjecia"))));
    // a folder chosen is itself the folder used
    FileDialogFolders::remember(TFileKind::Picture, In(QStringLiteral("zdjecia/lato")));
    EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(TFileKind::Picture)), CanonicalPath(In(QStringLiteral("zdjecia/lato"))));
    // other kinds keep their own
    EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(TFileKind::Document)), Documents());
    EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(TFileKind::Export)), CanonicalPath(gReportsFolder));
    // a relative name says nothing of a folder
    FileDialogFolders::remember(TFileKind::Document, QStringLiteral("umowa.pdf"));
    EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(TFileKind::Document)), Documents());
    // a folder removed since is not offered
    QDir(In(QStringLiteral("zdjecia"))).removeRecursively();
    // The remembered zdjecia/lato went with its parent. There is no Pictures folder in this test
    // either, so the fallback goes one step further, to Documents.
    EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(TFileKind::Picture)), Documents());
}

TEST_F(FileDialogFoldersTest, AFileBoxStartsAtItsFileElseWhereItsKindStarts)
{
    const QString named = In(QStringLiteral("dane/monety.csv"));
    Touch(named);
    // a name the working folder holds is no reason to start there
    Touch(Work.path() + QStringLiteral("/monety.csv"));
    TFileNameEdit box;
    box.Kind = TFileKind::Import;
    struct Case {
        QString text, folder, proposed;
    };
    // A name is proposed just for the full path whose folder exists. A bare name, a Windows path,
    // an address and a path in a missing folder all open in Documents with nothing proposed. The
    // rows after the second also prove that a cancelled dialog is not remembered: dane was shown
    // there, yet Documents comes next.
    const Case cases[] = {
        {QString(), Documents(), QString()},
        {named, CanonicalPath(In(QStringLiteral("dane"))), QStringLiteral("monety.csv")},
        {QStringLiteral("monety.csv"), Documents(), QString()},
        {QStringLiteral("C:\\Dane\\monety.csv"), Documents(), QString()},
        {QStringLiteral("https://example.org/monety.csv"), Documents(), QString()},
        {In(QStringLiteral("brak/monety.csv")), Documents(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        box.setText(c.text);
        FileDialogScript script{QString()};
        box.Browse();
        ASSERT_TRUE(script.shown());
        EXPECT_EQ(CanonicalPath(script.folder()), c.folder);
        EXPECT_EQ(script.proposed(), c.proposed);
        EXPECT_EQ(box.text(), c.text) << "a cancelled dialog changes nothing";
    }
    // The one entry is the file planted above, so no dialog added anything here.
    EXPECT_EQ(Work.entries(), QStringList{QStringLiteral("monety.csv")});
}

TEST_F(FileDialogFoldersTest, ANameTypedIsTakenFromTheFolderShownAndThatFolderIsUsedNext)
{
    Touch(Documents() + QStringLiteral("/wybrany.csv"));
    Touch(In(QStringLiteral("inne/drugi.csv")));
    TFileNameEdit first, second, other;
    // Two boxes of one kind, to show that the memory belongs to the kind and not to the box.
    first.Kind = second.Kind = TFileKind::Import;

    QSignalSpy chosen(&first, &TFileNameEdit::fileChosen);
    {
        // The inner block ends this script before the next one is made.
        FileDialogScript script(QStringLiteral("wybrany.csv"));
        first.Browse();
        EXPECT_EQ(CanonicalPath(script.folder()), Documents());
    }
    // The bare name was completed with the folder the dialog showed, not with the working folder.
    EXPECT_EQ(first.text(), Documents() + QStringLiteral("/wybrany.csv"));
    EXPECT_EQ(chosen.count(), 1);

    {
        FileDialogScript script(In(QStringLiteral("inne/drugi.csv")));
        second.Browse();
        EXPECT_EQ(CanonicalPath(script.folder()), Documents()) << "the folder of this run's first choice";
    }
    EXPECT_EQ(CanonicalPath(second.text()), CanonicalPath(In(QStringLiteral("inne/drugi.csv"))));

    // With its text left in place the box would start at its own file; emptied, it has to rely on
    // the folder remembered for imports.
    second.clear();
    EXPECT_EQ(Opened(second), CanonicalPath(In(QStringLiteral("inne"))));
    // The Kind of this box was never set, so the import folder inne must not show up in it.
    EXPECT_EQ(Opened(other), Documents()) << "a box of another kind";
    EXPECT_TRUE(Work.entries().isEmpty());
}

TEST_F(FileDialogFoldersTest, TheDocumentDialogBrowsesFromTheDocumentsFolderThenTheLastOneUsed)
{
    Touch(In(QStringLiteral("umowy/umowa.pdf")));
    TFileNameEdit *path = FormEdycjaPliku->PathEdit();
    EXPECT_EQ(path->Kind, TFileKind::Document);
    // Empty data leaves the path box without a file, so the first dialog depends on the kind
    // alone.
    FormEdycjaPliku->SetData(QString(), QString(), QString(), QString());
    {
        FileDialogScript script(In(QStringLiteral("umowy/umowa.pdf")));
        path->Browse();
        EXPECT_EQ(CanonicalPath(script.folder()), Documents());
    }
    path->clear();
    // The box was emptied again, so umowy can come just from the memory of the choice above.
    EXPECT_EQ(Opened(*path), CanonicalPath(In(QStringLiteral("umowy"))));
    // pictures have a memory of their own
    EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(TFileKind::Picture)), Documents());
    EXPECT_TRUE(Work.entries().isEmpty());
}
