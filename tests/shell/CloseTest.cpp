// Closing the program and moving its data folder.
#include "MainWindowFixture.h"
#include "support/ModalScript.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shell/USlownikDrzew.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

namespace {
// The returned script handles a modal dialog by copying its question text, if `question` is given,
// and then clicking the named button. The lambda keeps both raw pointers, so the string behind
// `question` has to outlive the script; the tests declare it just before.
ModalScript answerQuestion(const char *button, QString *question = nullptr)
{
    return ModalScript([button, question](QDialog *dialog) {
        // The text is taken before the click, because the click can end the dialog. Going through
        // property("text") avoids depending on the label's class.
        if (question)
            *question = dialog->findChild<QWidget *>(QStringLiteral("LabelTekstPytania"))->property("text").toString();
        dialog->findChild<QPushButton *>(QLatin1String(button))->click();
    });
}

// Opens the settings file anew at each call, so the answer comes from disk and not from the
// window's state. An empty result means that no move to another folder is waiting.
QString storedNewRoot(const QString &config)
{
    return IniFile(config).ReadString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot_New"));
}
} // namespace

TEST_F(MainWindowTest, ClosingWithoutSavingStillWritesTheSettings)
{
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    // Setting the flag is enough to bring up the question about saving; no object has to be
    // edited.
    gCatalogue->Objects->SetModified(true);

    QString question;
    ModalScript no = answerQuestion("ButtonNie", &question);
    // Two questions arrive by different ways: the one about saving is a dialog that the
    // ModalScript answers with No, the one about closing is a prompt answered with Yes here.
    prompt.answer(Prompt::Yes);
    EXPECT_TRUE(FormSlownikDrzew->close());
    EXPECT_EQ(question, QStringLiteral("Dane zostały zmienione! Czy zapisać dane?"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Czy zamknąć program?")});
    // No to saving leaves neither a database file nor a backup, yet the close goes through and the
    // settings section is written.
    EXPECT_FALSE(QFileInfo::exists(gDatabaseFolder + QStringLiteral("baza.xml")));
    EXPECT_TRUE(FilesIn(gBackupFolder).isEmpty());
    EXPECT_TRUE(IniFile(configIni()).SectionExists(QStringLiteral("Ogolne")));
    EXPECT_FALSE(FormSlownikDrzew->RelaunchRequested);
}

TEST_F(MainWindowTest, NoOrCancelOnTheCloseQuestionKeepsTheWindowOpen)
{
    // Both answers must act alike, so each gets its own prompt, start and stop. The absent Ogolne
    // section shows that a refused close has not written the settings.
    for (const Prompt::Button button : {Prompt::No, Prompt::Cancel}) {
        ScriptedPrompt prompt;
        start();
        FormSlownikDrzew->FormActivate();
        prompt.answer(button);
        EXPECT_FALSE(FormSlownikDrzew->close());
        EXPECT_TRUE(FormSlownikDrzew->isVisible());
        EXPECT_FALSE(IniFile(configIni()).SectionExists(QStringLiteral("Ogolne")));
        stop();
    }
}

TEST_F(MainWindowTest, DataFolderChangeClosesAndStartsAgainUnderTheSameName)
{
    ScriptedPrompt prompt;
    RecordingShell shell;
    start(QStringLiteral("ZbiorexNV"));
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"), QStringLiteral("MN")));
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Banknoty"), QStringLiteral("Banknot"), QStringLiteral("BN")));
    FormSlownikDrzew->FormActivate();
    const QString oldRoot = gDataRoot;
    // This path has no trailing separator, while the stored value and the later gDataRoot do:
    // ".../Kolekcja" becomes ".../Kolekcja/".
    const QString newRoot = path(QStringLiteral("Kolekcja"));
    QDir().mkpath(newRoot);
    QString offered;
    // Stands in for the folder chooser. It records the folder it was offered, which has to be the
    // current root, and returns the new one.
    FormSlownikDrzew->ChooseDataRoot = [&](const QString &current) {
        offered = current;
        return newRoot;
    };

    QString question;
    ModalScript yes = answerQuestion("ButtonTak", &question);
    prompt.answer(Prompt::Yes);
    FormSlownikDrzew->findChild<QAction *>(QStringLiteral("Zmiefolder1"))->trigger();

    EXPECT_EQ(offered, oldRoot);
    EXPECT_EQ(question, QStringLiteral("Wybrano nowy folder na dane.\n\nCzy na pewno chcesz zmienić folder?"));
    // The list holds exactly these two texts, so the usual "Czy zamknąć program?" is not asked
    // when the close comes from a folder change.
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("Dane z nowego folderu zostaną wczytane dopiero podczas ponownego uruchomienia programu."),
                                           QStringLiteral("Czy uruchomić program ponownie?")}));
    EXPECT_FALSE(FormSlownikDrzew->isVisible());
    EXPECT_FALSE(FormSlownikDrzew->RestartAfterClose);
    EXPECT_TRUE(shell.calls().isEmpty()); // not while the program still runs
    const IniFile config(configIni(QStringLiteral("Monety")));
    // The new folder is noted under its own key and the old one stays in ProgramDataRoot; the move
    // itself is left to the next start.
    EXPECT_EQ(config.ReadString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot_New")), newRoot + u'/');
    EXPECT_EQ(config.ReadString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot")), oldRoot);

    // after the event loop
    FormSlownikDrzew->RelaunchIfRequested();
    // Has to stop the test on failure, since front() below needs a call to look at.
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls().front().call, RecordingShell::Call::Relaunch);
    EXPECT_EQ(shell.calls().front().target, program() + QStringLiteral("/ZbiorexNV"));
    // A request to relaunch is used up by the first call; a second one must not start another
    // copy.
    FormSlownikDrzew->RelaunchIfRequested();
    EXPECT_EQ(shell.calls().size(), 1);

    // the next start works in the new folder
    stop();
    start(QStringLiteral("ZbiorexNV"));
    EXPECT_EQ(gDataRoot, newRoot + u'/');
    // The folder that was left is remembered, so the user can go back to it from the recent ones.
    EXPECT_TRUE(FormSlownikDrzew->RecentDataRoots.contains(oldRoot));
}

