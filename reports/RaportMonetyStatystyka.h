#pragma once
// "Zestawienia ilościowe": the quantitative statistics of a module. The objects in scope are
// grouped by the display value of one attribute (a date optionally by year, month or both),
// each group gets its counts and money sums, and the rows, sorted by a chosen column, go to the
// report builder's statistics report and its preview.
//
// The main window's "Statystyka ..." command empties SelectedIds, adds the ids of the selected
// rows, calls Prepare and shows the dialog modally.

#include "reports/RaportStatystyka.h"

#include <QDialog>

#include <memory>
#include <vector>

class KWModulItem;
namespace Ui {
class TFormRaportStatystykaMonety;
}

class TFormRaportStatystykaMonety : public QDialog {
    Q_OBJECT
public:
    explicit TFormRaportStatystykaMonety(QWidget *parent = nullptr);
    ~TFormRaportStatystykaMonety() override;

    // The ids of the objects selected in the main list: the scope "Zaznaczone pozycje".
    std::vector<int> SelectedIds;
    // The request filled on every run.
    RaportStatystyka Request;

    // The module list with the current module chosen, and that module's lists. The flag is
    // not acted on.
    void Prepare(bool flag);
    // The lists of the chosen module.
    void ZmianaModulu();
    // "Rok" and "Miesiąc" enabled for a date grouping attribute only.
    void ComboBoxPoleChange();
    // "Generuj raport": the rows, their sort, the report and its preview.
    void BitBtn2Click();

private:
    KWModulItem *ChosenModule() const;

    std::unique_ptr<Ui::TFormRaportStatystykaMonety> ui;
};

// Created at start-up; not owned here.
extern TFormRaportStatystykaMonety *FormRaportStatystykaMonety;
