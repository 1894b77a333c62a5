// The list report drawn straight into a PDF file, page by page, and a picture written as a
// one-page PDF.
#include "reports/ListaPdf.h"
#include "reports/PrzygotujWydruk.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTables.h"

#include <QFontMetricsF>
#include "widgets/PictureReader.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

using namespace ListPdf;

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
// The room under a row (and under the header) that its rule stands in the middle of: the rule
// never touches the descent of the text above nor the ascent of the text below.
constexpr double kRuleGap = 0.5 * k;
// An A4 page in pixels at 300 dpi, portrait: the most a picture of a one-page PDF is decoded at.
constexpr QSize kA4At300Dpi(2480, 3508);

bool HasCjk(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0xFEFF)
            return true;
    return false;
}

// Metrics of the fonts in use, made once per font: the layout measures every cell twice.
const QFontMetricsF &Metrics(const QFont &font, QPaintDevice *device)
{
    static std::map<std::pair<QString, int>, QFontMetricsF> cache;
    const auto key = std::make_pair(font.key(), device ? device->logicalDpiY() : 0);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, device ? QFontMetricsF(font, device) : QFontMetricsF(font)).first;
    return found->second;
}

// What a cell of the list can print: a row never leaves its page, and one taller than the page
// is cut at its bottom margin; a word wider than its cell runs on to the page's edge.
struct TPdfCellBounds {
    qsizetype Characters = 0; // of its value
    double Height = 0;        // below its top: a page's, beyond any row that fits
};

// Worked out once per page size: every cell of every row asks.
TPdfCellBounds PdfCellBounds(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    const QSize page = device ? QSize(device->width(), device->height()) : QSize(595, 842);
    static std::map<std::tuple<int, int, int>, TPdfCellBounds> known;
    const auto key = std::make_tuple(page.width(), page.height(), device ? device->logicalDpiY() : 0);
    auto found = known.find(key);
    if (found == known.end()) {
        const QFontMetricsF &metrics = Metrics(ListPdfFont(kTahoma, 8, false, false, QString()), device);
        const QSize between(page.width(), page.height() - 2 * M);
        found = known.emplace(key, TPdfCellBounds{ListCellLimit(metrics, between), double(page.height())}).first;
    }
    return found->second;
}

// Everything Qt's PDF writer puts down goes through here to the file. The writer rounds the page
// size to whole points; a page of A4 proportions is rarely whole, so its media box is written
// with the exact height (the same number of characters, so every offset in the file holds).
class MediaBoxDevice : public QIODevice {
public:
    explicit MediaBoxDevice(QIODevice *target) : m_target(target) { open(QIODevice::WriteOnly); }
    void Replace(const QByteArray &from, const QByteArray &to)
    {
        if (from.size() == to.size() && from != to) {
            m_from = from;
            m_to = to;
        }
    }
    bool Failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        QByteArray chunk(data, int(length));
        if (!m_from.isEmpty())
            chunk.replace(m_from, m_to);
        if (m_target->write(chunk) != length) {
            m_failed = true;
            return -1;
        }
        return length;
    }

private:
    QIODevice *m_target;
    QByteArray m_from;
    QByteArray m_to;
    bool m_failed = false;
};

QByteArray MediaBoxText(double width, double height)
{
    return "/MediaBox [0 0 " + QByteArray::number(width, 'f', 6) + ' ' + QByteArray::number(height, 'f', 6) + ']';
}

