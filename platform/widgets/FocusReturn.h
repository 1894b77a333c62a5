#pragma once
class QApplication;
class QWidget;

// When a dialog that the user was working in closes and the window manager gives the keyboard to
// no window of the program (as happens when a question box and the window under it close in one
// step), the window the dialog was opened over takes it back, so that typing goes on without a
// click. Nothing happens while the user works in another program.
void ReturnFocusAfterDialogs(QApplication &app);

// The window that takes the keyboard back when a dialog opened over `opener` has closed: the opener
// itself unless a modal window blocks it, else the modal window (none when neither shows).
QWidget *WindowToTakeTheKeyboardBack(QWidget *opener);
