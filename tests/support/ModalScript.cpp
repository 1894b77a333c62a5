#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

ModalScript::ModalScript(std::function<void(QDialog *)> action, int limitMs)
    : action_(std::move(action)), limitMs_(limitMs)
{
    clock_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

ModalScript::~ModalScript() = default;

void ModalScript::tick()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog && !ran_) {
        ran_ = true;
        action_(dialog);
        return;
    }
    if (clock_.elapsed() > limitMs_) {
        timer_.stop();
        if (dialog) {
            ADD_FAILURE() << "modal dialog " << dialog->objectName().toStdString() << " left open";
            dialog->reject();
        }
    }
}
