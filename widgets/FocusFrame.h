#pragma once
// Flat tool buttons, text areas and lists draw no sign of the keyboard focus in every style: this
// one draws a dotted frame round such a control while it has the focus, so Tab never lands
// somewhere unseen.

class QWidget;

void ShowFocusFrame(QWidget *widget);
