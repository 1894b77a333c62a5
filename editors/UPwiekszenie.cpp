/*
 * Shows one picture of a list large and, when there are several, a strip of thumbnails to choose
 * from. AddPicture fills the list, then Prepare sets the texts and builds the strip. The large
 * image is built lazily: setting ViewBitmap to null and asking for a repaint makes the paint event
 * in eventFilter call BuildView. Both builders ask a loader for pictures and draw what is in by
 * then; when a loader reports a picture, the image concerned is built again. CurrentIndex ties
 * together the large view, the frame on the strip and the button that opens the file.
 */
#include "editors/UPwiekszenie.h"

#include "widgets/OwnedWindow.h"

#include "ui_UPwiekszenie.h"

#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "platform/Shell.h"
#include "widgets/MiniaturyUnit.h"
#include "widgets/PictureLoader.h"
#include "widgets/URysowanie.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

TFormPwiekszenie *FormPwiekszenie = nullptr;

namespace {

void MakeWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// The large view and the strip have a loader each, so BuildView can drop its own pending requests
// and leave the strip's thumbnails alone. Both loaders are children of the dialog, which deletes
// them.
TFormPwiekszenie::TFormPwiekszenie(QWidget *parent)
    : QDialog(parent, Qt::Window), ui(std::make_unique<Ui::TFormPwiekszenie>()),
      m_viewPictures(new TPictureLoader(1, this)), m_stripPictures(new TPictureLoader(1, this))
{
    ui->setupUi(this);
    setModal(false);
    const QList<QWidget *> panels{this, ui->Panel1Tytul, ui->PanelInneZdjecia, ui->ScrollBoxMiniatury->viewport(),
                                  ui->PaintBoxMiniatury, ui->Panel2, ui->Panel5};
    for (QWidget *panel : panels)
        MakeWhite(panel);
    QPalette memo = ui->Memo1->palette();
    memo.setColor(QPalette::Base, MakeGdiColor(TColor(0xFF000018), 255));
    ui->Memo1->setPalette(memo);
    // the pictures decode off the window thread: the window is there at once, a picture as soon
    // as it is in
    connect(m_viewPictures, &TPictureLoader::Loaded, this, [this] {
        ViewBitmap = QImage();
        ui->PaintBoxPowieksz->update();
    });
    connect(m_stripPictures, &TPictureLoader::Loaded, this, [this] {
        if (PicturePaths.size() > 1)
            BuildStrip();
    });
    ui->PaintBoxPowieksz->installEventFilter(this);
    ui->PaintBoxMiniatury->installEventFilter(this);
    // Without a focus policy the paint box would get no key presses, and the arrow keys handled in
    // eventFilter would do nothing.
    ui->PaintBoxMiniatury->setFocusPolicy(Qt::StrongFocus);
    ui->ScrollBoxMiniatury->viewport()->installEventFilter(this);
    connect(ui->ButtonZdjecie_1, &QPushButton::clicked, this, &TFormPwiekszenie::ButtonZdjecie_1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::close);
}

TFormPwiekszenie::~TFormPwiekszenie() = default;

// The first path stays current unless a later call passes makeCurrent: A, then B with makeCurrent,
// then C leaves CurrentIndex at 1, so B is shown large.
void TFormPwiekszenie::AddPicture(bool clear, const QString &path, bool makeCurrent)
{
    if (clear) {
        PicturePaths.clear();
        CurrentIndex = 0;
        return;
    }
    PicturePaths.push_back(path);
    if (makeCurrent)
        CurrentIndex = int(PicturePaths.size()) - 1;
}

bool TFormPwiekszenie::Prepare(const QString &title, const QString &description)
{
    const bool strip = PicturePaths.size() > 1;
    ui->PanelInneZdjecia->setVisible(strip);
    ui->PanelTytul->setText(ShownText(title));
    ui->Memo1->clear();
    ui->Panel1Tytul->setVisible(!title.isEmpty());
    if (strip)
        BuildStrip();
    QString text = description;
    if (!text.contains(QStringLiteral("\r\n")))
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // the memo shows each line break once
    ui->Memo1->setPlainText(ShownText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), kShownTextLimit));
    ui->GroupBox1->setVisible(!description.isEmpty());
    // With a description the lower panel is four button rows high, without one a single row plus
    // 10: a maximum height of 40 gives 160 or 50.
    const int buttons = ui->Panel5->maximumHeight();
    ui->Panel2->setFixedHeight(description.isEmpty() ? buttons + 10 : 4 * buttons);
    ui->ButtonZdjecie_2->hide();
    m_viewPictures->DropPending();
    // This just marks the view as out of date; BuildView runs at the next paint, when the paint
    // box has its laid-out size.
    ViewBitmap = QImage();
    ui->PaintBoxPowieksz->update();
    return !PicturePaths.empty();
}

