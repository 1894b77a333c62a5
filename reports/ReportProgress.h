#pragma once
// The progress window of long report work: builds, paginations, exports and prints that take
// over half a second show "Trwa przygotowanie wydruku..." with a bar, besides the hourglass.
// It has no cancel button: the work always runs to its end.

#include <QElapsedTimer>

#include <memory>

class QProgressBar;
class QWidget;

class TReportProgress {
public:
    explicit TReportProgress(int total);
    ~TReportProgress();
    TReportProgress(const TReportProgress &) = delete;
    TReportProgress &operator=(const TReportProgress &) = delete;

    // done of total steps finished; the window appears once half a second has passed.
    void Step(int done);
    bool IsShown() const { return m_window != nullptr; }

private:
    int m_total;
    QElapsedTimer m_clock;
    qint64 m_lastPaint = 0;
    std::unique_ptr<QWidget> m_window;
    QProgressBar *m_bar = nullptr;
};
