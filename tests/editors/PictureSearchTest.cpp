// The web picture search: the query's encoding, the pages opened in the browser, and pictures
// taken from the clipboard into the multimedia folder.
#include <gtest/gtest.h>

#include "support/ModalScript.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"

#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "editors/UZnajdzZdjecie.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Checks how the picture search dialog turns a text into search addresses, opens them in the
// browser and stores a copied picture as a file. SetQuery gives the dialog the text and the list
// to fill; a test then calls SearchAddress(), exec() or WstawZdjecie() and reads the outcome from
// Pictures, the recorded pages, the prompts and the media folder. The dialog works on the address
// of Pictures between these calls, so the list has to outlive it, which TearDown sees to.
class PictureSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes before the folders are set, because a later one could undo them.
        ResetCoreGlobals();
        ASSERT_TRUE(Media.isValid() && Reports.isValid());
        // Both folder settings end in a slash; the tests that change the media folder keep to
        // that.
        gMultimediaFolder = Media.path() + u'/';
        gReportsFolder = Reports.path() + u'/';
        Dialog = std::make_unique<TFormZnajdzZdjecie>();
    }
    void TearDown() override
    {
        // The dialog goes while the core is still up. It also has to go before Pictures: members
        // die in reverse order of declaration, so without this line the list would be destroyed
        // first.
        Dialog.reset();
        QGuiApplication::clipboard()->clear();
        CoreShutdown();
    }
    static void CopyPicture(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        // a browser's "Copy image" offers PNG data
        auto *data = new QMimeData;
        data->setImageData(picture);
        // The clipboard takes ownership of the data, so it is made with new and not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }

    QTemporaryDir Media;
    QTemporaryDir Reports;
    std::unique_ptr<TFormZnajdzZdjecie> Dialog;
    std::vector<TPlikM> Pictures;
};

