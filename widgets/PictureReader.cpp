/*
 * Reads picture files upright at the size asked for and keeps the results in one cache for the
 * whole process. The header gives the stored size and whether the tag swaps its sides; the fit is
 * worked out from that, and ReadPictureAt decodes, letting the reader scale during decoding. The
 * Cached functions build a key from the file's present state, look it up, and on a miss read the
 * file without holding the lock, then store the outcome, failures included. Threads share two
 * states, the cache and the raised allocation limit, each under its own mutex.
 */
#include "widgets/PictureReader.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>

#include <sys/stat.h>

namespace {

qint64 PixelBytes(const QSize &size)
{
    // The first factor is widened before multiplying: 30000 by 30000 pixels at 4 bytes make
    // 3,600,000,000, more than an int holds.
    return qint64(size.width()) * size.height() * 4;
}

// Qt's allocation limit is one number for the whole process: it is raised while any read needs
// more and put back when the last such read ends, whichever thread it runs on.
class RaisedAllocationLimit
{
public:
    explicit RaisedAllocationLimit(qint64 bytes)
    {
        // Rounds up to the next megabyte and caps the outcome: 12000 by 9000 pixels are
        // 432,000,000 bytes, 411 whole megabytes, so 412 is asked for.
        const int megabytes = int(std::min<qint64>((bytes >> 20) + 1, kWholePictureLimitMb));
        QMutexLocker lock(&State().Mutex);
        // The first user records the limit to return to. Later users must not, since they would
        // record an already raised value; they can push Raised up but not down, as another read
        // may still depend on it.
        if (State().Users++ == 0) {
            State().Saved = QImageReader::allocationLimit();
            State().Raised = State().Saved;
        }
        // 0 is no limit at all
        if (State().Saved != 0 && megabytes > State().Raised) {
            State().Raised = megabytes;
            QImageReader::setAllocationLimit(megabytes);
        }
    }
    ~RaisedAllocationLimit()
    {
        QMutexLocker lock(&State().Mutex);
        if (--State().Users == 0 && State().Raised != State().Saved)
            QImageReader::setAllocationLimit(State().Saved);
    }
    // A copy would lower Users a second time when destroyed and put the limit back under a read
    // still running.
    RaisedAllocationLimit(const RaisedAllocationLimit &) = delete;
    RaisedAllocationLimit &operator=(const RaisedAllocationLimit &) = delete;

private:
    struct Shared {
        QMutex Mutex;
        int Users = 0;
        int Saved = 0;
        int Raised = 0;
    };
    static Shared &State()
    {
        static Shared shared;
        return shared;
    }
};

bool TurnsAQuarter(const QImageReader &reader)
{
    // The Rotate90 bit is also part of Rotate270 and of the two mirrored quarter turns, so this
    // one test covers every transformation that swaps width and height.
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}

// The decoded pictures of every window, and the headers of the pictures they draw.
struct ShownPictureCache {
    QMutex Mutex;
    // cost in KiB: what a few screens of pictures and a viewer at screen size take
    QCache<QString, TShownPicture> Pictures{96 * 1024};
    // Inserted without a cost, a header counts as 1, so this is a number of headers.
    QCache<QString, TPictureHeader> Headers{4096};

    static ShownPictureCache &Instance()
    {
        static ShownPictureCache cache;
        return cache;
    }
};

} // namespace

TPictureHeader ReadPictureHeader(const QString &path)
{
    TPictureHeader header;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return header;
    QImageReader reader(path);
    QSize stored = reader.size();
    if (!stored.isValid()) {
        // a format that tells its size only by decoding
        const QImage whole = ReadWholePicture(path);
        // The image comes back already upright, so Turned stays false; setting it would make
        // Upright() swap the sides once more.
        header.Stored = whole.size();
        return header;
    }
    header.Stored = stored;
    header.Turned = TurnsAQuarter(reader);
    return header;
}

QSize FitPictureSize(const QSize &size, const QSize &box)
{
    if (size.width() <= 0 || size.height() <= 0)
        return size;
    // In 64 bits because the sides are multiplied below. For 4000 by 3000 in a box of 200 by 200,
    // 4000 * 200 exceeds 3000 * 200, so the width becomes 200 and the height 3000 * 200 / 4000 =
    // 150. A strip of 10000 by 10 in 100 by 100 would get height 0, hence the minimum of 1.
    const qint64 w = size.width();
    const qint64 h = size.height();
    const qint64 boxW = box.width() > 0 ? box.width() : w;
    const qint64 boxH = box.height() > 0 ? box.height() : h;
    if (w <= boxW && h <= boxH)
        return size;
    // the side that overflows more decides
    if (w * boxH >= h * boxW)
        return QSize(int(boxW), int(std::max<qint64>(1, h * boxW / w)));
    return QSize(int(std::max<qint64>(1, w * boxH / h)), int(boxH));
}

