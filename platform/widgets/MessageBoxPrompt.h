#pragma once
#include "platform/Prompt.h"

// The Prompt that shows real message boxes (QMessageBox), parented to the active window.
// main() installs one: static MessageBoxPrompt prompt; Prompt::install(&prompt);
class MessageBoxPrompt : public Prompt
{
public:
    Button show(const Request &request) override;
};
