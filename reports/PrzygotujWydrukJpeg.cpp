// Scaled JPEG copies of pictures, for the reports and the details page.
#include "reports/PrzygotujWydruk.h"

#include "core/Funkcjegeo.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

QImage ReadPicture(const QString &picturePath)
{
    QImageReader reader(picturePath);
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QImage();
    return picture;
}

// Transparent parts come out white rather than black.
QImage DrawScaled(const QImage &picture, int width, int height)
{
    QImage scaled(width, height, QImage::Format_RGB32);
    if (scaled.isNull())
        return QImage();
    scaled.fill(Qt::white);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), picture);
    return scaled;
}

QByteArray EncodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

QString TempPicturePath()
{
    return gReportsFolder + QStringLiteral("tempfile.jpg");
}

} // namespace

TReportPicture FitPictureInMemory(const QString &picturePath, int maxWidth, int maxHeight)
{
    if (maxWidth <= 0)
        return TReportPicture();
    QImageReader reader(picturePath);
    reader.setAutoTransform(false);
    // the size from the file's header, before anything is decoded
    QSize size = reader.size();
    QImage whole;
    if (!size.isValid()) {
        whole = ReadPicture(picturePath);
        size = whole.size();
    }
    if (size.width() <= 0 || size.height() <= 0)
        return TReportPicture();
    const qint64 width = size.width();
    const qint64 height = size.height();
    // never enlarged: the width limit first, then the height limit over it
    qint64 fitWidth = qMin<qint64>(width, maxWidth);
    qint64 fitHeight = height * fitWidth / width;
    if (maxHeight > 0 && height * fitWidth > qint64(maxHeight) * width) {
        fitHeight = maxHeight;
        fitWidth = width * maxHeight / height;
    }
    // a sliver keeps one row or column
    const QSize fit(int(qMax<qint64>(1, fitWidth)), int(qMax<qint64>(1, fitHeight)));
    QImage picture = whole;
    if (picture.isNull()) {
        // a JPEG decodes straight at a fraction of its size (an eighth, a quarter, a half), so it
        // is decoded once, near the size it is printed; other formats decode whole either way,
        // and are drawn smaller from that
        if (fit != size && reader.format() == "jpeg")
            reader.setScaledSize(fit);
        picture = reader.read();
    }
    if (picture.isNull())
        return TReportPicture();
    if (picture.size() != fit || picture.hasAlphaChannel())
        picture = DrawScaled(picture, fit.width(), fit.height());
    else if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return TReportPicture();
    TReportPicture result;
    result.Jpeg = EncodeJpeg(picture);
    if (result.Jpeg.isEmpty())
        return TReportPicture();
    result.Image = picture;
    return result;
}

QString FitPictureToJpeg(const QString &picturePath, int maxWidth, int maxHeight)
{
    const TReportPicture picture = FitPictureInMemory(picturePath, maxWidth, maxHeight);
    if (picture.IsNull() || !SafeFile::WriteAll(TempPicturePath(), picture.Jpeg))
        return QString();
    return TempPicturePath();
}

QString ScalePictureToJpeg(const QString &picturePath, int maxWidth, const QString &targetPath)
{
    if (maxWidth <= 0)
        return QString();
    const QImage picture = ReadPicture(picturePath);
    if (picture.isNull())
        return QString();
    const int width = qMin(maxWidth, picture.width());
    const int height = qMax(1, int(qint64(picture.height()) * width / picture.width()));
    const QImage scaled = DrawScaled(picture, width, height);
    if (scaled.isNull())
        return QString();
    const QByteArray jpeg = EncodeJpeg(scaled);
    const QString target = targetPath.isEmpty() ? TempPicturePath() : targetPath;
    if (jpeg.isEmpty() || !SafeFile::WriteAll(target, jpeg))
        return QString();
    return target;
}

QString TFormCreateWydruk::MakeScaledJpeg(const QString &picturePath, int maxWidth, const QString &targetPath)
{
    // the path comes back as written, whatever characters it holds
    return ScalePictureToJpeg(picturePath, maxWidth, targetPath);
}

void TFormCreateWydruk::WriteLastPicture()
{
    if (!m_lastPictureJpeg.isEmpty())
        SafeFile::WriteAll(TempPicturePath(), m_lastPictureJpeg);
    m_lastPictureJpeg.clear();
}

QString TFormCreateWydruk::FitPictureFile(const QString &picturePath, int maxWidth, int maxHeight)
{
    return FitPictureToJpeg(picturePath, maxWidth, maxHeight);
}

void TFormCreateWydruk::InsertPicture(const QString &picturePath, int paraNo, int maxWidth, QTextTable *table, int row,
                                      int column)
{
    // scaled in memory, so a reports folder that cannot be written drops no picture
    const TReportPicture picture = FitPictureInMemory(picturePath, maxWidth, PictureMaxHeight);
    if (picture.IsNull())
        return;
    // "tempfile.jpg" ends up holding the last picture; a build writes it once, at its end,
    // rather than syncing the same file to disk for every picture
    if (m_cursor)
        m_lastPictureJpeg = picture.Jpeg;
    else
        SafeFile::WriteAll(TempPicturePath(), picture.Jpeg);
    const QString name = QStringLiteral("zdjecie_%1.jpg").arg(++m_pictureSerial);
    if (table) {
        TReportCursor(table, row, column, RVStyle1).AddPicture(picture, name, paraNo);
    } else if (m_cursor) {
        m_cursor->AddPicture(picture, name, paraNo);
    } else {
        TReportCursor(*RichViewEdit1, RVStyle1).AddPicture(picture, name, paraNo);
    }
}
