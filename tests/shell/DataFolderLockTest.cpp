// One program per data folder: a second start over a folder in use tells and ends, touching nothing
// there; a killed program's lock is taken over; a lock this computer cannot judge is taken over
// when the user says so, and otherwise ends the start with the folder as it was; a folder where no
// lock can be made starts, told once that nothing can be saved there; the data-folder change frees
// the old folder before the program starts again; other data folders run side by side.
#include "MainWindowFixture.h"
#include "support/FolderState.h"
#include "support/ModalScript.h"
#include "support/OwnerRights.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"
#include "support/WriteFailures.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/DataFolderLock.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "shell/ListaObiektowModel.h"
#include "shell/ProgramStartup.h"
#include "shell/USlownikDrzew.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

namespace {
const QString kCatalogue = QStringLiteral("<Database ID=\"100001\"><Types><Type Code=\"MN\" Name=\"Monety\" NameSingle=\"Moneta\">"
                                          "<Attributes Number=\"0\"/></Type></Types><Objects Number=\"1\">"
                                          "<Item ID=\"100001\" KOD=\"MN\" KOD_I=\"\" F_1=\"Denar\" ZDJ=\"0\" DOK=\"0\"/>"
                                          "</Objects><Groups Number=\"0\"/></Database>");

// The files of a folder, hidden ones too, with their contents.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files.insert(file.fileName(), ReadTextFile(file.filePath()));
    return files;
}

