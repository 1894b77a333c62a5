#include <gtest/gtest.h>

#include "widgets/MiniaturyUnit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "bench/support/PhotoGenerator.h"
#include "support/PictureFiles.h"

namespace {

struct Miniatury : ::testing::Test {
    QTemporaryDir dir;
    MiniaturyUnit maker;
    Miniatury() { maker.CacheFolder = dir.filePath(QStringLiteral("root/Miniatury/")); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QString picture(const QString &name, int width, int height, const QColor &colour = Qt::red) const
    {
        return PictureFiles::write(file(name), width, height, colour);
    }
};

// What a thumbnail file holds, read by its content whatever its name says.
struct Written {
    QByteArray format;
    QImage image;
};

Written Read(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    Written written;
    written.format = reader.format();
    written.image = reader.read();
    return written;
}

class CurrentFolderGuard
{
public:
    explicit CurrentFolderGuard(const QString &folder) : Saved(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolderGuard() { QDir::setCurrent(Saved); }

private:
    QString Saved;
};

bool SetModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

TEST_F(Miniatury, CacheFilesAreNamedByTheMd5OfThePathAsGiven)
{
    CurrentFolderGuard here(dir.path());
    // known digests of the UTF-8 bytes, as upper-case hexadecimal digits
    PictureFiles::write(file(QStringLiteral("abc")), 20, 10, Qt::red, "PNG");
    PictureFiles::write(file(QStringLiteral("zdjęcie.png")), 20, 10, Qt::red);
    EXPECT_EQ(maker.GetThumbnail(QStringLiteral("abc")),
              maker.CacheFolder + QStringLiteral("900150983CD24FB0D6963F7D28E17F72.bmp"));
    EXPECT_EQ(maker.GetThumbnail(QStringLiteral("zdjęcie.png")),
              maker.CacheFolder + QStringLiteral("27E6E957BB7D10D6816E6B11EFC9417E.bmp"));

    // the same picture reached through other path texts gets a cache file of its own
    QDir().mkpath(file(QStringLiteral("sub")));
    const QStringList texts = {QStringLiteral("abc"), QStringLiteral("./abc"), QStringLiteral("sub/../abc"),
                               file(QStringLiteral("abc"))};
    QStringList caches;
    for (const QString &text : texts) {
        const QString cache = maker.GetThumbnail(text);
        EXPECT_TRUE(QFileInfo(cache).isFile()) << text.toStdString();
        EXPECT_EQ(QFileInfo(cache).fileName(), MiniaturyUnit::CacheFileName(text));
        EXPECT_FALSE(caches.contains(cache)) << text.toStdString();
        caches << cache;
    }
    // the hourglass is gone once the thumbnails are made
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Miniatury, ThumbnailsFitTheBoxKeepingTheProportions)
{
    struct Case {
        int width, height;
        QSize expected;
    };
    const Case cases[] = {
        {100, 50, {250, 125}},   // small pictures are enlarged
        {1000, 2000, {125, 250}},
        {250, 250, {250, 250}},
        {3, 1, {250, 83}},
        {4000, 3000, {250, 187}},
    };
    for (const Case &c : cases) {
        const QString name = QStringLiteral("p%1x%2.jpg").arg(c.width).arg(c.height);
        const QString path = PictureFiles::write(file(name), c.width, c.height, Qt::red, "JPG");
        const QString cache = maker.GetThumbnail(path);
        ASSERT_FALSE(cache.isEmpty()) << name.toStdString();
        const Written written = Read(cache);
        EXPECT_EQ(written.format, "bmp") << name.toStdString();
        EXPECT_EQ(written.image.size(), c.expected) << name.toStdString();
        const QColor middle = written.image.pixelColor(written.image.width() / 2, written.image.height() / 2);
        EXPECT_GT(middle.red(), 240) << name.toStdString();
        EXPECT_LT(middle.green(), 20) << name.toStdString();
    }

    // a portrait shot stored on its side is made upright, as its orientation tag says
    for (int orientation : {6, 8}) {
        const QString turned = file(QStringLiteral("turned%1.jpg").arg(orientation));
        ASSERT_TRUE(PhotoGenerator::WritePhoto(turned, QSize(300, 400), orientation));
        const QImage thumbnail = Read(maker.GetThumbnail(turned)).image;
        EXPECT_EQ(thumbnail.size(), QSize(187, 250)) << orientation;
        EXPECT_TRUE(PhotoGenerator::LooksUpright(thumbnail)) << orientation;
    }
    // a thumbnail lying on its side, left by a version that did not turn pictures, is made again
    const QString turned = PictureFiles::writeTurnedJpeg(file(QStringLiteral("turned.jpg")), 40, 20);
    const QString sideways = maker.CacheFolder + MiniaturyUnit::CacheFileName(turned);
    QImage(250, 125, QImage::Format_RGB32).save(sideways, "BMP");
    EXPECT_EQ(maker.GetThumbnail(turned), sideways);
    EXPECT_EQ(Read(sideways).image.size(), QSize(125, 250));

    // a photo beyond Qt's allocation limit has a thumbnail too
    const QString huge = PhotoGenerator::CachedPhoto(QStringLiteral(TROVANTA_BINARY_DIR "/test-photos/huge-12000x9000.jpg"),
                                                     QSize(12000, 9000));
    ASSERT_FALSE(huge.isEmpty());
    const QImage hugeThumbnail = Read(maker.GetThumbnail(huge)).image;
    EXPECT_EQ(hugeThumbnail.size(), QSize(250, 187));
    EXPECT_TRUE(PhotoGenerator::LooksUpright(hugeThumbnail));

    // see-through parts come out white, not black
    const QString clear = PictureFiles::write(file(QStringLiteral("clear.png")), 10, 10, Qt::transparent);
    EXPECT_EQ(Read(maker.GetThumbnail(clear)).image.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(Miniatury, NoPictureGivesNothingAndLeavesNoFolder)
{
    QFile junk(file(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    QFile empty(file(QStringLiteral("empty.png")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    for (const QString &path : {QString(), file(QStringLiteral("gone.jpg")), dir.path(), junk.fileName(),
                                empty.fileName()}) {
        EXPECT_EQ(maker.GetThumbnail(path), QString()) << path.toStdString();
        EXPECT_EQ(maker.MakeThumbnail(path, QString(), maker.CacheFolder, 250, 250), QString())
            << path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("root"))));

    // before the data root is known nothing is written, not even into the current folder
    CurrentFolderGuard here(dir.path());
    maker.CacheFolder.clear();
    EXPECT_EQ(maker.GetThumbnail(picture(QStringLiteral("p.png"), 20, 10)), QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList{QStringLiteral("*.bmp")}), QStringList());
}

TEST_F(Miniatury, CacheIsRemadeOnlyWhenThePictureIsNewer)
{
    const QString path = picture(QStringLiteral("p.png"), 100, 50, Qt::red);
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    ASSERT_TRUE(SetModified(path, past));
    const QString cache = maker.GetThumbnail(path);
    ASSERT_FALSE(cache.isEmpty());

    // an up-to-date cache file is handed back as it is
    const QDateTime cacheTime = past.addSecs(600);
    ASSERT_TRUE(SetModified(cache, cacheTime));
    EXPECT_EQ(maker.GetThumbnail(path), cache);
    EXPECT_EQ(QFileInfo(cache).lastModified(), cacheTime);

    // a picture replaced by an older file still shows the kept copy
    picture(QStringLiteral("p.png"), 100, 50, Qt::blue);
    ASSERT_TRUE(SetModified(path, past.addSecs(60)));
    EXPECT_EQ(maker.GetThumbnail(path), cache);
    EXPECT_EQ(Read(cache).image.pixelColor(10, 10), QColor(Qt::red));

    // one changed after the copy was made is copied again
    ASSERT_TRUE(SetModified(path, cacheTime.addSecs(60)));
    EXPECT_EQ(maker.GetThumbnail(path), cache);
    EXPECT_EQ(Read(cache).image.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_GT(QFileInfo(cache).lastModified(), cacheTime);
}

TEST_F(Miniatury, MakeThumbnailLimitsAndTarget)
{
    const QString tall = picture(QStringLiteral("tall.png"), 1000, 2000);
    const QString folder = file(QStringLiteral("a/b/c"));
    struct Case {
        int maxWidth, maxHeight;
        QSize expected;
    };
    // -1 leaves that side free; with both -1 there is nothing to fit
    const Case cases[] = {
        {100, 100, {50, 100}},
        {-1, 100, {50, 100}},
        {100, -1, {100, 200}},
        {400, 400, {200, 400}},
    };
    for (const Case &c : cases) {
        const QString target = QDir(folder).filePath(QStringLiteral("t%1_%2.bmp").arg(c.maxWidth).arg(c.maxHeight));
        EXPECT_EQ(maker.MakeThumbnail(tall, target, folder, c.maxWidth, c.maxHeight), target);
        EXPECT_EQ(Read(target).image.size(), c.expected) << c.maxWidth << "x" << c.maxHeight;
    }
    EXPECT_EQ(maker.MakeThumbnail(tall, QString(), folder, -1, -1), QString());

    // no target: "tempfile.jpg" in the folder, holding a bitmap all the same
    const QString fresh = file(QStringLiteral("x/y"));
    const QString written = maker.MakeThumbnail(tall, QString(), fresh, 250, 250);
    EXPECT_EQ(written, QDir(fresh).filePath(QStringLiteral("tempfile.jpg")));
    EXPECT_EQ(Read(written).format, "bmp");
}

TEST_F(Miniatury, FailedWriteGivesNothingAndLeavesNoFile)
{
    const QString path = picture(QStringLiteral("p.png"), 100, 50);
    // the cache folder's place is taken by a file
    QDir().mkpath(file(QStringLiteral("root")));
    QFile blocker(file(QStringLiteral("root/Miniatury")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(maker.GetThumbnail(path), QString());
    EXPECT_EQ(QDir(file(QStringLiteral("root"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("Miniatury")});

    // the target's place is taken by a folder
    blocker.remove();
    const QString cache = maker.CacheFolder + MiniaturyUnit::CacheFileName(path);
    QDir().mkpath(cache);
    EXPECT_EQ(maker.GetThumbnail(path), QString());
    EXPECT_TRUE(QFileInfo(cache).isDir());
    EXPECT_EQ(QDir(maker.CacheFolder).entryList(QDir::Files), QStringList());
    // once the way is clear the next request makes it
    QDir(cache).removeRecursively();
    EXPECT_EQ(maker.GetThumbnail(path), cache);
}

TEST(MiniaturyStartup, OneProgramWideMaker)
{
    const bool wasRunning = gThumbnails != nullptr;
    MiniaturyUnitFinalize();
    EXPECT_EQ(gThumbnails, nullptr);
    MiniaturyUnitInitialize();
    ASSERT_NE(gThumbnails, nullptr);
    MiniaturyUnit *first = gThumbnails;
    EXPECT_EQ(first->MaxWidth, 250);
    EXPECT_EQ(first->MaxHeight, 250);
    EXPECT_EQ(first->CacheFolder, QString());
    MiniaturyUnitInitialize();
    EXPECT_EQ(gThumbnails, first);
    MiniaturyUnitFinalize();
    MiniaturyUnitFinalize();
    EXPECT_EQ(gThumbnails, nullptr);
    if (wasRunning)
        MiniaturyUnitInitialize();
}
