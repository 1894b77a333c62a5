/*
 * Serves the visible catalogue objects to a view as a flat, read-only table. Rebuild records an ID
 * and a store position for each visible object, and data fetches the object anew through ObjectAt
 * whenever a text or font is asked for. Changed values therefore need just a repaint, while
 * objects added, hidden or reordered need another Rebuild. Changes of the row or column set are
 * wrapped in a model reset, which invalidates the indexes a view holds.
 */
#include "shell/ListaObiektowModel.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "widgets/URysowanie.h"

#include <QBrush>
#include <QFont>

TListaObiektowModel::TListaObiektowModel(QObject *parent) : QAbstractTableModel(parent) {}

void TListaObiektowModel::SetColumns(std::vector<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_rows.clear();
    endResetModel();
}

void TListaObiektowModel::SetColumnImage(int column, int image)
{
    // An unchanged picture returns early, so no needless header signal is sent.
    if (!InRange(m_columns, column) || m_columns[size_t(column)].Image == image)
        return;
    m_columns[size_t(column)].Image = image;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TListaObiektowModel::Rebuild()
{
    beginResetModel();
    m_rows.clear();
    const TObiektySK *store = gCatalogue ? gCatalogue->Objects.get() : nullptr;
    if (store) {
        for (size_t i = 0; i < store->Items.size(); ++i) {
            const TObiektSK *object = store->Items[i].get();
            // The position stored is the one in the whole store, not among the visible objects:
            // with the first object hidden, row 0 gets StoreIndex 1.
            if (object->IsVisible(true))
                m_rows.push_back(Row{object->ID, int(i)});
        }
    }
    endResetModel();
}

void TListaObiektowModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

TObiektSK *TListaObiektowModel::ObjectAt(int row) const
{
    if (!InRange(m_rows, row))
        return nullptr;
    const TObiektySK *store = gCatalogue ? gCatalogue->Objects.get() : nullptr;
    if (!store)
        return nullptr;
    const Row &entry = m_rows[size_t(row)];
    // The stored position is a shortcut that holds only while the ID there still matches. If a row
    // was built for ID 7 at position 3 and an earlier object is removed, position 3 no longer
    // holds ID 7, and the search by ID finds it at position 2.
    if (InRange(store->Items, entry.StoreIndex)) {
        TObiektSK *object = store->Items[size_t(entry.StoreIndex)].get();
        if (object->ID == entry.Id)
            return object;
    }
    // the store changed since the last fill: the object is wherever it is now, or gone
    return store->FindByID(entry.Id);
}

int TListaObiektowModel::IdAt(int row) const
{
    return InRange(m_rows, row) ? m_rows[size_t(row)].Id : -1;
}

int TListaObiektowModel::RowOfId(int id) const
{
    // This is a linear search over the rows, so its cost grows with the length of the list.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].Id == id)
            return int(i);
    }
    return -1;
}

int TListaObiektowModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TListaObiektowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TListaObiektowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !InRange(m_columns, index.column()))
        return QVariant();
    const int row = index.row();
    const Column &column = m_columns[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: {
        // the placeholder never shows text
        if (index.column() == 0)
            return QString();
        const TObiektSK *object = ObjectAt(row);
        if (!object)
            return QVariant();
        // The placeholder has AttrId -1 too, so column 0 must be dealt with before this test.
        // Numbering starts at 1: row 0 shows "1".
        if (column.AttrId == -1)
            return QString::number(row + 1);
        return ShownText(object->GetValueText(column.AttrId, nullptr, 0));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.Align | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return QBrush(MakeGdiColor(row % 2 == 0 ? kListRowColorEven : kListRowColorOdd, 255));
    case Qt::FontRole: {
        const TObiektSK *object = ObjectAt(row);
        // An invalid variant leaves the font to the view; only objects whose raw value is exactly
        // "Y" are shown in bold.
        if (!object || object->GetRawValue(FixedAttr::Wyrozniony) != QLatin1String("Y"))
            return QVariant();
        QFont font;
        font.setBold(true);
        return font;
    }
    case IdRole:
        return IdAt(row);
    default:
        return QVariant();
    }
}

QVariant TListaObiektowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !InRange(m_columns, section))
        return QVariant();
    const Column &column = m_columns[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.Caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.Align | Qt::AlignVCenter);
    case Qt::DecorationRole:
        return column.Image < 0 ? QVariant() : QVariant(SortIcon(column.Image));
    default:
        return QVariant();
    }
}

Qt::ItemFlags TListaObiektowModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QIcon TListaObiektowModel::SortIcon(int image) const
{
    // Any image other than kSortImageAscending gets the descending icon; headerData has already
    // ruled out negative values. The icon is loaded on first use and then kept.
    const bool ascending = image == kSortImageAscending;
    QIcon &icon = m_sortIcons[ascending ? 0 : 1];
    if (icon.isNull())
        icon = QIcon(gProgramFolder + (ascending ? QStringLiteral("IMG/sort_up.png") : QStringLiteral("IMG/sort_down.png")));
    return icon;
}
