#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;
class QItemSelection;

namespace Ui {
class TFormWyborPol;
}

// Choice of attributes; remembers the order in which the user selected them.
// Calling order: SetTitle, AddField(-100, ""), AddField per offered attribute, exec;
// on the OK result read ChosenIds.
class TFormWyborPol : public QDialog
{
    Q_OBJECT
public:
    explicit TFormWyborPol(QWidget *parent = nullptr);
    ~TFormWyborPol() override;

    // Stores the heading shown on activation and hides the grouping hint.
    void SetTitle(const QString &title);
    // -100 empties the list and ChosenIds; any other id appends a row.
    void AddField(int id, const QString &caption);

    // The grouping hint; the grouping command shows it again after SetTitle.
    QLabel *LabelGrupowanie() const;

    QString Title;
    // ids of the chosen attributes as decimal texts, in the order of selection
    QStringList ChosenIds;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

    std::unique_ptr<Ui::TFormWyborPol> ui;
};

extern TFormWyborPol *FormWyborPol;