QImage ReadPictureAt(const QString &path, const QSize &size)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        QImage whole = reader.read();
        if (whole.isNull() || !size.isValid() || size.isEmpty())
            return whole;
        // Each side is limited by itself, so a size with other proportions than the picture's
        // stretches it; callers that want them kept go through FitPictureSize.
        const QSize target = size.boundedTo(whole.size());
        return target == whole.size() ? whole : whole.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // For a file stored 4000 by 3000 and turned a quarter, upright is 3000 by 4000; a request for
    // 150 by 200 is handed to the reader as 200 by 150 and comes out turned as 150 by 200.
    const bool turned = TurnsAQuarter(reader);
    const QSize upright = turned ? stored.transposed() : stored;
    const QSize target = size.isValid() && !size.isEmpty() ? size.boundedTo(upright) : upright;
    // the scaled size is in the file's own orientation: the turn comes after it
    if (target != upright)
        reader.setScaledSize(turned ? target.transposed() : target);
    // a format that cannot decode scaled (or a picture asked for nearly whole) allocates the
    // whole picture; a JPEG decoded small allocates only what it gives
    const RaisedAllocationLimit raised(PixelBytes(stored));
    // The raised limit lasts until the function returns; it has to be in place before this call,
    // which allocates the pixels.
    QImage image = reader.read();
    if (!image.isNull() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage ReadPictureFitted(const QString &path, const QSize &box, QSize *upright)
{
    const TPictureHeader header = ReadPictureHeader(path);
    if (upright)
        *upright = header.Upright();
    if (!header.IsValid())
        return QImage();
    return ReadPictureAt(path, FitPictureSize(header.Upright(), box));
}

QImage ReadWholePicture(const QString &path)
{
    return ReadPictureAt(path, QSize());
}

QString ShownPictureKey(const QString &path, const QSize &size, char kind)
{
    if (path.isEmpty())
        return QString();
    // to the nanosecond, with the file's identity: a picture rewritten within the same
    // millisecond at the same length is still another picture
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return QString();
    // The path is appended after the numbers are filled in, so a "%1" in a file name is not taken
    // for a placeholder.
    return QStringLiteral("%1|%2x%3|%4.%5|%6|%7|")
               .arg(QLatin1Char(kind))
               .arg(size.width())
               .arg(size.height())
               .arg(qint64(status.st_mtim.tv_sec))
               .arg(qint64(status.st_mtim.tv_nsec))
               .arg(quint64(status.st_ino))
               .arg(qint64(status.st_size))
           + path;
}

bool FindShownPicture(const QString &key, TShownPicture &picture)
{
    if (key.isEmpty())
        return false;
    ShownPictureCache &cache = ShownPictureCache::Instance();
    QMutexLocker lock(&cache.Mutex);
    // Even a lookup changes the cache's order of use, so it needs the lock. The entry is copied
    // out before unlocking because another thread's insert may delete it.
    const TShownPicture *found = cache.Pictures.object(key);
    if (!found)
        return false;
    picture = *found;
    return true;
}

void KeepShownPicture(const QString &key, const TShownPicture &picture)
{
    if (key.isEmpty())
        return;
    ShownPictureCache &cache = ShownPictureCache::Instance();
    // The added 1 gives a failed picture, which has 0 bytes, a cost too, so that failures cannot
    // pile up uncounted.
    const qsizetype cost = picture.Image.sizeInBytes() / 1024 + 1;
    QMutexLocker lock(&cache.Mutex);
    // The cache owns the new object from here on and may delete it at once if its cost exceeds the
    // whole capacity.
    cache.Pictures.insert(key, new TShownPicture(picture), cost);
}

void ForgetShownPictures()
{
    ShownPictureCache &cache = ShownPictureCache::Instance();
    QMutexLocker lock(&cache.Mutex);
    cache.Pictures.clear();
    cache.Headers.clear();
}

TShownPicture CachedPictureFitted(const QString &path, const QSize &box)
{
    // Taken before the file is read: if the file changes meanwhile, the result lies under the old
    // key and the next call looks for a new one.
    const QString key = ShownPictureKey(path, box, 'F');
    TShownPicture picture;
    if (FindShownPicture(key, picture))
        return picture;
    picture.Image = ReadPictureFitted(path, box, &picture.Upright);
    KeepShownPicture(key, picture);
    return picture;
}

TPictureHeader CachedPictureHeader(const QString &path)
{
    const QString key = ShownPictureKey(path, QSize(), 'H');
    if (key.isEmpty())
        return TPictureHeader();
    ShownPictureCache &cache = ShownPictureCache::Instance();
    {
        // The lock ends with this block, so a slow file does not hold up other threads. Two
        // threads may then read the same header, and the later insert replaces the earlier.
        QMutexLocker lock(&cache.Mutex);
        if (const TPictureHeader *found = cache.Headers.object(key))
            return *found;
    }
    const TPictureHeader header = ReadPictureHeader(path);
    QMutexLocker lock(&cache.Mutex);
    cache.Headers.insert(key, new TPictureHeader(header));
    return header;
}

TShownPicture CachedPictureAt(const QString &path, const QSize &size)
{
    const QString key = ShownPictureKey(path, size, 'S');
    TShownPicture picture;
    if (FindShownPicture(key, picture))
        return picture;
    // An unreadable header leaves Image null without a decoding attempt, and that failure is
    // stored like a picture until the file's key changes.
    picture.Upright = CachedPictureHeader(path).Upright();
    if (picture.Upright.isValid() && !picture.Upright.isEmpty())
        picture.Image = ReadPictureAt(path, size);
    KeepShownPicture(key, picture);
    return picture;
}

QImage OnWhite(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    if (!picture.hasAlphaChannel())
        return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    QImage opaque(picture.size(), QImage::Format_RGB32);
    if (opaque.isNull())
        return opaque;
    // A new QImage holds undefined pixels, so the white must be laid down before the picture is
    // blended over it.
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    painter.end();
    return opaque;
}

QByteArray OpaqueJpeg(const QImage &picture)
{
    const QImage opaque = OnWhite(picture);
    if (opaque.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A failed write may leave part of a file in the buffer, so an empty array is returned in
    // place of bytes.
    if (!writer.write(opaque))
        return QByteArray();
    return bytes;
}
