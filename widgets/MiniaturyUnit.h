#pragma once
// The thumbnail cache: small bitmap copies of attached pictures, upright as their orientation tag
// says, kept in the data root's "Miniatury" folder, so that tiles and picture strips never decode
// full-size photographs. Its functions may run off the window thread on a copy of the maker.

#include <QSize>
#include <QString>

// Shows the hourglass while a thumbnail is being made in the window thread; the previous cursor
// comes back when it goes out of scope. Does nothing without a GUI application or in another
// thread.
class TWaitCursorLok
{
public:
    TWaitCursorLok();
    ~TWaitCursorLok();
    TWaitCursorLok(const TWaitCursorLok &) = delete;
    TWaitCursorLok &operator=(const TWaitCursorLok &) = delete;

private:
    bool Active = false;
};

class MiniaturyUnit
{
public:
    int MaxWidth = 250;
    int MaxHeight = 250;
    // The data root + "Miniatury/"; empty until the data root is known, and then no thumbnail is
    // made.
    QString CacheFolder;

    // The cache file named after the path (upper-case MD5 of its UTF-8 text + ".bmp"), made or
    // remade when the picture is newer than it; "" when there is no picture at the path or it
    // cannot be read or the cache cannot be written.
    QString GetThumbnail(const QString &path) const;
    // The cache file when it is there and up to date, without making it; "" otherwise.
    QString CurrentThumbnail(const QString &path) const;

    // Writes the picture at source, scaled to fit maxWidth × maxHeight (smaller pictures are
    // enlarged; -1 leaves that side free), as a bitmap at target (folder + "tempfile.jpg" when
    // target is empty), creating the folder. Returns the file written, or "".
    QString MakeThumbnail(const QString &source, const QString &target, const QString &folder,
                          int maxWidth, int maxHeight) const;

    // The cache file name of a path, without the folder.
    static QString CacheFileName(const QString &path);
    // The size of the thumbnail of a picture of the given (upright) size.
    static QSize ThumbnailSize(const QSize &picture, int maxWidth, int maxHeight);
};

// The one thumbnail maker of the program; null outside MiniaturyUnitInitialize / Finalize.
extern MiniaturyUnit *gThumbnails;

// Run once by the program entry before any window is made, and at its end. A second call of
// either does nothing.
void MiniaturyUnitInitialize();
void MiniaturyUnitFinalize();
