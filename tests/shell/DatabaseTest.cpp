// The catalogue file: sample data, backups, failed saves and the original of a failed load.
#include "MainWindowFixture.h"
#include "support/ModalScript.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"
#include "support/WriteFailures.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "shell/USlownikDrzew.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

#include <unistd.h>

namespace {
void clickInQuestion(QDialog *dialog, const char *button)
{
    dialog->findChild<QPushButton *>(QLatin1String(button))->click();
}

QString catalogueFile()
{
    return gDatabaseFolder + QStringLiteral("baza.xml");
}

// A whole catalogue of one object whose name holds the given number of bytes.
QByteArray CatalogueOfSize(int bytes)
{
    return "<Database ID=\"100001\"><Types><Type Code=\"MN\" Name=\"Monety\" NameSingle=\"Moneta\"/></Types>"
           "<Objects Number=\"1\"><Item ID=\"100001\" KOD=\"MN\" F_1=\""
           + QByteArray(bytes, 'x') + "\"/></Objects><Groups Number=\"0\"/></Database>";
}

// A change the next save must carry into the file.
void AddBanknotes()
{
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Banknoty"), QStringLiteral("Banknot"), QStringLiteral("BN")));
    gCatalogue->Objects->SetModified(true);
    FormSlownikDrzew->UpdateCaption();
}

// Runs the write with "Archiwum" unable to take a copy in one of the ways a user meets: full,
// read-only, or a file in its place. False when this machine cannot make that failure.
struct ArchiveFailure {
    const char *name;
    QString reason;
    std::function<bool(const std::function<void()> &write)> run;
};

std::vector<ArchiveFailure> ArchiveFailures()
{
    return {
        {"full", QStringLiteral("Brak wolnego miejsca na urządzeniu"),
         [](const std::function<void()> &write) {
             WriteFailures::FullDisk full(gBackupFolder, 16);
             if (full.mounted())
                 write();
             return full.mounted();
         }},
        {"read-only", QStringLiteral("Brak dostępu"),
         [](const std::function<void()> &write) {
             ReadOnlyFolder readOnly(gBackupFolder);
             if (!readOnly.writable())
                 write();
             return !readOnly.writable();
         }},
    };
}

// Failures the machine could not make: named in a skip, but a failure under CI as the superuser,
// who can make them all.
void SkipWhatWasNotMade(const QStringList &notMade)
{
    if (notMade.isEmpty())
        return;
    if (qgetenv("CI") == "true" && ::geteuid() == 0)
        FAIL() << "not made as the superuser: " << notMade.join(u',').toStdString();
    GTEST_SKIP() << "cannot be made here (needs the right to mount a tmpfs or to make a folder read-only): "
                 << notMade.join(u',').toStdString();
}
} // namespace

