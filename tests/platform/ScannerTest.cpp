// The scanner engine against SANE's test backend: pictures of every frame kind and depth, the
// hand scanner, device errors, a missing backend and a cancel from another thread.
#include "support/SaneTestBackend.h"

#include "platform/Scanner.h"

#include <QElapsedTimer>

#include <thread>

namespace {

// A scan of the first test device with the given test.conf lines.
struct Scanned
{
    // The default is a failure, so a return before Scan() can't be taken for a finished scan.
    Scanner::Result Result = Scanner::Result::Error;
    QImage Picture;
    int DeclaredWidth = 0;
    int DeclaredLines = 0;
    QString Error;
};

// Runs one whole scan with a scanner of its own. The configuration is set before the scanner is
// created, so Init() already meets the new lines. When a step before the scan fails, the result
// stays at Error with an empty text and a null picture.
Scanned ScanWith(const QStringList &lines, Scanner::Mode mode = Scanner::Mode::Color, int dpi = 50)
{
    SaneTestBackend::Configure(lines);
    Scanned out;
    Scanner scanner;
    if (!scanner.Init())
        return out;
    const QList<Scanner::Device> devices = scanner.Devices();
    // The order matters: the list is tested before first() is taken, and the mode and resolution
    // are set on a device already open. The first refusal ends the chain.
    if (devices.isEmpty() || !scanner.Open(devices.first().Name) || !scanner.SetMode(mode) || !scanner.SetResolution(dpi))
        return out;
    out.Result = scanner.Scan(out.Picture);
    out.DeclaredWidth = scanner.DeclaredWidth;
    out.DeclaredLines = scanner.DeclaredLines;
    out.Error = scanner.ErrorText;
    return out;
}

// Every pixel of the picture has that colour (grey pictures compared by their grey level).
bool AllPixels(const QImage &picture, QRgba64 colour)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).rgba64() != colour)
                return false;
    // A null picture has no rows, so the loops find nothing wrong with it. This test keeps it from
    // passing as a picture of the right colour.
    return !picture.isNull();
}

} // namespace

