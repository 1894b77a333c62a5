// The record window's editors: one per attribute of the object's module, placed row by row on
// the general page, with group boxes, dictionary buttons and the currency combos of prices.
#include "editors/MonetyFormularz.h"

#include "ui_MonetyFormularz.h"

#include "core/Funkcjegeo.h"
#include "editors/LookupComboBox.h"
#include "editors/WalidatorLiczby.h"
#include "widgets/PlainText.h"
#include "widgets/URysowanie.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

namespace {

// Pasted text loses blank lines and the blanks around each line; the clipboard stays as it was.
class TMemoEditor : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Pasted text is rebuilt line by line: "  a \r\n\r\nb" becomes "a\nb\n". Each kept line gets a
    // newline, the last one too, so after a paste the cursor stands on a fresh line.
    void insertFromMimeData(const QMimeData *source) override
    {
        // Content without text goes to the base class as it is, since there are no lines to tidy.
        if (!source || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QString cleaned;
        const QStringList lines = source->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString &line : lines) {
            const QString trimmed = TrimText(line);
            if (!trimmed.isEmpty())
                cleaned += trimmed + QLatin1Char('\n');
        }
        // This goes through insertPlainText, so the text lands at the cursor, replaces a selection
        // and can be undone like an ordinary paste.
        insertPlainText(cleaned);
    }
};

// Editors inherit the page's font and colours; only those that differ are set on their own.
void SetBackground(QWidget *widget, TColor colour)
{
    const QColor wanted = MakeGdiColor(colour, 255);
    // A widget given its own palette entry stops following its parent for that role, so nothing is
    // set when the inherited Base already matches. The test looks at Base alone; Button is set
    // together with it below.
    if (widget->palette().color(QPalette::Base) == wanted)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, wanted);
    palette.setColor(QPalette::Button, wanted);
    widget->setPalette(palette);
}

void SetFontSize(QWidget *widget, int points)
{
    // pointSize() is -1 for a font sized in pixels, so such a font never matches here and is given
    // a point size.
    if (widget->font().pointSize() == points)
        return;
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

// The range is wider than the fields in use: BuildEditors splits the id into a box (tens) and a
// field (units) and passes over units above 3, so 34 is a fixed page id without a control of its
// own there.
bool IsFixedPageId(int id)
{
    return id >= 20 && id <= 49;
}

} // namespace

// Wires the fixed controls, whose ids follow one scheme: units 0 and 3 are lookup combos, 1 is a
// price with its currency combo, 2 is a date. Run it once per window: the handlers are lambdas,
// which Qt can't recognise as duplicates, so a second run would call ZmianaNazwiska twice for each
// change. The looked-up controls are used without a null test, so the form must hold each of these
// names.
void TFormDMonety::SetUpFixedPage()
{
    for (int id : {20, 23, 30, 33, 40, 43}) {
        auto *combo = findChild<TLookupComboBox *>(QStringLiteral("ATR_%1").arg(id));
        combo->setProperty("attrId", id);
        combo->BeforePopup = [this](TLookupComboBox *box) { LadujPola(box); };
        // editTextChanged covers both typing and a choice from the list, as either changes the
        // text of the line edit.
        connect(combo, &QComboBox::editTextChanged, this, [this] { ZmianaNazwiska(); });
        // Needed besides the text signal: an item carrying a string as its data has a whole value
        // behind its label, and the choice must put that value into the field.
        WatchLookupChoice(combo);
        GuardWheel(combo);
    }
    for (int id : {21, 31, 41}) {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("ATR_%1").arg(id));
        edit->setProperty("editType", QStringLiteral("PRICE"));
        // The edit is the validator's parent, so both are freed together. With a validator set, Qt
        // emits editingFinished only once the input is acceptable, so PriceEditExit is not called
        // for a half-typed number.
        edit->setValidator(TWalidatorLiczby::ForType(QStringLiteral("PRICE"), edit));
        connect(edit, &QLineEdit::textChanged, this, [this] { ZmianaNazwiska(); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { PriceEditExit(edit); });
        // Here the suffix follows the number (ATR_21_W), while the currency combos made in
        // CreateTextEditor are named the other way round (ATR_W_ and the id). Code that looks a
        // combo up by name must use the right form.
        auto *currency = findChild<QComboBox *>(QStringLiteral("ATR_%1_W").arg(id));
        connect(currency, &QComboBox::currentIndexChanged, this, [this] { ZmianaNazwiska(); });
        GuardWheel(currency);
    }
    for (int id : {22, 32, 42}) {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("ATR_%1").arg(id));
        edit->setProperty("editType", QStringLiteral("DATE"));
        connect(edit, &QLineEdit::textChanged, this, [this] { ZmianaNazwiska(); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { DateEditExit(edit); });
    }
}

