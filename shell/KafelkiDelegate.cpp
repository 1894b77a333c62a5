/*
 * Draws the object list as square tiles: background, one or two thumbnails, a band and the
 * object's name. paint guards the painter and hands over to PaintTile, which finds the object
 * through the list model and asks the picture loader for its thumbnails. An answer may be ready,
 * pending or failed, and DrawTilePicture handles the three cases. When a pending thumbnail
 * arrives, the loader's signal repaints the view remembered in m_view, and the tile is drawn again
 * from the start.
 */
#include "shell/KafelkiDelegate.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "shell/ListaObiektowModel.h"
#include "widgets/MiniaturyUnit.h"
#include "widgets/PictureLoader.h"
#include "widgets/URysowanie.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <exception>

namespace {

const QString kNameFont = QStringLiteral("Tahoma");
constexpr int kNamePixels = 12;

// The thumbnails are fitted into the thumbnail maker's box and drawn scaled into the tile.
QSize ThumbnailBox()
{
    // Without a thumbnail maker the box is 250 by 250, so thumbnails can still be requested.
    return gThumbnails ? QSize(gThumbnails->MaxWidth, gThumbnails->MaxHeight) : QSize(250, 250);
}

} // namespace

TKafelkiDelegate::TKafelkiDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_pictures(new TPictureLoader(2, this, true))
{
    // a thumbnail that comes in repaints the tiles of the view that asked for it
    connect(m_pictures, &TPictureLoader::Loaded, this, [this] {
        // m_view is a QPointer, so it turns null when the view is destroyed, and a late thumbnail
        // then repaints nothing. The viewport is updated because an item view paints its items
        // there and not on its own surface.
        if (auto *view = qobject_cast<QAbstractItemView *>(m_view.data()))
            view->viewport()->update();
    });
}

TPictureLoader::Result TKafelkiDelegate::Thumbnail(const QString &picture) const
{
    // An object without a picture counts as failed at once, so the loader gets no request for an
    // empty path and the tile does not wait.
    if (picture.isEmpty())
        return {TPictureLoader::State::Failed, {}};
    return m_pictures->Fitted(picture, ThumbnailBox(), TPictureLoader::Source::Thumbnail);
}

bool TKafelkiDelegate::ThumbnailsSettled() const
{
    return m_pictures->IsIdle();
}

void TKafelkiDelegate::DrawTilePicture(QPainter &painter, const QRect &area, int margin, const TPictureLoader::Result &picture,
                                       bool frame) const
{
    switch (picture.Status) {
    case TPictureLoader::State::Ready:
        // The loaded image is passed on directly, while the failed case below passes an empty path
        // to DrawPictureInRect.
        DrawShownPicture(painter, area, margin, false, picture.Picture, gBackColor, true, nullptr, nullptr, nullptr, false, 3,
                         frame, false);
        break;
    case TPictureLoader::State::Pending:
        // the ground alone until the thumbnail comes
        painter.fillRect(area, MakeGdiColor(gBackColor, 255));
        break;
    case TPictureLoader::State::Failed:
        DrawPictureInRect(painter, area, margin, false, QString(), gBackColor, true, nullptr, nullptr, nullptr, false, 3,
                          frame, 1, false);
        break;
    }
}

QSize TKafelkiDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(kTileSize, kTileSize);
}

QString TKafelkiDelegate::BandPicturePath(int style)
{
    // Styles 0 to 2 stand for the files bottom_1 to bottom_3; any other style has no picture. The
    // .png is tried first and wins when both files exist.
    if (style < 0 || style >= 3)
        return QString();
    const QString base = gProgramFolder + QStringLiteral("IMG/bottom_") + QString::number(style + 1);
    for (const char *suffix : {".png", ".jpg"}) {
        if (QFileInfo(base + QLatin1String(suffix)).isFile())
            return base + QLatin1String(suffix);
    }
    return QString();
}

QString TKafelkiDelegate::ShownName(const QString &name)
{
    // The font must match the one PaintTile draws with, or the cut would not fit the drawn text.
    // The width is 200 - 20 = 180 pixels, the same as the name area in PaintTile. helpEvent
    // compares the result with the full name to see whether it was cut.
    QFont nameFont(kNameFont);
    nameFont.setPixelSize(kNamePixels);
    return QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, kTileSize - 20);
}

