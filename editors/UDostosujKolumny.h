#pragma once
// The named column sets of one module, edited section by section in the module's column-set
// file; "Wybierz" hands a set to the object list.

#include <QDialog>

#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TFormDostosujKolumny;
}

class TFormDostosujKolumny : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDostosujKolumny(QWidget *parent = nullptr);
    ~TFormDostosujKolumny() override;

    // mode 1: the sets of the object list's module, whose current set may change here.
    void Prepare(int mode, const QString &moduleCode, const QString &setName);
    void LoadSetList(const QString &setName);
    // The rows of the set chosen in the combo, from the file.
    void AdvComboBoxZestawyChange();
    // The user picked a set in the combo: rows changed and not written are asked about first, and
    // Anuluj keeps the set shown with its rows.
    void SetPicked();
    // Writes the rows as the chosen set (withRows false erases it); false when the file could not
    // be written, the rows then stay as they are.
    bool WriteSet(bool withRows);

    // Button handlers.
    void SpeedButtonSaveClick() { WriteSet(true); }
    void Button1Click();
    void ButtonZapiszJakoClick();
    void Button2Click();
    void SpeedButton2Click();
    void MoveRow(int step);
    void SpeedButtonEdytujWpisClick();
    void SpeedButton5Click();
    void BitBtn2Click();
    void ListViewPolaSelectItem();

    // The set names of the combo.
    QStringList SetNames() const;
    QString CurrentSetName() const;

    bool ListChanged = false;
    int Mode = 0;
    QString ModuleCode;
    QString ChosenSetName;
    QString RequestedSetName;
    bool OtherSetChosen = false;
    QString FilePath;

    Ui::TFormDostosujKolumny *Form() const { return ui.get(); }

    // Escape and the close box: rows changed by the user and not yet written are asked about
    // first; Anuluj (and Escape on the question) keeps the dialog and its rows.
    void reject() override;

private:
    // The name typed for a new set; "" when nothing is to be done (refused or empty).
    QString AskNewSetName();
    void SetCombo(const QStringList &names, const QString &selected);
    void AddRow(const QString &caption, int width, const QString &key, int position = -1);
    void SetSaveEnabled(bool enabled);
    // Rows changed and not yet written go into the set shown or are dropped, as the user answers;
    // false for Anuluj, or when the set could not be written.
    bool MayLeaveShownSet();
    // Selects the named set in the combo without loading it; false when the combo lacks it.
    bool SelectInCombo(const QString &name);

    std::unique_ptr<Ui::TFormDostosujKolumny> ui;
    // the user changed the rows since they were read from the file
    bool RowsEdited = false;
    // the set whose rows are shown
    QString ShownSet;
};

extern TFormDostosujKolumny *FormDostosujKolumny;
