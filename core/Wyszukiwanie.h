#pragma once
// Wildcard matching and the comparator of numeric value lists.

#include <QString>
#include <QStringList>

// "*" matches any run of characters, "?" exactly one; every other character, "/", "[" and "]"
// included, stands for itself. Letters match in any case, one character at a time.
bool MatchesMask(const QString &text, const QString &pattern);

// -1, 0 or 1 by the numbers the two entries read as (blanks dropped; unreadable counts as 0).
int CompareNumberTexts(const QStringList &list, int i, int j);