void TFormDMonety::ApplyFixedColours()
{
    for (int id : {20, 21, 22, 23, 30, 31, 32, 33, 40, 41, 42, 43}) {
        if (QWidget *control = findChild<QWidget *>(QStringLiteral("ATR_%1").arg(id)))
            SetBackground(control, EditableColour);
    }
    SetBackground(ui->ListViewPlikiDodatkowe, EditableColour);
    for (QComboBox *currency : {ui->ATR_21_W, ui->ATR_31_W, ui->ATR_41_W}) {
        // Choosing index 0 would otherwise emit currentIndexChanged and reach ZmianaNazwiska,
        // though the user changed nothing. The blocker lasts for one pass of the loop.
        const QSignalBlocker quiet(currency);
        currency->setItemText(0, gHomeCurrency);
        currency->setCurrentIndex(0);
    }
    SetBackground(ui->AdvEditKWDaneOsoby, ReadOnlyColour);
    SetBackground(ui->AdvEditKWDaneOsobyID, ReadOnlyColour);
}

// Lays out the general page for the current object's module. The editors belong to the module, not
// to the object, so they are rebuilt only when the module code differs from that of the last
// build. Without an object the code is empty; if no module is found for the code, no rows are made
// and the page gets just its bottom spacer.
void TFormDMonety::BuildEditors()
{
    QScrollArea *scrollBox = ui->ScrollBoxCont;
    QWidget *content = ui->ScrollBoxContContents;
    const QString code = CurrentObject ? CurrentObject->KOD : QString();
    if (EditorsModuleCode == code) {
        scrollBox->verticalScrollBar()->setValue(0);
        // every object starts on the general page with the name, whatever page was used last
        ui->PageControl1->setCurrentWidget(ui->TabSheetAtrList);
        if (NameEditor && NameEditor->isEnabled())
            NameEditor->setFocus(Qt::OtherFocusReason);
        return;
    }
    EditorsModuleCode = code;
    // Stays null if the module has no name attribute with an editor, hence the null tests before
    // the focus is set.
    NameEditor = nullptr;
    // The page is hidden while its rows change, so the user doesn't see it half built. Its width
    // stays valid while hidden and is used below.
    scrollBox->hide();
    // every definition loses its editor before the editors go, so none points at a freed one
    if (gCatalogue) {
        for (const auto &module : gCatalogue->Modules) {
            for (const auto &attr : module->Attributes)
                attr->EditorControl = nullptr;
        }
    }
    for (QObject *child : content->children()) {
        if (child->isWidgetType())
            delete child;
    }

    EditorFontSize = 10;
    LabelFontSize = 10;
    // LayoutY is the top of the next row, in the content's coordinates. Each Create function
    // places its control there and moves LayoutY past it, so the order of the calls is the order
    // on the page.
    LayoutY = 0;
    LeftMargin = 20;
    RowGap = 4;
    FieldWidth = scrollBox->width() - 20 - 70;
    SetFontSize(content, EditorFontSize);
    SetBackground(content, EditableColour);
    QGroupBox *openBox = nullptr;
    QString currentGroup;
    // Gives the open box its final height once its rows are known, and does nothing when no box is
    // open. With a box at y 100, LayoutY 200 and RowGap 4, the height is 200 + 8 - 100 = 108, the
    // box ends at 208 and the next row starts at 220.
    const auto closeBox = [&] {
        if (!openBox)
            return;
        openBox->resize(openBox->width(), LayoutY + 2 * RowGap - openBox->y());
        LayoutY = openBox->geometry().bottom() + 1 + 3 * RowGap;
        openBox = nullptr;
    };

    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(code) : nullptr;
    if (module) {
        for (const auto &attrOwner : module->Attributes) {
            TOpisAtr &attr = *attrOwner;
            attr.EditorControl = nullptr;
            const int id = attr.ID;
            if (id == 6 || id == 7 || id == 8 || id == 9 || id == FixedAttr::Ocena)
                continue;
            // Countable 0 leaves the quantity row out; with Countable 1 the row is there and
            // starts at "1" (below).
            if (id == FixedAttr::Ilosc && module->Countable == 0)
                continue;
            // These attributes already have controls in the form and only lend them their texts.
            // Id 32 gives box 3, field 2 and sets LabelATR_32; id 30 is field 0, so its group also
            // becomes the title of box 3. EditorControl stays null for them here.
            if (IsFixedPageId(id)) {
                const int box = id / 10;
                const int field = id % 10;
                if (field > 3)
                    continue;
                if (field == 0) {
                    QGroupBox *group = box == 2 ? ui->AdvGroupBoxWycena : box == 3 ? ui->AdvGroupBoxNabycie : ui->AdvGroupBoxSprzedaz;
                    group->setTitle(QLatin1Char(' ') + attr.Group + QLatin1Char(' '));
                }
                if (auto *label = findChild<QLabel *>(QStringLiteral("LabelATR_%1").arg(id)))
                    label->setText(attr.Name);
                continue;
            }
            // Attributes passed over up to this point leave currentGroup alone, so one lying
            // between two of the same group doesn't split their box.
            if (attr.InRecordForm != 1)
                continue;
            // A box holds a run of neighbouring attributes with the same group. Groups A, A, none,
            // A give a box with two rows, a bare row, then a second box A. The old box must be
            // closed before the new one is made, because closing moves LayoutY.
            if (attr.Group.isEmpty() || attr.Group != currentGroup)
                closeBox();
            if (!attr.Group.isEmpty() && attr.Group != currentGroup) {
                openBox = CreateGroupBox(attr.Group, FieldWidth + kDictionaryButtonWidth + kNumberEditorWidth * 2 / 10);
                // The box is a sibling of the editors it frames, not their parent. It goes to the
                // bottom of the stack so that it can't cover them, and the editors keep the
                // content's coordinates.
                openBox->lower();
            }
            currentGroup = attr.Group;

            const QString name = QStringLiteral("ATR_%1").arg(id);
            QWidget *editor = nullptr;
            // The order of the tests decides: a memo stays a memo even when it has a lookup, and a
            // lookup wins over yes/no and over the attribute's type.
            if (attr.IsMemo()) {
                // A third of the template height per line: MemoNumLines 3 gives about the template
                // height, 6 about twice that. The division comes first and drops any remainder.
                const int height = attr.MemoNumLines * (kMemoTemplateHeight / 3);
                editor = CreateMemoEditor(name, attr.Name, QString(), height, FieldWidth - kLabelColumn, true, kLabelColumn);
            } else if (attr.Lookup) {
                auto *combo = CreateComboEditor(name, attr.Name, QString(), FieldWidth - kLabelColumn, true, kLabelColumn, true);
                combo->setProperty("attrId", id);
                editor = combo;
            } else if (attr.IsYesNo()) {
                editor = CreateCheckEditor(name, attr.Name, FieldWidth - kLabelColumn, true, kLabelColumn);
            } else {
                editor = CreateTextEditor(attr, name, attr.Name, QString(), FieldWidth - kLabelColumn, true, kLabelColumn);
                bool editable = true;
                if (id == FixedAttr::ID)
                    editable = gAllowEditID;
                else if (id == FixedAttr::DataWprowadzenia)
                    editable = gAllowEditDatWpr;
                else if (id == FixedAttr::DataModyfikacji)
                    editable = gAllowEditDataMod;
                if (!editable) {
                    // The cast holds because CreateTextEditor returns a QLineEdit in each case.
                    static_cast<QLineEdit *>(editor)->setReadOnly(true);
                    SetBackground(editor, ReadOnlyColour);
                }
            }
            // The date and the quantity may be a line edit or, when the attribute has a lookup, a
            // combo, so both kinds get the same starting values. The change signals are connected
            // by now, so filling in a value here calls ZmianaNazwiska during the build.
            if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
                if (id == FixedAttr::DataWprowadzenia && IsNew && edit->text().isEmpty())
                    edit->setText(TodayDateText());
                if (id == FixedAttr::Ilosc && module->Countable == 1)
                    edit->setText(QStringLiteral("1"));
            } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
                if (id == FixedAttr::DataWprowadzenia && IsNew && combo->currentText().isEmpty())
                    combo->setEditText(TodayDateText());
                if (id == FixedAttr::Ilosc && module->Countable == 1)
                    combo->setEditText(QStringLiteral("1"));
            }
            attr.EditorControl = editor;
            if (id == FixedAttr::Nazwa)
                NameEditor = editor;
            if (attr.Dictionary) {
                QWidget *button = CreateDictionaryButton(attr.Name, id, editor);
                if (openBox) {
                    // The button was placed in the content's coordinates and now moves into the
                    // box: a button at (600, 150) with the box at (20, 100) goes to (580, 50).
                    // setParent hides a widget, so it must be shown again.
                    const QPoint at = button->pos() - openBox->pos();
                    button->setParent(openBox);
                    button->move(at);
                    button->show();
                    button->raise();
                }
            }
        }
    }
    // The last group has no following attribute to close it. This must come before the spacer,
    // which starts where the box ends.
    closeBox();
    AddBottomSpacer();
    // The rows are placed by hand, so the content's height is set by hand too, from the final
    // LayoutY; the scroll range follows from it.
    content->resize(scrollBox->viewport()->width(), LayoutY);
    scrollBox->verticalScrollBar()->setValue(0);
    scrollBox->show();
    ui->PageControl1->setCurrentWidget(ui->TabSheetAtrList);
    if (NameEditor && NameEditor->isEnabled())
        NameEditor->setFocus(Qt::OtherFocusReason);
}

