/*
 * Tells the user how far long work has got and lets them stop it. The work calls Step as it goes;
 * until ShowAfterMs has passed that only reads the clock, then the window is built once and later
 * calls move its bar. A click on the button arrives while Step handles events, sets m_stopped, and
 * makes that call and later ones return false.
 */
#include "reports/ReportProgress.h"

#include "core/Funkcjegeo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// Events are handled this often while the window shows, so "Przerwij" answers at once.
constexpr qint64 kPaintEveryMs = 50;
// The bar's units of one step, so that a long step shows how far it got.
constexpr int kPartsOfStep = 100;
} // namespace

int TReportProgress::ShowAfterMs = 500;
std::function<void(QWidget *)> TReportProgress::Shown;

// At least one step, as a range of 0 to 0 makes Qt show a busy bar. Above 21474836 steps (INT_MAX
// / 100) a step is one unit, so that m_total * m_scale stays within int.
TReportProgress::TReportProgress(int total)
    : m_total(qMax(1, total)), m_scale(m_total > INT_MAX / kPartsOfStep ? 1 : kPartsOfStep)
{
    m_clock.start();
}

TReportProgress::~TReportProgress() = default;

bool TReportProgress::Step(int done, double partOfNext)
{
    if (m_stopped)
        return false;
    const qint64 elapsed = m_clock.elapsed();
    if (!m_window) {
        // a program without widgets (the benchmarks) shows nothing
        if (elapsed < ShowAfterMs || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return true;
        m_window = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_window->setObjectName(QStringLiteral("ReportProgress"));
        m_window->setWindowTitle(gEditionTitle);
        // the work's own windows take no input meanwhile; "Przerwij" does
        m_window->setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->addWidget(new QLabel(QStringLiteral("Trwa przygotowanie wydruku..."), m_window.get()));
        m_bar = new QProgressBar(m_window.get());
        m_bar->setRange(0, m_total * m_scale);
        m_bar->setMinimumWidth(320);
        layout->addWidget(m_bar);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *stop = new QPushButton(QStringLiteral("Przerwij"), m_window.get());
        stop->setObjectName(QStringLiteral("Przerwij"));
        stop->setDefault(true);
        QObject::connect(stop, &QPushButton::clicked, m_window.get(), [this] { m_stopped = true; });
        buttons->addWidget(stop);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        m_window->show();
        m_window->activateWindow();
        stop->setFocus();
        if (Shown)
            Shown(m_window.get());
    }
    // The last step is painted however soon it comes.
    if (elapsed - m_lastPaint < kPaintEveryMs && done < m_total)
        return !m_stopped;
    m_lastPaint = elapsed;
    // A part stops short of a whole step: 1 of 4 done and half of the next give 100 + 49 of 400.
    const int parts = int(qBound(0.0, partOfNext, 1.0) * (m_scale - 1));
    m_bar->setValue(qBound(0, qBound(0, done, m_total) * m_scale + parts, m_total * m_scale));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !m_stopped;
}
