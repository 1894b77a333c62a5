/*
 * Compares text by the user's locale through two cached collators, one per case mode, and
 * upper-cases ASCII letters without touching others.
 */
#include "core/Porownania.h"

#include <QCollator>
#include <QLocale>

#include <memory>

namespace {
struct CachedCollator {
    QLocale locale;
    std::unique_ptr<QCollator> collator;
};

CachedCollator sCaseSensitive;
CachedCollator sCaseInsensitive;
} // namespace

const QCollator &LocaleCollator(bool caseSensitive)
{
    CachedCollator &cached = caseSensitive ? sCaseSensitive : sCaseInsensitive;
    const QLocale current;
    // A rebuild destroys the old collator, so a returned reference must not be kept across a
    // change of the default locale.
    if (!cached.collator || cached.locale != current) {
        cached.locale = current;
        cached.collator = std::make_unique<QCollator>(current);
        cached.collator->setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    return *cached.collator;
}

int CompareLocaleText(const QString &a, const QString &b)
{
    const int r = LocaleCollator(true).compare(a, b);
    // QCollator promises only the sign.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QString AsciiUpper(const QString &text)
{
    auto isLower = [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); };
    qsizetype i = 0;
    while (i < text.size() && !isLower(text.at(i)))
        ++i;
    if (i == text.size())
        return text; // shared, not copied
    QString result = text;
    // Detaches from the caller's string; the units before i hold no small letter, so "ABc" starts
    // at 2.
    QChar *data = result.data();
    for (; i < result.size(); ++i) {
        if (isLower(data[i]))
            data[i] = QChar(data[i].unicode() - 'a' + 'A');
    }
    return result;
}
