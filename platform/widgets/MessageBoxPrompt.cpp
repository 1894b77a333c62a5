/*
 * Shows a Prompt request as a modal QMessageBox and turns the button that ended it back into a
 * Prompt::Button, with standard() serving as the button table in both directions.
 */
#include "platform/widgets/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QMessageBox::StandardButton standard(Prompt::Button button)
{
    switch (button) {
    case Prompt::Ok:
        return QMessageBox::Ok;
    case Prompt::Yes:
        return QMessageBox::Yes;
    case Prompt::No:
        return QMessageBox::No;
    case Prompt::Cancel:
        return QMessageBox::Cancel;
    case Prompt::NoButton:
        break;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon icon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information:
        return QMessageBox::Information;
    case Prompt::Icon::Warning:
        return QMessageBox::Warning;
    case Prompt::Icon::Error:
        return QMessageBox::Critical;
    case Prompt::Icon::Question:
        return QMessageBox::Question;
    case Prompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Prompt::Button MessageBoxPrompt::show(const Request &request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(icon(request.icon));
    box.setWindowTitle(request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption);
    QString text = request.text;
    box.setText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Plain text keeps a message with "<" or "&" in it, such as a file name, from being taken for
    // rich text.
    box.setTextFormat(Qt::PlainText);

    QMessageBox::StandardButtons buttons;
    for (Button button : {Yes, No, Ok, Cancel})
        if (request.buttons.testFlag(button))
            buttons |= standard(button);
    // A request that names none of the four buttons still gets Ok, and pressing it returns Ok.
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    // The default and escape buttons are set only when they are among the buttons asked for.
    if (request.buttons.testFlag(request.defaultButton))
        box.setDefaultButton(standard(request.defaultButton));
    if (request.buttons.testFlag(request.escapeButton))
        box.setEscapeButton(standard(request.escapeButton));

    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (Button button : {Yes, No, Ok, Cancel})
        if (pressed == standard(button))
            return button;
    // Reached when the box closed with none of the four pressed; the caller gets its own escape
    // choice.
    return request.escapeButton;
}
