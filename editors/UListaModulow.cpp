/*
 * Offers module templates as picture tiles and collects the paths of the selected ones in
 * ChosenFiles. Each showing rebuilds the tiles from TemplateFiles into Offered, and the tile of
 * entry i is named "modul_" plus i + 1; that 1-based position is what the key handling and the
 * counting work with. The selection lives in the tiles: a toggle by the user reports through
 * OnToggled, which recounts and enables the add button. Keys pressed on a tile pass the dialog's
 * event filter first, and those it does not take, such as Space, go on to the tile.
 */
#include "editors/UListaModulow.h"

#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "widgets/MiniaturyUnit.h"
#include "widgets/PlainText.h"
#include "widgets/URysowanie.h"

#include "ui_UListaModulow.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TFormListaModulow *FormListaModulow = nullptr;

namespace {
// Tile() builds the object name from this prefix and TileKeyPress cuts it off again to get the
// position: "modul_12" gives 12.
const QString kTileName = QStringLiteral("modul_");
} // namespace

// ---------------------------------------------------------------------------------------------
// One tile

TFrameModulItemSelect::TFrameModulItemSelect(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    // A plain QWidget takes no focus from Tab or a click; without this policy the user could not
    // bring the keys to a tile that way.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TFrameModulItemSelect::SetSelected(bool selected)
{
    Selected = selected;
    update();
}

void TFrameModulItemSelect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect picture(0, 0, width(), height() - kCaptionHeight);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a height of 120
    // and a caption of 22 the picture covers rows 0 to 97 and the caption starts at 98.
    const QRect caption(0, picture.bottom() + 1, width(), kCaptionHeight);
    painter.fillRect(rect(), Qt::white);
    const QString thumbnail = gThumbnails ? gThumbnails->GetThumbnail(PicturePath) : QString();
    DrawPictureInRect(painter, picture, 0, false, thumbnail.isEmpty() ? PicturePath : thumbnail, kWhite, true,
                      nullptr, nullptr, nullptr, false, 2, false, 0);
    // an unselected template looks pale
    if (!Selected)
        painter.fillRect(picture, QColor(255, 255, 255, 140));
    painter.fillRect(caption, Selected ? palette().color(QPalette::Highlight) : QColor(Qt::white));
    painter.setPen(Selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::WindowText));
    painter.drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(TileCaption, Qt::ElideRight, caption.width() - 4));
    // the current tile: a frame that shows on the white tile and on its selected caption alike
    if (hasFocus()) {
        // A 3 pixel pen centred 1.5 inside the edge fills the outer three pixels; the 1 pixel line
        // at 3.5 lies directly inside it. The outer colour stands out on white, the inner one on
        // the highlighted caption.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1));
        painter.drawRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5));
    }
}

void TFrameModulItemSelect::mouseReleaseEvent(QMouseEvent *event)
{
    // The toggle comes on release, so pulling the mouse off the tile before letting go leaves the
    // selection alone.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    SetSelected(!Selected);
    if (OnToggled)
        OnToggled();
}

void TFrameModulItemSelect::keyPressEvent(QKeyEvent *event)
{
    // the keyboard's click
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        SetSelected(!Selected);
        if (OnToggled)
            OnToggled();
        return;
    }
    // The base handler ignores the key, which then travels up to the parents, so Escape still
    // reaches the dialog.
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The chooser

TFormListaModulow::TFormListaModulow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormListaModulow>())
{
    ui->setupUi(this);
    connect(ui->SpeedButtonDodajAtr, &QPushButton::clicked, this, &TFormListaModulow::SpeedButtonDodajAtrClick);
    connect(ui->BitBtn7, &QPushButton::clicked, this, &QDialog::reject);
}

TFormListaModulow::~TFormListaModulow() = default;

QStringList TFormListaModulow::TemplateFiles()
{
    QStringList files = gTemplateFiles;
    // what the program folder could not take was written here
    const QDir userFolder(UserTemplateFolder());
    if (userFolder.exists()) {
        for (const QString &name :
             userFolder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            // Whole paths are compared, so a user template that shares only its file name with
            // another one is offered as well.
            const QString path = userFolder.filePath(name);
            if (!files.contains(path))
                files.append(path);
        }
    }
    return files;
}

