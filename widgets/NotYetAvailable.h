#pragma once
// The one message of a command whose window is not built yet.

#include "platform/Prompt.h"

inline const QString kNotYetAvailableText = QStringLiteral("Ta funkcja nie jest jeszcze dostępna.");

inline void ShowNotYetAvailable()
{
    Prompt::information(kNotYetAvailableText);
}