TEST_F(PictureSearchTest, QueryEncoding)
{
    // Letters, digits and "-._~" stay, a blank becomes "+", and other characters become the
    // percent codes of their UTF-8 bytes: "ó" is U+00F3, the bytes C3 B3. A typed "+" stays as
    // well, so it reads the same as a blank. U+1D11E takes two QChars and must be encoded as one
    // character of four bytes, not as two halves.
    const struct {
        QString Text;
        QString Encoded;
    } cases[] = {
        {QStringLiteral("ó"), QStringLiteral("%C3%B3")},
        {QStringLiteral("a,b"), QStringLiteral("a%2Cb")},
        {QStringLiteral("moneta 1924"), QStringLiteral("moneta+1924")},
        {QStringLiteral("Złota moneta, 1"), QStringLiteral("Z%C5%82ota+moneta%2C+1")},
        {QStringLiteral("A&B#C%?="), QStringLiteral("A%26B%23C%25%3F%3D")},
        {QStringLiteral("Dukat+Moneta"), QStringLiteral("Dukat+Moneta")},
        {QStringLiteral("a-b.c_d~e/f"), QStringLiteral("a-b.c_d~e%2Ff")},
        {QString::fromUcs4(U"\U0001D11E"), QStringLiteral("%F0%9D%84%9E")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(TFormZnajdzZdjecie::EncodeQuery(c.Text), c.Encoded);
    }
    // An empty query still gives a whole address, with the parameter present and its value empty.
    Dialog->SetQuery(QString(), &Pictures);
    EXPECT_TRUE(Dialog->SearchAddress(0).endsWith(QStringLiteral("q=")));
}

TEST_F(PictureSearchTest, OnePageOpensPerShowing)
{
    RecordingShell shell;
    ScriptedPrompt prompt;
    Dialog->SetQuery(QStringLiteral("Złota moneta, 1"), &Pictures);
    const QString first = QStringLiteral("https://www.google.com/search?site=imghp&tbm=isch&q=Z%C5%82ota+moneta%2C+1");
    const QString second = QStringLiteral("https://www.bing.com/images/search?q=Z%C5%82ota+moneta%2C+1");
    QStringList openedWhileShown;
    // The script has to exist before exec(), which returns only when the dialog is closed; the
    // lambda runs inside that call.
    ModalScript script([&](QDialog *dialog) {
        // Copied before anything is clicked, so it holds just what the showing itself opened.
        openedWhileShown = shell.opened();
        // coming back from the browser activates the window again: no new page
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(dialog, &activate);
        auto *searchSecond = dialog->findChild<QPushButton *>(QStringLiteral("Button2"));
        EXPECT_EQ(searchSecond->text(), QStringLiteral("Wyszukiwarka Bing"));
        EXPECT_EQ(dialog->findChild<QPushButton *>(QStringLiteral("Button3"))->text(), QStringLiteral("Wyszukiwarka Google"));
        // Button2 opens the second search; the click on BitBtn3 then ends exec().
        QTest::mouseClick(searchSecond, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    });
    Dialog->exec();
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(openedWhileShown, QStringList{first});
    // Exactly two pages: the activation sent by the script would show up here as a third one.
    EXPECT_EQ(shell.opened(), (QStringList{first, second}));
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Znajdź zdjęcie"));

    // the next showing opens the first page again
    shell.clear();
    ModalScript again([](QDialog *dialog) { dialog->reject(); });
    Dialog->exec();
    EXPECT_EQ(shell.opened(), QStringList{first});
    EXPECT_FALSE(Dialog->PictureInserted);
}

TEST_F(PictureSearchTest, ClipboardPictureBecomesAFileOfItsOwn)
{
    // The outcome has to be the same with the copying setting on or off: a picture from the
    // clipboard has no file of its own yet, so one is written either way.
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copy on" : "copy off");
        gAutoCopyMultimedia = copy;
        // Made anew in each round, so that the list of messages below starts empty.
        ScriptedPrompt prompt;
        Pictures.clear();
        Dialog->SetQuery(QStringLiteral("dukat"), &Pictures);
        CopyPicture(3, 2);
        Dialog->WstawZdjecie();
        ASSERT_EQ(Pictures.size(), 1u);
        EXPECT_EQ(Pictures[0].Name, QStringLiteral("Zdjęcie"));
        EXPECT_EQ(Pictures[0].PrintFlag, QStringLiteral("1"));
        // The stored path is "#" and a GUID in braces: 32 hex digits and 4 hyphens make the 36
        // characters. ResolveMediaPath turns it into the real file name.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^#\\{[0-9A-F-]{36}\\}\\.bmp$")).match(Pictures[0].Path).hasMatch());
        EXPECT_EQ(QImage(ResolveMediaPath(Pictures[0].Path, true)).size(), QSize(3, 2));
        EXPECT_TRUE(Dialog->PictureInserted);
        const QMimeData *left = QGuiApplication::clipboard()->mimeData();
        EXPECT_TRUE(!left || !left->hasImage()) << "the clipboard is emptied";

        // a second click without a new copy: the long message, nothing added
        Dialog->WstawZdjecie();
        EXPECT_EQ(Pictures.size(), 1u);
        EXPECT_EQ(prompt.texts(), (QStringList{"Zdjęcie zostało wstawione.", TFormZnajdzZdjecie::kNoPictureText}));

        // a second copy is a second file
        CopyPicture(5, 4);
        Dialog->WstawZdjecie();
        ASSERT_EQ(Pictures.size(), 2u);
        EXPECT_NE(Pictures[0].Path, Pictures[1].Path);
        // The first file is read again to show that the second copy did not overwrite it.
        EXPECT_EQ(QImage(ResolveMediaPath(Pictures[0].Path, true)).size(), QSize(3, 2));
        EXPECT_EQ(QImage(ResolveMediaPath(Pictures[1].Path, true)).size(), QSize(5, 4));
    }
    // the system clipboard, whatever the system
    EXPECT_TRUE(TFormZnajdzZdjecie::kNoPictureText.contains(QStringLiteral("do schowka systemowego.\n\nKliknij")));
    EXPECT_FALSE(TFormZnajdzZdjecie::kNoPictureText.contains(QStringLiteral("Windows")));
}

TEST_F(PictureSearchTest, UnwritableMediaFolderAddsNothing)
{
    ScriptedPrompt prompt;
    // a folder that cannot be made: a file stands where its parent would be
    QFile blocker(Media.filePath(QStringLiteral("plik")));
    // Opening for writing creates the file, so the path below leads through a plain file and no
    // folder can be made there.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    gMultimediaFolder = Media.filePath(QStringLiteral("plik/Multimedia/"));
    Dialog->SetQuery(QStringLiteral("dukat"), &Pictures);
    CopyPicture(3, 2);
    Dialog->WstawZdjecie();
    EXPECT_TRUE(Pictures.empty());
    EXPECT_FALSE(Dialog->PictureInserted);
    ASSERT_EQ(prompt.texts().size(), 1);
    const QString head = QStringLiteral("Nie można zapisać zdjęcia ze schowka: ") + gMultimediaFolder;
    EXPECT_TRUE(prompt.texts()[0].startsWith(head)) << prompt.texts()[0].toStdString();
    EXPECT_TRUE(prompt.texts()[0].contains(QStringLiteral("\n\nNie można utworzyć folderu"))) << "no reason given";

    // a folder that is there but cannot be written
    gMultimediaFolder = Media.path() + u'/';
    prompt.clear();
    // Copied again, so this part does not depend on what the failed attempt left on the clipboard.
    CopyPicture(3, 2);
    {
        ReadOnlyFolder readOnly(Media.path());
        // Permissions do not hold back every account, root for one; where the folder can still be
        // written, the failure cannot be staged and the checks are skipped.
        if (!readOnly.writable()) {
            Dialog->WstawZdjecie();
            EXPECT_TRUE(Pictures.empty());
            EXPECT_FALSE(Dialog->PictureInserted);
            ASSERT_EQ(prompt.texts().size(), 1);
            EXPECT_TRUE(prompt.texts()[0].startsWith(QStringLiteral("Nie można zapisać zdjęcia ze schowka: ") + gMultimediaFolder))
                << prompt.texts()[0].toStdString();
            EXPECT_GT(prompt.texts()[0].size(), prompt.texts()[0].indexOf(QStringLiteral("\n\n")) + 10) << "no reason given";
            // The blocker is the one file left: a failed save leaves no partial picture behind.
            EXPECT_EQ(QDir(Media.path()).entryList(QDir::Files), QStringList{QStringLiteral("plik")});
        }
    }

    // no target list: the long message
    Dialog->SetQuery(QStringLiteral("dukat"), nullptr);
    Dialog->WstawZdjecie();
    EXPECT_EQ(prompt.texts().last(), TFormZnajdzZdjecie::kNoPictureText);
}
