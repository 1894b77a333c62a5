#pragma once
// Picture helpers of the scanner, the viewer and the person picker: finding an image writer by
// MIME type, turning or flipping a picture file into a new file, and drawing a picture file
// fitted into a rectangle with margin, shadow and frame.

#include <QByteArray>
#include <QRect>
#include <QString>

#include "core/Zmienneglobalne.h"

class QPainter;
class QPoint;

// The index of the writer for the MIME type (exact, case-sensitive) among the writers Qt has,
// with its format name in format; -1 when there is none.
int GetEncoderClsid(const QString &mimeType, QByteArray *format = nullptr);

// The picture at source, as the user sees it (upright by its orientation tag) and at full
// resolution, also beyond Qt's allocation limit, turned or flipped by mode and written as a new PNG
// (asPng) or JPEG file at target, upright with no orientation tag; the source is not changed.
//   1 90° clockwise, 2 90° counter-clockwise, 3 180°, 4 flip horizontally, 5 flip vertically,
//   6 both flips, anything else unchanged.
// Called in the window thread, the work runs beside it: the windows keep painting and take no
// input until it is done. width and height get the written picture's size; both are 0 whenever
// the result is false.
bool RotateImageFile(bool asPng, const QString &source, int mode, const QString &target, int &width, int &height);

// The picture file scaled into rect less the margin on every side, proportions kept: centred
// across, and down too unless topAlign. background -1 leaves the canvas as it is; shadow lays a
// half-transparent grey behind the picture, frame a white mat with a grey outline around it,
// highlight a white veil over it. A missing or unreadable file draws an empty framed box of the
// inner area. The file is read from loadPath when one is given, upright and decoded at the size it
// is drawn at; pictureSize gets its whole upright size. Draws with graphics when given,
// else with canvas. Returns true when a picture was drawn.
bool DrawPictureFitted(QPainter *graphics, QPainter *canvas, const QRect &rect, int margin, bool shadow,
                       const QString &path, TColor background, bool wholePicture, QRect *pictureSize = nullptr,
                       double *scale = nullptr, QPoint *position = nullptr, bool highlight = false,
                       bool topAlign = false, bool frame = false, const QString &loadPath = QString(),
                       bool lastFlag = false);
