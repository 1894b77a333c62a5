// The picture helpers: turning a picture file into a new one, and drawing one fitted.
#include <gtest/gtest.h>

#include "bench/support/PhotoGenerator.h"
#include "support/PictureFiles.h"

#include "widgets/PictureReader.h"
#include "widgets/Rotate.h"
#include "widgets/URysowanie.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

// A 2 × 2 picture: red, green / blue, white.
QString WriteQuad(const QString &path)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    // PNG is lossless, so the tests can compare these four colours for equality.
    image.save(path, "PNG");
    return path;
}

// Gives the pixels as stored: a leftover orientation tag is not applied, and RGB32 makes every
// pixel opaque, so pixel() compares directly with qRgb values.
QImage Read(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The result is 0 or more on a match and -1 otherwise; the match is case-sensitive, and the format
// name is handed out through the optional second argument.
TEST(RotateTest, EncodersAreFoundByExactMimeType)
{
    QByteArray format;
    EXPECT_GE(GetEncoderClsid(QStringLiteral("image/png"), &format), 0);
    EXPECT_EQ(format, "png");
    EXPECT_GE(GetEncoderClsid(QStringLiteral("image/jpeg")), 0);
    EXPECT_EQ(GetEncoderClsid(QStringLiteral("IMAGE/PNG")), -1);
    EXPECT_EQ(GetEncoderClsid(QStringLiteral("image/none")), -1);
}

TEST(RotateTest, TurnsAndFlipsIntoANewFile)
{
    QTemporaryDir dir;
    const QString source = WriteQuad(dir.filePath(QStringLiteral("quad.png")));
    // The bytes before any turn; the same file is the input of every case below and is compared
    // with this at the end.
    const QByteArray original = [&] {
        QFile file(source);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const QRgb R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255), W = qRgb(255, 255, 255);
    struct Case {
        int mode;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    };
    // Read as top row, then bottom row. Mode 1 is a quarter clockwise: the bottom-left blue comes
    // to the top left and red moves to the top right. Mode 2 is a quarter the other way, 3 a half
    // turn, 4 mirrors left to right, 5 top to bottom. Mode 6 ends like 3, since both mirrorings
    // together make a half turn, and 9 leaves the picture as 0 does.
    const Case cases[] = {
        {0, R, G, B, W}, {1, B, R, W, G}, {2, G, W, R, B}, {3, W, B, G, R},
        {4, G, R, W, B}, {5, B, W, R, G}, {6, W, B, G, R}, {9, R, G, B, W},
    };
    for (const Case &c : cases) {
        const QString target = dir.filePath(QStringLiteral("out%1.png").arg(c.mode));
        // A size of -1 cannot be a result, so the call has to fill both. A square picture does not
        // show whether they are swapped; the wide one further down does.
        int width = -1, height = -1;
        ASSERT_TRUE(RotateImageFile(true, source, c.mode, target, width, height)) << c.mode;
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
        const QImage out = Read(target);
        EXPECT_EQ(out.pixel(0, 0), c.topLeft) << c.mode;
        EXPECT_EQ(out.pixel(1, 0), c.topRight) << c.mode;
        EXPECT_EQ(out.pixel(0, 1), c.bottomLeft) << c.mode;
        EXPECT_EQ(out.pixel(1, 1), c.bottomRight) << c.mode;
    }
    // a wide picture turned a quarter is tall; JPEG when asked
    const QString wide = PictureFiles::write(dir.filePath(QStringLiteral("wide.png")), 30, 10, Qt::red);
    int width = 0, height = 0;
    ASSERT_TRUE(RotateImageFile(false, wide, 1, dir.filePath(QStringLiteral("tall.jpg")), width, height));
    EXPECT_EQ(QSize(width, height), QSize(10, 30));
    EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("tall.jpg"))).format(), "jpeg");

    QFile file(source);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), original) << "the source is not changed";

    // failures leave 0 × 0
    width = height = 5;
    EXPECT_FALSE(RotateImageFile(true, dir.filePath(QStringLiteral("missing.png")), 1, dir.filePath(QStringLiteral("x.png")),
                                 width, height));
    EXPECT_EQ(QSize(width, height), QSize(0, 0));
    // Set again, or the zeros of the call before would pass for those of this one.
    width = height = 5;
    EXPECT_FALSE(RotateImageFile(true, source, 1, dir.filePath(QStringLiteral("no/such/folder/x.png")), width, height));
    EXPECT_EQ(QSize(width, height), QSize(0, 0));
}

