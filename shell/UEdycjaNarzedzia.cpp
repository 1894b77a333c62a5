#include "shell/UEdycjaNarzedzia.h"

#include "ui_UEdycjaNarzedzia.h"

#include "core/Funkcjegeo.h"
#include "platform/Prompt.h"

TFormEdycjaNarzedzia *FormEdycjaNarzedzia = nullptr;

TFormEdycjaNarzedzia::TFormEdycjaNarzedzia(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormEdycjaNarzedzia>())
{
    ui->setupUi(this);
    ui->AdvFileNameEditProgram->DialogTitle = ui->LabelProgram->text();
    // Linux programs carry no ".exe"
    ui->AdvFileNameEditProgram->Filter = QStringLiteral("Pliki wykonywalne (*)");
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFormEdycjaNarzedzia::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormEdycjaNarzedzia::~TFormEdycjaNarzedzia() = default;

TFileNameEdit *TFormEdycjaNarzedzia::ProgramBox() const
{
    return ui->AdvFileNameEditProgram;
}

void TFormEdycjaNarzedzia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Saved = false;
    ui->AdvEditNazwa->setText(ToolName);
    ui->AdvFileNameEditProgram->setText(ToolPath);
    ui->AdvEditNazwa->setFocus();
}

void TFormEdycjaNarzedzia::BitBtn1Click()
{
    // blanks alone would be a menu item without a caption, or nothing to open
    if (TrimText(ui->AdvEditNazwa->text()).isEmpty()) {
        Prompt::information(QStringLiteral("Podaj nazwę!"));
        ui->AdvEditNazwa->setFocus();
        return;
    }
    if (TrimText(ui->AdvFileNameEditProgram->text()).isEmpty()) {
        Prompt::information(QStringLiteral("Podaj nazwę progrmu lub strony WWW!"));
        ui->AdvFileNameEditProgram->lineEdit()->setFocus();
        return;
    }
    Saved = true;
    ToolName = ui->AdvEditNazwa->text();
    ToolPath = ui->AdvFileNameEditProgram->text();
    accept();
}
