#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class QDialog;

// Drives the modal dialog that the code under test is about to open: once a modal dialog is
// active, the action runs on it (from inside its event loop). A dialog still open when the time
// is up is rejected and the test fails, so nothing ever blocks.
class ModalScript
{
public:
    explicit ModalScript(std::function<void(QDialog *)> action, int limitMs = 5000);
    ~ModalScript();

    bool ran() const { return ran_; }

private:
    void tick();

    std::function<void(QDialog *)> action_;
    int limitMs_;
    bool ran_ = false;
    QTimer timer_;
    QElapsedTimer clock_;
};
