#pragma once
// "Edytor zbiorów": the modules of the catalogue, their names, switches and attribute
// definitions. One module is edited on a working copy; the catalogue's module changes only by
// "Zapisz". Creating, copying, deleting, moving modules and adding them from templates act on
// the catalogue at once.

#include <QDialog>

#include <memory>

class KWModulItem;
class QAbstractButton;
class QButtonGroup;
class QTreeWidgetItem;
class TOpisAtr;

namespace Ui {
class TEdytorObiektowForm;
}

class TEdytorObiektowForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEdytorObiektowForm(QWidget *parent = nullptr);
    ~TEdytorObiektowForm() override;

    // "c_" + the name made fit for a file name, with "_2", "_3", ... when the code is taken.
    static QString MakeModuleCode(const QString &name);

    void RebuildModuleButtons(const QString &code);
    void ApplyEditionLimits();
    // 1 go on, 0 stay, -1 the new module was discarded.
    int AskSaveChanges();
    void UpdateButtons();
    void UpdateMoveButtons();
    // The click of a module button.
    void PokazDaneObiektu(QAbstractButton *button);
    void FillModuleControls();
    // A change of one of the five switches (group: 1 quantity, 2 valuation, 3 purchase, 4 sale,
    // 0 none).
    void AdvComboBoxPoliczalnoscChange(int group);

    // Commands.
    void ZapiszZmiany();
    void SpeedButtonDodajAtrClick();
    void SpeedButtonEdytujAtrClick();
    void SpeedButtonUsunAtrClick();
    // The drop of the selected rows before the target row, or at the end for null.
    void MoveSelectedRows(QTreeWidgetItem *target);
    void BitBtnInsertClick();
    void ImportujZbiory();
    void BitBtnUsunClick();
    void MoveModule(int step);
    void TworzKopie();
    void SpeedButtonHELPClick();
    void ZapiszModul();
    void LoadModul() {}

    // The attribute of a table row; null for none.
    static TOpisAtr *RowAttribute(const QTreeWidgetItem *row);
    // The module of a module button; null for none.
    KWModulItem *ButtonModule(const QAbstractButton *button) const;
    QList<QAbstractButton *> ModuleButtons() const;

    bool NeedsRebuild = true;
    QAbstractButton *CurrentButton = nullptr;
    std::unique_ptr<KWModulItem> WorkingModule;
    // The catalogue's module the working copy stands for: "Zapisz" updates exactly it, and a
    // discarded new module is exactly it (codes may be empty, so they cannot tell).
    KWModulItem *CatalogueModule = nullptr;
    bool Modified = false;
    bool CatalogueChanged = false;

    Ui::TEdytorObiektowForm *Form() const { return ui.get(); }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    // false keeps the window open
    bool FormClose();
    // Rebuilds the buttons and shows the given module (null: the first one).
    void RebuildButtonsFor(const KWModulItem *module);
    // The attribute dialog on a copy of the attribute; true when it was saved.
    bool EditInAttributeDialog(const TOpisAtr &attr);
    void FillAttributeRow(QTreeWidgetItem *row, const TOpisAtr *attr) const;
    // The working copy's attribute list in the order of the table's rows.
    void ReorderWorkingCopyByRows();
    void SetModified();
    int CatalogueIndexOf(const KWModulItem *module) const;
    void ShowDataPanel(bool show);

    std::unique_ptr<Ui::TEdytorObiektowForm> ui;
    QButtonGroup *ModuleGroup = nullptr;
    bool Filling = false;
};

extern TEdytorObiektowForm *EdytorObiektowForm;

// The module editor with its dialogs (attribute definition, template chooser) and the column-set
// editor, made once with the owner as their Qt parent and freed together; the pointers are
// cleared. A second create does nothing.
void CreateDefinitionEditors(QWidget *owner);
void DestroyDefinitionEditors();
