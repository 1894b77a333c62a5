#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class QDialog;
class QWidget;

// Drives the modal dialog that the code under test is about to open: once a modal dialog is
// active, the action runs on it (from inside its event loop). A dialog still open when the time
// is up after the action is rejected and the test fails, so nothing ever blocks; a script whose
// dialog did not come within the time stops watching. The time of an action that waits (for the
// dialog to become the active window, say) does not count: on a loaded machine those waits take
// their time, and the dialog must not be taken away under them.
class ModalScript
{
public:
    explicit ModalScript(std::function<void(QDialog *)> action, int limitMs = 5000);
    ~ModalScript();

    bool ran() const { return ran_; }

    // Waits until the dialog is the active window, as a user waits for a question before pressing
    // a key; false when it did not become active within a bound meant for a stuck platform only.
    static bool waitActive(QWidget *dialog);

private:
    void tick();

    std::function<void(QDialog *)> action_;
    int limitMs_;
    bool ran_ = false;
    bool acting_ = false;
    QTimer timer_;
    QElapsedTimer clock_;
};
