#pragma once
// Drawing helpers shared by the tile view, the picture lists and strips and the settings preview.
// Each function draws on the painter it is given and leaves the painter's state as it found it.
// Colours are TColor values as the settings store them (0x00BBGGRR, or a negative system colour).

#include <QColor>
#include <QImage>
#include <QString>

#include "core/Zmienneglobalne.h"

struct TShownPicture;

class QBrush;
class QPainter;
class QPoint;
class QRect;
class QSize;

// The grey of frames and shadows.
constexpr int kFrameGrey = 178;

// Red, green and blue of a colour; -1 gives white, other negative values the system colour.
void SplitColor(TColor colour, int &red, int &green, int &blue);
// The colour with the given opacity (0 transparent .. 255 opaque).
QColor MakeGdiColor(TColor colour, int alpha);
void SetBrushColor(QBrush &brush, TColor colour, int alpha);

// A frame with rounded corners (radius 0 gives square ones) inside the rectangle, 2 pixels in.
// With alpha >= 0 it is filled, solid or, when secondColour differs from colour and is not -1,
// with a vertical gradient down to secondColour; then outlined with the pen. A negative alpha
// draws only the outline, in colour.
void DrawRoundFrame(QPainter &canvas, const QRect &rect, TColor colour, int alpha, TColor penColour,
                    double penWidth, double radius, TColor secondColour);

// Text anchored at (x, y) × scale: horizontal and vertical alignment 0 near (left, top), 2 far
// (right, bottom), anything else centre. Style 1 bold, 2 italic, 3 bold italic. The size is in
// pixels and multiplied by the scale as well.
void DrawTextInRect(QPainter &canvas, int x, int y, double scale, int horizontalAlign,
                    int verticalAlign, int style, TColor colour, int size, const QString &text,
                    const QString &fontName);

// The picture at path fitted into the rectangle less the margin, keeping its proportions (small
// pictures are enlarged too), centred horizontally and placed vertically by verticalAlign (1 top,
// 3 bottom, else centre), upright as its orientation tag says. It is decoded at the size it is
// drawn at (and kept in the shared picture cache), never whole. background -1 leaves the canvas as
// it is. Placeholder modes 0 and 1 draw the program's empty-file picture for a picture that does
// not load; other modes draw an empty box. pictureSize gets the picture's whole upright size.
// Returns 1 when a picture (or the placeholder) was drawn, 0 for the empty box.
int DrawPictureInRect(QPainter &canvas, const QRect &rect, int margin, bool shadow,
                      const QString &path, TColor background, bool wholeImage,
                      QRect *pictureSize = nullptr, double *scale = nullptr,
                      QPoint *offset = nullptr, bool highlight = false, int verticalAlign = 2,
                      bool frame = false, int placeholderMode = 2, bool stretch = false);

// The same for a picture decoded before (off the window thread): picture.Upright is its whole size
// and decides the place, picture.Image is drawn there, scaled as needed. A picture of no size
// draws the empty box.
int DrawShownPicture(QPainter &canvas, const QRect &rect, int margin, bool shadow, const TShownPicture &picture,
                     TColor background, bool wholeImage, QRect *pictureSize = nullptr, double *scale = nullptr,
                     QPoint *offset = nullptr, bool highlight = false, int verticalAlign = 2, bool frame = false,
                     bool stretch = false);

// Where DrawPictureInRect puts a picture of the given size: its rectangle (dest) and its offset
// in rect; returns the scale (0 for a picture of no size, whose dest is the free area).
double PlacePictureInRect(const QRect &rect, int margin, const QSize &picture, int verticalAlign, QRect *dest,
                          QPoint *offset = nullptr);

// A pixel count computed in floating point, truncated as the drawing does; a value a hair below a
// whole number (200 / 3 × 3) counts as that number.
int TruncatePixels(double value);

// The picture shown for a missing one: IMG/emptyfile.png in the program folder ("" while the
// program folder is not known).
QString EmptyFilePicturePath();