QGroupBox *TFormDMonety::CreateGroupBox(const QString &caption, int width)
{
    auto *box = new QGroupBox(QStringLiteral("  ") + caption + QStringLiteral("  "), ui->ScrollBoxContContents);
    // The height of 50 is provisional; closeBox in BuildEditors sets the real one. LayoutY then
    // moves below the title, so that the first row doesn't run into it.
    box->setGeometry(LeftMargin, LayoutY, width, 50);
    box->show();
    LayoutY = box->y() + box->fontMetrics().height() + 2 * RowGap;
    return box;
}

namespace {

// A label at the left of a row, its text ending the label column, centred on the editor.
QLabel *AddRowLabel(QWidget *content, const QString &text, const QString &editorName, int left, int width, int fontSize)
{
    auto *label = new QLabel(text, content);
    // FieldCaption finds a field's caption by this name, "Label" followed by the editor's object
    // name. Changing the pattern in one place alone would make it fall back to the bare object
    // name.
    label->setObjectName(QStringLiteral("Label") + editorName);
    // Attribute names come from the catalogue; as plain text, one that looks like markup is shown
    // as written.
    label->setTextFormat(Qt::PlainText);
    SetFontSize(label, fontSize);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setToolTip(PlainToolTip(text));
    // The y of 0 is a placeholder: the editor's height isn't known yet, and CentreLabelOn sets the
    // real position afterwards.
    label->move(left, 0);
    label->resize(width, label->sizeHint().height());
    label->show();
    return label;
}

void CentreLabelOn(QLabel *label, const QWidget *editor)
{
    // An editor at y 100 with height 30 and a label of height 16 put the label at 100 + 14 / 2 =
    // 107.
    label->move(label->x(), editor->y() + (editor->height() - label->height()) / 2);
}

} // namespace

