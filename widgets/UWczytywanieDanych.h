#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TFormWczytywanieDanych;
}

// The window that shows how far the catalogue file has been read. Not modal, stays on top. It is
// painted from its first appearance to its last, though the reading keeps the window thread busy.
class TFormWczytywanieDanych : public QDialog
{
    Q_OBJECT
public:
    explicit TFormWczytywanieDanych(QWidget *parent = nullptr);
    ~TFormWczytywanieDanych() override;

    // Both bars back to 0, the totals emptied.
    void Reset();
    // Bar 1 or 3; while the bar is still at 0 the total becomes its maximum and is shown.
    void Progress(int bar, int position, int total);

    // The catalogue reader's view of the window: shown and reset at the start, one step per
    // object read on bar 1, closed at the end.
    void LoadStarted();
    void LoadStep(int position, int total);
    void LoadFinished();

private:
    std::unique_ptr<Ui::TFormWczytywanieDanych> ui;
    // While the catalogue is read, the windows are painted but none may close (a close would ask
    // about saving a catalogue half read).
    std::unique_ptr<QObject> CloseBlocker;
};

extern TFormWczytywanieDanych *FormWczytywanieDanych;
