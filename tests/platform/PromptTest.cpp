#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/Prompt.h"
#include "support/ScriptedPrompt.h"

TEST(Prompt, ScriptedPromptRecordsEveryBoxAndAnswersQuestionsFromItsScript)
{
    ScriptedPrompt prompt;
    // Three answers serve the three questions below in order; the information, warning and error
    // boxes between them take none from the queue.
    prompt.answer(Prompt::No).answer(Prompt::Yes).answer(Prompt::Cancel);

    Prompt::information("Dane z nowego folderu zostaną wczytane dopiero podczas ponownego uruchomienia programu.");
    EXPECT_FALSE(Prompt::question("Wybrano nowy folder na dane.\n\nCzy na pewno chcesz zmienić folder?"));
    Prompt::warning("Uwaga na dane", "Ostrzeżenie");
    EXPECT_EQ(Prompt::yesNoCancel("Czy zamknąć program?"), Prompt::Yes);
    Prompt::error("Błąd podczas inicjacji programu.");
    EXPECT_EQ(Prompt::yesNoCancel("Zapisać zmiany?"), Prompt::Cancel);
    // Counts the answers still queued, so a question that was never asked would show up here.
    EXPECT_EQ(prompt.unanswered(), 0);

    EXPECT_EQ(prompt.texts(), QStringList({
                                  "Dane z nowego folderu zostaną wczytane dopiero podczas ponownego uruchomienia programu.",
                                  "Wybrano nowy folder na dane.\n\nCzy na pewno chcesz zmienić folder?",
                                  "Uwaga na dane",
                                  "Czy zamknąć program?",
                                  "Błąd podczas inicjacji programu.",
                                  "Zapisać zmiany?",
                              }));
    // yesNoCancel() supplies the caption "Uwaga" itself, while the other kinds pass on what the
    // caller gave, here mostly nothing.
    EXPECT_EQ(prompt.captions(), QStringList({"", "", "Ostrzeżenie", "Uwaga", "", "Uwaga"}));

    const auto &shown = prompt.shown();
    // Fatal on purpose: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0].icon, Prompt::Icon::Information);
    EXPECT_EQ(shown[0].buttons, Prompt::Buttons(Prompt::Ok));
    EXPECT_EQ(shown[1].icon, Prompt::Icon::Question);
    EXPECT_EQ(shown[1].buttons, Prompt::Yes | Prompt::No);
    EXPECT_EQ(shown[1].answer, Prompt::No);
    EXPECT_EQ(shown[2].icon, Prompt::Icon::Warning);
    EXPECT_EQ(shown[3].buttons, Prompt::Yes | Prompt::No | Prompt::Cancel);
    EXPECT_EQ(shown[3].defaultButton, Prompt::Yes);
    EXPECT_EQ(shown[4].icon, Prompt::Icon::Error);
}

TEST(Prompt, ScriptedPromptFailsOnQuestionsItWasNotToldAbout)
{
    ScriptedPrompt prompt;
    // Starts as Yes so that the Cancel checked below can only come from the call.
    Prompt::Button answer = Prompt::Yes;
    // The macro passes only if the statement raises exactly one non-fatal failure containing this
    // text, and that failure isn't counted against the test.
    EXPECT_NONFATAL_FAILURE(answer = Prompt::yesNoCancel("Czy zamknąć program?"), "Unexpected question");
    EXPECT_EQ(answer, Prompt::Cancel);  // dismissed, so nothing goes on

    // Cancel isn't among the Yes and No buttons of question(), so the scripted answer is refused
    // and the result is false.
    prompt.answer(Prompt::Cancel);
    bool yes = true;
    EXPECT_NONFATAL_FAILURE(yes = Prompt::question("Czy usunąć?"), "not a button");
    EXPECT_FALSE(yes);
}

TEST(Prompt, WithoutAnInstalledPromptEveryBoxIsDismissed)
{
    {
        ScriptedPrompt outer;
        {
            ScriptedPrompt inner;
            Prompt::information("wewnętrzny");
        }
        Prompt::information("zewnętrzny");
        EXPECT_EQ(outer.texts(), QStringList({"zewnętrzny"}));
    }
    // install() returns the prompt it replaces; null shows that both scopes above removed
    // themselves.
    EXPECT_EQ(Prompt::install(nullptr), nullptr);
    EXPECT_EQ(Prompt::yesNoCancel("Czy zamknąć program?"), Prompt::Cancel);
    EXPECT_FALSE(Prompt::question("Czy na pewno?"));
    // A box with only Ok has no Cancel to fall back on, so dismissing it counts as Ok.
    EXPECT_EQ(Prompt::dismissAnswer(Prompt::Ok), Prompt::Ok);
}
