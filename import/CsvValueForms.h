#pragma once
// Values as spreadsheets and hand-made CSV files write them, turned into texts the catalogue's own
// readers take: prices with a currency symbol or code before or after the amount, yes/no in
// Polish and English spreadsheet words, ISO dates and dates with a two-digit year.

#include <QString>

#include <vector>

namespace CsvImport {

// Currency indexes: 0 the home currency, then USD, EUR, GBP, CHF, JPY.
constexpr int kCurrencyCount = 6;

// A code or symbol a price may carry, and the index of its currency.
struct TCurrencyMark {
    QString Text;
    int Currency = 0;
};
// The codes of the currencies by index and the marks that name them, read once for a whole import.
struct TCurrencyCodes {
    QString Codes[kCurrencyCount];
    std::vector<TCurrencyMark> Marks;
};
TCurrencyCodes CurrentCurrencyCodes();

// A price field that carries its currency: the amount in the program's form and the currency's
// index.
struct TMarkedPrice {
    QString Amount;
    int Currency = 0;
};
// Reads "1 234,50 EUR", "1 234 567,89 zł", "12,50 €", "PLN 12,50", "$12.50", "-$1,234.50": a
// currency code the program knows or a symbol (€ $ £ zł, and "PLN") written after or before the
// amount. Digits grouped by a blank, a no-break or a narrow no-break space take a comma for
// decimals; with the mark written first, digits grouped by commas ("$1,234.50") or a lone point
// ("$12.50") take a point. "zł" and "PLN" are the home currency only when the home currency is the
// złoty (or has no name). The amount comes back with plain blanks, an English one with a decimal
// comma and blanks between groups, otherwise as written; it is not checked here: false only when
// the field carries no mark or nothing beside it.
bool SplitMarkedPrice(const QString &field, const TCurrencyCodes &codes, TMarkedPrice &price);

// A number's no-break and narrow no-break spaces as the program's plain blanks.
QString WithPlainBlanks(const QString &text);

// "Y" for "tak", "Y", "PRAWDA", "TRUE"; "N" for "nie", "N", "FAŁSZ", "FALSE" (the words in any
// letter case); "" for anything else.
QString YesNoText(const QString &field);

// An ISO date ("2021-03-15") or a day, month and two-digit year ("4.07.95", "29/02/24": 00-29 are
// 20xx, 30-99 are 19xx) with the year written out in a form the program's date reading takes
// ("15.03.2021", "4.07.1995"); any other field as it stands. The day is not checked here.
QString WithFullYear(const QString &field);

} // namespace CsvImport