QString XmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Title and author for the readers of the file; Qt's writer has no author field of its own.
QByteArray XmpMetadata(const QString &title, const QString &author)
{
    const QString xmp =
        QStringLiteral("<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                       "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                       "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                       "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                       "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                       "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                       "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
            .arg(XmlEscaped(title), XmlEscaped(author));
    return xmp.toUtf8();
}

QString CannotWriteText(const QString &path, const QString &cause)
{
    return WriteFailureMessage(QStringLiteral("Nie udało się zapisać pliku [") + path + QStringLiteral("]."), cause);
}

// Calls take(word, lineEnd) for the words of a cell in order, until it returns false: split at
// blanks (consecutive blanks give empty words) and line feeds (a line-end mark of its own),
// carriage returns dropped. Only the words a cell's lines take are split off.
template <class Take>
void ForEachWord(const QString &text, Take &&take)
{
    const QString plain = text.contains(QLatin1Char('\r')) ? QString(text).remove(QLatin1Char('\r')) : text;
    qsizetype start = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c != QLatin1Char(' ') && c != QLatin1Char('\n'))
            continue;
        if (!take(QStringView(plain).mid(start, i - start), false))
            return;
        if (c == QLatin1Char('\n') && !take(QStringView(), true))
            return;
        start = i + 1;
    }
    if (start < plain.size())
        take(QStringView(plain).mid(start), false);
}

// The catalogue's objects by id: their store positions ordered by id, four bytes an object, so
// that a long list costs little memory beside the objects themselves.
class ObjectsById {
public:
    ObjectsById()
    {
        if (!gCatalogue || !gCatalogue->Objects)
            return;
        m_items = &gCatalogue->Objects->Items;
        m_order.resize(m_items->size());
        std::iota(m_order.begin(), m_order.end(), 0u);
        std::sort(m_order.begin(), m_order.end(), [this](uint32_t a, uint32_t b) { return Id(a) < Id(b); });
    }
    const TObiektSK *Find(int id) const
    {
        const auto found = std::lower_bound(m_order.begin(), m_order.end(), id,
                                            [this](uint32_t position, int wanted) { return Id(position) < wanted; });
        return found != m_order.end() && Id(*found) == id ? (*m_items)[*found].get() : nullptr;
    }

private:
    int Id(uint32_t position) const { return (*m_items)[position]->ID; }

    const std::vector<std::unique_ptr<TObiektSK>> *m_items = nullptr;
    std::vector<uint32_t> m_order;
};

} // namespace

namespace ListPdf {
PageSize ListPageSize(int contentWidth, bool portrait)
{
    PageSize size;
    size.Width = std::max(2.0 * M + contentWidth, portrait ? 595.0 : 842.0);
    size.Height = portrait ? size.Width * 842 / 595 : size.Width * 595 / 842;
    return size;
}
} // namespace ListPdf

QFont ListPdfFont(const QString &family, double size, bool italic, bool bold, const QString &text)
{
    QFont font;
    if (HasCjk(text))
        font.setFamilies({QStringLiteral("simsun"), QStringLiteral("WenQuanYi Zen Hei"), family});
    else
        font.setFamilies({family});
    font.setPointSizeF(size);
    font.setItalic(italic);
    font.setBold(bold);
    return font;
}

void PdfTextLine(QPainter &painter, double x, double y, const QColor &colour, double size, const QString &text,
                 int alignment, const QString &fontName, bool italic, bool bold, double angle)
{
    const QFont font = ListPdfFont(fontName, size, italic, bold, QString());
    const QFontMetricsF &metrics = Metrics(font, painter.device());
    const int width = int(metrics.horizontalAdvance(text));
    const int offset = alignment == 2 ? width / 2 : (alignment == 3 ? width : 0);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.translate(x - offset, y - size);
    painter.rotate(-angle);
    painter.drawText(QPointF(0, metrics.ascent()), text.trimmed());
    painter.restore();
}

