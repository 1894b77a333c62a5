/*
 * Runs the details panel over objects and pictures made in a temporary catalogue and checks what
 * the page shows, which files it leaves in the reports folder and where its links lead. Links are
 * followed either by a real mouse click at a point worked out from the laid-out document, or by
 * handing an address straight to the panel. An opened target ends up in the recording shell or in
 * the picture viewer, which the panel finds through the global FormPwiekszenie. That global points
 * at a local object during a test, so it is set before the click and cleared before the test ends.
 * Pictures arrive after the text, so the picture tests wait with Settled before they look at
 * pixels or files.
 */
#include "SzczegolyPanelFixture.h"

#include "bench/support/PhotoGenerator.h"

#include "editors/UPwiekszenie.h"
#include "shell/SzczegolyPanel.h"
#include "support/RecordingShell.h"

#include <QImageReader>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace {

// Where the first link whose target starts with the prefix sits in the browser's viewport.
QPoint LinkPoint(TSzczegolyPanel &panel, const QString &prefix)
{
    // Walks the document block by block and fragment by fragment, so the first match in reading
    // order wins. The result depends on the current layout and scroll position, so it is good only
    // for a click made right away.
    QTextDocument *document = panel.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || !fragment.charFormat().anchorHref().startsWith(prefix))
                continue;
            // cursorRect gives the caret's place in viewport coordinates. The carets before and
            // after one character bound it, so with left edges at 40 and 48 the point lies at x =
            // 44, inside the link and not on its border.
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            const QRect before = panel.cursorRect(cursor);
            cursor.setPosition(fragment.position() + 1);
            const QRect after = panel.cursorRect(cursor);
            // the middle of the first character (or picture) of the link
            return QPoint((before.left() + after.left()) / 2, before.center().y());
        }
    }
    // No fragment matched. A negative point lies outside the viewport, so callers can tell it from
    // a real place.
    return QPoint(-1, -1);
}

// The assertion leaves only this helper, and the calling test runs on. Its later expectations then
// fail as well, because nothing was opened.
void Click(TSzczegolyPanel &panel, const QString &prefix)
{
    const QPoint point = LinkPoint(panel, prefix);
    ASSERT_NE(point, QPoint(-1, -1)) << "no link " << prefix.toStdString();
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

// A path of about 700 characters with blanks, "#", "%", ":" and Polish letters in every folder.
QString LongPath(const QString &root)
{
    // The part has 39 characters and its first 30 are repeated, so with the digit and the slash
    // each folder adds 71 and ten folders add 710, whatever the root's length. The digit also
    // keeps a folder name from ending in a blank.
    const QString part = QStringLiteral("Zbiór #1 ze 100% zł: ĄĘŁŃÓŚŹŻ ąęłńóśźż ");
    QString path = root;
    for (int folder = 0; folder < 10; ++folder)
        path += part + part.left(30) + QString::number(folder) + QLatin1Char('/');
    return path + QStringLiteral("umowa #2 (100%) źródło.pdf");
}

} // namespace

