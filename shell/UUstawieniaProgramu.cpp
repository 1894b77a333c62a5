/*
 * Edits the settings globals through a copy held in the dialog's controls: Prepare loads the
 * controls from the globals and Apply writes them back, so an edit has no effect until it is
 * saved. Handlers wired in the constructor record edits in SettingsChanged, which enables the save
 * button and decides whether closing asks a question; Loading keeps most of them quiet while code
 * fills the controls. Each time the dialog is shown, the tab bar is rebuilt for the mode that
 * Prepare stored, so Prepare has to run first. The frame preview is painted through an event
 * filter from the controls, so unsaved choices show in it.
 */
#include "shell/UUstawieniaProgramu.h"

#include "ui_UUstawieniaProgramu.h"

#include "core/Funkcjegeo.h"
#include "platform/Prompt.h"
#include "shell/KafelkiDelegate.h"
#include "widgets/FillAttributeCombo.h"
#include "widgets/URysowanie.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIntValidator>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <iterator>

TFormUstawieniaProgramu *FormUstawieniaProgramu = nullptr;

namespace {

// Combo indexes 0 to 2 are picture frames, 3 is the drawn rectangle and 4 the rounded one. The
// code tells pictures from drawn frames by comparing with kRectangularFrame, so picture styles
// have to stay below it.
constexpr int kFrameStyleCount = 5;
constexpr int kRectangularFrame = 3;
constexpr int kRoundedFrame = 4;
// Both minimums are enforced twice: by BoundMargin when a margin box is left, and again in Apply.
constexpr int kLeastMargin = 5;
constexpr int kLeastBottomMargin = 10;

// Red goes into the lowest byte, then green, then blue, and alpha is dropped: red 255, green 128,
// blue 0 gives 255 + 128 * 256 = 33023.
TColor FromQColor(const QColor &colour)
{
    return TColor(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

} // namespace

// A panel that was never given a colour reads as 0, because a missing property converts to 0.
TColor PanelColour(const QPushButton *panel)
{
    return TColor(panel->property("Colour").toInt());
}

// The "Colour" property is what PanelColour reads back and Apply saves. The palette only shows it,
// so changing the palette alone would leave the stored setting as it was.
void SetPanelColour(QPushButton *panel, TColor colour)
{
    panel->setProperty("Colour", int(colour));
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Button, MakeGdiColor(colour, 255));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    panel->update();
}

// Only wires the controls; their values arrive with Prepare. FillFonts runs after the font list is
// connected, and it raises Loading itself so that filling the list does not count as an edit.
TFormUstawieniaProgramu::TFormUstawieniaProgramu(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormUstawieniaProgramu>())
{
    ui->setupUi(this);
    // controls of pages this build does not offer; they load and apply all the same
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             ui->CheckBoxAutoShow2Zdjecia, ui->GroupBoxKatalogi, ui->CheckBoxUserIDLiczba, ui->LabelListaBackColor,
             ui->Ustawienia_ListaBackColor, ui->LabelListaBackNieparzysty, ui->Ustawienia_ListaBackNieparzysty,
             ui->LabelListaBackParzysty, ui->Ustawienia_ListaBackParzysty})
        hidden->setVisible(false);

    // The title takes the label's text at the moment of the call. A cancelled dialog returns an
    // empty string, which the button's handler treats as no choice.
    ChooseFolder = [this](const QString &current) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Wskaż ") + ui->LabelFolderDane->text(), current,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    };
    // The argument is both the starting colour and the result. It is written only for a valid
    // choice, so a cancel leaves the caller's colour as it was.
    ChooseColor = [this](TColor &colour) {
        const QColor chosen = QColorDialog::getColor(MakeGdiColor(colour, 255), this, QString(),
                                                     QColorDialog::DontUseNativeDialog);
        if (!chosen.isValid())
            return false;
        colour = FromQColor(chosen);
        return true;
    };
    // Read-only stops typing, not setText, so Prepare can still fill the box and a text set by
    // code still emits textChanged.
    ui->AdvFileNameEditPlikKW->lineEdit()->setReadOnly(true);
    ui->AdvFileNameEditPlikKW->DialogTitle = QStringLiteral("Wybierz plik KW");
    ui->AdvFileNameEditPlikKW->Filter = QStringLiteral("Pliki KW (*.kw)");

    // currency rates: up to four decimals, or nothing
    const QRegularExpression rate(QStringLiteral("\\d{0,9}([.,]\\d{0,4})?"));
    // The whole text has to match: "4,0215" and an empty box pass, "1,23456" cannot be typed. The
    // edit is the validator's parent and deletes it.
    for (QLineEdit *edit : {ui->AdvEdit1, ui->AdvEdit2, ui->AdvEdit3, ui->AdvEdit4, ui->AdvEdit5})
        edit->setValidator(new QRegularExpressionValidator(rate, edit));

    // Finds the check boxes by type, so a new one on the form marks edits without being listed
    // here. It still needs its own entry in Prepare and its own line in Apply.
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, &TFormUstawieniaProgramu::Changed);
    // The data folder box is left out because FolderChange serves it and sets the change mark
    // itself.
    for (QLineEdit *edit : {ui->AdvEditWalutaLocal, ui->AdvEdit1, ui->AdvEdit2, ui->AdvEdit3, ui->AdvEdit4, ui->AdvEdit5,
                            ui->DirPicture, ui->DirBackup, ui->EditMarginT, ui->EditMarginB, ui->EditMarginL, ui->EditMarginR,
                            ui->AdvFileNameEditPlikKW->lineEdit()})
        connect(edit, &QLineEdit::textChanged, this, &TFormUstawieniaProgramu::Changed);
    const struct {
        QLineEdit *Edit;
        int Least;
    } margins[] = {{ui->EditMarginT, kLeastMargin}, {ui->EditMarginB, kLeastBottomMargin},
                   {ui->EditMarginL, kLeastMargin}, {ui->EditMarginR, kLeastMargin}};
    for (const auto &margin : margins) {
        // The range starts at 0 and not at the least margin because QLineEdit emits
        // editingFinished only for acceptable input. A bottom margin of 5 has to be accepted
        // first, so that the handler below runs and raises it to 10.
        margin.Edit->setValidator(new QIntValidator(0, 99999, margin.Edit));
        // The edit and its minimum are captured by value, since the table and the loop variable
        // are gone once the constructor returns.
        connect(margin.Edit, &QLineEdit::editingFinished, this,
                [edit = margin.Edit, least = margin.Least] { BoundMargin(edit, least); });
    }
    for (QComboBox *combo : {ui->AdvComboBoxKsztaltRamki, ui->Ustawienia_ListyCzcionka, ui->CSVEksportSeparator})
        connect(combo, &QComboBox::currentIndexChanged, this, &TFormUstawieniaProgramu::FrameSettingChanged);
    for (QPushButton *panel : {ui->Ustawienia_BackColor, ui->Ustawienia_TextColor, ui->PanelRamkaTlo, ui->PanelRamkaTloTo,
                               ui->PanelRamkaLinia, ui->Ustawienia_ListaBackColor, ui->Ustawienia_ListaBackNieparzysty,
                               ui->Ustawienia_ListaBackParzysty})
        connect(panel, &QPushButton::clicked, this, [this, panel] { PickColour(panel); });
    connect(ui->AdvDirectoryFolderDane, &QLineEdit::textChanged, this, &TFormUstawieniaProgramu::FolderChange);
    // Setting the text is enough: textChanged runs FolderChange, which tidies the path and fills
    // the derived folder boxes.
    connect(ui->AdvDirectoryFolderDaneButton, &QToolButton::clicked, this, [this] {
        const QString chosen = ChooseFolder ? ChooseFolder(ui->AdvDirectoryFolderDane->text()) : QString();
        if (!chosen.isEmpty())
            ui->AdvDirectoryFolderDane->setText(chosen);
    });
    // The preview is refreshed when its page comes up, because the refresh may open a message box
    // about a missing picture, which would be out of place on another page.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (ui->PageControl1->currentWidget() == ui->TabSheetUstawienia)
            RepaintPreview();
    });
    // Apply runs before accept, so the globals are in place when the modal call returns. accept
    // does not pass through reject, so no closing question follows.
    connect(ui->BitBtnZapisz, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(ui->BitBtnZamknij, &QPushButton::clicked, this, &TFormUstawieniaProgramu::reject);
    ui->PaintBoxPodglad->installEventFilter(this);
    FillFonts(QFontDatabase::families());
}