bool TKafelkiDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (!event || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const auto *model = qobject_cast<const TListaObiektowModel *>(index.model());
    const TObiektSK *object = model ? model->ObjectAt(index.row()) : nullptr;
    // A foreign model or a vanished object gives an empty name, which hides the tooltip just as an
    // uncut name does.
    const QString name = object ? ShownText(object->GetValueText(FixedAttr::Nazwa, nullptr, 0)) : QString();
    // plain text: a name is never read as markup
    if (!name.isEmpty() && ShownName(name) != name)
        QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(name), view->viewport(), option.rect);
    else
        QToolTip::hideText();
    // The event counts as handled even when the tooltip was hidden, so the default tooltip
    // handling is not run.
    return true;
}

void TKafelkiDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // save and restore stand outside the try block, so the painter's state is restored even when
    // PaintTile throws and the next tile is not affected.
    painter->save();
    try {
        PaintTile(*painter, option, index);
    } catch (const std::exception &) {
        // the tile stays as far as it was drawn
    }
    painter->restore();
}

void TKafelkiDelegate::PaintTile(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The tile is always 200 by 200 from the top left corner, even if the view offers a larger
    // rectangle.
    const QRect r(option.rect.topLeft(), QSize(kTileSize, kTileSize));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(r, MakeGdiColor(gBackColor, 255));

    const auto *model = qobject_cast<const TListaObiektowModel *>(index.model());
    const TObiektSK *object = model ? model->ObjectAt(index.row()) : nullptr;
    // The background is already painted, so a row whose object is gone shows as an empty tile.
    if (!object)
        return;
    const QString name = ShownText(object->GetValueText(FixedAttr::Nazwa, nullptr, 0));

    const int th = QFontMetrics(option.font).height();
    const bool selected = option.state & QStyle::State_Selected;
    const bool hot = option.state & QStyle::State_MouseOver;
    // the picture grows under the mouse and when selected
    const int margin = hot || selected ? 10 : 15;

    // the view asking is the one repainted when a thumbnail comes in
    m_view = const_cast<QWidget *>(option.widget);
    const TPictureLoader::Result first = Thumbnail(object->GetPicturePath(0, true));
    // In any mode other than 2 the second result is set to Failed without a request, which below
    // means that there is no second picture.
    const TPictureLoader::Result second =
        Mode == 2 ? Thumbnail(object->GetPicturePath(1, true)) : TPictureLoader::Result{TPictureLoader::State::Failed, {}};
    // a second picture still on its way keeps its half of the tile
    const bool two = second.Status != TPictureLoader::State::Failed;

    const int pictureWidth = two ? r.width() / 2 : r.width();
    // With a text height of 16 in a tile at top 0, the pictures end at 200 - 32 - 5 = 163. The
    // band runs from 160 to 196, overlapping the picture area by three pixels, and the name area
    // starts at 163 and is 32 high.
    const int pictureBottom = r.top() + r.height() - 2 * th - 5;
    const QRect firstArea(r.left(), r.top(), pictureWidth, pictureBottom - r.top());
    DrawTilePicture(painter, firstArea, margin, first, true);
    if (two)
        DrawTilePicture(painter, firstArea.translated(pictureWidth, 0), margin, second, false);

    const QRect band(QPoint(r.left() + 7, pictureBottom - 3), QPoint(r.right() - 7, r.bottom() - 3));
    int style = gFrameStyle;
    const QString bandPicture = BandPicturePath(style);
    // A picture style whose file is missing, or a negative style, is drawn as the plain frame of
    // style 3. Only the local copy changes; gFrameStyle keeps the setting.
    if (bandPicture.isEmpty() && style < 3)
        style = 3;
    if (style < 3) {
        DrawPictureInRect(painter, band, 0, false, bandPicture, gBackColor, true, nullptr, nullptr, nullptr, false, 1,
                          false, 1, true);
    } else {
        DrawRoundFrame(painter, band, gFrameColorBack, 200, gFrameColorLine, 1, style == 3 ? 0 : 3,
                       gFrameColorBackTo);
    }

    QFont nameFont(kNameFont);
    nameFont.setPixelSize(kNamePixels);
    const QRect nameArea(r.left() + 10, pictureBottom, r.width() - 20, 2 * th);
    const QString shown = ShownName(name);
    const QPoint centre = nameArea.center();
    DrawTextInRect(painter, centre.x(), centre.y(), 1.0, 1, 1, 0, gFrameTextColor, kNamePixels, shown, kNameFont);

    // The selection comes last, so its frames lie over the pictures, the band and the name.
    if (selected) {
        DrawRoundFrame(painter, r, 0x00F19754, 30, 0x00B2B2B2, 1, 5, -1);
        DrawRoundFrame(painter, r, 0x00808080, -1, 0x00808080, 1, 5, -1);
    }
}
