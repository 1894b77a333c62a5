/*
 * Runs one scan from a modal window, with the reading done on a worker thread. Run sets up the
 * engine, fills the device list, blocks in exec and then hands over the picture; meanwhile
 * StartScan starts Worker, which reaches the widgets through queued calls to Progress and
 * ScanEnded. A joinable Worker is the sign of a running scan that StartScan, reject and closeEvent
 * go by, so the thread has to be joined before the window closes or Engine is destroyed. Scanned
 * belongs to the worker until that join.
 */
#include "editors/USkanowanie.h"

#include "ui_USkanowanie.h"

#include <QCloseEvent>
#include <QPushButton>

TFormSkanowanie::TFormSkanowanie(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormSkanowanie>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->ComboBoxUrzadzenie, &QComboBox::currentIndexChanged, this, &TFormSkanowanie::DeviceChanged);
    connect(ui->ButtonSkanuj, &QPushButton::clicked, this, &TFormSkanowanie::StartScan);
    connect(ui->ButtonAnuluj, &QPushButton::clicked, this, &TFormSkanowanie::reject);
}

// Destroying a joinable std::thread ends the program, and the worker uses Engine and this window,
// so it is cancelled and joined before the members go.
TFormSkanowanie::~TFormSkanowanie()
{
    if (Worker.joinable()) {
        Engine->Cancel();
        Worker.join();
    }
}

TFormSkanowanie::Outcome TFormSkanowanie::Run()
{
    Picture = QImage();
    ErrorText.clear();
    Result = Outcome::Cancelled;
    LastPercent = -1;
    Engine = std::make_unique<Scanner>();
    if (!Engine->Init()) {
        ErrorText = Engine->ErrorText;
        Engine.reset();
        return Outcome::InitFailed;
    }
    const QList<Scanner::Device> devices = Engine->Devices();
    if (devices.isEmpty()) {
        ErrorText = Engine->ErrorText;
        Engine.reset();
        return Outcome::NoDevice;
    }
    {
        // Clearing and filling the box would emit currentIndexChanged and open a device in
        // between. With the signals blocked, the first device is opened once, by the call to
        // DeviceChanged below.
        const QSignalBlocker quiet(ui->ComboBoxUrzadzenie);
        ui->ComboBoxUrzadzenie->clear();
        for (const Scanner::Device &device : devices)
            ui->ComboBoxUrzadzenie->addItem(device.Label(), device.Name);
        ui->ComboBoxUrzadzenie->setCurrentIndex(0);
    }
    DeviceChanged();
    ui->ProgressBar->setValue(0);
    ui->ButtonSkanuj->setEnabled(true);
    ui->ComboBoxUrzadzenie->setEnabled(true);
    ui->ButtonSkanuj->setFocus();
    exec();
    StopScan();
    // the session ends with the window: the next scan finds the devices anew
    Engine.reset();
    if (Result == Outcome::Scanned)
        Picture = std::move(Scanned);
    Scanned = QImage();
    return Result;
}

void TFormSkanowanie::DeviceChanged()
{
    QComboBox *resolutions = ui->ComboBoxRozdzielczosc;
    resolutions->clear();
    if (!Engine || !Engine->Open(ui->ComboBoxUrzadzenie->currentData().toString()))
        return;
    const QList<int> values = Engine->Resolutions();
    for (int dpi : values)
        resolutions->addItem(QString::number(dpi), dpi);
    int chosen = resolutions->findData(300);
    if (chosen < 0) {
        // the offered value nearest to 300
        chosen = 0;
        // With 75, 150, 200 and 600 on offer the distances are 225, 150, 100 and 300, so 200 is
        // chosen. On a tie the earlier value stays, as with 200 before 400.
        for (int i = 1; i < values.size(); ++i)
            if (std::abs(values[i] - 300) < std::abs(values[chosen] - 300))
                chosen = i;
    }
    resolutions->setCurrentIndex(values.isEmpty() ? -1 : chosen);
}