TEST(ScannerTest, PicturesOfEveryFrameKindAndDepth)
{
    REQUIRE_SANE_TEST_BACKEND();
    const QRgba64 black = QRgba64::fromRgba64(0, 0, 0, 0xFFFF);
    // Qt widens an 8-bit level of 0xFF to 0xFFFF when it gives a colour in 16 bits, so one
    // expected white serves both depths.
    const QRgba64 white = QRgba64::fromRgba64(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    // The format shows how the frames are delivered: one-bit grey is spread out to eight bits, and
    // three single-channel passes end up in one ordinary RGB picture. Cases that name no picture
    // expect black.
    const struct {
        const char *Case;
        QStringList Lines;
        Scanner::Mode Mode;
        QImage::Format Format;
        QRgba64 Colour;
    } cases[] = {
        {"colour 8-bit black", {}, Scanner::Mode::Color, QImage::Format_RGB888, black},
        {"grey 16-bit white", {"depth 16", "test-picture \"Solid white\""}, Scanner::Mode::Gray, QImage::Format_Grayscale16, white},
        {"colour 16-bit white", {"depth 16", "test-picture \"Solid white\""}, Scanner::Mode::Color, QImage::Format_RGBX64, white},
        {"grey 8-bit white", {"test-picture \"Solid white\""}, Scanner::Mode::Gray, QImage::Format_Grayscale8, white},
        {"grey 1-bit black", {"depth 1"}, Scanner::Mode::Gray, QImage::Format_Grayscale8, black},
        {"grey 1-bit white", {"depth 1", "test-picture \"Solid white\""}, Scanner::Mode::Gray, QImage::Format_Grayscale8, white},
        {"three-pass white", {"three-pass true", "test-picture \"Solid white\""}, Scanner::Mode::Color, QImage::Format_RGB888, white},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        const Scanned scan = ScanWith(c.Lines, c.Mode);
        ASSERT_EQ(scan.Result, Scanner::Result::Ok) << scan.Error.toStdString();
        EXPECT_GT(scan.DeclaredLines, 0);
        EXPECT_EQ(scan.Picture.size(), QSize(scan.DeclaredWidth, scan.DeclaredLines));
        // 80 x 100 mm at 50 dpi
        EXPECT_NEAR(scan.Picture.width(), 157, 1);
        // 100 / 25.4 * 50 is about 196.9 and 80 / 25.4 * 50 about 157.5, so a tolerance of one
        // pixel accepts rounding either way.
        EXPECT_NEAR(scan.Picture.height(), 197, 1);
        EXPECT_EQ(scan.Picture.format(), c.Format);
        EXPECT_TRUE(AllPixels(scan.Picture, c.Colour));
    }
}

TEST(ScannerTest, ThreePassFramesLandInTheirChannels)
{
    REQUIRE_SANE_TEST_BACKEND();
    // the colour pattern read in one RGB frame and in three single-channel frames, in two orders
    const Scanned single = ScanWith({"test-picture \"Color pattern\""});
    ASSERT_EQ(single.Result, Scanner::Result::Ok);
    for (const char *order : {"RGB", "BGR"}) {
        SCOPED_TRACE(order);
        const Scanned three = ScanWith({"test-picture \"Color pattern\"", "three-pass true",
                                        QStringLiteral("three-pass-order %1").arg(QLatin1String(order))});
        ASSERT_EQ(three.Result, Scanner::Result::Ok);
        // The comparison covers every pixel, so both pass orders must rebuild exactly the picture
        // that the single frame gave.
        EXPECT_EQ(three.Picture, single.Picture);
    }
    // the pattern has every channel in it, so a frame in the wrong channel would show
    QSet<QRgb> colours;
    // One row through the middle is enough to show that the picture is not plain. With a grey or
    // one-coloured picture, swapped channels would go unnoticed.
    for (int x = 0; x < single.Picture.width(); ++x)
        colours.insert(single.Picture.pixel(x, single.Picture.height() / 2));
    EXPECT_GT(colours.size(), 3);
}

TEST(ScannerTest, HandScannerGivesTheLinesItSends)
{
    REQUIRE_SANE_TEST_BACKEND();
    // At 50 dpi the 11 cm come to about 216.5 pixels, at 300 dpi to about 1299.2.
    for (int dpi : {50, 300}) {
        SCOPED_TRACE(dpi);
        const Scanned scan = ScanWith({"hand-scanner true"}, Scanner::Mode::Color, dpi);
        ASSERT_EQ(scan.Result, Scanner::Result::Ok) << scan.Error.toStdString();
        // -1 means the number of lines is not known beforehand. The height can only come from the
        // lines received, so it is checked just for being above zero.
        EXPECT_EQ(scan.DeclaredLines, -1);
        EXPECT_GT(scan.Picture.height(), 0);
        // a fixed width of 11 cm
        EXPECT_NEAR(scan.Picture.width(), 110 / 25.4 * dpi, 2);
        EXPECT_TRUE(AllPixels(scan.Picture, QRgba64::fromRgba64(0, 0, 0, 0xFFFF)));
    }
}

TEST(ScannerTest, DeviceErrorsAndNoDevice)
{
    REQUIRE_SANE_TEST_BACKEND();
    const Scanned failed = ScanWith({"read-status-code \"SANE_STATUS_IO_ERROR\""});
    EXPECT_EQ(failed.Result, Scanner::Result::Error);
    EXPECT_FALSE(failed.Error.isEmpty());
    // A scan that failed hands over no part of a picture.
    EXPECT_TRUE(failed.Picture.isNull());

    // A cancel reported by the device itself comes back as Cancelled, apart from the errors.
    const Scanned cancelled = ScanWith({"read-status-code \"SANE_STATUS_CANCELLED\""});
    EXPECT_EQ(cancelled.Result, Scanner::Result::Cancelled);

    // With false the test backend is left out. Init() must still succeed and the device list be
    // empty, so having no scanner is not a failure to start.
    SaneTestBackend::Configure({}, false);
    Scanner scanner;
    ASSERT_TRUE(scanner.Init());
    EXPECT_TRUE(scanner.Devices().isEmpty());
    QImage picture;
    // No device was opened on this scanner, and Scan() answers that with a result of its own
    // instead of Error.
    EXPECT_EQ(scanner.Scan(picture), Scanner::Result::NoDevice);
}

TEST(ScannerTest, ResolutionsOfARangeIncludeTheUsualOnes)
{
    REQUIRE_SANE_TEST_BACKEND();
    SaneTestBackend::Configure();
    Scanner scanner;
    ASSERT_TRUE(scanner.Init());
    ASSERT_TRUE(scanner.Open(QStringLiteral("test:0")));
    // The list has to keep both ends of the range, 1 and 1200, contain 300 and run upwards.
    const QList<int> resolutions = scanner.Resolutions();
    EXPECT_EQ(resolutions.first(), 1);
    EXPECT_EQ(resolutions.last(), 1200);
    EXPECT_TRUE(resolutions.contains(300));
    EXPECT_TRUE(std::is_sorted(resolutions.begin(), resolutions.end()));
}

TEST(ScannerTest, CancelFromAnotherThreadEndsASlowScan)
{
    REQUIRE_SANE_TEST_BACKEND();
    // 200 ms after each buffer: the whole scan would take minutes
    SaneTestBackend::Configure({"read-delay true", "read-delay-duration 200000", "read-limit true", "read-limit-size 64"});
    Scanner scanner;
    ASSERT_TRUE(scanner.Init());
    ASSERT_TRUE(scanner.Open(QStringLiteral("test:0")));
    ASSERT_TRUE(scanner.SetResolution(300));
    // It starts as Ok, so the check for Cancelled passes only if Scan() itself returned that.
    Scanner::Result result = Scanner::Result::Ok;
    QImage picture;
    QElapsedTimer clock;
    // The worker writes to result and picture by reference. They may be read only after join(),
    // which also orders the two threads' access.
    std::thread worker([&] { result = scanner.Scan(picture); });
    // This gives the worker time to get into Scan(), past at least one of the 200 ms delays, so
    // that the cancel meets a scan under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The time runs from just before Cancel() to the end of the worker. The limit of 1000 ms
    // allows about five delays.
    clock.start();
    scanner.Cancel();
    worker.join();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(result, Scanner::Result::Cancelled);
    EXPECT_TRUE(picture.isNull());
}
