/*
 * Escapes tooltip text that Qt would take for markup, judging it after ShownText has run, and
 * lifts a line edit's length limit.
 */
#include "widgets/PlainText.h"

#include "core/ShownText.h"

#include <QLineEdit>
#include <QTextDocument>

#include <limits>

QString PlainToolTip(const QString &text)
{
    const QString shown = ShownText(text);
    if (!Qt::mightBeRichText(shown))
        return shown;
    return Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal);
}

void KeepWholeText(QLineEdit *edit)
{
    if (edit)
        edit->setMaxLength(std::numeric_limits<int>::max());
}
