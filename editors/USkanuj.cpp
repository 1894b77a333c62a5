/*
 * Takes a picture from the scanner, lets the user turn and name it, and passes it on through a
 * callback. Button3Click runs the modal scan window and makes a JPEG of its picture; from then on
 * CurrentPicturePath names the file that painting, turning and inserting work on, and an empty
 * path means there is no picture yet. Scanning, turning and inserting each write a new file and
 * change the path only after success, so a failure leaves the earlier picture current. SetCallback
 * has to come first, since without a callback the steps run but nobody is told.
 */
#include "editors/USkanuj.h"

#include "ui_USkanuj.h"

#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "editors/USkanowanie.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "widgets/MediaCopy.h"
#include "widgets/OwnedWindow.h"
#include "widgets/Rotate.h"
#include "widgets/WaitCursor.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>

TFormSkanuj *FormSkanuj = nullptr;

namespace {
const QString kJpeg = QStringLiteral(".jpeg");
} // namespace

TFormSkanuj::TFormSkanuj(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormSkanuj>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    // Push buttons in a dialog are auto-default, so Enter in the name field would press one of
    // them besides emitting returnPressed, which is connected below.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ui->PaintBoxGlowneZdjecie->installEventFilter(this);
    connect(ui->Button3, &QPushButton::clicked, this, &TFormSkanuj::Button3Click);
    for (QPushButton *turn : {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3, ui->SpeedButton4, ui->SpeedButton5})
        connect(turn, &QPushButton::clicked, this, [this, turn] { SpeedButton1Click(turn->property("Tag").toInt()); });
    connect(ui->SpeedButtonZatwierdz, &QPushButton::clicked, this, &TFormSkanuj::SpeedButtonZatwierdzClick);
    // Enter in the name inserts, as "Wstaw" does
    connect(ui->AdvEditNazwaDookumentu, &QLineEdit::returnPressed, this, &TFormSkanuj::SpeedButtonZatwierdzClick);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::close);
    Reset();
}

TFormSkanuj::~TFormSkanuj() = default;

QString TFormSkanuj::TempFolder()
{
    // The parts are joined without a separator, so gReportsFolder must end with a slash.
    return gReportsFolder + QStringLiteral("Temp/");
}

void TFormSkanuj::ShowScannedControls(bool shown)
{
    for (QWidget *control : std::initializer_list<QWidget *>{ui->AdvGroupBoxObrot, ui->SpeedButtonZatwierdz,
                                                              ui->AdvEditNazwaDookumentu, ui->AdvEditNazwaDookumentuLabel,
                                                              ui->DokumentJakoZdjecie, ui->DokumentJakoA4Pionowo})
        control->setVisible(shown);
}

// Forgets the paths but deletes no files, and leaves the callback as it was.
void TFormSkanuj::Reset()
{
    ShowScannedControls(false);
    ScanFilePath.clear();
    CurrentPicturePath.clear();
    ui->AdvEditNazwaDookumentu->clear();
    ui->PaintBoxGlowneZdjecie->update();
}

void TFormSkanuj::SetCallback(TScanCallback callback, QWidget *data, int value)
{
    Callback = std::move(callback);
    CallbackData = data;
    CallbackValue = value;
}

int TFormSkanuj::GetInsertKind() const
{
    // The && binds before the ?:, so 2 needs the A4 choice on and the picture choice off; every
    // other combination gives 1.
    return !ui->DokumentJakoZdjecie->isChecked() && ui->DokumentJakoA4Pionowo->isChecked() ? 2 : 1;
}

void TFormSkanuj::ShowFor(QWidget *opener)
{
    ShowAsWindowOf(this, opener);
    ui->Button3->setFocus();
}

void TFormSkanuj::CallBack(QWidget *data, int value)
{
    if (Callback) {
        // the callback may close this window and set another one: keep this one alive for the call
        const TScanCallback callback = Callback;
        callback(data, value);
    }
}