// Makes one row: a caption, a line edit and, for a price, a currency combo beside it. The
// attribute's type picks the width, the alignment, the validator and the handler run on leaving
// the field.
QWidget *TFormDMonety::CreateTextEditor(const TOpisAtr &attr, const QString &name, const QString &label,
                                        const QString &text, int width, bool labelLeft, int leftOffset)
{
    QWidget *content = ui->ScrollBoxContContents;
    QLabel *caption = AddRowLabel(content, label, name, LeftMargin, leftOffset - kLabelMargin, LabelFontSize);
    auto *edit = new QLineEdit(content);
    KeepWholeText(edit);
    edit->setObjectName(name);
    SetFontSize(edit, EditorFontSize);
    SetBackground(edit, EditableColour);
    edit->setProperty("editType", attr.Type);
    int editWidth = width;
    if (attr.IsReal() || attr.IsPrice() || attr.IsInteger() || attr.IsDate()) {
        editWidth = kNumberEditorWidth;
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    const int top = LayoutY;
    edit->setGeometry(LeftMargin + (labelLeft ? leftOffset : 0), top, editWidth, edit->sizeHint().height());
    if (attr.IsInteger() || attr.IsReal()) {
        const bool integer = attr.IsInteger();
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, integer] { AdvEditWzorExit(edit, integer); });
    }
    // ForType may give null for a type without a validator; the field then takes free text.
    if (QValidator *validator = TWalidatorLiczby::ForType(attr.Type, edit))
        edit->setValidator(validator);
    if (attr.IsDate())
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { DateEditExit(edit); });
    if (attr.IsPrice())
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { PriceEditExit(edit); });
    // A price field ignores the text passed in and starts empty.
    if (!attr.IsPrice())
        edit->setText(text);
    if (attr.IsComplex()) {
        edit->setReadOnly(true);
        SetBackground(edit, ReadOnlyColour);
    }
    // Connected after the starting text is set, so that text doesn't count as a change.
    connect(edit, &QLineEdit::textChanged, this, [this] { ZmianaNazwiska(); });
    edit->show();
    CentreLabelOn(caption, edit);
    if (attr.IsPrice()) {
        LayoutY = top;
        // CreateComboEditor puts the combo at the left margin on this row and moves LayoutY; the
        // combo is then shifted to the right of the edit, leaving a gap of two pixels. The empty
        // label means no caption is made.
        QComboBox *currency = CreateComboEditor(QStringLiteral("ATR_W_%1").arg(attr.ID), QString(), QString(),
                                                kCurrencyComboWidth, false, 0, false);
        for (int i = 0; i < ui->ATR_31_W->count(); ++i)
            currency->addItem(i == 0 ? gHomeCurrency : ui->ATR_31_W->itemText(i));
        currency->setCurrentIndex(0);
        currency->move(edit->geometry().right() + 1 + 2, top);
        currency->setProperty("attrId", -1);
        // Connected last, because adding the first item and choosing index 0 would otherwise
        // report a change.
        connect(currency, &QComboBox::currentIndexChanged, this, [this] { ZmianaNazwiska(); });
    }
    // The taller control sets the row height. With top 100, RowGap 4, an edit of 24 and a combo of
    // 28, the combo has already moved LayoutY to 132; the edit alone would give 128, so 132 stays.
    LayoutY = std::max(LayoutY, top + edit->height() + RowGap);
    return edit;
}