// Checks the codec alone first, in both directions and for both prefixes, and then the same path
// through a page built from a template and a real click.
TEST_F(SzczegolyPanelTest, LinkCodecCarriesLongPathsWhole)
{
    const QString path = LongPath(m_rootPath);
    ASSERT_GE(path.size(), 700);

    for (const QLatin1String &prefix : {kDocumentLinkPrefix, kPictureLinkPrefix}) {
        const QString link = EncodeDetailsLink(prefix, path);
        EXPECT_TRUE(link.startsWith(prefix));
        // nothing the browser would take as a folder, a fragment or the end of an attribute
        for (const QChar c : {QChar('/'), QChar('#'), QChar(' '), QChar(':'), QChar('"'), QChar('&'), QChar('\\')})
            EXPECT_FALSE(link.contains(c)) << QString(c).toStdString();
        // One variable takes both decodings, so the returned flag is asserted each time before the
        // text is compared.
        QString decoded;
        ASSERT_TRUE(DecodeDetailsLink(link, prefix, decoded));
        EXPECT_EQ(decoded, path);
        // and the same after the trip through the address the browser reports
        ASSERT_TRUE(DecodeDetailsLink(QUrl(link).path(QUrl::FullyEncoded), prefix, decoded));
        EXPECT_EQ(decoded, path);
    }
    // A link decodes only under the prefix it was made with. Otherwise a picture link could be
    // taken for a document.
    QString other;
    EXPECT_FALSE(DecodeDetailsLink(EncodeDetailsLink(kPictureLinkPrefix, path), kDocumentLinkPrefix, other));

    // a click on the document in the page opens the whole path
    ASSERT_TRUE(QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/')))));
    WriteFile(path, "%PDF-1.4\n");
    // A minimal template holding just the attribute table is enough here, as the document's link
    // is expected to appear in it.
    WriteFile(gProgramFolder + QStringLiteral("Reports/detail.html"), "<table><#ATTRIBUTES></table>");
    AddModule(QStringLiteral("MON"), true);
    TObiektSK *object = AddObject(QStringLiteral("MON"), QStringLiteral("Długa ścieżka"));
    object->Documents.push_back({path, QStringLiteral("Umowa"), QString()});

    // The shell is not passed to the panel, yet the opening is read from it, so it has to be alive
    // before the click.
    RecordingShell shell;
    TSzczegolyPanel panel;
    // The click needs a laid-out page: the size and the show come first, then the object, and
    // LinkPoint measures the result.
    panel.resize(600, 400);
    panel.show();
    panel.ShowObject(object->ID);
    Click(panel, kDocumentLinkPrefix);
    EXPECT_EQ(shell.opened(), QStringList{path});
}

// Feeds addresses directly to OpenLink, so each kind of target is checked without a template, a
// layout or a mouse.
TEST_F(SzczegolyPanelTest, LinksGoToTheShellOrTheViewer)
{
    AddModule(QStringLiteral("MON"), true);
    TObiektSK *object = AddObject(QStringLiteral("MON"), QStringLiteral("Moneta z trzema zdjęciami"));
    const QString second = m_rootPath + QStringLiteral("Rewers.png");
    object->Pictures = {
        {QStringLiteral("#awers.png"), QString(), QString()},
        {second, QString(), QString()},
        {m_rootPath + QStringLiteral("rewers.png"), QString(), QString()}, // differs only by case
    };
    TObiektSK *bare = AddObject(QStringLiteral("MON"), QStringLiteral("Bez zdjęć"));

    RecordingShell shell;
    TFormPwiekszenie viewer;
    TSzczegolyPanel panel;
    // A disabled panel still takes over the object's ID from ShowObject, and that is how OpenLink
    // knows whose pictures to hand to the viewer.
    panel.Enabled = false; // the clicks need no page

    struct Case {
        const char *what;
        QString link;
        int objectId;
        bool withViewer;
        QStringList opened;
        bool viewerShown;
    };
    const QString document = m_rootPath + QStringLiteral("a b/umowa #1.pdf");
    // what the links name is there: a missing file is only told (see LinkTargetsTest)
    QDir().mkpath(m_rootPath + QStringLiteral("a b"));
    WriteFile(document, "%PDF-1.4\n");
    WritePicture(second, Qt::blue);
    QDir().mkpath(gReportsFolder);
    WriteFile(gReportsFolder + QStringLiteral("opis monety.pdf"), "%PDF-1.4\n");
    // The order matters at the end only: the case that opens the viewer comes last, because the
    // viewer's list and index are examined after the loop.
    const Case cases[] = {
        {"document", EncodeDetailsLink(kDocumentLinkPrefix, document), object->ID, true, {document}, false},
        {"web address, whole", QStringLiteral("https://example.com/kat/a?x=1&y=%C4%85#opis"), object->ID, true,
         {QStringLiteral("https://example.com/kat/a?x=1&y=ą#opis")}, false},
        {"mail", QStringLiteral("mailto:kolekcja@example.com"), object->ID, true,
         {QStringLiteral("mailto:kolekcja@example.com")}, false},
        {"the page itself", QStringLiteral("details.html"), object->ID, true, {}, false},
        {"an anchor of the page", QStringLiteral("#gora"), object->ID, true, {}, false},
        {"a file beside the page", QStringLiteral("opis%20monety.pdf"), object->ID, true,
         {gReportsFolder + QStringLiteral("opis monety.pdf")}, false},
        {"picture without a viewer", EncodeDetailsLink(kPictureLinkPrefix, second), object->ID, false, {second}, false},
        {"picture of an object without pictures", EncodeDetailsLink(kPictureLinkPrefix, second), bare->ID, true,
         {second}, false},
        {"picture of no object", EncodeDetailsLink(kPictureLinkPrefix, second), -1, true, {}, false},
        {"picture", EncodeDetailsLink(kPictureLinkPrefix, second), object->ID, true, {}, true},
    };
    for (const Case &c : cases) {
        // Both recorders are reset for each case, so an opening or a visible viewer left by the
        // previous one cannot satisfy this one.
        shell.clear();
        viewer.hide();
        FormPwiekszenie = c.withViewer ? &viewer : nullptr;
        panel.ShowObject(c.objectId);
        panel.OpenLink(QUrl(c.link));
        EXPECT_EQ(shell.opened(), c.opened) << c.what;
        EXPECT_EQ(viewer.isVisible(), c.viewerShown) << c.what;
    }
    // The viewer is a local object, and the global must not outlive it.
    FormPwiekszenie = nullptr;

    // the last click: the viewer got every picture, resolved, with the clicked one current
    const std::vector<QString> expected{gMultimediaFolder + QStringLiteral("awers.png"), second,
                                        m_rootPath + QStringLiteral("rewers.png")};
    // The entry "#awers.png" comes out as "awers.png" in the multimedia folder, while full paths
    // stay as they are. Just "Rewers.png" was written by this test, so entries are listed without
    // regard to whether their files exist.
    EXPECT_EQ(viewer.PicturePaths, expected);
    // "Rewers.png" is entry 1 and "rewers.png" entry 2. The names stay separate, and the clicked
    // one is current.
    EXPECT_EQ(viewer.CurrentIndex, 1);
}

// The whole way of a picture link: the shipped template puts the picture in the page, the mouse
// hits it, and the address with its blank, "#" and "%" must decode to the same file.
TEST_F(SzczegolyPanelTest, ClickOnAPictureOpensTheViewer)
{
    ASSERT_NO_FATAL_FAILURE(InstallShippedTemplates());
    AddModule(QStringLiteral("MON"), true);
    TObiektSK *object = AddObject(QStringLiteral("MON"), QStringLiteral("Moneta"));
    const QString picture = m_rootPath + QStringLiteral("zdjęcie #1 100%.png");
    WritePicture(picture, Qt::darkGreen);
    object->Pictures.push_back({picture, QStringLiteral("Awers"), QString()});

    RecordingShell shell;
    TFormPwiekszenie viewer;
    FormPwiekszenie = &viewer;
    TSzczegolyPanel panel;
    panel.resize(500, 700);
    panel.show();
    panel.ShowObject(object->ID);
    Click(panel, kPictureLinkPrefix);
    FormPwiekszenie = nullptr;

    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.PicturePaths, std::vector<QString>{picture});
    // With a viewer at hand the picture must not go to the shell too.
    EXPECT_TRUE(shell.opened().isEmpty());
}