void TFormPwiekszenie::ShowFor(QWidget *opener)
{
    ShowAsWindowOf(this, opener);
}

// Slots are 200 wide and 150 high and start 170 apart: slot 0 covers y 5 to 154, slot 1 covers 175
// to 324. The -1 is needed because a QRect made from two points includes both corners. Drawing,
// hit testing and scrolling share this rectangle, so they agree.
QRect TFormPwiekszenie::SlotRect(int index) const
{
    const int slotWidth = kStripPanelWidth - 60;
    const int top = 5 + (kSlotHeight + kSlotGap) * index;
    return QRect(QPoint(10, top), QPoint(10 + slotWidth - 1, top + 150 - 1));
}

namespace {

// A picture of the viewer as it stands: drawn when it is in, the placeholder when it is not a
// picture, nothing while it is still to come.
bool DrawViewerPicture(QPainter &painter, const QRect &rect, const TPictureLoader::Result &picture)
{
    // The result is false just for a pending picture, which lets BuildView put the former one in
    // its place. A failed picture counts as drawn, since its placeholder is final.
    switch (picture.Status) {
    case TPictureLoader::State::Ready:
        DrawShownPicture(painter, rect, 10, false, picture.Picture, kWhite, true, nullptr, nullptr, nullptr, false, 1, true,
                         false);
        return true;
    case TPictureLoader::State::Failed:
        DrawPictureInRect(painter, rect, 10, false, QString(), kWhite, true, nullptr, nullptr, nullptr, false, 1, true, 0);
        return true;
    case TPictureLoader::State::Pending:
        break;
    }
    return false;
}

} // namespace

// Draws all slots anew, also when a single thumbnail has arrived; a slot whose picture is pending
// stays white until a later Loaded. Three pictures make the strip 3 * 160 + 4 * 10 = 520 high, and
// its width of 210 just holds the slots' right edge at x 209.
void TFormPwiekszenie::BuildStrip()
{
    const int count = int(PicturePaths.size());
    ui->PaintBoxMiniatury->resize(kStripPanelWidth - 50, count * kSlotHeight + (count + 1) * kSlotGap);
    StripBitmap = QImage(ui->PaintBoxMiniatury->size(), QImage::Format_RGB32);
    StripBitmap.fill(Qt::white);
    QPainter painter(&StripBitmap);
    const QSize thumbnails = gThumbnails ? QSize(gThumbnails->MaxWidth, gThumbnails->MaxHeight) : QSize(250, 250);
    for (int i = 0; i < count; ++i) {
        const QString &path = PicturePaths[size_t(i)];
        DrawViewerPicture(painter, SlotRect(i),
                          m_stripPictures->Fitted(path, thumbnails, TPictureLoader::Source::Thumbnail));
    }
    ui->PaintBoxMiniatury->update();
}

