/*
 * Shows the pages of a print object as one tall column in a scroll area, drawing a page's image
 * when painting first needs it and keeping the latest few. Page size, margin and gap fix where
 * each page stands, and scrolling, paging and painting all rely on that arithmetic. A changed zoom
 * empties the image cache, after which the scroll ranges are set anew. Call updatePreview after
 * setting a print object or after its pages or paper change.
 */
#include "reports/ReportPreviewView.h"

#include "reports/ReportDocument.h"
#include "reports/ReportPages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMargin = 10;    // around the pages, screen pixels
constexpr int kGap = 10;       // between two pages
constexpr size_t kKeptPages = 8;
constexpr int kWheelStep = 20;
} // namespace

TReportPreviewView::TReportPreviewView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kWheelStep);
    horizontalScrollBar()->setSingleStep(kWheelStep);
}

void TReportPreviewView::SetPrint(const TReportPrint *print)
{
    // Stores the pointer only; cached images and scroll ranges stay those of the former print
    // object until updatePreview runs.
    m_print = print;
}

void TReportPreviewView::updatePreview()
{
    m_cache.clear();
    m_drawn = 0;
    m_current = std::clamp(m_current, 1, std::max(1, pageCount()));
    // The fit comes before the scroll bars, whose ranges depend on the zoom it sets.
    ApplyFit();
    UpdateScrollBars();
    viewport()->update();
}

int TReportPreviewView::pageCount() const
{
    return m_print ? m_print->PageCount() : 0;
}

QSizeF TReportPreviewView::PaperPx() const
{
    return m_print ? m_print->PaperPx() : QSizeF(MmToReportPx(210), MmToReportPx(297));
}

qreal TReportPreviewView::Scale() const
{
    return m_zoom * logicalDpiX() / kReportDpi;
}

QSize TReportPreviewView::PageOnScreen() const
{
    const QSizeF paper = PaperPx() * Scale();
    return QSize(std::max(1, qRound(paper.width())), std::max(1, qRound(paper.height())));
}

int TReportPreviewView::Stride() const
{
    return PageOnScreen().height() + kGap;
}

void TReportPreviewView::ApplyFit()
{
    if (m_mode == CustomZoom)
        return;
    const QSizeF paper = PaperPx() * (qreal(logicalDpiX()) / kReportDpi);
    // The maximum viewport size does not depend on whether scroll bars show, so the fit cannot
    // make them flicker on and off. At 96 dpi, paper 800 wide in a room of 1000 with a 16-pixel
    // bar gets (1000 - 20 - 16) / 800 = 1.205.
    const QSize room = maximumViewportSize() - QSize(2 * kMargin + verticalScrollBar()->sizeHint().width(), 2 * kMargin);
    qreal zoom = room.width() / paper.width();
    if (m_mode == FitInView)
        zoom = std::min(zoom, (maximumViewportSize().height() - 2.0 * kMargin) / paper.height());
    // In a tiny window the room can be negative, and the floor keeps the zoom above zero.
    zoom = std::max(0.01, zoom);
    if (!qFuzzyCompare(zoom, m_zoom)) {
        m_zoom = zoom;
        // Cached images are found by page number alone, so those of the old zoom must go.
        m_cache.clear();
        emit previewChanged();
    }
}

void TReportPreviewView::UpdateScrollBars()
{
    const QSize page = PageOnScreen();
    // Each page brings a gap, and the last one's is taken off: three pages 1000 high need 20 + 3 *
    // 1010 - 10 = 3040. The sum is 64-bit because thousands of enlarged pages can exceed an int.
    const qint64 height = 2 * kMargin + qint64(std::max(1, pageCount())) * Stride() - kGap;
    const QSize view = viewport()->size();
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - view.height(), 0, INT_MAX)));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kMargin - view.width()));
}

void TReportPreviewView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    // Remembered because a new scroll range can move the bar, and scrollContentsBy would then
    // change m_current.
    const int page = m_current;
    m_cache.clear();
    ApplyFit();
    UpdateScrollBars();
    setCurrentPage(page);
}

void TReportPreviewView::setZoomFactor(qreal zoom)
{
    m_mode = CustomZoom;
    const int page = m_current;
    if (!qFuzzyCompare(zoom, m_zoom)) {
        m_zoom = zoom;
        m_cache.clear();
        emit previewChanged();
    }
    UpdateScrollBars();
    setCurrentPage(page);
}

void TReportPreviewView::setCurrentPage(int page)
{
    m_current = std::clamp(page, 1, std::max(1, pageCount()));
    const int top = kMargin + (m_current - 1) * Stride();
    // a page smaller than the window stands in its middle, a larger one from its top
    const int free = viewport()->height() - PageOnScreen().height();
    // setValue calls scrollContentsBy at once. Near either end the bar cannot go far enough to
    // centre the page, and without this flag the page in the middle would replace the one asked
    // for.
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(free > 0 ? top - free / 2 : top - kMargin);
    m_scrollingToPage = false;
    viewport()->update();
}

int TReportPreviewView::PageAt(int contentY) const
{
    // The gap below a page counts as part of it: with a stride of 1010, positions 10 to 1019 give
    // page 1 and 1020 gives page 2.
    const int page = (contentY - kMargin) / std::max(1, Stride()) + 1;
    return std::clamp(page, 1, std::max(1, pageCount()));
}

void TReportPreviewView::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    // scrolled by the user: the current page is the one in the middle of the window
    if (!m_scrollingToPage)
        m_current = PageAt(verticalScrollBar()->value() + viewport()->height() / 2);
    viewport()->update();
}

void TReportPreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = m_current;
    ApplyFit();
    UpdateScrollBars();
    // With a custom zoom the pages keep their size, so the scroll position is left alone instead
    // of jumping to the page.
    if (m_mode != CustomZoom)
        setCurrentPage(page);
}

QImage TReportPreviewView::PageImage(int page)
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first == page) {
            // Moves the entry to the front without copying it, so the back of the list is the page
            // unused for longest.
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().second;
        }
    }
    const qreal ratio = devicePixelRatioF();
    // Holds device pixels, while the ratio set below lets the painter work in logical ones: at
    // ratio 2 a page 600 wide gets 1200 pixels. The caller must have checked m_print.
    QImage image(PageOnScreen() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(Scale(), Scale());
        m_print->DrawPage(painter, page);
    }
    // Counts only pages really drawn; cache hits return earlier.
    ++m_drawn;
    m_cache.emplace_front(page, image);
    if (m_cache.size() > kKeptPages)
        m_cache.pop_back();
    return image;
}

void TReportPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!m_print || pageCount() <= 0)
        return;
    const QSize page = PageOnScreen();
    const int top = verticalScrollBar()->value();
    // Centres a page narrower than the window: 600 in 1000 starts at 10 + 380 / 2 = 200. A wider
    // one starts at the margin and moves with the horizontal bar.
    const int left = kMargin - horizontalScrollBar()->value()
                     + std::max(0, (viewport()->width() - 2 * kMargin - page.width()) / 2);
    const int first = PageAt(top);
    for (int number = first; number <= pageCount(); ++number) {
        const int y = kMargin + (number - 1) * Stride() - top;
        // Pages follow downwards, so the first one below the window ends the loop and later ones
        // are never drawn.
        if (y > viewport()->height())
            break;
        const QRect rect(QPoint(left, y), page);
        painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 90));
        painter.drawImage(rect.topLeft(), PageImage(number));
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past its rectangle to the right and below, so it
        // is shrunk to stay on the page.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}
