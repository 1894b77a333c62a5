// Money totals of an object and the rows that add them up.
#include "core/Statystyka.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

#include <algorithm>
#include <limits>

namespace {

// A whole number, else the value of its leading digits: "2 szt." counts 2, "abc" 0. A number with
// its thousands grouped counts whole, by decision: "1 000" is 1000 pieces, as the program writes it.
int QuantityOfText(const QString &stored)
{
    const QString text = TrimText(stored);
    int whole = 0;
    if (ParseInteger(text, whole, 0))
        return whole;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        value = value * 10 + (text.at(i++).unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            return 0; // no count this large is real
    }
    return int(negative ? -value : value);
}

double PriceOf(const TObiektSK &object, int attrId)
{
    const TDaneAtr *value = object.FindValue(attrId);
    if (!value || value->Value.isEmpty())
        return 0;
    return ConvertPrice(value->Value, value->Currency, 0);
}

} // namespace

void TObiektSK::UpdateMoneyTotals()
{
    Quantity = 0;
    PurchaseValue = SaleValue = Profit = CurrentValue = ValuationValue = 0;

    // A module that does not count its pieces has no quantity to read: each object is one piece.
    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(KOD) : nullptr;
    if (module && (!module->IsCountable() || !module->FindAttr(FixedAttr::Ilosc)))
        Quantity = 1;
    else
        Quantity = QuantityOfText(GetRawValue(FixedAttr::Ilosc));

    PurchaseValue = PriceOf(*this, FixedAttr::ZakupCena) * Quantity;
    SaleValue = PriceOf(*this, FixedAttr::SprzedazCena) * Quantity;
    ValuationValue = PriceOf(*this, FixedAttr::WycenaCena) * Quantity;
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