// The main window started over a catalogue file of the given bytes, loaded as at the first
// activation.
class CatalogueSaveTest : public MainWindowTest
{
protected:
    void startOver(const QByteArray &catalogue)
    {
        WriteTextFile(documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml"), catalogue);
        start();
        FormSlownikDrzew->FormActivate();
    }
};

TEST_F(MainWindowTest, FirstStartCopiesSampleDataOnlyForTheEditionsThatHaveIt)
{
    struct Case {
        const char *exe;
        bool copies;
    };
    for (const Case c : {Case{"ZbiorexPK", true}, Case{"ZbiorexQW", true}, Case{"ZbiorexNV", false}, Case{"trovanta", false}}) {
        SCOPED_TRACE(c.exe);
        WriteTextFile(program() + QStringLiteral("/demo/baza.xml"), "<Database/>");
        WriteTextFile(program() + QStringLiteral("/demo/Przepis.JPG"), "jpeg");
        ScriptedPrompt prompt;
        start(QString::fromLatin1(c.exe));
        const bool loaded = FormSlownikDrzew->LoadOrSaveDatabase(true, false);
        if (c.copies) {
            EXPECT_EQ(ReadTextFile(catalogueFile()), QByteArray("<Database/>"));
            EXPECT_EQ(FilesIn(gDatabaseFolder), (QStringList{QStringLiteral("Archiwum"), QStringLiteral("Multimedia"), QStringLiteral("baza.xml")}));
            EXPECT_EQ(FilesIn(gMultimediaFolder), (QStringList{QStringLiteral("Przepis.JPG"), QStringLiteral("baza.xml")}));
            EXPECT_EQ(gCatalogue->GetFileName(), catalogueFile());
        } else {
            // a new, empty catalogue: nothing to read, and the file is named by the first save
            EXPECT_TRUE(loaded);
            EXPECT_FALSE(QFileInfo::exists(catalogueFile()));
            EXPECT_TRUE(FilesIn(gMultimediaFolder).isEmpty());
            EXPECT_TRUE(gCatalogue->GetFileName().isEmpty());
        }
        stop();
        ResetCoreGlobals();
        QDir(documents()).removeRecursively();
        QDir().mkpath(documents());
    }
}

TEST_F(MainWindowTest, SampleDataOfTheEditionsOwnSubFolderWins)
{
    // one program folder serves every edition, so each sample lives under the edition's name
    WriteTextFile(program() + QStringLiteral("/demo/ZbiorexPK/baza.xml"), "<Database ID=\"PK\"/>");
    WriteTextFile(program() + QStringLiteral("/demo/ZbiorexPK/barszcz.jpg"), "jpeg");
    WriteTextFile(program() + QStringLiteral("/demo/ZbiorexQW/baza.xml"), "<Database ID=\"QW\"/>");
    ScriptedPrompt prompt;
    start(QStringLiteral("ZbiorexPK"));
    FormSlownikDrzew->LoadOrSaveDatabase(true, false);
    EXPECT_EQ(ReadTextFile(catalogueFile()), QByteArray("<Database ID=\"PK\"/>"));
    EXPECT_EQ(FilesIn(gMultimediaFolder), (QStringList{QStringLiteral("barszcz.jpg"), QStringLiteral("baza.xml")}));
    stop();
}

// Sample files that cannot be copied into "Multimedia" are told with the reason, not left for
// the user to find as missing pictures.
TEST_F(MainWindowTest, SampleDataThatCannotBeCopiedIsTold)
{
    WriteTextFile(program() + QStringLiteral("/demo/baza.xml"), "<Database/>");
    WriteTextFile(program() + QStringLiteral("/demo/Przepis.JPG"), "jpeg");
    ScriptedPrompt prompt;
    start(QStringLiteral("ZbiorexPK"));
    {
        ReadOnlyFolder readOnly(gMultimediaFolder);
        if (readOnly.writable())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        FormSlownikDrzew->LoadOrSaveDatabase(true, false);
    }
    const QString head = QStringLiteral("Nie można skopiować pliku: ") + program() + QStringLiteral("/demo/Przepis.JPG do folderu: ")
                         + gMultimediaFolder + QStringLiteral("\n\n");
    ASSERT_EQ(prompt.texts().size(), 1) << prompt.texts().join(u'|').toStdString();
    EXPECT_TRUE(prompt.texts().front().startsWith(head)) << prompt.texts().front().toStdString();
    EXPECT_GT(prompt.texts().front().size(), head.size() + 5) << "no reason given";
    // the catalogue itself came across and loads
    EXPECT_EQ(ReadTextFile(catalogueFile()), QByteArray("<Database/>"));
    EXPECT_TRUE(FilesIn(gMultimediaFolder).isEmpty());
    stop();
}

TEST_F(MainWindowTest, BackupsAreNamedByTheMinuteAndNeverOverwritten)
{
    ScriptedPrompt prompt;
    start();
    WriteTextFile(catalogueFile(), "wersja 1");
    FormSlownikDrzew->Zapisz1Click();
    // a writer that has not written leaves version 1; either way the next copy must not replace the first
    WriteTextFile(catalogueFile(), "wersja 2");
    Clock::setFixed(kNow.addSecs(20));
    FormSlownikDrzew->Zapisz1Click();
    Clock::setFixed(QDateTime(QDate(2024, 12, 1), QTime(9, 5)));
    WriteTextFile(catalogueFile(), "wersja 3");
    FormSlownikDrzew->Zapisz1Click();

    EXPECT_EQ(FilesIn(gBackupFolder), (QStringList{QStringLiteral("baza 2024-05-17 10-15 (2).xml"),
                                                   QStringLiteral("baza 2024-05-17 10-15.xml"),
                                                   QStringLiteral("baza 2024-12-01 09-05.xml")}));
    EXPECT_EQ(ReadTextFile(gBackupFolder + QStringLiteral("baza 2024-05-17 10-15.xml")), QByteArray("wersja 1"));
    EXPECT_EQ(ReadTextFile(gBackupFolder + QStringLiteral("baza 2024-05-17 10-15 (2).xml")), QByteArray("wersja 2"));
    EXPECT_EQ(ReadTextFile(gBackupFolder + QStringLiteral("baza 2024-12-01 09-05.xml")), QByteArray("wersja 3"));
}

TEST_F(MainWindowTest, NoBackupWithoutAFileOrWithBackupsOff)
{
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_TRUE(FilesIn(gBackupFolder).isEmpty());

    gMakeBackupBeforeSave = false;
    WriteTextFile(catalogueFile(), "wersja 1");
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_TRUE(FilesIn(gBackupFolder).isEmpty());
}

// The backup is a copy of the file about to be replaced: one that cannot be made is told with its
// cause once the catalogue is saved, and does not stop the save.
TEST_F(CatalogueSaveTest, ABackupThatCannotBeMadeIsToldWithItsCauseAndTheCatalogueIsSaved)
{
    const QByteArray before = CatalogueOfSize(40 * 1024);
    QStringList notMade;
    for (const ArchiveFailure &failure : ArchiveFailures()) {
        SCOPED_TRACE(failure.name);
        ScriptedPrompt prompt;
        startOver(before);
        ASSERT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
        AddBanknotes();
        if (!failure.run([] { FormSlownikDrzew->Zapisz1Click(); })) {
            notMade << QString::fromLatin1(failure.name);
            stop();
            continue;
        }
        const QString backup = gBackupFolder + QStringLiteral("baza 2024-05-17 10-15.xml");
        ASSERT_EQ(prompt.shown().size(), 1) << prompt.texts().join(u'\n').toStdString();
        EXPECT_EQ(prompt.shown().front().icon, Prompt::Icon::Warning);
        EXPECT_EQ(prompt.texts().front(),
                  QStringLiteral("Dane zostały zapisane, ale nie udało się utworzyć kopii zapasowej poprzedniego pliku danych.\n\n"
                                 "Nie można zapisać pliku [")
                      + backup + QStringLiteral("]: ") + failure.reason);
        // the catalogue is saved all the same, and nothing half-copied is left in "Archiwum"
        EXPECT_FALSE(gCatalogue->IsModified());
        EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(QStringLiteral("baza.xml] ")));
        EXPECT_TRUE(ReadTextFile(catalogueFile()).contains("Code=\"BN\""));
        EXPECT_TRUE(QDir(gBackupFolder).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << FilesIn(gBackupFolder).join(u',').toStdString();

        // with room again the next save makes its backup without a word
        prompt.clear();
        FormSlownikDrzew->Zapisz1Click();
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
        EXPECT_TRUE(ReadTextFile(backup).contains("Code=\"BN\""));
        stop();
        QDir(gBackupFolder).removeRecursively();
    }

    // "Archiwum" that is a file: its folder cannot be made
    ScriptedPrompt prompt;
    startOver(before);
    QDir(gBackupFolder).removeRecursively();
    WriteTextFile(gBackupFolder.chopped(1), "plik");
    AddBanknotes();
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Dane zostały zapisane, ale nie udało się utworzyć kopii zapasowej "
                                                         "poprzedniego pliku danych.\n\nNie można utworzyć folderu [")
                                          + gBackupFolder + QStringLiteral("]: W tym miejscu jest plik")});
    EXPECT_FALSE(gCatalogue->IsModified());
    EXPECT_TRUE(ReadTextFile(catalogueFile()).contains("Code=\"BN\""));
    stop();

    SkipWhatWasNotMade(notMade);
}

