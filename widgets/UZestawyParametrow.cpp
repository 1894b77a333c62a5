/*
 * Lists the catalogue's dictionaries and edits the current one in a memo. Each row points to its
 * attribute without owning it, so the list has to be refilled when attributes are replaced. The
 * enabled state of ButtonZapisz doubles as the mark of unsaved edits, and Filling mutes the
 * handlers while the code itself changes the list or the memo. Leaving a row or closing the window
 * goes through AskToStore before the memo's text is given up.
 */
#include "widgets/UZestawyParametrow.h"

#include "ui_UZestawyParametrow.h"

#include "core/Bazaunit.h"
#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "platform/Prompt.h"
#include "widgets/USlownikEdycja.h"

#include <QCollator>
#include <QHeaderView>

TFormZestawyParametrow *FormZestawyParametrow = nullptr;

namespace {

const QString kNoDictionaryCaption = QStringLiteral("Wybierz słownik z listy");
const QString kStoreQuestion = QStringLiteral("Słownik został zmieniony! Czy zapisać zmiany?");

// Rows sort by the Polish collation of the column's text.
class TDictionaryRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // Follows the column the user sorts by; a row outside a tree compares by column 0. Case is
        // ignored, so "abc" and "ABC" rank as equal.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator.compare(text(column), other.text(column)) < 0;
    }
};

} // namespace

TFormZestawyParametrow::TFormZestawyParametrow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormZestawyParametrow>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->ListViewSlowniki->header()->resizeSection(0, 160);
    ui->Splitter1->setSizes({340, 400});
    connect(ui->ListViewSlowniki, &QTreeWidget::currentItemChanged, this, &TFormZestawyParametrow::CurrentRowChanged);
    connect(ui->MemoSlownikWartosci, &QPlainTextEdit::textChanged, this, [this] {
        if (!Filling)
            ui->ButtonZapisz->setEnabled(true);
    });
    connect(ui->ButtonZapisz, &QPushButton::clicked, this, &TFormZestawyParametrow::ButtonZapiszClick);
    connect(ui->ButtonSortuj, &QPushButton::clicked, this, &TFormZestawyParametrow::ButtonSortujClick);
    connect(ui->ButtonZamknij, &QPushButton::clicked, this, &TFormZestawyParametrow::reject);
    ShowNoDictionary();
}

TFormZestawyParametrow::~TFormZestawyParametrow() = default;

