// The picture viewer: what Prepare lays out, the strip of thumbnails and the picture shown.
#include <gtest/gtest.h>

#include "bench/support/PhotoGenerator.h"
#include "support/PictureFiles.h"
#include "support/RecordingShell.h"

#include "core/CoreStartup.h"
#include "editors/UPwiekszenie.h"
#include "widgets/MiniaturyUnit.h"
#include "widgets/URysowanie.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

// Drives the picture viewer through its calls and its named child widgets, and judges the result
// by geometry, by CurrentIndex and by pixels grabbed from the screen areas. The order is fixed:
// one AddPicture call with true starts a list, one call per picture fills it, Prepare lays out the
// window, and only then is it shown. SetUp writes three pictures of one plain colour each, so a
// single pixel tells which one is on show. Decoding happens off the window thread, so pixels of
// the large picture are read only after the viewer has settled.
class ViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCoreGlobals();
        Viewer = std::make_unique<TFormPwiekszenie>();
        // The order fixes the indexes the tests use: 0 is red, 1 green, 2 blue.
        for (const auto &[name, colour] : {std::pair{"czerwony", Qt::red}, {"zielony", Qt::green}, {"niebieski", Qt::blue}})
            Paths << PictureFiles::write(Dir.filePath(QLatin1String(name) + QStringLiteral(".png")), 300, 200, colour);
    }
    void TearDown() override
    {
        // The viewer goes before CoreShutdown, so that its destructor still runs with the core in
        // place.
        Viewer.reset();
        CoreShutdown();
    }

    // Starts a new list and adds the first count pictures, marking the one at index current as the
    // one to show. count can be at most 3, the number of paths; with 0 the list stays empty.
    void Fill(int count, int current)
    {
        Viewer->AddPicture(true, QString(), false);
        for (int i = 0; i < count; ++i)
            Viewer->AddPicture(false, Paths[i], i == current);
    }
    // Gives null when no child has both this name and type T. The plain QWidget is enough for size
    // and visibility; a test names the type when it needs that widget's own methods.
    template <class T = QWidget>
    T *Find(const char *name) const
    {
        return Viewer->findChild<T *>(QLatin1String(name));
    }
    // The colour in the middle of the picture area as shown, once the picture is in: a paint asks
    // for it, and it is decoded off the window thread.
    QColor ShownCentre() const
    {
        QWidget *box = Find("PaintBoxPowieksz");
        // This first grab is there for the paint it causes, which asks for the picture; its image
        // is thrown away. The second grab, after the wait, is the one that is read.
        box->grab();
        EXPECT_TRUE(QTest::qWaitFor([this] { return Viewer->PicturesSettled(); }, 60000));
        QApplication::processEvents();
        const QImage shot = box->grab().toImage();
        // the picture lies at the top of the area, scaled to its width
        return shot.pixelColor(box->width() / 2, 10 + 20);
    }

    QTemporaryDir Dir;
    QStringList Paths;
    std::unique_ptr<TFormPwiekszenie> Viewer;
};

TEST_F(ViewerTest, NothingToShowWithoutPictures)
{
    Fill(0, 0);
    // A title alone is not enough: without a picture Prepare returns false.
    EXPECT_FALSE(Viewer->Prepare(QStringLiteral("Tytuł"), QString()));
}

TEST_F(ViewerTest, OnePictureHasNoStripAndEmptyTextsHideTheirPanels)
{
    Fill(1, 0);
    ASSERT_TRUE(Viewer->Prepare(QString(), QString()));
    Viewer->show();
    // isHidden tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(Find("PanelInneZdjecia")->isHidden());
    EXPECT_TRUE(Find("Panel1Tytul")->isHidden());
    EXPECT_TRUE(Find("GroupBox1")->isHidden());
    EXPECT_EQ(Find("Panel2")->height(), 50);
    EXPECT_EQ(ShownCentre(), QColor(Qt::red));
    EXPECT_EQ(Viewer->windowTitle(), "Powiększenie");
    EXPECT_TRUE(Find<QPushButton>("Button2")->isDefault());
    EXPECT_TRUE(Find("ButtonZdjecie_2")->isHidden());

    // Prepare runs again on the same list, with no new Fill, and has to bring back the panels it
    // hid before.
    Viewer->Prepare(QStringLiteral("Złoty"), QStringLiteral("linia 1\nlinia 2"));
    EXPECT_FALSE(Find("Panel1Tytul")->isHidden());
    EXPECT_EQ(Find<QLabel>("PanelTytul")->text(), "Złoty");
    EXPECT_FALSE(Find("GroupBox1")->isHidden());
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->document()->blockCount(), 2);
}

