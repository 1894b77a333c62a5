#include "core/CurrencyMarks.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"

#include <QStringView>

#include <algorithm>

namespace {

// Blanks and control characters, and the spaces spreadsheets group digits with, off both ends.
QStringView TrimmedAmount(QStringView text)
{
    const auto blank = [](QChar c) { return c.unicode() <= 0x20 || IsNumberBlank(c); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool EqualsIgnoringCase(QStringView text, QStringView word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

// The index of a code among the program's currencies, the home currency's own name first.
int IndexOfCode(const TCurrencyCodes &codes, QStringView code)
{
    for (int currency = 0; currency < kCurrencyCount; ++currency) {
        if (!codes.Codes[currency].isEmpty() && EqualsIgnoringCase(codes.Codes[currency], code))
            return currency;
    }
    return -1;
}

// A home currency left unnamed is the złoty of a Polish program.
bool HomeIsZloty(const TCurrencyCodes &codes)
{
    const QString home = TrimText(codes.Codes[0]);
    return home.isEmpty() || EqualsIgnoringCase(home, u"PLN") || EqualsIgnoringCase(home, u"zł")
           || EqualsIgnoringCase(home, u"zl");
}

// The złoty and the euro: amounts in them are written with dots between groups of thousands.
bool DotsGroupThousandsIn(const TCurrencyCodes &codes, int currency)
{
    const QString &code = codes.Codes[currency];
    return (currency == 0 && HomeIsZloty(codes)) || EqualsIgnoringCase(code, u"EUR") || EqualsIgnoringCase(code, u"PLN");
}

// The dollar, the pound, the franc and the yen: amounts in them are written with commas between
// groups of thousands.
bool CommasGroupThousandsIn(const TCurrencyCodes &codes, int currency)
{
    const QString &code = codes.Codes[currency];
    return !DotsGroupThousandsIn(codes, currency)
           && (EqualsIgnoringCase(code, u"USD") || EqualsIgnoringCase(code, u"GBP") || EqualsIgnoringCase(code, u"CHF")
               || EqualsIgnoringCase(code, u"JPY"));
}

TCurrencyMark MarkOf(const TCurrencyCodes &codes, const QString &text, int currency)
{
    return {text, currency, DotsGroupThousandsIn(codes, currency), CommasGroupThousandsIn(codes, currency)};
}

// Every mark a price may carry with the currency it names; marks of currencies the program does
// not know are left out.
std::vector<TCurrencyMark> MarksOf(const TCurrencyCodes &codes)
{
    std::vector<TCurrencyMark> marks;
    for (int currency = 0; currency < kCurrencyCount; ++currency) {
        if (!codes.Codes[currency].isEmpty())
            marks.push_back(MarkOf(codes, codes.Codes[currency], currency));
    }
    if (HomeIsZloty(codes)) {
        marks.push_back({QStringLiteral("zł"), 0, true, false});
        marks.push_back({QStringLiteral("PLN"), 0, true, false});
    }
    const struct {
        const char16_t *symbol;
        const char16_t *code;
    } symbols[] = {{u"€", u"EUR"}, {u"$", u"USD"}, {u"£", u"GBP"}};
    for (const auto &symbol : symbols) {
        const int currency = IndexOfCode(codes, symbol.code);
        if (currency >= 0)
            marks.push_back(MarkOf(codes, QString::fromUtf16(symbol.symbol), currency));
    }
    return marks;
}

} // namespace

TCurrencyCodes CurrentCurrencyCodes()
{
    TCurrencyCodes codes;
    for (int currency = 0; currency < kCurrencyCount; ++currency)
        codes.Codes[currency] = CurrencyCode(currency);
    codes.Marks = MarksOf(codes);
    return codes;
}

bool SplitMarkedPrice(const QString &field, const TCurrencyCodes &codes, TMarkedPrice &price)
{
    const QStringView trimmed = TrimmedAmount(field);
    const std::vector<TCurrencyMark> &marks = codes.Marks;
    // the longest mark wins, should one end another
    const TCurrencyMark *after = nullptr;
    for (const TCurrencyMark &mark : marks) {
        if (trimmed.size() > mark.Text.size() && trimmed.endsWith(mark.Text, Qt::CaseInsensitive)
            && (!after || mark.Text.size() > after->Text.size()))
            after = &mark;
    }
    if (after) {
        const QStringView amount = TrimmedAmount(trimmed.left(trimmed.size() - after->Text.size()));
        if (!amount.isEmpty()) {
            price.Amount = WithPlainBlanks(amount.toString());
            price.Currency = after->Currency;
            price.MarkFirst = false;
            price.DotsGroupThousands = after->DotsGroupThousands;
            price.CommasGroupThousands = after->CommasGroupThousands;
            return true;
        }
    }
    // "-$12.50": the sign may stand before the mark
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    const QStringView rest = negative ? TrimmedAmount(trimmed.mid(1)) : trimmed;
    const TCurrencyMark *before = nullptr;
    for (const TCurrencyMark &mark : marks) {
        if (rest.size() > mark.Text.size() && rest.startsWith(mark.Text, Qt::CaseInsensitive)
            && (!before || mark.Text.size() > before->Text.size()))
            before = &mark;
    }
    if (!before)
        return false;
    const QStringView amount = TrimmedAmount(rest.mid(before->Text.size()));
    if (amount.isEmpty() || (negative && amount.startsWith(QLatin1Char('-'))))
        return false;
    price.Amount = WithPlainBlanks(amount.toString());
    if (negative)
        price.Amount.prepend(QLatin1Char('-'));
    price.Currency = before->Currency;
    price.MarkFirst = true;
    price.DotsGroupThousands = before->DotsGroupThousands;
    price.CommasGroupThousands = before->CommasGroupThousands;
    return true;
}

bool IsCurrencyMarkCharacter(QChar c)
{
    return c.isLetter() || c.category() == QChar::Symbol_Currency;
}

QString UnknownCurrencyMark(const QString &field, const TCurrencyCodes &codes)
{
    TMarkedPrice known;
    if (SplitMarkedPrice(field, codes, known))
        return QString();
    const QStringView trimmed = TrimmedAmount(field);
    qsizetype before = 0;
    while (before < trimmed.size() && IsCurrencyMarkCharacter(trimmed.at(before)))
        ++before;
    qsizetype after = trimmed.size();
    while (after > before && IsCurrencyMarkCharacter(trimmed.at(after - 1)))
        --after;
    // a mark on one side only: "ok. 300 zł" is a text, not a price
    const bool markBefore = before > 0;
    const bool markAfter = after < trimmed.size();
    if (markBefore == markAfter)
        return QString();
    const QStringView amount = TrimmedAmount(trimmed.mid(before, after - before));
    double unused = 0;
    if (amount.isEmpty() || !ParseNumber(amount.toString(), unused, false))
        return QString();
    return (markBefore ? trimmed.left(before) : trimmed.mid(after)).toString();
}

QStringList KnownCurrencyCodes()
{
    QStringList codes;
    for (int currency = 0; currency < kCurrencyCount; ++currency) {
        const QString code = TrimText(CurrencyCode(currency));
        if (!code.isEmpty())
            codes << code;
    }
    // a home currency named like one of the others
    codes.removeDuplicates();
    return codes;
}

QString WithPlainBlanks(const QString &text)
{
    // most numbers hold none: the text stays shared
    const auto spreadsheetBlank = [](QChar c) { return c.unicode() >= 0x80 && IsNumberBlank(c); };
    if (std::none_of(text.begin(), text.end(), spreadsheetBlank))
        return text;
    QString plain = text;
    std::replace_if(plain.begin(), plain.end(), spreadsheetBlank, QLatin1Char(' '));
    return plain;
}

