/*
 * Edits one attribute definition in a dialog, working on a copy and leaving the caller's object
 * alone. Prepare makes the copy and fills the type and component choices; the next showing then
 * loads the controls from the copy, once. The selected type and the attribute's ID decide which
 * controls are enabled, and the dictionary switch decides whether its editor can be opened.
 * BitBtn1Click reads the controls back into the copy and applies the same rules again to the
 * values. Saved tells the caller whether the copy is to be used, so Prepare has to run before each
 * edit.
 */
#include "editors/UAtrybutEdycja.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "widgets/FillAttributeCombo.h"
#include "widgets/USlownikEdycja.h"

#include "ui_UAtrybutEdycja.h"

#include <QRegularExpressionValidator>
#include <QShortcut>

TFormAtrybutEdycja *FormAtrybutEdycja = nullptr;

namespace {

// The position here is the item index of AdvComboBoxWyrownanie, both when loading and when saving,
// so the array and the combo's items must keep the same order.
const char *const kAlignCodes[] = {"L", "R", "C"};

// The number boxes: an optional minus (a loaded negative value is shown as it is) and digits.
int BoxNumber(const QLineEdit *box, bool *ok = nullptr)
{
    bool read = false;
    const int value = box->text().trimmed().toInt(&read);
    if (ok)
        *ok = read;
    // Text that is no number, an empty box included, gives 0; only a caller that passes ok can
    // tell it from a typed 0.
    return read ? value : 0;
}

} // namespace

TFormAtrybutEdycja::TFormAtrybutEdycja(QWidget *parent)
    : QDialog(parent), WorkAttr(std::make_unique<TOpisAtr>()), ui(std::make_unique<Ui::TFormAtrybutEdycja>())
{
    ui->setupUi(this);
    // digits only; what the catalogue holds is shown even when it is negative
    for (QLineEdit *box : {ui->AdvEditSzerokosc, ui->AdvEditDokladnosc, ui->AdvEditMemNumRows})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), box));
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFormAtrybutEdycja::BitBtn1Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TFormAtrybutEdycja::BitBtn3Click);
    connect(ui->SpeedButtonSlownik, &QToolButton::clicked, this, &TFormAtrybutEdycja::SpeedButtonSlownikClick);
    connect(ui->SpeedButtonHELP, &QPushButton::clicked, this, &TFormAtrybutEdycja::SpeedButtonHELPClick);
    connect(ui->AdvComboBoxZestawy, &QComboBox::currentIndexChanged, this,
            &TFormAtrybutEdycja::AdvComboBoxZestawyChange);
    connect(ui->AdvComboBoxSlownikWartosci, &QComboBox::currentIndexChanged, this,
            &TFormAtrybutEdycja::AdvComboBoxSlownikWartosciChange);
    connect(ui->AdvComboBoxUnique, &QComboBox::currentIndexChanged, this,
            &TFormAtrybutEdycja::AdvComboBoxSlownikWartosciChange);
}

TFormAtrybutEdycja::~TFormAtrybutEdycja() = default;

QComboBox *TFormAtrybutEdycja::GroupCombo() const
{
    return ui->AdvComboBoxGrupa;
}

void TFormAtrybutEdycja::Prepare(const TOpisAtr &attr, KWModulItem *module)
{
    WorkAttr = std::make_unique<TOpisAtr>();
    WorkAttr->Assign(attr);
    // Whatever Assign leaves there, the working copy refers to no editor control.
    WorkAttr->EditorControl = nullptr;
    LoadOnActivate = true;
    Saved = false;
    Module = module;

    {
        // Clearing and filling would otherwise run AdvComboBoxZestawyChange on a half-filled list;
        // LoadControls calls it once the values are in.
        const QSignalBlocker block(ui->AdvComboBoxZestawy);
        ui->AdvComboBoxZestawy->clear();
        if (gAttributeTypes) {
            for (const TTypeAtribute &type : *gAttributeTypes)
                ui->AdvComboBoxZestawy->addItem(type.TypeName, type.Code);
        }
        ui->AdvComboBoxZestawy->setCurrentIndex(0);
    }
    ui->CheckBoxPodtutul->setVisible(attr.ID != FixedAttr::Nazwa);

    const int components[3] = {attr.ComplexAtr1, attr.ComplexAtr2, attr.ComplexAtr3};
    QComboBox *combos[3] = {ui->AdvComboBoxAtr1, ui->AdvComboBoxAtr2, ui->AdvComboBoxAtr3};
    for (int i = 0; i < 3; ++i) {
        // A negative index from FillAttributeCombo falls back to the first item.
        const int index = FillAttributeCombo(module, combos[i], true, true, true, attr.ID, components[i], true);
        combos[i]->setCurrentIndex(std::max(index, 0));
    }
}

