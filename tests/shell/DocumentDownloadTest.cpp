// "Pobieranie dokumentów" against a loopback server: which links are fetched, how they are
// stored, and how a failed, stalled, stopped or closed run ends.
#include "HiddenCommandsFixture.h"
#include "support/ReadOnlyFolder.h"

#include <QElapsedTimer>

namespace {

// Drives the download dialog against a local HTTP server and checks what a run leaves behind. A
// test gives catalogue objects their document links, registers the server's replies, runs
// download(), then compares the document paths, the requests received, the messages shown and the
// files in the media folder. A stored file replaces its link with a new path, while a link that
// was skipped or failed stays as it was. Replies, links and limits must be set before Start is
// clicked, because the whole run takes place inside that click.
const QString kErrorHead = QStringLiteral("Wystąpił błąd podczas pobierania pliku: ");
// Follows the link after an error status. A stalled or oversized transfer puts its own reason
// there instead.
const QString kErrorTail = QStringLiteral("\n\nPopraw adres URL i rozpocznij pobieranie ponownie.");

} // namespace

class DocumentDownloadTest : public HiddenCommandsTest
{
protected:
    // The start-up helper is wrapped in ASSERT_NO_FATAL_FAILURE because a fatal failure inside it
    // returns only from the helper; without the wrapper, SetUp would go on with a window that may
    // not exist. The two-second transfer window is a default that tests change before their run.
    void SetUp() override
    {
        HiddenCommandsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
        ASSERT_NE(FormDokumentyDownload, nullptr);
        FormDokumentyDownload->TransferTimeoutMs = 2000;
    }

    // Replaces the object's documents. Each entry gets the same name and print flag, so a test can
    // tell that a run changed the path alone.
    static void setDocuments(int id, const QStringList &paths)
    {
        object(id)->Documents.clear();
        for (const QString &path : paths)
            object(id)->Documents.push_back(TPlikM{path, QStringLiteral("Dokument"), QStringLiteral("1")});
    }

    // The run started from the hidden command; the steps run once it has ended.
    void download(const std::function<void(QDialog *)> &before = {}, const std::function<void(QDialog *)> &after = {})
    {
        runDialog("Pobierzplikiodnonikwdolokalnegofolderu1", [&](QDialog *dialog) {
            // An empty std::function throws when called, so both optional steps are tested first.
            if (before)
                before(dialog);
            click(dialog, "BitBtnStart");
            if (after)
                after(dialog);
        });
    }

    QStringList mediaFiles() const { return FilesIn(media()); }

    // GoogleTest builds a new fixture for each test, so the list of requests starts empty every
    // time.
    LoopbackHttpServer server_;
};

