/*
 * Carries a three-level sort order between a TSortSpec and three pairs of combo boxes, one for the
 * key and one for the direction. SetSort fills and selects the combos, and GetSort reads them
 * back. A level is open only while the one above it has a key; a key change made by the user runs
 * ApplyEnablingRules, which closes and empties the levels below. Nothing is sorted here: the apply
 * button only calls OnZastosuj.
 */
#include "widgets/USortujOsoby.h"

#include "ui_USortujOsoby.h"

#include "core/Bazaunit.h"
#include "core/Zmienneglobalne.h"
#include "widgets/FillAttributeCombo.h"

#include <QSignalBlocker>

TFormSortujOsoby *FormSortujOsoby = nullptr;

namespace {

struct Level {
    QComboBox *key;
    QComboBox *direction;
};

// Index 0 is the "- niezdefiniowane -" row and -1 an empty combo; both count as no key.
bool hasKey(const QComboBox *key)
{
    return key->currentIndex() > 0;
}

int keyId(const QComboBox *key)
{
    return key->currentData().toInt();
}

// Starts at 1 to pass over the undefined row. An id the list lacks leaves the selection as it was,
// which in SetSort is row 0, so that level then has no key.
void selectKey(QComboBox *key, int id)
{
    for (int i = 1; i < key->count(); ++i) {
        if (key->itemData(i).toInt() == id) {
            key->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

TFormSortujOsoby::TFormSortujOsoby(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormSortujOsoby>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    for (QComboBox *key : {ui->ComboBoxS1, ui->ComboBoxS2, ui->ComboBoxS3}) {
        // Added before the connection, since the first item of an empty combo changes its current
        // index and would already run the rules.
        key->addItem(QStringLiteral("- niezdefiniowane -"), -1);
        connect(key, &QComboBox::currentIndexChanged, this, [this] { ApplyEnablingRules(); });
    }
    connect(ui->ButtonZastosuj, &QPushButton::clicked, this, &TFormSortujOsoby::ButtonZastosujClick);
    connect(ui->ButtonResetuj, &QPushButton::clicked, this, &TFormSortujOsoby::ButtonResetujClick);
    connect(ui->ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CheckBoxPrzezroczyste, &QCheckBox::toggled, this,
            [this](bool on) { setWindowOpacity(on ? 128 / 255.0 : 1.0); });
    ApplyEnablingRules();
}

TFormSortujOsoby::~TFormSortujOsoby() = default;

QComboBox *TFormSortujOsoby::ComboBoxS1T() const
{
    return ui->ComboBoxS1T;
}

void TFormSortujOsoby::SetSort(const TSortSpec &sortSpec)
{
    // Puts every direction back to its first item, as the loop below skips the direction of a
    // level whose key is -1.
    ButtonResetujClick();
    KWModulItem *module = gCatalogue ? gCatalogue->FindModule(gCatalogue->CurrentModuleCode) : nullptr;
    const Level levels[3] = {{ui->ComboBoxS1, ui->ComboBoxS1T},
                             {ui->ComboBoxS2, ui->ComboBoxS2T},
                             {ui->ComboBoxS3, ui->ComboBoxS3T}};
    const int keys[3] = {sortSpec.Kol1, sortSpec.Kol2, sortSpec.Kol3};
    const int directions[3] = {sortSpec.Kol1K, sortSpec.Kol2K, sortSpec.Kol3K};
    {
        // the rules run once, on the finished choice
        const QSignalBlocker block1(ui->ComboBoxS1), block2(ui->ComboBoxS2), block3(ui->ComboBoxS3);
        for (int i = 0; i < 3; ++i) {
            QComboBox *key = levels[i].key;
            key->clear();
            key->addItem(QStringLiteral("- niezdefiniowane -"), -1);
            FillAttributeCombo(module, key, false, true, false, -1, -1, false);
            key->setCurrentIndex(0);
            if (keys[i] == -1)
                continue;
            selectKey(key, keys[i]);
            levels[i].direction->setCurrentIndex(TSortSpec::IsDescending(directions[i]) ? 1 : 0);
        }
    }
    // Also drops keys below a gap: with Kol1 = -1 and Kol2 = 7, the loop selects 7 on level 2, and
    // this call sets it back to row 0 and disables it.
    ApplyEnablingRules();
}

void TFormSortujOsoby::GetSort(TSortSpec &sortSpec) const
{
    if (hasKey(ui->ComboBoxS1)) {
        sortSpec.Kol1 = keyId(ui->ComboBoxS1);
        sortSpec.Kol1K = ui->ComboBoxS1T->currentIndex();
        sortSpec.Enabled = true;
    } else {
        sortSpec.Kol1 = -1;
        sortSpec.Enabled = false;
    }
    const auto store = [](const QComboBox *key, const QComboBox *direction, int &id, int &dir) {
        if (key->isEnabled() && hasKey(key)) {
            id = keyId(key);
            dir = direction->currentIndex();
        } else {
            id = -1;
        }
    };
    store(ui->ComboBoxS2, ui->ComboBoxS2T, sortSpec.Kol2, sortSpec.Kol2K);
    store(ui->ComboBoxS3, ui->ComboBoxS3T, sortSpec.Kol3, sortSpec.Kol3K);
}

void TFormSortujOsoby::ButtonZastosujClick()
{
    if (OnZastosuj)
        OnZastosuj();
}

void TFormSortujOsoby::ButtonResetujClick()
{
    {
        // Blocked so that the rules run once, by the call below; that call also empties levels 2
        // and 3.
        const QSignalBlocker block(ui->ComboBoxS1);
        ui->ComboBoxS1->setCurrentIndex(0);
    }
    ui->ComboBoxS1T->setCurrentIndex(0);
    ApplyEnablingRules();
}

void TFormSortujOsoby::ApplyEnablingRules()
{
    // Resetting a lower key below emits its index change, which would enter this method again
    // halfway through.
    if (applyingRules_)
        return;
    applyingRules_ = true;
    const bool level2 = hasKey(ui->ComboBoxS1);
    // Needs level 1 as well, because the second combo still holds its old key here when level 1
    // has just been emptied.
    const bool level3 = level2 && hasKey(ui->ComboBoxS2);
    const Level dependent[2] = {{ui->ComboBoxS2, ui->ComboBoxS2T}, {ui->ComboBoxS3, ui->ComboBoxS3T}};
    const bool enabled[2] = {level2, level3};
    for (int i = 0; i < 2; ++i) {
        dependent[i].key->setEnabled(enabled[i]);
        dependent[i].direction->setEnabled(enabled[i]);
        if (!enabled[i]) {
            dependent[i].key->setCurrentIndex(0);
            dependent[i].direction->setCurrentIndex(0);
        }
    }
    applyingRules_ = false;
}
