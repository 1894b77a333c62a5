#include "widgets/UEdycjaPliku.h"

#include "ui_UEdycjaPliku.h"

#include "core/ShownText.h"
#include "platform/Prompt.h"
#include "widgets/FileNameEdit.h"

#include <QLineEdit>
#include <QToolButton>

TFormEdycjaPliku *FormEdycjaPliku = nullptr;

TFormEdycjaPliku::TFormEdycjaPliku(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormEdycjaPliku>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->AdvFileNameEditProgram->Filter = QStringLiteral("Wszystkie pliki (*)");
    ui->AdvFileNameEditProgram->DialogTitle = windowTitle();
    ui->AdvFileNameEditProgram->Kind = TFileKind::Document;
    connect(ui->ButtonZapisz, &QPushButton::clicked, this, &TFormEdycjaPliku::ButtonZapiszClick);
    connect(ui->ButtonZamknij, &QPushButton::clicked, this, &TFormEdycjaPliku::reject);
}

TFormEdycjaPliku::~TFormEdycjaPliku() = default;

TFileNameEdit *TFormEdycjaPliku::PathEdit() const
{
    return ui->AdvFileNameEditProgram;
}

void TFormEdycjaPliku::SetData(const QString &name, const QString &path, const QString &printFlag,
                               const QString &lockFlag)
{
    DocName = name;
    DocPath = path;
    PrintFlag = printFlag;
    LockFlag = lockFlag;
    Saved = false;
}

void TFormEdycjaPliku::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShowName();
    ui->AdvFileNameEditProgram->setText(DocPath);
    ui->CheckBoxWydruk->setChecked(PrintFlag == QLatin1String("1"));
    const bool locked = LockFlag == QLatin1String("L");
    ui->AdvFileNameEditProgram->lineEdit()->setReadOnly(locked);
    ui->AdvFileNameEditProgram->browseButton()->setEnabled(!locked);
    ui->AdvEditNazwa->setFocus();
}

bool TFormEdycjaPliku::NameCut() const
{
    return DocName.size() > kShownLineLimit;
}

void TFormEdycjaPliku::ShowName()
{
    // a name of megabytes (a foreign catalogue's) would keep the field busy for minutes whenever
    // it paints: its beginning is shown, and the name is kept whole as it stands
    QLineEdit *name = ui->AdvEditNazwa;
    const bool cut = NameCut();
    name->setText(cut ? ShownText(DocName) : DocName);
    name->setReadOnly(cut);
    name->setToolTip(cut ? QStringLiteral("Pole pokazuje początek nazwy, która ma ") + CharacterCountText(DocName.size())
                               + QStringLiteral(". Nazwa zostanie zachowana bez zmian.")
                         : QString());
    // the keyboard selects the whole field as it comes in, and shows where the cursor is: put at
    // the start of a selection already made, it keeps the name's beginning in sight
    if (cut)
        name->setSelection(name->text().size(), -name->text().size());
    else
        name->setCursorPosition(0);
}

void TFormEdycjaPliku::ButtonZapiszClick()
{
    if (ui->AdvEditNazwa->text().isEmpty()) {
        Prompt::information(QStringLiteral("Podaj nazwę!"));
        ui->AdvEditNazwa->setFocus();
        return;
    }
    if (ui->AdvFileNameEditProgram->text().isEmpty()) {
        Prompt::information(QStringLiteral("Podaj nazwę progrmu lub strony WWW!"));
        ui->AdvFileNameEditProgram->lineEdit()->setFocus();
        return;
    }
    Saved = true;
    if (!NameCut())
        DocName = ui->AdvEditNazwa->text();
    DocPath = ui->AdvFileNameEditProgram->text();
    PrintFlag = ui->CheckBoxWydruk->isChecked() ? QStringLiteral("1") : QString();
    accept();
}

void TFormEdycjaPliku::reject()
{
    // closing by "Zamknij" or the close box keeps nothing of this showing
    Saved = false;
    QDialog::reject();
}
