#pragma once
// The attribute table of the module editor: its rows are reordered by dragging, and the drop is
// handed to the editor, which moves the rows itself.

#include <QTreeWidget>

#include <functional>

class TListaAtrybutow : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TListaAtrybutow(QWidget *parent = nullptr);

    // Called on a drop with the row under the cursor, or null for the empty space below the rows.
    std::function<void(QTreeWidgetItem *target)> OnDropRows;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // A drop may end over a row that is not selected, or below the rows.
    bool AcceptsDropAt(const QPoint &position) const;
};
