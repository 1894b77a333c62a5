// The two password dialogs that nothing in the program shows: the rules that enable their buttons.
#include "MainWindowFixture.h"

#include "shell/InputHaslo.h"
#include "shell/PasswordDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Builds each password dialog on its own, finds its widgets by object name and follows the
// confirming button as the text changes. The change dialog takes a table of pairs one after
// another; the file dialog is accepted, shown again and cancelled, so state left over from an
// earlier use would show.
TEST(PasswordDialogsTest, ChangeIsEnabledByTwoEqualPasswordsOfSixCharacters)
{
    TPasswordDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zmiana hasła"));
    auto *first = dialog.findChild<QLineEdit *>(QStringLiteral("LE1"));
    auto *second = dialog.findChild<QLineEdit *>(QStringLiteral("LE2"));
    auto *change = dialog.findChild<QPushButton *>(QStringLiteral("SBHaslo"));
    for (const char *name : {"LEPass", "LE1", "LE2"})
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QLatin1String(name))->echoMode(), QLineEdit::Password) << name;
    EXPECT_FALSE(change->isEnabled());
    struct Case {
        const char *first, *second;
        bool enabled;
    };
    // All pairs go through one dialog, so the button must also switch off again after an enabled
    // pair. "zażółć" is six characters but ten bytes in UTF-8, so a length counted in bytes would
    // let shorter words pass.
    const Case cases[] = {{"abcde", "abcde", false}, {"abcdef", "abcdef", true}, {"abcdef", "abcdeF", false},
                          {"abcdefg", "abcdef", false}, {"zażółć", "zażółć", true}, {"", "", false}};
    for (const Case &c : cases) {
        first->setText(QString::fromUtf8(c.first));
        second->setText(QString::fromUtf8(c.second));
        EXPECT_EQ(change->isEnabled(), c.enabled) << c.first << " / " << c.second;
    }
    // "Zamknij" ends it with -1
    dialog.show();
    // The dialog is shown first; otherwise the check that it is no longer visible would prove
    // nothing.
    dialog.findChild<QPushButton *>(QStringLiteral("SpeedButton3"))->click();
    EXPECT_EQ(dialog.result(), -1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PasswordDialogsTest, FilePasswordNeedsSixCharactersForOk)
{
    TInputHaslo dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Plik zabezpieczony hasłem"));
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("Password"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(ok->isDefault());
    dialog.show();
    EXPECT_FALSE(ok->isEnabled());
    password->setText(QStringLiteral("12345"));
    EXPECT_FALSE(ok->isEnabled());
    password->setText(QStringLiteral("123456"));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.show();
    // The "123456" accepted before must not leave the button enabled at the next showing.
    EXPECT_FALSE(ok->isEnabled());
    dialog.findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
