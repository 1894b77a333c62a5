#include <gtest/gtest.h>

#include "core/Funkcjegeo.h"
#include "reports/UCreateWydruk.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

QString WritePicture(const QString &path, QSize size, const QColor &color, const char *format = "PNG")
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(color);
    return picture.save(path, format) ? path : QString();
}

QImage ReadJpeg(const QString &path)
{
    QImageReader reader(path);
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
        const QString target = m_folder + QStringLiteral("kopia #1.jpeg");
        EXPECT_EQ(m_builder.MakeScaledJpeg(source, c.maxWidth, target), target);
        const QImage copy = ReadJpeg(target);
        EXPECT_EQ(copy.size(), c.copy) << c.picture.width() << "x" << c.picture.height();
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
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(m_builder.MakeScaledJpeg(good, 200, m_folder + QStringLiteral("brak/wynik.jpeg")), QString());
}
