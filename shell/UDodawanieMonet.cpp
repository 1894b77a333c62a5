#include "shell/UDodawanieMonet.h"

#include "ui_UDodawanieMonet.h"

#include "core/Bazaunit.h"
#include "core/Porownania.h"
#include "core/Wyszukiwanie.h"
#include "platform/Prompt.h"

#include <QCollator>
#include <QFile>
#include <QHeaderView>

#include <algorithm>
#include <vector>
#include <utility>

TFormDodawanieMonet *FormDodawanieMonet = nullptr;

namespace {

constexpr int kNumberRole = Qt::UserRole;
constexpr int kColumnWidths[] = {0, 120, 120, 300, 260};

} // namespace

QStringList SplitCoinLine(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u';' && !quoted)
            fields.append(std::exchange(field, QString()).trimmed());
        else
            field.append(c);
    }
    fields.append(field.trimmed());
    return fields;
}

QStringList ShippedCoinList()
{
    // the list lies in the shell library's resources, which a static library must register
    Q_INIT_RESOURCE(monety);
    QFile file(QStringLiteral(":/coins/monety_kolekcjonerskie.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

QSet<QString> HeldImportKeys(const TObiektySK &store, const QSet<QString> &candidates)
{
    QSet<QString> held;
    for (const auto &object : store.Items) {
        if (!object->KOD_I.isEmpty() && candidates.contains(object->KOD_I))
            held.insert(object->KOD_I);
    }
    return held;
}

TFormDodawanieMonet::TFormDodawanieMonet(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormDodawanieMonet>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QTreeWidget *list = ui->ListViewOsoby;
    list->setAlternatingRowColors(false);
    list->setStyleSheet(QStringLiteral("QTreeWidget { background-color: #ffffe1; } "
                                       "QTreeWidget::item { border-bottom: 1px solid #d8d8d8; }"));
    for (int column = 0; column < 5; ++column)
        list->setColumnWidth(column, kColumnWidths[column]);
    // the first column holds the row's caption, which is empty: no width at all
    list->setColumnHidden(0, true);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(true);
    list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ui->BitBtn7->setAutoDefault(false);
    connect(list->header(), &QHeaderView::sectionClicked, this, &TFormDodawanieMonet::ListViewOsobyColumnClick);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &TFormDodawanieMonet::ListViewOsobySelectItem);
    for (QLineEdit *box : {ui->AdvEditRok, ui->AdvEditNominal, ui->AdvEditNazwa, ui->AdvEditSeria}) {
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (OnFilterChanged)
                OnFilterChanged();
        });
    }
    connect(ui->BitBtnZapisz, &QPushButton::clicked, this, &TFormDodawanieMonet::BitBtnZapiszClick);
    connect(ui->BitBtn7, &QPushButton::clicked, this, &QDialog::reject);
}

TFormDodawanieMonet::~TFormDodawanieMonet() = default;

void TFormDodawanieMonet::SetFilling(bool begin)
{
    QTreeWidget *list = ui->ListViewOsoby;
    if (begin) {
        list->setUpdatesEnabled(false);
        list->clear();
        return;
    }
    SortList();
    list->setUpdatesEnabled(true);
    ListViewOsobySelectItem();
}

void TFormDodawanieMonet::AddCoin(const QString &year, const QString &nominal, const QString &name,
                                  const QString &series, const QString &number)
{
    const QString yearFilter = ui->AdvEditRok->text();
    const QString nominalFilter = ui->AdvEditNominal->text();
    const QString nameFilter = ui->AdvEditNazwa->text();
    const QString seriesFilter = ui->AdvEditSeria->text();
    if ((!yearFilter.isEmpty() && year != yearFilter) || (!nominalFilter.isEmpty() && nominal != nominalFilter)
        || (!nameFilter.isEmpty() && !MatchesMask(name, u'*' + nameFilter + u'*'))
        || (!seriesFilter.isEmpty() && !MatchesMask(series, u'*' + seriesFilter + u'*')))
        return;
    auto *row = new QTreeWidgetItem(QStringList{QString(), year, nominal, name, series});
    row->setData(0, kNumberRole, number);
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ui->ListViewOsoby->addTopLevelItem(row);
}

