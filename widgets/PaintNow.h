#pragma once

class QWidget;

// Long work in the window thread (a catalogue load) lets no event through; these keep its windows
// painted meanwhile, taking no input (keys and clicks wait until the work is done).

// Waits, up to waitMs, until the shown window is on screen, and paints it at once. A hidden window
// is left alone.
void PaintNow(QWidget *window, int waitMs = 1000);
// Lets the windows repaint (and nothing take input) when intervalMs have passed since the last
// time; cheap to call for every step of the work.
void KeepPaintedEvery(int intervalMs);