// Every page names its first picture img_1.jpeg: the second object must not show the first one's.
TEST_F(SzczegolyPanelTest, TheSecondObjectShowsItsOwnPicture)
{
    ASSERT_NO_FATAL_FAILURE(InstallShippedTemplates());
    AddModule(QStringLiteral("MON"), true);
    TObiektSK *red = AddObject(QStringLiteral("MON"), QStringLiteral("Czerwona"));
    WritePicture(m_rootPath + QStringLiteral("czerwony.png"), Qt::red);
    red->Pictures.push_back({m_rootPath + QStringLiteral("czerwony.png"), QString(), QString()});
    TObiektSK *blue = AddObject(QStringLiteral("MON"), QStringLiteral("Niebieska"));
    WritePicture(m_rootPath + QStringLiteral("niebieski.png"), Qt::blue);
    blue->Pictures.push_back({m_rootPath + QStringLiteral("niebieski.png"), QString(), QString()});

    TSzczegolyPanel panel;
    panel.resize(500, 700);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // Counts strongly coloured pixels of the panel as drawn. Pure red (255, 0, 0) passes with 255
    // > 200 and 0 < 60, white fails because its other channels are 255, and the margins leave room
    // for small colour shifts in a JPEG copy.
    auto count = [&panel](bool wantRed) {
        const QImage shot = panel.grab().toImage();
        int found = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                const int main = wantRed ? c.red() : c.blue();
                const int others = wantRed ? qMax(c.green(), c.blue()) : qMax(c.green(), c.red());
                if (main > 200 && others < 60)
                    ++found;
            }
        return found;
    };

    panel.ShowObject(red->ID);
    ASSERT_TRUE(Settled(panel));
    // 10000 pixels are an area of 100 by 100, more than a few coloured letters could make up.
    EXPECT_GT(count(true), 10000);
    panel.ShowObject(blue->ID);
    // never the first object's picture, not even before the second one's is in
    EXPECT_EQ(count(true), 0);
    // The check above ran without waiting, to catch a stale picture in the gap. From here on the
    // blue one has to be in.
    ASSERT_TRUE(Settled(panel));
    EXPECT_GT(count(false), 10000);
    EXPECT_EQ(count(true), 0);

    // nothing selected: the empty page
    panel.ShowObject(-1);
    // An ID of -1 stands for no object. The blue picture must vanish at once, so there is no wait
    // here either.
    EXPECT_TRUE(panel.toPlainText().contains(QStringLiteral("Wybierz element do podglądu.")));
    EXPECT_EQ(count(false), 0);
}