// A margin of 10 leaves 200 × 200 of the 220. A 100 × 50 picture fits in it by min(200 / 100, 200
// / 50) = 2 and covers 200 × 100. Centred, its top is at 10 + (200 - 100) / 2 = 60; aligned to the
// top it is at 10.
TEST(RotateTest, DrawsAPictureFitted)
{
    QTemporaryDir dir;
    const QString path = PictureFiles::write(dir.filePath(QStringLiteral("red.png")), 100, 50, Qt::red);
    for (bool topAlign : {false, true}) {
        QImage canvas(220, 220, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        double scale = 0;
        QPoint position;
        QRect size;
        EXPECT_TRUE(DrawPictureFitted(nullptr, &painter, QRect(0, 0, 220, 220), 10, true, path, TColor(0xFFFFFF), true, &size,
                                      &scale, &position, false, topAlign, true));
        painter.end();
        EXPECT_EQ(size, QRect(0, 0, 100, 50));
        EXPECT_DOUBLE_EQ(scale, 2.0);
        const QPoint expected = topAlign ? QPoint(10, 10) : QPoint(10, 60);
        EXPECT_EQ(position, expected) << topAlign;
        // the picture fills 200 × 100 from there; white mat around it, background beyond
        EXPECT_EQ(canvas.pixelColor(expected + QPoint(100, 50)), QColor(Qt::red)) << topAlign;
        EXPECT_EQ(canvas.pixelColor(expected + QPoint(199, 99)), QColor(Qt::red)) << topAlign;
        EXPECT_EQ(canvas.pixelColor(expected + QPoint(100, -2)), QColor(Qt::white)) << topAlign;
        EXPECT_EQ(canvas.pixelColor(QPoint(215, 5)), QColor(Qt::white)) << topAlign;
    }
    // a missing file: an empty framed box, and false
    QImage canvas(220, 220, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    EXPECT_FALSE(DrawPictureFitted(nullptr, &painter, QRect(0, 0, 220, 220), 10, false, dir.filePath(QStringLiteral("none.png")),
                                   -1, true));
    painter.end();
    EXPECT_EQ(canvas.pixelColor(110, 110), QColor(Qt::white));
    // The frame lies 3 pixels outside the margin: 10 - 3 = 7.
    EXPECT_EQ(canvas.pixelColor(7, 110), QColor(kFrameGrey, kFrameGrey, kFrameGrey));
    // With -1 as the background the canvas around the frame is kept, although the box inside is
    // filled white.
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::black));
    // the second path is the one read
    QImage other(220, 220, QImage::Format_RGB32);
    // This canvas is never filled, as only the return value matters here: the first path alone
    // gave false above.
    QPainter second(&other);
    EXPECT_TRUE(DrawPictureFitted(nullptr, &second, QRect(0, 0, 220, 220), 10, false, dir.filePath(QStringLiteral("none.png")),
                                  -1, true, nullptr, nullptr, nullptr, false, false, false, path));
}

