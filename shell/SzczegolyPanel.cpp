// The browser of the details panel and the links of its page.
#include "shell/SzczegolyPanel.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "editors/UPwiekszenie.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "widgets/PictureLoader.h"

#include <QDir>
#include <QHash>
#include <QTextDocument>
#include <QThreadPool>

#include <atomic>

namespace {

TObiektSK *FindObject(int id)
{
    return gCatalogue && id >= 0 ? gCatalogue->Objects->FindByID(id) : nullptr;
}

// The text after the last "/" of a link's path: the link itself for the page's own links, which
// hold no "/" once encoded.
QString LastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString EncodeDetailsLink(const QLatin1String &prefix, const QString &path)
{
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

bool DecodeDetailsLink(const QString &link, const QLatin1String &prefix, QString &path)
{
    if (!link.startsWith(prefix))
        return false;
    path = QUrl::fromPercentEncoding(link.mid(prefix.size()).toUtf8());
    return true;
}

namespace {

// The box the page's pictures are fitted into: the copies' width, any height.
const QSize kPagePictureBox(kDetailsPictureWidth, 0);

} // namespace

// The thread that writes the pages and their copies, and the serial number of the page shown: a
// job of an older page stops at its next file.
struct TSzczegolyPanel::Writer {
    QThreadPool Pool;
    std::shared_ptr<std::atomic<quint64>> Shown = std::make_shared<std::atomic<quint64>>(0);
    quint64 Written = 0;
    // the placeholder sizes the pictures that were not in yet were laid out with
    QHash<QString, QSize> Placeholders;

    Writer() { Pool.setMaxThreadCount(1); }
};

TSzczegolyPanel::TSzczegolyPanel(QWidget *parent)
    : QTextBrowser(parent), m_pictures(new TPictureLoader(2, this)), m_writer(std::make_unique<Writer>())
{
    setObjectName(QStringLiteral("CppWebBrowser1"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TSzczegolyPanel::OpenLink);
    connect(m_pictures, &TPictureLoader::Loaded, this, &TSzczegolyPanel::PictureLoaded);
}

TSzczegolyPanel::~TSzczegolyPanel()
{
    // the writer's jobs post to this window: none may outlive it
    ++*m_writer->Shown;
    m_writer->Pool.clear();
    m_writer->Pool.waitForDone();
}

void TSzczegolyPanel::ShowObject(int objectId)
{
    m_currentObjectId = objectId;
    if (!Enabled)
        return;
    // what the page before still had to decode or write is dropped
    const quint64 serial = ++*m_writer->Shown;
    m_pictures->DropPending();
    m_writer->Placeholders.clear();

    const TObiektSK *object = FindObject(objectId);
    QString templateText;
    QString error;
    QString html;
    if (ReadDetailsTemplate(DetailsTemplatePath(object != nullptr), templateText, &error)) {
        m_pageHtml = FillDetailsPage(templateText, object, m_copies);
        m_pagePath = gReportsFolder + QStringLiteral("details.html");
        m_filesQueued = false;
        html = m_pageHtml;
    } else {
        // nothing is written: the panel says why
        m_copies.clear();
        m_filesQueued = true;
        m_writer->Written = serial;
        html = QLatin1String("<p>") + error.toHtmlEscaped() + QLatin1String("</p>");
    }
    // Every page names its pictures img_1.jpeg, img_2.jpeg, ...: the document must forget the
    // pictures it had for the previous page, or it shows them again.
    document()->clear();
    document()->setBaseUrl(QUrl::fromLocalFile(gReportsFolder));
    // pictures decoded before are there at once; the others are asked for
    for (const TDetailsPictureCopy &copy : m_copies) {
        const TPictureLoader::Result picture = m_pictures->Fitted(copy.Source, kPagePictureBox);
        if (picture.Status == TPictureLoader::State::Ready)
            document()->addResource(QTextDocument::ImageResource, QUrl::fromLocalFile(gReportsFolder + copy.Name),
                                    picture.Picture.Image);
    }
    setHtml(html);
    if (!m_filesQueued && AllPicturesSettled())
        WritePageFiles();
}

const TDetailsPictureCopy *TSzczegolyPanel::CopyNamed(const QUrl &url) const
{
    if (!url.isLocalFile())
        return nullptr;
    const QString path = url.toLocalFile();
    for (const TDetailsPictureCopy &copy : m_copies)
        if (path == gReportsFolder + copy.Name)
            return &copy;
    return nullptr;
}

QVariant TSzczegolyPanel::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QTextBrowser::loadResource(type, name);
    const TDetailsPictureCopy *copy = CopyNamed(name);
    if (!copy)
        return QTextBrowser::loadResource(type, name);
    // never the copy on disk: it may still be the previous object's
    const TPictureLoader::Result picture = m_pictures->Fitted(copy->Source, kPagePictureBox);
    if (picture.Status == TPictureLoader::State::Ready)
        return picture.Picture.Image;
    if (picture.Status == TPictureLoader::State::Failed)
        return QVariant();
    // the picture's place is held at its size (read from its header) until it comes
    const QSize size = FitPictureSize(CachedPictureHeader(copy->Source).Upright(), kPagePictureBox);
    if (!size.isValid() || size.isEmpty())
        return QVariant();
    QImage placeholder(size, QImage::Format_ARGB32_Premultiplied);
    placeholder.fill(Qt::transparent);
    m_writer->Placeholders.insert(copy->Name, size);
    return placeholder;
}

void TSzczegolyPanel::PictureLoaded(const QString &path)
{
    bool relayout = false;
    bool repaint = false;
    for (const TDetailsPictureCopy &copy : m_copies) {
        if (copy.Source != path)
            continue;
        const TPictureLoader::Result picture = m_pictures->Fitted(copy.Source, kPagePictureBox);
        if (picture.Status != TPictureLoader::State::Ready)
            continue;
        document()->addResource(QTextDocument::ImageResource, QUrl::fromLocalFile(gReportsFolder + copy.Name),
                                picture.Picture.Image);
        repaint = true;
        if (m_writer->Placeholders.value(copy.Name) != picture.Picture.Image.size())
            relayout = true;
    }
    if (relayout)
        document()->markContentsDirty(0, document()->characterCount());
    if (repaint)
        viewport()->update();
    if (!m_filesQueued && AllPicturesSettled())
        WritePageFiles();
}

bool TSzczegolyPanel::AllPicturesSettled() const
{
    for (const TDetailsPictureCopy &copy : m_copies)
        if (m_pictures->Fitted(copy.Source, kPagePictureBox).Status == TPictureLoader::State::Pending)
            return false;
    return true;
}

void TSzczegolyPanel::WritePageFiles()
{
    m_filesQueued = true;
    const quint64 serial = *m_writer->Shown;
    std::vector<std::pair<TDetailsPictureCopy, QImage>> pictures;
    for (const TDetailsPictureCopy &copy : m_copies)
        pictures.emplace_back(copy, m_pictures->Fitted(copy.Source, kPagePictureBox).Picture.Image);
    m_writer->Pool.start([this, shown = m_writer->Shown, serial, folder = gReportsFolder, path = m_pagePath,
                          page = m_pageHtml.toUtf8(), pictures = std::move(pictures)] {
        QDir().mkpath(folder);
        for (const auto &[copy, image] : pictures) {
            if (*shown != serial)
                return;
            WriteDetailsPictureCopy(folder, copy, &image);
        }
        if (*shown != serial)
            return;
        // a page that cannot be written leaves the one before; the panel shows the page anyway
        SafeFile::WriteAll(path, page);
        QMetaObject::invokeMethod(
            this,
            [this, serial, path] {
                if (*m_writer->Shown != serial)
                    return;
                m_writer->Written = serial;
                emit PageWritten(path);
            },
            Qt::QueuedConnection);
    });
}

bool TSzczegolyPanel::IsSettled() const
{
    return m_writer->Written == *m_writer->Shown;
}

QString TSzczegolyPanel::BuildDetailsPage(const QString &templatePath, const QString &baseName) const
{
    if (!Enabled)
        return QString();
    return ::BuildDetailsPage(templatePath, baseName, m_currentObjectId);
}

void TSzczegolyPanel::OpenLink(const QUrl &url)
{
    if (url.isEmpty())
        return;
    // web addresses (and mail links) go out whole
    if (!url.scheme().isEmpty() && !url.isLocalFile()) {
        Shell::openOrTell(url.toString());
        return;
    }
    if (url.isLocalFile()) {
        Shell::openOrTell(url.toLocalFile());
        return;
    }

    const QString name = LastComponent(url.path(QUrl::FullyEncoded));
    QString path;
    if (DecodeDetailsLink(name, kDocumentLinkPrefix, path)) {
        Shell::openOrTell(path);
        return;
    }
    if (DecodeDetailsLink(name, kPictureLinkPrefix, path)) {
        ShowPicture(path);
        return;
    }
    if (name.isEmpty()) {
        if (url.hasFragment())
            scrollToAnchor(url.fragment());
        return;
    }
    if (name == QLatin1String("details.html"))
        return;
    // any other link of a template points beside the page
    Shell::openOrTell(QDir(gReportsFolder).absoluteFilePath(url.path(QUrl::FullyDecoded)));
}

void TSzczegolyPanel::ShowPicture(const QString &path)
{
    const TObiektSK *object = FindObject(m_currentObjectId);
    if (!object)
        return;
    if (!FormPwiekszenie) {
        Shell::openOrTell(path);
        return;
    }
    FormPwiekszenie->AddPicture(true, QString(), false);
    for (const TPlikM &picture : object->Pictures) {
        const QString resolved = ResolveMediaPath(picture.Path, true);
        // file names differ by case on this system
        FormPwiekszenie->AddPicture(false, resolved, resolved == path);
    }
    if (FormPwiekszenie->Prepare(object->GetRawValue(FixedAttr::Nazwa), QString())) {
        FormPwiekszenie->ShowFor(this);
    } else {
        Shell::openOrTell(path);
    }
}
