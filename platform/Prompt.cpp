/*
 * Builds a Request for each kind of message or question and passes it to the prompt installed at
 * that moment. The static helpers all go through ask(), which takes the answer for a closed box
 * from the button set, so a helper picks only icon, buttons and default. The questions then reduce
 * the button that comes back to a bool or hand it on.
 */
#include "platform/Prompt.h"

#include <QDebug>

#include "platform/Installed.h"

namespace {
class FallbackPrompt : public Prompt
{
public:
    Button show(const Request &request) override
    {
        qWarning().noquote() << "No prompt installed; dismissed:" << request.caption << request.text;
        return request.escapeButton;
    }
};

FallbackPrompt gFallbackPrompt;
// Defined after the fallback it is given, since globals of one source file are constructed in
// order of definition.
Installed<Prompt> gPrompt(gFallbackPrompt);

Prompt::Button ask(Prompt::Icon icon, const QString &caption, const QString &text, Prompt::Buttons buttons,
                   Prompt::Button defaultButton)
{
    Prompt::Request request;
    request.icon = icon;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    // Taken from the buttons, not from the default: Yes with No gives No even where Enter presses
    // Yes.
    request.escapeButton = Prompt::dismissAnswer(buttons);
    return Prompt::current().show(request);
}
} // namespace

Prompt &Prompt::current()
{
    return gPrompt.current();
}

Prompt *Prompt::install(Prompt *prompt)
{
    return gPrompt.install(prompt);
}

void Prompt::information(const QString &text, const QString &caption)
{
    ask(Icon::Information, caption, text, Ok, Ok);
}

void Prompt::warning(const QString &text, const QString &caption)
{
    ask(Icon::Warning, caption, text, Ok, Ok);
}

void Prompt::error(const QString &text, const QString &caption)
{
    ask(Icon::Error, caption, text, Ok, Ok);
}

bool Prompt::question(const QString &text, const QString &caption)
{
    return ask(Icon::Question, caption, text, Buttons(Yes) | No, Yes) == Yes;
}

bool Prompt::cautiousQuestion(const QString &text, const QString &caption)
{
    return ask(Icon::Warning, caption, text, Buttons(Yes) | No, No) == Yes;
}

Prompt::Button Prompt::yesNoCancel(const QString &text, const QString &caption)
{
    return ask(Icon::Question, caption, text, Buttons(Yes) | No | Cancel, Yes);
}

bool Prompt::mayCloseAfterAsking(const QString &text, const std::function<bool()> &save)
{
    // An answer other than Yes or No, NoButton included, keeps the editor open; after Yes the
    // result of save decides.
    switch (yesNoCancel(text)) {
    case Yes:
        return save();
    case No:
        return true;
    default:
        return false;
    }
}

Prompt::Button Prompt::dismissAnswer(Buttons buttons)
{
    // The order is the rule: Yes, No and Cancel together give Cancel, and Yes alone gives
    // NoButton.
    for (Button button : {Cancel, No, Ok})
        if (buttons.testFlag(button))
            return button;
    return NoButton;
}
