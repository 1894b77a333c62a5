// Start-up over damaged files: settings out of range, data roots that are no folder of this
// machine, a catalogue that loaded in part, a save cut short, and a settings file that cannot
// take the new data folder.
#include "MainWindowFixture.h"
#include "support/ModalScript.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "shell/USlownikDrzew.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {
// Follows gDatabaseFolder, the folder of the running program, so the tests here call it after
// start(); what must exist before a start is written through documents() instead.
QString catalogueFile()
{
    return gDatabaseFolder + QStringLiteral("baza.xml");
}

// Returned without a copy, so the variable in the caller is the script itself and has to be in
// scope when the dialog opens. The click uses what findChild gives unchecked, so this suits a
// dialog that has "ButtonTak".
ModalScript answerYes()
{
    return ModalScript([](QDialog *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("ButtonTak"))->click(); });
}
} // namespace

TEST_F(MainWindowTest, SettingsOutOfRangeGiveTheDefaults)
{
    // The keys stand in the order of the expectations below: a negative width, a currency of
    // 100000 letters, 7 for a switch, a negative filter, a huge margin, a negative colour and zero
    // generations. Each gives its setting's default, not the nearest allowed value: the margin of
    // 100000 becomes 15, and so do the 0 generations.
    WriteTextFile(configIni(), "[Ogolne]\nSzegolySzerokosc=-99999999\nWaluta=" + QByteArray(100000, 'Z')
                                   + "\ngListViewAsKafelki=7\nAktywnyFiltr=-3\n"
                                     "[Ustawienia]\nMarginL=100000\nUstawienia_BackColor=-5\nMaksymalnaLiczbaPokolen=0\n");
    // Made before start(), so that a message told during start-up or activation is recorded here.
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    EXPECT_EQ(gDetailsWidth, 500);
    EXPECT_EQ(gHomeCurrency, QStringLiteral("PLN"));
    EXPECT_EQ(gListViewAsKafelki, 1);
    EXPECT_EQ(gActiveFilter, 7);
    EXPECT_EQ(gMarginL, 15);
    EXPECT_EQ(gBackColor, 0xFFFFFF);
    EXPECT_EQ(gMaxGenerations, 15);
}

TEST_F(MainWindowTest, DataRootThatIsNoFolderOfThisMachineCountsAsAbsent)
{
    const QString file = path(QStringLiteral("plik"));
    WriteTextFile(file, "x");
    // Four ways to be no folder here: a path of another system, a relative path, the parent
    // folder, and an absolute path that exists but is a plain file.
    for (const QString &root : {QStringLiteral("C:\\Users\\x\\Documents\\Trovanta\\"), QStringLiteral("dane/"),
                                QStringLiteral(".."), file}) {
        SCOPED_TRACE(root.toStdString());
        // The bad root is written as both the current and the last used one, so neither key can
        // serve as a way back to it. The file is written anew in each round, because the close
        // below repairs it.
        WriteTextFile(configIni(), "[Foldery]\nProgramDataRoot=" + root.toUtf8() + "\nProgramDataRoot_LastUsed=" + root.toUtf8()
                                       + "\n");
        ScriptedPrompt prompt;
        start();
        const QString fallback = documents() + QStringLiteral("/Trovanta/");
        EXPECT_EQ(gDataRoot, fallback);
        EXPECT_FALSE(FormSlownikDrzew->RecentDataRoots.contains(root));
        FormSlownikDrzew->FormActivate();
        // Comparing the whole list also proves that the message came once, although two keys held
        // the bad root.
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Folder danych [") + root + QStringLiteral("] zapisany w pliku [")
                                              + configIni() + QStringLiteral("] nie jest folderem tego komputera.\n\n"
                                                                             "Dane są przechowywane w folderze [")
                                              + fallback + QStringLiteral("].")});
        // nothing made under the working folder; the close writes the root in use over the bad one
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(root + QStringLiteral("BazaDanych"))));
        // Given ahead, because a question asked inside close() has to find its answer waiting.
        prompt.answer(Prompt::Yes);
        EXPECT_TRUE(FormSlownikDrzew->close());
        // Read from the disk through a new IniFile, since the second start below depends on what
        // the file holds and not on the program's memory.
        EXPECT_EQ(IniFile(configIni()).ReadString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot")), fallback);
        stop();
        // told once
        ScriptedPrompt again;
        start();
        FormSlownikDrzew->FormActivate();
        EXPECT_TRUE(again.texts().isEmpty()) << again.texts().join(u'\n').toStdString();
        stop();
    }
}

