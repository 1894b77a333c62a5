// The picture helpers: turning a picture file into a new one, and drawing one fitted.
#include <gtest/gtest.h>

#include "support/PictureFiles.h"

#include "widgets/Rotate.h"
#include "widgets/URysowanie.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A 2 × 2 picture: red, green / blue, white.
QString WriteQuad(const QString &path)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    image.save(path, "PNG");
    return path;
}

QImage Read(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

} // namespace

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
    const Case cases[] = {
        {0, R, G, B, W}, {1, B, R, W, G}, {2, G, W, R, B}, {3, W, B, G, R},
        {4, G, R, W, B}, {5, B, W, R, G}, {6, W, B, G, R}, {9, R, G, B, W},
    };
    for (const Case &c : cases) {
        const QString target = dir.filePath(QStringLiteral("out%1.png").arg(c.mode));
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
    width = height = 5;
    EXPECT_FALSE(RotateImageFile(true, source, 1, dir.filePath(QStringLiteral("no/such/folder/x.png")), width, height));
    EXPECT_EQ(QSize(width, height), QSize(0, 0));
}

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
    EXPECT_EQ(canvas.pixelColor(7, 110), QColor(kFrameGrey, kFrameGrey, kFrameGrey));
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::black));
    // the second path is the one read
    QImage other(220, 220, QImage::Format_RGB32);
    QPainter second(&other);
    EXPECT_TRUE(DrawPictureFitted(nullptr, &second, QRect(0, 0, 220, 220), 10, false, dir.filePath(QStringLiteral("none.png")),
                                  -1, true, nullptr, nullptr, nullptr, false, false, false, path));
}