// Follows Enabled from on to off and on again. The file details.html is removed in between, so its
// coming back would betray a build.
TEST_F(SzczegolyPanelTest, DisabledPanelBuildsNothing)
{
    WriteFile(gProgramFolder + QStringLiteral("Reports/detail.html"), "<p><#TITLE></p>");
    AddModule(QStringLiteral("MON"), true);
    TObiektSK *first = AddObject(QStringLiteral("MON"), QStringLiteral("Pierwszy"));
    TObiektSK *second = AddObject(QStringLiteral("MON"), QStringLiteral("Drugi"));
    const QString details = gReportsFolder + QStringLiteral("details.html");

    TSzczegolyPanel panel;
    panel.ShowObject(first->ID);
    EXPECT_EQ(panel.toPlainText(), QStringLiteral("Pierwszy"));
    // Work still pending for the first page must finish before the file is removed, or it could
    // write the file again and spoil the check below.
    ASSERT_TRUE(Settled(panel));
    EXPECT_TRUE(QFile::remove(details));

    panel.Enabled = false;
    panel.ShowObject(second->ID);
    // Switching off stops the building, not the tracking: the ID moves on while the text stays
    // with the first object.
    EXPECT_EQ(panel.CurrentObjectId(), second->ID);
    // Gives a delayed build time to happen, as a check made at once would miss it.
    QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(details));
    EXPECT_EQ(panel.toPlainText(), QStringLiteral("Pierwszy"));
    EXPECT_EQ(panel.BuildDetailsPage(gProgramFolder + QStringLiteral("Reports/detail.html"), QStringLiteral("share")),
              QString());

    panel.Enabled = true;
    // The page is built for the current object, "Drugi", although the panel still shows
    // "Pierwszy". The second argument becomes the file's name.
    EXPECT_EQ(panel.BuildDetailsPage(gProgramFolder + QStringLiteral("Reports/detail.html"), QStringLiteral("share")),
              gReportsFolder + QStringLiteral("share.html"));
    EXPECT_EQ(ReadUtf8(gReportsFolder + QStringLiteral("share.html")), QStringLiteral("<p>Drugi</p>"));

    // a template that is gone: the panel says so instead of the page
    QFile::remove(gProgramFolder + QStringLiteral("Reports/detail.html"));
    panel.ShowObject(first->ID);
    EXPECT_TRUE(panel.toPlainText().startsWith(QStringLiteral("Nie można odczytać szablonu strony szczegółów: ")));
}

