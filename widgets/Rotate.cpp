#include "widgets/Rotate.h"

#include "platform/SafeFile.h"
#include "widgets/URysowanie.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

int GetEncoderClsid(const QString &mimeType, QByteArray *format)
{
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    for (int i = 0; i < types.size(); ++i) {
        if (QString::fromLatin1(types[i]) != mimeType)
            continue;
        if (format) {
            const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(types[i]);
            *format = formats.isEmpty() ? QByteArray() : formats.first();
        }
        return i;
    }
    return -1;
}

bool RotateImageFile(bool asPng, const QString &source, int mode, const QString &target, int &width, int &height)
{
    width = 0;
    height = 0;
    QImageReader reader(source);
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return false;
    switch (mode) {
    case 1:
        picture = picture.transformed(QTransform().rotate(90));
        break;
    case 2:
        picture = picture.transformed(QTransform().rotate(270));
        break;
    case 3:
        picture = picture.transformed(QTransform().rotate(180));
        break;
    case 4:
        picture = picture.mirrored(true, false);
        break;
    case 5:
        picture = picture.mirrored(false, true);
        break;
    case 6:
        picture = picture.mirrored(true, true);
        break;
    default:
        break;
    }
    QByteArray format;
    if (GetEncoderClsid(asPng ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"), &format) < 0 || format.isEmpty())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        return false;
    buffer.close();
    if (!SafeFile::WriteAll(target, bytes))
        return false;
    width = picture.width();
    height = picture.height();
    return true;
}

bool DrawPictureFitted(QPainter *graphics, QPainter *canvas, const QRect &rect, int margin, bool shadow,
                       const QString &path, TColor background, bool wholePicture, QRect *pictureSize, double *scale,
                       QPoint *position, bool highlight, bool topAlign, bool frame, const QString &loadPath, bool)
{
    QPainter *painter = graphics ? graphics : canvas;
    if (!painter)
        return false;
    const QImage picture = LoadPictureFile(loadPath.isEmpty() ? path : loadPath);
    const int w = picture.isNull() ? 0 : picture.width();
    const int h = picture.isNull() ? 0 : picture.height();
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
    if (w == 0 || h == 0) {
        painter->fillRect(area.adjusted(-4, -4, 4, 4), shade);
        matte(area);
        painter->restore();
        return false;
    }

    const double sx = double(area.width()) / w;
    const double sy = double(area.height()) / h;
    double fit = 0;
    int dx = 0;
    int dy = 0;
    if (sy >= sx) {
        fit = sx;
        dy = topAlign ? 0 : TruncatePixels((area.height() - h * fit) * 0.5);
    } else {
        fit = sy;
        dx = TruncatePixels((area.width() - w * fit) * 0.5);
    }
    if (scale)
        *scale = fit;
    const int dw = TruncatePixels(w * fit);
    const int dh = TruncatePixels(h * fit);
    const QRect place(rect.left() + margin + dx, rect.top() + margin + dy, dw, dh);
    if (position)
        *position = QPoint(margin + dx, margin + dy);
    QImage thumbnail;
    if (!wholePicture && dw > 0 && dh > 0)
        thumbnail = picture.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    if (shadow)
        painter->fillRect(thumbnail.isNull() ? place.translated(8, 8) : place.adjusted(-4, -4, 4, 4), shade);
    if (frame)
        matte(place);
    if (!thumbnail.isNull())
        painter->drawImage(place.topLeft(), thumbnail);
    else if (dw > 0 && dh > 0)
        painter->drawImage(place, picture);
    if (highlight)
        painter->fillRect(place, QColor(255, 255, 255, 178));
    painter->restore();
    return true;
}