void TFormAtrybutEdycja::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (LoadOnActivate) {
        // Cleared before loading, so a later show event without a new Prepare does not overwrite
        // what the user has typed.
        LoadOnActivate = false;
        LoadControls();
    }
}

void TFormAtrybutEdycja::LoadControls()
{
    const TOpisAtr &attr = *WorkAttr;
    setWindowTitle(attr.ID != 0 ? QStringLiteral("Edycja atrybutu") : QStringLiteral("Nowy atrybut"));
    ui->LabelTytul->setText(QStringLiteral("Atrybut: ") + attr.DisplayName());
    ui->AdvEditNazwa->setText(attr.Name);
    ui->AdvComboBoxGrupa->setCurrentText(attr.Group);
    ui->AdvEditSzerokosc->setText(QString::number(attr.Width));
    ui->AdvEditMemNumRows->setText(QString::number(attr.MemoNumLines));
    ui->AdvEditDokladnosc->setText(QString::number(attr.Precision));
    // The three blockers last to the end of the method, so the enablement rules do not run on
    // partly loaded controls; the direct call near the end applies them once.
    const QSignalBlocker blockDictionary(ui->AdvComboBoxSlownikWartosci);
    const QSignalBlocker blockUnique(ui->AdvComboBoxUnique);
    const QSignalBlocker blockType(ui->AdvComboBoxZestawy);
    ui->AdvComboBoxListaPodpowiedzi->setCurrentIndex(attr.Lookup ? 1 : 0);
    ui->AdvComboBoxSlownikWartosci->setCurrentIndex(attr.Dictionary ? 1 : 0);
    ui->AdvComboBoxUnique->setCurrentIndex(attr.Unique ? 1 : 0);
    ui->AdvComboBoxPokazNaLiscie->setCurrentIndex(attr.OnList ? 1 : 0);
    ui->CheckBoxPodtutul->setChecked(attr.SubTitle);

    ui->AdvComboBoxZestawy->setEnabled(!attr.Common);
    // A type code missing from the table shows the first item. For a built-in attribute that is
    // display only, as BitBtn1Click leaves its Type alone.
    ui->AdvComboBoxZestawy->setCurrentIndex(std::max(ui->AdvComboBoxZestawy->findData(attr.Type), 0));

    // a hand-edited alignment shows no item and stays unless one is picked; none at all reads
    // as left, as the list aligns it
    int align = attr.Align.isEmpty() ? 0 : -1;
    // "R" gives item 1. The comparison minds letter case, so "r" matches nothing and leaves the
    // index at -1.
    for (int i = 0; i < 3; ++i) {
        if (attr.Align == QLatin1String(kAlignCodes[i]))
            align = i;
    }
    ui->AdvComboBoxWyrownanie->setCurrentIndex(align);

    AdvComboBoxZestawyChange();
    ui->AdvEditNazwa->setFocus();
}

QString TFormAtrybutEdycja::SelectedTypeCode() const
{
    // The item data is the type code put there by Prepare; with no item selected this is an empty
    // string.
    return ui->AdvComboBoxZestawy->currentData().toString();
}

void TFormAtrybutEdycja::AdvComboBoxZestawyChange()
{
    const QString type = SelectedTypeCode();
    const int id = WorkAttr->ID;
    const bool isText = type == QLatin1String("TEXT");
    ui->AdvEditDokladnosc->setEnabled(type == QLatin1String("LR"));
    ui->AdvComboBoxListaPodpowiedzi->setEnabled((isText || type == QLatin1String("DATE")) && id != FixedAttr::TypWpisu);
    ui->AdvComboBoxSlownikWartosci->setEnabled(type != QLatin1String("TN") && id != FixedAttr::TypWpisu);
    // Of the built-in attributes only Nazwa and ID may be switched to unique, and like the others
    // only when their type is TEXT.
    ui->AdvComboBoxUnique->setEnabled(isText && id != FixedAttr::TypWpisu
                                      && (!WorkAttr->Common || id == FixedAttr::Nazwa || id == FixedAttr::ID));
    ui->AdvEditMemNumRows->setEnabled(type == QLatin1String("MEMO"));
    // Comes last because it reads the enabled state the dictionary combo has just been given.
    AdvComboBoxSlownikWartosciChange();
}

