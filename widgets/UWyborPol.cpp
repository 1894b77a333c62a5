/*
 * Offers attributes as rows and keeps ChosenIds in step with each selection change, because the
 * selection model alone does not tell in which order rows were picked.
 */
#include "widgets/UWyborPol.h"

#include "ui_UWyborPol.h"

#include <QItemSelection>

TFormWyborPol *FormWyborPol = nullptr;

namespace {
// The id sits in column 0 only, so an index from another column is first moved there.
QString idOf(const QModelIndex &index)
{
    return QString::number(index.siblingAtColumn(0).data(Qt::UserRole).toInt());
}
} // namespace

TFormWyborPol::TFormWyborPol(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormWyborPol>())
{
    ui->setupUi(this);
    connect(ui->ButtonWybierz, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->ListViewAtr->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFormWyborPol::SelectionChanged);
}

TFormWyborPol::~TFormWyborPol() = default;

void TFormWyborPol::SetTitle(const QString &title)
{
    Title = title;
    ui->LabelGrupowanie->hide();
}

void TFormWyborPol::AddField(int id, const QString &caption)
{
    if (id == -100) {
        ui->ListViewAtr->clear();
        // Emptied by hand, since clearing the tree resets its selection without emitting
        // selectionChanged.
        ChosenIds.clear();
        return;
    }
    auto *item = new QTreeWidgetItem(ui->ListViewAtr, QStringList{caption});
    item->setData(0, Qt::UserRole, id);
}

QLabel *TFormWyborPol::LabelGrupowanie() const
{
    return ui->LabelGrupowanie;
}

void TFormWyborPol::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->LabelTytul->setText(Title);
}

void TFormWyborPol::SelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // A row picked again goes to the end: choosing 7, then 3, then dropping and choosing 7 once
    // more gives "3", "7".
    for (const QModelIndex &index : deselected.indexes())
        if (index.column() == 0)
            ChosenIds.removeAll(idOf(index));
    for (const QModelIndex &index : selected.indexes()) {
        // A selected row can report one index per column; column 0 stands for the whole row.
        if (index.column() != 0)
            continue;
        const QString id = idOf(index);
        if (!ChosenIds.contains(id))
            ChosenIds.append(id);
    }
}
