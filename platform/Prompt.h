#pragma once
#include <QFlags>
#include <QString>

#include <functional>

// Every message box and question of the program goes through the current Prompt. main() installs
// the one that shows real boxes (platform/widgets/MessageBoxPrompt.h); tests install a scripted
// one. Until one is installed, a fallback logs the text and answers as if the box had been
// dismissed (Cancel, else No, else OK), so nothing can hang on a box nobody sees.
class Prompt
{
public:
    enum Button { NoButton = 0x0, Ok = 0x1, Yes = 0x2, No = 0x4, Cancel = 0x8 };
    Q_DECLARE_FLAGS(Buttons, Button)

    enum class Icon { None, Information, Warning, Error, Question };

    struct Request
    {
        Icon icon = Icon::None;
        QString caption;         // empty: the application's title
        QString text;            // shown as given ("\r\n" and "\n" both break lines)
        Buttons buttons = Ok;
        Button defaultButton = Ok;  // the one Enter presses
        Button escapeButton = Ok;   // the answer when the box is closed without a button
    };

    virtual ~Prompt() = default;
    // Shows the box and returns the button pressed (one of request.buttons).
    virtual Button show(const Request &request) = 0;

    // The prompt in use.
    static Prompt &current();
    // Makes the given prompt current (not owned; nullptr returns to the fallback) and returns the
    // previously installed one, so that a scoped user can put it back.
    static Prompt *install(Prompt *prompt);

    // Message boxes with an OK button.
    static void information(const QString &text, const QString &caption = QString());
    static void warning(const QString &text, const QString &caption = QString());
    static void error(const QString &text, const QString &caption = QString());
    // A Yes/No question; true for Yes. Yes is the default button; closing the box answers No.
    static bool question(const QString &text, const QString &caption = QString());
    // A Yes/No question before a step that may do harm: No is the default button, and closing the
    // box answers No as well. True for Yes.
    static bool cautiousQuestion(const QString &text, const QString &caption = QString());
    // The "Uwaga" box with Yes, No and Cancel, where only Yes goes on. Yes is the default button;
    // closing the box answers Cancel.
    static Button yesNoCancel(const QString &text, const QString &caption = QStringLiteral("Uwaga"));
    // The question of an editor about to close with unsaved work ("Uwaga", Yes, No, Cancel): Yes
    // runs save, No drops the work, Cancel and Escape keep it. True when the editor may close:
    // after No, or after Yes when save went through.
    static bool mayCloseAfterAsking(const QString &text, const std::function<bool()> &save);

    // The answer of a box that is closed without a button: Cancel, else No, else OK.
    static Button dismissAnswer(Buttons buttons);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompt::Buttons)