double PdfWrappedText(QPainter &painter, double left, double top, double right, double, const QColor &colour,
                      double size, const QString &text, int alignment, const QString &fontName, bool italic, bool bold,
                      bool draw, double lowest)
{
    const QFont font = ListPdfFont(fontName, size, italic, bold, text);
    const QFontMetricsF &metrics = Metrics(font, painter.device());
    const double lineHeight = metrics.height();
    const double boxWidth = right - left;
    if (draw) {
        painter.setFont(font);
        painter.setPen(colour);
    }
    double y = top;
    // a line is put down without its closing blanks, so a right-aligned line ends at the edge
    auto output = [&](const QString &line) {
        if (!draw)
            return;
        QString shown = line;
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        double offset = 0;
        if (alignment == 2)
            offset = int((boxWidth - metrics.horizontalAdvance(shown)) / 2);
        else if (alignment == 3)
            offset = boxWidth - metrics.horizontalAdvance(shown);
        painter.drawText(QPointF(left + offset, y + metrics.ascent()), shown);
    };
    QString current;
    QString lastFitting;
    bool below = false;
    ForEachWord(text, [&](QStringView word, bool lineEnd) {
        below = y > lowest;
        if (below)
            return false;
        if (!lineEnd) {
            current += word;
            current += QLatin1Char(' ');
        }
        if (lineEnd || metrics.horizontalAdvance(current) >= boxWidth) {
            output(lastFitting);
            y += lineHeight;
            current.clear();
            if (!lineEnd) {
                current += word;
                current += QLatin1Char(' ');
            }
        }
        lastFitting = current;
        return true;
    });
    if (!below && !current.isEmpty()) {
        output(current);
        y += lineHeight;
    }
    return y;
}

void PdfLine(QPainter &painter, double x1, double y1, double x2, double y2, double width, const QColor &colour,
             bool dashed)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap);
    if (dashed && width > 0)
        pen.setDashPattern({3 / width, 2 / width}); // the pattern counts in pen widths
    painter.setPen(pen);
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

QString ListPdfFooterText()
{
    return QStringLiteral("Wydruk z programu ") + (gCatalogue ? gCatalogue->GetTitle() : QString())
           + QStringLiteral(" | ") + gProductSiteUrl;
}

double TFormCreateWydruk::PdfObjectRow(QPainter &painter, const RaportStatystyka &request, const TObiektSK &object,
                                       double y, double x, double p, int index, bool draw)
{
    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(object.KOD) : nullptr;
    const TPdfCellBounds bounds = PdfCellBounds(painter);
    double bottom = y;
    for (const StatystykaItem &item : request.Items) {
        QString text;
        int alignment = 1;
        if (item.AttributeId == -1) {
            text = QString::number(index + 1);
            alignment = 3;
        } else if (const TOpisAtr *attribute = module ? module->FindAttr(item.AttributeId) : nullptr) {
            // a column the object's module lacks stays empty, left-aligned
            text = ShownText(object.GetValueText(item.AttributeId, attribute, 0), bounds.Characters);
            const int code = attribute->AlignmentCode();
            alignment = code == 3 ? 3 : (code == 2 ? 2 : 1);
        }
        // a row taller than a page shows no more than a page of it
        const double cellBottom = PdfWrappedText(painter, x + p, y, x + item.Width - 0.5 * p, y + 500, Qt::black, 8,
                                                 text, alignment, kTahoma, false, false, draw, y + bounds.Height);
        bottom = std::max(bottom, cellBottom);
        x += item.Width;
    }
    return bottom;
}