TFormUstawieniaProgramu::~TFormUstawieniaProgramu() = default;

// Emptying the list loses the selected font, so Prepare has to run afterwards to select the stored
// one. The former value of Loading is put back instead of false, so that a call made during
// loading does not end the muting early.
void TFormUstawieniaProgramu::FillFonts(const QStringList &families)
{
    const bool loading = Loading;
    Loading = true;
    ui->Ustawienia_ListyCzcionka->clear();
    ui->Ustawienia_ListyCzcionka->addItems(families);
    Loading = loading;
}

// Can be called again for the same dialog, since it resets the flags and reloads the controls from
// the globals. Edits that were not applied are lost.
void TFormUstawieniaProgramu::Prepare(int mode)
{
    Mode = mode;
    ColorsChanged = false;
    InFolderChange = false;
    SettingsChanged = false;
    Loading = true;
    // A mode 10 dialog that is cancelled therefore still reports the current root. In other modes
    // the old value stays until Apply.
    if (mode == 10)
        NewDataRoot = gDataRoot;

    // Only the value 1 shows as checked; another value shows as unchecked and is saved as 0.
    ui->CBAktualizujNaStarcie->setChecked(gCheckForUpdates == 1);
    const struct {
        QCheckBox *Box;
        bool *Global;
    } switches[] = {{ui->CheckBoxPokazZdjeciaDwieKolumny, &gPicturesTwoColumns},
                    {ui->CheckBoxMakeBackupBeforeSave, &gMakeBackupBeforeSave},
                    {ui->CheckBoxAutoCopyMultimedia, &gAutoCopyMultimedia},
                    {ui->CheckBoxEditID, &gAllowEditID},
                    {ui->CheckBoxEdycjaDataWpr, &gAllowEditDatWpr},
                    {ui->CheckBoxEdycjaDataMod, &gAllowEditDataMod},
                    {ui->CheckBoxAutoShow2Zdjecia, &gAutoShow2Zdjecia},
                    {ui->CheckBoxCSVEksportDokumenty, &gCsvExportDocuments},
                    {ui->CheckBoxCSVEksportZdjec, &gCsvExportPictures}};
    for (const auto &s : switches)
        s.Box->setChecked(*s.Global);
    ui->AdvEditWalutaLocal->setText(gHomeCurrency);
    ui->AdvEdit1->setText(gRateUSD);
    ui->AdvEdit2->setText(gRateEUR);
    ui->AdvEdit3->setText(gRateGBP);
    ui->AdvEdit4->setText(gRateCHF);
    ui->AdvEdit5->setText(gRateJPY);
    ui->AdvFileNameEditPlikKW->setText(gPlikKW);

    // MatchFixedString ignores letter case, so a stored "tahoma" finds "Tahoma". When neither name
    // is found the index is -1, which clears the selection.
    QComboBox *fonts = ui->Ustawienia_ListyCzcionka;
    int font = fonts->findText(gListFontName, Qt::MatchFixedString);
    if (font < 0)
        font = fonts->findText(QStringLiteral("Tahoma"), Qt::MatchFixedString);
    fonts->setCurrentIndex(font);
    ui->AdvComboBoxKsztaltRamki->setCurrentIndex(ComboIndexOrFirst(gFrameStyle, kFrameStyleCount));
    ui->CSVEksportSeparator->setCurrentIndex(ComboIndexOrFirst(gCsvExportSeparator, ui->CSVEksportSeparator->count()));
    ui->EditMarginT->setText(QString::number(gMarginT));
    ui->EditMarginB->setText(QString::number(gMarginB));
    ui->EditMarginL->setText(QString::number(gMarginL));
    ui->EditMarginR->setText(QString::number(gMarginR));
    const struct {
        QPushButton *Panel;
        TColor Colour;
    } colours[] = {{ui->Ustawienia_BackColor, gBackColor},       {ui->Ustawienia_TextColor, gFrameTextColor},
                   {ui->PanelRamkaTlo, gFrameColorBack},         {ui->PanelRamkaTloTo, gFrameColorBackTo},
                   {ui->PanelRamkaLinia, gFrameColorLine},       {ui->Ustawienia_ListaBackColor, gListBackColor},
                   {ui->Ustawienia_ListaBackNieparzysty, gListBackOdd}, {ui->Ustawienia_ListaBackParzysty, gListBackEven}};
    // Setting a panel colour emits none of the signals connected here, so this step does not
    // depend on Loading.
    for (const auto &c : colours)
        SetPanelColour(c.Panel, c.Colour);
    ui->AdvDirectoryFolderDane->setText(gDataRoot);
    FolderChange(); // also when the box held the same text already
    ui->LabelFolderMultimedia->setText(u'[' + gMultimediaFolder + u']');
    // Set directly because currentIndexChanged is not emitted when the stored style is the one
    // already selected.
    ui->PanelRamkaParam->setVisible(ui->AdvComboBoxKsztaltRamki->currentIndex() >= kRectangularFrame);

    // Has to come after the loading: FolderChange raises the mark and enables the button even
    // while Loading is set, and both are undone here.
    SettingsChanged = false;
    Loading = false;
    ui->BitBtnZapisz->setEnabled(false);
}