QStringList Messages(const QByteArray &output)
{
    QStringList messages;
    for (const QString &line : QString::fromUtf8(output).split(u'\n')) {
        if (line.startsWith(QStringLiteral("MESSAGE: ")))
            messages.append(line.mid(9).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    }
    return messages;
}

// Two coins; another program's save adds a third.
const QByteArray kTwoCoins = "<Database ID=\"100002\"><Types><Type Code=\"MN\" Name=\"Monety\" NameSingle=\"Moneta\">"
                             "<Attributes Number=\"0\"/></Type></Types><Objects Number=\"2\">"
                             "<Item ID=\"100001\" KOD=\"MN\" KOD_I=\"\" F_1=\"Denar\" ZDJ=\"0\" DOK=\"0\"/>"
                             "<Item ID=\"100002\" KOD=\"MN\" KOD_I=\"\" F_1=\"Grosz\" ZDJ=\"0\" DOK=\"0\"/>"
                             "</Objects><Groups Number=\"0\"/></Database>";
const QByteArray kThreeCoins = QByteArray(kTwoCoins)
                                   .replace("ID=\"100002\"><Types>", "ID=\"100003\"><Types>")
                                   .replace("Number=\"2\"", "Number=\"3\"")
                                   .replace("</Objects>", "<Item ID=\"100003\" KOD=\"MN\" KOD_I=\"\" F_1=\"Talar\" ZDJ=\"0\" "
                                                          "DOK=\"0\"/></Objects>");

// What is left of a disk filled into a file of its own; removing it makes room again.
void FillDisk(const QString &file)
{
    QFile filler(file);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

// The time of the lock in the cases below, as the program shows it: "12-03-2024 14:05".
const QDateTime kLockTime(QDate(2024, 3, 12), QTime(14, 5));

// Records every box and closes it without a button, as Escape does.
class ClosingPrompt : public Prompt
{
public:
    ClosingPrompt() : previous_(Prompt::install(this)) {}
    ~ClosingPrompt() override { Prompt::install(previous_); }
    Button show(const Request &request) override
    {
        requests.append(request);
        return request.escapeButton;
    }
    QList<Request> requests;

private:
    Prompt *previous_;
};

class SecondProgramTest : public MainWindowTest
{
protected:
    // Another program over this test's folders, started by the given name.
    void startSecond(QProcess &second, const QString &exeName, bool hold = false)
    {
        QStringList arguments{appData(), documents(), program(), exeName};
        if (hold)
            arguments.append(QStringLiteral("hold"));
        second.setProcessChannelMode(QProcess::SeparateChannels);
        second.start(QStringLiteral(TROVANTA_SECOND_START), arguments);
        ASSERT_TRUE(second.waitForStarted(30000));
    }

    // Waits until the held program says its folder is its own.
    void waitUntilHeld(QProcess &second)
    {
        QByteArray output;
        while (!output.contains("HELD ") && second.state() == QProcess::Running)
            if (second.waitForReadyRead(120000))
                output += second.readAllStandardOutput();
        ASSERT_TRUE(output.contains("HELD ")) << output.constData() << second.readAllStandardError().constData();
    }

    // Runs another program to its end; its output.
    QByteArray runSecond(const QString &exeName, int *exitCode)
    {
        QProcess second;
        startSecond(second, exeName);
        EXPECT_TRUE(second.waitForFinished(120000));
        *exitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
        const QByteArray errors = second.readAllStandardError();
        EXPECT_TRUE(errors.isEmpty() || *exitCode != -1) << errors.constData();
        return second.readAllStandardOutput();
    }

    QString takeOverText(const QString &root, const QString &who, const QString &detail) const
    {
        return QStringLiteral("Folder danych [") + root + QStringLiteral("] jest oznaczony jako używany od 12-03-2024 14:05 przez ")
               + who + QStringLiteral(".\n\n") + (detail.isEmpty() ? QString() : detail + QStringLiteral("\n\n"))
               + QStringLiteral("Tamten program może nadal pracować w tym folderze, a z tego komputera nie da się tego "
                                "sprawdzić. Jeśli pracuje, a folder zostanie przejęty, jeden program zapisze dane w "
                                "miejsce danych drugiego.\n\nCzy przejąć folder danych? Odpowiedz „Tak” tylko wtedy, gdy "
                                "tamten program na pewno już nie działa.");
    }

    // The data root on a small disk of its own, the catalogue in it and the rest of the disk
    // filled; the main window started there and activated, which says the disk is full (naming
    // the root as shown), and the user deletes the first coin.
    void startOnFullDisk(const QString &root, const QString &shownRoot, std::unique_ptr<WriteFailures::FullDisk> &disk,
                         const ScriptedPrompt &prompt)
    {
        disk = std::make_unique<WriteFailures::FullDisk>(root, 128);
        if (!disk->mounted()) {
            if (qgetenv("CI") == "true")
                FAIL() << "a small tmpfs could not be mounted";
            GTEST_SKIP() << "a small tmpfs needs the right to mount";
        }
        WriteTextFile(root + QStringLiteral("BazaDanych/baza.xml"), kTwoCoins);
        ASSERT_NO_FATAL_FAILURE(FillDisk(root + QStringLiteral("zapelnienie")));
        start();
        EXPECT_FALSE(FormSlownikDrzew->DataFolderInUse);
        EXPECT_FALSE(FormSlownikDrzew->HoldsDataFolder());
        FormSlownikDrzew->FormActivate();
        ASSERT_EQ(gCatalogue->Objects->GetCount(false), 2);
        // the disk is full, the folder is no read-only one
        EXPECT_EQ(prompt.texts(), QStringList{fullDiskNote(shownRoot)});
        ASSERT_NO_FATAL_FAILURE(deleteCoin(QStringLiteral("Denar")));
    }

    // The user deletes the coin of that name from the list.
    static void deleteCoin(const QString &name)
    {
        for (int row = 0; row < FormSlownikDrzew->ListModel->rowCount(); ++row) {
            if (FormSlownikDrzew->ListModel->ObjectAt(row)->GetValueText(FixedAttr::Nazwa, nullptr, 0) == name) {
                FormSlownikDrzew->DeleteRows({row});
                return;
            }
        }
        FAIL() << "no " << name.toStdString() << " in the list";
    }

    static QString fullDiskNote(const QString &root)
    {
        return QStringLiteral("Nie udało się oznaczyć folderu danych [") + root
               + QStringLiteral("] jako używanego przez ten program, więc na razie nie można w nim zapisać zmian. Program "
                                "spróbuje ponownie przy każdym zapisie.\n\nBrak wolnego miejsca na urządzeniu");
    }

    static QString saveRefusedText(const QString &root, const QString &why)
    {
        return QStringLiteral("Wystąpił problem z zapisaniem danych do pliku [") + root + QStringLiteral("BazaDanych/baza.xml]\n\n")
               + why;
    }

    QString inUseText(const QString &root, const QString &holder) const
    {
        return QStringLiteral("Folder danych [") + root + QStringLiteral("] jest już używany przez inny uruchomiony program")
               + holder + QStringLiteral(".\n\nW jednym folderze danych może pracować tylko jeden program naraz, aby żaden "
                                         "nie zapisał danych w miejsce danych drugiego. Przejdź do okna tamtego programu "
                                         "albo zamknij go i uruchom program ponownie.");
    }
};
} // namespace

TEST_F(SecondProgramTest, SecondStartOverAFolderInUseTellsAndEndsAndTheFirstSaveCompletes)
{
    const QString root = documents() + QStringLiteral("/Trovanta/");
    WriteTextFile(root + QStringLiteral("BazaDanych/baza.xml"), kCatalogue.toUtf8());
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    ASSERT_TRUE(FormSlownikDrzew->HoldsDataFolder());
    ASSERT_EQ(gCatalogue->Objects->GetCount(false), 1);

    // the first program's save is on its way: its temporary file is beside the catalogue
    SafeFile save(gDatabaseFolder + QStringLiteral("baza.xml"));
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Write(kCatalogue.toUtf8().replace("Denar", "Denar koronny")));
    QMap<QString, QMap<QString, QByteArray>> before;
    for (const QString &folder : {gDataRoot, gDatabaseFolder, gBackupFolder, gMultimediaFolder, gDataSettingsFolder,
                                  gReportsFolder, FormSlownikDrzew->ThumbnailFolder})
        before.insert(folder, Snapshot(folder));
    ASSERT_EQ(before[gDatabaseFolder].size(), 3); // the catalogue, the lock and the write in progress

    int exitCode = 0;
    const QByteArray output = runSecond(QStringLiteral("trovanta"), &exitCode);
    EXPECT_EQ(exitCode, 3) << output.constData();
    EXPECT_FALSE(output.contains("HELD"));
    EXPECT_EQ(Messages(output), QStringList{inUseText(root, QStringLiteral(" (proces %1)").arg(QCoreApplication::applicationPid()))});
    // nothing in the folder was removed, written or made
    for (auto folder = before.cbegin(); folder != before.cend(); ++folder)
        EXPECT_EQ(Snapshot(folder.key()), folder.value()) << folder.key().toStdString();

    // the first program goes on: the save in progress and the next one complete
    ASSERT_TRUE(save.Commit()) << save.ErrorString().toStdString();
    EXPECT_TRUE(ReadTextFile(gDatabaseFolder + QStringLiteral("baza.xml")).contains("Denar koronny"));
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    EXPECT_TRUE(ReadTextFile(gDatabaseFolder + QStringLiteral("baza.xml")).contains("F_1=\"Denar\""));
    EXPECT_TRUE(FormSlownikDrzew->HoldsDataFolder());
}

