// Pictures read at the size they are shown, upright, also beyond Qt's allocation limit; the shared
// cache of decoded pictures; the loader that decodes off the window thread.
#include <gtest/gtest.h>

#include "bench/support/PhotoGenerator.h"

#include "widgets/PictureLoader.h"
#include "widgets/PictureReader.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using PhotoGenerator::LooksUpright;

namespace {

struct PictureReaderTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
};

// A 12000 × 9000 phone photo (108 megapixels), made once per build folder: its whole picture
// needs 432 MB, beyond Qt's limit of 128 MB.
QString HugePhoto()
{
    return PhotoGenerator::CachedPhoto(QStringLiteral(TROVANTA_BINARY_DIR "/test-photos/huge-12000x9000.jpg"),
                                       QSize(12000, 9000));
}

} // namespace

TEST(PictureFit, FitsTheBoxKeepingProportionsNeverEnlarging)
{
    struct Case {
        QSize picture, box, expected;
    };
    const Case cases[] = {
        {{400, 300}, {200, 200}, {200, 150}},
        {{300, 400}, {200, 200}, {150, 200}},
        {{401, 301}, {200, 0}, {200, 150}}, // truncated; a side of 0 is free
        {{120, 90}, {200, 200}, {120, 90}},  // never enlarged
        {{6000, 4000}, {200, 0}, {200, 133}},
        {{3000, 1}, {200, 200}, {200, 1}}, // a sliver keeps a row
        {{200, 500}, {200, 0}, {200, 500}},
        {{500, 1000}, {145, 350}, {145, 290}}, // the width limit first, then the height over it
        {{500, 2000}, {145, 350}, {87, 350}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitPictureSize(c.picture, c.box), c.expected) << c.picture.width() << "x" << c.picture.height();
}

// A phone stores a portrait shot lying on its side with a tag that says how to turn it; every
// reader shows it upright, decoded at the size asked for.
TEST_F(PictureReaderTest, OrientationTagTurnsThePictureUpright)
{
    for (int orientation : {0, 1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const QString path = file(QStringLiteral("o%1.jpg").arg(orientation));
        ASSERT_TRUE(PhotoGenerator::WritePhoto(path, QSize(300, 400), orientation));
        QImageReader asStored(path);
        asStored.setAutoTransform(false);
        const bool sideways = orientation == 6 || orientation == 8;
        ASSERT_EQ(asStored.size(), sideways ? QSize(400, 300) : QSize(300, 400)) << "the file stores it so";

        const TPictureHeader header = ReadPictureHeader(path);
        EXPECT_EQ(header.Turned, sideways);
        EXPECT_EQ(header.Upright(), QSize(300, 400));
        QSize upright;
        const QImage fitted = ReadPictureFitted(path, QSize(150, 150), &upright);
        EXPECT_EQ(upright, QSize(300, 400));
        EXPECT_EQ(fitted.size(), QSize(112, 150));
        EXPECT_TRUE(LooksUpright(fitted));
        EXPECT_TRUE(LooksUpright(ReadWholePicture(path)));
        EXPECT_EQ(ReadPictureAt(path, QSize(30, 40)).size(), QSize(30, 40));
        EXPECT_EQ(ReadPictureAt(path, QSize(3000, 4000)).size(), QSize(300, 400)) << "never enlarged";
    }
}

TEST_F(PictureReaderTest, APhotoBeyondQtsAllocationLimitStillReads)
{
    const QString path = HugePhoto();
    ASSERT_FALSE(path.isEmpty());
    const int limit = QImageReader::allocationLimit();
    ASSERT_TRUE(QImageReader(path).read().isNull()) << "Qt alone refuses it";

    QSize upright;
    const QImage small = ReadPictureFitted(path, QSize(200, 200), &upright);
    EXPECT_EQ(upright, QSize(12000, 9000));
    EXPECT_EQ(small.size(), QSize(200, 150));
    EXPECT_TRUE(LooksUpright(small));
    // nearly whole: more than a scaled decoding gives within the limit
    EXPECT_EQ(ReadPictureAt(path, QSize(11000, 8250)).size(), QSize(11000, 8250));
    const QImage whole = ReadWholePicture(path);
    EXPECT_EQ(whole.size(), QSize(12000, 9000));
    EXPECT_TRUE(LooksUpright(whole));
    EXPECT_EQ(QImageReader::allocationLimit(), limit) << "the limit is Qt's again afterwards";
}

TEST_F(PictureReaderTest, WhatIsNoPictureReadsAsNothing)
{
    QFile junk(file(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("to nie jest zdjęcie");
    junk.close();
    for (const QString &path : {QString(), file(QStringLiteral("brak.jpg")), dir.path(), junk.fileName()}) {
        EXPECT_FALSE(ReadPictureHeader(path).IsValid()) << path.toStdString();
        EXPECT_TRUE(ReadPictureFitted(path, QSize(100, 100)).isNull()) << path.toStdString();
        EXPECT_TRUE(CachedPictureFitted(path, QSize(100, 100)).Failed()) << path.toStdString();
    }
}

// The cache knows a rewritten file at once, even within the same millisecond and at the same
// length: a picture replaced must never show the one before.
TEST_F(PictureReaderTest, CacheKnowsARewrittenFile)
{
    const QString path = file(QStringLiteral("p.png"));
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path, "PNG"));
    const TShownPicture first = CachedPictureFitted(path, QSize(30, 30));
    ASSERT_FALSE(first.Failed());
    EXPECT_EQ(first.Image.size(), QSize(30, 20));
    EXPECT_EQ(first.Upright, QSize(60, 40));
    EXPECT_EQ(first.Image.pixelColor(5, 5), QColor(Qt::red));

    QImage blue = red;
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(path, "PNG"));
    EXPECT_EQ(CachedPictureFitted(path, QSize(30, 30)).Image.pixelColor(5, 5), QColor(Qt::blue));
    // another size is another entry
    EXPECT_EQ(CachedPictureFitted(path, QSize(12, 12)).Image.size(), QSize(12, 8));
    EXPECT_EQ(ShownPictureKey(file(QStringLiteral("brak.png")), QSize(1, 1), 'F'), QString());
}

TEST_F(PictureReaderTest, JpegCopiesAreOpaqueOnWhite)
{
    QImage clear(20, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QByteArray jpeg = OpaqueJpeg(clear);
    ASSERT_FALSE(jpeg.isEmpty());
    const QImage back = QImage::fromData(jpeg, "JPEG");
    EXPECT_EQ(back.size(), QSize(20, 10));
    EXPECT_GT(qGray(back.pixel(10, 5)), 250);
    EXPECT_TRUE(OpaqueJpeg(QImage()).isEmpty());
}

TEST_F(PictureReaderTest, LoaderDecodesOffTheWindowThreadAndDropsWhatWasLeft)
{
    const QString photo = file(QStringLiteral("zdjecie.jpg"));
    ASSERT_TRUE(PhotoGenerator::WritePhoto(photo, QSize(600, 800), 6));
    TPictureLoader loader(1);
    int loaded = 0;
    QObject::connect(&loader, &TPictureLoader::Loaded, [&](const QString &path) { loaded += path == photo; });

    // asked for the first time: on its way; asked again (meanwhile, or once it is in): no second
    // decoding
    EXPECT_EQ(loader.Fitted(photo, QSize(100, 100)).Status, TPictureLoader::State::Pending);
    EXPECT_NE(loader.Fitted(photo, QSize(100, 100)).Status, TPictureLoader::State::Failed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded > 0 && loader.IsIdle(); }, 60000));
    QTest::qWait(50);
    EXPECT_EQ(loaded, 1);
    const TPictureLoader::Result ready = loader.Fitted(photo, QSize(100, 100));
    ASSERT_EQ(ready.Status, TPictureLoader::State::Ready);
    EXPECT_EQ(ready.Picture.Image.size(), QSize(75, 100));
    EXPECT_EQ(ready.Picture.Upright, QSize(600, 800));
    EXPECT_TRUE(LooksUpright(ready.Picture.Image));

    // nothing to decode: failed at once
    EXPECT_EQ(loader.Fitted(file(QStringLiteral("brak.jpg")), QSize(100, 100)).Status, TPictureLoader::State::Failed);
    EXPECT_EQ(loader.Fitted(QString(), QSize(100, 100)).Status, TPictureLoader::State::Failed);

    // one thread busy with a large photo: what waits behind it is dropped when the window moves on
    const QString huge = HugePhoto();
    ASSERT_FALSE(huge.isEmpty());
    std::vector<QString> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(file(QStringLiteral("w%1.jpg").arg(i)));
        ASSERT_TRUE(PhotoGenerator::WritePhoto(waiting.back(), QSize(40, 30)));
    }
    EXPECT_EQ(loader.Fitted(huge, QSize(1200, 900)).Status, TPictureLoader::State::Pending);
    for (const QString &path : waiting)
        EXPECT_EQ(loader.Fitted(path, QSize(20, 20)).Status, TPictureLoader::State::Pending);
    loader.DropPending();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.IsIdle(); }, 120000));
    TShownPicture kept;
    EXPECT_FALSE(FindShownPicture(ShownPictureKey(waiting.back(), QSize(20, 20), 'F'), kept)) << "never decoded";
    // the one begun (if it was) is finished and kept
    if (FindShownPicture(ShownPictureKey(huge, QSize(1200, 900), 'F'), kept)) {
        EXPECT_EQ(kept.Image.size(), QSize(1200, 900));
    }
    // asked for again, a dropped picture comes
    EXPECT_EQ(loader.Fitted(waiting.back(), QSize(20, 20)).Status, TPictureLoader::State::Pending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.IsIdle(); }, 60000));
    EXPECT_EQ(loader.Fitted(waiting.back(), QSize(20, 20)).Status, TPictureLoader::State::Ready);
}
