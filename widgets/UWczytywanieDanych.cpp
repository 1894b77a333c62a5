/*
 * Shows reading progress while the reading itself occupies the window thread. The reader calls
 * LoadStarted, then LoadStep per object, then LoadFinished; between the first and the last,
 * CloseBlocker keeps widgets from closing.
 */
#include "widgets/UWczytywanieDanych.h"

#include "ui_UWczytywanieDanych.h"

#include "widgets/PaintNow.h"

#include <QApplication>
#include <QCloseEvent>

TFormWczytywanieDanych *FormWczytywanieDanych = nullptr;

namespace {

// Refuses every close of a window while it is installed.
class TCloseBlocker : public QObject
{
public:
    // A filter on the application sees events before their receivers do; destroying this object
    // removes it.
    TCloseBlocker() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            // Both steps count: the ignored event makes QWidget::close report failure, and
            // returning true keeps it from the widget's own closeEvent.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// How often the windows are painted during the reading.
constexpr int kPaintIntervalMs = 50;

} // namespace

TFormWczytywanieDanych::TFormWczytywanieDanych(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormWczytywanieDanych>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    connect(ui->ButtonZamknij, &QPushButton::clicked, this, &QWidget::close);
}

TFormWczytywanieDanych::~TFormWczytywanieDanych() = default;

void TFormWczytywanieDanych::Reset()
{
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar3->setValue(0);
    ui->LabelIlosc1->clear();
    ui->LabelIlosc3->clear();
    repaint();
}

void TFormWczytywanieDanych::Progress(int bar, int position, int total)
{
    QProgressBar *progressBar = nullptr;
    QLabel *totalLabel = nullptr;
    if (bar == 1) {
        progressBar = ui->ProgressBar1;
        totalLabel = ui->LabelIlosc1;
    } else if (bar == 3) {
        progressBar = ui->ProgressBar3;
        totalLabel = ui->LabelIlosc3;
    } else {
        return;
    }
    // Only a bar not yet past 0 takes a total: after Progress(1, 1, 500), a call with total 600
    // moves the bar but leaves its maximum at 500.
    if (progressBar->value() <= 0) {
        // a range of 0..0 would turn the bar into a busy indicator
        progressBar->setMaximum(qMax(total, 1));
        totalLabel->setText(QString::number(total));
        repaint();
    }
    progressBar->setValue(position);
}

void TFormWczytywanieDanych::LoadStarted()
{
    if (!CloseBlocker && qApp)
        CloseBlocker = std::make_unique<TCloseBlocker>();
    show();
    raise();
    Reset();
    // on screen with its text before the first object is read
    PaintNow(this);
}

void TFormWczytywanieDanych::LoadStep(int position, int total)
{
    Progress(1, position, total);
    KeepPaintedEvery(kPaintIntervalMs);
}

void TFormWczytywanieDanych::LoadFinished()
{
    // Must go before close, or the blocker would refuse this window's own closing too.
    CloseBlocker.reset();
    close();
}
