/*
 * Checks the drawing helpers by painting on in-memory images and reading single pixels back. The
 * tests go from stored colours through frames and text to pictures; those at the end write picture
 * files, mostly into a temporary folder, and draw them from there. Canvas supplies the image,
 * PixelIs and its macro compare with a small tolerance, and InkBox and InkCount measure text,
 * whose exact pixels depend on the font. Canvas, background and picture mostly get different
 * colours, so a single pixel tells which of them shows there.
 */
#include <gtest/gtest.h>

#include "widgets/URysowanie.h"

#include <QBrush>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>

#include <cstdlib>

#include "bench/support/PhotoGenerator.h"
#include "support/PictureFiles.h"

namespace {

// A TColor keeps red in the lowest byte and blue in the third, the reverse of the usual 0xRRGGBB.
constexpr TColor kRed = 0x000000FF;
constexpr TColor kGreen = 0x0000FF00;
constexpr TColor kBlue = 0x00FF0000;

// RGB32 has no transparency of its own, so what a half-opaque brush leaves is the blended colour
// and can be compared directly.
QImage Canvas(int width, int height, const QColor &colour = Qt::white)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The pixel within 3 of the expected colour in each channel (antialiasing and blending round).
::testing::AssertionResult PixelIs(const QImage &image, int x, int y, const QColor &expected)
{
    const QColor actual = image.pixelColor(x, y);
    if (std::abs(actual.red() - expected.red()) <= 3 && std::abs(actual.green() - expected.green()) <= 3
        && std::abs(actual.blue() - expected.blue()) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "pixel (" << x << ", " << y << ") is " << actual.name().toStdString() << ", expected "
        << expected.name().toStdString();
}

// A macro rather than a function, so a failure is reported at the line of the test, and the caller
// can still add text with <<.
#define EXPECT_PIXEL(image, x, y, expected) EXPECT_TRUE(PixelIs((image), (x), (y), (expected)))

// Grey of frames and shadows laid at half opacity over a colour.
QColor HalfGreyOver(const QColor &under)
{
    // The weights 128 and 127 add up to 255. Integer division cuts the fraction off, which the
    // tolerance of PixelIs takes in.
    auto mix = [](int c) { return (kFrameGrey * 128 + c * 127) / 255; };
    return QColor(mix(under.red()), mix(under.green()), mix(under.blue()));
}

// The smallest rectangle holding every pixel darker than mid-grey.
QRect InkBox(const QImage &image)
{
    // Starts as a null rectangle, which a union ignores, so the first dark pixel becomes the box.
    // Without any ink it stays null and isEmpty() is true.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

int InkCount(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

} // namespace

TEST(Rysowanie, StoredColoursConvertToRedGreenBlue)
{
    struct Case {
        TColor stored;
        QColor expected;
    };
    const QPalette palette = QGuiApplication::palette();
    // 0x00F19754 comes apart from the low end: 0x54 red, 0x97 green, 0xF1 blue. The values with
    // 0xFF on top do not hold a colour of their own: two are looked up in the palette and -1 gives
    // white. The two hexadecimal ones need the cast because they do not fit a signed int, and
    // braces refuse a narrowing conversion.
    const Case cases[] = {
        {kRed, QColor(255, 0, 0)},
        {kBlue, QColor(0, 0, 255)},
        {0x00F19754, QColor(0x54, 0x97, 0xF1)}, // the selection blue of the tiles
        {0x00E1FFFF, QColor(0xFF, 0xFF, 0xE1)},
        {-1, QColor(255, 255, 255)},
        {static_cast<TColor>(0xFF00000D), palette.color(QPalette::Highlight)},
        {static_cast<TColor>(0xFF000018), palette.color(QPalette::ToolTipBase)},
    };
    for (const Case &c : cases) {
        int red = -1, green = -1, blue = -1;
        SplitColor(c.stored, red, green, blue);
        EXPECT_EQ(QColor(red, green, blue), c.expected) << std::hex << c.stored;
        const QColor translucent = MakeGdiColor(c.stored, 100);
        EXPECT_EQ(translucent.rgb(), c.expected.rgb()) << std::hex << c.stored;
        EXPECT_EQ(translucent.alpha(), 100);
    }
    // Opacity outside 0 to 255 is held to the nearer end instead of wrapping.
    EXPECT_EQ(MakeGdiColor(kRed, 400).alpha(), 255);
    EXPECT_EQ(MakeGdiColor(kRed, -5).alpha(), 0);

    QBrush brush(Qt::NoBrush);
    SetBrushColor(brush, kGreen, 30);
    EXPECT_EQ(brush.style(), Qt::SolidPattern);
    EXPECT_EQ(brush.color(), QColor(0, 255, 0, 30));
}

TEST(Rysowanie, RoundFrameFillsSolidOrWithAVerticalGradient)
{
    const QRect rect(0, 0, 100, 60);
    // second colour -1 or equal to the colour: solid; anything else: red at the top to green
    for (TColor second : {-1, kRed, kGreen}) {
        QImage image = Canvas(100, 60);
        QPainter painter(&image);
        DrawRoundFrame(painter, rect, kRed, 255, kBlue, 1.0, 0.0, second);
        painter.end();
        // Near the ends of the gradient but not on them, hence limits for red and green instead of
        // exact colours. Both points are inside the pen line.
        const QColor top = image.pixelColor(50, 4);
        const QColor bottom = image.pixelColor(50, 55);
        if (second == kGreen) {
            EXPECT_GT(top.red(), 200);
            EXPECT_LT(top.green(), 40);
            EXPECT_GT(bottom.green(), 200);
            EXPECT_LT(bottom.red(), 40);
            EXPECT_GT(image.pixelColor(50, 30).red(), 90); // half way, a mix of both
            EXPECT_GT(image.pixelColor(50, 30).green(), 90);
        } else {
            EXPECT_PIXEL(image, 50, 4, QColor(255, 0, 0));
            EXPECT_PIXEL(image, 50, 55, QColor(255, 0, 0));
        }
        // 2 pixels in: the outermost pixels stay as they were, the pen runs at x = 2
        EXPECT_PIXEL(image, 1, 30, QColor(Qt::white));
        EXPECT_PIXEL(image, 2, 30, QColor(0, 0, 255));
        EXPECT_PIXEL(image, 98, 30, QColor(0, 0, 255));
        EXPECT_PIXEL(image, 99, 30, QColor(Qt::white));
    }
}

TEST(Rysowanie, RoundFrameAlphaRadiusAndOutlineOnly)
{
    const QRect rect(0, 0, 100, 60);
    {
        // a negative alpha draws the outline alone, in the main colour whatever the pen colour
        QImage image = Canvas(100, 60);
        QPainter painter(&image);
        // Pen and hint are set to values that are checked again after the call, which must not
        // leak its own into the caller's painter.
        painter.setPen(Qt::green);
        painter.setRenderHint(QPainter::Antialiasing, false);
        DrawRoundFrame(painter, rect, kRed, -2, kBlue, 1.0, 5.0, -1);
        EXPECT_EQ(painter.pen().color(), QColor(Qt::green)) << "the caller's painter is left as it was";
        EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
        painter.end();
        EXPECT_PIXEL(image, 50, 30, QColor(Qt::white));
        EXPECT_PIXEL(image, 2, 30, QColor(255, 0, 0));
        EXPECT_PIXEL(image, 50, 2, QColor(255, 0, 0));
    }
    {
        // alpha 128 over white
        QImage image = Canvas(100, 60);
        QPainter painter(&image);
        DrawRoundFrame(painter, rect, kRed, 128, kRed, 1.0, 0.0, -1);
        painter.end();
        // Green and blue keep 255 × 127 / 255 = 127 of the white; red is 255 in both colours and
        // does not change.
        EXPECT_PIXEL(image, 50, 30, QColor(255, 127, 127));
    }
    for (double radius : {0.0, 10.0}) {
        // a square frame fills its corner, a rounded one leaves it
        QImage image = Canvas(100, 60);
        QPainter painter(&image);
        DrawRoundFrame(painter, rect, kRed, 255, kRed, 1.0, radius, -1);
        painter.end();
        // The edge is at 2, so a radius of 10 puts the arc's centre near (12, 12). From there (3,
        // 3) is about 12.7 away, beyond the arc, and keeps the white; at the opposite corner the
        // distance is about 11.3.
        EXPECT_PIXEL(image, 3, 3, radius == 0 ? QColor(255, 0, 0) : QColor(Qt::white)) << radius;
        EXPECT_PIXEL(image, 96, 56, radius == 0 ? QColor(255, 0, 0) : QColor(Qt::white)) << radius;
        EXPECT_PIXEL(image, 50, 30, QColor(255, 0, 0));
    }
}

// Alignment 0 begins the text at the anchor, 1 centres it and 2 ends it there, separately for each
// direction. The limits are loose because letters do not fill their line box: there is blank space
// beside and above them.
TEST(Rysowanie, TextIsPlacedAroundItsAnchorByTheAlignments)
{
    const QString font = QStringLiteral("DejaVu Sans");
    const int ax = 150, ay = 100;
    for (int horizontal : {0, 1, 2}) {
        for (int vertical : {0, 1, 2}) {
            QImage image = Canvas(300, 200);
            QPainter painter(&image);
            DrawTextInRect(painter, ax, ay, 1.0, horizontal, vertical, 0, 0, 20, QStringLiteral("Hamburg"), font);
            painter.end();
            const QRect box = InkBox(image);
            ASSERT_FALSE(box.isEmpty());
            const std::string where = "alignment " + std::to_string(horizontal) + "/" + std::to_string(vertical);
            if (horizontal == 0) {
                EXPECT_GE(box.left(), ax) << where;
                EXPECT_LE(box.left(), ax + 5) << where;
            } else if (horizontal == 2) {
                EXPECT_LE(box.right(), ax) << where;
                EXPECT_GE(box.right(), ax - 5) << where;
            } else {
                EXPECT_LE(std::abs(box.center().x() - ax), 3) << where;
            }
            if (vertical == 0) {
                EXPECT_GE(box.top(), ay) << where;
                EXPECT_LE(box.top(), ay + 10) << where;
            } else if (vertical == 2) {
                EXPECT_LE(box.bottom(), ay) << where;
            } else {
                // The middle of the line box is not the middle of the ink, so the ink only has to
                // cross the anchor.
                EXPECT_LT(box.top(), ay) << where;
                EXPECT_GT(box.bottom(), ay) << where;
            }
        }
    }
}

TEST(Rysowanie, TextScaleStyleAndColour)
{
    const QString font = QStringLiteral("DejaVu Sans");
    auto draw = [&](int x, int y, double scale, int style, TColor colour, int size) {
        QImage image = Canvas(300, 200);
        QPainter painter(&image);
        DrawTextInRect(painter, x, y, scale, 1, 1, style, colour, size, QStringLiteral("Podgląd"), font);
        return image;
    };
    // scale 2 doubles both the size and the anchor
    const QImage doubled = draw(75, 50, 2.0, 0, 0, 10);
    // 75 × 2, 50 × 2 and 10 × 2 are the 150, 100 and 20 of the second call, so the two images have
    // to agree pixel for pixel.
    EXPECT_EQ(doubled, draw(150, 100, 1.0, 0, 0, 20));
    const QRect small = InkBox(draw(75, 50, 1.0, 0, 0, 10));
    const QRect large = InkBox(doubled);
    EXPECT_NEAR(large.width(), 2 * small.width(), 6);
    EXPECT_NEAR(large.center().x(), 2 * small.center().x(), 3);

    const int regular = InkCount(draw(150, 100, 1.0, 0, 0, 20));
    EXPECT_GT(InkCount(draw(150, 100, 1.0, 1, 0, 20)), regular * 11 / 10) << "bold";
    EXPECT_NE(draw(150, 100, 1.0, 2, 0, 20), draw(150, 100, 1.0, 0, 0, 20)) << "italic";
    EXPECT_EQ(draw(150, 100, 1.0, 7, 0, 20), draw(150, 100, 1.0, 0, 0, 20)) << "unknown style is regular";

    // the ink is the given colour, opaque
    const QImage blue = draw(150, 100, 1.0, 1, kBlue, 20);
    bool sawBlue = false;
    // Bold strokes are thick enough to have pixels covered completely; at the antialiased rims
    // blue mixes with white, so finding one exact pixel is enough.
    for (int x = 0; x < 300 && !sawBlue; ++x)
        for (int y = 0; y < 200 && !sawBlue; ++y)
            sawBlue = blue.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_TRUE(sawBlue);
}

namespace {

// Each test gets a fresh folder that is removed with the fixture. file() only builds a path in it
// and creates nothing, so it also serves for names that must be missing.
struct PictureTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(PictureTest, FitsCentresAndAlignsThePicture)
{
    struct Case {
        const char *name;
        int width, height, margin, align;
        double scale;
        QPoint offset;
        QSize drawn;
    };
    // Scale is the smaller of the two ratios: 400 × 100 in 200 × 200 gives min(0.5, 2) = 0.5 and
    // 200 × 50. Of the 150 rows left over, align 1 puts none above, 2 half (75) and 3 all. A
    // margin of 10 leaves 180, so 180 / 400 = 0.45, height 45 and top 10 + 135 / 2 = 77, cut to
    // whole pixels. In the last case 3 × (200 / 3) must come out as 200 and not 199, while the
    // height 66.7 is cut to 66.
    const Case cases[] = {
        {"twice as wide: half size, centred", 400, 100, 0, 2, 0.5, {0, 75}, {200, 50}},
        {"twice as wide, top", 400, 100, 0, 1, 0.5, {0, 0}, {200, 50}},
        {"twice as wide, bottom", 400, 100, 0, 3, 0.5, {0, 150}, {200, 50}},
        {"tall pictures are centred across whatever the alignment", 100, 400, 0, 1, 0.5, {75, 0}, {50, 200}},
        {"small pictures are enlarged", 10, 10, 0, 2, 20.0, {0, 0}, {200, 200}},
        {"the margin is kept free", 400, 100, 10, 2, 0.45, {10, 77}, {180, 45}},
        {"a third does not lose a pixel", 3, 1, 0, 1, 200.0 / 3, {0, 0}, {200, 66}},
    };
    // Not at the origin, so that an offset counted from the canvas instead of from the rectangle
    // is noticed.
    const QRect rect(20, 30, 200, 200);
    for (const Case &c : cases) {
        const QString path = PictureFiles::write(file(QStringLiteral("p.png")), c.width, c.height, Qt::red);
        for (bool whole : {true, false}) {
            QImage image = Canvas(260, 260, Qt::blue);
            QPainter painter(&image);
            QRect size;
            double scale = 0;
            QPoint offset;
            const int result = DrawPictureInRect(painter, rect, c.margin, false, path, kWhite, whole, &size,
                                                 &scale, &offset, false, c.align, false, 2, false);
            painter.end();
            const std::string where = std::string(c.name) + (whole ? " (whole)" : " (thumbnail)");
            EXPECT_EQ(result, 1) << where;
            EXPECT_EQ(size, QRect(0, 0, c.width, c.height)) << where;
            EXPECT_DOUBLE_EQ(scale, c.scale) << where;
            EXPECT_EQ(offset, c.offset) << where;
            const QRect dest(rect.topLeft() + c.offset, c.drawn);
            EXPECT_PIXEL(image, dest.left(), dest.top(), QColor(Qt::red)) << where;
            EXPECT_PIXEL(image, dest.right(), dest.bottom(), QColor(Qt::red)) << where;
            // beyond the picture: the white background inside the rectangle, untouched outside
            if (dest.bottom() + 1 < rect.bottom()) {
                EXPECT_PIXEL(image, dest.left(), dest.bottom() + 1, QColor(Qt::white)) << where;
            }
            if (dest.left() > rect.left()) {
                EXPECT_PIXEL(image, dest.left() - 1, dest.top(), QColor(Qt::white)) << where;
            }
            EXPECT_PIXEL(image, rect.left() - 1, rect.top(), QColor(Qt::blue)) << where;
        }
    }
}

TEST_F(PictureTest, ShadowHighlightFrameStretchAndBackground)
{
    const QString path = PictureFiles::write(file(QStringLiteral("wide.png")), 400, 100, Qt::red);
    const QRect rect(20, 30, 200, 200);
    const QRect dest(20, 105, 200, 50);
    const QColor halfGreyOnWhite = HalfGreyOver(Qt::white);
    const QColor halfGreyOnBlue = HalfGreyOver(Qt::blue);
    auto draw = [&](bool shadow, bool whole, bool highlight, bool frame, bool stretch, TColor background) {
        QImage image = Canvas(260, 260, Qt::blue);
        QPainter painter(&image);
        DrawPictureInRect(painter, rect, 0, shadow, path, background, whole, nullptr, nullptr, nullptr,
                          highlight, 2, frame, 2, stretch);
        return image;
    };

    // the whole picture casts a shadow 4 pixels right and down
    QImage image = draw(true, true, false, false, false, kWhite);
    // Moved by 4, the shadow reaches down to row 158 and begins at x = 24, so x = 26, y = 157 is
    // in it, while x = 22 in the same row is still left of it.
    EXPECT_PIXEL(image, dest.left() + 6, dest.bottom() + 3, halfGreyOnWhite);
    EXPECT_PIXEL(image, dest.left() + 2, dest.bottom() + 3, QColor(Qt::white));
    EXPECT_PIXEL(image, dest.left() + 6, dest.top() - 1, QColor(Qt::white));
    // a thumbnail gets a halo 4 pixels all round, here reaching past the rectangle on the left
    image = draw(true, false, false, false, false, kWhite);
    // x = 18 is outside the rectangle, which starts at 20, so here the halo lies on the blue
    // canvas and not on the white background.
    EXPECT_PIXEL(image, dest.left() - 2, dest.top() + 10, halfGreyOnBlue);
    EXPECT_PIXEL(image, dest.left() + 6, dest.top() - 2, halfGreyOnWhite);
    EXPECT_PIXEL(image, dest.left() + 6, dest.bottom() + 3, halfGreyOnWhite);
    EXPECT_PIXEL(image, dest.left() + 6, dest.bottom() + 5, QColor(Qt::white));

    // the highlight veils the picture in white, the frame runs round it in grey
    image = draw(false, true, true, true, false, kWhite);
    EXPECT_PIXEL(image, 100, 130, QColor(255, 178, 178));
    EXPECT_PIXEL(image, dest.left(), 130, QColor(178, 178, 178));
    // An outline round a width of 200 runs one pixel past the picture: x = 220, where its last
    // column is 219. On the left it covers the picture's first column.
    EXPECT_PIXEL(image, dest.left() + dest.width(), 130, QColor(178, 178, 178));
    EXPECT_PIXEL(image, 100, dest.top(), QColor(178, 178, 178));
    EXPECT_PIXEL(image, 100, dest.top() - 1, QColor(Qt::white));

    // stretch spreads the whole picture over the whole rectangle
    image = draw(false, true, false, false, true, kWhite);
    EXPECT_PIXEL(image, rect.left(), rect.top(), QColor(Qt::red));
    EXPECT_PIXEL(image, rect.right(), rect.bottom(), QColor(Qt::red));
    EXPECT_PIXEL(image, rect.right() + 1, rect.bottom(), QColor(Qt::blue));

    // no background leaves the canvas as it was around the picture
    image = draw(false, true, false, false, false, -1);
    EXPECT_PIXEL(image, 100, 50, QColor(Qt::blue));
    EXPECT_PIXEL(image, 100, 130, QColor(Qt::red));
    image = draw(false, true, false, false, false, kGreen);
    EXPECT_PIXEL(image, 100, 50, QColor(Qt::green));
}

TEST_F(PictureTest, MissingPictureDrawsThePlaceholderOrAnEmptyBox)
{
    const QString program = file(QStringLiteral("program"));
    // The placeholder is looked for under the program folder, here a place in the temporary folder
    // with no IMG/emptyfile.png yet; the first cases depend on its absence. The guard has to live
    // until the end of the test.
    PictureFiles::ProgramFolderGuard guard(program + "/");
    const QRect rect(20, 20, 200, 200);
    auto draw = [&](const QString &path, int mode, int &result, QRect *size = nullptr) {
        QImage image = Canvas(240, 240, Qt::blue);
        QPainter painter(&image);
        result = DrawPictureInRect(painter, rect, 10, false, path, kWhite, true, size, nullptr, nullptr,
                                   false, 2, false, mode, false);
        return image;
    };

    // no placeholder: the empty box, a white field framed in grey with a soft grey edge
    int result = -1;
    QRect size(1, 1, 1, 1);
    QImage image = draw(QString(), 2, result, &size);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(size, QRect(0, 0, 0, 0));
    EXPECT_PIXEL(image, 15, 100, QColor(Qt::blue));
    EXPECT_PIXEL(image, 25, 100, QColor(Qt::white)) << "the background";
    EXPECT_PIXEL(image, 26, 100, HalfGreyOver(Qt::white));
    // The frame lies 3 pixels outside the area within the margin: 20 + 10 - 3 = 27 on the left,
    // 220 - 10 + 3 = 213 on the right.
    EXPECT_PIXEL(image, 27, 100, QColor(178, 178, 178));
    EXPECT_PIXEL(image, 120, 120, QColor(Qt::white));
    EXPECT_PIXEL(image, 213, 100, QColor(178, 178, 178));
    EXPECT_PIXEL(image, 214, 100, QColor(Qt::white));

    // modes 0 and 1 drop the background for the placeholder, also when its file is missing
    image = draw(QString(), 0, result);
    EXPECT_EQ(result, 0);
    EXPECT_PIXEL(image, 25, 100, QColor(Qt::blue));
    EXPECT_PIXEL(image, 27, 100, QColor(178, 178, 178));

    PictureFiles::write(program + "/IMG/emptyfile.png", 50, 50, Qt::green);
    const QString missing = file(QStringLiteral("gone.jpg"));
    for (int mode : {0, 1}) {
        for (const QString &path : {QString(), missing}) {
            image = draw(path, mode, result);
            // The result is also 1 when the placeholder stood in, so 1 does not say that the
            // wanted picture was found.
            EXPECT_EQ(result, 1) << mode;
            EXPECT_PIXEL(image, 120, 120, QColor(Qt::green)) << mode;
            // the placeholder is drawn without the background
            EXPECT_PIXEL(image, 25, 100, QColor(Qt::blue)) << mode;
        }
    }
    // other modes have no placeholder
    image = draw(missing, 2, result);
    EXPECT_EQ(result, 0);
    EXPECT_PIXEL(image, 120, 120, QColor(Qt::white));

    // a file that is not a picture counts as missing
    QFile junk(file(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    image = draw(junk.fileName(), 1, result);
    EXPECT_EQ(result, 1);
    EXPECT_PIXEL(image, 120, 120, QColor(Qt::green));
}

// A phone's portrait shot, stored on its side with a tag that says how to turn it, is drawn
// upright and measured upright; a photo beyond Qt's allocation limit is drawn too.
TEST_F(PictureTest, PicturesAreDrawnUprightAtTheSizeTheyTake)
{
    struct Case {
        const char *name;
        QString path;
        QSize upright;
    };
    const Case cases[] = {
        {"quarter clockwise (6)", file(QStringLiteral("o6.jpg")), {300, 400}},
        {"quarter counter-clockwise (8)", file(QStringLiteral("o8.jpg")), {300, 400}},
        {"108 megapixels", QStringLiteral(TROVANTA_BINARY_DIR "/test-photos/huge-12000x9000.jpg"), {12000, 9000}},
    };
    ASSERT_TRUE(PhotoGenerator::WritePhoto(cases[0].path, cases[0].upright, 6));
    ASSERT_TRUE(PhotoGenerator::WritePhoto(cases[1].path, cases[1].upright, 8));
    ASSERT_FALSE(PhotoGenerator::CachedPhoto(cases[2].path, cases[2].upright).isEmpty());
    const QRect rect(0, 0, 200, 200);
    for (const Case &c : cases) {
        for (bool whole : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (whole ? " (whole)" : " (thumbnail)"));
            QImage image = Canvas(200, 200, Qt::black);
            QPainter painter(&image);
            QRect size;
            QRect dest;
            const int result = DrawPictureInRect(painter, rect, 0, false, c.path, kWhite, whole, &size);
            painter.end();
            EXPECT_EQ(result, 1);
            EXPECT_EQ(size, QRect(QPoint(0, 0), c.upright));
            // Gives the place the picture took: 300 × 400 becomes 150 × 200 from x = 25, and 12000
            // × 9000 becomes 200 × 150 from y = 25. The alignment 2 has to agree with the one the
            // draw call uses by default, or the copy would take in background.
            PlacePictureInRect(rect, 0, c.upright, 2, &dest);
            EXPECT_TRUE(PhotoGenerator::LooksUpright(image.copy(dest)));
        }
    }
}

TEST_F(PictureTest, NoRoomLeftDrawsNothingButTheBackground)
{
    const QString path = PictureFiles::write(file(QStringLiteral("p.png")), 40, 20, Qt::red);
    QImage image = Canvas(100, 100, Qt::blue);
    QPainter painter(&image);
    // Margins of 20 on both sides need 40 of the 30 pixels, so no area is left. Shadow, highlight
    // and frame are all on, so they have to cope with that too; the result is still 1.
    const int result = DrawPictureInRect(painter, QRect(10, 10, 30, 30), 20, true, path, kWhite, false,
                                         nullptr, nullptr, nullptr, true, 2, true, 2, false);
    painter.end();
    EXPECT_EQ(result, 1);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            ASSERT_NE(image.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
}
