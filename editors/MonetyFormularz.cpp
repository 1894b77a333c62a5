// The record window: construction, activation, keys and the mouse wheel.
#include "editors/MonetyFormularz.h"

#include "ui_MonetyFormularz.h"

#include "core/Funkcjegeo.h"
#include "widgets/DialogKeys.h"
#include "widgets/PlainText.h"
#include "widgets/URysowanie.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QWheelEvent>

TFormDMonety *FormDMonety = nullptr;

namespace {

// No module code is this long or has blanks in it.
const QString kNoModulePlaceholder = QStringLiteral("<< edytory nie zostały jeszcze zbudowane >>.");

// The standard info-background colour (clInfoBk) as the settings store system colours.
constexpr TColor kInfoBackground = TColor(0xFF000018);

} // namespace

TFormDMonety::TFormDMonety(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormDMonety>())
{
    ui->setupUi(this);
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        KeepWholeText(edit);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(956, 621);
    BuildOnActivate = true;
    MarkSize = 24;
    SlotWidth = ui->PaintBoxOcena->minimumWidth() / 10;
    MarkSize = SlotWidth - 3;
    RatingLeft = 0;
    EditableColour = kInfoBackground;
    ReadOnlyColour = TColor(0xF2F2F2);
    EditorsModuleCode = kNoModulePlaceholder;
    NameEditor = nullptr;

    QFont title = ui->PanelTytul->font();
    title.setPixelSize(13);
    title.setBold(true);
    ui->PanelTytul->setFont(title);
    QPalette strip = ui->Panel1Tytul->palette();
    strip.setColor(QPalette::Window, MakeGdiColor(kInfoBackground, 255));
    ui->Panel1Tytul->setPalette(strip);

    // the transactions and collections pages are not part of this build
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->Transakcje), false);
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabSheetKolekcje), false);
    ui->PageControl1->setCurrentWidget(ui->TabSheetAtrList);

    ui->BitBtnZapisz->setEnabled(false);
    ui->BitBtnWyczysc->setEnabled(false);
    // no default button: Enter from a field moves on, and only a focused button takes it
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(ui->BitBtnZapisz, &QPushButton::clicked, this, [this] { ZapiszDane(); });
    connect(ui->BitBtn7, &QPushButton::clicked, this, &TFormDMonety::reject);
    connect(ui->BitBtnWyczysc, &QPushButton::clicked, this, &TFormDMonety::BitBtnWyczyscClick);
    connect(ui->SpeedButtonPrev, &QPushButton::clicked, this, &TFormDMonety::SpeedButtonPrevClick);
    connect(ui->SpeedButtonNext, &QPushButton::clicked, this, &TFormDMonety::SpeedButtonNextClick);

    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    // Ctrl+Tab turns the pages from any field: lists and memos would keep the key to themselves
    const auto turnPage = [this](int step) {
        QTabWidget *pages = ui->PageControl1;
        const int count = pages->count();
        for (int i = 1; i < count; ++i) {
            const int index = ((pages->currentIndex() + step * i) % count + count) % count;
            if (pages->isTabVisible(index) && pages->isTabEnabled(index)) {
                pages->setCurrentIndex(index);
                return;
            }
        }
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this, [turnPage] { turnPage(1); });
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [turnPage] { turnPage(-1); });
    ui->ScrollBoxCont->viewport()->installEventFilter(this);
    ui->ScrollBoxCont->verticalScrollBar()->setSingleStep(kWheelStep);
    SetUpFixedPage();
    SetUpMediaLists();
    SetUpPictureCommands();
    SetUpSideCommands();
}

TFormDMonety::~TFormDMonety()
{
    // the built editors go with the window; no definition may keep pointing at them
    if (gCatalogue) {
        for (const auto &module : gCatalogue->Modules) {
            for (const auto &attr : module->Attributes)
                attr->EditorControl = nullptr;
        }
    }
}

QString TFormDMonety::ModuleTitle() const
{
    return windowTitle();
}

void TFormDMonety::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // built here rather than on activation: no window manager need ever activate the window
    if (!event->spontaneous())
        FormActivate();
}

