#include "widgets/MiniaturyUnit.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QBuffer>

#include <algorithm>
#include <memory>

#include "platform/SafeFile.h"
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
    if (qGuiApp) {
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

QString MiniaturyUnit::GetThumbnail(const QString &path) const
{
    // before the data root is known there is no cache folder, and no thumbnail is written
    // anywhere else
    if (path.isEmpty() || CacheFolder.isEmpty())
        return QString();
    const QFileInfo picture(path);
    if (!picture.isFile())
        return QString();

    const QString cache = QDir(CacheFolder).filePath(CacheFileName(path));
    const QFileInfo cached(cache);
    if (cached.isFile()) {
        const QDateTime pictureTime = picture.lastModified();
        const QDateTime cacheTime = cached.lastModified();
        if (pictureTime.isValid() && cacheTime.isValid() && pictureTime <= cacheTime)
            return cache;
    }
    return MakeThumbnail(path, cache, CacheFolder, MaxWidth, MaxHeight);
}

QString MiniaturyUnit::MakeThumbnail(const QString &source, const QString &target,
                                     const QString &folder, int maxWidth, int maxHeight) const
{
    TWaitCursorLok wait;
    const QString file = target.isEmpty() ? QDir(folder).filePath(QStringLiteral("tempfile.jpg")) : target;
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return QString();

    QImageReader reader(source);
    reader.setAutoTransform(false);
    QImage picture;
    QSize stored = reader.size();
    if (!stored.isValid()) {
        // a format that tells its size only by decoding
        picture = reader.read();
        stored = picture.size();
    }
    const int w = stored.width();
    const int h = stored.height();
    if (w <= 0 || h <= 0)
        return QString();

    double scale = std::min(double(maxWidth) / w, double(maxHeight) / h);
    if (maxWidth == -1)
        scale = double(maxHeight) / h;
    if (maxHeight == -1)
        scale = double(maxWidth) / w;
    const QSize size(TruncatePixels(w * scale), TruncatePixels(h * scale));
    if (size.isEmpty())
        return QString();

    if (picture.isNull()) {
        // large photographs decode straight at the small size, which is much cheaper
        reader.setScaledSize(size);
        picture = reader.read();
    }
    if (picture.isNull())
        return QString();
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    if (picture.hasAlphaChannel()) {
        // a bitmap keeps no transparency: see-through parts would turn black
        QImage opaque(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
        painter.end();
        picture = opaque;
    }

    if (!folder.isEmpty() && !QDir().mkpath(folder))
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP") || !SafeFile::WriteAll(file, bytes))
        return QString();
    return file;
}