// Eight links go in and two are stored. The other six stay untouched: one with a query after the
// extension, a bare fragment, an ftp address, a local path, an upper-case HTTP scheme and an
// address without an extension.
TEST_F(DocumentDownloadTest, FetchesOnlyHttpLinksOfTheKnownKindsAndStoresThemUnderNewNames)
{
    server_.serve("/a.PDF", "%PDF served bytes");
    // Answers with a redirect to /b.jpg, so this one link costs two requests and the stored bytes
    // must be those of the second.
    server_.on("/r.jpg", [this](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Response moved;
        moved.Status = 302;
        moved.Headers.append({"Location", server_.url(QStringLiteral("/b.jpg")).toLatin1()});
        return moved;
    });
    server_.serve("/b.jpg", "JPEG bytes");
    struct Link {
        QString path;
        QString outcome; // "" stays, else the extension of the stored copy
        QByteArray bytes;
    };
    const std::vector<Link> links = {
        {server_.url(QStringLiteral("/a.PDF")), QStringLiteral(".PDF"), "%PDF served bytes"},
        {server_.url(QStringLiteral("/r.jpg")), QStringLiteral(".jpg"), "JPEG bytes"},
        {server_.url(QStringLiteral("/x.pdf?x=1")), QString(), {}},
        {QStringLiteral("#y.pdf"), QString(), {}},
        {QStringLiteral("ftp://127.0.0.1/z.pdf"), QString(), {}},
        {QStringLiteral("C:\\docs\\a.pdf"), QString(), {}},
        {server_.url(QStringLiteral("/c.pdf")).replace(QStringLiteral("http"), QStringLiteral("HTTP")), QString(), {}},
        {server_.url(QStringLiteral("/page")), QString(), {}},
    };
    QStringList paths;
    for (const Link &link : links)
        paths.append(link.path);
    setDocuments(100001, paths);

    download();

    const std::vector<TPlikM> &documents = object(100001)->Documents;
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(documents.size(), links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(links[i].path.toStdString());
        EXPECT_EQ(documents[i].Name, QStringLiteral("Dokument"));
        EXPECT_EQ(documents[i].PrintFlag, QStringLiteral("1"));
        if (links[i].outcome.isEmpty()) {
            EXPECT_EQ(documents[i].Path, links[i].path);
            continue;
        }
        EXPECT_TRUE(isGuidName(documents[i].Path, links[i].outcome)) << documents[i].Path.toStdString();
        // The stored path begins with one character that is not part of the file's place under
        // media(), so mid(1) drops it before the two are joined.
        EXPECT_EQ(ReadTextFile(media() + documents[i].Path.mid(1)), links[i].bytes);
    }
    // Three requests for two stored files: the redirect adds one. The exact list also shows that
    // none of the skipped links reached the server.
    EXPECT_EQ(server_.targets(), (QList<QByteArray>{"/a.PDF", "/r.jpg", "/b.jpg"}));
    // The loop covers the redirected request too, so the headers must survive the redirect.
    for (const LoopbackHttpServer::Request &request : server_.requests()) {
        EXPECT_EQ(request.Headers.value("accept"), "text/html, */*");
        EXPECT_TRUE(request.Headers.value("user-agent").startsWith("Trovanta/")) << request.Headers.value("user-agent").data();
    }
    EXPECT_TRUE(prompt_->texts().isEmpty()) << prompt_->texts().join(u'|').toStdString();
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));
}

TEST_F(DocumentDownloadTest, AnErrorStatusEndsTheRunKeepingWhatWasRelinkedBefore)
{
    server_.serve("/first.pdf", "first");
    // Served properly, so its absence from the requests below can only mean that the run had
    // stopped, not that this file failed.
    server_.serve("/third.pdf", "third");
    setDocuments(100001, {server_.url(QStringLiteral("/first.pdf"))});
    const QString missing = server_.url(QStringLiteral("/missing.pdf"));
    setDocuments(100002, {missing});
    setDocuments(100003, {server_.url(QStringLiteral("/third.pdf"))});
    const QStringList mediaBefore = mediaFiles();

    bool startEnabled = false;
    download({}, [&](QDialog *dialog) { startEnabled = child<QPushButton>(dialog, "BitBtnStart")->isEnabled(); });

    EXPECT_EQ(prompt_->texts(), QStringList{kErrorHead + missing + kErrorTail});
    EXPECT_TRUE(isGuidName(documentPaths(100001).value(0), QStringLiteral(".pdf")));
    EXPECT_EQ(documentPaths(100002), QStringList{missing});
    EXPECT_EQ(documentPaths(100003), QStringList{server_.url(QStringLiteral("/third.pdf"))});
    EXPECT_EQ(server_.targets(), (QList<QByteArray>{"/first.pdf", "/missing.pdf"}));
    // one new file: the error page was not stored
    EXPECT_EQ(mediaFiles().size(), mediaBefore.size() + 1);
    EXPECT_TRUE(startEnabled);
    EXPECT_FALSE(FormDokumentyDownload->Downloading);
}