bool TFormCreateWydruk::ListReportToPdf(const RaportStatystyka &request, const TReportGroupList &groups, bool grouped,
                                        bool portrait)
{
    const QString fileName = gReportsFolder + SanitizeFileName(request.Title) + QStringLiteral(".pdf");
    int contentWidth = 0;
    for (const StatystykaItem &item : request.Items)
        contentWidth += item.Width;
    const PageSize page = ListPageSize(contentWidth, portrait);
    const double PW = page.Width;
    const double PH = page.Height;
    const double bottomLimit = PH - M;

    const ObjectsById byId;
    size_t rowCount = 0;
    for (const TReportGroup &group : groups)
        rowCount += group.Row ? group.Row->ObjectIds.size() : 0;

    SafeFile file(fileName);
    if (!file.Open()) {
        Prompt::error(CannotWriteText(fileName, file.ErrorString()));
        return false;
    }
    MediaBoxDevice device(file.Device());
    QPdfWriter writer(&device);
    writer.setResolution(72);
    writer.setTitle(request.Title);
    writer.setCreator(gEditionTitle);
    writer.setDocumentXmpMetadata(XmpMetadata(request.Title, gEditionTitle));
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(PW, PH), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    const QRect written = writer.pageLayout().fullRectPoints();
    device.Replace(MediaBoxText(written.width(), written.height()), MediaBoxText(PW, PH));

    QPainter painter(&writer);
    if (!painter.isActive()) {
        file.Cancel();
        Prompt::error(CannotWriteText(fileName, file.ErrorString()));
        return false;
    }
    TReportProgress progress(int(std::min<size_t>(rowCount * 2, size_t(INT_MAX))));
    size_t rowsDone = 0;

    auto drawFooter = [&](int pageNo, int pageCount) {
        const QFont font = ListPdfFont(kTahoma, 7, false, false, QString());
        const QFontMetricsF &metrics = Metrics(font, painter.device());
        PdfTextLine(painter, M, int(PH - 25), Qt::black, 7, ListPdfFooterText(), 1, kTahoma, false, false, 0);
        const QString pageText = QStringLiteral("-- Strona %1 z %2 --").arg(pageNo).arg(pageCount);
        PdfTextLine(painter, int(PW - M - int(metrics.horizontalAdvance(pageText))), int(PH - 25), Qt::black, 7,
                    pageText, 1, kTahoma, false, false, 0);
        PdfLine(painter, M, int(PH - 33), int(PW - M), int(PH - 33), 0.1 * k, Qt::black, false);
        const QString title = gCatalogue ? gCatalogue->GetTitle() : QString();
        if (!title.isEmpty()) {
            PdfTextLine(painter, int(PW - M - int(metrics.horizontalAdvance(title))), 27, Qt::black, 7, title, 1,
                        kTahoma, false, false, 0);
            PdfLine(painter, M, 30, int(PW - M), 30, 0.1 * k, Qt::black, false);
        }
    };

    // The bottoms of the rows as the counting pass measured them, in order.
    std::vector<double> measuredRows;
    size_t nextMeasured = 0;
    // One pass of the layout; the first only counts the pages (Qt's writer cannot go back to a
    // finished page for its footer), the second draws them.
    auto layout = [&](bool draw, int pageCount) -> int {
        int pageNo = 1;
        double y = M;
        bool atPageTop = false; // a fresh page with nothing but its header row yet
        bool pageHasRows = false;
        double headerHeight = 0; // the header row's, with the gap of its rule
        auto newPage = [&] {
            if (draw) {
                drawFooter(pageNo, pageCount);
                writer.newPage();
            }
            ++pageNo;
            y = M;
            pageHasRows = false;
        };
        auto headerRow = [&] {
            double x = M;
            double lowest = y;
            for (const StatystykaItem &item : request.Items) {
                lowest = std::max(lowest, PdfWrappedText(painter, x, y, x + item.Width, y + 500, Qt::black, 8,
                                                         item.Caption, 2, kTahoma, false, false, draw));
                x += item.Width;
            }
            // the rule in a gap of its own under the captions' descent, clear of every glyph
            if (draw)
                PdfLine(painter, M, lowest + kRuleGap / 2, M + contentWidth, lowest + kRuleGap / 2, 0.2 * k, Qt::black,
                        false);
            headerHeight = lowest + kRuleGap - y;
            y = lowest + kRuleGap;
        };

        if (draw)
            PdfTextLine(painter, M, M, Qt::black, 10, request.Title, 1, kTahoma, false, false, 0);
        y = int(M + 10 * k);
        for (size_t j = 0; j < groups.size(); ++j) {
            if (grouped) {
                QString name = ShownText(groups[j].Text.trimmed(), PdfCellBounds(painter).Characters);
                if (name.isEmpty())
                    name = QStringLiteral("?");
                if (j > 0) {
                    y += int(4 * k);
                    if (y + 10 * k > bottomLimit)
                        newPage();
                }
                y = PdfWrappedText(painter, M, y, 2000, y + 500, Qt::black, 9, name, 1, kTahoma, false, true, draw);
                y = int(y + 2 * k);
            }
            headerRow();
            atPageTop = false;
            const TObStat *row = groups[j].Row;
            const int count = row ? row->IdCount() : 0;
            for (int i = 0; i < count; ++i) {
                if (y > bottomLimit) {
                    newPage();
                    headerRow();
                    atPageTop = true;
                }
                const TObiektSK *object = byId.Find(row->ObjectIds[size_t(i)]);
                if (!object)
                    continue;
                const double top = y;
                // the drawing pass meets every row where the counting pass measured it
                double measured = 0;
                if (draw && nextMeasured < measuredRows.size()) {
                    measured = measuredRows[nextMeasured++];
                } else {
                    measured = PdfObjectRow(painter, request, *object, y, M, k, i, false);
                    if (!draw)
                        measuredRows.push_back(measured);
                }
                // a row taller than any page can hold stays on a page that has no rows yet (the
                // first, under the title), or it would leave that page with headers alone
                const bool tallerThanAnyPage = measured - top > bottomLimit - (M + headerHeight);
                const bool clipped = measured > bottomLimit && (atPageTop || (!pageHasRows && tallerThanAnyPage));
                if (measured > bottomLimit && !clipped) {
                    y = measured; // the same object again, on a new page
                    --i;
                    continue;
                }
                // a row taller than a whole page: drawn where the rows of its page start and cut
                // at the bottom margin
                if (draw) {
                    if (clipped) {
                        painter.save();
                        painter.setClipRect(QRectF(0, 0, PW, bottomLimit));
                    }
                    PdfObjectRow(painter, request, *object, y, M, k, i, true);
                    if (clipped)
                        painter.restore();
                }
                y = std::min(measured, clipped ? bottomLimit : measured);
                atPageTop = false;
                pageHasRows = true;
                if (draw) {
                    // rules below the descent of the row's last line, the column rules between them
                    const double rule = y + kRuleGap / 2;
                    PdfLine(painter, M, rule, M + contentWidth, rule, 0.1 * k, Qt::black, false);
                    double boundary = M;
                    for (size_t c = 0; c + 1 < request.Items.size(); ++c) {
                        boundary += request.Items[c].Width;
                        PdfLine(painter, boundary, top - kRuleGap / 2, boundary, rule, 0.1 * k, Qt::black, false);
                    }
                }
                y += kRuleGap;
                if (++rowsDone % 50 == 0 && !progress.Step(int(std::min<size_t>(rowsDone, size_t(INT_MAX)))))
                    return -1;
            }
        }
        if (draw)
            drawFooter(pageNo, pageCount);
        return pageNo;
    };

    const int pageCount = layout(false, 0);
    if (pageCount < 0 || layout(true, pageCount) < 0) {
        // stopped by the user: the older file stays, nothing to tell
        painter.end();
        file.Cancel();
        return false;
    }
    painter.end();
    if (device.Failed() || !file.Commit()) {
        file.Cancel();
        Prompt::error(CannotWriteText(fileName, file.ErrorString()));
        return false;
    }
    // the report is there whatever the opener makes of it
    Shell::tellWrittenAndOpen(fileName);
    return true;
}