void TFormDodawanieMonet::Fill(const QStringList &coinList, const TObiektySK &store)
{
    std::vector<QStringList> coins;
    coins.reserve(size_t(coinList.size()));
    QSet<QString> numbers;
    for (const QString &line : coinList) {
        QStringList fields = SplitCoinLine(line);
        if (fields.size() < kCoinLineMinFields)
            continue;
        numbers.insert(fields[0]);
        coins.push_back(std::move(fields));
    }
    const QSet<QString> held = HeldImportKeys(store, numbers);
    SetFilling(true);
    for (const QStringList &fields : coins) {
        if (!held.contains(fields[0]))
            AddCoin(fields[11].mid(6, 4), fields[3], fields[1], fields[2], fields[0]);
    }
    SetFilling(false);
}

void TFormDodawanieMonet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFormDodawanieMonet::FormActivate()
{
    SortList();
}

int TFormDodawanieMonet::ListViewOsobyCompare(const QTreeWidgetItem &a, const QTreeWidgetItem &b) const
{
    int result = 0;
    if (SortColumn == 1 || SortColumn == 2) {
        const qlonglong x = a.text(SortColumn).toLongLong();
        const qlonglong y = b.text(SortColumn).toLongLong();
        result = x < y ? -1 : (x > y ? 1 : 0);
    } else if (SortColumn == 3 || SortColumn == 4) {
        result = CompareLocaleText(a.text(SortColumn), b.text(SortColumn));
    }
    return SortAscending ? result : -result;
}

void TFormDodawanieMonet::SortList()
{
    QTreeWidget *list = ui->ListViewOsoby;
    QList<QTreeWidgetItem *> rows;
    rows.reserve(list->topLevelItemCount());
    while (list->topLevelItemCount() > 0)
        rows.append(list->takeTopLevelItem(list->topLevelItemCount() - 1));
    std::reverse(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return ListViewOsobyCompare(*a, *b) < 0;
    });
    list->addTopLevelItems(rows);
    list->header()->setSortIndicator(SortColumn, SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TFormDodawanieMonet::ListViewOsobyColumnClick(int column)
{
    if (column < 1 || column > 4) {
        // the hidden first column sorts nothing; the arrow stays where it was
        ui->ListViewOsoby->header()->setSortIndicator(SortColumn,
                                                      SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    SortAscending = column == SortColumn ? !SortAscending : true;
    SortColumn = column;
    SortList();
}

void TFormDodawanieMonet::ListViewOsobySelectItem()
{
    ui->Label1->setText(QStringLiteral("Wybrano ") + QString::number(ui->ListViewOsoby->selectedItems().size())
                        + QStringLiteral(" z ") + QString::number(ui->ListViewOsoby->topLevelItemCount()));
}

void TFormDodawanieMonet::BitBtnZapiszClick()
{
    ChosenCoins.clear();
    QTreeWidget *list = ui->ListViewOsoby;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->isSelected())
            ChosenCoins.append(item->data(0, kNumberRole).toString().toInt());
    }
    if (ChosenCoins.isEmpty()) {
        Prompt::information(QStringLiteral("Nie wybrano monet do dodania do bazy danych!"));
        return;
    }
    accept();
}

int TFormDodawanieMonet::RowCount() const
{
    return ui->ListViewOsoby->topLevelItemCount();
}

QStringList TFormDodawanieMonet::RowTexts(int row) const
{
    const QTreeWidgetItem *item = ui->ListViewOsoby->topLevelItem(row);
    if (!item)
        return {};
    return {item->text(1), item->text(2), item->text(3), item->text(4), item->data(0, kNumberRole).toString()};
}
