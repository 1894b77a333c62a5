#pragma once
// Small picture files made on the spot for the drawing and thumbnail tests.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include "core/Funkcjegeo.h"

namespace PictureFiles {

// A picture of one colour, written in the given format; returns its path.
inline QString write(const QString &path, int width, int height, const QColor &colour,
                     const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path, format);
    return path;
}

// A JPEG stored width × height whose orientation tag asks viewers to turn it a quarter
// (the way cameras save upright portraits): turned, it would be height × width.
inline QString writeTurnedJpeg(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // APP1 "Exif": big-endian header, one entry: tag 0x0112 (orientation), SHORT, 1, value 6
    const QByteArray exif = QByteArray::fromHex(
        "FFE10022" "457869660000" "4D4D002A00000008" "0001" "011200030000000100060000" "00000000");
    bytes.insert(2, exif);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Points the program folder somewhere else for the life of the guard.
class ProgramFolderGuard
{
public:
    explicit ProgramFolderGuard(const QString &folder) : Saved(gProgramFolder) { gProgramFolder = folder; }
    ~ProgramFolderGuard() { gProgramFolder = Saved; }
    ProgramFolderGuard(const ProgramFolderGuard &) = delete;
    ProgramFolderGuard &operator=(const ProgramFolderGuard &) = delete;

private:
    QString Saved;
};

} // namespace PictureFiles
