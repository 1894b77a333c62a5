// The record window's pictures and documents: the picture tiles at the right (shown, zoomed),
// and the page of documents and web pages with its four commands.
#include "editors/MonetyFormularz.h"

#include "ui_MonetyFormularz.h"

#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "editors/UPwiekszenie.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "widgets/ElidedTexts.h"
#include "widgets/MediaCopy.h"
#include "widgets/MiniaturyUnit.h"
#include "widgets/PlainText.h"
#include "widgets/UEdycjaPliku.h"
#include "widgets/UPytanie.h"
#include "widgets/URysowanie.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// The tile of a picture: its image index (position + 1, 0 for none) in the item's data.
constexpr int kImageIndexRole = Qt::UserRole;
// Columns of a document row.
enum DocumentColumn { DocName = 0, DocPath = 1, DocPrint = 2, DocMarker = 3, DocStored = 4 };

// A tile holds no picture itself, only a position. The path is looked up in the form's
// WorkPictures on each paint, so after pictures are added, removed or moved the list has to be
// rebuilt through RefreshMediaLists.
class TPictureTileDelegate : public QStyledItemDelegate
{
public:
    TPictureTileDelegate(TFormDMonety *form, QObject *parent) : QStyledItemDelegate(parent), Form(form) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return Form->PictureTileSize(); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The index counts from 1 because toInt() gives 0 for an item without data, which then
        // takes the plain painting. The upper bound covers a tile painted after WorkPictures got
        // shorter: with 2 pictures left, index 3 is not looked up.
        const int imageIndex = index.data(kImageIndexRole).toInt();
        if (imageIndex <= 0 || size_t(imageIndex) > Form->WorkPictures.size()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString path = ResolveMediaPath(Form->WorkPictures[size_t(imageIndex - 1)].Path, true);
        // Without a thumbnail store, or when it returns no name, the full picture is drawn
        // instead.
        const QString thumbnail = gThumbnails ? gThumbnails->GetThumbnail(path) : QString();
        const TColor background = TColor(0xFF000018);
        DrawPictureInRect(*painter, option.rect, 16, true, thumbnail.isEmpty() ? path : thumbnail, background, false,
                          nullptr, nullptr, nullptr, false, 1, true, 0);
        // The frame comes after the picture, which would otherwise be painted over it.
        if (option.state & QStyle::State_Selected)
            DrawRoundFrame(*painter, option.rect, TColor(0x808080), -2, TColor(0xB2B2B2), 1, 5, -1);
    }

private:
    TFormDMonety *Form;
};

} // namespace

// Meant to run once per window: the connections are not unique, so a second call would make one
// click run its command twice.
void TFormDMonety::SetUpMediaLists()
{
    QListWidget *pictures = ui->ListView1;
    pictures->setItemDelegate(new TPictureTileDelegate(this, pictures));
    pictures->setSelectionMode(QAbstractItemView::SingleSelection);
    // With uniform sizes the view may ask the delegate for one size and use it for the whole list,
    // which holds because sizeHint ignores the index.
    pictures->setUniformItemSizes(true);
    pictures->setSpacing(0);
    QPalette palette = pictures->palette();
    // The same colour value that the delegate passes as the background of a tile, so the space
    // around the tiles matches them.
    palette.setColor(QPalette::Base, MakeGdiColor(TColor(0xFF000018), 255));
    pictures->setPalette(palette);
    connect(pictures, &QListWidget::itemSelectionChanged, this, &TFormDMonety::ListView1SelectItem);
    connect(pictures, &QListWidget::itemDoubleClicked, this, [this] { Powieksz(); });
    connect(ui->BitBtnPowieksz, &QPushButton::clicked, this, &TFormDMonety::Powieksz);

    QTreeWidget *documents = ui->ListViewPlikiDodatkowe;
    QHeaderView *header = documents->header();
    header->setStretchLastSection(false);
    header->resizeSection(DocName, 150);
    header->resizeSection(DocPath, 300);
    // These columns are hidden but not spare: they carry the print flag, the marker and the stored
    // path that CopyNewDocuments and StoreDocuments read back from the rows.
    for (int column : {DocPrint, DocMarker, DocStored})
        documents->setColumnHidden(column, true);
    documents->setSelectionMode(QAbstractItemView::SingleSelection);
    // a document's name or path from a foreign catalogue may be of megabytes
    ShowItemTextsCut(documents);
    connect(documents, &QTreeWidget::itemSelectionChanged, this, &TFormDMonety::ListViewPlikiDodatkoweSelectItem);
    connect(documents, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonUruchomClick(); });
    connect(ui->Button1, &QPushButton::clicked, this, &TFormDMonety::Button1Click);
    connect(ui->ButtonEdytuj, &QPushButton::clicked, this, &TFormDMonety::EdycjaPliku);
    connect(ui->ButtonUsun, &QPushButton::clicked, this, &TFormDMonety::ButtonUsunClick);
    connect(ui->ButtonUruchom, &QPushButton::clicked, this, &TFormDMonety::ButtonUruchomClick);
}

