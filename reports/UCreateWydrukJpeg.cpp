// Scaled JPEG copies of pictures, for the details page and the reports.
#include "reports/UCreateWydruk.h"

#include "core/Funkcjegeo.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

QString TFormCreateWydruk::MakeScaledJpeg(const QString &picturePath, int maxWidth, const QString &targetPath)
{
    if (maxWidth <= 0)
        return QString();
    QImageReader reader(picturePath);
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QString();

    // never enlarged; the height follows, truncated, and a sliver keeps at least one row
    const int width = qMin(maxWidth, picture.width());
    const int height = qMax(1, int(qint64(picture.height()) * width / picture.width()));
    QImage scaled(width, height, QImage::Format_RGB32);
    if (scaled.isNull())
        return QString();
    // transparent parts come out white rather than black
    scaled.fill(Qt::white);
    {
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), picture);
    }

    const QString target = targetPath.isEmpty() ? gReportsFolder + QStringLiteral("tempfile.jpg") : targetPath;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QImageWriter writer(&file, "jpeg");
    if (!writer.write(scaled) || !file.commit())
        return QString();
    return target;
}