TEST_F(SecondProgramTest, LockOfAKilledProgramIsTakenOverAndOtherFoldersRunBeside)
{
    const QString root = documents() + QStringLiteral("/Trovanta/");
    WriteTextFile(root + QStringLiteral("BazaDanych/baza.xml"), kCatalogue.toUtf8());
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startSecond(first, QStringLiteral("trovanta"), true));
    ASSERT_NO_FATAL_FAILURE(waitUntilHeld(first));
    Paths::setExecutable(program() + QStringLiteral("/trovanta"));
    // what its save in progress has written so far
    const QString leftover = root + QStringLiteral("BazaDanych/.baza.xml.k3x9q2m7.zapis.tmp");

    // while it runs, this start over its folder is refused, and another edition's folder is free
    {
        ScriptedPrompt prompt;
        ASSERT_FALSE(ClaimDataFolder());
        EXPECT_EQ(prompt.texts(), QStringList{inUseText(root, QStringLiteral(" (proces %1)").arg(first.processId()))});
        EXPECT_EQ(FormSlownikDrzew, nullptr);
    }
    {
        ScriptedPrompt prompt;
        start(QStringLiteral("ZbiorexNV"));
        EXPECT_FALSE(FormSlownikDrzew->DataFolderInUse);
        EXPECT_TRUE(FormSlownikDrzew->HoldsDataFolder());
        EXPECT_EQ(gDataRoot, documents() + QStringLiteral("/Monety/"));
        stop();
    }

    // killed, it leaves its lock and an unfinished write; the next start takes both over
    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    WriteTextFile(leftover, "<Database");
    ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("BazaDanych/") + DataFolderLock::LockFileName()));
    Paths::setExecutable(program() + QStringLiteral("/trovanta"));
    ScriptedPrompt prompt;
    ASSERT_TRUE(ClaimDataFolder());
    EXPECT_TRUE(FormSlownikDrzew->HoldsDataFolder());
    FormSlownikDrzew->FormActivate();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 1);
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_F(SecondProgramTest, LockThisComputerCannotJudgeIsTakenOverOnlyWhenTheUserSaysSo)
{
    const QString root = documents() + QStringLiteral("/Trovanta/");
    const QString folder = root + QStringLiteral("BazaDanych/");
    const QString lock = folder + DataFolderLock::LockFileName();
    const QString host = QSysInfo::machineHostName();
    QByteArray otherMachineId = QSysInfo::machineUniqueId();
    std::reverse(otherMachineId.begin(), otherMachineId.end());
    otherMachineId += "0";
    struct Row
    {
        const char *name;
        std::function<void()> make;
        QString who;
        QString detail;
        bool unreadable;
    };
    const std::vector<Row> rows{
        // a data folder on a disk last used by a computer that crashed
        {"another computer", [&] { WriteTextFile(lock, "4242\ntrovanta\nlaptop-ani\n"); },
         QStringLiteral("program na komputerze „laptop-ani” (proces 4242)"), QString(), false},
        // a name that would turn the question around or clear the screen is shown with its marks
        {"another computer whose name holds control and direction characters",
         [&] { WriteTextFile(lock, "4242\ntrovanta\nlaptop\xe2\x80\xae\x1b[2J\r\n"); },
         QStringLiteral("program na komputerze „laptop<U+202E>␛[2J␍” (proces 4242)"), QString(), false},
        // the same computer with its system installed anew
        {"this host name, another machine id",
         [&] { WriteTextFile(lock, "4242\ntrovanta\n" + host.toUtf8() + "\n" + otherMachineId + "\n"); },
         QStringLiteral("program na komputerze „") + host + QStringLiteral("” (proces 4242)"),
         QStringLiteral("Tamten komputer ma tę samą nazwę co ten, ale inny identyfikator systemu: to inny komputer albo "
                        "ten sam po ponownej instalacji systemu."),
         false},
        {"a folder",
         [&] {
             QDir().mkpath(lock);
             WriteTextFile(lock + QStringLiteral("/x"), "x");
         },
         QStringLiteral("nieznany program"),
         QStringLiteral("W miejscu pliku blokady [") + lock + QStringLiteral("] jest folder."), false},
        {"an unreadable file",
         [&] {
             WriteTextFile(lock, "4242\ntrovanta\n" + host.toUtf8() + "\n");
             QFile::setPermissions(lock, QFileDevice::Permissions());
         },
         QStringLiteral("nieznany program"),
         QStringLiteral("Nie można odczytać pliku blokady [") + lock + QStringLiteral("] (brak dostępu)."), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(root).removeRecursively();
        WriteTextFile(folder + QStringLiteral("baza.xml"), kCatalogue.toUtf8());
        const QString leftover = folder + QStringLiteral(".baza.xml.k3x9q2m7.zapis.tmp");
        WriteTextFile(leftover, "<Database");
        row.make();
        ASSERT_TRUE(SetEntryTime(lock, kLockTime));
        ASSERT_TRUE(SetEntryTime(folder + QStringLiteral("baza.xml"), kLockTime));
        const QString question = takeOverText(root, row.who, row.detail);
        const QString before = DescribeFolder(documents());

        // Nie, or the box closed: the program ends, the folder as it was
        {
            ClosingPrompt closing;
            std::optional<OwnerRights> rights;
            if (row.unreadable)
                rights.emplace();
            EXPECT_FALSE(ClaimDataFolder());
            EXPECT_EQ(FormSlownikDrzew, nullptr);
            ASSERT_EQ(closing.requests.size(), 1);
            EXPECT_EQ(closing.requests[0].text, question);
            EXPECT_EQ(closing.requests[0].icon, Prompt::Icon::Warning);
            EXPECT_EQ(closing.requests[0].buttons, Prompt::Buttons(Prompt::Yes) | Prompt::No);
            EXPECT_EQ(closing.requests[0].defaultButton, Prompt::No);
            EXPECT_EQ(closing.requests[0].escapeButton, Prompt::No);
        }
        EXPECT_EQ(DescribeFolder(documents()).toStdString(), before.toStdString());

        // Tak: the folder is this program's, which loads and saves there
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Yes);
        {
            std::optional<OwnerRights> rights;
            if (row.unreadable)
                rights.emplace();
            ASSERT_TRUE(ClaimDataFolder());
        }
        EXPECT_TRUE(FormSlownikDrzew->HoldsDataFolder());
        EXPECT_TRUE(ReadTextFile(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        FormSlownikDrzew->FormActivate();
        EXPECT_EQ(prompt.texts(), QStringList{question});
        EXPECT_EQ(gCatalogue->Objects->GetCount(false), 1);
        EXPECT_FALSE(QFileInfo::exists(leftover));
        FormSlownikDrzew->Zapisz1Click();
        EXPECT_EQ(prompt.texts(), QStringList{question});
        EXPECT_NE(QFileInfo(folder + QStringLiteral("baza.xml")).lastModified(), kLockTime);
        EXPECT_TRUE(ReadTextFile(folder + QStringLiteral("baza.xml")).contains("F_1=\"Denar\""));
        stop();
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
}

TEST_F(SecondProgramTest, LockOfAnotherComputerEndsAStartAnsweredByEnter)
{
    const QString root = documents() + QStringLiteral("/Trovanta/");
    const QString lock = root + QStringLiteral("BazaDanych/") + DataFolderLock::LockFileName();
    WriteTextFile(root + QStringLiteral("BazaDanych/baza.xml"), kCatalogue.toUtf8());
    WriteTextFile(lock, "4242\ntrovanta\nlaptop-ani\n");
    ASSERT_TRUE(SetEntryTime(lock, kLockTime));
    const QString before = DescribeFolder(documents());

    int exitCode = 0;
    const QByteArray output = runSecond(QStringLiteral("trovanta"), &exitCode);
    EXPECT_EQ(exitCode, 3) << output.constData();
    EXPECT_FALSE(output.contains("HELD"));
    const QStringList messages = Messages(output);
    ASSERT_EQ(messages.size(), 1) << output.constData();
    EXPECT_EQ(messages[0], takeOverText(root, QStringLiteral("program na komputerze „laptop-ani” (proces 4242)"), QString()));
    EXPECT_EQ(DescribeFolder(documents()).toStdString(), before.toStdString());
}

TEST_F(SecondProgramTest, LockThatCannotBeRemovedAfterTakIsToldWithItsCauseAndEndsTheStart)
{
    const QString root = documents() + QStringLiteral("/Trovanta/");
    const QString lock = root + QStringLiteral("BazaDanych/") + DataFolderLock::LockFileName();
    WriteTextFile(root + QStringLiteral("BazaDanych/baza.xml"), kCatalogue.toUtf8());
    WriteTextFile(lock + QStringLiteral("/x"), "x");
    // a folder in the lock's place that can be neither removed nor moved aside
    ReadOnlyFolder fixed(lock);
    if (fixed.writable())
        GTEST_SKIP() << "a folder that takes no files cannot be made here";
    const QString since = QFileInfo(lock).lastModified().toString(QStringLiteral("dd-MM-yyyy hh:mm"));
    const QString before = DescribeFolder(documents());

    ScriptedPrompt prompt;
    prompt.answer(Prompt::Yes);
    EXPECT_FALSE(ClaimDataFolder());
    EXPECT_EQ(FormSlownikDrzew, nullptr);
    EXPECT_EQ(prompt.texts().join(u'|').toStdString(),
              (QStringList{takeOverText(root, QStringLiteral("nieznany program"),
                                        QStringLiteral("W miejscu pliku blokady [") + lock + QStringLiteral("] jest folder."))
                               .replace(QStringLiteral("12-03-2024 14:05"), since),
                           QStringLiteral("Nie udało się przejąć folderu danych [") + root
                               + QStringLiteral("], więc program kończy pracę.\n\nBrak dostępu")})
                  .join(u'|')
                  .toStdString());
    EXPECT_EQ(DescribeFolder(documents()).toStdString(), before.toStdString());
}

TEST_F(SecondProgramTest, ReadOnlyDataFolderStartsAndSaysOnceThatNothingCanBeSavedThere)
{
    const QString root = documents() + QStringLiteral("/Trovanta/");
    WriteTextFile(root + QStringLiteral("BazaDanych/baza.xml"), kCatalogue.toUtf8());
    const QString before = DescribeFolder(documents());
    {
        // a medium of which nothing can be written, made before by the program
        std::vector<std::unique_ptr<ReadOnlyFolder>> readOnly;
        for (const char *sub : {"", "Raporty", "Ustawienia", "Miniatury", "BazaDanych", "BazaDanych/Archiwum",
                                "BazaDanych/Multimedia"}) {
            QDir().mkpath(root + QLatin1String(sub));
            readOnly.push_back(std::make_unique<ReadOnlyFolder>(root + QLatin1String(sub)));
            if (readOnly.back()->writable())
                GTEST_SKIP() << "a folder that takes no files cannot be made here";
        }
        ScriptedPrompt prompt;
        start();
        EXPECT_FALSE(FormSlownikDrzew->DataFolderInUse);
        EXPECT_FALSE(FormSlownikDrzew->HoldsDataFolder());
        FormSlownikDrzew->FormActivate();
        const QString note = QStringLiteral("Folder danych [") + root
                             + QStringLiteral("] można tylko przeglądać: zmian nie da się w nim zapisać.\n\nBrak dostępu");
        EXPECT_EQ(prompt.texts(), QStringList{note});
        EXPECT_EQ(gCatalogue->Objects->GetCount(false), 1);
        // a save tells its own failure, without the note again
        FormSlownikDrzew->Zapisz1Click();
        EXPECT_GT(prompt.texts().size(), 1);
        EXPECT_EQ(prompt.texts().count(note), 1);
        stop();
    }
    EXPECT_EQ(DescribeFolder(documents()).toStdString(), before.toStdString());
}

TEST_F(SecondProgramTest, DataFolderChangeFreesTheOldFolderBeforeTheProgramStartsAgain)
{
    class CheckingShell : public RecordingShell
    {
    public:
        bool relaunch() override
        {
            DataFolderLock old(OldFolder);
            OldFolderFree = old.Take() == DataFolderLock::State::Held;
            return RecordingShell::relaunch();
        }
        QString OldFolder;
        bool OldFolderFree = false;
    } shell;
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    shell.OldFolder = gDatabaseFolder;
    const QString newRoot = path(QStringLiteral("inne/"));
    QDir().mkpath(newRoot);

    ModalScript yes([](QDialog *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("ButtonTak"))->click(); });
    prompt.answer(Prompt::Yes);
    FormSlownikDrzew->ChangeDataFolder(newRoot);
    EXPECT_EQ(prompt.texts().size(), 2) << prompt.texts().join(u'|').toStdString();
    // still the old folder's program until its event loop has ended
    EXPECT_TRUE(FormSlownikDrzew->HoldsDataFolder());
    FormSlownikDrzew->RelaunchIfRequested();
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_TRUE(shell.OldFolderFree);

    // the program started again works in the new folder, which is its own
    stop();
    ASSERT_TRUE(ClaimDataFolder());
    EXPECT_EQ(gDataRoot, newRoot);
    EXPECT_TRUE(FormSlownikDrzew->HoldsDataFolder());
    EXPECT_TRUE(QFileInfo::exists(newRoot + QStringLiteral("BazaDanych/") + DataFolderLock::LockFileName()));
}

TEST_F(SecondProgramTest, FullDiskAtTheStartIsToldAndASaveMadeMeanwhileByAnotherProgramIsKept)
{
    const QString root = documents() + QStringLiteral("/Trovanta/");
    const QString catalogue = root + QStringLiteral("BazaDanych/baza.xml");
    std::unique_ptr<WriteFailures::FullDisk> disk;
    ScriptedPrompt prompt;
    ASSERT_NO_FATAL_FAILURE(startOnFullDisk(root, root, disk, prompt));
    if (IsSkipped())
        return;

    // a save without the lock is refused, naming the cause; the change stays in the program
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_EQ(prompt.texts().value(1),
              saveRefusedText(root, QStringLiteral("Nie udało się oznaczyć folderu danych [") + root
                                        + QStringLiteral("] jako używanego przez ten program, więc dane nie zostały zapisane. "
                                                         "Wprowadzone zmiany nadal są w tym programie.\n\nBrak wolnego miejsca "
                                                         "na urządzeniu")));
    EXPECT_EQ(ReadTextFile(catalogue), kTwoCoins);
    EXPECT_TRUE(gCatalogue->IsModified());

    // room again: a second program starts there first, and the first may not save over it
    QFile::remove(root + QStringLiteral("zapelnienie"));
    QProcess second;
    ASSERT_NO_FATAL_FAILURE(startSecond(second, QStringLiteral("trovanta"), true));
    ASSERT_NO_FATAL_FAILURE(waitUntilHeld(second));
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_EQ(prompt.texts().value(2),
              saveRefusedText(root, QStringLiteral("Folder danych [") + root
                                        + QStringLiteral("] jest teraz używany przez inny uruchomiony program (proces %1), więc "
                                                         "dane nie zostały zapisane: zapis zastąpiłby dane tamtego programu. "
                                                         "Wprowadzone zmiany nadal są w tym programie; można je zapisać po "
                                                         "zamknięciu tamtego programu.")
                                            .arg(second.processId())));
    EXPECT_EQ(ReadTextFile(catalogue), kTwoCoins);

    // the second program saves a coin of its own and ends
    ASSERT_TRUE(SafeFile::WriteAll(catalogue, kThreeCoins));
    ::kill(pid_t(second.processId()), SIGKILL);
    ASSERT_TRUE(second.waitForFinished(30000));

    // now the first takes the folder; what the second saved is kept before the first saves
    FormSlownikDrzew->Zapisz1Click();
    const QString kept = root + QStringLiteral("BazaDanych/Archiwum/baza 2024-05-17 10-15 inny program.xml");
    EXPECT_EQ(prompt.texts().mid(3),
              QStringList{QStringLiteral("Plik danych [") + catalogue
                          + QStringLiteral("] zapisał w międzyczasie inny program. Tamten plik zachowano jako [") + kept
                          + QStringLiteral("], a w jego miejsce zostaną zapisane dane z tego programu.")});
    EXPECT_TRUE(FormSlownikDrzew->HoldsDataFolder());
    EXPECT_EQ(ReadTextFile(kept), kThreeCoins);
    const QByteArray saved = ReadTextFile(catalogue);
    EXPECT_FALSE(saved.contains("Denar")) << saved.constData();
    EXPECT_TRUE(saved.contains("F_1=\"Grosz\"")) << saved.constData();
    EXPECT_FALSE(gCatalogue->IsModified());
    // the usual backup would be a second copy of the same file
    EXPECT_EQ(FilesIn(root + QStringLiteral("BazaDanych/Archiwum")), QStringList{QFileInfo(kept).fileName()});

    // the next save is an ordinary one
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_EQ(prompt.texts().size(), 4) << prompt.texts().join(u'|').toStdString();
    stop();
}

TEST_F(SecondProgramTest, FullDiskAtTheStartTheFirstSaveOnceThereIsRoomKeepsASecondProgramOut)
{
    // a data root whose name would turn a message around
    const QString root = documents() + QStringLiteral("/Dane\u202e/");
    WriteTextFile(configIni(), "[Foldery]\nProgramDataRoot=" + root.toUtf8() + "\n");
    const QString catalogue = root + QStringLiteral("BazaDanych/baza.xml");
    const QString shownRoot = documents() + QStringLiteral("/Dane<U+202E>/");
    std::unique_ptr<WriteFailures::FullDisk> disk;
    ScriptedPrompt prompt;
    ASSERT_NO_FATAL_FAILURE(startOnFullDisk(root, shownRoot, disk, prompt));
    if (IsSkipped())
        return;

    QFile::remove(root + QStringLiteral("zapelnienie"));
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_EQ(prompt.texts().size(), 1) << prompt.texts().join(u'|').toStdString();
    EXPECT_TRUE(FormSlownikDrzew->HoldsDataFolder());
    EXPECT_FALSE(ReadTextFile(catalogue).contains("Denar"));

    // the folder is the first program's from now on: a second start there is refused
    int exitCode = 0;
    const QByteArray output = runSecond(QStringLiteral("trovanta"), &exitCode);
    EXPECT_EQ(exitCode, 3) << output.constData();
    EXPECT_EQ(Messages(output), QStringList{inUseText(shownRoot, QStringLiteral(" (proces %1)").arg(QCoreApplication::applicationPid()))});
    EXPECT_FALSE(ReadTextFile(catalogue).contains("Denar"));
    stop();
}
