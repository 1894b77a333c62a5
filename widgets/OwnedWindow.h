#pragma once
class QWidget;

// Shows the window as a window of the opener's, so that it stays above it, takes input beside
// a modal opener and does not keep the program running once the main window has closed; then
// raises and activates it.
void ShowAsWindowOf(QWidget *window, QWidget *opener);
