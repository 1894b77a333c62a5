/*
 * Polls every 10 ms for an active modal dialog and runs the action on the first one found, inside
 * that dialog's event loop. Polling goes on after that only to reject a dialog left open.
 */
#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

ModalScript::ModalScript(std::function<void(QDialog *)> action, int limitMs)
    : action_(std::move(action)), limitMs_(limitMs)
{
    clock_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

ModalScript::~ModalScript() = default;

bool ModalScript::waitActive(QWidget *dialog)
{
    return QTest::qWaitForWindowActive(dialog, 60000);
}

void ModalScript::tick()
{
    // the action's own waits run this timer again; the dialog is the action's until it returns
    if (acting_)
        return;
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog && !ran_) {
        // Set before the action, so later dialogs are never given to it.
        ran_ = true;
        acting_ = true;
        action_(dialog);
        acting_ = false;
        clock_.restart();
        return;
    }
    // Checked once past the limit; the timer then stops for good.
    if (clock_.elapsed() > limitMs_) {
        timer_.stop();
        if (dialog) {
            ADD_FAILURE() << "modal dialog " << dialog->objectName().toStdString() << " left open";
            dialog->reject();
        }
    }
}
