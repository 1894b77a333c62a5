#pragma once
// The scan itself: the device, colour or grey, the resolution, then one scan read on a worker
// thread while the window shows its progress and answers; "Anuluj" stops a running scan.
//
// Run() starts SANE, lists the devices, shows the window modally and says how it ended; a
// scanned picture is then in Picture.

#include <QDialog>
#include <QImage>

#include <memory>
#include <thread>

#include "platform/Scanner.h"

namespace Ui {
class TFormSkanowanie;
}

class TFormSkanowanie : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSkanowanie(QWidget *parent = nullptr);
    ~TFormSkanowanie() override;

    enum class Outcome { Scanned, Cancelled, InitFailed, NoDevice, Failed };
    Outcome Run();
    QImage Picture;
    // SANE's words for the last failure.
    QString ErrorText;

    // Stops a running scan and waits for its thread; the window then closes as cancelled.
    void StopScan();
    bool IsScanning() const { return Worker.joinable(); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void DeviceChanged();
    void StartScan();
    void ScanEnded(Scanner::Result result);
    void Progress(int percent);
    void Finish(Outcome outcome);

    std::unique_ptr<Ui::TFormSkanowanie> ui;
    std::unique_ptr<Scanner> Engine;
    std::thread Worker;
    QImage Scanned;                 // written by the worker, read after it has ended
    Outcome Result = Outcome::Cancelled;
    int LastPercent = -1;
};
