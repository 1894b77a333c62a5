// The record window's values: putting a value text into an editor and reading it back per editor
// kind, the value lists of lookup fields, the dictionary button and number grouping.
#include "editors/MonetyFormularz.h"

#include "ui_MonetyFormularz.h"

#include "core/CurrencyMarks.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "editors/WalidatorLiczby.h"
#include "widgets/USlownikWybor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Two decimals and grouped digits: "1 234,50".
QString PriceText(double value)
{
    if (value == 0)
        value = 0;
    QString text = QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    if (text == QLatin1String("-0,00"))
        text = QStringLiteral("0,00");
    return TrimText(KWBaza::FormatThousands(false, text));
}

QString EditType(const QWidget *editor, const TOpisAtr *def)
{
    return def ? def->Type : editor->property("editType").toString();
}

} // namespace

QWidget *TFormDMonety::FindEditor(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    return findChild<QWidget *>(name);
}

QString TFormDMonety::GetEditorValue(QWidget *editor, const QString &name, bool raw, const TOpisAtr *def) const
{
    if (!editor)
        editor = FindEditor(name);
    if (!editor)
        return QString();
    // a value longer than its field is saved as it stands unless it was changed in its window
    if (std::optional<QString> whole = CutValue(TextFieldOf(editor)))
        return *whole;
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        const QString text = edit->text();
        if (raw)
            return text;
        const QString type = EditType(editor, def);
        // blanks go only from a text that reads as a number; any other text is kept
        if (type == QLatin1String("LR") || type == QLatin1String("LN") || type == QLatin1String("PRICE"))
            return StoredNumberText(text);
        return text;
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        // memo values keep Windows line ends, as catalogues and templates hold them
        QString text = memo->toPlainText();
        return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        switch (check->checkState()) {
        case Qt::Checked:
            return QStringLiteral("Y");
        case Qt::Unchecked:
            return QStringLiteral("N");
        default:
            return QString();
        }
    }
    return QString();
}

void TFormDMonety::SetEditorValue(const TOpisAtr *def, QWidget *editor, const QString &name, const QString &value)
{
    if (!editor)
        editor = FindEditor(name);
    if (!editor)
        return;
    if (QWidget *field = TextFieldOf(editor)) {
        if (value.size() > ShownLimit(field)) {
            ShowCutValue(field, value);
            return;
        }
        EndCutValue(field);
    }
    const QString text = TrimText(value);
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        const QString type = EditType(editor, def);
        QString shown = text;
        if (type == QLatin1String("PRICE")) {
            double number = 0;
            // a price that does not read is shown as it stands, so saving it changes nothing
            if (!text.isEmpty() && ParseNumber(text, number, true))
                shown = PriceText(number);
        } else if (type == QLatin1String("LR")) {
            shown = KWBaza::FormatThousands(false, text);
        } else if (type == QLatin1String("LN")) {
            shown = KWBaza::FormatThousands(true, text);
        }
        edit->setText(shown);
        if (!edit->isReadOnly())
            edit->deselect();
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
            if (combo->lineEdit())
                combo->lineEdit()->deselect();
        } else {
            const int index = combo->findText(text);
            if (index >= 0)
                combo->setCurrentIndex(index);
        }
        return;
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        memo->setPlainText(lines);
        return;
    }
    if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        if (text == QLatin1String("Y"))
            check->setCheckState(Qt::Checked);
        else if (text == QLatin1String("N"))
            check->setCheckState(Qt::Unchecked);
        else
            check->setCheckState(Qt::PartiallyChecked);
    }
}

