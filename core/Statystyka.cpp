// Money totals of an object and the rows that add them up.
#include "core/Statystyka.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

#include <algorithm>
#include <limits>

namespace {

// A whole number, else the value of its leading digits: "2 szt." counts 2. A number with its
// thousands grouped counts whole, by decision: "1 000" is 1000 pieces, as the program writes it.
// No count is read from text without digits ("abc"), from a number with a fraction or a dot that
// may group thousands ("2,5", "1.500") or from one too large to be real: kept is set then, and
// the quantity is 0.
int QuantityOfText(const QString &stored, bool &kept)
{
    kept = false;
    const QString text = TrimText(stored);
    if (text.isEmpty())
        return 0;
    int whole = 0;
    if (ParseInteger(text, whole, 0))
        return whole;
    const auto isDigit = [&text](qsizetype at) {
        return at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
    };
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    const qsizetype first = i;
    qint64 value = 0;
    while (isDigit(i)) {
        value = value * 10 + (text.at(i++).unicode() - '0');
        if (value > std::numeric_limits<int>::max()) {
            kept = true;
            return 0;
        }
    }
    const bool fraction =
        i < text.size() && (text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char('.')) && isDigit(i + 1);
    if (i == first || fraction) {
        kept = true;
        return 0;
    }
    return int(negative ? -value : value);
}

} // namespace

double PriceForTotal(const TDaneAtr *value, TMoneyNotes &notes, double factor)
{
    if (!value)
        return 0;
    const QString text = TrimText(value->Value);
    if (text.isEmpty())
        return 0;
    double price = 0;
    if (!ReadNumberAsWritten(text, price)) {
        ++notes.LeftOut;
        return 0;
    }
    bool rated = true;
    const double amount = price * ExchangeRate(value->Currency, rated) * factor;
    if (amount != 0 && !rated)
        notes.Unrated |= 1u << value->Currency;
    return amount;
}

bool IsInMoneyTotals(int attrId)
{
    return attrId == FixedAttr::Ilosc || attrId == FixedAttr::WycenaCena || attrId == FixedAttr::ZakupCena
           || attrId == FixedAttr::SprzedazCena;
}

QStringList MoneyNoteLines(const TMoneyNotes &notes)
{
    QStringList lines;
    if (notes.LeftOut > 0)
        lines << QStringLiteral("Do sum nie wliczono wartości, których nie da się jednoznacznie odczytać jako liczby "
                                "(pokazano je tak, jak je zapisano): %1.")
                     .arg(notes.LeftOut);
    QStringList codes;
    for (int currency = 1; currency < 32; ++currency) {
        if (notes.Unrated & (1u << currency))
            codes << CurrencyCode(currency);
    }
    const QString where = QStringLiteral("(„Ustawienia programu” → „Waluty”)");
    if (codes.size() == 1)
        lines << QStringLiteral("Kwoty w %1 dodano po kursie 1, bo kurs tej waluty nie jest ustawiony %2.")
                     .arg(codes.front(), where);
    else if (codes.size() > 1)
        lines << QStringLiteral("Kwoty w %1 i %2 dodano po kursie 1, bo kursy tych walut nie są ustawione %3.")
                     .arg(codes.mid(0, codes.size() - 1).join(QStringLiteral(", ")), codes.back(), where);
    return lines;
}

void TObiektSK::UpdateMoneyTotals()
{
    Quantity = 0;
    PurchaseValue = SaleValue = Profit = CurrentValue = ValuationValue = 0;
    MoneyNotes = TMoneyNotes();

    // A module that does not count its pieces has no quantity to read: each object is one piece.
    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(KOD) : nullptr;
    if (module && (!module->IsCountable() || !module->FindAttr(FixedAttr::Ilosc))) {
        Quantity = 1;
    } else {
        bool kept = false;
        Quantity = QuantityOfText(GetRawValue(FixedAttr::Ilosc), kept);
        MoneyNotes.LeftOut += kept ? 1 : 0;
    }

    PurchaseValue = PriceForTotal(FindValue(FixedAttr::ZakupCena), MoneyNotes, Quantity);
    SaleValue = PriceForTotal(FindValue(FixedAttr::SprzedazCena), MoneyNotes, Quantity);
    ValuationValue = PriceForTotal(FindValue(FixedAttr::WycenaCena), MoneyNotes, Quantity);
    CurrentValue = ValuationValue > 0 ? ValuationValue : PurchaseValue;
    Profit = 0;
    if (SaleValue > 0) {
        CurrentValue = 0;
        Profit = SaleValue - PurchaseValue;
    }
}

int TObStat::IdAt(int index) const
{
    return InRange(ObjectIds, index) ? ObjectIds[size_t(index)] : -1;
}

double TObStat::SumFor(int attrId) const
{
    const auto found = std::find(SumKeys.begin(), SumKeys.end(), attrId);
    if (found == SumKeys.end())
        return 0;
    const size_t index = size_t(found - SumKeys.begin());
    return index < SumValues.size() ? SumValues[index] : 0;
}

void TObStat::AddToSum(int attrId, double value)
{
    const auto found = std::find(SumKeys.begin(), SumKeys.end(), attrId);
    const size_t index = size_t(found - SumKeys.begin());
    if (found == SumKeys.end())
        SumKeys.push_back(attrId);
    if (SumValues.size() < SumKeys.size())
        SumValues.resize(SumKeys.size(), 0);
    SumValues[index] += value;
}
