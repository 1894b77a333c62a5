// The hidden commands of the main window: delete every listed object, move picture documents
// into the pictures, share the selected object's page, and the layout test.
#include "HiddenCommandsFixture.h"

#include <QFrame>
#include <QTcpServer>

namespace {

// Triggers hidden actions by name and checks the catalogue, the list and the messages shown.
// Commands that ask questions get their answers from a DialogSequence set up before the trigger.
// ShareTest adds the report templates and sends uploads to a loopback server, so nothing leaves
// the machine. IsModified tells whether a command changed anything, and is reset where a second
// run is judged. The text here is the fixed start of each upload failure; the reason follows it.
const QString kShareFailure = QStringLiteral("Wystąpił błąd z wysłanie pliku na serwer.\r\n\r\n");

} // namespace

TEST_F(HiddenCommandsTest, DeleteAllRemovesTheListedObjectsOnlyAndTheCountsFollow)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    // a filter hides Talar
    object(100002)->SetVisible(0);
    // SetVisible only marks the object; the list shows the change after a refresh.
    FormSlownikDrzew->RefreshList(-1);
    ASSERT_EQ(listedIds(), (QList<int>{100001, 100003, 100004}));

    // "Nie" at the count keeps everything
    QString first;
    QString second;
    {
        // Built before the trigger, which returns only once the questions have been answered. The
        // first answer goes on to the count, the second backs out.
        DialogSequence answers({press("ButtonTak", &first), press("ButtonNie", &second)});
        item("Usuwszystkiepozycjezlisty1")->trigger();
    }
    EXPECT_EQ(first, QStringLiteral("Czy chcesz usunąć wszystkie pozycje z listy?"));
    // Three are the listed ones; Talar belongs to the module too but is hidden, so it is not
    // counted.
    EXPECT_EQ(second, QStringLiteral("Liczba pozycji do usunięcia: 3"));
    // Seven includes the hidden Talar: the three to be deleted and the four that are left further
    // down.
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 7);
    EXPECT_FALSE(gCatalogue->IsModified());

    {
        DialogSequence answers({press("ButtonTak"), press("ButtonTak")});
        item("Usuwszystkiepozycjezlisty1")->trigger();
    }
    QList<int> left;
    // Taken from the catalogue's own items and not from the list, which would leave out hidden
    // objects and other modules.
    for (const auto &kept : gCatalogue->Objects->Items)
        left.append(kept->ID);
    EXPECT_EQ(left, (QList<int>{100002, 100005, 100006, 100007}));
    // the list shows what is left of the module
    EXPECT_EQ(listedIds(), QList<int>{100002});
    // MON goes from four objects to one, while KS, which was not shown, keeps both of its objects.
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("MON"))->ObjectCount, 1);
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("KS"))->ObjectCount, 2);
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));
}

TEST_F(HiddenCommandsTest, PictureFilesMoveFromTheDocumentsWhileOtherDocumentsStay)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    // The capital extension is deliberate input: a picture must be recognised whatever the letter
    // case of its name.
    PictureFiles::write(media() + QStringLiteral("p.JPG"), 10, 10, Qt::green, "JPEG");
    WriteTextFile(media() + QStringLiteral("opis.pdf"), "%PDF");
    // Only the first bytes of a GIF, with no image behind them, and outside the media folder. It
    // is still moved, so a picture need not be complete to count as one.
    WriteTextFile(path(QStringLiteral("k.gif")), "GIF89a");
    const auto doc = [](const char *stored, const char *name) {
        return TPlikM{QString::fromUtf8(stored), QString::fromUtf8(name), QStringLiteral("1")};
    };
    const QString outsidePicture = path(QStringLiteral("k.gif"));
    // One of the four moves. The web address and the PDF stay, and so does #brak.png, for which no
    // file was written although its extension is a picture's. With the GIF of the other coin that
    // makes the two in the message.
    object(100001)->Documents = {doc("#p.JPG", "Awers"), doc("https://example.org/w.jpg", "Rewers"),
                                 doc("#opis.pdf", "Opis"), doc("#brak.png", "Brak")};
    object(100003)->Documents = {TPlikM{outsidePicture, QStringLiteral("Karta"), QString()}};
    // a book is not listed while the coins are shown
    object(100005)->Documents = {doc("#p.JPG", "Okładka")};

    item("Przeniezdjciazlistydokumentwdolistyzdj1")->trigger();

    EXPECT_EQ(prompt_->texts(),
              QStringList{QStringLiteral("Zdjęcia zostały przeniesione. Liczba przeniesionych zdjęć: 2")});
    const std::vector<TPlikM> &pictures = object(100001)->Pictures;
    ASSERT_EQ(pictures.size(), 2u);
    // The object had one picture already; the moved one goes after it and keeps its name and print
    // flag.
    EXPECT_EQ(pictures[1].Path, QStringLiteral("#p.JPG"));
    EXPECT_EQ(pictures[1].Name, QStringLiteral("Awers"));
    EXPECT_EQ(pictures[1].PrintFlag, QStringLiteral("1"));
    EXPECT_EQ(documentPaths(100001), (QStringList{QStringLiteral("https://example.org/w.jpg"),
                                                  QStringLiteral("#opis.pdf"), QStringLiteral("#brak.png")}));
    EXPECT_EQ(object(100003)->Pictures.at(0).Path, outsidePicture);
    EXPECT_TRUE(object(100003)->Documents.empty());
    EXPECT_EQ(documentPaths(100005), QStringList{QStringLiteral("#p.JPG")});
    EXPECT_TRUE(gCatalogue->IsModified());

    // a second run finds nothing left to move and changes nothing
    gCatalogue->Objects->SetModified(false);
    prompt_->clear();
    item("Przeniezdjciazlistydokumentwdolistyzdj1")->trigger();
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Brak zdjęć do przeniesienia.")});
    EXPECT_FALSE(gCatalogue->IsModified());
}