TEST_F(ViewerTest, StripOfThreePicksBySlot)
{
    Fill(3, 0);
    ASSERT_TRUE(Viewer->Prepare(QStringLiteral("Złoty"), QString()));
    Viewer->show();
    EXPECT_FALSE(Find("PanelInneZdjecia")->isHidden());
    QWidget *strip = Find("PaintBoxMiniatury");
    // Slots are 150 high with 20 between them, a step of 170, and 3 * 170 + 10 = 520.
    EXPECT_EQ(strip->height(), 520);
    EXPECT_EQ(strip->width(), 210);
    EXPECT_EQ(Viewer->SlotRect(1), QRect(10, 175, 200, 150));

    // Slot 1 covers y from 175 to 324, so 185 is inside it.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 185));
    EXPECT_EQ(Viewer->CurrentIndex, 1);
    EXPECT_EQ(ShownCentre(), QColor(Qt::green));
    // the 20-pixel gap between two slots
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 165));
    EXPECT_EQ(Viewer->CurrentIndex, 1);
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(215, 400));
    // A height of 400 is level with the third slot, 345 to 494, but x 215 lies beyond its right
    // edge at 209.
    EXPECT_EQ(Viewer->CurrentIndex, 1);

    RecordingShell shell;
    QTest::mouseClick(Find<QPushButton>("ButtonZdjecie_1"), Qt::LeftButton);
    EXPECT_EQ(shell.opened(), QStringList{Paths[1]});

    // the keyboard walks the strip the same way, and stops at its ends
    EXPECT_TRUE(strip->focusPolicy() & Qt::TabFocus);
    // The walk starts at index 1, left by the clicks. Down and Right go forward, Up and Left back,
    // and a step past 0 or 2 changes nothing.
    const struct {
        Qt::Key key;
        int index;
    } steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Left, 0}, {Qt::Key_Up, 0}, {Qt::Key_Right, 1}};
    for (const auto &step : steps) {
        QTest::keyClick(strip, step.key);
        EXPECT_EQ(Viewer->CurrentIndex, step.index) << step.key;
    }
    EXPECT_EQ(ShownCentre(), QColor(Qt::green));
}

TEST_F(ViewerTest, BelongsToTheWindowThatOpensIt)
{
    QWidget opener;
    // A widget has no window handle until its native window exists, so the opener is shown first;
    // otherwise the comparison below would be against null.
    opener.show();
    Fill(1, 0);
    ASSERT_TRUE(Viewer->Prepare(QString(), QString()));
    Viewer->ShowFor(&opener);
    ASSERT_NE(Viewer->windowHandle(), nullptr);
    EXPECT_EQ(Viewer->windowHandle()->transientParent(), opener.windowHandle());
    EXPECT_TRUE(Viewer->isVisible());
    Viewer->close();
}

// A phone's portrait shots and a photo of 108 megapixels show upright, large and in the strip,
// decoded at the size the window shows them.
TEST_F(ViewerTest, PhotosShowUprightAtTheWindowsSize)
{
    const QString huge = PhotoGenerator::CachedPhoto(
        QStringLiteral(TROVANTA_BINARY_DIR "/test-photos/huge-12000x9000.jpg"), QSize(12000, 9000));
    ASSERT_FALSE(huge.isEmpty());
    const QStringList photos{huge, Dir.filePath(QStringLiteral("portret6.jpg")), Dir.filePath(QStringLiteral("portret8.jpg"))};
    ASSERT_TRUE(PhotoGenerator::WritePhoto(photos[1], QSize(300, 400), 6));
    ASSERT_TRUE(PhotoGenerator::WritePhoto(photos[2], QSize(300, 400), 8));
    // The sizes as seen upright, from which the loop works out where each picture should lie.
    const QSize uprights[] = {{12000, 9000}, {300, 400}, {300, 400}};

    Viewer->AddPicture(true, QString(), false);
    for (const QString &photo : photos)
        Viewer->AddPicture(false, photo, photo == photos[0]);
    ASSERT_TRUE(Viewer->Prepare(QStringLiteral("Zdjęcia z telefonu"), QString()));
    Viewer->resize(900, 700);
    Viewer->show();
    QWidget *box = Find("PaintBoxPowieksz");
    QWidget *strip = Find("PaintBoxMiniatury");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, Viewer->SlotRect(i).center());
        ASSERT_EQ(Viewer->CurrentIndex, i);
        // Called for its wait alone; the colour it returns is not used.
        ShownCentre();
        const QImage shown = box->grab().toImage();
        QRect dest;
        // Cuts the margins away, so that LooksUpright is given the picture and none of the
        // background.
        PlacePictureInRect(shown.rect(), 10, uprights[i], 1, &dest);
        EXPECT_TRUE(PhotoGenerator::LooksUpright(shown.copy(dest)));
        // the strip from the thumbnails, upright too
        const QImage stripShot = strip->grab().toImage();
        // The strip draws from a thumbnail, so the place is worked out from the thumbnail's size
        // within 250 by 250, not from the photo's.
        PlacePictureInRect(Viewer->SlotRect(i), 10, MiniaturyUnit::ThumbnailSize(uprights[i], 250, 250), 1, &dest);
        EXPECT_TRUE(PhotoGenerator::LooksUpright(stripShot.copy(dest)));
    }
}