// Servers that never end a file: silent, dripping a byte now and then, sending without end, or
// announcing more than the limit. Each transfer is ended with its message, nothing of it is kept
// and the run stops there.
TEST_F(DocumentDownloadTest, ATransferThatStallsOrGrowsTooLargeEndsWithItsMessage)
{
    LoopbackHttpServer::Response silent;
    silent.Stall = true;
    LoopbackHttpServer::Response drip;
    // One byte every 100 ms brings about four bytes in a 400 ms window, far below the minimum of
    // 100 set further down. Data does arrive, so a check for silence alone would miss this server.
    drip.Chunk = "x";
    drip.ChunkIntervalMs = 100;
    LoopbackHttpServer::Response endless;
    // Sixteen chunks of 64 KiB make exactly the 1 MiB limit, so the next one goes over it.
    endless.Chunk = QByteArray(64 * 1024, 'z');
    LoopbackHttpServer::Response announced;
    announced.Body = QByteArray(3 * 1024 * 1024, 'a');
    const QString stalled = QStringLiteral("Serwer przesyła dane zbyt wolno albo przestał je przesyłać.");
    const QString tooLarge = QStringLiteral("Plik jest większy niż 1 MB.");
    // a short stall window shows a stall quickly; the servers that do send get a long one, so that
    // a busy machine cannot make them look stalled before the size limit is reached
    struct Case {
        const char *what;
        LoopbackHttpServer::Response response;
        QString reason;
        int stallWindowMs;
    };
    const std::vector<Case> cases = {
        {"silent", silent, stalled, 400},
        {"a byte every 100 ms", drip, stalled, 400},
        {"without end", endless, tooLarge, 4000},
        {"a length above the limit", announced, tooLarge, 4000},
    };
    FormDokumentyDownload->MinBytesPerTimeout = 100;
    FormDokumentyDownload->MaxFileBytes = 1024 * 1024;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FormDokumentyDownload->TransferTimeoutMs = c.stallWindowMs;
        // Gives each case its own address, with spaces replaced: "without end" becomes
        // /without_end.pdf.
        const QByteArray target = "/" + QByteArray(c.what).replace(' ', '_') + ".pdf";
        server_.on(target, [&c](const LoopbackHttpServer::Request &) { return c.response; });
        const QString link = server_.url(QString::fromLatin1(target));
        const QString next = server_.url(QStringLiteral("/next.pdf"));
        setDocuments(100001, {link, next});
        const QStringList mediaBefore = mediaFiles();
        // Messages add up over the cases, so they are cleared to leave just those of the coming
        // run.
        prompt_->clear();

        QElapsedTimer clock;
        clock.start();
        download();

        // Well above both stall windows, 400 and 4000 ms, so a slow machine passes and a transfer
        // that is never cut off fails.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(prompt_->texts(), QStringList{kErrorHead + link + QStringLiteral("\n\n") + c.reason});
        EXPECT_EQ(documentPaths(100001), (QStringList{link, next}));
        EXPECT_EQ(mediaFiles(), mediaBefore);
        EXPECT_FALSE(gCatalogue->IsModified());
        // The requests are not cleared between cases, so this also covers the cases already run.
        EXPECT_FALSE(server_.targets().contains("/next.pdf"));
    }
}

// The target cannot take the file: said as a write failure, with its reason, and nothing kept.
// A disk that fills up half-way (a file-size limit stands in for it):
TEST_F(DocumentDownloadTest, AFullDiskIsReportedAsAWriteFailure)
{
    server_.serve("/big.pdf", QByteArray(256 * 1024, 'b'));
    const QString link = server_.url(QStringLiteral("/big.pdf"));
    setDocuments(100001, {link});
    const QStringList mediaBefore = mediaFiles();

    // The body is 256 KiB and the limit 64 KiB, so the write breaks part-way through the file. The
    // modified flag is read while the limit is still in force.
    EXPECT_FALSE(TestEnv::writeWithFileSizeLimit(64 * 1024, [this] {
        download();
        return gCatalogue->IsModified();
    }));
    ASSERT_EQ(prompt_->texts().size(), 1);
    const QString head = QStringLiteral("Nie udało się zapisać pobranego pliku: ") + link + QStringLiteral("\n\n");
    EXPECT_TRUE(prompt_->texts().front().startsWith(head)) << prompt_->texts().front().toStdString();
    // The wording of the reason is left open, so only its presence is checked: more than ten
    // characters after the fixed text.
    EXPECT_GT(prompt_->texts().front().size(), head.size() + 10) << "no reason given";
    EXPECT_EQ(server_.requests().size(), 1);
    EXPECT_EQ(documentPaths(100001), QStringList{link});
    EXPECT_EQ(mediaFiles(), mediaBefore);
}

