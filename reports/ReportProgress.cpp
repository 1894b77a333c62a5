#include "reports/ReportProgress.h"

#include "core/Funkcjegeo.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {
constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kPaintEveryMs = 50;
} // namespace

TReportProgress::TReportProgress(int total) : m_total(qMax(1, total))
{
    m_clock.start();
}

TReportProgress::~TReportProgress() = default;

void TReportProgress::Step(int done)
{
    const qint64 elapsed = m_clock.elapsed();
    if (!m_window) {
        // a program without widgets (the benchmarks) shows nothing
        if (elapsed < kShowAfterMs || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        m_window = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_window->setObjectName(QStringLiteral("ReportProgress"));
        m_window->setWindowTitle(gEditionTitle);
        m_window->setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->addWidget(new QLabel(QStringLiteral("Trwa przygotowanie wydruku..."), m_window.get()));
        m_bar = new QProgressBar(m_window.get());
        m_bar->setRange(0, m_total);
        m_bar->setMinimumWidth(320);
        layout->addWidget(m_bar);
        m_window->show();
    }
    if (elapsed - m_lastPaint < kPaintEveryMs && done < m_total)
        return;
    m_lastPaint = elapsed;
    m_bar->setValue(qBound(0, done, m_total));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
