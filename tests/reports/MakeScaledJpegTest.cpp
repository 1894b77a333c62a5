/*
 * Checks how report pictures are scaled and written as JPEG copies: the builder's MakeScaledJpeg,
 * and the free functions FitPictureToJpeg and FitPictureInMemory. A test writes a source picture
 * into a temporary folder, calls one of them with its limits, then reads the result back from disk
 * and compares its size and, in some tests, its colour. The fixture points the global
 * gReportsFolder at that folder, because tempfile.jpg is created there, and puts the old value
 * back afterwards.
 */
#include <gtest/gtest.h>

#include "core/Funkcjegeo.h"
#include "reports/PrzygotujWydruk.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// An empty string stands for a failed save, so a test can tell a missing source picture from a
// fault in the scaling.
QString WritePicture(const QString &path, QSize size, const QColor &color, const char *format = "PNG")
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(color);
    return picture.save(path, format) ? path : QString();
}

QImage ReadJpeg(const QString &path)
{
    QImageReader reader(path);
    // The format comes from the reader, so a file with a .jpg name but other contents yields a
    // null image, whose size matches no expected one.
    if (reader.format() != "jpeg")
        return QImage();
    return reader.read();
}

class MakeScaledJpegTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QLatin1Char('/');
        m_savedReports = gReportsFolder;
        gReportsFolder = m_folder;
    }
    void TearDown() override { gReportsFolder = m_savedReports; }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_savedReports;
    TFormCreateWydruk m_builder;
};

} // namespace

TEST_F(MakeScaledJpegTest, ScalesToTheWidthNeverEnlarging)
{
    struct Case {
        QSize picture;
        int maxWidth;
        QSize copy;
    };
    // Only the width is limited: 401x301 at 200 gives 301 * 200 / 401 = 150.1, so 150, while
    // 200x500 keeps its height. For 3000x2 the height works out at 0.13 and is raised to 1.
    const Case cases[] = {
        {{400, 300}, 200, {200, 150}},
        {{401, 301}, 200, {200, 150}}, // the height is truncated
        {{120, 90}, 200, {120, 90}},   // never enlarged
        {{200, 500}, 200, {200, 500}},
        {{3000, 2}, 200, {200, 1}},    // a sliver keeps one row
    };
    for (const Case &c : cases) {
        const QString source = WritePicture(m_folder + QStringLiteral("źródło 1.png"), c.picture, Qt::blue);
        ASSERT_FALSE(source.isEmpty());
        // The same target is used for each case, so a copy must replace the one left by the case
        // before.
        const QString target = m_folder + QStringLiteral("kopia #1.jpeg");
        EXPECT_EQ(m_builder.MakeScaledJpeg(source, c.maxWidth, target), target);
        const QImage copy = ReadJpeg(target);
        EXPECT_EQ(copy.size(), c.copy) << c.picture.width() << "x" << c.picture.height();
        // JPEG is lossy, so the centre pixel is held to ranges, not to an exact blue.
        const QColor centre = copy.pixelColor(copy.width() / 2, copy.height() / 2);
        EXPECT_GT(centre.blue(), 200);
        EXPECT_LT(centre.red(), 60);
    }
}

TEST_F(MakeScaledJpegTest, TransparencyBecomesWhiteAndAnEmptyTargetMeansTempfile)
{
    const QString source = WritePicture(m_folder + QStringLiteral("przezroczysty.png"), {50, 40}, Qt::transparent);
    EXPECT_EQ(m_builder.MakeScaledJpeg(source, 200, QString()), m_folder + QStringLiteral("tempfile.jpg"));
    const QImage copy = ReadJpeg(m_folder + QStringLiteral("tempfile.jpg"));
    ASSERT_EQ(copy.size(), QSize(50, 40));
    // Qt::transparent is black with zero alpha and JPEG has no alpha channel, so a copy that just
    // dropped the alpha would be black here.
    EXPECT_GT(copy.pixelColor(25, 20).lightness(), 245);
}

TEST_F(MakeScaledJpegTest, FailuresReturnNothing)
{
    const QString good = WritePicture(m_folder + QStringLiteral("dobry.png"), {40, 40}, Qt::red);
    QFile junk(m_folder + QStringLiteral("zepsuty.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("to nie jest obraz");
    junk.close();

    const QString target = m_folder + QStringLiteral("wynik.jpeg");
    EXPECT_EQ(m_builder.MakeScaledJpeg(m_folder + QStringLiteral("brak.png"), 200, target), QString());
    EXPECT_EQ(m_builder.MakeScaledJpeg(junk.fileName(), 200, target), QString());
    EXPECT_EQ(m_builder.MakeScaledJpeg(good, 0, target), QString());
    // Checked before the last call, which fails for another reason: the folder of its target does
    // not exist.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(m_builder.MakeScaledJpeg(good, 200, m_folder + QStringLiteral("brak/wynik.jpeg")), QString());
}

TEST_F(MakeScaledJpegTest, FitPictureToJpegBoundsWidthThenHeightNeverEnlarging)
{
    struct Case {
        QSize picture;
        int maxWidth, maxHeight;
        QSize copy;
    };
    // The height limit applies after the width: 100x400 already fits 150 across, and 350 down
    // gives 100 * 350 / 400 = 87.5, cut to 87. A height limit of 0 or -1 means none.
    const Case cases[] = {
        {{1000, 500}, 150, 0, {150, 75}},
        {{100, 400}, 150, 350, {87, 350}},
        {{100, 50}, 150, 350, {100, 50}},
        {{100, 50}, 150, -1, {100, 50}},
        {{3000, 2}, 150, 0, {150, 1}}, // a sliver keeps one row
    };
    for (const Case &c : cases) {
        const QString source = WritePicture(m_folder + QStringLiteral("obraz.png"), c.picture, Qt::green);
        EXPECT_EQ(FitPictureToJpeg(source, c.maxWidth, c.maxHeight), m_folder + QStringLiteral("tempfile.jpg"));
        EXPECT_EQ(ReadJpeg(m_folder + QStringLiteral("tempfile.jpg")).size(), c.copy)
            << c.picture.width() << "x" << c.picture.height() << " in " << c.maxWidth << "x" << c.maxHeight;
    }
}

TEST_F(MakeScaledJpegTest, FitPictureToJpegFailsOnABrokenPictureOrNoWidth)
{
    QFile junk(m_folder + QStringLiteral("zepsuty.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The first four bytes are those of a PNG, the rest is plain text, so the picture cannot be
    // decoded.
    junk.write("\x89PNG nie całkiem");
    junk.close();
    const QString good = WritePicture(m_folder + QStringLiteral("dobry.png"), {40, 40}, Qt::red);
    EXPECT_EQ(FitPictureToJpeg(junk.fileName(), 150, 0), QString());
    EXPECT_EQ(FitPictureToJpeg(good, 0, 350), QString());
    EXPECT_EQ(FitPictureToJpeg(good, -5, 0), QString());
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("tempfile.jpg")));
    // an unwritable reports folder: the file fails, the picture in memory does not
    gReportsFolder = m_folder + QStringLiteral("brak/");
    EXPECT_EQ(FitPictureToJpeg(good, 150, 0), QString());
    EXPECT_EQ(FitPictureInMemory(good, 150, 0).Image.size(), QSize(40, 40));
}
