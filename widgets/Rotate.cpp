/*
 * Turns picture files into new files and paints picture files into rectangles. RotateImageFile
 * hands the reading, turning, encoding and writing to a worker thread when called in the window
 * thread, and waits in a local event loop until the size comes back. DrawPictureFitted works in
 * the caller's thread: it takes the size from the cached header, computes the scale and place,
 * fetches the picture from the cache at that size, and paints shadow, mat, picture and veil in
 * that order, each over the one before.
 */
#include "widgets/Rotate.h"

#include "platform/SafeFile.h"
#include "widgets/URysowanie.h"

#include "widgets/PictureReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImageWriter>
#include <QPainter>
#include <QThread>
#include <QTransform>

#include <memory>

int GetEncoderClsid(const QString &mimeType, QByteArray *format)
{
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    for (int i = 0; i < types.size(); ++i) {
        if (QString::fromLatin1(types[i]) != mimeType)
            continue;
        if (format) {
            // A MIME type can have several format names, and the first is taken; the list may be
            // empty, which the caller has to check apart from the index.
            const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(types[i]);
            *format = formats.isEmpty() ? QByteArray() : formats.first();
        }
        return i;
    }
    return -1;
}

namespace {

// The picture turned or flipped by a mode of RotateImageFile.
QImage TurnedByMode(QImage picture, int mode)
{
    switch (mode) {
    case 1:
        // With y running downwards a positive angle turns clockwise, so 270 is the quarter turn
        // the other way. Both swap width and height.
        return picture.transformed(QTransform().rotate(90));
    case 2:
        return picture.transformed(QTransform().rotate(270));
    case 3:
    case 6:
        // both flips are the half turn; done in place, the whole picture is held once
        return std::move(picture).mirrored(true, true);
    case 4:
        return std::move(picture).mirrored(true, false);
    case 5:
        return std::move(picture).mirrored(false, true);
    default:
        return picture;
    }
}

// The picture read whole, turned and written; its size, or an invalid one on any failure.
QSize WriteTurnedPicture(bool asPng, const QString &source, int mode, const QString &target)
{
    QByteArray format;
    if (GetEncoderClsid(asPng ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"), &format) < 0 || format.isEmpty())
        return QSize();
    // upright, as the user sees it, so that the new file needs no orientation tag (it gets none)
    QImage picture = ReadWholePicture(source);
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return QSize();
    picture = TurnedByMode(std::move(picture), mode);
    // The file is encoded in memory first, so a failed encoding leaves target untouched.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(picture))
            return QSize();
    }
    const QSize size = picture.size();
    // Frees the pixels before writing, when the encoded bytes suffice; the size had to be taken
    // before this.
    picture = QImage();
    if (!SafeFile::WriteAll(target, bytes))
        return QSize();
    return size;
}

// Runs the work in a thread of its own. Called in the window thread, the windows keep painting
// meanwhile and take no input (keys and clicks wait until the work is done).
template <class Work>
auto RunBesideTheWindows(Work work)
{
    using Result = decltype(work());
    // Without an application, or in another thread, there are no windows to keep alive, so the
    // work runs right here.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return work();
    // The thread writes into this variable by reference, so it must outlive the thread.
    Result result{};
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] { result = work(); }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // The queued connection matters from here: a thread that finishes before exec() begins leaves
    // its quit waiting in the event queue, where a direct call would be lost and the loop would
    // not end.
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes shortly before the thread has really ended; the QThread may be
    // destroyed only after that.
    thread->wait();
    return result;
}

} // namespace

bool RotateImageFile(bool asPng, const QString &source, int mode, const QString &target, int &width, int &height)
{
    width = 0;
    height = 0;
    const QSize written = RunBesideTheWindows([&] { return WriteTurnedPicture(asPng, source, mode, target); });
    if (!written.isValid())
        return false;
    width = written.width();
    height = written.height();
    return true;
}

