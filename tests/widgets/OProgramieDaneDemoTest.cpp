/*
 * Checks two shared windows against the program-wide title, address and folder: OProgramie, run
 * modally under a ModalScript, and FormDaneDemo, shown without a modal loop. The globals are set
 * before a window is shown, because its texts are expected to follow them from then on.
 * RecordingShell collects the addresses opened through the shell, so the link can be checked by
 * what it asked for.
 */
#include "support/ModalScript.h"
#include "support/SharedDialogsFixture.h"
#include "support/RecordingShell.h"

#include "core/Funkcjegeo.h"
#include "widgets/UDaneDemo.h"
#include "widgets/UOProgramie.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using OProgramieTest = SharedDialogsTest;

TEST_F(OProgramieTest, LinkOpensItsOwnCaptionThroughTheShell)
{
    RecordingShell shell;
    gProductSiteUrl = QStringLiteral("https://www.trovanta.example/");
    gEditionTitle = QStringLiteral("Trovanta [Monety]");
    gProgramFolder = QStringLiteral(TROVANTA_SOURCE_DIR "/data/");
    QString caption;
    QString description;
    bool logoShown = false;
    // The widgets are read while the dialog is open and copied to locals, which are compared after
    // exec() returns.
    ModalScript script([&](QDialog *dialog) {
        auto *link = dialog->findChild<QLabel *>("Label1");
        caption = link->text();
        description = dialog->findChild<QLabel *>("LabelOpis")->text();
        logoShown = !dialog->findChild<QLabel *>("ImageLOGO")->pixmap().isNull();
        QTest::mouseClick(link, Qt::LeftButton);
        // Tab reaches the address and Enter opens it, as the click does
        EXPECT_TRUE(link->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(link, Qt::Key_Return);
        QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonZamknij"), Qt::LeftButton);
    });
    EXPECT_EQ(OProgramie->exec(), QDialog::Accepted);
    EXPECT_TRUE(script.ran());
    EXPECT_EQ(caption, gProductSiteUrl);
    // One entry comes from the mouse click and one from the Return key, in that order.
    EXPECT_EQ(shell.opened(), (QStringList{gProductSiteUrl, gProductSiteUrl}));
    EXPECT_TRUE(description.contains(QStringLiteral("Trovanta [Monety]")));
    EXPECT_TRUE(logoShown);
    // The title bar offers no close button.
    EXPECT_FALSE(OProgramie->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(OProgramieTest, TitleInTheDescriptionIsEscaped)
{
    // The description must carry the tags as entities, so that a title with markup shows its angle
    // brackets instead of turning italic.
    gEditionTitle = QStringLiteral("<i>Trovanta</i>");
    QString description;
    ModalScript script([&](QDialog *dialog) {
        description = dialog->findChild<QLabel *>("LabelOpis")->text();
        dialog->accept();
    });
    OProgramie->exec();
    EXPECT_TRUE(description.contains(QStringLiteral("&lt;i&gt;Trovanta&lt;/i&gt;")));
}

using DaneDemoTest = SharedDialogsTest;

TEST_F(DaneDemoTest, ActivationTitlesTheFormWithTheEdition)
{
    gEditionTitle = QStringLiteral("Trovanta [Pocztówki]");
    FormDaneDemo->show();
    FormDaneDemo->activateWindow();
    // activateWindow() only asks the window system, so the title, set on activation, is checked
    // after a wait of up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitForWindowActive(FormDaneDemo, 2000));
    EXPECT_EQ(FormDaneDemo->windowTitle(), QStringLiteral("Trovanta [Pocztówki]"));
    FormDaneDemo->hide();

    EXPECT_EQ(FormDaneDemo->findChild<QLabel *>("HTMLabel2")->text(),
              QStringLiteral("Nowa baza danych została utworzona"));
    EXPECT_EQ(FormDaneDemo->findChild<QLabel *>("ZbiorexDescription")->text(), "-");
    auto *button = FormDaneDemo->findChild<QPushButton *>("Button1");
    EXPECT_EQ(button->text(), QStringLiteral("Zamknij"));
    EXPECT_FALSE(button->isEnabled());
}