// A full disk fails the backup and the save alike: one message tells both, and the file stays.
TEST_F(CatalogueSaveTest, ASaveAndItsBackupThatBothFailAreToldInOneMessage)
{
    const QByteArray before = CatalogueOfSize(40 * 1024);
    ScriptedPrompt prompt;
    startOver(before);
    AddBanknotes();
    TestEnv::writeWithFileSizeLimit(1024, [] {
        FormSlownikDrzew->Zapisz1Click();
        return true;
    });
    const QString tooBig = QStringLiteral("]: Plik przekroczył największy dozwolony rozmiar");
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("Wystąpił problem z zapisaniem danych do pliku [") + catalogueFile()
                          + QStringLiteral("]\n\nNie można zapisać pliku [") + catalogueFile() + tooBig
                          + QStringLiteral("\n\nNie udało się też utworzyć kopii zapasowej poprzedniego pliku danych.\n\n"
                                           "Nie można zapisać pliku [")
                          + gBackupFolder + QStringLiteral("baza 2024-05-17 10-15.xml") + tooBig});
    EXPECT_EQ(ReadTextFile(catalogueFile()), before);
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_TRUE(FilesIn(gBackupFolder).isEmpty());
}

// A catalogue that was not read in full is replaced only once its original is kept. When it
// cannot be kept, the user is told why and asked; "Nie", the default, writes nothing and keeps
// the changes in the program, "Tak" saves over the original.
TEST_F(CatalogueSaveTest, AnOriginalThatCannotBeKeptIsToldAndSavedOverOnlyWhenTheUserSaysSo)
{
    // the second object cannot be read
    const QByteArray damaged = "<Database><Types><Type Code=\"MN\" Name=\"Monety\" NameSingle=\"Moneta\"/></Types>"
                               "<Objects Number=\"1\"><Item ID=\"100001\" KOD=\"MN\" F_1=\"a\"/>"
                               "<Item ID=\"100002\" KOD=\"MN\" ZDJ=\"2\"/></Objects></Database>"
                               + QByteArray(40 * 1024, ' ');
    const auto question = [this](const QString &reason) {
        return QStringLiteral("Nie udało się zachować kopii oryginalnego pliku danych [") + catalogueFile()
               + QStringLiteral("].\n\nNie można zapisać pliku [") + gBackupFolder
               + QStringLiteral("baza 2024-05-17 10-15 oryginał.xml]: ") + reason
               + QStringLiteral("\n\nTen plik nie został wczytany w całości, a zapis go zastąpi: tego, czego nie wczytano, nie "
                                "będzie można odzyskać.\n\nCzy mimo to zapisać dane?\n(Nie: plik pozostanie bez zmian, a "
                                "wprowadzone dane nadal będą w programie i będzie można je zapisać później.)");
    };
    QStringList notMade;
    for (const ArchiveFailure &failure : ArchiveFailures()) {
        SCOPED_TRACE(failure.name);
        ScriptedPrompt prompt;
        startOver(damaged);
        ASSERT_EQ(prompt.texts().size(), 1) << prompt.texts().join(u'\n').toStdString(); // what the load left aside
        AddBanknotes();
        prompt.clear();
        prompt.answer(Prompt::No).answer(Prompt::Yes);
        bool keptOnNo = false;
        const bool made = failure.run([&] {
            FormSlownikDrzew->Zapisz1Click();
            keptOnNo = ReadTextFile(catalogueFile()) == damaged && gCatalogue->IsModified()
                       && FormSlownikDrzew->windowTitle().endsWith(QStringLiteral("baza.xml] *"));
            FormSlownikDrzew->Zapisz1Click();
        });
        if (!made) {
            notMade << QString::fromLatin1(failure.name);
            stop();
            continue;
        }
        // asked twice, with "Nie" the default, and nothing else said
        ASSERT_EQ(prompt.shown().size(), 2) << prompt.texts().join(u'\n').toStdString();
        for (const ScriptedPrompt::Shown &shown : prompt.shown()) {
            EXPECT_EQ(shown.text, question(failure.reason));
            EXPECT_EQ(shown.buttons, Prompt::Yes | Prompt::No);
            EXPECT_EQ(shown.defaultButton, Prompt::No);
        }
        EXPECT_TRUE(keptOnNo) << "the answer Nie wrote the file or dropped the changes";
        // "Tak": saved over it
        EXPECT_FALSE(gCatalogue->IsModified());
        EXPECT_TRUE(ReadTextFile(catalogueFile()).contains("Code=\"BN\""));
        EXPECT_TRUE(QDir(gBackupFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // the file now holds all the program read: later saves ask no more
        prompt.clear();
        gMakeBackupBeforeSave = false;
        FormSlownikDrzew->Zapisz1Click();
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
        stop();
        QDir(gBackupFolder).removeRecursively();
    }
    SkipWhatWasNotMade(notMade);
}

TEST_F(MainWindowTest, SaveThatCannotWriteReportsAndKeepsTheChanges)
{
    ScriptedPrompt prompt;
    start();
    QDir().mkpath(catalogueFile()); // "baza.xml" is a folder
    FormSlownikDrzew->FormActivate();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    gCatalogue->Objects->SetModified(true);
    FormSlownikDrzew->UpdateCaption();

    FormSlownikDrzew->Zapisz1Click();
    const QString message = QStringLiteral("Wystąpił problem z zapisaniem danych do pliku [") + catalogueFile()
                            + QStringLiteral("]\n\nNie można zapisać pliku [") + catalogueFile()
                            + QStringLiteral("]: W tym miejscu jest folder");
    EXPECT_EQ(prompt.texts(), QStringList{message});
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(QStringLiteral("baza.xml] *")));
    EXPECT_TRUE(QFileInfo(catalogueFile()).isDir());

    // at close: yes to saving, the save fails, and the window stays open without asking to close
    prompt.clear();
    ModalScript answer([](QDialog *dialog) { clickInQuestion(dialog, "ButtonTak"); });
    EXPECT_FALSE(FormSlownikDrzew->close());
    EXPECT_TRUE(answer.ran());
    EXPECT_EQ(prompt.texts(), QStringList{message});
    EXPECT_TRUE(FormSlownikDrzew->isVisible());
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_FALSE(IniFile(configIni()).SectionExists(QStringLiteral("Ogolne")));
}

TEST_F(MainWindowTest, UnreadableCatalogueIsKeptInTheArchiveBeforeTheFirstSave)
{
    ScriptedPrompt prompt;
    const QByteArray broken = "\x89PNG\r\n\x1A\n to nie jest plik XML";
    WriteTextFile(documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml"), broken);
    WriteTextFile(configIni(), "[Ogolne]\ngMakeBackupBeforeSave=0\n");
    start();
    FormSlownikDrzew->FormActivate();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Wystąpił problem z wczytaniem danych z pliku [") + catalogueFile()
                                          + QStringLiteral("]\n\nDane nie zostały wczytane.")});
    // the program goes on with what it could read
    EXPECT_FALSE(FormSlownikDrzew->StartupFailed);
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("ALL"));

    // backups are off, yet the first save keeps the original
    FormSlownikDrzew->Zapisz1Click();
    const QString kept = QStringLiteral("baza 2024-05-17 10-15 oryginał.xml");
    EXPECT_EQ(FilesIn(gBackupFolder), QStringList{kept});
    EXPECT_EQ(ReadTextFile(gBackupFolder + kept), broken);

    // only once
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_EQ(FilesIn(gBackupFolder), QStringList{kept});
}

