#pragma once
// Pictures read at the size they are shown or printed, upright as their orientation tag says.
// A JPEG decodes straight at a fraction of its size, so a camera's photo costs about what its
// small copy costs, and a photo beyond Qt's allocation limit still shows. Every function here may
// run on any thread (QImage only).

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// What a picture file's header says, read without decoding the picture.
struct TPictureHeader {
    QSize Stored;        // as the file stores it
    bool Turned = false; // its orientation tag turns it a quarter: upright it is Stored transposed
    QSize Upright() const { return Turned ? Stored.transposed() : Stored; }
    bool IsValid() const { return Stored.width() > 0 && Stored.height() > 0; }
};
// Invalid for a missing file or one that does not read as a picture.
TPictureHeader ReadPictureHeader(const QString &path);

// The largest size inside box with the proportions of size, never larger than size; each side at
// least 1. A side of box that is 0 or less leaves that side free.
QSize FitPictureSize(const QSize &size, const QSize &box);

// The picture upright at the given (upright) size, decoded at that size as far as its format
// allows. A size beyond the picture's own gives the picture at its own size. Null when the file
// does not read as a picture.
QImage ReadPictureAt(const QString &path, const QSize &size);
// The picture upright, fitted into box (never enlarged); upright, when given, gets its whole
// upright size.
QImage ReadPictureFitted(const QString &path, const QSize &box, QSize *upright = nullptr);
// The whole picture at full resolution, upright. A picture beyond Qt's allocation limit is read
// too, up to kWholePictureLimitMb of pixels.
QImage ReadWholePicture(const QString &path);
inline constexpr int kWholePictureLimitMb = 1024;

// A picture as a window shows it: decoded, or known not to be one.
struct TShownPicture {
    QImage Image;
    QSize Upright; // the picture's whole upright size
    bool Failed() const { return Image.isNull(); }
};

// The memory cache shared by every window: pictures keyed by file, modification time, size on
// disk, the size asked for and what made them (kind), so that repainting decodes nothing and a
// changed file is read again. The key is "" for a path that names no file.
QString ShownPictureKey(const QString &path, const QSize &size, char kind);
bool FindShownPicture(const QString &key, TShownPicture &picture);
void KeepShownPicture(const QString &key, const TShownPicture &picture);
// Empties the cache (a benchmark decodes every picture each time).
void ForgetShownPictures();
// The picture fitted into box through the cache (kind 'F').
TShownPicture CachedPictureFitted(const QString &path, const QSize &box);
// The picture at exactly size through the cache (kind 'S'); header through the cache as well.
TShownPicture CachedPictureAt(const QString &path, const QSize &size);
TPictureHeader CachedPictureHeader(const QString &path);

// The picture on white (transparent parts come out white) as JPEG bytes at the writer's default
// quality; empty when it cannot be encoded.
QByteArray OpaqueJpeg(const QImage &picture);
// The picture with its transparent parts on white, in a format without alpha.
QImage OnWhite(const QImage &picture);