// A phone's portrait shots and a photo of 108 megapixels show upright in the page, decoded at the
// page's width off the window thread; the copies written beside the page are upright too, with no
// orientation tag left to apply.
TEST_F(SzczegolyPanelTest, PhotosShowUprightAtThePagesWidth)
{
    ASSERT_NO_FATAL_FAILURE(InstallShippedTemplates());
    AddModule(QStringLiteral("MON"), true);
    TObiektSK *object = AddObject(QStringLiteral("MON"), QStringLiteral("Zdjęcia z telefonu"));
    // The large photo is kept in the build folder, outside the test's own root. Decoded whole at 4
    // bytes a pixel it would take 432 MB, which is why the page's width matters for it.
    const QString huge = PhotoGenerator::CachedPhoto(
        QStringLiteral(TROVANTA_BINARY_DIR "/test-photos/huge-12000x9000.jpg"), QSize(12000, 9000));
    ASSERT_FALSE(huge.isEmpty());
    object->Pictures.push_back({huge, QStringLiteral("Duże"), QString()});
    // EXIF orientations 6 and 8 are the two quarter turns, in opposite directions, so a turn the
    // wrong way cannot pass for both. The size given is the upright one.
    for (int orientation : {6, 8}) {
        const QString path = m_rootPath + QStringLiteral("portret%1.jpg").arg(orientation);
        ASSERT_TRUE(PhotoGenerator::WritePhoto(path, QSize(300, 400), orientation));
        object->Pictures.push_back({path, QStringLiteral("Portret"), QString()});
    }

    TSzczegolyPanel panel;
    panel.resize(500, 900);
    panel.show();
    panel.ShowObject(object->ID);
    EXPECT_TRUE(panel.toPlainText().contains(QStringLiteral("Zdjęcia z telefonu"))) << "the page is there at once";
    // The text above was checked before this wait; the pictures may be checked only after it.
    ASSERT_TRUE(Settled(panel));
    // Each picture is 200 wide and keeps its proportions: 200 * 9000 / 12000 = 150, and 200 * 400
    // / 300 = 266.67, cut to 266.
    const QSize expected[] = {{200, 150}, {200, 266}, {200, 266}};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString name = gReportsFolder + QStringLiteral("img_%1.jpeg").arg(n);
        // This is the image the document holds for drawing, looked up by the file's address. The
        // file itself is read separately below.
        const QImage shown =
            panel.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(name)).value<QImage>();
        EXPECT_EQ(shown.size(), expected[n - 1]);
        EXPECT_TRUE(PhotoGenerator::LooksUpright(shown));
        QImageReader copy(name);
        // With the transform off the reader returns the stored pixels, so a copy that relied on an
        // orientation tag would come out lying on its side.
        copy.setAutoTransform(false);
        EXPECT_EQ(copy.size(), expected[n - 1]);
        EXPECT_TRUE(PhotoGenerator::LooksUpright(copy.read()));
    }
}