// With lookup set, the combo is editable and reports its text changes itself. Without it the combo
// is plain: the text argument is unused, and the caller adds the items and connects the signals.
QComboBox *TFormDMonety::CreateComboEditor(const QString &name, const QString &label, const QString &text,
                                           int width, bool labelLeft, int leftOffset, bool lookup)
{
    QWidget *content = ui->ScrollBoxContContents;
    QComboBox *combo = nullptr;
    if (lookup) {
        auto *box = new TLookupComboBox(content);
        KeepWholeText(box->lineEdit());
        box->BeforePopup = [this](TLookupComboBox *target) { LadujPola(target); };
        // Without this, pressing Enter would add the typed text to the list as a new item.
        box->setInsertPolicy(QComboBox::NoInsert);
        combo = box;
        connect(combo, &QComboBox::editTextChanged, this, [this] { ZmianaNazwiska(); });
        WatchLookupChoice(combo);
    } else {
        combo = new QComboBox(content);
    }
    combo->setObjectName(name);
    SetFontSize(combo, EditorFontSize);
    SetBackground(combo, EditableColour);
    combo->setGeometry(LeftMargin + (labelLeft ? leftOffset : 0), LayoutY, width, combo->sizeHint().height());
    if (lookup)
        combo->setEditText(text);
    GuardWheel(combo);
    combo->show();
    if (!label.isEmpty())
        CentreLabelOn(AddRowLabel(content, label, name, LeftMargin, leftOffset - kLabelMargin, LabelFontSize), combo);
    LayoutY = combo->geometry().bottom() + 1 + RowGap;
    return combo;
}

