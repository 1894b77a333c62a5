#pragma once
// The keys of every dialog of the program as a desktop user presses them. Enter, of the main
// keyboard or the keypad, on a focused push or tool button presses that button (left to the
// dialog, it would press the dialog's default button instead, or nothing); anywhere else Enter
// stays with the focused control and then the dialog's default button, as Qt has it. The default
// button's mark is away while a button that Enter presses instead has the keyboard. The control
// that has the keyboard is always marked: a dialog counts as driven by the keyboard from its
// showing on (the style draws focus frames only then), and buttons, text areas and lists, which
// some styles leave unmarked, get a frame of their own while they have the keyboard.

class QKeyEvent;

// Installed once on the application, at start-up; dialogs made before and after are covered.
void InstallDialogKeys();
// Enter or the keypad's Enter, without Shift, Ctrl or Alt.
bool IsEnterKey(const QKeyEvent &key);