void TFormDMonety::LadujPola(QComboBox *combo)
{
    if (!combo || !CurrentObject || !gCatalogue)
        return;
    const int id = combo->property("attrId").toInt();
    // the value list brings the dictionary of the fixed page's method and place fields along
    QStringList values;
    gCatalogue->Objects->FillDistinctValues(CurrentObject->KOD, id, values, true);
    // refilling the list keeps the typed text and is no edit
    const QSignalBlocker quiet(combo);
    const std::optional<QString> whole = CutValue(combo->lineEdit());
    const QString text = combo->currentText();
    combo->clear();
    // a long value is listed by its beginning, the item holding the whole
    for (const QString &value : values) {
        if (value.size() > kShownLineLimit)
            combo->addItem(ShownText(value), value);
        else
            combo->addItem(value);
    }
    if (whole)
        ShowCutValue(combo->lineEdit(), *whole);
    else
        combo->setEditText(text);
}

void TFormDMonety::ObslugaSlownika(int attrId)
{
    if (!CurrentObject || !gCatalogue || !FormSlownikWybor)
        return;
    TOpisAtr *attr = gCatalogue->FindAttr(CurrentObject->KOD, attrId);
    const KWModulItem *module = gCatalogue->FindModule(CurrentObject->KOD);
    if (!attr || !module)
        return;
    QWidget *editor = attr->EditorControl ? attr->EditorControl : FindEditor(QStringLiteral("ATR_%1").arg(attrId));
    const bool multiLine = attr->IsMemo();
    // a value too long for its field is no entry of a dictionary: nothing is chosen at first
    const QString current = CutValue(TextFieldOf(editor)) ? QString() : GetEditorValue(editor, QString(), true, attr);
    FormSlownikWybor->Prepare(module->Name + QStringLiteral(": ") + attr->DisplayName(), &attr->DictionaryValue,
                              current, multiLine);
    FormSlownikWybor->exec();
    if (FormSlownikWybor->Chosen) {
        SetEditorValue(attr, editor, QString(), FormSlownikWybor->GetChoice(multiLine));
        if (!Loading)
            SetChanged(true);
    }
}

void TFormDMonety::AdvEditWzorExit(QLineEdit *edit, bool integer)
{
    if (!edit || CutValue(edit) || !FieldChanged(edit->objectName()))
        return;
    const QString grouped = KWBaza::FormatThousands(integer, edit->text());
    if (grouped != edit->text())
        edit->setText(grouped);
}

void TFormDMonety::DateEditExit(QLineEdit *edit)
{
    // a date nobody changed keeps the form it is stored in
    if (!edit || edit->isReadOnly() || !FieldChanged(edit->objectName()))
        return;
    const QString normal = NormalizeDateText(edit->text());
    if (normal != edit->text())
        edit->setText(normal);
}

QComboBox *TFormDMonety::CurrencyComboOf(const QLineEdit *edit) const
{
    if (!edit || edit->property("editType").toString() != QLatin1String("PRICE"))
        return nullptr;
    const QString name = edit->objectName();
    // the fixed page's "ATR_31_W", a built price's "ATR_W_1005"
    if (auto *fixed = findChild<QComboBox *>(name + QStringLiteral("_W")))
        return fixed;
    return findChild<QComboBox *>(QStringLiteral("ATR_W_") + name.mid(4));
}

QString TFormDMonety::PriceEditExit(QLineEdit *edit)
{
    QComboBox *currency = CurrencyComboOf(edit);
    if (!currency || edit->isReadOnly() || CutValue(edit) || !FieldChanged(edit->objectName()))
        return QString();
    const QString text = TrimText(edit->text());
    if (IsReadableAs(QStringLiteral("PRICE"), text))
        return QString();
    const TCurrencyCodes codes = CurrentCurrencyCodes();
    TMarkedPrice price;
    // the field takes no dots: an amount with one was never typed here as a number
    if (SplitMarkedPrice(text, codes, price) && !price.Amount.contains(QLatin1Char('.'))
        && IsReadableAs(QStringLiteral("PRICE"), price.Amount)) {
        currency->setCurrentIndex(price.Currency);
        edit->setText(price.Amount);
        return QString();
    }
    return UnknownCurrencyMark(text, codes);
}
