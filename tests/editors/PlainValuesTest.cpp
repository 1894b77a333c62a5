// A value that looks like markup is shown as it stands: the record window's header and the
// viewer's caption show its text, bold nothing and read no picture from the disk.
#include "RecordWindowFixture.h"
#include "support/PictureFiles.h"

#include "core/ShownText.h"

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

TEST_F(PlainValuesTest, HugeValuesAreEditedWholeAndShownCut)
{
    // a hand-edited file may hold a value longer than a line edit takes by default: the header, the
    // viewer's caption and the fields lay out its beginning, the fields keep it all, and saving
    // keeps it all
    const QString name = QStringLiteral("moneta srebrna ").repeated(3000) + QStringLiteral("koniec");
    const QString notes = QStringLiteral("linia opisu\r\n").repeated(9000) + QStringLiteral("koniec");
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, name}, {Mix::Notatki, notes}});
    Open(object);
    QApplication::processEvents();

    const QString header = Find<QLabel>(QStringLiteral("PanelTytul"))->text();
    EXPECT_EQ(header.size(), kShownLineLimit);
    EXPECT_TRUE(header.endsWith(QChar(kShownTextCutMark)));
    EXPECT_TRUE(name.startsWith(header.chopped(1)));
    EXPECT_EQ(Find<QLineEdit>(Attr(FixedAttr::Nazwa))->text(), header);
    EXPECT_TRUE(Find<QPlainTextEdit>(Attr(Mix::Notatki))->toPlainText().endsWith(QChar(kShownTextCutMark)));
    EXPECT_EQ(Value(FixedAttr::Nazwa), name);
    EXPECT_EQ(Value(Mix::Notatki), notes);

    Form->WorkPictures = {TPlikM{QStringLiteral("/brak/awers.png"), QStringLiteral("Awers"), QStringLiteral("1")}};
    Form->Powieksz();
    const QString caption = Viewer->findChild<QLabel *>(QStringLiteral("PanelTytul"))->text();
    EXPECT_EQ(caption, header);
    Viewer->close();

    Set(Mix::Rok, QStringLiteral("1923"));
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(object->GetRawValue(FixedAttr::Nazwa), name);
    EXPECT_EQ(object->GetRawValue(Mix::Notatki), notes);
}
