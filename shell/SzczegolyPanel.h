#pragma once
// The details panel: the selected object as a small page filled from an HTML template of the
// program's "Reports" folder, and the browser that shows it and handles clicks in it.

#include <QString>
#include <QTextBrowser>
#include <QUrl>

class TObiektSK;

// ---------------------------------------------------------------------------------------------
// Links inside the page. A local path travels percent-encoded behind its prefix, so that blanks,
// "#", "%", ":" and letters beyond ASCII survive the browser, and nothing is ever cut off.

inline constexpr QLatin1String kDocumentLinkPrefix("lf_");
inline constexpr QLatin1String kPictureLinkPrefix("zw_");

QString EncodeDetailsLink(const QLatin1String &prefix, const QString &path);
// The path carried by a link made by EncodeDetailsLink; false when the link has another prefix.
bool DecodeDetailsLink(const QString &link, const QLatin1String &prefix, QString &path);

// A stored document path that names a web address (not a file of the media folder).
bool IsWebLink(const QString &storedPath);

// ---------------------------------------------------------------------------------------------
// The page.

// "Reports/detail_user.html" of the program folder when it exists, else "Reports/detail.html";
// "Reports/empty.html" when nothing is selected.
QString DetailsTemplatePath(bool objectSelected);

// Fills the template for the object (null: nothing selected). The object's pictures are scaled
// into gReportsFolder as "img_1.jpeg", "img_2.jpeg", ..., which the page names by their bare names.
QString FillDetailsTemplate(const QString &templateText, const TObiektSK *object);

// Reads the template (UTF-8), fills it for the object with the id (none: -1 or an id no object
// has) and writes the page as gReportsFolder + baseName + ".html" (UTF-8). Returns the path
// written; "" when the template could not be read or the page could not be written, with a
// Polish message in error. The page, when it was made, goes to html either way.
QString BuildDetailsPage(const QString &templatePath, const QString &baseName, int objectId,
                         QString *html = nullptr, QString *error = nullptr);

// ---------------------------------------------------------------------------------------------
// The browser of the panel. Links never navigate: documents and web addresses go to the Shell,
// pictures to the picture viewer.

class TSzczegolyPanel : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TSzczegolyPanel(QWidget *parent = nullptr);

    // Mirrors the main window's "Pokaż panel Szczegóły"; while false no page is built.
    bool Enabled = true;

    // Builds "details.html" for the object (-1: nothing selected) and shows it. Remembers the id
    // for the clicks even while disabled.
    void ShowObject(int objectId);
    int CurrentObjectId() const { return m_currentObjectId; }

    // The page of the object shown, under another output name (the share command); "" while
    // disabled or when the page could not be made.
    QString BuildDetailsPage(const QString &templatePath, const QString &baseName) const;

    // What a click on the link does; anchorClicked lands here.
    void OpenLink(const QUrl &url);

private:
    void ShowPicture(const QString &path);

    int m_currentObjectId = -1;
};