// Reads the controls of every page, shown or not, whatever the mode. That works because Prepare
// loaded them all, so an untouched control normally writes back the value it was given.
void TFormUstawieniaProgramu::Apply()
{
    // Compared before the two globals are overwritten below; afterwards the values would be equal
    // and the flag would stay false.
    ColorsChanged = PanelColour(ui->Ustawienia_TextColor) != gFrameTextColor || PanelColour(ui->Ustawienia_BackColor) != gBackColor;
    gCheckForUpdates = ui->CBAktualizujNaStarcie->isChecked() ? 1 : 0;
    gPicturesTwoColumns = ui->CheckBoxPokazZdjeciaDwieKolumny->isChecked();
    gMakeBackupBeforeSave = ui->CheckBoxMakeBackupBeforeSave->isChecked();
    gAutoCopyMultimedia = ui->CheckBoxAutoCopyMultimedia->isChecked();
    gAllowEditID = ui->CheckBoxEditID->isChecked();
    gAllowEditDatWpr = ui->CheckBoxEdycjaDataWpr->isChecked();
    gAllowEditDataMod = ui->CheckBoxEdycjaDataMod->isChecked();
    gAutoShow2Zdjecia = ui->CheckBoxAutoShow2Zdjecia->isChecked();
    gCsvExportDocuments = ui->CheckBoxCSVEksportDokumenty->isChecked();
    gCsvExportPictures = ui->CheckBoxCSVEksportZdjec->isChecked();
    gHomeCurrency = ui->AdvEditWalutaLocal->text();
    gRateUSD = ui->AdvEdit1->text();
    gRateEUR = ui->AdvEdit2->text();
    gRateGBP = ui->AdvEdit3->text();
    gRateCHF = ui->AdvEdit4->text();
    gRateJPY = ui->AdvEdit5->text();
    gPlikKW = ui->AdvFileNameEditPlikKW->text();
    // with neither the stored font nor Tahoma installed nothing is selected: the stored name stays
    if (ui->Ustawienia_ListyCzcionka->currentIndex() >= 0)
        gListFontName = ui->Ustawienia_ListyCzcionka->currentText();
    gBackColor = PanelColour(ui->Ustawienia_BackColor);
    gFrameTextColor = PanelColour(ui->Ustawienia_TextColor);
    gFrameColorBack = PanelColour(ui->PanelRamkaTlo);
    gFrameColorBackTo = PanelColour(ui->PanelRamkaTloTo);
    gFrameColorLine = PanelColour(ui->PanelRamkaLinia);
    gListBackColor = PanelColour(ui->Ustawienia_ListaBackColor);
    gListBackOdd = PanelColour(ui->Ustawienia_ListaBackNieparzysty);
    gListBackEven = PanelColour(ui->Ustawienia_ListaBackParzysty);
    gFrameStyle = ComboIndexOrFirst(ui->AdvComboBoxKsztaltRamki->currentIndex(), kFrameStyleCount);
    gCsvExportSeparator = ComboIndexOrFirst(ui->CSVEksportSeparator->currentIndex(), ui->CSVEksportSeparator->count());
    // An empty box converts to 0 and so becomes the minimum. This also catches a value that
    // BoundMargin never saw, such as an empty box, for which editingFinished is not emitted.
    gMarginT = qMax(ui->EditMarginT->text().toInt(), kLeastMargin);
    gMarginB = qMax(ui->EditMarginB->text().toInt(), kLeastBottomMargin);
    gMarginL = qMax(ui->EditMarginL->text().toInt(), kLeastMargin);
    gMarginR = qMax(ui->EditMarginR->text().toInt(), kLeastMargin);
    // The root in use, gDataRoot, is not touched; the new one is only offered to the caller
    // through NewDataRoot.
    NewDataRoot = ui->AdvDirectoryFolderDane->text();
    SettingsChanged = false;
}