namespace {

// The module's name as the template gives it on its root element; empty when it gives none.
QString TemplateModuleName(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader reader(&file);
    // only the root element is read, however large the file
    while (!reader.atEnd()) {
        // An XML declaration or comment before the root is another token and is passed over.
        // Malformed XML ends the loop too, as atEnd() turns true on an error, and gives no name.
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (reader.name() != QLatin1String("Template"))
                return QString();
            return TrimText(reader.attributes().value(QLatin1String("Name")).toString());
        }
    }
    return QString();
}

} // namespace

QString TFormListaModulow::TemplateCaption(const QString &path)
{
    // An unreadable file, another root element and a blank Name all come back empty and lead to
    // the caption made from the file name.
    const QString name = TemplateModuleName(path);
    if (!name.isEmpty())
        return name;
    // a template without a name: its file name, without the language prefix and the underscores
    QString caption = CapitalizeFirst(QFileInfo(path).completeBaseName().mid(3, 100), true);
    caption.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Three names spelled without Polish letters get them back: "pl_ksiazki.xml" loses its prefix,
    // becomes "Ksiazki" and ends as "Książki". The whole caption has to match, so this comes after
    // the steps above.
    if (caption == QLatin1String("Ksiazki"))
        caption = QStringLiteral("Książki");
    else if (caption == QLatin1String("Pocztowki"))
        caption = QStringLiteral("Pocztówki");
    else if (caption == QLatin1String("Sprzet"))
        caption = QStringLiteral("Sprzęt");
    return caption;
}

TFrameModulItemSelect *TFormListaModulow::Tile(int position) const
{
    // Looked up by name each time, so no stored pointers can outlive the tiles that BuildTiles
    // deletes.
    return ui->ScrollBox1Contents->findChild<TFrameModulItemSelect *>(kTileName + QString::number(position),
                                                                      Qt::FindDirectChildrenOnly);
}

void TFormListaModulow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BuildTiles();
}

void TFormListaModulow::BuildTiles()
{
    QWidget *content = ui->ScrollBox1Contents;
    // Deleted at once and not with deleteLater: the new tiles reuse the names, and Tile() could
    // otherwise find an old one.
    for (TFrameModulItemSelect *tile : content->findChildren<TFrameModulItemSelect *>(Qt::FindDirectChildrenOnly))
        delete tile;
    Offered = TemplateFiles();

    constexpr int kLeft = 10, kTop = 10, kGapX = 10, kGapY = 10;
    const int boxWidth = ui->ScrollBox1->width();
    int left = kLeft;
    int top = kTop;
    for (int i = 0; i < Offered.size(); ++i) {
        const QString &path = Offered.at(i);
        auto *tile = new TFrameModulItemSelect(content);
        const QFileInfo file(path);
        const QString base = file.path() + QLatin1Char('/') + file.completeBaseName();
        tile->PicturePath = QFileInfo::exists(base + QStringLiteral(".png")) ? base + QStringLiteral(".png")
                                                                             : base + QStringLiteral(".jpg");
        tile->TileCaption = TemplateCaption(path);
        tile->TemplatePath = path;
        tile->setObjectName(kTileName + QString::number(i + 1));
        tile->setToolTip(PlainToolTip(tile->TileCaption));
        // Runs for the user's own toggles only. SetSelected called from code does not come through
        // here, so the tile that Enter picks leaves SelectionTouched as it was.
        tile->OnToggled = [this] {
            SelectionTouched = true;
            UpdateAddButton();
        };
        // The filter sees the arrows before they can travel up to the scroll box, which would
        // scroll instead of moving to the next tile.
        tile->installEventFilter(this);
        tile->move(left, top);
        tile->show();
        left += TFrameModulItemSelect::kWidth + kGapX;
        // Checked after a tile is placed, so even a narrow box gets one per row. With a width of
        // 350 tiles stand at 10, 120 and 230; the next would start at 340 and end at 440, so it
        // wraps.
        if (boxWidth < left + TFrameModulItemSelect::kWidth) {
            top += TFrameModulItemSelect::kHeight + kGapY;
            left = kLeft;
        }
    }
    // When left is back at kLeft the last row was full and top has already moved below it;
    // otherwise the unfinished row is added. At three per row, three tiles give 140 and four give
    // 140 + 130 = 270.
    const int bottom = left == kLeft ? top : top + TFrameModulItemSelect::kHeight + kGapY;
    content->resize(std::max(boxWidth - 4, 0), std::max(bottom, ui->ScrollBox1->viewport()->height()));
    UpdateAddButton();
    // Cleared at each showing, so a dialog closed without adding does not hand over the previous
    // choice.
    ChosenFiles.clear();
    SelectionTouched = false;
    if (TFrameModulItemSelect *first = Tile(1))
        first->setFocus();
}

