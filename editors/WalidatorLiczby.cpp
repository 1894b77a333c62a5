/*
 * Judges typed text at two moments: validate looks at a field's characters one by one, and
 * IsReadableAs parses a finished text as a whole. ForType picks the validator for an attribute
 * type and TypeNounForMessage the wording. These last three compare type codes exactly, and an
 * unknown code falls through to no validator, readable, and a general noun.
 */
#include "editors/WalidatorLiczby.h"

#include "core/Bazaunit.h"
#include "core/CurrencyMarks.h"
#include "core/Funkcjegeo.h"

TWalidatorLiczby::TWalidatorLiczby(bool allowMinus, bool allowCurrencyMarks, QObject *parent)
    : QValidator(parent), m_allowMinus(allowMinus), m_allowCurrencyMarks(allowCurrencyMarks)
{
}

QValidator::State TWalidatorLiczby::validate(QString &input, int &) const
{
    // Blanks and currency marks set neither flag, so a minus may follow them; after a digit or
    // comma it is refused, as in "5-" or ",-5".
    bool digitSeen = false;
    bool commaSeen = false;
    for (QChar c : input) {
        // isDigit also accepts digits of other scripts; the limit of 128 leaves only 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            digitSeen = true;
        } else if (IsNumberBlank(c)) {
            continue;
        } else if (m_allowCurrencyMarks && IsCurrencyMarkCharacter(c)) {
            continue;
        } else if (c == QLatin1Char(',')) {
            if (commaSeen)
                return Invalid;
            commaSeen = true;
        } else if (c == QLatin1Char('-')) {
            // only in front of the number
            if (!m_allowMinus || digitSeen || commaSeen || input.count(QLatin1Char('-')) > 1)
                return Invalid;
        } else {
            return Invalid;
        }
    }
    // a field between keystrokes ("-", "12,") is no fault yet; the save reads the finished text
    return Acceptable;
}

// A non-null parent owns the new validator; without one the caller must delete it.
TWalidatorLiczby *TWalidatorLiczby::ForType(const QString &type, QObject *parent)
{
    if (type == QLatin1String("LN") || type == QLatin1String("LR"))
        return new TWalidatorLiczby(true, false, parent);
    if (type == QLatin1String("PRICE"))
        return new TWalidatorLiczby(false, true, parent);
    return nullptr;
}

bool IsReadableAs(const QString &type, const QString &text)
{
    const QString trimmed = TrimText(text);
    if (trimmed.isEmpty())
        return true;
    if (type == QLatin1String("LN")) {
        // Only the success of the parse matters here; the number is dropped.
        int unused = 0;
        return ParseInteger(trimmed, unused, 0);
    }
    if (type == QLatin1String("LR") || type == QLatin1String("PRICE")) {
        double unused = 0;
        return ParseNumber(trimmed, unused, false);
    }
    if (type == QLatin1String("DATE"))
        return IsValidDayNumber(DateTextToDayNumber(trimmed));
    return true;
}

// The nouns are in the Polish instrumental case, to follow a verb such as "jest".
QString TypeNounForMessage(const QString &type)
{
    if (type == QLatin1String("LN"))
        return QStringLiteral("liczbą całkowitą");
    if (type == QLatin1String("LR"))
        return QStringLiteral("liczbą");
    if (type == QLatin1String("PRICE"))
        return QStringLiteral("ceną");
    if (type == QLatin1String("DATE"))
        return QStringLiteral("datą w postaci dd-mm-rrrr");
    return QStringLiteral("wartością tego typu");
}
