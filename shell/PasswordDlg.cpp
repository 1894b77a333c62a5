/*
 * Takes a new password twice and enables the change button while both boxes agree and are long
 * enough. Both boxes report to LE1Change, so editing either one updates the button.
 */
#include "shell/PasswordDlg.h"

#include "ui_PasswordDlg.h"

TPasswordDlg::TPasswordDlg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TPasswordDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->LE1, &QLineEdit::textChanged, this, &TPasswordDlg::LE1Change);
    connect(ui->LE2, &QLineEdit::textChanged, this, &TPasswordDlg::LE1Change);
    connect(ui->LEPass, &QLineEdit::textChanged, this, &TPasswordDlg::SprawdzHaslo);
    connect(ui->SBHaslo, &QPushButton::clicked, this, &TPasswordDlg::SBHasloClick);
    // The result -1 differs from both Accepted and Rejected.
    connect(ui->SpeedButton3, &QPushButton::clicked, this, [this] { done(-1); });
}

TPasswordDlg::~TPasswordDlg() = default;

void TPasswordDlg::LE1Change()
{
    const QString first = ui->LE1->text();
    ui->SBHaslo->setEnabled(first.size() >= kMinPasswordLength && ui->LE2->text().size() >= kMinPasswordLength
                            && first == ui->LE2->text());
}

void TPasswordDlg::OKBtnClick()
{
    // The button's state serves as the validity check, so it is not repeated here.
    if (ui->SBHaslo->isEnabled())
        SBHasloClick();
}