void TFormPwiekszenie::BuildView()
{
    const QSize size = ui->PaintBoxPowieksz->size();
    ViewBitmap = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    ViewBitmap.fill(Qt::white);
    // With an empty list or an index outside it the view stays white. The image is not null, so
    // the paint event does not build it again until it is reset or the size changes.
    if (CurrentIndex < 0 || size_t(CurrentIndex) >= PicturePaths.size())
        return;
    const QString &path = PicturePaths[size_t(CurrentIndex)];
    const QRect rect(QPoint(0, 0), size);
    // decoded at the size of the window, never whole; a new size drops the size asked for before
    m_viewPictures->DropPending();
    const TPictureLoader::Result picture = m_viewPictures->Fitted(path, rect.adjusted(10, 10, -10, -10).size());
    QPainter painter(&ViewBitmap);
    if (DrawViewerPicture(painter, rect, picture)) {
        // Kept with its path so that it stands in for the same picture only: after a switch to
        // another one the view stays white until that one is in.
        m_lastShown = {path, picture};
        return;
    }
    // while the window's new size is decoded, the picture at the size before stands in
    if (m_lastShown.first == path)
        DrawViewerPicture(painter, rect, m_lastShown.second);
}

bool TFormPwiekszenie::PicturesSettled() const
{
    return m_viewPictures->IsIdle() && m_stripPictures->IsIdle();
}

// The arrow keys come here too, with the centre of a slot. The strip image is not rebuilt, because
// the frame round the current slot is painted over it at each paint. A press at y 160 lies between
// slots 0 and 1 and changes nothing.
bool TFormPwiekszenie::PaintBoxMiniaturyMouseDown(const QPoint &at)
{
    for (int i = 0; i < int(PicturePaths.size()); ++i) {
        if (SlotRect(i).contains(at)) {
            CurrentIndex = i;
            ui->PaintBoxMiniatury->update();
            ViewBitmap = QImage();
            ui->PaintBoxPowieksz->update();
            return true;
        }
    }
    return false;
}

void TFormPwiekszenie::ButtonZdjecie_1Click()
{
    if (CurrentIndex >= 0 && size_t(CurrentIndex) < PicturePaths.size())
        Shell::openOrTell(PicturePaths[size_t(CurrentIndex)]);
}

bool TFormPwiekszenie::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->PaintBoxPowieksz) {
        if (event->type() == QEvent::Resize) {
            ViewBitmap = QImage();
        } else if (event->type() == QEvent::Paint) {
            if (ViewBitmap.isNull() || ViewBitmap.size() != ui->PaintBoxPowieksz->size())
                BuildView();
            QPainter painter(ui->PaintBoxPowieksz);
            painter.drawImage(0, 0, ViewBitmap);
            return true;
        }
    } else if (watched == ui->PaintBoxMiniatury) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(ui->PaintBoxMiniatury);
            if (!StripBitmap.isNull()) {
                painter.drawImage(0, 0, StripBitmap);
                DrawRoundFrame(painter, SlotRect(CurrentIndex), TColor(0xF19754), 25, TColor(0xB2B2B2), 1.0, 5.0, -1);
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            PaintBoxMiniaturyMouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
        // the keyboard's way along the strip: the arrows choose the previous or next picture
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : key == Qt::Key_Down || key == Qt::Key_Right ? 1 : 0;
            const int next = CurrentIndex + step;
            // At either end the arrow is taken but has no effect: Up at picture 0 gives next = -1,
            // and true is still returned. Other keys have step 0 and go on to the widget.
            if (step != 0 && next >= 0 && next < int(PicturePaths.size())) {
                PaintBoxMiniaturyMouseDown(SlotRect(next).center());
                // Half a slot of margin round the centre brings the whole slot into sight, not
                // just its middle.
                ui->ScrollBoxMiniatury->ensureVisible(SlotRect(next).center().x(), SlotRect(next).center().y(), 0,
                                                      SlotRect(next).height() / 2);
            }
            return step != 0;
        }
    } else if (watched == ui->ScrollBoxMiniatury->viewport() && event->type() == QEvent::Wheel) {
        // one notch of 120 scrolls 120 pixels
        QScrollBar *bar = ui->ScrollBoxMiniatury->verticalScrollBar();
        bar->setValue(bar->value() - static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPwiekszenie::closeEvent(QCloseEvent *event)
{
    // Frees the images while the window is closed. The large one is built again at the next paint,
    // the strip by Prepare.
    ViewBitmap = QImage();
    StripBitmap = QImage();
    QDialog::closeEvent(event);
}
