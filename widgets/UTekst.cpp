/*
 * Asks for one line of text in a modal window; Ask loads the field, runs the dialog and returns
 * the Answer set by the buttons.
 */
#include "widgets/UTekst.h"

#include "ui_UTekst.h"

TFormTekst *FormTekst = nullptr;

TFormTekst::TFormTekst(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormTekst>())
{
    ui->setupUi(this);
    connect(ui->ButtonAkceptuj, &QPushButton::clicked, this, [this] {
        Answer = true;
        accept();
    });
    connect(ui->ButtonAnuluj, &QPushButton::clicked, this, [this] {
        Answer = false;
        reject();
    });
}

TFormTekst::~TFormTekst() = default;

bool TFormTekst::Ask(const QString &caption, const QString &label, QString &text)
{
    setWindowTitle(caption);
    ui->AdvEdit1Label->setText(label);
    ui->AdvEdit1->setText(text);
    // Cleared on each showing, since Escape or the close box ends exec without either button
    // handler.
    Answer = false;
    exec();
    text = ui->AdvEdit1->text();
    return Answer;
}

void TFormTekst::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->AdvEdit1->setFocus();
}
