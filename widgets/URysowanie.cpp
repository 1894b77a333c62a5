/*
 * Paints pictures, rounded frames and texts with QPainter, turning stored colour numbers into Qt
 * colours. DrawPictureInRect starts from a path: PictureForRect gets the image at the size it will
 * take, and DrawShownPicture paints it. Both use PlacePictureInRect for the geometry, so they must
 * be given the same margin and alignment, or the image would need scaling a second time. Functions
 * that change the painter's state save and restore it.
 */
#include "widgets/URysowanie.h"

#include <QBrush>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>

#include "core/Funkcjegeo.h"
#include "widgets/PictureReader.h"

namespace {

// Stored system colours carry their index in the low byte; the nearest palette role stands in.
QColor SystemColour(int index)
{
    // Without an application object a palette built from light grey serves. Otherwise the colour
    // follows the current palette and can differ between themes.
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette(Qt::lightGray);
    switch (index) {
    case 4:  // menu
    case 15: // button face
    case 30: // menu bar
        return palette.color(QPalette::Button);
    case 5: // window
        return palette.color(QPalette::Base);
    case 7:  // menu text
    case 8:  // window text
        return palette.color(QPalette::Text);
    case 13: // highlight
    case 29: // menu highlight
        return palette.color(QPalette::Highlight);
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 21: // dark 3-D shadow
        return palette.color(QPalette::Shadow);
    case 22: // 3-D light
        return palette.color(QPalette::Midlight);
    case 23: // tooltip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return palette.color(QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return palette.color(QPalette::Link);
    default:
        return palette.color(QPalette::Window);
    }
}

QColor FrameGrey(int alpha)
{
    return QColor(kFrameGrey, kFrameGrey, kFrameGrey, alpha);
}

} // namespace

int TruncatePixels(double value)
{
    // The small nudge away from zero makes up for rounding errors in products such as w * fit:
    // 99.99999999 gives 100, while 99.9 still gives 99 and -2.5 gives -2.
    return static_cast<int>(std::trunc(value + (value >= 0 ? 1e-7 : -1e-7)));
}

void SplitColor(TColor colour, int &red, int &green, int &blue)
{
    // This test must come before the one for other negatives: the low byte of -1 is 255, which
    // SystemColour would turn into the window colour instead of white.
    if (colour == -1) {
        red = green = blue = 255;
        return;
    }
    if (colour < 0) {
        const QColor system = SystemColour(colour & 0xFF);
        red = system.red();
        green = system.green();
        blue = system.blue();
        return;
    }
    // Red sits in the lowest byte, so 0xFF8000 splits into red 0, green 128 and blue 255.
    red = colour & 0xFF;
    green = (colour >> 8) & 0xFF;
    blue = (colour >> 16) & 0xFF;
}

QColor MakeGdiColor(TColor colour, int alpha)
{
    int red = 0, green = 0, blue = 0;
    SplitColor(colour, red, green, blue);
    return QColor(red, green, blue, std::clamp(alpha, 0, 255));
}

void SetBrushColor(QBrush &brush, TColor colour, int alpha)
{
    brush.setStyle(Qt::SolidPattern);
    brush.setColor(MakeGdiColor(colour, alpha));
}

void DrawRoundFrame(QPainter &canvas, const QRect &rect, TColor colour, int alpha, TColor penColour,
                    double penWidth, double radius, TColor secondColour)
{
    // The frame stays 2 pixels inside the rectangle: 100 by 40 at 0, 0 gives x and y 2, w 96 and h
    // 36, and the radius is then at most 18.
    const int x = rect.left() + 2;
    const int y = rect.top() + 2;
    const int w = rect.width() - 4;
    const int h = rect.height() - 4;
    if (w < 0 || h < 0)
        return;

    QBrush solid;
    SetBrushColor(solid, colour, alpha >= 0 ? alpha : 255);
    // the gradient spans the whole rectangle, not the frame drawn 2 pixels inside it
    QLinearGradient gradient(rect.left(), rect.top(), rect.left(), rect.top() + rect.height());
    gradient.setColorAt(0, solid.color());
    gradient.setColorAt(1, MakeGdiColor(secondColour, 255));

    // a radius larger than half the frame would make the sides cross
    const int r = std::clamp(static_cast<int>(radius), 0, std::min(w, h) / 2);
    QPainterPath path;
    // arcTo first draws a line to the start of its arc, so a side may stop 2 * r before the
    // corner. Qt counts angles anticlockwise; negated, start 270 and sweep 90 make a clockwise
    // quarter from the top to the right side.
    auto corner = [&](double left, double top, double start, double sweep) {
        if (r > 0)
            path.arcTo(QRectF(left, top, 2 * r, 2 * r), -start, -sweep); // clockwise, as stored
        else
            path.lineTo(left, top);
    };
    path.moveTo(x + r, y);
    path.lineTo(x + w - 2 * r, y);
    corner(x + w - 2 * r, y, 270, 90);
    path.lineTo(x + w, y + r);
    path.lineTo(x + w, y + h - 2 * r);
    corner(x + w - 2 * r, y + h - 2 * r, 0, 90);
    path.lineTo(x + w - 2 * r, y + h);
    path.lineTo(x + r, y + h);
    corner(x, y + h - 2 * r, 90, 90);
    path.lineTo(x, y + h - 2 * r);
    path.lineTo(x, y + r);
    corner(x, y, 180, 90);
    path.closeSubpath();

    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    // whole coordinates name pixel centres, so a 1-pixel outline stays sharp
    canvas.translate(0.5, 0.5);
    // A negative alpha means no fill, and the outline then takes colour instead of penColour. A
    // second colour of -1, or equal to the first, means no gradient.
    if (alpha >= 0) {
        const bool plain = secondColour == colour || secondColour == -1;
        canvas.fillPath(path, plain ? solid : QBrush(gradient));
    }
    QPen pen(MakeGdiColor(alpha < 0 ? colour : penColour, 255), penWidth);
    canvas.strokePath(path, pen);
    canvas.restore();
}

