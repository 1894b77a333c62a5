/*
 * Keeps a queue of answers and a log of boxes: show() takes from the front of the one and adds to
 * the other, failed questions included, and clear() empties both while the prompt stays installed.
 */
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

ScriptedPrompt::ScriptedPrompt()
    : m_previous(Prompt::install(this))
{
}

ScriptedPrompt::~ScriptedPrompt()
{
    // Nested prompts must end in reverse order of construction, or this puts back one that is
    // already gone.
    Prompt::install(m_previous);
}

ScriptedPrompt &ScriptedPrompt::answer(Button button)
{
    m_script.append(button);
    return *this;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList texts;
    for (const Shown &box : m_shown)
        texts.append(box.text);
    return texts;
}

QStringList ScriptedPrompt::captions() const
{
    QStringList captions;
    for (const Shown &box : m_shown)
        captions.append(box.caption);
    return captions;
}

void ScriptedPrompt::clear()
{
    m_script.clear();
    m_shown.clear();
}

Prompt::Button ScriptedPrompt::show(const Request &request)
{
    Button answer = request.escapeButton;
    if (request.buttons != Buttons(Ok)) {
        if (m_script.isEmpty()) {
            ADD_FAILURE() << "Unexpected question: " << request.text.toStdString();
        } else if (!request.buttons.testFlag(m_script.front())) {
            ADD_FAILURE() << "Scripted answer is not a button of: " << request.text.toStdString();
            // The refused answer is used up too, so the next question meets the answer meant for
            // it.
            m_script.removeFirst();
        } else {
            answer = m_script.takeFirst();
        }
    }
    m_shown.append(Shown{request.icon, request.caption, request.text, request.buttons, request.defaultButton, answer});
    return answer;
}