TEST_F(MainWindowTest, DataFolderChangeThatCannotBeWrittenChangesNothing)
{
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    const QString newRoot = path(QStringLiteral("inne/"));
    QDir().mkpath(newRoot);
    // Rewritten after the start, so the program is already running with good settings when the
    // file stops taking changes.
    WriteTextFile(configIni(), "[Foldery]\n");
    QFile::setPermissions(configIni(), QFileDevice::ReadOwner); // a read-only file is not replaced

    // The question about the change is a dialog, pressed by this script, while the failure goes to
    // the prompt; hence one recorded text below, not two.
    ModalScript yes = answerYes();
    FormSlownikDrzew->ChangeDataFolder(newRoot);
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].startsWith(QStringLiteral("Nie udało się zapisać nowego folderu danych do pliku [")
                                             + configIni()));
    EXPECT_TRUE(prompt.texts()[0].contains(QStringLiteral("]. Folder danych nie został zmieniony.\n\n")));
    EXPECT_TRUE(prompt.texts()[0].endsWith(QStringLiteral("jest tylko do odczytu."))) << prompt.texts()[0].toStdString();
    EXPECT_TRUE(FormSlownikDrzew->isVisible());
    // A restart now would come up in the old folder, as the file still names no new one.
    EXPECT_FALSE(FormSlownikDrzew->RestartAfterClose);
    // Gives the write right back, so that the file does not stay read-only for the fixture's
    // teardown.
    QFile::setPermissions(configIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(MainWindowTest, PartlyReadCatalogueIsToldAtTheLoadAndItsCopyNamedAtTheFirstSave)
{
    // With the usual backup off, the copy found in the backup folder below can come only from the
    // partial read.
    WriteTextFile(configIni(), "[Ogolne]\ngMakeBackupBeforeSave=0\n");
    const QByteArray damaged = "<Database><Types><Type Code=\"MN\" Name=\"Monety\" NameSingle=\"Moneta\"/></Types>"
                               "<Objects Number=\"1\"><Item ID=\"100001\" KOD=\"MN\" F_1=\"a\"/>"
                               "<Item ID=\"100002\" KOD=\"MN\" ZDJ=\"2\"/></Objects></Database>";
    WriteTextFile(documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml"), damaged);
    // and what a save killed before the rename left beside it
    const QString leftover = documents() + QStringLiteral("/Trovanta/BazaDanych/.baza.xml.ab12cd34.zapis.tmp");
    WriteTextFile(leftover, "<Database");
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].contains(QStringLiteral("- obiekty, których nie dało się odczytać, zachowane bez zmian: 1")));
    EXPECT_EQ(FilesIn(gDatabaseFolder), (QStringList{QStringLiteral("Archiwum"), QStringLiteral("Multimedia"),
                                                     QStringLiteral("baza.xml")}));
    // Checked by its own path, because the list above is no proof: it does not show the running
    // program's lock file either.
    EXPECT_FALSE(QFileInfo::exists(leftover));
    // The object kept unread is not counted: of the two items in the file, one is loaded and one
    // is carried along as text.
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 1);

    prompt.clear();
    FormSlownikDrzew->Zapisz1Click();
    const QString kept = gBackupFolder + QStringLiteral("baza 2024-05-17 10-15 oryginał.xml");
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Oryginalny plik danych zachowano jako [") + kept + u']'});
    // Byte for byte the file as it was before the load, including the item that could not be read.
    EXPECT_EQ(ReadTextFile(kept), damaged);
    // the kept object is in the new file too; the copy is named once
    EXPECT_TRUE(ReadTextFile(catalogueFile()).contains("<Item ID=\"100002\" KOD=\"MN\" ZDJ=\"2\"/>"));
    prompt.clear();
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(MainWindowTest, SaveCutShortKeepsTheFileTheMarkAndSaysSo)
{
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    auto module = std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"), QStringLiteral("MN"));
    module->CreateDefaultAttributes(true);
    gCatalogue->AddModule(std::move(module));
    // Enough to pass the limit below: each value is 50 letters of two bytes in UTF-8, so 300
    // objects hold 30000 bytes of values alone against the 20000 allowed.
    for (int i = 0; i < 300; ++i) {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->KOD = QStringLiteral("MN");
        object->SetID(gCatalogue->Objects->NextID(), true);
        object->SetValue(1, QString(50, QChar(u'ą')), true, 0);
        gCatalogue->Objects->Add(std::move(object));
    }
    // Put there after the start, so it differs from what the program holds in memory; finding
    // these bytes again after the failed save shows that the old file was not touched.
    WriteTextFile(catalogueFile(), "<Database ID=\"100000\"/>");
    // Without a backup the catalogue is what the save has to write, so the failure under the limit
    // is that of the catalogue itself.
    gMakeBackupBeforeSave = false;
    gCatalogue->Objects->SetModified(true);
    // Puts the mark of unsaved changes in the title before the save, so that finding it afterwards
    // means the failure did not clear it.
    FormSlownikDrzew->UpdateCaption();
    EXPECT_FALSE(TestEnv::writeWithFileSizeLimit(20000, [] { return FormSlownikDrzew->SaveIfChanged(false, true); }));
    // the message ends with what the system said
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Wystąpił problem z zapisaniem danych do pliku [") + catalogueFile()
                                          + QStringLiteral("]\n\nNie można zapisać pliku [") + catalogueFile()
                                          + QStringLiteral("]: Plik przekroczył największy dozwolony rozmiar")});
    EXPECT_EQ(ReadTextFile(catalogueFile()), QByteArray("<Database ID=\"100000\"/>"));
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(QStringLiteral("baza.xml] *")));
    // The part written before the limit was reached is not left beside the catalogue.
    EXPECT_EQ(FilesIn(gDatabaseFolder), (QStringList{QStringLiteral("Archiwum"), QStringLiteral("Multimedia"),
                                                     QStringLiteral("baza.xml")}));
}