TEST_F(MainWindowTest, CatalogueCutOffLoadsWhatItHoldsAndKeepsTheOriginal)
{
    ScriptedPrompt prompt;
    // a copy that ended early: in the third of three objects
    const QByteArray cut = "<?xml version=\"1.0\"?>\n<Database ID=\"100003\"><Types><Type Code=\"MN\" Name=\"Monety\" "
                           "NameSingle=\"Moneta\"/></Types><Objects Number=\"3\"><Item ID=\"100001\" KOD=\"MN\" F_1=\"a\"/>"
                           "<Item ID=\"100002\" KOD=\"MN\" F_1=\"b\"/><Item ID=\"100003\" KOD=\"MN\" F_1=\"c";
    WriteTextFile(documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml"), cut);
    WriteTextFile(configIni(), "[Ogolne]\ngMakeBackupBeforeSave=0\n");
    start();
    FormSlownikDrzew->FormActivate();
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].contains(QStringLiteral("- obiekty niepełne lub brakujące w uszkodzonej części pliku, pominięte: 1")))
        << prompt.texts()[0].toStdString();
    ASSERT_NE(gCatalogue->FindModule(QStringLiteral("MN")), nullptr);
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 2);

    prompt.clear();
    FormSlownikDrzew->Zapisz1Click();
    const QString kept = QStringLiteral("baza 2024-05-17 10-15 oryginał.xml");
    EXPECT_EQ(FilesIn(gBackupFolder), QStringList{kept});
    EXPECT_EQ(ReadTextFile(gBackupFolder + kept), cut);
}

