// A value that looks like markup is shown as it stands: the record window's header and the
// viewer's caption show its text, bold nothing and read no picture from the disk.
#include "RecordWindowFixture.h"
#include "support/PictureFiles.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The label shows the text itself: as plain text, without a trace of the picture the markup
// names.
void ExpectShownAsText(QLabel *label, const QString &value)
{
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), value);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    const QImage shown = label->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_NE(shown.pixelColor(x, y), QColor(Qt::magenta)) << "the picture was shown at " << x << "," << y;
}

} // namespace

using PlainValuesTest = RecordWindowTest;

TEST_F(PlainValuesTest, HeaderAndViewerCaptionShowMarkupAsText)
{
    QTemporaryDir dir;
    const QString picture = PictureFiles::write(dir.filePath(QStringLiteral("plama.png")), 120, 40, Qt::magenta);
    const QString value = QStringLiteral("<b>x</b><img src=\"") + QUrl::fromLocalFile(picture).toString()
                          + QStringLiteral("\">");

    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, value}});
    Open(object);
    Form->resize(1000, 700);
    QApplication::processEvents();
    ExpectShownAsText(Find<QLabel>(QStringLiteral("PanelTytul")), value);

    // the viewer opened from the tiles takes the header as its caption
    Form->WorkPictures = {TPlikM{picture, QStringLiteral("Plama"), QStringLiteral("1")}};
    Form->Powieksz();
    ASSERT_TRUE(Viewer->isVisible());
    ExpectShownAsText(Viewer->findChild<QLabel *>(QStringLiteral("PanelTytul")), value);
    Viewer->close();
}