void TFormDMonety::FormActivate()
{
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabSheetPamiatki), IsGenealogyEdition());
    if (!BuildOnActivate)
        return;
    BuildEditors();
    ApplyFixedColours();
    FillFromObject();
    BuildOnActivate = false;
    SetChanged(false);
    Loading = false;
    ZmianaNazwiska();
    SetChanged(false);
    RememberShownValues();
}

void TFormDMonety::SetChanged(bool changed)
{
    RecordChanged = changed;
    ui->BitBtnZapisz->setEnabled(changed);
    ui->BitBtnWyczysc->setEnabled(changed);
}

void TFormDMonety::reject()
{
    if (FormClose())
        QDialog::reject();
}

void TFormDMonety::keyPressEvent(QKeyEvent *event)
{
    // only keys the focused control leaves get here, and a focused button has taken Enter itself
    // (widgets/DialogKeys): from a field Enter moves on as Tab does, but a memo is not left by it
    if (IsEnterKey(*event)) {
        if (!qobject_cast<QPlainTextEdit *>(focusWidget()))
            focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormDMonety::ScrollEditors(int notches)
{
    QScrollBar *bar = ui->ScrollBoxCont->verticalScrollBar();
    bar->setValue(std::max(0, bar->value() - notches * kWheelStep));
}

void TFormDMonety::wheelEvent(QWheelEvent *event)
{
    // over the left part of the middle panel the wheel scrolls the editors
    const QPoint at = ui->Panel6->mapFrom(this, event->position().toPoint());
    if (at.y() > 0 && at.y() < ui->Panel6->height() && at.x() < ui->PageControl1->width()
        && ui->PageControl1->currentWidget() == ui->TabSheetAtrList) {
        ScrollEditors(event->angleDelta().y() / 120);
        event->accept();
        return;
    }
    QDialog::wheelEvent(event);
}

void TFormDMonety::GuardWheel(QWidget *editor)
{
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->installEventFilter(this);
}

QWidget *TFormDMonety::FirstFieldOf(QWidget *page) const
{
    if (page == ui->TabSheetAtrList && NameEditor && NameEditor->isEnabled())
        return NameEditor;
    for (QWidget *next = page->nextInFocusChain(); next && next != page; next = next->nextInFocusChain()) {
        if (!page->isAncestorOf(next))
            continue;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(page) && next->isEnabled() && !next->focusProxy())
            return next;
    }
    return nullptr;
}

void TFormDMonety::PageChanged()
{
    // arrowing along the tabs keeps the keyboard on the tabs
    QWidget *focus = focusWidget();
    if (focus && focus == ui->PageControl1->tabBar() && focus->hasFocus())
        return;
    if (QWidget *field = FirstFieldOf(ui->PageControl1->currentWidget()))
        field->setFocus(Qt::TabFocusReason);
}

void TFormDMonety::FocusEditor(QWidget *editor)
{
    for (int i = 0; i < ui->PageControl1->count(); ++i) {
        QWidget *page = ui->PageControl1->widget(i);
        if (page->isAncestorOf(editor)) {
            ui->PageControl1->setCurrentWidget(page);
            break;
        }
    }
    ui->ScrollBoxCont->ensureWidgetVisible(editor);
    editor->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->selectAll();
}

bool TFormDMonety::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // F4 (or Alt+Down where the field has no list of its own) opens the field's dictionary
        const auto *key = static_cast<QKeyEvent *>(event);
        const QVariant attrId = watched->property("dictionaryAttrId");
        if (attrId.isValid()) {
            const bool f4 = key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier;
            const bool altDown = key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier
                                 && !qobject_cast<QComboBox *>(watched);
            if (f4 || altDown) {
                ObslugaSlownika(attrId.toInt());
                return true;
            }
        }
    }
    if (QWidget *field = CutFieldOfTarget(watched)) {
        if (AsksForWholeValue(event)) {
            EditWholeValue(field);
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            ShowCutFieldMenu(field, static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
    }
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (watched == ui->ScrollBoxCont->viewport()) {
            ScrollEditors(wheel->angleDelta().y() / 120);
            return true;
        }
        // a combo without the focus keeps its value: the wheel scrolls the page instead
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && !widget->hasFocus()) {
            if (ui->ScrollBoxContContents->isAncestorOf(widget))
                ScrollEditors(wheel->angleDelta().y() / 120);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
