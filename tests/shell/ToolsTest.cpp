// The user tools: the list in [Tools] of "config.ini", the configurator and its edit dialog, the
// submenu "Narzędzia" > "Narzędzia" and starting a tool.
#include "CommandsFixture.h"

#include "platform/IniFile.h"
#include "shell/UEdycjaNarzedzia.h"
#include "shell/UKonfiguratorNarzedzi.h"
#include "widgets/FileNameEdit.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Looked up anew at each call, so it also serves tests that stop the program and start it again.
QMenu *toolsMenu()
{
    return FormSlownikDrzew->Submenu("TwojenarzdziaMenu");
}

QTreeWidget *toolList()
{
    return FormKonfiguratorNarzedzi->findChild<QTreeWidget *>(QStringLiteral("ListViewTools"));
}

QPushButton *configuratorButton(const char *name)
{
    return FormKonfiguratorNarzedzi->findChild<QPushButton *>(QLatin1String(name));
}

// Asks the configurator itself and not its list widget, which works while the dialog is closed.
QStringList toolNames()
{
    QStringList names;
    for (int i = 0; i < FormKonfiguratorNarzedzi->ToolCount(); ++i)
        names.append(FormKonfiguratorNarzedzi->ToolName(i));
    return names;
}

// Returns the raw action texts. Qt takes a single "&" as a shortcut mark, so a tool named
// "Numizmatyka & co" has to appear here with "&&".
QStringList menuCaptions()
{
    QStringList captions;
    for (const QAction *item : toolsMenu()->actions())
        captions.append(item->text());
    return captions;
}

// The row must exist: topLevelItem gives null outside the range, and a null current item would
// leave nothing to act on.
void selectRow(int row)
{
    toolList()->setCurrentItem(toolList()->topLevelItem(row));
}

// The enabling of "Edytuj", "Usuń", "Przesuń w górę" and "Przesuń w dół" as "EUGD", "-" where
// disabled.
QString buttonStates()
{
    QString states;
    // The order of the pairs fixes each letter's place in the result, so "EU-D" means that just
    // the move up is disabled.
    const std::pair<const char *, char> buttons[] = {
        {"BitBtnEdytuj", 'E'}, {"BitBtnUsun", 'U'}, {"SpeedButtonGora", 'G'}, {"SpeedButtonDol", 'D'}};
    for (const auto &[name, letter] : buttons)
        states += configuratorButton(name)->isEnabled() ? QLatin1Char(letter) : QLatin1Char('-');
    return states;
}

// Fills the edit dialog and closes it with "Zapisz".
std::function<void(QDialog *)> saveTool(const QString &name, const QString &path)
{
    // The texts are captured by value because the function runs later, when the dialog is open and
    // the caller's strings may be gone.
    return [name, path](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"))->setText(name);
        dialog->findChild<TFileNameEdit *>(QStringLiteral("AdvFileNameEditProgram"))->setText(path);
        dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    };
}

// Three numbered name and path pairs: two programs around one web address. The "&" is stored
// single, as it is in the tool's name.
const QByteArray kThreeTools = "[Tools]\nToolsCount=3\nTN_1=Kalkulator\nTP_1=/usr/bin/galculator\n"
                               "TN_2=Numizmatyka & co\nTP_2=https://numizmatyka.example/\nTN_3=Skaner\nTP_3=/usr/bin/simple-scan\n";

} // namespace

// Starts the program on a chosen "config.ini", works the dialogs through scripts and ends the
// program as a user would. A script has to exist before the call that opens its dialog, because
// that call returns only after the dialog is closed.
class ToolsTest : public CommandsTest
{
protected:
    // An empty text leaves the file alone. A second start uses this to read what the first run
    // wrote.
    void startWithConfig(const QByteArray &config)
    {
        if (!config.isEmpty())
            WriteTextFile(configIni(), config);
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
        ASSERT_NE(FormKonfiguratorNarzedzi, nullptr);
    }

    // The configurator as "Konfiguracja narzędzi..." shows it; the action works inside it, then
    // "Zamknij" closes it.
    static void configure(const std::function<void(QDialog *)> &inside)
    {
        // The script closes the dialog as its last step; without that click Konfiguruj1Click would
        // not return.
        ModalScript script([&inside](QDialog *configurator) {
            inside(configurator);
            configurator->findChild<QPushButton *>(QStringLiteral("BitBtn4"))->click();
        });
        FormSlownikDrzew->Konfiguruj1Click();
        // Without this check a dialog that did not open would go unnoticed, as the expectations
        // inside the script would simply not run.
        ASSERT_TRUE(script.ran());
    }