void DrawTextInRect(QPainter &canvas, int x, int y, double scale, int horizontalAlign,
                    int verticalAlign, int style, TColor colour, int size, const QString &text,
                    const QString &fontName)
{
    // Position and size come unscaled: size 12 at x 10 with scale 1.5 becomes 18 pixels at 15. A
    // font needs a pixel size above 0, so text scaled down to nothing is not drawn.
    const int pixels = static_cast<int>(std::lround(size * scale));
    if (pixels <= 0 || text.isEmpty())
        return;
    QFont font(fontName);
    font.setPixelSize(pixels);
    font.setBold(style == 1 || style == 3);
    font.setItalic(style == 2 || style == 3);

    // Alignment 0 is left or top, 2 is right or bottom, and other values centre. Clipping is off
    // because the layout box has no size.
    int flags = Qt::TextDontClip;
    flags |= horizontalAlign == 0 ? Qt::AlignLeft : horizontalAlign == 2 ? Qt::AlignRight : Qt::AlignHCenter;
    flags |= verticalAlign == 0 ? Qt::AlignTop : verticalAlign == 2 ? Qt::AlignBottom : Qt::AlignVCenter;

    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    canvas.setFont(font);
    canvas.setPen(MakeGdiColor(colour, 255));
    // an empty layout box: the alignments place the text around the anchor point
    canvas.drawText(QRectF(x * scale, y * scale, 0, 0), flags, text);
    canvas.restore();
}

QString EmptyFilePicturePath()
{
    if (gProgramFolder.isEmpty())
        return QString();
    return QDir(gProgramFolder).filePath(QStringLiteral("IMG/emptyfile.png"));
}

namespace {

// The picture at path as DrawPictureInRect draws it: decoded at the size it takes in the
// rectangle (the whole rectangle when stretched), upright. No picture when the file does not
// read as one; a picture without an image when there is no room to draw it.
TShownPicture PictureForRect(const QString &path, const QRect &rect, int margin, int verticalAlign, bool stretch)
{
    const TPictureHeader header = CachedPictureHeader(path);
    if (!header.IsValid())
        return TShownPicture();
    QRect dest;
    PlacePictureInRect(rect, margin, header.Upright(), verticalAlign, &dest);
    const QSize size = stretch ? rect.size() : dest.size();
    if (size.width() <= 0 || size.height() <= 0) {
        // Upright stays set, so that DrawPictureInRect does not take a lack of room for an
        // unreadable file and try the placeholder.
        TShownPicture noRoom;
        noRoom.Upright = header.Upright();
        return noRoom;
    }
    TShownPicture picture = CachedPictureAt(path, size);
    if (picture.Failed())
        return TShownPicture();
    return picture;
}

} // namespace

// Fits the picture into the rectangle less its margins, keeping its proportions, and returns the
// scale; a small picture is enlarged. Take a 100 by 60 rectangle at 0, 0, margin 5 and a 200 by 50
// picture: the room is 90 by 50, sx is 0.45 and sy 1, so the width decides. The height comes to
// 22.5, half the spare 27.5 is cut to 13, and dest is 90 by 22 at 5, 18.
double PlacePictureInRect(const QRect &rect, int margin, const QSize &picture, int verticalAlign, QRect *dest,
                          QPoint *offset)
{
    const int w = picture.width();
    const int h = picture.height();
    const int availW = rect.width() - 2 * margin;
    const int availH = rect.height() - 2 * margin;
    int offX = (rect.width() - availW) / 2;
    int offY = (rect.height() - availH) / 2;
    // An unknown size yields the whole room inside the margins, which DrawShownPicture uses for
    // its blank box.
    if (w <= 0 || h <= 0) {
        if (dest)
            *dest = QRect(rect.left() + offX, rect.top() + offY, availW, availH);
        if (offset)
            *offset = QPoint(offX, offY);
        return 0;
    }
    const double sx = double(availW) / w;
    const double sy = double(availH) / h;
    double fit = 0;
    int dx = 0;
    int dy = 0;
    if (sy >= sx) {
        fit = sx;
        const double spare = availH - h * fit;
        // 1 puts the picture at the top, 3 at the bottom and other values in the middle.
        dy = verticalAlign == 1 ? 0 : verticalAlign == 3 ? TruncatePixels(spare) : TruncatePixels(spare / 2);
    } else {
        fit = sy;
        dx = TruncatePixels((availW - w * fit) / 2);
    }
    offX += dx;
    offY += dy;
    if (offset)
        *offset = QPoint(offX, offY);
    if (dest)
        *dest = QRect(rect.left() + offX, rect.top() + offY, TruncatePixels(w * fit), TruncatePixels(h * fit));
    return fit;
}