// Two tiles fit the height of the list. A list 500 high with a viewport 200 wide gives 190 by 230
// (200 - 10, 500 / 2 - 20). The lower bound of 1 keeps the size valid while the window is very
// small.
QSize TFormDMonety::PictureTileSize() const
{
    const QListWidget *list = ui->ListView1;
    int width = list->viewport()->width();
    // a third picture brings the scroll bar: the tiles leave room for it
    if (list->count() > 2)
        width = list->width() - kScrollBarAllowance;
    return QSize(std::max(1, width - 10), std::max(1, list->height() / 2 - 20));
}

// Rebuilds either list or both. The index is a zero-based position in WorkPictures, and one that
// matches no picture, such as -1, leaves no tile selected. The document rows are read anew from
// CurrentObject, so row edits not yet passed through StoreDocuments are lost when documents is
// true.
void TFormDMonety::RefreshMediaLists(int indexToSelect, bool documents, bool pictures)
{
    if (pictures) {
        QListWidget *list = ui->ListView1;
        // Clearing and refilling would otherwise fire the selection handler on a half-built list.
        // As the signals stay blocked to the end of the block, the handler is called by hand where
        // it is needed.
        const QSignalBlocker quiet(list);
        list->clear();
        QListWidgetItem *remembered = nullptr;
        for (size_t i = 0; i < WorkPictures.size(); ++i) {
            auto *item = new QListWidgetItem(list);
            item->setData(kImageIndexRole, int(i) + 1);
            item->setToolTip(PlainToolTip(WorkPictures[i].Name));
            if (int(i) == indexToSelect)
                remembered = item;
        }
        // The cleared list has no selection, and the blocked handler cannot say so. These commands
        // stay off unless a tile is selected again below.
        ui->BitBtnUsun->setEnabled(false);
        ui->BitBtnEdytuj->setEnabled(false);
        ui->CheckBoxRaport->setEnabled(false);
        ui->BitBtnPowieksz->setEnabled(list->count() > 0);
        if (remembered) {
            list->setCurrentItem(remembered);
            remembered->setSelected(true);
            list->scrollToItem(remembered);
            ListView1SelectItem();
        }
        // The size is taken only after the tiles are in, because PictureTileSize depends on their
        // count. A tile of 190 by 230 gets a grid cell of 194 by 234.
        const QSize tile = PictureTileSize();
        list->setGridSize(QSize(tile.width() + 4, tile.height() + 4));
        list->doItemsLayout();
    }
    if (documents) {
        QTreeWidget *list = ui->ListViewPlikiDodatkowe;
        const QSignalBlocker quiet(list);
        list->clear();
        if (CurrentObject) {
            for (const TPlikM &document : CurrentObject->Documents) {
                // A document in the media folder shows its resolved path but keeps the original
                // one in DocStored, marked "L", so that saving writes back the stored form and not
                // the resolved one. Other rows start with an empty marker.
                const bool stored = IsMediaFolderPath(document.Path);
                new QTreeWidgetItem(list, QStringList{document.Name, ResolveMediaPath(document.Path, true), document.PrintFlag,
                                                      stored ? QStringLiteral("L") : QString(),
                                                      stored ? document.Path : QString()});
            }
        }
        // The first document is always selected, whatever was selected before the refresh. An
        // empty list skips this, and the handler then turns the row commands off.
        if (list->topLevelItemCount() > 0) {
            list->setCurrentItem(list->topLevelItem(0));
            list->topLevelItem(0)->setSelected(true);
        }
        ListViewPlikiDodatkoweSelectItem();
    }
}

