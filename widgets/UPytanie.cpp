/*
 * Asks a question in a modal dialog that is used again for each question, so Ask resets both
 * answers before exec. "NIE", "Anuluj" and Escape all end in reject(); the dialog result cannot
 * tell them apart, and Chosen does.
 */
#include "widgets/UPytanie.h"

#include "ui_UPytanie.h"

TFormPytanie *FormPytanie = nullptr;

TFormPytanie::TFormPytanie(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormPytanie>())
{
    ui->setupUi(this);
    ui->ButtonAnuluj->hide();
    connect(ui->ButtonTak, &QPushButton::clicked, this, [this] {
        Answer = true;
        Chosen = Choice::Yes;
        accept();
    });
    connect(ui->ButtonNie, &QPushButton::clicked, this, [this] {
        Answer = false;
        Chosen = Choice::No;
        reject();
    });
    // Escape and the close box reject() too, leaving Chosen at Cancel
    connect(ui->ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

TFormPytanie::~TFormPytanie() = default;

bool TFormPytanie::Ask(const QString &question, bool yesIsDefault)
{
    ui->LabelTekstPytania->setText(question);
    Answer = false;
    Chosen = Choice::Cancel;
    YesIsDefault = yesIsDefault;
    exec();
    // Back to the careful default, so that one question's setting does not reach the next.
    YesIsDefault = false;
    return Answer;
}

TFormPytanie::Choice TFormPytanie::AskWithCancel(const QString &question)
{
    // The third button is visible only during this call; plain Ask leaves it hidden.
    ui->ButtonAnuluj->show();
    Ask(question, true);
    ui->ButtonAnuluj->hide();
    return Chosen;
}

void TFormPytanie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The buttons keep their default state between showings, so it is set anew on both.
    QPushButton *first = YesIsDefault ? ui->ButtonTak : ui->ButtonNie;
    (YesIsDefault ? ui->ButtonNie : ui->ButtonTak)->setDefault(false);
    first->setDefault(true);
    first->setFocus();
    // the question takes the keyboard from the window that asked, as on any desktop
    activateWindow();
}