void TFormAtrybutEdycja::AdvComboBoxSlownikWartosciChange()
{
    // Both tests are needed: a disabled combo can still stand at item 1.
    ui->SpeedButtonSlownik->setEnabled(ui->AdvComboBoxSlownikWartosci->isEnabled()
                                       && ui->AdvComboBoxSlownikWartosci->currentIndex() == 1);
}

void TFormAtrybutEdycja::BitBtn1Click()
{
    // the line count is checked before the copy changes at all
    bool linesRead = false;
    int lines = BoxNumber(ui->AdvEditMemNumRows, &linesRead);
    if (!linesRead) {
        Prompt::error(QStringLiteral("Popraw wartość w tym polu!"));
        // The box is disabled for types other than MEMO, and a disabled widget cannot take the
        // focus.
        ui->AdvEditMemNumRows->setEnabled(true);
        ui->AdvEditMemNumRows->setFocus();
        return;
    }

    TOpisAtr &attr = *WorkAttr;
    attr.Name = ui->AdvEditNazwa->text();
    attr.Group = ui->AdvComboBoxGrupa->currentText();
    // a built-in attribute keeps its type, also one the type table lacks
    if (!attr.Common)
        attr.Type = SelectedTypeCode();
    attr.Width = BoxNumber(ui->AdvEditSzerokosc);
    attr.Precision = BoxNumber(ui->AdvEditDokladnosc);
    attr.Lookup = ui->AdvComboBoxListaPodpowiedzi->currentIndex();
    attr.Unique = ui->AdvComboBoxUnique->currentIndex();
    // Kept within 2 to 20 lines: 1 becomes 2 and 50 becomes 20.
    attr.MemoNumLines = std::clamp(lines, 2, 20);
    attr.Dictionary = ui->AdvComboBoxSlownikWartosci->currentIndex();
    attr.SubTitle = attr.ID != FixedAttr::Nazwa && ui->CheckBoxPodtutul->isChecked();
    const int align = ui->AdvComboBoxWyrownanie->currentIndex();
    if (align >= 0 && align < 3)
        attr.Align = QLatin1String(kAlignCodes[align]);
    // A combo with no selection, or an item without data, stores -1 as the component.
    attr.ComplexAtr1 = ui->AdvComboBoxAtr1->currentData().isValid() ? ui->AdvComboBoxAtr1->currentData().toInt() : -1;
    attr.ComplexAtr2 = ui->AdvComboBoxAtr2->currentData().isValid() ? ui->AdvComboBoxAtr2->currentData().toInt() : -1;
    attr.ComplexAtr3 = ui->AdvComboBoxAtr3->currentData().isValid() ? ui->AdvComboBoxAtr3->currentData().toInt() : -1;
    attr.OnList = ui->AdvComboBoxPokazNaLiscie->currentIndex();

    // a negative number of places means none
    attr.Precision = std::clamp(attr.Precision, 0, 5);
    // Disabled controls keep their values, so settings that do not fit the type are reset here,
    // whatever the boxes hold.
    if (attr.Type != QLatin1String("LR"))
        attr.Precision = 0;
    if (attr.Type != QLatin1String("TEXT") && attr.Type != QLatin1String("DATE"))
        attr.Lookup = 0;
    if (attr.Type == QLatin1String("TN"))
        attr.Dictionary = 0;
    // a composite attribute is plain text, without a list or a dictionary
    if (attr.IsComplex()) {
        attr.Type = QStringLiteral("TEXT");
        attr.Lookup = 0;
        attr.Dictionary = 0;
    }
    // Has to follow the rules above, since each of them may have switched the dictionary off.
    if (attr.Dictionary == 0)
        attr.DictionaryValue.clear();
    // An empty or unreadable width arrives as 0 and becomes 40; 250 becomes 200.
    attr.Width = std::clamp(attr.Width, 40, 200);

    // Set before accept, which ends the dialog and lets the caller look at it.
    Saved = true;
    accept();
}

void TFormAtrybutEdycja::BitBtn3Click()
{
    Saved = false;
    reject();
}

void TFormAtrybutEdycja::SpeedButtonSlownikClick()
{
    if (!FormSlownikEdycja)
        return;
    // The dictionary editor is given the copy's value, so cancelling this dialog leaves the
    // original's dictionary alone. The title shows the name as loaded, since a newly typed one
    // reaches WorkAttr only in BitBtn1Click.
    FormSlownikEdycja->Prepare(WorkAttr->DisplayName(), &WorkAttr->DictionaryValue);
    FormSlownikEdycja->exec();
}

void TFormAtrybutEdycja::SpeedButtonHELPClick()
{
    Shell::openOrTell(gProductSiteUrl + QStringLiteral("help_editor_item.pdf"));
}
