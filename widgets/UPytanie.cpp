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

bool TFormPytanie::Ask(const QString &question, bool yesIsDefault)
{
    ui->LabelTekstPytania->setText(question);
    Answer = false;
    YesIsDefault = yesIsDefault;
    exec();
    YesIsDefault = false;
    return Answer;
}

void TFormPytanie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QPushButton *first = YesIsDefault ? ui->ButtonTak : ui->ButtonNie;
    (YesIsDefault ? ui->ButtonNie : ui->ButtonTak)->setDefault(false);
    first->setDefault(true);
    first->setFocus();
    // the question takes the keyboard from the window that asked, as on any desktop
    activateWindow();
}