void TFormSkanuj::Button3Click()
{
    // The scan window has this one as its parent and is held by a unique_ptr as well. The member
    // is destroyed before the QWidget destructor deletes the children, so it is deleted once.
    if (!Skanowanie)
        Skanowanie = std::make_unique<TFormSkanowanie>(this);
    // Run blocks here until the scan window is done. If this window is hidden while a scan is
    // running, hideEvent stops the scan and the outcome is Cancelled. The error outcomes return
    // without calling the callback.
    const TFormSkanowanie::Outcome outcome = Skanowanie->Run();
    switch (outcome) {
    case TFormSkanowanie::Outcome::InitFailed:
        Prompt::error(QStringLiteral("Błąd podczas skanowania: [WiaDeviceManager]"));
        return;
    case TFormSkanowanie::Outcome::NoDevice:
    case TFormSkanowanie::Outcome::Failed:
        Prompt::error(QStringLiteral("Nie można połączyć się ze skanerem!"));
        return;
    case TFormSkanowanie::Outcome::Cancelled:
        CallBack(nullptr, -1);
        return;
    case TFormSkanowanie::Outcome::Scanned:
        break;
    }
    const QString folder = TempFolder();
    QDir().mkpath(folder);
    // the scan kept losslessly first, then turned into the JPEG the window works on
    ScanFilePath = folder + NewGuidString() + QStringLiteral(".png");
    bool converted = false;
    {
        TWaitCursor wait;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool encoded = Skanowanie->Picture.save(&buffer, "PNG");
        Skanowanie->Picture = QImage();
        const QString converted_path = folder + NewGuidString() + kJpeg;
        int width = 0;
        int height = 0;
        // The chain stops at the first step that fails, and the fields change only when all three
        // have worked. The PNG is removed either way.
        if (encoded && SafeFile::WriteAll(ScanFilePath, bytes)
            && RotateImageFile(false, ScanFilePath, 0, converted_path, width, height)) {
            converted = true;
            CurrentPicturePath = converted_path;
            PictureWidth = width;
            PictureHeight = height;
        }
        QFile::remove(ScanFilePath);
    }
    if (converted) {
        ui->PaintBoxGlowneZdjecie->update();
        ShowScannedControls(true);
        ui->AdvEditNazwaDookumentu->setFocus();
    } else {
        Prompt::error(QStringLiteral("Błąd podczas skanowania: Zamiana pliku"));
    }
    // Also reached when the conversion has failed: the call says that scanning is over, not that
    // there is a picture.
    CallBack(nullptr, -1);
}

void TFormSkanuj::SpeedButton1Click(int mode)
{
    if (CurrentPicturePath.isEmpty())
        return;
    const QString target = TempFolder() + NewGuidString() + kJpeg;
    int width = 0;
    int height = 0;
    {
        TWaitCursor wait;
        // The result goes to a new name, so the source is still intact if this fails; it is
        // deleted only once the new file has been made.
        if (!RotateImageFile(false, CurrentPicturePath, mode, target, width, height))
            return; // the picture and its size stay as they were
    }
    QFile::remove(CurrentPicturePath);
    CurrentPicturePath = target;
    PictureWidth = width;
    PictureHeight = height;
    ui->PaintBoxGlowneZdjecie->update();
}

void TFormSkanuj::SpeedButtonZatwierdzClick()
{
    const QString name = ui->AdvEditNazwaDookumentu->text();
    if (name.isEmpty()) {
        Prompt::information(QStringLiteral("Podaj nazwę pliku!"));
        return;
    }
    if (CurrentPicturePath.isEmpty() || !QFileInfo(CurrentPicturePath).isFile())
        return;
    DocumentName = name;
    // a name used before gets " (2)", " (3)", ...: an earlier insertion keeps its file
    const QString folder = TempFolder();
    // DocumentName keeps the name as typed, and just the file name is sanitized. For "Akt", with
    // "Akt.jpeg" and "Akt (2).jpeg" already in the folder, the loop stops at "Akt (3).jpeg".
    const QString base = SanitizeFileName(name);
    QString target = folder + base + kJpeg;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder + base + QStringLiteral(" (%1)").arg(n) + kJpeg;
    QString why;
    if (!SafeFile::Copy(CurrentPicturePath, target, &why)) {
        Prompt::error(CopyFailureText(CurrentPicturePath, folder, why));
        return;
    }
    // Set before the callback runs, so that the callback finds the named copy here and not the
    // GUID-named file.
    CurrentPicturePath = target;
    CallBack(CallbackData, CallbackValue);
}

bool TFormSkanuj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->PaintBoxGlowneZdjecie && event->type() == QEvent::Paint) {
        QPainter painter(ui->PaintBoxGlowneZdjecie);
        DrawPictureFitted(nullptr, &painter, ui->PaintBoxGlowneZdjecie->rect(), 10, true, CurrentPicturePath, kWhite, true,
                          nullptr, nullptr, nullptr, false, true, true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSkanuj::closeEvent(QCloseEvent *event)
{
    // a running scan ends, and its thread with it, before the window goes
    if (Skanowanie)
        Skanowanie->StopScan();
    QDialog::closeEvent(event);
}

// Hiding a window without closing it sends no close event, so the scan is stopped here too. After
// closeEvent has done it, StopScan finds no thread and returns at once.
void TFormSkanuj::hideEvent(QHideEvent *event)
{
    if (Skanowanie)
        Skanowanie->StopScan();
    QDialog::hideEvent(event);
}