// What the user sees is turned: a portrait shot stored on its side with an orientation tag is
// turned from upright, and written upright with no tag left to apply.
TEST(RotateTest, TurnsWhatTheUserSeesAndWritesItUpright)
{
    QTemporaryDir dir;
    // the quarters (0 red, 1 green / 2 blue, 3 white) where each mode puts them
    struct Case {
        int mode;
        int quarters[4];
        QSize size;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3}, {300, 400}},
        {1, {2, 0, 3, 1}, {400, 300}},
        {2, {1, 3, 0, 2}, {400, 300}},
        {4, {1, 0, 3, 2}, {300, 400}},
    };
    // Tags 6 and 8 store the picture on opposite sides, yet both have to end in the same quarters:
    // the turn starts from the upright view, so the stored side must not show in the result.
    for (int orientation : {6, 8}) {
        const QString source = dir.filePath(QStringLiteral("portret%1.jpg").arg(orientation));
        ASSERT_TRUE(PhotoGenerator::WritePhoto(source, QSize(300, 400), orientation));
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << ", mode " << c.mode);
            const QString target = dir.filePath(QStringLiteral("wynik%1_%2.jpg").arg(orientation).arg(c.mode));
            int width = 0, height = 0;
            ASSERT_TRUE(RotateImageFile(false, source, c.mode, target, width, height));
            EXPECT_EQ(QSize(width, height), c.size);
            // read as stored: nothing is left for a viewer to turn
            QImageReader stored(target);
            stored.setAutoTransform(false);
            EXPECT_EQ(stored.transformation(), QImageIOHandler::TransformationNone);
            const QImage written = stored.read();
            EXPECT_EQ(written.size(), c.size);
            // Centres of the quarters as fractions of width and height, in the order of the
            // numbers in Case: away from the borders, where JPEG blurs the colours together.
            const double at[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
            for (int q = 0; q < 4; ++q)
                EXPECT_EQ(PhotoGenerator::QuarterAt(written, at[q][0], at[q][1]), c.quarters[q]) << q;
        }
    }
}

// A 108-megapixel photo keeps its full resolution through four quarter turns and comes back as
// it was; meanwhile the window thread goes on (the windows paint, timers run).
TEST(RotateTest, AHugePhotoTurnsAtFullResolution)
{
    const QString source = PhotoGenerator::CachedPhoto(
        QStringLiteral(TROVANTA_BINARY_DIR "/test-photos/huge-12000x9000.jpg"), QSize(12000, 9000));
    ASSERT_FALSE(source.isEmpty());
    QTemporaryDir dir;
    int ticks = 0;
    QTimer timer;
    // The test does not run an event loop of its own, so ticks can rise only if RotateImageFile
    // lets events through while it works.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);

    QString current = source;
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        const QString target = dir.filePath(QStringLiteral("obrot%1.jpg").arg(turn));
        int width = 0, height = 0;
        ASSERT_TRUE(RotateImageFile(false, current, 1, target, width, height));
        const QSize expected = turn % 2 ? QSize(9000, 12000) : QSize(12000, 9000);
        EXPECT_EQ(QSize(width, height), expected);
        EXPECT_EQ(QImageReader(target).size(), expected);
        // On the first turn current is the cached photo, which has to stay for the comparison and
        // for later use; the intermediate files are large and go as soon as they have been turned.
        if (turn > 1)
            QFile::remove(current);
        current = target;
    }
    EXPECT_GT(ticks, 0) << "the window thread went on while the photo turned";

    // compared at a tenth of the size: every turn re-encodes the JPEG, so the pixels come back
    // within the encoder's loss
    const QImage before = ReadPictureAt(source, QSize(1200, 900)).convertToFormat(QImage::Format_RGB32);
    const QImage after = ReadPictureAt(current, QSize(1200, 900)).convertToFormat(QImage::Format_RGB32);
    // The pixels of after are read at positions taken from before, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(after.size(), before.size());
    int worst = 0;
    // Every seventh pixel each way makes 172 × 129 samples out of 1200 × 900; worst keeps the
    // largest difference of any one channel among them.
    for (int y = 0; y < before.height(); y += 7)
        for (int x = 0; x < before.width(); x += 7) {
            const QRgb a = before.pixel(x, y);
            const QRgb b = after.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LT(worst, 24);
    EXPECT_TRUE(PhotoGenerator::LooksUpright(after));
}
