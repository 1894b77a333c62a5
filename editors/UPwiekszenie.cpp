#include "editors/UPwiekszenie.h"

#include "widgets/OwnedWindow.h"

#include "ui_UPwiekszenie.h"

#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "platform/Shell.h"
#include "widgets/MiniaturyUnit.h"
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

TFormPwiekszenie::TFormPwiekszenie(QWidget *parent)
    : QDialog(parent, Qt::Window), ui(std::make_unique<Ui::TFormPwiekszenie>())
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
    ui->PaintBoxPowieksz->installEventFilter(this);
    ui->PaintBoxMiniatury->installEventFilter(this);
    ui->PaintBoxMiniatury->setFocusPolicy(Qt::StrongFocus);
    ui->ScrollBoxMiniatury->viewport()->installEventFilter(this);
    connect(ui->ButtonZdjecie_1, &QPushButton::clicked, this, &TFormPwiekszenie::ButtonZdjecie_1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::close);
}

TFormPwiekszenie::~TFormPwiekszenie() = default;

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
    const int buttons = ui->Panel5->maximumHeight();
    ui->Panel2->setFixedHeight(description.isEmpty() ? buttons + 10 : 4 * buttons);
    ui->ButtonZdjecie_2->hide();
    ViewBitmap = QImage();
    ui->PaintBoxPowieksz->update();
    return !PicturePaths.empty();
}

void TFormPwiekszenie::ShowFor(QWidget *opener)
{
    ShowAsWindowOf(this, opener);
}

QRect TFormPwiekszenie::SlotRect(int index) const
{
    const int slotWidth = kStripPanelWidth - 60;
    const int top = 5 + (kSlotHeight + kSlotGap) * index;
    return QRect(QPoint(10, top), QPoint(10 + slotWidth - 1, top + 150 - 1));
}

void TFormPwiekszenie::BuildStrip()
{
    const int count = int(PicturePaths.size());
    ui->PaintBoxMiniatury->resize(kStripPanelWidth - 50, count * kSlotHeight + (count + 1) * kSlotGap);
    StripBitmap = QImage(ui->PaintBoxMiniatury->size(), QImage::Format_RGB32);
    StripBitmap.fill(Qt::white);
    QPainter painter(&StripBitmap);
    for (int i = 0; i < count; ++i) {
        const QString &path = PicturePaths[size_t(i)];
        const QString thumbnail = gThumbnails ? gThumbnails->GetThumbnail(path) : QString();
        DrawPictureInRect(painter, SlotRect(i), 10, false, thumbnail.isEmpty() ? path : thumbnail, kWhite, true, nullptr,
                          nullptr, nullptr, false, 1, true, 0);
    }
    ui->PaintBoxMiniatury->update();
}

void TFormPwiekszenie::BuildView()
{
    const QSize size = ui->PaintBoxPowieksz->size();
    ViewBitmap = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    ViewBitmap.fill(Qt::white);
    if (CurrentIndex < 0 || size_t(CurrentIndex) >= PicturePaths.size())
        return;
    QPainter painter(&ViewBitmap);
    DrawPictureInRect(painter, QRect(QPoint(0, 0), size), 10, false, PicturePaths[size_t(CurrentIndex)], kWhite, true,
                      nullptr, nullptr, nullptr, false, 1, true, 0);
}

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
            if (step != 0 && next >= 0 && next < int(PicturePaths.size())) {
                PaintBoxMiniaturyMouseDown(SlotRect(next).center());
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
    ViewBitmap = QImage();
    StripBitmap = QImage();
    QDialog::closeEvent(event);
}