// The width and label side are unnamed because they have no effect here: the caption is the check
// box's own text, so the row needs no separate label.
QWidget *TFormDMonety::CreateCheckEditor(const QString &name, const QString &caption, int, bool, int leftOffset)
{
    auto *check = new QCheckBox(caption, ui->ScrollBoxContContents);
    check->setObjectName(name);
    SetFontSize(check, EditorFontSize);
    check->setTristate(true);
    // The third state stands for "neither yes nor no" until a value is set. It is set before the
    // signal is connected, so it doesn't count as a change.
    check->setCheckState(Qt::PartiallyChecked);
    check->move(LeftMargin + leftOffset, LayoutY);
    check->resize(check->sizeHint());
    connect(check, &QCheckBox::stateChanged, this, [this] { ZmianaNazwiska(); });
    check->show();
    LayoutY = check->geometry().bottom() + 1 + RowGap;
    return check;
}

QWidget *TFormDMonety::CreateMemoEditor(const QString &name, const QString &label, const QString &text,
                                        int height, int width, bool labelLeft, int leftOffset)
{
    QWidget *content = ui->ScrollBoxContContents;
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, content);
        caption->setObjectName(QStringLiteral("Label") + name);
        caption->setTextFormat(Qt::PlainText);
        SetFontSize(caption, LabelFontSize);
        caption->setToolTip(PlainToolTip(label));
        if (labelLeft) {
            caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
            // A memo is several lines high, so its caption lines up with the first line instead of
            // the middle, three pixels down.
            caption->setGeometry(LeftMargin, LayoutY + 3, leftOffset - kLabelMargin, caption->sizeHint().height());
        } else {
            caption->move(LeftMargin, LayoutY);
            caption->resize(caption->sizeHint());
            // With the caption above, the memo starts below it, so LayoutY moves first.
            LayoutY += caption->height();
        }
        caption->show();
    }
    auto *memo = new TMemoEditor(content);
    memo->setObjectName(name);
    SetFontSize(memo, EditorFontSize);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab goes on to the next field, as in the other editors, instead of putting a tab into the
    // text.
    memo->setTabChangesFocus(true);
    SetBackground(memo, EditableColour);
    memo->setGeometry(LeftMargin + (labelLeft ? leftOffset : 0), LayoutY, width, height);
    memo->setPlainText(text);
    connect(memo, &QPlainTextEdit::textChanged, this, [this] { ZmianaNazwiska(); });
    memo->show();
    LayoutY += height + RowGap;
    return memo;
}

// Needs the editor in its final place, as the button takes its position and height from it. The
// button is made in the content's coordinates; BuildEditors moves it into a group box if one is
// open.
QWidget *TFormDMonety::CreateDictionaryButton(const QString &attrName, int attrId, QWidget *editor)
{
    auto *button = new QPushButton(QStringLiteral("…"), ui->ScrollBoxContContents);
    button->setObjectName(QStringLiteral("Slownik_%1").arg(attrId));
    // In a dialog a push button is auto-default, so Enter pressed in a field could open the
    // dictionary.
    button->setAutoDefault(false);
    // A click leaves the focus in the field, so it doesn't set off the field's editingFinished
    // handlers.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(editor->x() + editor->width() + kDictionaryButtonWidth / 10, editor->y(),
                        kDictionaryButtonWidth, editor->height());
    button->setProperty("attrId", attrId);
    connect(button, &QPushButton::clicked, this, [this, attrId] { ObslugaSlownika(attrId); });
    // the button stays out of the Tab order; the field itself opens the dictionary by key
    editor->setProperty("dictionaryAttrId", attrId);
    editor->installEventFilter(this);
    // In an editable combo the keyboard focus is in the inner line edit, so that one needs the
    // property and the filter as well. ShowCutValue may install the same filter on it; Qt keeps
    // just one entry for it, so events aren't handled twice.
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit()) {
        combo->lineEdit()->setProperty("dictionaryAttrId", attrId);
        combo->lineEdit()->installEventFilter(this);
    }
    button->setToolTip(PlainToolTip(QStringLiteral("Słownik: ") + attrName + QStringLiteral(" (F4)")));
    button->show();
    button->raise();
    return button;
}

// Leaves an empty row under the last editor. It must run before the content is resized, since it
// adds to LayoutY.
void TFormDMonety::AddBottomSpacer()
{
    auto *spacer = new QLabel(QStringLiteral(" "), ui->ScrollBoxContContents);
    spacer->setObjectName(QStringLiteral("BottomSpacer"));
    spacer->move(LeftMargin, LayoutY);
    spacer->resize(spacer->sizeHint());
    spacer->show();
    LayoutY += spacer->height() + RowGap;
}