bool TFormListaModulow::eventFilter(QObject *watched, QEvent *event)
{
    auto *tile = qobject_cast<TFrameModulItemSelect *>(watched);
    if (tile && event->type() == QEvent::KeyPress && TileKeyPress(tile, *static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Counts the tiles that share the first one's y, and so follows the wrapping BuildTiles did. At
// least 1, because TileKeyPress divides by it.
int TFormListaModulow::TilesPerRow() const
{
    int count = 0;
    const TFrameModulItemSelect *first = Tile(1);
    for (const TFrameModulItemSelect *tile = first; tile && tile->y() == first->y(); tile = Tile(count + 1))
        ++count;
    return std::max(count, 1);
}

void TFormListaModulow::MakeCurrent(int position)
{
    TFrameModulItemSelect *tile = Tile(position);
    if (!tile)
        return;
    tile->setFocus(Qt::OtherFocusReason);
    // Setting the focus from code does not scroll the box, so a tile outside the view would become
    // current unseen.
    ui->ScrollBox1->ensureWidgetVisible(tile, 0, 10);
}

bool TFormListaModulow::TileKeyPress(TFrameModulItemSelect *tile, const QKeyEvent &key)
{
    // Arrows and Enter on the numeric pad carry KeypadModifier, so that one is let through; with
    // Shift, Ctrl or Alt the key is left to the tile.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    const int position = tile->objectName().mid(kTileName.size()).toInt();
    const int count = static_cast<int>(Offered.size());
    const int perRow = TilesPerRow();
    switch (key.key()) {
    case Qt::Key_Right:
        MakeCurrent(std::min(position + 1, count));
        return true;
    case Qt::Key_Left:
        MakeCurrent(std::max(position - 1, 1));
        return true;
    // Rows are compared as (position - 1) / perRow. With 7 tiles, 3 per row, tile 5 is in row 1
    // and the last row is 2, so min(8, 7) goes to tile 7; from tile 7 itself nothing moves.
    case Qt::Key_Down:
        // from a column the last row does not reach, down goes to the last tile
        if ((position - 1) / perRow < (count - 1) / perRow)
            MakeCurrent(std::min(position + perRow, count));
        return true;
    case Qt::Key_Up:
        if (position > perRow)
            MakeCurrent(position - perRow);
        return true;
    case Qt::Key_Home:
        MakeCurrent(1);
        return true;
    case Qt::Key_End:
        MakeCurrent(count);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // as in the dictionary choice: with nothing chosen yet, Enter takes the tile it stands on
        if (!SelectionTouched && !ui->SpeedButtonDodajAtr->isEnabled()) {
            tile->SetSelected(true);
            // SetSelected does not run OnToggled. Without this call the button would stay disabled
            // and the click below would not happen.
            UpdateAddButton();
        }
        if (ui->SpeedButtonDodajAtr->isEnabled())
            ui->SpeedButtonDodajAtr->click();
        // Taken even when nothing was added, so that Enter does not go on to a default button of
        // the dialog.
        return true;
    default:
        return false;
    }
}

void TFormListaModulow::UpdateAddButton()
{
    // Counted afresh from the tiles each time, so the number cannot drift from what they show.
    int count = 0;
    for (int i = 1; i <= Offered.size(); ++i) {
        if (const TFrameModulItemSelect *tile = Tile(i); tile && tile->IsSelected())
            ++count;
    }
    ui->SpeedButtonDodajAtr->setEnabled(count > 0);
    ui->SpeedButtonDodajAtr->setText(count > 0 ? QStringLiteral("Dodaj wybrane zbiory (%1)").arg(count)
                                               : QStringLiteral("Dodaj wybrane zbiory"));
}

void TFormListaModulow::SpeedButtonDodajAtrClick()
{
    ChosenFiles.clear();
    for (int i = 1; i <= Offered.size(); ++i) {
        if (const TFrameModulItemSelect *tile = Tile(i); tile && tile->IsSelected())
            ChosenFiles.append(tile->TemplatePath);
    }
    // Closes the dialog, so the paths have to be gathered before it.
    accept();
}
