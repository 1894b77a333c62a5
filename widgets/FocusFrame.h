#pragma once
// Flat tool buttons draw no sign of the keyboard focus in every style: this one draws a dotted
// frame round such a button while it has the focus, so Tab never lands somewhere unseen.

class QWidget;

void ShowFocusFrame(QWidget *widget);
