#pragma once
// The pages of a report on screen, one under another, each drawn only when it comes into view
// (and kept while it stays near), so that a report of thousands of pages shows its first page at
// once and scrolls to its last. Zoom as a factor of the paper's real size, or fitted to the
// window's width or to a whole page.

#include <QAbstractScrollArea>
#include <QImage>

#include <list>

class TReportPrint;

class TReportPreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { CustomZoom, FitToWidth, FitInView };

    explicit TReportPreviewView(QWidget *parent = nullptr);

    // The pages of this print object (not owned) from now on.
    void SetPrint(const TReportPrint *print);
    // The page count and the paper anew; what was drawn is drawn again.
    void updatePreview();

    int pageCount() const;
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    qreal zoomFactor() const { return m_zoom; }
    void setZoomFactor(qreal zoom);
    // Pages drawn since the last updatePreview (what showing and scrolling cost).
    int PagesDrawn() const { return m_drawn; }

signals:
    // The zoom changed.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF PaperPx() const;
    // Screen pixels per paper pixel.
    qreal Scale() const;
    QSize PageOnScreen() const;
    int Stride() const;
    void ApplyFit();
    void UpdateScrollBars();
    int PageAt(int contentY) const;
    QImage PageImage(int page);

    const TReportPrint *m_print = nullptr;
    ZoomMode m_mode = FitInView;
    qreal m_zoom = 1;
    int m_current = 1;
    bool m_scrollingToPage = false;
    int m_drawn = 0;
    std::list<std::pair<int, QImage>> m_cache; // most recent first
};
