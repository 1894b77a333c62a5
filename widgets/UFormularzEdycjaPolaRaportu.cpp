/*
 * Lets the user change a column's name and width, and writes them back only once both have passed
 * the checks. LoadField must run before each showing, because it fills the edits and clears the
 * Result of the showing before. A refused entry or "Zamknij" leaves ColumnName and ColumnWidth as
 * they were.
 */
#include "widgets/UFormularzEdycjaPolaRaportu.h"

#include "ui_UFormularzEdycjaPolaRaportu.h"

#include "platform/Prompt.h"

TFormFormularzEdycjaPolaRaportu *FormFormularzEdycjaPolaRaportu = nullptr;

TFormFormularzEdycjaPolaRaportu::TFormFormularzEdycjaPolaRaportu(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormFormularzEdycjaPolaRaportu>())
{
    ui->setupUi(this);
    connect(ui->ButtonZastosuj, &QPushButton::clicked, this,
            &TFormFormularzEdycjaPolaRaportu::ButtonZastosujClick);
    connect(ui->ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

TFormFormularzEdycjaPolaRaportu::~TFormFormularzEdycjaPolaRaportu() = default;

void TFormFormularzEdycjaPolaRaportu::LoadField()
{
    Result = -1;
    ui->LabeledEditOpis->setText(ColumnName);
    ui->LabeledEditSzerokosc->setText(QString::number(ColumnWidth));
}

void TFormFormularzEdycjaPolaRaportu::ButtonZastosujClick()
{
    const QString name = ui->LabeledEditOpis->text();
    if (name.isEmpty()) {
        Prompt::warning(QStringLiteral("Wartość pola nie może być pusta!"));
        ui->LabeledEditOpis->setFocus();
        return;
    }
    bool isInteger = false;
    // Spaces around the number are allowed, so " 120 " gives 120; an empty text, "12.5" or a
    // number too large for int is refused.
    const int width = ui->LabeledEditSzerokosc->text().trimmed().toInt(&isInteger, 10);
    if (!isInteger) {
        Prompt::warning(QStringLiteral("Popraw wartość w tym polu!"));
        ui->LabeledEditSzerokosc->setFocus();
        return;
    }
    // The limit itself is refused: 11 is the smallest width taken.
    if (width <= 10) {
        Prompt::warning(QStringLiteral("Szerokość pola musi być większa od 10!"));
        ui->LabeledEditSzerokosc->setFocus();
        return;
    }
    ColumnName = name;
    ColumnWidth = width;
    Result = 1;
    accept();
}

void TFormFormularzEdycjaPolaRaportu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->LabeledEditOpis->setFocus();
}
