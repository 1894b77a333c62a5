#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Prompt.h"

// A Prompt for tests: records every box and answers questions from a script, never showing
// anything. It is current from construction to destruction, then the previous prompt returns.
//
//   ScriptedPrompt prompt;
//   prompt.answer(Prompt::No).answer(Prompt::Yes);
//   ... code under test ...
//   EXPECT_EQ(prompt.texts(), QStringList{"Czy zapisać dane?", "Czy zamknąć program?"});
//
// A box with only an OK button takes no answer from the script. A question met with an empty
// script, or scripted with a button the box does not have, fails the test and is dismissed.
class ScriptedPrompt : public Prompt
{
public:
    struct Shown
    {
        Icon icon;
        QString caption;
        QString text;
        Buttons buttons;
        Button defaultButton;
        Button answer;
    };

    ScriptedPrompt();
    ~ScriptedPrompt() override;
    ScriptedPrompt(const ScriptedPrompt &) = delete;
    ScriptedPrompt &operator=(const ScriptedPrompt &) = delete;

    // Appends an answer for the next question.
    ScriptedPrompt &answer(Button button);
    // Answers not used yet.
    qsizetype unanswered() const { return m_script.size(); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QStringList captions() const;
    void clear();

    Button show(const Request &request) override;

private:
    QList<Button> m_script;
    QList<Shown> m_shown;
    Prompt *m_previous = nullptr;
};
