// The browser of the details panel and the links of its page.
#include "shell/SzczegolyPanel.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "editors/UPwiekszenie.h"
#include "platform/Shell.h"

#include <QDir>
#include <QTextDocument>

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

TSzczegolyPanel::TSzczegolyPanel(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("CppWebBrowser1"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TSzczegolyPanel::OpenLink);
}

void TSzczegolyPanel::ShowObject(int objectId)
{
    m_currentObjectId = objectId;
    if (!Enabled)
        return;
    QString html;
    QString error;
    ::BuildDetailsPage(DetailsTemplatePath(FindObject(objectId) != nullptr), QStringLiteral("details"), objectId,
                       &html, &error);
    if (html.isEmpty() && !error.isEmpty())
        html = QLatin1String("<p>") + error.toHtmlEscaped() + QLatin1String("</p>");
    // Every page names its pictures img_1.jpeg, img_2.jpeg, ...: the document must forget the
    // pictures it loaded for the previous page, or it shows them again.
    document()->clear();
    document()->setBaseUrl(QUrl::fromLocalFile(gReportsFolder));
    setHtml(html);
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
