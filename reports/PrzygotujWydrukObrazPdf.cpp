// A picture file as a one-page A4 PDF (the scanner's documents).
#include "reports/PrzygotujWydruk.h"

#include "platform/SafeFile.h"
#include "widgets/URysowanie.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// Loads the picture, paints it from the top left corner of a single page and commits the file only
// after painting has ended well; failures return false.
bool ImageFileToPdf(const QString &picturePath, const QString &pdfPath, int, int width, int height)
{
    const QImage picture = LoadPictureFile(picturePath);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return false;
    // The size passed in only picks the page's orientation; the drawn size comes from the loaded
    // picture.
    if (width <= 0 || height <= 0) {
        width = picture.width();
        height = picture.height();
    }
    SafeFile file(pdfPath);
    if (!file.Open())
        return false;
    {
        // This block ends the writer's life before Commit, while its device is still open.
        QPdfWriter writer(file.Device());
        writer.setResolution(72); // one unit a point
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         width >= height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.Cancel();
            return false;
        }
        const QRectF page = writer.pageLayout().fullRect(QPageLayout::Point);
        // The smaller ratio fits both sides, enlarging small pictures too: 1000 x 500 on 842 x 595
        // gives 0.842, so 842 x 421.
        const double scale = std::min(page.width() / picture.width(), page.height() / picture.height());
        painter.drawImage(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture);
        if (!painter.end()) {
            file.Cancel();
            return false;
        }
    }
    return file.Commit();
}
