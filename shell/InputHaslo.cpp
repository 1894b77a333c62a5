/*
 * Asks for a password and returns Accepted or Rejected through the usual dialog slots. Showing the
 * dialog disables OK through FormActivate, and each change of the text then decides its state
 * again in PasswordChange.
 */
#include "shell/InputHaslo.h"

#include "ui_InputHaslo.h"

#include "shell/PasswordDlg.h"

#include <QPalette>

TInputHaslo::TInputHaslo(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TInputHaslo>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // the info-background colour of the box
    QPalette palette = ui->Password->palette();
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    ui->Password->setPalette(palette);
    connect(ui->Password, &QLineEdit::textChanged, this, &TInputHaslo::PasswordChange);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TInputHaslo::~TInputHaslo() = default;

void TInputHaslo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TInputHaslo::FormActivate()
{
    ui->OKBtn->setEnabled(false);
}

void TInputHaslo::PasswordChange()
{
    // Five characters keep OK disabled and six enable it, as kMinPasswordLength is 6.
    ui->OKBtn->setEnabled(ui->Password->text().size() >= kMinPasswordLength);
}
