#pragma once
// The filter dialog "Wyszukiwanie": a module, up to four conditions and the picture and document
// choices, applied to the main list and kept as named filters in "all.filters".

#include <QDialog>

#include <array>
#include <memory>

#include "core/Filtry.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class TFormSzukajOsoby;
}

class TFormSzukajOsoby : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSzukajOsoby(QWidget *parent = nullptr);
    ~TFormSzukajOsoby() override;

    // The filter last read from the controls by "Zastosuj".
    KWFiltr DialogFilter;
    // The module whose attributes the four attribute combos hold.
    QString ShownModuleCode;

    // Before each showing: the modules listed again (the criteria stay while the module stays),
    // no saved filter chosen, the name to save under emptied.
    void Prepare();
    // The module combo refilled, the module of the code chosen (the first when none has it).
    void FillModules(const QString &moduleCode);
    // The controls into the filter; its name stays, it becomes active.
    void ReadFilter(KWFiltr &target) const;
    // A saved filter into the controls; nothing without one.
    void ShowFilter(const KWFiltr *filter);
    // The entry of the attribute id in the combo, the prompt when the id is -1 or not listed.
    static void SelectAttribute(int attrId, QComboBox *combo);
    void ResetControls();

    // The handlers of the controls, by the names they have in the form.
    void ComboBoxTypyObiektowChange();
    void ComboBoxPole1Change();
    void AdvComboBoxListaFiltrowChange();
    void BitBtn1Click();
    void Button1Click();
    void ButtonUsunClick();

private:
    struct Row {
        QComboBox *Pole;
        QComboBox *War;
        QLineEdit *Edit;
    };
    // The names of the saved filters, in list order, into the combo; its text stays.
    static void FillFilterNames(QComboBox *combo);
    // The value of a row as the filter is to hold it: a date written the Polish way
    // ("15.03.2021") in the program's form when the row's attribute is a date.
    QString RowValue(const Row &row) const;
    void ValueVisibility();

    std::unique_ptr<Ui::TFormSzukajOsoby> ui;
    std::array<Row, 4> Rows{};
    // While set, the rules and handlers that the dialog's own changes would start do not run.
    bool Updating = false;
    // While a saved filter is shown, its module change keeps the filter chosen.
    bool ShowingFilter = false;
};

extern TFormSzukajOsoby *FormSzukajOsoby;