    // The configurator's button, and the action on the edit dialog it opens.
    static void throughEditDialog(QDialog *configurator, const char *button, std::function<void(QDialog *)> action)
    {
        // A script within a script: the outer one is still running inside the configurator while
        // this one waits for the edit dialog. It is therefore set up before the click.
        ModalScript edit(std::move(action));
        configurator->findChild<QPushButton *>(QLatin1String(button))->click();
        EXPECT_TRUE(edit.ran()) << button;
    }

    // A confirmed close, as the user ends the program.
    void closeProgram()
    {
        // The answer is prepared first, since closing asks its question before it returns.
        prompt_->answer(Prompt::Yes);
        ASSERT_TRUE(FormSlownikDrzew->close());
    }
};

// The missing section yields a default tool in memory and in the menu, and closing the program is
// what writes it to the file.
TEST_F(ToolsTest, WithoutTheSectionOneToolNamedAfterTheEditionIsKeptAtTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(startWithConfig(QByteArray()));
    EXPECT_EQ(toolNames(), QStringList{gEditionTitle});
    EXPECT_EQ(FormKonfiguratorNarzedzi->ToolPath(0), gShopPageUrl);
    EXPECT_TRUE(toolsMenu()->menuAction()->isVisible());
    EXPECT_EQ(menuCaptions(), QStringList{gEditionTitle});

    ASSERT_NO_FATAL_FAILURE(closeProgram());
    const IniFile config(configIni());
    // The complete list of keys is compared, so a leftover second tool would show. For one tool
    // that is the count, one name and one path.
    EXPECT_EQ(config.ReadSection(QStringLiteral("Tools")), (QStringList{"ToolsCount", "TN_1", "TP_1"}));
    EXPECT_EQ(config.ReadInteger(QStringLiteral("Tools"), QStringLiteral("ToolsCount"), -1), 1);
    EXPECT_EQ(config.ReadString(QStringLiteral("Tools"), QStringLiteral("TN_1")), gEditionTitle);
    EXPECT_EQ(config.ReadString(QStringLiteral("Tools"), QStringLiteral("TP_1")), gShopPageUrl);
}

// The counterpart of the test above: an emptied list is a choice that must last, and the default
// tool must not return.
TEST_F(ToolsTest, DeletingEveryToolHidesTheSubmenuForGood)
{
    ASSERT_NO_FATAL_FAILURE(startWithConfig(kThreeTools));
    EXPECT_EQ(menuCaptions(), (QStringList{"Kalkulator", "Numizmatyka && co", "Skaner"}));
    QString question;
    ASSERT_NO_FATAL_FAILURE(configure([&question](QDialog *configurator) {
        // Row 0 is removed three times because the remaining tools move up after each removal.
        // Counting the row up instead would miss the second tool and run past the end.
        for (int i = 0; i < 3; ++i) {
            selectRow(0);
            // Held until the end of the round, so the script is alive when the click below brings
            // up the question.
            std::unique_ptr<ModalScript> yes(answer("ButtonTak", &question));
            configurator->findChild<QPushButton *>(QStringLiteral("BitBtnUsun"))->click();
        }
    }));
    EXPECT_EQ(question, QStringLiteral("Czy chcesz usunąć wybrany element?"));
    EXPECT_EQ(FormKonfiguratorNarzedzi->ToolCount(), 0);
    EXPECT_FALSE(toolsMenu()->menuAction()->isVisible());
    EXPECT_TRUE(toolsMenu()->actions().isEmpty());

    ASSERT_NO_FATAL_FAILURE(closeProgram());
    // The written 0 differs from the default of -1, which would mean that the key is absent. This
    // difference tells "no tools" from "no section yet".
    EXPECT_EQ(IniFile(configIni()).ReadInteger(QStringLiteral("Tools"), QStringLiteral("ToolsCount"), -1), 0);
    stop();
    // Starts on the file left by the first run, after stop has ended that run.
    ASSERT_NO_FATAL_FAILURE(startWithConfig(QByteArray()));
    EXPECT_EQ(FormKonfiguratorNarzedzi->ToolCount(), 0);
    EXPECT_FALSE(toolsMenu()->menuAction()->isVisible());
}

