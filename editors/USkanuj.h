#pragma once
// The scanner window: scan one picture, turn or flip it, name it and hand it to the record
// window as a picture or as an A4 document. A modeless window of the record window's; the record
// window registers the callback that takes the picture over.
//
// All its files live in gReportsFolder + "Temp/": each scan and each turn a new GUID-named JPEG
// (the one before deleted), each insertion a copy under the typed name.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TFormSkanuj;
}
class TFormSkanowanie;

class TFormSkanuj : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSkanuj(QWidget *parent = nullptr);
    ~TFormSkanuj() override;

    // The record window's callback: (null, -1) after each scan that ended or was cancelled,
    // (CallbackData, CallbackValue) on "Wstaw". Its result is not used.
    using TScanCallback = std::function<int(QWidget *data, int value)>;

    // Back to the empty state: only "Rozpocznij skanowanie" and "Zamknij" offered.
    void Reset();
    void SetCallback(TScanCallback callback, QWidget *data, int value);
    // 2 for "Dokument w formacie A4", else 1 (picture).
    int GetInsertKind() const;
    // Shows the window as a window of the opener's (above it, taking input beside it).
    void ShowFor(QWidget *opener);

    // "Rozpocznij skanowanie"
    void Button3Click();
    // The turning buttons; mode as RotateImageFile takes it.
    void SpeedButton1Click(int mode);
    // "Wstaw"
    void SpeedButtonZatwierdzClick();

    // The folder of the window's files.
    static QString TempFolder();

    QString ScanFilePath;
    QString CurrentPicturePath;
    int PictureWidth = 0;
    int PictureHeight = 0;
    int CallbackValue = 0;
    TScanCallback Callback;
    QWidget *CallbackData = nullptr;
    QString DocumentName;

    // The scan window; made at the first scan. Tests drive it.
    TFormSkanowanie *ScanDialog() const { return Skanowanie.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void ShowScannedControls(bool shown);
    void CallBack(QWidget *data, int value);

    std::unique_ptr<Ui::TFormSkanuj> ui;
    std::unique_ptr<TFormSkanowanie> Skanowanie;
};

// Created at start-up; not owned here.
extern TFormSkanuj *FormSkanuj;