// Typing the old value back does not clear the mark; only Prepare and Apply do that.
void TFormUstawieniaProgramu::Changed()
{
    if (!Loading)
        SettingsChanged = true;
    if (SettingsChanged)
        ui->BitBtnZapisz->setEnabled(true);
}

// Tidies the data root so that it ends in one slash, then derives the folder boxes from it. Both
// user edits and Prepare come through here.
void TFormUstawieniaProgramu::FolderChange()
{
    if (InFolderChange)
        return;
    // A slash is added without looking, and the loop removes the surplus: "/a//b/" becomes
    // "/a//b//" and then "/a/b/". One replace pass can leave pairs behind, as four slashes become
    // two, hence the loop. An empty box becomes "/".
    QString root = ui->AdvDirectoryFolderDane->text() + u'/';
    // separators in a row become one, however many there are
    while (root.contains(QStringLiteral("//")))
        root.replace(QStringLiteral("//"), QStringLiteral("/"));
    // setText emits textChanged, which is connected to this same method; the flag makes that
    // nested call return at once.
    InFolderChange = true;
    ui->AdvDirectoryFolderDane->setText(root);
    InFolderChange = false;
    ui->EditFolderDane->setText(root + QStringLiteral("BazaDanych/"));
    ui->EditFolderMultimedia->setText(root + QStringLiteral("BazaDanych/Multimedia/"));
    ui->EditFolderArchiwum->setText(root + QStringLiteral("BazaDanych/Archiwum/"));
    ui->EditFolderMiniatury->setText(root + QStringLiteral("Miniatury/"));
    ui->EditFolderUstawienia->setText(root + QStringLiteral("Ustawienia/"));
    ui->EditFolderRaporty->setText(root + QStringLiteral("Raporty/"));
    // Does not look at Loading, unlike Changed, which is why Prepare clears the mark and the
    // button at its end.
    SettingsChanged = true;
    ui->BitBtnZapisz->setEnabled(true);
}

