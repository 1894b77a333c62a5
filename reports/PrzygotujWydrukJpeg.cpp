// Scaled JPEG copies of pictures, for the reports and the details page.
#include "reports/PrzygotujWydruk.h"

#include "core/Funkcjegeo.h"
#include "platform/SafeFile.h"

#include "widgets/PictureReader.h"

#include <QImage>

namespace {

QString TempPicturePath()
{
    return gReportsFolder + QStringLiteral("tempfile.jpg");
}

// The picture upright, decoded at the size that fits the box (a side of 0 is free), never
// enlarged, on white and without alpha; null when it cannot be read.
QImage FittedOnWhite(const QString &picturePath, const QSize &box)
{
    const TPictureHeader header = ReadPictureHeader(picturePath);
    if (!header.IsValid())
        return QImage();
    const QSize fit = FitPictureSize(header.Upright(), box);
    QImage picture = ReadPictureAt(picturePath, fit);
    if (picture.isNull())
        return QImage();
    if (picture.size() != fit)
        picture = picture.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return OnWhite(picture);
}

} // namespace

TReportPicture FitPictureInMemory(const QString &picturePath, int maxWidth, int maxHeight)
{
    if (maxWidth <= 0)
        return TReportPicture();
    // never enlarged: the width limit first, then the height limit over it; a JPEG decodes
    // straight at a fraction of its size, so it is decoded once, near the size it is printed
    const QImage picture = FittedOnWhite(picturePath, QSize(maxWidth, qMax(0, maxHeight)));
    if (picture.isNull())
        return TReportPicture();
    TReportPicture result;
    result.Jpeg = OpaqueJpeg(picture);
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
    const QByteArray jpeg = OpaqueJpeg(FittedOnWhite(picturePath, QSize(maxWidth, 0)));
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