TEST_F(MainWindowTest, StartUpRemovesOnlyWhatItsOwnWritesLeftInEveryFolderItWrites)
{
    start();
    const QStringList folders = {gDatabaseFolder, gBackupFolder, gMultimediaFolder, gDataSettingsFolder, gReportsFolder,
                                 FormSlownikDrzew->ThumbnailFolder, gDataRoot, gUserSettingsFolder};
    const QStringList users = {"baza.xml.backup", "baza.xml.kopia1", "baza.xml.STARY2", "baza.xml.bak", "kopia_1",
                               "baza.xml.Ab12Cd", ".baza.xml.swp"};
    const QString leftover = QStringLiteral(".baza.xml.k3x9q2m7.zapis.tmp");
    for (const QString &folder : folders) {
        for (const QString &name : users + QStringList{leftover})
            WriteTextFile(folder + u'/' + name, "x");
    }
    ScriptedPrompt prompt;
    FormSlownikDrzew->LoadOrSaveDatabase(true, false);
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        for (const QString &name : users)
            EXPECT_TRUE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + u'/' + leftover));
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
}

TEST_F(MainWindowTest, CaptionShowsTheFileAndUnsavedChanges)
{
    start(QStringLiteral("ZbiorexPO"));
    gCatalogue->Objects->SetModified(true);
    FormSlownikDrzew->UpdateCaption();
    EXPECT_EQ(FormSlownikDrzew->windowTitle(),
              QStringLiteral("Trovanta [Pocztówki] [") + documents() + QStringLiteral("/Pocztówki/BazaDanych/baza.xml] *"));
    EXPECT_EQ(DatabaseFileName(*gCatalogue), QStringLiteral("baza.xml"));
}