int DrawPictureInRect(QPainter &canvas, const QRect &rect, int margin, bool shadow,
                      const QString &path, TColor background, bool wholeImage, QRect *pictureSize,
                      double *scale, QPoint *offset, bool highlight, int verticalAlign, bool frame,
                      int placeholderMode, bool stretch)
{
    TShownPicture picture = PictureForRect(path, rect, margin, verticalAlign, stretch);
    // An invalid Upright means the file gave no picture. A placeholder that loads then counts like
    // any picture: the call returns 1 and reports the placeholder's size.
    if (!picture.Upright.isValid() && (placeholderMode == 0 || placeholderMode == 1)) {
        const QString placeholder = EmptyFilePicturePath();
        if (!placeholder.isEmpty()) {
            picture = PictureForRect(placeholder, rect, margin, verticalAlign, stretch);
            background = -1;
        }
    }
    return DrawShownPicture(canvas, rect, margin, shadow, picture, background, wholeImage, pictureSize, scale, offset,
                            highlight, verticalAlign, frame, stretch);
}

int DrawShownPicture(QPainter &canvas, const QRect &rect, int margin, bool shadow, const TShownPicture &picture,
                     TColor background, bool wholeImage, QRect *pictureSize, double *scale, QPoint *offset,
                     bool highlight, int verticalAlign, bool frame, bool stretch)
{
    const bool known = picture.Upright.width() > 0 && picture.Upright.height() > 0;
    const int w = known ? picture.Upright.width() : 0;
    const int h = known ? picture.Upright.height() : 0;
    // Written even for an unknown picture, as 0 by 0, whereas scale and offset then keep what the
    // caller had in them.
    if (pictureSize)
        *pictureSize = QRect(0, 0, w, h);

    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (background != -1)
        canvas.fillRect(rect, MakeGdiColor(background, 255));

    QRect dest;
    QPoint placed;
    const double fit = PlacePictureInRect(rect, margin, QSize(w, h), verticalAlign, &dest, &placed);
    if (!known) {
        canvas.fillRect(dest.adjusted(-4, -4, 4, 4), FrameGrey(128));
        const QRect inner = dest.adjusted(-3, -3, 3, 3);
        canvas.fillRect(inner, Qt::white);
        canvas.setPen(QPen(FrameGrey(255), 1));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(inner);
        // This early return needs its own restore, or the caller's painter would keep the changed
        // hints, pen and brush.
        canvas.restore();
        return 0;
    }
    if (scale)
        *scale = fit;
    if (offset)
        *offset = placed;

    // a margin larger than the rectangle leaves no room for the picture
    if (dest.width() > 0 && dest.height() > 0 && !picture.Image.isNull()) {
        QImage thumbnail;
        // An image already decoded at this size is used as it is. With wholeImage the thumbnail
        // stays null and the painter does the scaling.
        if (!wholeImage)
            thumbnail = picture.Image.size() == dest.size()
                            ? picture.Image
                            : picture.Image.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const bool drawsWhole = thumbnail.isNull();
        // The shadow goes first so that the picture covers its middle: a whole image leaves it
        // showing 4 pixels to the right and below, a thumbnail as an even band around it.
        if (shadow)
            canvas.fillRect(drawsWhole ? dest.translated(4, 4) : dest.adjusted(-4, -4, 4, 4), FrameGrey(128));
        if (drawsWhole)
            canvas.drawImage(stretch ? rect : dest, picture.Image);
        else
            canvas.drawImage(dest.topLeft(), thumbnail);
        if (highlight)
            canvas.fillRect(dest, QColor(255, 255, 255, kFrameGrey));
        if (frame) {
            canvas.setPen(QPen(FrameGrey(255), 1));
            canvas.setBrush(Qt::NoBrush);
            canvas.drawRect(dest);
        }
    }
    canvas.restore();
    // 1 means that the picture's size is known, even if there was no room or no image to paint.
    return 1;
}
