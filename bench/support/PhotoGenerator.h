#pragma once
// Photos made on the spot for the picture benchmarks, the tests and the end-to-end runs: camera
// sizes (6000 × 4000, 12000 × 9000), a grain that makes a JPEG weigh what a camera's does, and the
// orientation tag a camera writes for a portrait shot. Nothing large is ever committed.
//
// Every photo shows four quarters when upright: red at the top left, green at the top right,
// blue at the bottom left and white at the bottom right, so that a picture shown on its side, upside
// down or mirrored is told at once.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace PhotoGenerator {

inline const QColor kQuarters[4] = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 40, 210), QColor(245, 245, 245)};

// The photo as it is to be seen. grain adds noise to every pixel (a camera's photo compresses to
// megabytes); without it a photo is cheap to make at any size.
inline QImage UprightPhoto(const QSize &size, bool grain = false, quint32 seed = 1)
{
    QImage photo(size, QImage::Format_RGB888);
    if (photo.isNull())
        return photo;
    const int w = size.width();
    const int h = size.height();
    QRandomGenerator random(seed);
    std::vector<uchar> row(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        const bool bottom = y >= h / 2;
        // a soft shade from top to bottom within each half, so that no two rows are the same
        const int shade = (y % (h / 2 + 1)) * 24 / (h / 2 + 1);
        for (int half = 0; half < 2; ++half) {
            const QColor &colour = kQuarters[(bottom ? 2 : 0) + half];
            const int from = half == 0 ? 0 : w / 2;
            const int to = half == 0 ? w / 2 : w;
            for (int x = from; x < to; ++x) {
                uchar *pixel = &row[size_t(x) * 3];
                pixel[0] = uchar(std::clamp(colour.red() - shade, 0, 255));
                pixel[1] = uchar(std::clamp(colour.green() - shade, 0, 255));
                pixel[2] = uchar(std::clamp(colour.blue() - shade, 0, 255));
            }
        }
        uchar *line = photo.scanLine(y);
        std::memcpy(line, row.data(), row.size());
        if (grain) {
            for (int i = 0; i < w * 3; i += 4) {
                const quint32 bits = random.generate();
                for (int k = 0; k < 4 && i + k < w * 3; ++k)
                    line[i + k] = uchar(std::clamp(int(line[i + k]) + int((bits >> (8 * k)) & 0x1F) - 16, 0, 255));
            }
        }
    }
    return photo;
}

// The photo as a file stores it when its orientation tag (1, 3, 6 or 8: as shot, half a turn, a
// quarter clockwise, a quarter counter-clockwise) turns it upright.
inline QImage StoredFor(const QImage &upright, int orientation)
{
    switch (orientation) {
    case 3:
        return upright.transformed(QTransform().rotate(180));
    case 6: // shown turned a quarter clockwise: stored a quarter the other way
        return upright.transformed(QTransform().rotate(270));
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        return upright;
    }
}

// JPEG bytes of the stored picture; with an orientation tag (not 0) in an Exif block right after
// the start of the file, as cameras write it.
inline QByteArray JpegBytes(const QImage &stored, int orientation = 0, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(stored))
        return QByteArray();
    if (orientation != 0) {
        // APP1 "Exif": big-endian header, one entry: tag 0x0112 (orientation), SHORT, 1, value
        QByteArray exif = QByteArray::fromHex("FFE10022"
                                              "457869660000"
                                              "4D4D002A00000008"
                                              "0001"
                                              "011200030000000100000000"
                                              "00000000");
        exif[29] = char(orientation);
        bytes.insert(2, exif);
    }
    return bytes;
}

// Writes the photo whole (through a temporary file, so that a run beside this one never reads it
// half written); format "jpeg" (with the orientation tag) or any other Qt can write.
inline bool WritePhoto(const QString &path, const QSize &uprightSize, int orientation = 0, bool grain = false,
                       quint32 seed = 1, const char *format = "jpeg")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage stored = StoredFor(UprightPhoto(uprightSize, grain, seed), orientation);
    QByteArray bytes;
    if (QByteArray(format) == "jpeg") {
        bytes = JpegBytes(stored, orientation, grain ? 92 : -1);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!stored.save(&buffer, format))
            return false;
    }
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The photo at path, made once: a later call (of this process or another) finds it there.
inline QString CachedPhoto(const QString &path, const QSize &uprightSize, int orientation = 0, bool grain = false,
                           const char *format = "jpeg")
{
    if (QFileInfo(path).isFile() || WritePhoto(path, uprightSize, orientation, grain, 1, format))
        return path;
    return QString();
}

// Which quarter colour a shown picture has at the point (fractions of its width and height):
// 0 red, 1 green, 2 blue, 3 white, -1 none of them.
inline int QuarterAt(const QImage &shown, double across, double down)
{
    if (shown.isNull())
        return -1;
    const QColor c = shown.pixelColor(std::min(shown.width() - 1, int(shown.width() * across)),
                                      std::min(shown.height() - 1, int(shown.height() * down)));
    for (int q = 0; q < 4; ++q) {
        const QColor &k = kQuarters[q];
        // the shade and the grain move a colour by up to 40
        if (std::abs(c.red() - k.red()) < 60 && std::abs(c.green() - k.green()) < 60 && std::abs(c.blue() - k.blue()) < 60)
            return q;
    }
    return -1;
}

// The four quarters where an upright photo has them, looked at a quarter of the way into each.
inline bool LooksUpright(const QImage &shown)
{
    return QuarterAt(shown, 0.25, 0.25) == 0 && QuarterAt(shown, 0.75, 0.25) == 1 && QuarterAt(shown, 0.25, 0.75) == 2
           && QuarterAt(shown, 0.75, 0.75) == 3;
}

} // namespace PhotoGenerator
