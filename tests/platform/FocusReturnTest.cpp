#include "platform/widgets/FocusReturn.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>
#include <QWindow>

namespace {

// The record window is modal over the main window; the scanner window is opened over the record
// window as the program opens it (standing on it for the window manager, no parent widget), and a
// dialog is opened from the scanner window.
struct Windows {
    QWidget main;
    QDialog record{&main};
    QWidget scanner{nullptr, Qt::Window};
    QDialog scanDialog{&scanner};

    Windows()
    {
        main.show();
        record.setWindowModality(Qt::ApplicationModal);
        record.show();
        scanner.winId();
        record.winId();
        scanner.windowHandle()->setTransientParent(record.windowHandle());
        scanner.show();
    }
};

} // namespace

TEST(FocusReturn, TheOpenerTakesTheKeyboardBackUnlessAModalWindowBlocksIt)
{
    Windows w;
    struct Case {
        const char *what;
        QWidget *opener;
        QWidget *expected;
    };
    const Case cases[] = {
        {"a window opened over the modal one", &w.scanner, &w.scanner},
        {"the modal window itself", &w.record, &w.record},
        {"a window under the modal one", &w.main, &w.record},
        {"no opener", nullptr, &w.record},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowToTakeTheKeyboardBack(c.opener), c.expected) << c.what;

    w.scanner.hide();
    EXPECT_EQ(WindowToTakeTheKeyboardBack(&w.scanner), &w.record) << "a hidden opener";

    w.record.hide();
    EXPECT_EQ(WindowToTakeTheKeyboardBack(&w.main), &w.main) << "no modal window";
    EXPECT_EQ(WindowToTakeTheKeyboardBack(nullptr), nullptr) << "neither";
}