TOpisAtr *TFormZestawyParametrow::RowAttribute(const QTreeWidgetItem *row)
{
    // The cast relies on FillDictionaries having stored a TOpisAtr pointer as void* under this
    // role.
    return row ? static_cast<TOpisAtr *>(row->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

void TFormZestawyParametrow::FillDictionaries()
{
    // Turning this off drops any unsaved edits without a question.
    ui->ButtonZapisz->setEnabled(false);
    ui->ButtonSortuj->setEnabled(false);
    QTreeWidget *list = ui->ListViewSlowniki;
    Filling = true;
    list->clear();
    // Off while rows are added, so that they are sorted once at the end and not at every
    // insertion.
    list->setSortingEnabled(false);
    if (gCatalogue) {
        for (const auto &module : gCatalogue->Modules) {
            for (const auto &attr : module->Attributes) {
                if (attr->Dictionary <= 0)
                    continue;
                auto *row = new TDictionaryRow(list, QStringList{module->Name, attr->DisplayName()});
                row->setData(0, Qt::UserRole, QVariant::fromValue<void *>(attr.get()));
            }
        }
    }
    list->setSortingEnabled(true);
    // Returns to the module name even if the user had last sorted by the other column.
    list->sortByColumn(0, Qt::AscendingOrder);
    list->setCurrentItem(nullptr);
    list->clearSelection();
    Filling = false;
    ShowNoDictionary();
}

void TFormZestawyParametrow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Filling = true;
    // With no current row, a click on the dictionary shown last time counts as a change again and
    // opens it.
    ui->ListViewSlowniki->setCurrentItem(nullptr);
    ui->ListViewSlowniki->clearSelection();
    Filling = false;
    ShowNoDictionary();
}

void TFormZestawyParametrow::ShowNoDictionary()
{
    ui->LabelTytul->hide();
    ui->MemoSlownikWartosci->hide();
    ui->PanelSlownikEdycja->setTitle(kNoDictionaryCaption);
    ui->ButtonSortuj->setEnabled(false);
    ui->ButtonZapisz->setEnabled(false);
}

void TFormZestawyParametrow::ShowDictionary(QTreeWidgetItem *row)
{
    const TOpisAtr *attr = RowAttribute(row);
    if (!attr) {
        ShowNoDictionary();
        return;
    }
    ui->PanelSlownikEdycja->setTitle(QString());
    const QString title = row->text(0) + QStringLiteral(": ") + row->text(1);
    ui->LabelTytul->setText(ShownText(title));
    ui->MemoSlownikWartosci->Caption = title;
    ShowLines(attr->DictionaryValue);
    ui->LabelTytul->show();
    ui->MemoSlownikWartosci->show();
    ui->ButtonSortuj->setEnabled(true);
    ui->ButtonZapisz->setEnabled(false);
}

// Filling the memo emits textChanged, which would otherwise mark the dictionary as edited. Filling
// ends up false whatever it was before, so a caller that needs it true must set it again.
void TFormZestawyParametrow::ShowLines(const QStringList &lines)
{
    Filling = true;
    ui->MemoSlownikWartosci->SetLines(lines);
    Filling = false;
}

// The memo must still hold this row's text, so this has to run before another dictionary is shown.
void TFormZestawyParametrow::StoreInto(QTreeWidgetItem *row)
{
    TOpisAtr *attr = RowAttribute(row);
    if (!attr)
        return;
    StoreDictionaryLines(attr->DictionaryValue, ui->MemoSlownikWartosci->Lines());
    // Shows the lines as they were stored. When the row is being left, the current row is already
    // another one and CurrentRowChanged fills the memo next.
    if (row == ui->ListViewSlowniki->currentItem())
        ShowLines(attr->DictionaryValue);
    if (gCatalogue && gCatalogue->Objects)
        gCatalogue->Objects->SetModified(true);
    ui->ButtonZapisz->setEnabled(false);
}

bool TFormZestawyParametrow::AskToStore(QTreeWidgetItem *row)
{
    // No row, or no unsaved edits: the caller may go on without a question.
    if (!row || !ui->ButtonZapisz->isEnabled())
        return true;
    switch (Prompt::yesNoCancel(kStoreQuestion)) {
    case Prompt::Yes:
        StoreInto(row);
        break;
    case Prompt::No:
        ui->ButtonZapisz->setEnabled(false);
        break;
    default:
        return false;
    }
    return true;
}

void TFormZestawyParametrow::CurrentRowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (Filling)
        return;
    // The list has already moved on, but the memo still holds the text of the previous row, so the
    // question comes before anything new is shown.
    if (!AskToStore(previous)) {
        // back to the dictionary being edited, its edits in the memo as they were; once the
        // click or key that left it has selected its row
        QMetaObject::invokeMethod(
            this,
            [this, previous] {
                // The row is looked up by its pointer first, as the list may have been refilled
                // before this queued call runs and the row deleted.
                QTreeWidget *list = ui->ListViewSlowniki;
                if (list->indexOfTopLevelItem(previous) < 0)
                    return;
                // Keeps the way back from being taken for another change of row, which would ask
                // again.
                Filling = true;
                list->setCurrentItem(previous);
                Filling = false;
            },
            Qt::QueuedConnection);
        return;
    }
    if (current)
        ShowDictionary(current);
    else
        ShowNoDictionary();
}

void TFormZestawyParametrow::ButtonZapiszClick()
{
    StoreInto(ui->ListViewSlowniki->currentItem());
}

void TFormZestawyParametrow::ButtonSortujClick()
{
    ShowLines(SortDictionaryLines(ui->MemoSlownikWartosci->Lines()));
    // Set by hand because ShowLines mutes the memo's signal. The sorted lines stay in the memo
    // alone until they are stored.
    ui->ButtonZapisz->setEnabled(true);
}

void TFormZestawyParametrow::reject()
{
    // The window stays open when the question is cancelled; after Yes or No it closes.
    if (AskToStore(ui->ListViewSlowniki->currentItem()))
        QDialog::reject();
}