void TFormSkanowanie::StartScan()
{
    if (!Engine || Worker.joinable())
        return;
    if (!Engine->IsOpen()) {
        ErrorText = Engine->ErrorText;
        Finish(Outcome::Failed);
        return;
    }
    const bool set = Engine->SetMode(ui->RadioSzary->isChecked() ? Scanner::Mode::Gray : Scanner::Mode::Color)
                     && (ui->ComboBoxRozdzielczosc->currentIndex() < 0
                         || Engine->SetResolution(ui->ComboBoxRozdzielczosc->currentData().toInt()));
    if (!set) {
        ErrorText = Engine->ErrorText;
        Finish(Outcome::Failed);
        return;
    }
    ui->ButtonSkanuj->setEnabled(false);
    ui->ComboBoxUrzadzenie->setEnabled(false);
    ui->ComboBoxRozdzielczosc->setEnabled(false);
    ui->RadioKolor->setEnabled(false);
    ui->RadioSzary->setEnabled(false);
    ui->ProgressBar->setValue(0);
    ui->ButtonAnuluj->setFocus();
    // Run joins the worker before it resets Engine, so this pointer stays valid for the whole
    // scan.
    Scanner *engine = Engine.get();
    Worker = std::thread([this, engine] {
        const Scanner::Result result = engine->Scan(Scanned, [this](qint64 done, qint64 total) {
            // 512 of 2048 gives 25; a total of 0 or less gives -1. A call is posted just when the
            // whole percent changes, which keeps the event queue short.
            const int percent = total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : -1;
            if (percent != LastPercent) {
                LastPercent = percent;
                QMetaObject::invokeMethod(this, [this, percent] { Progress(percent); }, Qt::QueuedConnection);
            }
        });
        // Queued and not blocking: StopScan waits for this thread on the window thread, and a
        // blocking call would leave each waiting for the other.
        QMetaObject::invokeMethod(this, [this, result] { ScanEnded(result); }, Qt::QueuedConnection);
    });
}

void TFormSkanowanie::Progress(int percent)
{
    if (percent < 0) {
        ui->ProgressBar->setRange(0, 0); // a hand scanner: no end known
    } else {
        ui->ProgressBar->setRange(0, 100);
        ui->ProgressBar->setValue(percent);
    }
}

// The join comes first: after it the worker's writes to Scanned can be read here, and IsScanning
// turns false. The controls are enabled before the visibility test, so they are ready for the next
// Run even when StopScan has already closed the window.
void TFormSkanowanie::ScanEnded(Scanner::Result result)
{
    if (Worker.joinable())
        Worker.join();
    ui->ProgressBar->setRange(0, 100);
    ui->RadioKolor->setEnabled(true);
    ui->RadioSzary->setEnabled(true);
    ui->ComboBoxUrzadzenie->setEnabled(true);
    ui->ComboBoxRozdzielczosc->setEnabled(true);
    ui->ButtonSkanuj->setEnabled(true);
    ui->ButtonAnuluj->setEnabled(true);
    if (!isVisible())
        return; // stopped from outside; Run() has its answer
    switch (result) {
    case Scanner::Result::Ok:
        ui->ProgressBar->setValue(100);
        Finish(Outcome::Scanned);
        break;
    case Scanner::Result::Cancelled:
        Finish(Outcome::Cancelled);
        break;
    case Scanner::Result::NoDevice:
    case Scanner::Result::Error:
        ErrorText = Engine ? Engine->ErrorText : QString();
        Finish(Outcome::Failed);
        break;
    }
}

// QDialog's own reject is named on purpose: the override calls Finish, and the two would call each
// other without end.
void TFormSkanowanie::Finish(Outcome outcome)
{
    Result = outcome;
    if (outcome == Outcome::Scanned)
        QDialog::accept();
    else
        QDialog::reject();
}

void TFormSkanowanie::StopScan()
{
    if (!Worker.joinable())
        return;
    Engine->Cancel();
    Worker.join();
    Scanned = QImage();
    Result = Outcome::Cancelled;
    ui->ButtonAnuluj->setEnabled(true);
    if (isVisible())
        QDialog::reject();
}

void TFormSkanowanie::reject()
{
    if (Worker.joinable()) {
        // the worker ends within moments of the cancel; its end closes the window
        Engine->Cancel();
        ui->ButtonAnuluj->setEnabled(false);
        return;
    }
    Finish(Outcome::Cancelled);
}

void TFormSkanowanie::closeEvent(QCloseEvent *event)
{
    if (Worker.joinable()) {
        event->ignore();
        reject();
        return;
    }
    // With no scan running, QDialog calls the reject override for a visible window, so closing it
    // from the title bar counts as Cancelled too.
    QDialog::closeEvent(event);
}
