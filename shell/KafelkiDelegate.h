#pragma once
// The tiles of the object list: each object's first picture (or its first two) from the
// thumbnail cache, with its name on a band under it. A thumbnail still to be made is made off
// the window thread; its tile shows the ground until it comes in.

#include "widgets/PictureLoader.h"

#include <QPointer>
#include <QStyledItemDelegate>

class TKafelkiDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kTileSize = 200;

    explicit TKafelkiDelegate(QObject *parent = nullptr);

    // 1: one picture per tile, 2: the first two side by side when there is a second one.
    int Mode = 1;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The picture drawn under the name: "IMG/bottom_<style + 1>.png" (or ".jpg") of the program
    // folder; "" when the style draws no picture or neither file is there.
    static QString BandPicturePath(int style);
    // The name as a tile shows it: cut at its end with "…" when wider than the band.
    static QString ShownName(const QString &name);

    // A tile whose name is cut shows the whole name when hovered.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // True once no thumbnail asked for is still to come (tests wait on it).
    bool ThumbnailsSettled() const;

private:
    void PaintTile(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    TPictureLoader::Result Thumbnail(const QString &picture) const;
    void DrawTilePicture(QPainter &painter, const QRect &area, int margin, const TPictureLoader::Result &picture,
                         bool frame) const;

    TPictureLoader *m_pictures;
    mutable QPointer<QWidget> m_view;
};
