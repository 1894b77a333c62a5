// The hidden collector-coin commands: the coins of the built-in list that the catalogue lacks are
// offered in "Dodawanie monet do bazy danych", and the chosen ones become objects of the coin
// module with their issue data and their three links as documents.
#include "shell/USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "platform/Prompt.h"
#include "shell/UDodawanieMonet.h"
#include "widgets/WaitCursor.h"

#include <QSet>

#include <vector>

namespace {

const QString kImportedCoinModule = QStringLiteral("im_coin");
const QString kTemplateCoinModule = QStringLiteral("coin");

// Fields 1 to 13 of a coin line and the attribute each goes to; field 8 has two (see below).
constexpr int kFieldAttrs[] = {-1, FixedAttr::Nazwa, 1006, 1008, 1009, 1016, 1017, FixedAttr::Opis, 1011,
                               1010, 1002, 1001, 1013, 1004};
constexpr int kDiameterField = 8;
constexpr int kSizeAttr = 1012;

// The links of fields 16, 15 and 14 with their display names, in the order they are attached.
const std::pair<int, const char *> kCoinDocuments[] = {
    {16, "Opis monety ze strony NBP"}, {15, "Rewers"}, {14, "Awers"}};

QString Field(const QStringList &fields, int index)
{
    return index < fields.size() ? fields[index] : QString();
}

} // namespace

void TFormSlownikDrzew::Dodajmonetyzlistymonetkolek1Click(bool showDialog)
{
    if (!gCatalogue || !FormDodawanieMonet)
        return;
    if (!gCatalogue->FindModule(kTemplateCoinModule) && !gCatalogue->FindModule(kImportedCoinModule)) {
        Prompt::information(QStringLiteral(
            "W bazie danych nie wczytano zbioru: Monety lub nie zaimportowano danych z programu Numivo. Dodaj ten "
            "zbiór do bazy danych lub wczytaj dane z programu Numivo i uruchom funkcję ponownie!"));
        return;
    }
    FormDodawanieMonet->Fill(CoinList, *gCatalogue->Objects);
    if (!showDialog)
        return;
    if (FormDodawanieMonet->exec() == QDialog::Accepted)
        Wczytajmonetykolekcjonerskieod19951Click();
}

void TFormSlownikDrzew::Wczytajmonetykolekcjonerskieod19951Click()
{
    if (!gCatalogue || !FormDodawanieMonet)
        return;
    TWaitCursor wait;
    TObiektySK &store = *gCatalogue->Objects;
    const QString moduleCode = gCatalogue->FindModule(kImportedCoinModule) ? kImportedCoinModule : kTemplateCoinModule;
    const QSet<int> chosen(FormDodawanieMonet->ChosenCoins.begin(), FormDodawanieMonet->ChosenCoins.end());
    std::vector<QStringList> lines;
    QSet<QString> numbers;
    for (const QString &line : CoinList) {
        QStringList fields = SplitCoinLine(line);
        bool isNumber = false;
        if (fields.size() < kCoinLineMinFields || !chosen.contains(fields[0].toInt(&isNumber)) || !isNumber)
            continue;
        numbers.insert(fields[0]);
        lines.push_back(std::move(fields));
    }
    // a coin is added once, whatever the catalogue or the list holds twice
    QSet<QString> keys = HeldImportKeys(store, numbers);
    int added = 0;
    for (const QStringList &fields : lines) {
        const QString &number = fields[0];
        if (keys.contains(number))
            continue;
        auto coin = std::make_unique<TObiektSK>(&store);
        coin->KOD_I = number;
        coin->KOD = moduleCode;
        coin->SetValue(1005, QStringLiteral("RP po denominacji"), false, 0);
        for (int field = 1; field <= 13; ++field) {
            int attr = kFieldAttrs[field];
            double parsed = 0;
            if (field == kDiameterField && !ParseNumber(fields[field], parsed, false))
                attr = kSizeAttr;
            coin->SetValue(attr, fields[field], false, 0);
        }
        for (const auto &[field, name] : kCoinDocuments) {
            const QString link = Field(fields, field);
            if (link.size() > 5)
                coin->Documents.push_back(TPlikM{link, QString::fromUtf8(name), QString()});
        }
        coin->SetID(store.NextID(), true);
        // found by the quick search and counted in the sums at once, not only after a reload
        coin->BuildSearchText();
        coin->UpdateMoneyTotals();
        store.Add(std::move(coin));
        keys.insert(number);
        ++added;
    }
    if (added == 0)
        return;
    gCatalogue->RecountModuleObjects();
    MarkCatalogueChanged();
    RebuildTree();
    FillList(-1, true);
    Prompt::information(QStringLiteral("Dodano do bazy nowe monety : ") + QString::number(added));
}
