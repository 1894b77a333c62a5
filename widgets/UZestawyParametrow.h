#pragma once
#include <QDialog>
#include <memory>

class QTreeWidgetItem;
class TOpisAtr;

namespace Ui {
class TFormZestawyParametrow;
}

// Every dictionary of the catalogue in one list, each edited in place beside it, in the memo of the
// dictionary editor: a long entry shown by its beginning and held whole.
class TFormZestawyParametrow : public QDialog
{
    Q_OBJECT
public:
    explicit TFormZestawyParametrow(QWidget *parent = nullptr);
    ~TFormZestawyParametrow() override;

    // One row per attribute with a dictionary: module name, attribute name; sorted by module name.
    void FillDictionaries();

    // Button handlers.
    void ButtonZapiszClick();
    void ButtonSortujClick();

    // The attribute of a row; null for none.
    static TOpisAtr *RowAttribute(const QTreeWidgetItem *row);

    // "Zamknij", the close box and Escape: unsaved edits are asked about first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CurrentRowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    // "Wybierz słownik z listy" and no memo.
    void ShowNoDictionary();
    void ShowDictionary(QTreeWidgetItem *row);
    // The entries in the memo, long ones cut: not an edit.
    void ShowLines(const QStringList &lines);
    void StoreInto(QTreeWidgetItem *row);
    // Unsaved edits of the row being left: the question; Yes stores them, No drops them. False
    // for Anuluj (Escape): the edits stay and the dictionary is not left.
    bool AskToStore(QTreeWidgetItem *row);

    std::unique_ptr<Ui::TFormZestawyParametrow> ui;
    bool Filling = false;
};

extern TFormZestawyParametrow *FormZestawyParametrow;