// and a "Multimedia" folder that cannot be written, where nothing is even asked of the server:
TEST_F(DocumentDownloadTest, AReadOnlyFolderIsReportedAsAWriteFailure)
{
    server_.serve("/a.pdf", "bytes");
    const QString link = server_.url(QStringLiteral("/a.pdf"));
    setDocuments(100001, {link});
    {
        ReadOnlyFolder readOnly(media());
        // Permission bits do not bind every user; root, for one, can still write. The test is then
        // skipped, as the failure it needs cannot be produced.
        if (readOnly.writable())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        download();
    }
    ASSERT_EQ(prompt_->texts().size(), 1);
    const QString head = QStringLiteral("Nie udało się zapisać pobranego pliku: ") + link + QStringLiteral("\n\n");
    EXPECT_TRUE(prompt_->texts().front().startsWith(head)) << prompt_->texts().front().toStdString();
    EXPECT_GT(prompt_->texts().front().size(), head.size() + 10) << "no reason given";
    EXPECT_TRUE(server_.requests().isEmpty());
    EXPECT_EQ(documentPaths(100001), QStringList{link});
    EXPECT_FALSE(gCatalogue->IsModified());
}

// The first object has two links and the second has one, so the test sees Stop end both the
// current object and the whole run.
TEST_F(DocumentDownloadTest, StopEndsTheTransferAtOnceAndKeepsNothingOfIt)
{
    QPushButton *stop = nullptr;
    bool stopWasEnabled = false;
    LoopbackHttpServer::Response drip;
    drip.Chunk = QByteArray(100, 'd');
    drip.ChunkIntervalMs = 20;
    server_.on("/one.pdf", [&](const LoopbackHttpServer::Request &) {
        // the user presses "Zatrzymaj" while the file comes in
        stopWasEnabled = stop && stop->isEnabled();
        // The timer is tied to the button, so the click is dropped if the button is destroyed
        // first. After 300 ms, at 100 bytes every 20 ms, roughly 1500 bytes are on their way, so
        // the stop falls in the middle of a transfer.
        QTimer::singleShot(300, stop, [stop] { stop->click(); });
        return drip;
    });
    server_.serve("/two.pdf", "two");
    const QString one = server_.url(QStringLiteral("/one.pdf"));
    const QString two = server_.url(QStringLiteral("/two.pdf"));
    setDocuments(100001, {one, two});
    setDocuments(100002, {two});
    // One minute, so the stall check cannot end the transfer. A run that finishes within the five
    // seconds allowed below was ended by the button.
    FormDokumentyDownload->TransferTimeoutMs = 60000;
    const QStringList mediaBefore = mediaFiles();

    QElapsedTimer clock;
    bool startEnabled = false;
    download([&](QDialog *dialog) {
        stop = child<QPushButton>(dialog, "BitBtnZatrzymaj");
        clock.start();
    },
             [&](QDialog *dialog) { startEnabled = child<QPushButton>(dialog, "BitBtnStart")->isEnabled(); });

    EXPECT_TRUE(stopWasEnabled);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(startEnabled);
    EXPECT_FALSE(FormDokumentyDownload->Downloading);
    EXPECT_EQ(documentPaths(100001), (QStringList{one, two}));
    EXPECT_EQ(documentPaths(100002), QStringList{two});
    EXPECT_EQ(server_.targets(), QList<QByteArray>{"/one.pdf"});
    EXPECT_EQ(mediaFiles(), mediaBefore);
    // Stopping is the user's choice and not an error, so no message is expected.
    EXPECT_TRUE(prompt_->texts().isEmpty());
    EXPECT_FALSE(gCatalogue->IsModified());
}

