// Value texts, number reading and formatting, currencies.
#include "core/Bazaunit.h"

#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <string>
#include <cmath>
#include <limits>

namespace {

const QString kErrorText = QStringLiteral("ERROR L-120");
constexpr int kMaxDepth = 11;
// Composites whose parts name the same components again and again (only a hand-made file holds
// them: the attribute dialog refuses a repeated component) would take exponential time.
constexpr int kMaxCompositeSteps = 10000;
int sCompositeSteps = 0;

QString RemoveBlanks(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), IsNumberBlank))
        return text;
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!IsNumberBlank(c))
            result.append(c);
    }
    return result;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A floating-point number with "," as its decimal separator and an optional exponent; no group
// separators, no NaN or infinity.
bool ReadDecimalComma(const QString &text, double &value)
{
    const qsizetype n = text.size();
    // the number in C form; a sort or filter reads one per object, so no allocation for the
    // usual short texts
    char buffer[80];
    std::string longer;
    char *plain = buffer;
    if (n + 2 > qsizetype(sizeof buffer)) {
        longer.resize(size_t(n) + 2);
        plain = longer.data();
    }
    qsizetype length = 0;
    qsizetype i = 0;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        if (text.at(i) == QLatin1Char('-'))
            plain[length++] = '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && IsDigit(text.at(i))) {
        plain[length++] = char(text.at(i++).unicode());
        ++mantissaDigits;
    }
    if (i < n && text.at(i) == QLatin1Char(',')) {
        plain[length++] = '.';
        ++i;
        while (i < n && IsDigit(text.at(i))) {
            plain[length++] = char(text.at(i++).unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        plain[length++] = 'e';
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            if (text.at(i) == QLatin1Char('-'))
                plain[length++] = '-';
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && IsDigit(text.at(i))) {
            plain[length++] = char(text.at(i++).unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    double read = 0;
    const std::from_chars_result result = std::from_chars(plain, plain + length, read);
    if (result.ec == std::errc::result_out_of_range) {
        // too small rounds to 0 as the locale's reader does; too large does not read
        bool ok = false;
        read = QLocale::c().toDouble(QString::fromLatin1(plain, length), &ok);
        if (!ok)
            return false;
    } else if (result.ec != std::errc() || result.ptr != plain + length) {
        return false;
    }
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

// The value of a part's leading sign and digits, 0 when it has none ("12a" reads 12).
double LeadingInteger(const QString &part, bool &negative)
{
    qsizetype i = 0;
    negative = false;
    if (i < part.size() && (part.at(i) == QLatin1Char('+') || part.at(i) == QLatin1Char('-')))
        negative = part.at(i++) == QLatin1Char('-');
    double value = 0;
    while (i < part.size() && IsDigit(part.at(i)))
        value = value * 10 + (part.at(i++).unicode() - '0');
    return negative ? -value : value;
}

// The parts of a fraction: split at runs of blanks and "/"; a "/" at the very end leaves an empty
// last part.
QStringList FractionParts(const QString &text)
{
    const QString trimmed = TrimText(text);
    QStringList parts;
    QString current;
    bool inSeparator = false;
    bool separatorHasSlash = false;
    for (QChar c : trimmed) {
        const bool slash = c == QLatin1Char('/');
        if (slash || IsNumberBlank(c)) {
            if (!inSeparator) {
                parts.append(current);
                current.clear();
                inSeparator = true;
                separatorHasSlash = false;
            }
            separatorHasSlash = separatorHasSlash || slash;
        } else {
            inSeparator = false;
            current.append(c);
        }
    }
    if (!inSeparator || separatorHasSlash)
        parts.append(current);
    return parts;
}

bool ReadFraction(const QStringList &parts, double &value)
{
    bool wholeNegative = false;
    bool unused = false;
    double whole = 0;
    double numerator = 0;
    double denominator = 0;
    if (parts.size() == 2) {
        numerator = LeadingInteger(parts.at(0), unused);
        denominator = LeadingInteger(parts.at(1), unused);
    } else if (parts.size() == 3) {
        whole = LeadingInteger(parts.at(0), wholeNegative);
        numerator = LeadingInteger(parts.at(1), unused);
        denominator = LeadingInteger(parts.at(2), unused);
    } else {
        return false;
    }
    if (denominator == 0)
        return false;
    const double fraction = numerator / denominator;
    // "-1 1/2" is minus one and a half
    const double result = wholeNegative ? whole - fraction : whole + fraction;
    if (!std::isfinite(result))
        return false;
    value = result;
    return true;
}

// Qt writes "1e+20" and "1.5e-07"; the program shows "1E20" and "1,5E-7".
QString TidyExponent(const QString &number)
{
    const qsizetype e = number.indexOf(QLatin1Char('e'));
    if (e < 0)
        return number;
    QString exponent = number.mid(e + 1);
    QString sign;
    if (exponent.startsWith(QLatin1Char('+'))) {
        exponent.remove(0, 1);
    } else if (exponent.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        exponent.remove(0, 1);
    }
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return number.left(e) + QLatin1Char('E') + sign + exponent;
}

// A small negative number rounded to nothing shows as "0,00", not "-0,00".
void DropNegativeZero(QString &text)
{
    if (text.startsWith(QLatin1Char('-'))
        && std::none_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); }))
        text.remove(0, 1);
}

QString FormatReal(double value, int precision)
{
    if (value == 0)
        value = 0; // no "-0"
    QString text;
    if (precision > 0 && std::fabs(value) < 1e18)
        text = QString::number(value, 'f', std::min(precision, 18));
    else
        text = TidyExponent(QString::number(value, 'g', 15));
    DropNegativeZero(text);
    // always the program's ',' whatever the system's locale says
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString FormatPrice(double value)
{
    if (value == 0)
        value = 0;
    QString text = QString::number(value, 'f', 2);
    DropNegativeZero(text);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return TrimText(KWBaza::FormatThousands(false, text));
}

// A price that does not read as the number it is written as ("ok. 300 zł", "1.500"): as written,
// with the code of a foreign currency after it; the home currency adds nothing to what was written.
QString KeptPriceText(const TDaneAtr &value)
{
    const bool foreign = value.Currency >= 1 && value.Currency <= 5; // USD, EUR, GBP, CHF, JPY
    if (!foreign)
        return value.Value;
    return value.Value + QLatin1Char(' ') + CurrencyCode(value.Currency);
}

bool sLineBreakUsed = false;

} // namespace

void ResetAppendWithSeparator()
{
    sLineBreakUsed = false;
}

// ---------------------------------------------------------------------------------------------
// Numbers

namespace {
// ParseNumber of a text without blanks, fractions aside.
bool ReadCompactNumber(const QString &compact, double &value)
{
    if (ReadDecimalComma(compact, value))
        return true;
    if (compact.contains(QLatin1Char(','))) {
        QString dotted = compact;
        dotted.replace(QLatin1Char(','), QLatin1Char('.'));
        if (ReadDecimalComma(dotted, value))
            return true;
    }
    if (compact.contains(QLatin1Char('.'))) {
        QString commas = compact;
        commas.replace(QLatin1Char('.'), QLatin1Char(','));
        if (ReadDecimalComma(commas, value))
            return true;
    }
    value = 0;
    return false;
}
} // namespace

bool ParseNumber(const QString &text, double &value, bool fractions)
{
    value = 0;
    if (fractions && text.contains(QLatin1Char('/')))
        return ReadFraction(FractionParts(text), value);
    return ReadCompactNumber(RemoveBlanks(text), value);
}

namespace {

// Beyond this many significant digits a number's text may not come back from the double it is
// read into: the value would show and count as a number other than the one written.
constexpr int kDigitsANumberHolds = std::numeric_limits<double>::digits10;

// Whether a number's text, fractions aside, reads as written: a sign, digits with at most one
// mark among them and an exponent, blanks anywhere between (ParseNumber drops them), and nothing
// else; no dot that may group thousands ("1.500": one to three digits, the first not 0, a dot and
// three more, as an import keeps it when nothing tells thousands from decimals); at most
// kDigitsANumberHolds digits from the first one that is not 0 to the last one that is not.
// nonZero tells whether there is such a digit, blanks whether there are blanks.
bool IsWrittenExactly(const QString &text, bool &nonZero, bool &blanks)
{
    nonZero = false;
    blanks = false;
    const QChar *c = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // IsNumberBlank, inline: this runs for every number shown or added
    const auto skipBlanks = [&] {
        while (i < n && (c[i] == QLatin1Char(' ') || c[i] == QChar(0x00A0) || c[i] == QChar(0x202F))) {
            ++i;
            blanks = true;
        }
    };
    skipBlanks();
    if (i < n && (c[i] == QLatin1Char('+') || c[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    qsizetype firstNonZero = -1;
    qsizetype wholeDigits = 0;
    qsizetype fractionDigits = 0;
    bool leadingZero = false;
    QChar mark;
    for (skipBlanks(); i < n; ++i, skipBlanks()) {
        if (IsDigit(c[i])) {
            if (digits == 0)
                leadingZero = c[i] == QLatin1Char('0');
            if (c[i] != QLatin1Char('0')) {
                if (firstNonZero < 0)
                    firstNonZero = digits;
                // more digits than a number holds: no need to read on
                if (digits - firstNonZero + 1 > kDigitsANumberHolds)
                    return false;
            }
            ++digits;
            ++(mark.isNull() ? wholeDigits : fractionDigits);
        } else if ((c[i] == QLatin1Char(',') || c[i] == QLatin1Char('.')) && mark.isNull()) {
            mark = c[i];
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    bool exponent = false;
    if (i < n && (c[i] == QLatin1Char('e') || c[i] == QLatin1Char('E'))) {
        exponent = true;
        ++i;
        skipBlanks();
        if (i < n && (c[i] == QLatin1Char('+') || c[i] == QLatin1Char('-')))
            ++i;
        skipBlanks();
        const qsizetype exponentStart = i;
        while (i < n && IsDigit(c[i])) {
            ++i;
            skipBlanks();
        }
        if (i == exponentStart)
            return false;
    }
    if (i != n)
        return false;
    nonZero = firstNonZero >= 0;
    const bool dotMayGroup = mark == QLatin1Char('.') && !exponent && wholeDigits >= 1 && wholeDigits <= 3
                             && fractionDigits == 3 && !leadingZero;
    return !dotMayGroup;
}

// A part of a fraction read whole: a sign and the digits of a number.
bool IsWholeFractionPart(const QString &part)
{
    qsizetype i = 0;
    if (i < part.size() && (part.at(i) == QLatin1Char('+') || part.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype digits = part.size() - i;
    return digits > 0 && digits <= kDigitsANumberHolds && std::all_of(part.begin() + i, part.end(), IsDigit);
}

} // namespace

bool ReadNumberAsWritten(const QString &text, double &value)
{
    value = 0;
    if (text.contains(QLatin1Char('/'))) {
        const QStringList parts = FractionParts(text);
        double read = 0;
        if (!std::all_of(parts.begin(), parts.end(), IsWholeFractionPart) || !ReadFraction(parts, read))
            return false;
        value = read;
        return true;
    }
    bool nonZero = false;
    bool blanks = false;
    if (!IsWrittenExactly(text, nonZero, blanks))
        return false;
    double read = 0;
    if (!ReadCompactNumber(blanks ? RemoveBlanks(text) : text, read))
        return false;
    // too small for a number: read as 0, or with digits lost
    if (nonZero && std::fabs(read) < std::numeric_limits<double>::min())
        return false;
    value = read;
    return true;
}

QString StoredNumberText(const QString &text, bool *number)
{
    // without blanks and trimmed already: the same either way
    if (!number && std::none_of(text.begin(), text.end(), IsNumberBlank)
        && (text.isEmpty() || (text.front().unicode() > 0x20 && text.back().unicode() > 0x20)))
        return text;
    QString compact = RemoveBlanks(text);
    double unused = 0;
    const bool read = ReadCompactNumber(compact, unused);
    if (number)
        *number = read;
    if (read)
        return compact;
    return TrimText(text);
}

bool ParseInteger(const QString &text, int &value, int defaultValue)
{
    value = defaultValue;
    const QString compact = RemoveBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < compact.size() && (compact.at(i) == QLatin1Char('+') || compact.at(i) == QLatin1Char('-')))
        negative = compact.at(i++) == QLatin1Char('-');
    int base = 10;
    if (compact.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (compact.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    if (i >= compact.size())
        return false;
    qint64 magnitude = 0;
    for (; i < compact.size(); ++i) {
        const char16_t c = compact.at(i).toLower().unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > (qint64(1) << 32))
            return false;
    }
    const qint64 result = negative ? -magnitude : magnitude;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return false;
    value = int(result);
    return true;
}

QString KWBaza::GradeToRoman(int grade)
{
    static const char *const numerals[] = {"I", "II", "III", "IV", "V"};
    return grade >= 0 && grade < 5 ? QString::fromLatin1(numerals[grade]) : QString();
}

QString KWBaza::FormatThousands(bool integer, const QString &text)
{
    if (text.isEmpty())
        return text;
    if (integer) {
        int unused = 0;
        if (!ParseInteger(text, unused, 0))
            return text;
    } else {
        double unused = 0;
        if (!ParseNumber(text, unused, false))
            return text;
    }
    const QString compact = RemoveBlanks(text);
    qsizetype split = compact.indexOf(QLatin1Char(','));
    if (split < 0)
        split = compact.indexOf(QLatin1Char('.'));
    if (split < 0)
        split = compact.size();
    // only the run of digits after the sign is grouped: the sign never takes a digit's place,
    // and hexadecimal or exponent texts keep their shape
    qsizetype start = 0;
    if (start < split && (compact.at(0) == QLatin1Char('-') || compact.at(0) == QLatin1Char('+')))
        start = 1;
    qsizetype end = start;
    while (end < split && IsDigit(compact.at(end)))
        ++end;
    QString grouped;
    grouped.reserve(compact.size() + (end - start) / 3);
    grouped.append(compact.left(start));
    for (qsizetype i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0)
            grouped.append(QLatin1Char(' '));
        grouped.append(compact.at(i));
    }
    grouped.append(compact.mid(end));
    return TrimText(grouped);
}

// ---------------------------------------------------------------------------------------------
// Currencies

QString CurrencyCode(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("USD");
    case 2:
        return QStringLiteral("EUR");
    case 3:
        return QStringLiteral("GBP");
    case 4:
        return QStringLiteral("CHF");
    case 5:
        return QStringLiteral("JPY");
    default:
        return gHomeCurrency;
    }
}

namespace {
// The rate the settings give the currency; false for an empty or unreadable one.
bool SetExchangeRate(int index, double &rate)
{
    rate = 1.0;
    const QString *text = nullptr;
    switch (index) {
    case 1:
        text = &gRateUSD;
        break;
    case 2:
        text = &gRateEUR;
        break;
    case 3:
        text = &gRateGBP;
        break;
    case 4:
        text = &gRateCHF;
        break;
    case 5:
        text = &gRateJPY;
        break;
    default:
        // the home currency, and any index no currency has
        return true;
    }
    double value = 0;
    if (!ParseNumber(*text, value, true))
        return false;
    rate = value;
    return true;
}
} // namespace

double ExchangeRate(int index)
{
    double rate = 1.0;
    SetExchangeRate(index, rate);
    return rate;
}

double ExchangeRate(int index, bool &set)
{
    double rate = 1.0;
    set = SetExchangeRate(index, rate);
    return rate;
}

bool HasExchangeRate(int index)
{
    bool set = false;
    ExchangeRate(index, set);
    return set;
}

double ConvertPrice(const QString &price, int currency, double defaultValue)
{
    double value = 0;
    if (!ParseNumber(price, value, true))
        return defaultValue;
    return value * ExchangeRate(currency);
}

// ---------------------------------------------------------------------------------------------
// Small text functions

QString AppendWithSeparator(const QString &accumulated, bool firstBreak, const QString &separator,
                            const QString &prefix, const QString &item)
{
    if (!firstBreak)
        sLineBreakUsed = false;
    if (item.isEmpty())
        return accumulated;
    if (accumulated.isEmpty())
        return prefix + item;
    if (firstBreak && !sLineBreakUsed) {
        sLineBreakUsed = true;
        return accumulated + QLatin1Char('\n') + prefix + item;
    }
    return accumulated + separator + prefix + item;
}

QString &CopyText(QString &target, const QString &source)
{
    target = source;
    return target;
}

// ---------------------------------------------------------------------------------------------
// Value texts

QString TObiektSK::GetValueText(int attrId, const TOpisAtr *def, int depth) const
{
    std::vector<int> path;
    sCompositeSteps = 0;
    const QString text = ValueText(attrId, def, depth, path);
    return sCompositeSteps > kMaxCompositeSteps ? kErrorText : text;
}

QString TObiektSK::ValueText(int attrId, const TOpisAtr *def, int depth, std::vector<int> &path) const
{
    if (attrId == -1)
        return QString();
    if (depth >= kMaxDepth)
        return kErrorText;
    if (attrId == FixedAttr::TypWpisu) {
        const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(KOD) : nullptr;
        return module ? module->NameSingle : QString();
    }
    if (attrId == FixedAttr::LiczbaZdjec)
        return Pictures.empty() ? QString() : QString::number(Pictures.size());
    if (attrId == FixedAttr::LiczbaDokumentow)
        return Documents.empty() ? QString() : QString::number(Documents.size());

    if (!def && gCatalogue)
        def = gCatalogue->FindAttr(KOD, attrId);

    if (def && def->IsComplex()) {
        // a composite met again on its own path is a cycle in the definitions
        if (std::find(path.begin(), path.end(), attrId) != path.end())
            return kErrorText;
        if (++sCompositeSteps > kMaxCompositeSteps)
            return QString();
        path.push_back(attrId);
        QString text = ValueText(def->ComplexAtr1, nullptr, depth, path);
        text = JoinNonEmpty(text, ValueText(def->ComplexAtr2, nullptr, depth + 1, path), QStringLiteral(" "));
        text = JoinNonEmpty(text, ValueText(def->ComplexAtr3, nullptr, depth + 2, path), QStringLiteral(" "));
        path.pop_back();
        return text;
    }

    const TDaneAtr *value = FindValue(attrId);
    if (!value)
        return QString();
    if (!def)
        return value->Value;

    if (def->IsReal()) {
        if (value->Value.isEmpty())
            return QString();
        double number = 0;
        // a number that does not read as written shows as written, never as another number
        if (!ReadNumberAsWritten(value->Value, number))
            return value->Value;
        return KWBaza::FormatThousands(false, FormatReal(number, def->Precision));
    }
    if (def->IsYesNo()) {
        if (value->Value == QLatin1String("N"))
            return QStringLiteral("nie");
        if (value->Value == QLatin1String("Y"))
            return QStringLiteral("tak");
        return QString();
    }
    if (def->IsInteger())
        return KWBaza::FormatThousands(true, value->Value);
    if (def->IsPrice()) {
        const QString compact = TrimText(RemoveBlanks(value->Value));
        if (compact.isEmpty())
            return QString();
        double number = 0;
        // read with its blanks, as the totals read it: "1 1/2" is one and a half, not 11/2
        if (!ReadNumberAsWritten(TrimText(value->Value), number))
            return KeptPriceText(*value);
        const QString code = CurrencyCode(value->Currency);
        const QString amount = FormatPrice(number);
        return code.isEmpty() ? amount : amount + QLatin1Char(' ') + code;
    }
    return value->Value;
}