// Moving needs a neighbour on that side: of three pictures, position 0 can only go down and
// position 2 only up. With nothing selected (-1) removing, editing and moving are off, but zooming
// stays on as long as there is a picture, since Powieksz falls back to the first.
void TFormDMonety::ListView1SelectItem()
{
    const int selected = SelectedPicture();
    const int count = ui->ListView1->count();
    ui->BitBtnUsun->setEnabled(selected >= 0);
    ui->BitBtnEdytuj->setEnabled(selected >= 0);
    ui->SpeedButtonGora->setEnabled(selected > 0);
    ui->SpeedButtonDol->setEnabled(selected >= 0 && selected < count - 1);
    ui->BitBtnPowieksz->setEnabled(count > 0);
}

// Returns the zero-based position in WorkPictures, or -1. Qt keeps the current item apart from the
// selection, so an item can be current without being selected; such an item does not count here.
int TFormDMonety::SelectedPicture() const
{
    const QListWidgetItem *item = ui->ListView1->currentItem();
    if (!item || !item->isSelected())
        return -1;
    const int imageIndex = item->data(kImageIndexRole).toInt();
    return imageIndex > 0 && size_t(imageIndex) <= WorkPictures.size() ? imageIndex - 1 : -1;
}

// Passes on all working pictures, not just the selected one, so unsaved additions are included.
// The selected picture is flagged as the one to start with, and the window is shown only if
// Prepare agrees.
void TFormDMonety::Powieksz()
{
    if (WorkPictures.empty() || !FormPwiekszenie)
        return;
    // No selection gives -1, which becomes 0, the first picture.
    const size_t current = size_t(std::max(0, SelectedPicture()));
    FormPwiekszenie->AddPicture(true, QString(), false);
    for (size_t i = 0; i < WorkPictures.size(); ++i)
        FormPwiekszenie->AddPicture(false, ResolveMediaPath(WorkPictures[i].Path, true), i == current);
    if (FormPwiekszenie->Prepare(ui->PanelTytul->text(), QString()))
        FormPwiekszenie->ShowFor(this);
}

// CurrentObject must be set, as it is used without a check. Its documents are replaced by the rows
// in their shown order, so the rows are the working copy and CopyNewDocuments has to run first.
void TFormDMonety::StoreDocuments()
{
    TObiektSK &object = *CurrentObject;
    object.Documents.clear();
    const QTreeWidget *list = ui->ListViewPlikiDodatkowe;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        TPlikM document;
        document.Name = item->text(DocName);
        document.PrintFlag = item->text(DocPrint);
        const QString marker = item->text(DocMarker);
        if (marker == QLatin1String("L")) {
            document.Path = item->text(DocStored);
        } else {
            // new files were copied in before (CopyNewDocuments); what is left is stored as typed
            document.Path = item->text(DocPath);
        }
        object.Documents.push_back(document);
    }
}

void TFormDMonety::ListViewPlikiDodatkoweSelectItem()
{
    const bool selected = !ui->ListViewPlikiDodatkowe->selectedItems().isEmpty();
    ui->ButtonUsun->setEnabled(selected);
    ui->ButtonEdytuj->setEnabled(selected);
    ui->ButtonUruchom->setEnabled(selected);
}

namespace {

// The list allows a single selection, so the first selected row is the only one; none gives null.
QTreeWidgetItem *SelectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// A null row just clears the selection, which is what happens after the last document is deleted.
void SelectRow(QTreeWidget *list, QTreeWidgetItem *row)
{
    list->clearSelection();
    if (!row)
        return;
    list->setCurrentItem(row);
    row->setSelected(true);
}

} // namespace

