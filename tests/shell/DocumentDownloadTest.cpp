// "Pobieranie dokumentów" against a loopback server: which links are fetched, how they are
// stored, and how a failed, stalled, stopped or closed run ends.
#include "HiddenCommandsFixture.h"

namespace {

const QString kErrorHead = QStringLiteral("Wystąpił błąd podczas pobierania pliku: ");
const QString kErrorTail = QStringLiteral("\n\nPopraw adres URL i rozpocznij pobieranie ponownie.");

} // namespace

class DocumentDownloadTest : public HiddenCommandsTest
{
protected:
    void SetUp() override
    {
        HiddenCommandsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
        ASSERT_NE(FormDokumentyDownload, nullptr);
        FormDokumentyDownload->TransferTimeoutMs = 2000;
    }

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
            if (before)
                before(dialog);
            click(dialog, "BitBtnStart");
            if (after)
                after(dialog);
        });
    }

    QStringList mediaFiles() const { return FilesIn(media()); }

    LoopbackHttpServer server_;
};

TEST_F(DocumentDownloadTest, FetchesOnlyHttpLinksOfTheKnownKindsAndStoresThemUnderNewNames)
{
    server_.serve("/a.PDF", "%PDF served bytes");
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
        EXPECT_EQ(ReadTextFile(media() + documents[i].Path.mid(1)), links[i].bytes);
    }
    EXPECT_EQ(server_.targets(), (QList<QByteArray>{"/a.PDF", "/r.jpg", "/b.jpg"}));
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

TEST_F(DocumentDownloadTest, AStalledServerEndsTheRunAfterTheTimeout)
{
    server_.on("/slow.pdf", [](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Response none;
        none.Stall = true;
        return none;
    });
    const QString link = server_.url(QStringLiteral("/slow.pdf"));
    setDocuments(100001, {link});
    FormDokumentyDownload->TransferTimeoutMs = 300;
    const QStringList mediaBefore = mediaFiles();

    download();

    EXPECT_EQ(prompt_->texts(), QStringList{kErrorHead + link + kErrorTail});
    EXPECT_EQ(documentPaths(100001), QStringList{link});
    EXPECT_EQ(mediaFiles(), mediaBefore);
    EXPECT_FALSE(gCatalogue->IsModified());
}

TEST_F(DocumentDownloadTest, StopDuringATransferLetsThatFileFinishAndStartsNoOther)
{
    QPushButton *stop = nullptr;
    bool stopWasEnabled = false;
    server_.on("/one.pdf", [&](const LoopbackHttpServer::Request &) {
        // the user presses "Zatrzymaj" while the file comes in
        stopWasEnabled = stop && stop->isEnabled();
        if (stop)
            stop->click();
        LoopbackHttpServer::Response response;
        response.Body = "one";
        return response;
    });
    server_.serve("/two.pdf", "two");
    setDocuments(100001, {server_.url(QStringLiteral("/one.pdf")), server_.url(QStringLiteral("/two.pdf"))});
    setDocuments(100002, {server_.url(QStringLiteral("/two.pdf"))});

    download([&](QDialog *dialog) { stop = child<QPushButton>(dialog, "BitBtnZatrzymaj"); });

    EXPECT_TRUE(stopWasEnabled);
    EXPECT_TRUE(isGuidName(documentPaths(100001).value(0), QStringLiteral(".pdf")));
    EXPECT_EQ(documentPaths(100001).value(1), server_.url(QStringLiteral("/two.pdf")));
    EXPECT_EQ(documentPaths(100002), QStringList{server_.url(QStringLiteral("/two.pdf"))});
    EXPECT_EQ(server_.targets(), QList<QByteArray>{"/one.pdf"});
    EXPECT_TRUE(prompt_->texts().isEmpty());
}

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
    EXPECT_TRUE(openAfterRun);
    EXPECT_EQ(prompt_->texts(), QStringList(3, TFormDokumentyDownload::kBusyText));
    EXPECT_TRUE(isGuidName(documentPaths(100001).value(0), QStringLiteral(".pdf")));
}

TEST_F(DocumentDownloadTest, NoListedObjectsEndsTheRunAtOnce)
{
    showModule(QStringLiteral("ARCH"));
    setDocuments(100001, {server_.url(QStringLiteral("/a.pdf"))});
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
    const QString folder = file + QStringLiteral("/pobrane");
    setDocuments(100001, {server_.url(QStringLiteral("/a.pdf"))});
    download([&](QDialog *dialog) { child<QLineEdit>(dialog, "AdvDirectoryEditFolder")->setText(folder); });
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Nie można utworzyć folderu [") + folder + u']'});
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(DocumentDownloadTest, AnEmptyFolderBoxShowsTheMultimediaFolder)
{
    QString shownFolder;
    runDialog("Pobierzplikiodnonikwdolokalnegofolderu1", [&](QDialog *dialog) {
        shownFolder = child<QLineEdit>(dialog, "AdvDirectoryEditFolder")->text();
    });
    EXPECT_EQ(shownFolder, gMultimediaFolder);
}
