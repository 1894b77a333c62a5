#pragma once
// The details panel: the selected object as a small page filled from an HTML template of the
// program's "Reports" folder, and the browser that shows it and handles clicks in it.

#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <memory>
#include <vector>

class TObiektSK;
class TPictureLoader;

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

// A picture of the page: the picture's file and the name of its copy in gReportsFolder
// ("img_1.jpeg", "img_2.jpeg", ...), which the page names bare.
struct TDetailsPictureCopy {
    QString Source;
    QString Name;
};
// The width of the picture copies (never enlarged).
inline constexpr int kDetailsPictureWidth = 200;

// Fills the template for the object (null: nothing selected); copies gets the picture copies the
// page names, which are not made.
QString FillDetailsPage(const QString &templateText, const TObiektSK *object,
                        std::vector<TDetailsPictureCopy> &copies);
// The same, with the copies made at once.
QString FillDetailsTemplate(const QString &templateText, const TObiektSK *object);
// Writes a copy into folder: from the picture when given (already scaled to the page's width,
// upright; a null one is a picture that could not be read), else scaled from its file. The old
// copy goes first, so a picture that cannot be scaled leaves none.
bool WriteDetailsPictureCopy(const QString &folder, const TDetailsPictureCopy &copy, const QImage *picture = nullptr);

// The template's text (UTF-8); false, with a Polish message in error, when it cannot be read.
bool ReadDetailsTemplate(const QString &templatePath, QString &text, QString *error);

// Reads the template (UTF-8), fills it for the object with the id (none: -1 or an id no object
// has) and writes the page as gReportsFolder + baseName + ".html" (UTF-8). Returns the path
// written; "" when the template could not be read or the page could not be written, with a
// Polish message in error. The page, when it was made, goes to html either way.
QString BuildDetailsPage(const QString &templatePath, const QString &baseName, int objectId,
                         QString *html = nullptr, QString *error = nullptr);

// ---------------------------------------------------------------------------------------------
// The browser of the panel. Links never navigate: documents and web addresses go to the Shell,
// pictures to the picture viewer.
//
// A page shows at once: its pictures are decoded off the window thread at the page's size and
// come in as they are ready (a photo never holds up the selection), and the page and its picture
// copies are written to gReportsFolder by a thread of their own. A newer page drops what an older
// one still had to do.

class TSzczegolyPanel : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TSzczegolyPanel(QWidget *parent = nullptr);
    ~TSzczegolyPanel() override;

    // Mirrors the main window's "Pokaż panel Szczegóły"; while false no page is built.
    bool Enabled = true;

    // Builds "details.html" for the object (-1: nothing selected) and shows it. Remembers the id
    // for the clicks even while disabled.
    void ShowObject(int objectId);
    int CurrentObjectId() const { return m_currentObjectId; }

    // The page of the object shown, under another output name (the share command), written
    // whole before it returns; "" while disabled or when the page could not be made.
    QString BuildDetailsPage(const QString &templatePath, const QString &baseName) const;

    // What a click on the link does; anchorClicked lands here.
    void OpenLink(const QUrl &url);

    // True once every picture of the last page built is in (or known to be missing) and the page
    // and its copies are on disk.
    bool IsSettled() const;

signals:
    // The page shown has been written, with its picture copies, as path.
    void PageWritten(const QString &path);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void ShowPicture(const QString &path);
    // A picture of the page came in: shown, and the files written once all are in.
    void PictureLoaded(const QString &path);
    // The picture copy of the page with that file name; null for another name.
    const TDetailsPictureCopy *CopyNamed(const QUrl &url) const;
    bool AllPicturesSettled() const;
    void WritePageFiles();

    int m_currentObjectId = -1;
    TPictureLoader *m_pictures = nullptr;
    // the page shown: its text, where it goes, the copies it names
    QString m_pageHtml;
    QString m_pagePath;
    std::vector<TDetailsPictureCopy> m_copies;
    bool m_filesQueued = true;
    struct Writer;
    std::unique_ptr<Writer> m_writer;
};