// The server's handler runs while the download waits for its reply, which makes it the place to
// try closing in the middle of a run. Whether the dialog is still visible must be noted there,
// before the run ends.
TEST_F(DocumentDownloadTest, ClosingDuringARunIsRefusedByEveryWayOfClosing)
{
    QDialog *shown = nullptr;
    bool stillOpen = false;
    server_.on("/one.pdf", [&](const LoopbackHttpServer::Request &) {
        // mid-run: the bars and the current object and link
        keepScreenshot(shown, QStringLiteral("UDokumentyDownload"));
        click(shown, "BitBtn2");
        QTest::keyClick(shown, Qt::Key_Escape);
        shown->close();
        stillOpen = shown->isVisible();
        LoopbackHttpServer::Response response;
        response.Body = "one";
        return response;
    });
    setDocuments(100001, {server_.url(QStringLiteral("/one.pdf"))});

    bool openAfterRun = false;
    download([&](QDialog *dialog) { shown = dialog; },
             [&](QDialog *dialog) { openAfterRun = dialog->isVisible(); });

    EXPECT_TRUE(stillOpen);
    // A refused close must not be remembered and carried out once the run is over.
    EXPECT_TRUE(openAfterRun);
    // One message for each attempt: the button, Escape and close().
    EXPECT_EQ(prompt_->texts(), QStringList(3, TFormDokumentyDownload::kBusyText));
    EXPECT_TRUE(isGuidName(documentPaths(100001).value(0), QStringLiteral(".pdf")));
}

TEST_F(DocumentDownloadTest, NoListedObjectsEndsTheRunAtOnce)
{
    // The link is put on an object that the ARCH list is not expected to show, so a run that went
    // through the whole catalogue would send a request and fail the test.
    showModule(QStringLiteral("ARCH"));
    setDocuments(100001, {server_.url(QStringLiteral("/a.pdf"))});
    // Starts as "x", so an empty value afterwards must have come from the label.
    QString objectLabel = QStringLiteral("x");
    download({}, [&](QDialog *dialog) { objectLabel = child<QLabel>(dialog, "LabelMon")->text(); });
    EXPECT_TRUE(server_.requests().isEmpty());
    EXPECT_TRUE(objectLabel.isEmpty());
    EXPECT_TRUE(prompt_->texts().isEmpty());
    EXPECT_FALSE(gCatalogue->IsModified());
}

TEST_F(DocumentDownloadTest, AFolderThatCannotBeMadeStartsNoRun)
{
    const QString file = path(QStringLiteral("plik"));
    WriteTextFile(file, "not a folder");
    // A folder cannot be made beneath a plain file, whatever the user's rights, so unlike the
    // read-only test this one needs no skip.
    const QString folder = file + QStringLiteral("/pobrane");
    setDocuments(100001, {server_.url(QStringLiteral("/a.pdf"))});
    // The folder is typed in the step before Start, since the run takes its target from the box.
    download([&](QDialog *dialog) { child<QLineEdit>(dialog, "AdvDirectoryEditFolder")->setText(folder); });
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Nie można utworzyć folderu [") + folder + u']'});
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(DocumentDownloadTest, AnEmptyFolderBoxShowsTheMultimediaFolder)
{
    QString shownFolder;
    // Uses runDialog directly because Start is not to be pressed. The text is copied out while the
    // dialog is at hand.
    runDialog("Pobierzplikiodnonikwdolokalnegofolderu1", [&](QDialog *dialog) {
        shownFolder = child<QLineEdit>(dialog, "AdvDirectoryEditFolder")->text();
    });
    EXPECT_EQ(shownFolder, gMultimediaFolder);
}
