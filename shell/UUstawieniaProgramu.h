#pragma once
// The settings dialog "Ustawienia programu": edits the program-wide settings globals, which reach
// "config.ini" at the close of the program. Mode 1 shows the general pages, mode 10 only the
// page of the data location (the data-folder command).

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/Zmienneglobalne.h"

class QLineEdit;
class QPainter;
class QPushButton;

namespace Ui {
class TFormUstawieniaProgramu;
}

class TFormUstawieniaProgramu : public QDialog
{
    Q_OBJECT
public:
    explicit TFormUstawieniaProgramu(QWidget *parent = nullptr);
    ~TFormUstawieniaProgramu() override;

    int Mode = 1;
    // A control changed since the dialog was prepared or last applied; enables "Zastosuj".
    bool SettingsChanged = false;
    // Set on applying: the tile text or background colour is not what it was.
    bool ColorsChanged = false;
    // While the controls are loaded, their changes do not count.
    bool Loading = false;
    // While the data-root handler rewrites its own box.
    bool InFolderChange = false;
    // The data root chosen here: gDataRoot after Prepare(10), the box's text after applying.
    QString NewDataRoot;

    // The choosers; tests install their own so that nothing blocks in a desktop dialog.
    // The folder picked starting at the given one, "" when cancelled.
    std::function<QString(const QString &current)> ChooseFolder;
    // The colour picked starting at the given one; false when cancelled.
    std::function<bool(TColor &colour)> ChooseColor;

    // The fonts the list may use (the installed ones at creation).
    void FillFonts(const QStringList &families);
    // The controls loaded from the globals for the mode; the caller then shows the dialog modally.
    void Prepare(int mode);
    // The controls into the globals.
    void Apply();

    // The frame picture of a style from 0 to 2, "" when the program folder has none.
    static QString FramePicturePath(int style);
    // The preview of the tile frame as the settings shown would draw it.
    void PaintPreview(QPainter &canvas);

    // The closing question; true when the dialog may close.
    bool CloseQuery();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void Changed();
    void FolderChange();
    // A margin below its least value takes it.
    static void BoundMargin(QLineEdit *edit, int least);
    void PickColour(QPushButton *panel);
    void FrameSettingChanged();
    // The style's picture missing: said once, and the rectangular frame takes its place.
    void CheckFramePicture();
    void RepaintPreview();

    std::unique_ptr<Ui::TFormUstawieniaProgramu> ui;
    // The captions of the five pages, in their order.
    QStringList PageTitles;
};

extern TFormUstawieniaProgramu *FormUstawieniaProgramu;

// A colour panel's colour.
TColor PanelColour(const QPushButton *panel);
void SetPanelColour(QPushButton *panel, TColor colour);