bool DrawPictureFitted(QPainter *graphics, QPainter *canvas, const QRect &rect, int margin, bool shadow,
                       const QString &path, TColor background, bool wholePicture, QRect *pictureSize, double *scale,
                       QPoint *position, bool highlight, bool topAlign, bool frame, const QString &loadPath, bool)
{
    QPainter *painter = graphics ? graphics : canvas;
    if (!painter)
        return false;
    const QString file = loadPath.isEmpty() ? path : loadPath;
    const TPictureHeader header = CachedPictureHeader(file);
    const int w = header.IsValid() ? header.Upright().width() : 0;
    const int h = header.IsValid() ? header.Upright().height() : 0;
    if (pictureSize)
        *pictureSize = QRect(0, 0, w, h);

    painter->save();
    // axis-aligned boxes and lines: crisp pixels
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPen outline(QColor(kFrameGrey, kFrameGrey, kFrameGrey, 255), 1);
    const QColor shade(kFrameGrey, kFrameGrey, kFrameGrey, 128);
    if (background != -1)
        painter->fillRect(QRect(rect.left() - 1, rect.top() - 1, rect.width() + 1, rect.height() + 1), MakeGdiColor(background, 255));

    const QRect area = rect.adjusted(margin, margin, -margin, -margin);
    const auto matte = [&](const QRect &place) {
        const QRect mat = place.adjusted(-3, -3, 3, 3);
        painter->fillRect(mat, Qt::white);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(mat);
    };
    // decoded at the size it is drawn at, upright
    const auto decoded = [&](int width, int height) { return CachedPictureAt(file, QSize(width, height)).Image; };
    // The zero cases avoid a division by zero; such a picture is turned away further down. For
    // 4000 by 3000 in an area of 200 by 200, sx is 0.05 and sy about 0.067; the smaller one fits
    // both sides, giving 200 by 150 and a dy of 25.
    const double sx = w > 0 ? double(area.width()) / w : 0;
    const double sy = h > 0 ? double(area.height()) / h : 0;
    const double fit = sy >= sx ? sx : sy;
    const int dw = TruncatePixels(w * fit);
    const int dh = TruncatePixels(h * fit);
    // a margin larger than the rectangle leaves no room: nothing to decode
    const bool room = dw > 0 && dh > 0;
    const QImage picture = room ? decoded(dw, dh) : QImage();
    // A null picture counts as a failure only if there was room, since otherwise nothing was
    // decoded. On this path scale and position keep the caller's values, while pictureSize is
    // already set.
    if (w == 0 || h == 0 || (room && picture.isNull())) {
        painter->fillRect(area.adjusted(-4, -4, 4, 4), shade);
        matte(area);
        painter->restore();
        return false;
    }

    int dx = 0;
    int dy = 0;
    if (sy >= sx)
        dy = topAlign ? 0 : TruncatePixels((area.height() - h * fit) * 0.5);
    else
        dx = TruncatePixels((area.width() - w * fit) * 0.5);
    if (scale)
        *scale = fit;
    const QRect place(rect.left() + margin + dx, rect.top() + margin + dy, dw, dh);
    if (position)
        *position = QPoint(margin + dx, margin + dy);
    // A picture smaller than its place is not enlarged by the cache: 50 by 50 in an area of 200 by
    // 200 arrives as 50 by 50 and is scaled up here, or by the painter when wholePicture is set.
    QImage thumbnail;
    if (!wholePicture && room)
        thumbnail = picture.size() == place.size() ? picture
                                                   : picture.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // The shadow is a band of 4 pixels around a thumbnail, but a box moved by 8 when the picture
    // is drawn whole.
    if (shadow)
        painter->fillRect(thumbnail.isNull() ? place.translated(8, 8) : place.adjusted(-4, -4, 4, 4), shade);
    if (frame)
        matte(place);
    if (!thumbnail.isNull())
        painter->drawImage(place.topLeft(), thumbnail);
    else if (room)
        painter->drawImage(place, picture);
    if (highlight)
        painter->fillRect(place, QColor(255, 255, 255, 178));
    painter->restore();
    return true;
}
