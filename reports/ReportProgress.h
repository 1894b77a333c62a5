#pragma once
// The progress window of long report work: builds, paginations, exports and prints that take
// over half a second show "Trwa przygotowanie wydruku..." with a bar and "Przerwij", besides the
// hourglass. "Przerwij" stops the work at its next step; the work then leaves nothing half made
// (no file, no preview).

#include <QElapsedTimer>

#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class QWidget;

class TReportProgress {
public:
    explicit TReportProgress(int total);
    ~TReportProgress();
    TReportProgress(const TReportProgress &) = delete;
    TReportProgress &operator=(const TReportProgress &) = delete;

    // done of total steps finished, and the given part of the next one; the window appears once
    // half a second has passed. False once the user pressed "Przerwij": the caller stops.
    bool Step(int done, double partOfNext = 0);
    bool Stopped() const { return m_stopped; }
    bool IsShown() const { return m_window != nullptr; }

    // How long work runs before the window shows (tests shorten it), and what is told when it
    // shows (tests press "Przerwij" through it).
    static int ShowAfterMs;
    static std::function<void(QWidget *window)> Shown;

private:
    int m_total;
    int m_scale; // units of the bar in one step
    QElapsedTimer m_clock;
    qint64 m_lastPaint = 0;
    bool m_stopped = false;
    std::unique_ptr<QWidget> m_window;
    QProgressBar *m_bar = nullptr;
};
