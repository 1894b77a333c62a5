// The sums bar under the object list: how many objects are selected and what they are worth.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Statystyka.h"
#include "shell/ListaObiektowModel.h"
#include "widgets/PlainText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kSeparator = QStringLiteral("  |  ");

// An amount as the bar shows it: fixed decimals, "," and blanks between groups of three digits;
// the sign stands before the digits, and a value rounded to nothing has none.
QString Amount(double value, int decimals)
{
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    digits.replace(QLatin1Char('.'), QLatin1Char(','));
    digits = KWBaza::FormatThousands(false, digits).trimmed();
    const bool negative = value < 0 && std::any_of(digits.begin(), digits.end(), [](QChar c) {
                              return c >= QLatin1Char('1') && c <= QLatin1Char('9');
                          });
    return negative ? QLatin1Char('-') + digits : digits;
}

struct PriceSum {
    QString Name;
    int AttrId = 0;
    double Sum = 0;
};

} // namespace

void TFormSlownikDrzew::LabelSumatorClick()
{
    if (SuppressSums || !gCatalogue)
        return;
    // the rows name their objects through the list's index: one lookup each, however many
    const std::vector<int> rows = SelectedRows();

    const KWModulItem *module = gCatalogue->FindModule(ModuleCode);
    if (module && !module->Active && rows.size() == 1) {
        const TObiektSK *only = ListModel->ObjectAt(rows.front());
        module = only ? gCatalogue->FindModule(only->KOD) : nullptr;
    }
    bool showQuantity = true;
    std::vector<PriceSum> prices;
    if (module && module->Active) {
        for (int i = 0; i < module->AttrCount(); ++i) {
            const TOpisAtr *def = module->GetAttr(i);
            if (def->IsPrice())
                prices.push_back(PriceSum{def->DisplayName(), def->ID, 0});
        }
        showQuantity = module->IsCountable();
    }

    int quantity = 0;
    double purchase = 0, sale = 0, profit = 0, current = 0;
    TMoneyNotes notes;
    for (int row : rows) {
        TObiektSK *object = ListModel->ObjectAt(row);
        if (!object)
            continue;
        object->UpdateMoneyTotals();
        quantity += object->Quantity;
        purchase += object->PurchaseValue;
        sale += object->SaleValue;
        profit += object->Profit;
        current += object->CurrentValue;
        notes.Add(object->MoneyNotes);
        for (PriceSum &price : prices) {
            TMoneyNotes priceNotes;
            price.Sum += PriceForTotal(object->FindValue(price.AttrId), priceNotes);
            // a value of the totals above is told once
            if (IsInMoneyTotals(price.AttrId))
                priceNotes.LeftOut = 0;
            notes.Add(priceNotes);
        }
    }

    QString details;
    if (showQuantity)
        details += kSeparator + QStringLiteral("egz.: ") + QString::number(quantity);
    if (purchase > 0)
        details += kSeparator + QStringLiteral("kupno: ") + Amount(purchase, 2);
    if (sale > 0)
        details += kSeparator + QStringLiteral("sprzedaż: ") + Amount(sale, 2);
    if (profit > 0)
        details += kSeparator + QStringLiteral("zysk: ") + Amount(profit, 2);
    if (current > 0)
        details += kSeparator + QStringLiteral("wartość: ") + Amount(current, 2);
    if (purchase > 0)
        details += kSeparator + QStringLiteral("stopa zysku: ") + Amount((sale + current - purchase) / purchase * 100, 1)
                   + QLatin1Char('%');
    for (const PriceSum &price : prices)
        details += kSeparator + price.Name + QStringLiteral(": ") + Amount(price.Sum, 2);

    QString caption = QStringLiteral(" Zaznaczonych: ") + QString::number(rows.size());
    if (!details.isEmpty())
        caption += QStringLiteral(" ( ") + details.mid(kSeparator.size()) + QStringLiteral(" )");
    ui->LabelSumator->setText(caption);
    // what the sums left out or added at the rate 1, then the whole caption, which the bar may cut
    const QStringList noteLines = MoneyNoteLines(notes);
    ui->LabelSumator->setToolTip(noteLines.isEmpty() ? QString()
                                                     : PlainToolTip(noteLines.join(QLatin1Char('\n'))
                                                                    + QStringLiteral("\n\n") + TrimText(caption)));
}