// Text that is no number counts as 0 and is raised too. For the bottom margin, 7 becomes 10 and 12
// stays.
void TFormUstawieniaProgramu::BoundMargin(QLineEdit *edit, int least)
{
    if (edit->text().toInt() < least)
        edit->setText(QString::number(least));
}

// The chooser works on a local copy, so a cancel leaves panel and mark alone. Confirming the
// colour already shown still counts as a change. Loading is not checked because only a click leads
// here.
void TFormUstawieniaProgramu::PickColour(QPushButton *panel)
{
    TColor colour = PanelColour(panel);
    if (!ChooseColor || !ChooseColor(colour))
        return;
    SetPanelColour(panel, colour);
    SettingsChanged = true;
    ui->BitBtnZapisz->setEnabled(true);
    RepaintPreview();
}

// Shared by the frame, font and separator lists. The visibility of the frame parameters follows
// the index even while loading; the mark and the repaint are for changes made outside loading.
void TFormUstawieniaProgramu::FrameSettingChanged()
{
    ui->PanelRamkaParam->setVisible(ui->AdvComboBoxKsztaltRamki->currentIndex() >= kRectangularFrame);
    if (Loading)
        return;
    SettingsChanged = true;
    ui->BitBtnZapisz->setEnabled(true);
    if (ui->PageControl1->currentWidget() == ui->TabSheetUstawienia)
        RepaintPreview();
}

QString TFormUstawieniaProgramu::FramePicturePath(int style)
{
    return TKafelkiDelegate::BandPicturePath(style);
}

// Returns at once for no selection and for the drawn frames. Switching to the rectangular frame
// runs FrameSettingChanged, which can lead back here; index 3 then ends the nested call, so the
// message is not repeated.
void TFormUstawieniaProgramu::CheckFramePicture()
{
    const int style = ui->AdvComboBoxKsztaltRamki->currentIndex();
    if (style < 0 || style >= kRectangularFrame || !FramePicturePath(style).isEmpty())
        return;
    // File numbers start at 1, so style 0 is reported as "bottom_1.jpg".
    Prompt::warning(QStringLiteral("Brak pliku: ") + gProgramFolder + QStringLiteral("IMG/bottom_") + QString::number(style + 1)
                    + QStringLiteral(".jpg"));
    // a change like the user's own; its handler repaints
    ui->AdvComboBoxKsztaltRamki->setCurrentIndex(kRectangularFrame);
}

// The check comes first because it may change the style. update only queues a paint event, so the
// message box is never opened from inside painting.
void TFormUstawieniaProgramu::RepaintPreview()
{
    CheckFramePicture();
    ui->PaintBoxPodglad->update();
}