bool ImageFileToPdf(const QString &picturePath, const QString &pdfPath, int, int width, int height)
{
    const TPictureHeader header = ReadPictureHeader(picturePath);
    if (!header.IsValid())
        return false;
    // the picture's own size, upright, counts when the caller's is not known
    if (width <= 0 || height <= 0) {
        width = header.Upright().width();
        height = header.Upright().height();
    }
    const bool portrait = height > width;
    // decoded at most at the size the page prints at 300 dpi, upright
    const QSize printed = FitPictureSize(header.Upright(), portrait ? kA4At300Dpi : kA4At300Dpi.transposed());
    const QImage picture = ReadPictureAt(picturePath, printed);
    if (picture.isNull())
        return false;
    SafeFile file(pdfPath);
    if (!file.Open())
        return false;
    bool drawn = false;
    {
        QPdfWriter writer(file.Device());
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        if (painter.isActive()) {
            const QSizeF pageSize = writer.pageLayout().fullRectPoints().size();
            const QSizeF fitted = QSizeF(picture.size()).scaled(pageSize, Qt::KeepAspectRatio);
            painter.drawImage(QRectF(QPointF(0, 0), fitted), picture);
            drawn = painter.end();
        }
    }
    if (!drawn || !file.Commit()) {
        file.Cancel();
        return false;
    }
    return true;
}
