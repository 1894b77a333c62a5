#include "widgets/MiniaturyUnit.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QBuffer>
#include <QThread>

#include <algorithm>
#include <memory>

#include "platform/SafeFile.h"
#include "widgets/PictureReader.h"
#include "widgets/URysowanie.h"

MiniaturyUnit *gThumbnails = nullptr;

namespace {
std::unique_ptr<MiniaturyUnit> thumbnailMaker;
} // namespace

void MiniaturyUnitInitialize()
{
    if (thumbnailMaker)
        return;
    thumbnailMaker = std::make_unique<MiniaturyUnit>();
    gThumbnails = thumbnailMaker.get();
}

void MiniaturyUnitFinalize()
{
    gThumbnails = nullptr;
    thumbnailMaker.reset();
}

TWaitCursorLok::TWaitCursorLok()
{
    // a thumbnail made off the window thread shows no cursor: only the window thread may set it
    if (qGuiApp && QThread::currentThread() == qGuiApp->thread()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        Active = true;
    }
}

TWaitCursorLok::~TWaitCursorLok()
{
    if (Active && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

QString MiniaturyUnit::CacheFileName(const QString &path)
{
    // the path's own bytes on this system: UTF-8, so no two paths share a name through a
    // replacement character
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex().toUpper()) + QStringLiteral(".bmp");
}

QSize MiniaturyUnit::ThumbnailSize(const QSize &picture, int maxWidth, int maxHeight)
{
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0)
        return QSize();
    double scale = std::min(double(maxWidth) / w, double(maxHeight) / h);
    if (maxWidth == -1)
        scale = double(maxHeight) / h;
    if (maxHeight == -1)
        scale = double(maxWidth) / w;
    return QSize(TruncatePixels(w * scale), TruncatePixels(h * scale));
}

QString MiniaturyUnit::CurrentThumbnail(const QString &path) const
{
    if (path.isEmpty() || CacheFolder.isEmpty())
        return QString();
    const QFileInfo picture(path);
    if (!picture.isFile())
        return QString();
    const QString cache = QDir(CacheFolder).filePath(CacheFileName(path));
    const QFileInfo cached(cache);
    if (!cached.isFile())
        return QString();
    const QDateTime pictureTime = picture.lastModified();
    const QDateTime cacheTime = cached.lastModified();
    if (!pictureTime.isValid() || !cacheTime.isValid() || pictureTime > cacheTime)
        return QString();
    // a copy of another shape was made lying on its side, before pictures were turned upright
    // by their orientation tag
    const QSize expected = ThumbnailSize(ReadPictureHeader(path).Upright(), MaxWidth, MaxHeight);
    if (expected.isValid() && ReadPictureHeader(cache).Stored != expected)
        return QString();
    return cache;
}

QString MiniaturyUnit::GetThumbnail(const QString &path) const
{
    // before the data root is known there is no cache folder, and no thumbnail is written
    // anywhere else
    if (path.isEmpty() || CacheFolder.isEmpty())
        return QString();
    if (!QFileInfo(path).isFile())
        return QString();
    const QString current = CurrentThumbnail(path);
    if (!current.isEmpty())
        return current;
    return MakeThumbnail(path, QDir(CacheFolder).filePath(CacheFileName(path)), CacheFolder, MaxWidth, MaxHeight);
}

QString MiniaturyUnit::MakeThumbnail(const QString &source, const QString &target,
                                     const QString &folder, int maxWidth, int maxHeight) const
{
    TWaitCursorLok wait;
    const QString file = target.isEmpty() ? QDir(folder).filePath(QStringLiteral("tempfile.jpg")) : target;
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return QString();

    // upright, as the picture is shown; a large photograph decodes straight at the small size
    const QSize size = ThumbnailSize(ReadPictureHeader(source).Upright(), maxWidth, maxHeight);
    if (!size.isValid() || size.isEmpty())
        return QString();
    QImage picture = ReadPictureAt(source, size);
    if (picture.isNull())
        return QString();
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // a bitmap keeps no transparency: see-through parts would turn black
    picture = OnWhite(picture);

    if (!folder.isEmpty() && !QDir().mkpath(folder))
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP") || !SafeFile::WriteAll(file, bytes))
        return QString();
    return file;
}
