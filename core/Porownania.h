#pragma once
// Text comparisons shared by sorting, searching and filters.

#include <QString>

class QCollator;

// The collator of the user's default locale, made again only when that locale changes.
// Case-sensitive: lower case before upper case where the letters are the same.
const QCollator &LocaleCollator(bool caseSensitive);
// -1, 0 or 1 by the case-sensitive collator.
int CompareLocaleText(const QString &a, const QString &b);
// Only a to z change: the program's patterns and stored codes are upper-cased this way.
QString AsciiUpper(const QString &text);
