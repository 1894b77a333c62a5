// The record window's fields with a value longer than they can show. A line edit lays its whole
// text out whenever it paints, and a memo the whole paragraph it shows: a value of megabytes would
// keep the window busy for minutes. Such a field shows the beginning of its value, marked as cut,
// and keeps the whole value as it stands, so that a save leaves it exactly as it was; the whole
// value opens in a window of its own (F2, a double click, typing, or the field's menu).
#include "editors/MonetyFormularz.h"

#include "core/ShownText.h"
#include "editors/MonetyFormularzCalaWartosc.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// Properties of a cut field: its whole value, and its own read-only state and tooltip.
const char *const kCutValue = "cutValue";
const char *const kOwnReadOnly = "cutOwnReadOnly";
const char *const kOwnToolTip = "cutOwnToolTip";
const char *const kWatched = "cutWatched";

bool IsReadOnly(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->isReadOnly();
    return true;
}

void SetReadOnly(QWidget *field, bool readOnly)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setReadOnly(readOnly);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->setReadOnly(readOnly);
}

// The beginning of a memo's value as the memo shows lines.
QString MemoLines(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QString CutText(const QWidget *field, const QString &value)
{
    const QString shown = ShownText(value, TFormDMonety::ShownLimit(field));
    return qobject_cast<const QPlainTextEdit *>(field) ? MemoLines(shown) : shown;
}

} // namespace

QWidget *TFormDMonety::TextFieldOf(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (qobject_cast<QLineEdit *>(editor) || qobject_cast<QPlainTextEdit *>(editor))
        return editor;
    return nullptr;
}

qsizetype TFormDMonety::ShownLimit(const QWidget *field)
{
    return qobject_cast<const QPlainTextEdit *>(field) ? kShownTextLimit : kShownLineLimit;
}

std::optional<QString> TFormDMonety::CutValue(const QWidget *field)
{
    const QVariant whole = field ? field->property(kCutValue) : QVariant();
    if (!whole.isValid())
        return std::nullopt;
    return whole.toString();
}

void TFormDMonety::ShowCutValue(QWidget *field, const QString &value)
{
    if (!field->property(kCutValue).isValid()) {
        field->setProperty(kOwnReadOnly, IsReadOnly(field));
        field->setProperty(kOwnToolTip, field->toolTip());
    }
    if (!field->property(kWatched).toBool()) {
        field->setProperty(kWatched, true);
        field->installEventFilter(this);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
            memo->viewport()->installEventFilter(this);
        // a text put in by other means (a choice from the field's list) is the value from then on
        if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) {
                const std::optional<QString> whole = CutValue(edit);
                if (whole && text != CutText(edit, *whole))
                    EndCutValue(edit);
            });
        }
    }
    // the whole value first: the text shown next is its cut form, no change of it
    field->setProperty(kCutValue, value);
    SetReadOnly(field, true);
    const QString shown = CutText(field, value);
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setText(shown);
        // selected from its end back to its start: the field shows the beginning, also when the
        // keyboard comes to it (a field without a selection would select all, its end in view)
        edit->setSelection(int(shown.size()), -int(shown.size()));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        memo->setPlainText(shown);
    }
    const bool ownReadOnly = field->property(kOwnReadOnly).toBool();
    field->setToolTip(QStringLiteral("Pole pokazuje początek wartości, która ma ") + CharacterCountText(value.size())
                      + (ownReadOnly ? QStringLiteral(".\nCałą wartość pokazuje klawisz F2 lub dwuklik.")
                                     : QStringLiteral(".\nCałą wartość do zmiany otwiera klawisz F2, dwuklik lub pisanie w polu.")));
}

void TFormDMonety::EndCutValue(QWidget *field)
{
    if (!field || !field->property(kCutValue).isValid())
        return;
    field->setProperty(kCutValue, QVariant());
    SetReadOnly(field, field->property(kOwnReadOnly).toBool());
    field->setToolTip(field->property(kOwnToolTip).toString());
}

QString TFormDMonety::FieldCaption(const QWidget *field) const
{
    const QWidget *editor = qobject_cast<const QComboBox *>(field->parentWidget()) ? field->parentWidget() : field;
    if (const auto *label = findChild<QLabel *>(QStringLiteral("Label") + editor->objectName())) {
        QString caption = label->text().trimmed();
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        if (!caption.isEmpty())
            return caption;
    }
    return editor->objectName();
}

void TFormDMonety::EditWholeValue(QWidget *field)
{
    const std::optional<QString> whole = CutValue(field);
    if (!whole)
        return;
    auto *memo = qobject_cast<QPlainTextEdit *>(field);
    TFormCalaWartosc window(this);
    window.Prepare(FieldCaption(field), *whole, memo != nullptr, field->property(kOwnReadOnly).toBool());
    if (window.exec() != QDialog::Accepted || !window.Changed())
        return;
    const QString value = window.Result();
    if (value.size() > ShownLimit(field)) {
        ShowCutValue(field, value);
    } else {
        EndCutValue(field);
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->setText(value);
        else if (memo)
            memo->setPlainText(MemoLines(value));
    }
    ZmianaNazwiska();
}

void TFormDMonety::WatchLookupChoice(QComboBox *combo)
{
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        const QVariant whole = combo->itemData(index);
        if (whole.typeId() != QMetaType::QString || !combo->lineEdit())
            return;
        ShowCutValue(combo->lineEdit(), whole.toString());
        ZmianaNazwiska();
    });
}

QWidget *TFormDMonety::CutFieldOfTarget(QObject *target) const
{
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget)
        return nullptr;
    if (!CutValue(widget) && widget->parentWidget() && qobject_cast<QPlainTextEdit *>(widget->parentWidget()))
        widget = widget->parentWidget();
    return CutValue(widget) ? widget : nullptr;
}

bool TFormDMonety::AsksForWholeValue(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier)
        return true;
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return true;
    if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && key->modifiers() == Qt::NoModifier)
        return true;
    // typing: a printable character without Ctrl or Alt
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void TFormDMonety::ShowCutFieldMenu(QWidget *field, const QPoint &globalPos)
{
    QMenu *menu = nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        menu = edit->createStandardContextMenu();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        menu = memo->createStandardContextMenu(memo->viewport()->mapFromGlobal(globalPos));
    if (!menu)
        return;
    const bool ownReadOnly = field->property(kOwnReadOnly).toBool();
    auto *whole = new QAction(ownReadOnly ? QStringLiteral("Pokaż całą wartość…\tF2") : QStringLiteral("Edytuj całą wartość…\tF2"), menu);
    const QList<QAction *> actions = menu->actions();
    menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), whole);
    menu->insertSeparator(actions.isEmpty() ? nullptr : actions.first());
    const bool wanted = menu->exec(globalPos) == whole;
    delete menu;
    if (wanted)
        EditWholeValue(field);
}