TEST_F(ToolsTest, MovedToolKeepsItsSelectionAndItsPlaceInTheFile)
{
    ASSERT_NO_FATAL_FAILURE(startWithConfig(kThreeTools));
    {
        // Moves row 1 to row 0 and closes the dialog, so the menu is compared after the
        // configurator is done.
        ModalScript script([](QDialog *configurator) {
            selectRow(1);
            configurator->findChild<QPushButton *>(QStringLiteral("SpeedButtonGora"))->click();
            configurator->findChild<QPushButton *>(QStringLiteral("BitBtn4"))->click();
        });
        FormSlownikDrzew->Konfiguruj1Click();
        ASSERT_TRUE(script.ran());
    }
    EXPECT_EQ(toolNames(), (QStringList{"Numizmatyka & co", "Kalkulator", "Skaner"}));
    // The selection goes with the tool and does not stay at the old row, so repeated clicks keep
    // moving the same one.
    EXPECT_EQ(toolList()->currentItem(), toolList()->topLevelItem(0));
    EXPECT_TRUE(toolList()->topLevelItem(0)->isSelected());
    EXPECT_EQ(menuCaptions(), (QStringList{"Numizmatyka && co", "Kalkulator", "Skaner"}));

    ASSERT_NO_FATAL_FAILURE(closeProgram());
    const IniFile config(configIni());
    // Name and path must move together: the first pair in the file now belongs to the web address,
    // and the name has its single "&" again.
    EXPECT_EQ(config.ReadString(QStringLiteral("Tools"), QStringLiteral("TN_1")), QStringLiteral("Numizmatyka & co"));
    EXPECT_EQ(config.ReadString(QStringLiteral("Tools"), QStringLiteral("TP_1")), QStringLiteral("https://numizmatyka.example/"));
    EXPECT_EQ(config.ReadString(QStringLiteral("Tools"), QStringLiteral("TN_2")), QStringLiteral("Kalkulator"));
}

TEST_F(ToolsTest, ButtonsFollowTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(startWithConfig(kThreeTools));
    // With three rows, the first cannot go up, the last cannot go down and the middle one can do
    // both. The case without a selection comes twice, the second time to see the buttons switched
    // off again after they were on.
    const struct {
        int row; // -1: none selected
        const char *states;
    } cases[] = {{-1, "----"}, {0, "EU-D"}, {1, "EUGD"}, {2, "EUG-"}, {-1, "----"}};
    for (const auto &c : cases) {
        if (c.row < 0)
            toolList()->clearSelection();
        else
            selectRow(c.row);
        EXPECT_EQ(buttonStates(), QString::fromLatin1(c.states)) << c.row;
    }
    // moving down to the last row disables "Przesuń w dół"
    selectRow(1);
    // A click on a disabled button does nothing, so a row that can move down has to be selected
    // first. The tool goes from row 1 to row 2 and takes the selection along.
    configuratorButton("SpeedButtonDol")->click();
    EXPECT_EQ(toolNames(), (QStringList{"Kalkulator", "Skaner", "Numizmatyka & co"}));
    EXPECT_EQ(buttonStates(), QStringLiteral("EUG-"));
}

// Takes the edit dialog through closing, refusal, saving and editing in turn. Each step builds on
// the list left by the one before, and the end compares the list after a restart.
TEST_F(ToolsTest, AddAndEditThroughTheEditDialog)
{
    ASSERT_NO_FATAL_FAILURE(startWithConfig(kThreeTools));
    // closed by its close box: nothing is added
    QString title;
    // The title is copied out while the dialog is open and compared once both dialogs are closed.
    ASSERT_NO_FATAL_FAILURE(configure([&title](QDialog *configurator) {
        throughEditDialog(configurator, "BitBtnDodaj", [&title](QDialog *edit) {
            title = edit->windowTitle();
            edit->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"))->setText(QStringLiteral("typed"));
            edit->close();
        });
    }));
    EXPECT_EQ(title, QStringLiteral("Edycja"));
    EXPECT_FALSE(FormEdycjaNarzedzia->Saved);
    EXPECT_EQ(toolNames().size(), 3);

    // empty name, then empty path are refused with their messages; then it is saved
    ASSERT_NO_FATAL_FAILURE(configure([](QDialog *configurator) {
        // The first click finds both fields empty, the second only the path, and a refusal has to
        // leave the dialog open for the next step. That the name is refused first also shows that
        // "typed" from the cancelled try is gone.
        throughEditDialog(configurator, "BitBtnDodaj", [](QDialog *edit) {
            auto *save = edit->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
            save->click();
            edit->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"))->setText(QStringLiteral("Żurnal"));
            save->click();
            saveTool(QStringLiteral("Żurnal"), QStringLiteral("/opt/żurnal/start"))(edit);
        });
    }));
    // Exactly two messages in this order: the name is checked before the path, and the final save
    // asks nothing.
    EXPECT_EQ(prompt_->texts(), (QStringList{"Podaj nazwę!", "Podaj nazwę progrmu lub strony WWW!"}));
    EXPECT_EQ(toolNames(), (QStringList{"Kalkulator", "Numizmatyka & co", "Skaner", "Żurnal"}));
    EXPECT_EQ(FormKonfiguratorNarzedzi->ToolPath(3), QStringLiteral("/opt/żurnal/start"));

    // "Edytuj" shows the row and takes the new texts
    QString shownName;
    // The shown name is read before the fields are overwritten, to prove that the dialog was
    // filled from row 2.
    ASSERT_NO_FATAL_FAILURE(configure([&shownName](QDialog *configurator) {
        selectRow(2);
        throughEditDialog(configurator, "BitBtnEdytuj", [&shownName](QDialog *edit) {
            shownName = edit->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"))->text();
            saveTool(QStringLiteral("Skaner zdjęć"), QStringLiteral("/usr/bin/xsane"))(edit);
        });
    }));
    EXPECT_EQ(shownName, QStringLiteral("Skaner"));
    EXPECT_EQ(FormKonfiguratorNarzedzi->ToolName(2), QStringLiteral("Skaner zdjęć"));
    EXPECT_EQ(FormKonfiguratorNarzedzi->ToolPath(2), QStringLiteral("/usr/bin/xsane"));
    EXPECT_EQ(menuCaptions(), (QStringList{"Kalkulator", "Numizmatyka && co", "Skaner zdjęć", "Żurnal"}));

    // Polish letters survive the file
    ASSERT_NO_FATAL_FAILURE(closeProgram());
    // The run must be over before the next start reads the file that closing wrote.
    stop();
    ASSERT_NO_FATAL_FAILURE(startWithConfig(QByteArray()));
    EXPECT_EQ(toolNames(), (QStringList{"Kalkulator", "Numizmatyka & co", "Skaner zdjęć", "Żurnal"}));
}