TEST_F(MainWindowTest, SaveWritesTheCatalogueAndClearsTheMark)
{
    if (CatalogueFileUnitMissing())
        GTEST_SKIP() << "the catalogue file unit is not built yet: nothing is written";
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"), QStringLiteral("MN")));
    gCatalogue->Objects->SetModified(true);
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    EXPECT_FALSE(gCatalogue->IsModified());
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(QStringLiteral("baza.xml] ")));
    EXPECT_TRUE(ReadTextFile(catalogueFile()).contains("Code=\"MN\""));
}

TEST_F(MainWindowTest, ObjectsAreCountedPerModule)
{
    start();
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"), QStringLiteral("MN")));
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Banknoty"), QStringLiteral("Banknot"), QStringLiteral("BN")));
    for (const char *code : {"MN", "MN", "XX", "BN", "MN"}) {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->KOD = QString::fromLatin1(code);
        object->Visible = 0; // hidden objects count too
        gCatalogue->Objects->Add(std::move(object));
    }
    gCatalogue->FindModule(QStringLiteral("BN"))->ObjectCount = 7;
    gCatalogue->RecountModuleObjects();
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("MN"))->ObjectCount, 3);
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("BN"))->ObjectCount, 1);
    // an object of an unknown module counts under "ALL" only
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("ALL"))->ObjectCount, 5);
}
