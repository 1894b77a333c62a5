#include "widgets/USlownikEdycja.h"

#include "ui_USlownikEdycja.h"

#include "core/Funkcjegeo.h"

#include <QCollator>

#include <algorithm>

TFormSlownikEdycja *FormSlownikEdycja = nullptr;

namespace {

bool HoldsIgnoringCase(const QStringList &list, const QString &text)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const QString &entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
}

} // namespace

void StoreDictionaryLines(QStringList &dictionary, const QString &memoText)
{
    dictionary.clear();
    const QStringList lines = memoText.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = TrimText(line);
        if (trimmed.isEmpty() || HoldsIgnoringCase(dictionary, trimmed))
            continue;
        dictionary.append(line);
    }
}

QStringList SortDictionaryLines(const QStringList &lines)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    QStringList result;
    for (const QString &line : sorted) {
        if (!HoldsIgnoringCase(result, line))
            result.append(line);
    }
    return result;
}

TFormSlownikEdycja::TFormSlownikEdycja(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormSlownikEdycja>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->MemoLista, &QPlainTextEdit::textChanged, this, [this] {
        if (!Filling)
            Changed = true;
    });
    connect(ui->ButtonZapisz, &QPushButton::clicked, this, &TFormSlownikEdycja::ButtonZapiszClick);
    connect(ui->ButtonSortuj, &QPushButton::clicked, this, &TFormSlownikEdycja::ButtonSortujClick);
    connect(ui->ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSlownikEdycja::~TFormSlownikEdycja() = default;

void TFormSlownikEdycja::Prepare(const QString &title, QStringList *dictionary)
{
    Dictionary = dictionary;
    Filling = true;
    ui->MemoLista->setPlainText(dictionary ? dictionary->join(QLatin1Char('\n')) : QString());
    Filling = false;
    Changed = false;
    Saved = false;
    ui->LabelTytul->setText(title);
}

void TFormSlownikEdycja::ButtonZapiszClick()
{
    Saved = Changed;
    if (Dictionary)
        StoreDictionaryLines(*Dictionary, ui->MemoLista->toPlainText());
    accept();
}

void TFormSlownikEdycja::ButtonSortujClick()
{
    const QStringList sorted = SortDictionaryLines(ui->MemoLista->toPlainText().split(QLatin1Char('\n')));
    ui->MemoLista->setPlainText(sorted.join(QLatin1Char('\n')));
    Changed = true;
}
