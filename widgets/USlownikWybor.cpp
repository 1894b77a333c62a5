#include "widgets/USlownikWybor.h"

#include "ui_USlownikWybor.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "widgets/USlownikEdycja.h"

#include <QRegularExpression>

TFormSlownikWybor *FormSlownikWybor = nullptr;

TFormSlownikWybor::TFormSlownikWybor(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormSlownikWybor>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->ButtonWybierz, &QPushButton::clicked, this, &TFormSlownikWybor::ButtonWybierzClick);
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // the double click has just toggled the row: it stays chosen
        item->setSelected(true);
        ButtonWybierzClick();
    });
    connect(ui->ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->ButtonEdytujSlownik, &QPushButton::clicked, this, &TFormSlownikWybor::ButtonEdytujSlownikClick);
}

TFormSlownikWybor::~TFormSlownikWybor() = default;

bool TFormSlownikWybor::Prepare(const QString &title, QStringList *dictionary, const QString &fieldText, bool multiLine)
{
    MultiLine = multiLine;
    Chosen = false;
    QListWidget *list = ui->ListBox1;
    list->clear();
    ui->LabelTytul->setText(title);
    Dictionary = dictionary;
    if (dictionary)
        list->addItems(*dictionary);

    QStringList pieces;
    if (multiLine)
        pieces = fieldText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    else if (!gListSeparator.isEmpty())
        pieces = fieldText.split(gListSeparator.at(0));
    else
        pieces = QStringList{fieldText};
    for (const QString &piece : pieces) {
        const QString value = TrimText(piece);
        // an empty field holds no value to select
        if (value.isEmpty())
            continue;
        QListWidgetItem *found = nullptr;
        for (int i = 0; i < list->count() && !found; ++i) {
            if (list->item(i)->text().compare(value, Qt::CaseInsensitive) == 0)
                found = list->item(i);
        }
        if (!found) {
            list->addItem(value);
            found = list->item(list->count() - 1);
        }
        found->setSelected(true);
    }
    return true;
}

QString TFormSlownikWybor::GetChoice(bool multiLine) const
{
    QString result;
    const QListWidget *list = ui->ListBox1;
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isSelected())
            continue;
        const QString entry = list->item(i)->text();
        if (multiLine)
            result = result.isEmpty() ? entry : result + QStringLiteral("\r\n") + entry;
        else
            result = JoinNonEmpty(result, entry, gListSeparator + QLatin1Char(' '));
    }
    return multiLine ? TrimText(result) : result;
}

void TFormSlownikWybor::ButtonWybierzClick()
{
    Chosen = true;
    accept();
}

void TFormSlownikWybor::ButtonEdytujSlownikClick()
{
    if (!FormSlownikEdycja)
        return;
    const QString choice = GetChoice(MultiLine);
    const QString title = ui->LabelTytul->text();
    FormSlownikEdycja->Prepare(title, Dictionary);
    FormSlownikEdycja->exec();
    if (FormSlownikEdycja->Saved) {
        Prepare(title, Dictionary, choice, MultiLine);
        if (gCatalogue && gCatalogue->Objects)
            gCatalogue->Objects->SetModified(true);
    }
}
