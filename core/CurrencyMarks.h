#pragma once
// The currency a price names by a code or symbol written before or after its amount ("1 234,50 EUR",
// "12,50 €", "PLN 12,50", "$12.50"): the same reading serves prices typed in the record window and
// prices read from outside files.

#include <QString>
#include <QStringList>

#include <vector>

// Currency indexes: 0 the home currency, then USD, EUR, GBP, CHF, JPY.
constexpr int kCurrencyCount = 6;

// A code or symbol a price may carry, and the index of its currency.
struct TCurrencyMark {
    QString Text;
    int Currency = 0;
    // the złoty and the euro: their writers group thousands with dots ("1.500 zł", "€1.500")
    bool DotsGroupThousands = false;
    // the dollar, the pound, the franc and the yen: their writers group thousands with commas
    // ("1,500 USD", "CHF 1,500")
    bool CommasGroupThousands = false;
};
// The codes of the currencies by index and the marks that name them, read once for a whole import.
struct TCurrencyCodes {
    QString Codes[kCurrencyCount];
    std::vector<TCurrencyMark> Marks;
};
TCurrencyCodes CurrentCurrencyCodes();

// A price field that carries its currency: the amount as written, with plain blanks, and the
// currency's index.
struct TMarkedPrice {
    QString Amount;
    int Currency = 0;
    bool MarkFirst = false;
    bool DotsGroupThousands = false;
    bool CommasGroupThousands = false;
};
// Splits "1 234,50 EUR", "1 234 567,89 zł", "12,50 €", "PLN 12,50", "$12.50", "-$1,234.50": a
// currency code the program knows or a symbol (€ $ £ zł, and "PLN") written after or before the
// amount. "zł" and "PLN" are the home currency only when the home currency is the złoty (or has
// no name). The amount is not checked here: false only when the field carries no mark or nothing
// beside it.
bool SplitMarkedPrice(const QString &field, const TCurrencyCodes &codes, TMarkedPrice &price);

// A character of a currency's code or symbol: a letter ("zł", "EUR") or a currency sign (€ $ £ ¥).
bool IsCurrencyMarkCharacter(QChar c);

// The mark of a price written with a currency the program has none for ("45 SEK", "12 ¥",
// "kr 5"): letters or a currency symbol before or after an amount that reads as a number. ""
// when the field carries no such mark, or one that SplitMarkedPrice reads.
QString UnknownCurrencyMark(const QString &field, const TCurrencyCodes &codes);

// The codes of the program's currencies, the home currency first, for messages.
QStringList KnownCurrencyCodes();

// A number's no-break and narrow no-break spaces as the program's plain blanks.
QString WithPlainBlanks(const QString &text);

