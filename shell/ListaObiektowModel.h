#pragma once
// The rows of the object list: row i is the i-th visible object of the catalogue's store, in the
// store's order, as it stood at the last Rebuild. Rows are never stored as text: every paint asks
// the object again.

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <vector>

class TObiektSK;

// The row background colours of the report list (TColor values); fixed, whatever the settings.
inline constexpr int kListRowColorEven = 0x00E1FFFF;
inline constexpr int kListRowColorOdd = 0x00FDFFFF;
// The header pictures of an ascending and a descending sort key.
inline constexpr int kSortImageAscending = 14;
inline constexpr int kSortImageDescending = 15;

class TListaObiektowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The object's ID, in every column.
    static constexpr int IdRole = Qt::UserRole;

    struct Column {
        int AttrId = -1; // -1: the placeholder (column 0) or the running number "LP"
        QString Caption;
        Qt::Alignment Align = Qt::AlignLeft;
        int Image = -1; // kSortImageAscending, kSortImageDescending or -1
    };

    explicit TListaObiektowModel(QObject *parent = nullptr);

    // The columns, the placeholder at 0 included; the rows are dropped until the next Rebuild.
    void SetColumns(std::vector<Column> columns);
    const std::vector<Column> &Columns() const { return m_columns; }
    void SetColumnImage(int column, int image);

    // Indexes the visible objects of the catalogue again (a reset of the model).
    void Rebuild();
    // Drops every row, the columns stay.
    void Clear();

    // The object of a row, looked up through the store each time: null for a row outside the
    // list and for an object the store no longer holds.
    TObiektSK *ObjectAt(int row) const;
    // The ID the row was built for (-1 outside the list).
    int IdAt(int row) const;
    // The row of the object, -1 when it is not listed.
    int RowOfId(int id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // An ID and where the store held that object at the last Rebuild: the position makes one row
    // cost the same wherever it lies, the ID tells when the store has changed since.
    struct Row {
        int Id = -1;
        int StoreIndex = -1;
    };

    QIcon SortIcon(int image) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    mutable QIcon m_sortIcons[2];
};