// Runs inside a paint event, so it only reads. A missing picture leaves the bare background;
// reporting it is left to CheckFramePicture.
void TFormUstawieniaProgramu::PaintPreview(QPainter &canvas)
{
    const QRect box = ui->PaintBoxPodglad->rect();
    canvas.fillRect(box, ui->PanelBottom->palette().color(QPalette::Window));
    const int style = ui->AdvComboBoxKsztaltRamki->currentIndex();
    if (style >= 0 && style < kRectangularFrame) {
        const QString picture = FramePicturePath(style);
        if (!picture.isEmpty())
            DrawPictureInRect(canvas, box, 0, false, picture, 0xFFFFFF, true, nullptr, nullptr, nullptr, false, 1, false, 1, true);
    } else if (style == kRectangularFrame || style == kRoundedFrame) {
        // Both drawn frames use the same call and differ in one argument, 0 for the rectangle and
        // 2 for the rounded frame.
        DrawRoundFrame(canvas, box, PanelColour(ui->PanelRamkaTlo), 200, PanelColour(ui->PanelRamkaLinia), 1,
                       style == kRectangularFrame ? 0 : 2, PanelColour(ui->PanelRamkaTloTo));
    }
    // Drawn last so that the sample text lies over the frame. Its font is fixed and does not
    // follow the font list.
    DrawTextInRect(canvas, box.width() / 2, box.height() / 2, 1.0, 1, 1, 0, PanelColour(ui->Ustawienia_TextColor), 12,
                   QStringLiteral("Podgląd"), QStringLiteral("Tahoma"));
}

// Returning true keeps the paint event from reaching the preview widget, whose own painting would
// otherwise follow. The painter can be opened on that widget because the filter runs during its
// paint event.
bool TFormUstawieniaProgramu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->PaintBoxPodglad && event->type() == QEvent::Paint) {
        QPainter canvas(ui->PaintBoxPodglad);
        PaintPreview(canvas);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Yes saves and closes, No closes without saving, and any other answer keeps the dialog open.
// Nothing is asked when no edit is pending.
bool TFormUstawieniaProgramu::CloseQuery()
{
    if (!SettingsChanged)
        return true;
    switch (Prompt::yesNoCancel(QStringLiteral("Zapisać zmiany?"), QStringLiteral("Uwaga"))) {
    case Prompt::Yes:
        Apply();
        return true;
    case Prompt::No:
        return true;
    default:
        return false;
    }
}

// Not calling the base method keeps the dialog open with its edits intact. After a Yes the dialog
// still closes with the Rejected result, although Apply has run.
void TFormUstawieniaProgramu::reject()
{
    // "Zamknij", the close box and Escape
    if (CloseQuery())
        QDialog::reject();
}

void TFormUstawieniaProgramu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Takes every page out of the tab bar and puts back those the mode offers, keeping the current
// page where it is still allowed.
void TFormUstawieniaProgramu::FormActivate()
{
    QTabWidget *pages = ui->PageControl1;
    const bool general = Mode != 10;
    const struct {
        QWidget *Page;
        bool Shown;
    } order[] = {{ui->TabSheetOgolne, general},   {ui->TabSheetWaluty, general},
                 {ui->TabSheetDane, !general},    {ui->TabSheetUstawienia, general},
                 {ui->TabSheetDaneKW, IsGenealogyEdition()}};
    // The captions are read once, while the pages are all still in the tab widget; a page that has
    // been taken out has no tab to ask. They are stored in the order of the table above, which
    // pairs them by index.
    if (PageTitles.isEmpty()) {
        for (const auto &page : order)
            PageTitles.append(pages->tabText(pages->indexOf(page.Page)));
    }
    // the pages not offered leave the tab bar, so that no key can reach them
    QWidget *shown = pages->currentWidget();
    // Clearing and adding tabs would emit currentChanged and could start a preview check half-way
    // through the rebuild. The check at the end of the method stands in for the blocked signal.
    const QSignalBlocker blocker(pages);
    // Removes the tabs but does not delete the page widgets, so they can be added again.
    pages->clear();
    for (size_t i = 0; i < std::size(order); ++i) {
        if (order[i].Shown)
            pages->addTab(order[i].Page, PageTitles.at(qsizetype(i)));
    }
    // Falls back to the mode's first page in two cases. In mode 1 with the data page current, both
    // sides of == are true; in mode 10 with another page current, both are false. The second test
    // catches a page that was not put back.
    if ((shown == ui->TabSheetDane) == general || pages->indexOf(shown) < 0)
        pages->setCurrentWidget(general ? ui->TabSheetOgolne : ui->TabSheetDane);
    else
        pages->setCurrentWidget(shown);
    if (pages->currentWidget() == ui->TabSheetUstawienia)
        RepaintPreview();
}