class ShareTest : public HiddenCommandsTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base prepares the folders, the templates go into the program
        // folder before the start, and the upload address is replaced after it, since the main
        // window has to exist by then.
        HiddenCommandsTest::SetUp();
        for (const char *name : {"Reports/detail.html", "Reports/empty.html"})
            WriteTextFile(program() + u'/' + QLatin1String(name),
                          ReadTextFile(QStringLiteral(TROVANTA_SOURCE_DIR "/data/") + QLatin1String(name)));
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
        FormSlownikDrzew->ShareUploadUrl = server_.url(QStringLiteral("/share/receiveUpload.php"));
    }

    // gtest builds a new fixture for each test, so the recorded requests start empty every time.
    LoopbackHttpServer server_;
};

TEST_F(ShareTest, TheSelectedObjectsPageIsPostedAsTheOneFileField)
{
    server_.serve("/share/receiveUpload.php", "dziękujemy");
    selectIds({100001});
    item("Facebook1")->trigger();

    ASSERT_EQ(server_.requests().size(), 1);
    const LoopbackHttpServer::Request &request = server_.requests().at(0);
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/share/receiveUpload.php");
    QByteArray fileName;
    QByteArray content;
    int parts = 0;
    ASSERT_TRUE(LoopbackHttpServer::FormPart(request, "fileToUpload", &fileName, &content, &parts))
        << request.Body.left(300).data();
    // A single part means that no other form field goes with the page.
    EXPECT_EQ(parts, 1);
    EXPECT_EQ(fileName, "share.html");
    // Compared with the file left in the reports folder, so the upload must be that page byte for
    // byte.
    EXPECT_EQ(content, ReadTextFile(gReportsFolder + QStringLiteral("share.html")));
    EXPECT_TRUE(content.contains("Dukat"));
    EXPECT_TRUE(prompt_->texts().isEmpty()) << prompt_->texts().join(u'|').toStdString();
}

TEST_F(ShareTest, AFailedUploadIsToldWithItsReason)
{
    server_.on("/share/receiveUpload.php", [](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Response refused;
        refused.Status = 500;
        return refused;
    });
    // Listening on port 0 makes the system pick a free port; closing the socket leaves an address
    // where nothing answers, so the connection fails before any HTTP status.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString closedUrl = QStringLiteral("http://127.0.0.1:%1/share/receiveUpload.php").arg(closed.serverPort());
    closed.close();

    const std::pair<QString, QString> cases[] = {{server_.url(QStringLiteral("/share/receiveUpload.php")), QStringLiteral("500")},
                                                 {closedUrl, QString()}};
    for (const auto &[url, reason] : cases) {
        SCOPED_TRACE(url.toStdString());
        prompt_->clear();
        FormSlownikDrzew->ShareUploadUrl = url;
        selectIds({100001});
        item("Facebook1")->trigger();
        ASSERT_EQ(prompt_->texts().size(), 1);
        EXPECT_TRUE(prompt_->texts().at(0).startsWith(kShareFailure));
        // More than three characters must follow the fixed text, so a bare "500" would not do as a
        // reason. The wording for the closed port varies by system and is not compared.
        EXPECT_GT(prompt_->texts().at(0).size(), kShareFailure.size() + 3);
        EXPECT_TRUE(prompt_->texts().at(0).contains(reason));
    }
    // One request for two attempts: only the one answered with 500 reached the server.
    EXPECT_EQ(server_.requests().size(), 1);
}

TEST_F(ShareTest, NoSelectedObjectSendsNothing)
{
    list()->selectionModel()->clear();
    // The selection and the current index are both cleared, so neither can supply an object to
    // share.
    list()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    item("Facebook1")->trigger();
    EXPECT_TRUE(server_.requests().isEmpty());
    EXPECT_EQ(prompt_->texts(), QStringList{kShareFailure + QStringLiteral("Nie wybrano obiektu.")});
}

TEST_F(HiddenCommandsTest, TheShareGoesToTheProductsHost)
{
    // Uses the plain fixture because ShareTest replaces this address in its SetUp.
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue());
    EXPECT_EQ(FormSlownikDrzew->ShareUploadUrl, QStringLiteral("https://www.trovanta.example/share/receiveUpload.php"));
}

TEST_F(HiddenCommandsTest, TheLayoutTestLaysTheMainPanelOutAgain)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue());
    auto *panel = FormSlownikDrzew->findChild<QFrame *>(QStringLiteral("PanelGlowny"));
    ASSERT_NE(panel, nullptr);
    const QRect before = panel->geometry();
    item("Test1")->trigger();
    // Only the end state is compared: after the command the panel must have the same position and
    // size as before.
    EXPECT_EQ(panel->geometry(), before);
    EXPECT_FALSE(FormSlownikDrzew->Submenu("Test2")->menuAction()->isVisible());
}