TEST_F(ToolsTest, MenuItemOpensItsToolAndAFailureIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(startWithConfig(kThreeTools));
    // Items stand in the order of the tools, so item 1 is the web address. A successful start says
    // nothing to the user.
    toolsMenu()->actions().at(1)->trigger();
    EXPECT_EQ(shell_->opened(), QStringList{QStringLiteral("https://numizmatyka.example/")});
    EXPECT_TRUE(prompt_->texts().isEmpty());

    // From here the shell reports failure but still records the request. That is why the count
    // below is 2 and the single message names the second target.
    shell_->setResult(false);
    toolsMenu()->actions().at(0)->trigger();
    EXPECT_EQ(shell_->opened().size(), 2);
    EXPECT_EQ(shell_->opened().at(1), QStringLiteral("/usr/bin/galculator"));
    EXPECT_EQ(prompt_->texts(), QStringList{Shell::failureText(QStringLiteral("/usr/bin/galculator"))});
}

namespace {
// Reads [Tools] from "config.ini" at the moment the program is started again.
class ReadingShell : public RecordingShell
{
public:
    explicit ReadingShell(QString config) : Config(std::move(config)) {}
    bool relaunch() override
    {
        // Read before the call is passed on, so the value is the file's state at that very moment
        // and not after it.
        ToolsCountAtRelaunch = IniFile(Config).ReadInteger(QStringLiteral("Tools"), QStringLiteral("ToolsCount"), -1);
        return RecordingShell::relaunch();
    }
    QString Config;
    // Starts at -2 to tell "never started again" from -1, which means the key was not in the file.
    int ToolsCountAtRelaunch = -2;
};
} // namespace

TEST_F(ToolsTest, ToolsAreInTheFileBeforeTheProgramStartsAgain)
{
    ASSERT_NO_FATAL_FAILURE(startWithConfig(kThreeTools));
    // Built after the start, with the path of the same "config.ini". The expectations below read
    // this shell and not the fixture's shell_.
    ReadingShell shell(configIni());
    // Works on the configurator without opening it, so the changed list cannot have been saved by
    // closing that dialog.
    selectRow(0);
    {
        std::unique_ptr<ModalScript> yes(answer("ButtonTak", nullptr));
        configuratorButton("BitBtnUsun")->click();
    }
    ASSERT_EQ(FormKonfiguratorNarzedzi->ToolCount(), 2);
    // The request is set before closing and carried out after it, by the separate call below. In
    // between, closing has to bring the file up to date.
    FormSlownikDrzew->RestartAfterClose = true;
    ASSERT_NO_FATAL_FAILURE(closeProgram());
    FormSlownikDrzew->RelaunchIfRequested();
    EXPECT_EQ(shell.calls().size(), 1);
    // The file began with three tools and one was deleted. A 3 here would mean that the new start
    // could read the old list.
    EXPECT_EQ(shell.ToolsCountAtRelaunch, 2);
}
