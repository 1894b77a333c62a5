// What the user changed in the record window. The window fills its fields from the values' shown
// forms (two decimals, grouped digits, trimmed texts), which are not always the stored texts; so
// a save writes only the fields whose text or state differs from what the window put there, and
// a value nobody touched stays as it is stored, whatever its form.
#include "editors/MonetyFormularz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Editors, fixed or built, and currency boxes are all named "ATR_..."; a combo's own line edit
// and the window's other controls are not.
bool IsValueField(const QWidget *widget)
{
    return widget->objectName().startsWith(QLatin1String("ATR_"))
           && (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
               || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QCheckBox *>(widget));
}

} // namespace

QString TFormDMonety::EditorState(QWidget *editor) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && !combo->isEditable())
        return QString::number(combo->currentIndex());
    return GetEditorValue(editor, QString(), true, nullptr);
}

void TFormDMonety::RememberShownValues()
{
    ShownStates.clear();
    for (QWidget *widget : findChildren<QWidget *>()) {
        if (IsValueField(widget))
            ShownStates[widget->objectName()] = EditorState(widget);
    }
    for (const QString &name : ProposedFields)
        ShownStates[name].reset();
    ProposedFields.clear();
    ShownRating = Rating;
}

bool TFormDMonety::FieldChanged(const QString &name) const
{
    QWidget *editor = FindEditor(name);
    if (!editor)
        return false;
    const auto shown = ShownStates.find(name);
    if (shown == ShownStates.end() || !shown->second)
        return true;
    const QString now = EditorState(editor);
    const QString &before = *shown->second;
    // a long value left alone is the very text it was shown with
    return now.size() != before.size() || (now.constData() != before.constData() && now != before);
}