// False means that a copy failed; the row is then selected so that the user sees which. Rows
// copied before it are already marked "L" and are skipped on the next try. With automatic copying
// off nothing is copied and the result is true.
bool TFormDMonety::CopyNewDocuments()
{
    if (!gAutoCopyMultimedia)
        return true;
    QTreeWidget *list = ui->ListViewPlikiDodatkowe;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->text(DocMarker) != QLatin1String("N"))
            continue;
        const QString source = item->text(DocPath);
        // only an existing local file is copied; a web address is stored as typed
        const QFileInfo file(source);
        // A relative path is passed over even if it names a file in the working folder. Skipped
        // rows keep their "N" and are looked at again next time.
        if (!file.isAbsolute() || !file.isFile())
            continue;
        QString stored;
        if (!StoreMediaFileOrTell(stored, source)) {
            SelectRow(list, item);
            return false;
        }
        // The three columns change together: a row marked "L" with an empty DocStored would be
        // saved by StoreDocuments with an empty path.
        item->setText(DocPath, ResolveMediaPath(stored, true));
        item->setText(DocMarker, QStringLiteral("L"));
        item->setText(DocStored, stored);
    }
    return true;
}

// The shared dialog is emptied first, so nothing from its last use shows up. The new row goes in
// front of the selected one (selected at 2: the new row takes 2, the old one moves to 3), or to
// the end when none is selected.
void TFormDMonety::Button1Click()
{
    if (!FormEdycjaPliku)
        return;
    FormEdycjaPliku->SetData(QString(), QString(), QString(), QString());
    FormEdycjaPliku->exec();
    if (FormEdycjaPliku->Saved) {
        QTreeWidget *list = ui->ListViewPlikiDodatkowe;
        // "N" makes CopyNewDocuments consider this row when it runs.
        auto *row = new QTreeWidgetItem(QStringList{FormEdycjaPliku->DocName, FormEdycjaPliku->DocPath,
                                                    FormEdycjaPliku->PrintFlag, QStringLiteral("N"), QString()});
        QTreeWidgetItem *selected = SelectedRow(list);
        list->insertTopLevelItem(selected ? list->indexOfTopLevelItem(selected) : list->topLevelItemCount(), row);
        if (!Loading)
            SetChanged(true);
        SelectRow(list, row);
    }
    UpdatePageCaptions();
}

void TFormDMonety::EdycjaPliku()
{
    QTreeWidgetItem *row = SelectedRow(ui->ListViewPlikiDodatkowe);
    if (!row || !FormEdycjaPliku)
        return;
    FormEdycjaPliku->SetData(row->text(DocName), row->text(DocPath), row->text(DocPrint), row->text(DocMarker));
    FormEdycjaPliku->exec();
    if (FormEdycjaPliku->Saved) {
        // Compared before the new path is written over the old one. Letter case is ignored, so
        // changing only "Scan.pdf" to "scan.pdf" does not mark the row as new.
        if (row->text(DocMarker) != QLatin1String("L")
            && FormEdycjaPliku->DocPath.toUpper() != row->text(DocPath).toUpper())
            row->setText(DocMarker, QStringLiteral("N"));
        row->setText(DocName, FormEdycjaPliku->DocName);
        row->setText(DocPath, FormEdycjaPliku->DocPath);
        row->setText(DocPrint, FormEdycjaPliku->PrintFlag);
        if (!Loading)
            SetChanged(true);
    }
    UpdatePageCaptions();
}

void TFormDMonety::ButtonUsunClick()
{
    QTreeWidget *list = ui->ListViewPlikiDodatkowe;
    QTreeWidgetItem *row = SelectedRow(list);
    if (row && FormPytanie && FormPytanie->Ask(QStringLiteral("Czy chcesz usunąć wybrany dokument/stronę WWW?"))) {
        // The position has to be read before the delete, which also takes the row out of the tree.
        const int index = list->indexOfTopLevelItem(row);
        delete row;
        if (!Loading)
            SetChanged(true);
        // The row above is selected next: deleting row 3 selects row 2, deleting row 0 selects the
        // new row 0. In an emptied list topLevelItem returns null and SelectRow only clears.
        SelectRow(list, list->topLevelItem(std::max(0, index - 1)));
        ListViewPlikiDodatkoweSelectItem();
    }
    UpdatePageCaptions();
}

void TFormDMonety::ButtonUruchomClick()
{
    if (const QTreeWidgetItem *row = SelectedRow(ui->ListViewPlikiDodatkowe))
        Shell::openOrTell(row->text(DocPath));
}
