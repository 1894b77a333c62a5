#include "widgets/UPytanie.h"

#include "ui_UPytanie.h"

TFormPytanie *FormPytanie = nullptr;

TFormPytanie::TFormPytanie(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormPytanie>())
{
    ui->setupUi(this);
    connect(ui->ButtonTak, &QPushButton::clicked, this, [this] {
        Answer = true;
        accept();
    });
    connect(ui->ButtonNie, &QPushButton::clicked, this, [this] {
        Answer = false;
        reject();
    });
}

TFormPytanie::~TFormPytanie() = default;

bool TFormPytanie::Ask(const QString &question)
{
    ui->LabelTekstPytania->setText(question);
    Answer = false;
    exec();
    return Answer;
}

void TFormPytanie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // a hasty Enter must never confirm
    ui->ButtonNie->setDefault(true);
    ui->ButtonNie->setFocus();
}
