#include "widgets/USlownikWybor.h"

#include "ui_USlownikWybor.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "widgets/DialogKeys.h"
#include "widgets/USlownikEdycja.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>

TFormSlownikWybor *FormSlownikWybor = nullptr;

namespace {

// The list selects several entries, so the arrows move only the current entry: its mark is a
// solid frame where the style would draw a faint dotted one.
class TCurrentEntryFrame : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem entry(option);
        entry.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, entry, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

// The whole of an entry the list shows only the beginning of.
constexpr int kWholeEntryRole = Qt::UserRole + 1;

// A list item lays its text out whole whenever it is measured or painted, which for an entry of
// megabytes takes minutes: a long entry is shown by its beginning and held whole beside it.
void HoldWholeEntry(QListWidgetItem *item, const QString &entry)
{
    if (entry.size() <= kShownLineLimit)
        return;
    item->setText(ShownText(entry));
    item->setData(kWholeEntryRole, entry);
    item->setToolTip(QStringLiteral("Lista pokazuje początek pozycji, która ma ") + CharacterCountText(entry.size())
                     + QStringLiteral(".\nWybrana pozycja trafia do pola w całości."));
}

QString EntryOf(const QListWidgetItem *item)
{
    const QVariant whole = item->data(kWholeEntryRole);
    return whole.isValid() ? whole.toString() : item->text();
}

void AddEntry(QListWidget *list, const QString &entry)
{
    auto *item = new QListWidgetItem(entry.size() > kShownLineLimit ? QString() : entry, list);
    HoldWholeEntry(item, entry);
}

} // namespace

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
    ui->ListBox1->setItemDelegate(new TCurrentEntryFrame(ui->ListBox1));
    ui->ListBox1->installEventFilter(this);
    connect(ui->ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!Preparing)
            SelectionTouched = true;
    });
}

TFormSlownikWybor::~TFormSlownikWybor() = default;

bool TFormSlownikWybor::Prepare(const QString &title, QStringList *dictionary, const QString &fieldText, bool multiLine)
{
    MultiLine = multiLine;
    Chosen = false;
    Preparing = true;
    QListWidget *list = ui->ListBox1;
    list->clear();
    Title = title;
    ui->LabelTytul->setText(ShownText(title));
    Dictionary = dictionary;
    if (dictionary) {
        // the short entries in one go, the long ones shown by their beginnings
        QStringList shown;
        shown.reserve(dictionary->size());
        for (const QString &entry : *dictionary)
            shown.append(entry.size() > kShownLineLimit ? QString() : entry);
        list->addItems(shown);
        for (int i = 0; i < dictionary->size(); ++i)
            HoldWholeEntry(list->item(i), dictionary->at(i));
    }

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
            if (SameEntry(EntryOf(list->item(i)), value))
                found = list->item(i);
        }
        if (!found) {
            AddEntry(list, value);
            found = list->item(list->count() - 1);
        }
        found->setSelected(true);
    }
    // the keyboard starts on the first chosen value, else on the first entry
    QListWidgetItem *current = list->selectedItems().isEmpty() ? list->item(0) : nullptr;
    for (int i = 0; i < list->count() && !current; ++i) {
        if (list->item(i)->isSelected())
            current = list->item(i);
    }
    list->setCurrentItem(current, QItemSelectionModel::NoUpdate);
    if (current)
        list->scrollToItem(current);
    list->setFocus(Qt::OtherFocusReason);
    Preparing = false;
    SelectionTouched = false;
    return true;
}

QString TFormSlownikWybor::GetChoice(bool multiLine) const
{
    QString result;
    const QListWidget *list = ui->ListBox1;
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isSelected())
            continue;
        const QString entry = EntryOf(list->item(i));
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

bool TFormSlownikWybor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->ListBox1 && event->type() == QEvent::KeyPress && ListKeyPress(*static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TFormSlownikWybor::ListKeyPress(const QKeyEvent &key)
{
    QListWidget *list = ui->ListBox1;
    QListWidgetItem *current = list->currentItem();
    if (IsEnterKey(key)) {
        // Enter on a list where nothing was chosen takes the entry it stands on; one the user
        // unselected himself stays unselected, so the field can be emptied this way too
        if (current && !SelectionTouched && list->selectedItems().isEmpty())
            current->setSelected(true);
        ButtonWybierzClick();
        return true;
    }
    if (key.key() == Qt::Key_Space && key.modifiers() == Qt::NoModifier) {
        if (current)
            current->setSelected(!current->isSelected());
        return true;
    }
    // a letter goes to the next entry that starts with it, round to the top, and selects nothing
    // (the list's own search would select as it goes)
    const QString typed = key.text();
    if (typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isSpace()
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int count = list->count();
        const int from = current ? list->row(current) : -1;
        for (int step = 1; step <= count; ++step) {
            QListWidgetItem *entry = list->item((from + step + count) % count);
            if (entry->text().startsWith(typed, Qt::CaseInsensitive)) {
                list->setCurrentItem(entry, QItemSelectionModel::NoUpdate);
                list->scrollToItem(entry);
                break;
            }
        }
        return true;
    }
    return false;
}

void TFormSlownikWybor::ButtonEdytujSlownikClick()
{
    if (!FormSlownikEdycja)
        return;
    const QString choice = GetChoice(MultiLine);
    const QString title = Title;
    FormSlownikEdycja->Prepare(title, Dictionary);
    FormSlownikEdycja->exec();
    if (FormSlownikEdycja->Saved) {
        Prepare(title, Dictionary, choice, MultiLine);
        if (gCatalogue && gCatalogue->Objects)
            gCatalogue->Objects->SetModified(true);
    }
}
