#pragma once
#include <QDialog>
#include <functional>
#include <memory>

struct TSortSpec;
class QComboBox;

namespace Ui {
class TFormSortujOsoby;
}

// The three-level sort order of the object store. Stays on top; callers call SetSort with the
// store's SortSpec and show it modally.
class TFormSortujOsoby : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSortujOsoby(QWidget *parent = nullptr);
    ~TFormSortujOsoby() override;

    // Lists "- niezdefiniowane -" and the attributes of the catalogue's current module in the
    // three key combos and shows the keys and directions of the given order.
    void SetSort(const TSortSpec &sortSpec);
    // Stores the chosen keys: level 1 without a key clears Enabled; a level without a key, or
    // disabled, stores -1 and leaves its direction as it was.
    void GetSort(TSortSpec &sortSpec) const;

    // What "Zastosuj" runs: the main window installs its ApplySort here. The dialog stays open.
    std::function<void()> OnZastosuj;

    // The direction list of level 1; its items 0 and 1 name the two directions.
    QComboBox *ComboBoxS1T() const;

    // Button handlers.
    void ButtonZastosujClick();
    void ButtonResetujClick();

private:
    void ApplyEnablingRules();

    std::unique_ptr<Ui::TFormSortujOsoby> ui;
    bool applyingRules_ = false;
};

extern TFormSortujOsoby *FormSortujOsoby;
