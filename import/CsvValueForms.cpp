#include "import/CsvValueForms.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"

#include <QStringView>

#include <algorithm>
#include <vector>

namespace CsvImport {
namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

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

// Every mark a price may carry with the currency it names; marks of currencies the program does
// not know are left out.
std::vector<TCurrencyMark> MarksOf(const TCurrencyCodes &codes)
{
    std::vector<TCurrencyMark> marks;
    for (int currency = 0; currency < kCurrencyCount; ++currency) {
        if (!codes.Codes[currency].isEmpty())
            marks.push_back({codes.Codes[currency], currency});
    }
    if (HomeIsZloty(codes)) {
        marks.push_back({QStringLiteral("zł"), 0});
        marks.push_back({QStringLiteral("PLN"), 0});
    }
    const struct {
        const char16_t *symbol;
        const char16_t *code;
    } symbols[] = {{u"€", u"EUR"}, {u"$", u"USD"}, {u"£", u"GBP"}};
    for (const auto &symbol : symbols) {
        const int currency = IndexOfCode(codes, symbol.code);
        if (currency >= 0)
            marks.push_back({QString::fromUtf16(symbol.symbol), currency});
    }
    return marks;
}

// "1,234.50", "12.50", "-1,234": digits grouped by commas in threes, or a decimal point, as an
// English amount is written.
bool IsPointDecimalAmount(QStringView amount)
{
    const qsizetype n = amount.size();
    qsizetype i = amount.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype firstDigit = i;
    while (i < n && IsDigit(amount.at(i)))
        ++i;
    const qsizetype leading = i - firstDigit;
    if (leading == 0)
        return false;
    bool grouped = false;
    while (leading <= 3 && i < n && amount.at(i) == QLatin1Char(',')) {
        qsizetype j = i + 1;
        while (j < n && IsDigit(amount.at(j)))
            ++j;
        if (j - i - 1 != 3)
            return false;
        i = j;
        grouped = true;
    }
    bool point = false;
    if (i < n && amount.at(i) == QLatin1Char('.')) {
        qsizetype j = i + 1;
        while (j < n && IsDigit(amount.at(j)))
            ++j;
        if (j == i + 1)
            return false;
        i = j;
        point = true;
    }
    return i == n && (grouped || point);
}

// The amount with plain blanks, and in the program's form when it is written the English way.
QString AmountInProgramForm(QStringView amount, bool markFirst)
{
    QString text = WithPlainBlanks(amount.toString());
    if (markFirst && IsPointDecimalAmount(text)) {
        text.replace(QLatin1Char(','), QLatin1Char(' '));
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return text;
}

bool AllDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A run of one or two digits.
bool IsShortNumber(QStringView text)
{
    return text.size() <= 2 && AllDigits(text);
}

QString DateText(QStringView day, QChar separator, QStringView month, const QString &year)
{
    QString text;
    text.reserve(day.size() + month.size() + year.size() + 2);
    text.append(day).append(separator).append(month).append(separator).append(year);
    return text;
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
            price.Amount = AmountInProgramForm(amount, false);
            price.Currency = after->Currency;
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
    price.Amount = AmountInProgramForm(amount, true);
    if (negative)
        price.Amount.prepend(QLatin1Char('-'));
    price.Currency = before->Currency;
    return true;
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

QString YesNoText(const QString &field)
{
    const QString trimmed = TrimText(field);
    if (trimmed == QLatin1String("Y"))
        return QStringLiteral("Y");
    if (trimmed == QLatin1String("N"))
        return QStringLiteral("N");
    for (const char16_t *yes : {u"tak", u"prawda", u"true"}) {
        if (EqualsIgnoringCase(trimmed, yes))
            return QStringLiteral("Y");
    }
    for (const char16_t *no : {u"nie", u"fałsz", u"false"}) {
        if (EqualsIgnoringCase(trimmed, no))
            return QStringLiteral("N");
    }
    return QString();
}

QString WithFullYear(const QString &field)
{
    const QString trimmed = TrimText(field);
    // ISO: year, month and day, by hyphens
    if (trimmed.size() >= 8 && trimmed.size() <= 10 && trimmed.at(4) == QLatin1Char('-')) {
        const QList<QStringView> parts = QStringView(trimmed).split(QLatin1Char('-'));
        if (parts.size() == 3 && parts.at(0).size() == 4 && AllDigits(parts.at(0)) && IsShortNumber(parts.at(1))
            && IsShortNumber(parts.at(2)))
            return DateText(parts.at(2), QLatin1Char('.'), parts.at(1), parts.at(0).toString());
    }
    // day, month, two-digit year by one separator; spreadsheets read 00-29 as 20xx
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('-')}) {
        const QList<QStringView> parts = QStringView(trimmed).split(separator);
        if (parts.size() != 3 || !IsShortNumber(parts.at(0)) || !IsShortNumber(parts.at(1))
            || parts.at(2).size() != 2 || !AllDigits(parts.at(2)))
            continue;
        const int year = parts.at(2).toInt();
        const QString century = year < 30 ? QStringLiteral("20") : QStringLiteral("19");
        return DateText(parts.at(0), separator, parts.at(1), century + parts.at(2).toString());
    }
    return field;
}

} // namespace CsvImport