TEST_F(MainWindowTest, CancelAfterTheDataFolderChangeKeepsRunningAndTheNextStartMoves)
{
    ScriptedPrompt prompt;
    RecordingShell shell;
    start();
    FormSlownikDrzew->FormActivate();
    // Given with its separator, so the stored value can be compared with it unchanged.
    const QString newRoot = path(QStringLiteral("inne/"));
    QDir().mkpath(newRoot);

    ModalScript yes = answerQuestion("ButtonTak");
    prompt.answer(Prompt::Cancel);
    FormSlownikDrzew->ChangeDataFolder(newRoot);
    EXPECT_TRUE(FormSlownikDrzew->isVisible());
    EXPECT_FALSE(FormSlownikDrzew->RestartAfterClose);
    // Yes to the dialog has already stored the new folder, and Cancel on the restart prompt does
    // not take it back. That is why the start at the end of the test moves.
    EXPECT_EQ(storedNewRoot(configIni()), newRoot);

    // an ordinary close now asks the ordinary question and starts nothing
    prompt.clear();
    prompt.answer(Prompt::Yes);
    EXPECT_TRUE(FormSlownikDrzew->close());
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Czy zamknąć program?")});
    FormSlownikDrzew->RelaunchIfRequested();
    // Cancel must leave no relaunch pending, or this later, ordinary close would start the program
    // again.
    EXPECT_TRUE(shell.calls().isEmpty());

    stop();
    start();
    EXPECT_EQ(gDataRoot, newRoot);
}

TEST_F(MainWindowTest, DataFolderChangeAskedOnlyForAnotherFolder)
{
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    // A copy, so the comparisons below do not depend on the global staying the same.
    const QString current = gDataRoot;

    // the same folder, with or without its separator: nothing happens
    for (const QString &chosen : {current, current.chopped(1), QString()}) {
        // chopped(1) drops the trailing separator; the empty string is a chooser that returns no
        // folder. No dialog script is set up for these three, as none of them may raise the
        // question.
        FormSlownikDrzew->ChooseDataRoot = [chosen](const QString &) { return chosen; };
        FormSlownikDrzew->Zmiefolder1Click();
    }
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_TRUE(storedNewRoot(configIni()).isEmpty());

    // a folder differing only in letter case is another folder here; answering no leaves all as it was
    const QString otherCase = current.chopped(9) + QStringLiteral("trovanta/");
    // "trovanta/" has nine characters, so chopped(9) takes off the last folder name with its
    // separator and the lower-case spelling replaces it. The assertion below stops the test if
    // both spellings are equal, when it would prove nothing.
    ASSERT_NE(otherCase, current);
    FormSlownikDrzew->ChooseDataRoot = [otherCase](const QString &) { return otherCase; };
    QString question;
    ModalScript no = answerQuestion("ButtonNie", &question);
    FormSlownikDrzew->Zmiefolder1Click();
    // Without this check the expectations below would also pass if the question had never been
    // asked.
    EXPECT_TRUE(no.ran());
    EXPECT_FALSE(question.isEmpty());
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_TRUE(storedNewRoot(configIni()).isEmpty());
    EXPECT_TRUE(FormSlownikDrzew->isVisible());
}

TEST_F(MainWindowTest, RecentFolderItemChangesToItsFolder)
{
    const QString other = path(QStringLiteral("A&B/"));
    QDir().mkpath(other);
    // Written before start(), so that the program finds the recent folder when it reads its
    // settings.
    WriteTextFile(configIni(), "[Foldery]\nProgramDataRoot_LastUsed=" + other.toUtf8() + "\n");
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    FormSlownikDrzew->Drzewa1Click();
    const QList<QAction *> items = FormSlownikDrzew->findChild<QMenu *>(QStringLiteral("Ostatniouywanekatalogi1"))->actions();
    ASSERT_EQ(items.size(), 1);
    // Qt takes a single & in an action's text as the mark of a shortcut letter, so the folder
    // "A&B/" has to be shown as "A&&B/".
    EXPECT_EQ(items.front()->text(), QString(other).replace(u'&', QStringLiteral("&&")));

    ModalScript yes = answerQuestion("ButtonTak");
    prompt.answer(Prompt::Cancel);
    items.front()->trigger();
    // The stored path has its single & again: the doubling belongs to the menu text and must not
    // reach the settings.
    EXPECT_EQ(storedNewRoot(configIni()), other);
}

TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreReported)
{
    // A folder in the file's place cannot be opened for writing, which makes saving the settings
    // fail.
    QDir().mkpath(configIni()); // "config.ini" is a folder
    ScriptedPrompt prompt;
    start();
    prompt.answer(Prompt::Yes);
    EXPECT_TRUE(FormSlownikDrzew->close());
    // The question about closing comes first and the failure message second; at(1) below needs
    // both. close() has still returned true, so unwritable settings do not keep the program open.
    ASSERT_EQ(prompt.texts().size(), 2);
    EXPECT_TRUE(prompt.texts().at(1).startsWith(QStringLiteral("Nie udało się zapisać ustawień programu do pliku [") + configIni()))
        << prompt.texts().at(1).toStdString();
    EXPECT_TRUE(QFileInfo(configIni()).isDir());
}
