/*
 * Fills a catalogue with random but repeatable objects. Generate empties it, lets AddModules
 * rebuild the modules, and then makes the objects one by one, handing each to the store once its
 * values and search text are complete. A single Random runs through the whole of it, so an added,
 * dropped or moved draw changes the values that come after it.
 */
#include "CatalogueGenerator.h"

#include "core/Bazaunit.h"

#include <QDate>

#include <random>

namespace CatalogueGenerator {
namespace {

const char *const kWords[] = {
    "moneta",  "złoty",    "grosz",    "żubr",    "orzeł",   "król",     "Kazimierz", "Wielki",
    "Łódź",    "Śląsk",    "banknot",  "seria",   "próba",   "srebro",   "złoto",     "miedź",
    "Polska",  "Gdańsk",   "jubileusz", "rocznica", "ćwierć", "Żaba",     "statek",    "zamek",
    "Kraków",  "Warszawa", "Poznań",   "dukat",   "talar",   "szeląg",   "denar",     "półgrosz",
    "Chrobry", "Mieszko",  "Jagiełło", "Sobieski", "Kopernik", "Chopin",  "Curie",     "Wisła",
};

// Plural and singular name of each module, matched by position with kModuleCodes; the two lists
// must keep the same length and order.
const char *const kModuleNames[][2] = {{"Monety", "Moneta"}, {"Banknoty", "Banknot"}, {"Książki", "Książka"}};

// Takes numbers straight from the engine by remainder, without the standard distributions, whose
// results differ between library implementations.
class Random {
public:
    explicit Random(unsigned seed) : engine(seed) {}
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    int Below(int n) { return int(engine() % unsigned(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    QString Word() { return QString::fromUtf8(kWords[Below(int(std::size(kWords)))]); }

private:
    std::mt19937 engine;
};

QString Words(Random &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text.append(QLatin1Char(' '));
        text.append(random.Word());
    }
    return text;
}

// The days reach from 01-01-1900 to 16-03-2023 (44,999 days later). One date in six is cut to its
// year, one in six to month and year, and the other four stay whole.
QString DateText(Random &random)
{
    const QDate date = QDate(1900, 1, 1).addDays(random.Below(45000));
    switch (random.Below(6)) {
    case 0:
        return date.toString(QStringLiteral("yyyy"));
    case 1:
        return date.toString(QStringLiteral("MM-yyyy"));
    default:
        return date.toString(QStringLiteral("dd-MM-yyyy"));
    }
}

// The whole part is below the given bound, and the fraction is padded on the left: draws of 12 and
// 7 with two decimals give "12,07", where a missing pad would turn it into "12,7".
QString Decimal(Random &random, int whole, int decimals)
{
    QString text = QString::number(random.Below(whole));
    if (decimals > 0)
        text += QLatin1Char(',') + QString::number(random.Below(100)).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

void AddModules(KWBaza &catalogue)
{
    // Keeps the first module and drops the others, so a second Generate does not pile up modules.
    while (catalogue.ModuleCount() > 1)
        catalogue.Modules.pop_back();
    for (size_t m = 0; m < std::size(kModuleCodes); ++m) {
        auto module = std::make_unique<KWModulItem>(QString::fromUtf8(kModuleNames[m][0]),
                                                     QString::fromUtf8(kModuleNames[m][1]),
                                                     QString::fromLatin1(kModuleCodes[m]));
        module->CreateDefaultAttributes(true);
        const struct {
            int id;
            const char *type;
            const char *name;
        } user[] = {
            {Attr::Kategoria, "TEXT", "Kategoria"}, {Attr::Seria, "TEXT", "Seria"},
            {Attr::Naklad, "LN", "Nakład"},         {Attr::Waga, "LR", "Waga"},
            {Attr::Emisja, "DATE", "Emisja"},       {Attr::Cena, "PRICE", "Cena"},
        };
        for (const auto &def : user) {
            auto attr = std::make_unique<TOpisAtr>(def.id, QString::fromLatin1(def.type), QString(),
                                                   QString::fromUtf8(def.name), QString(), 1);
            // Only Waga has decimals here, in line with the two that its values are written with.
            attr->Precision = def.id == Attr::Waga ? 2 : 0;
            module->AddAttr(std::move(attr));
        }
        // The highest id of the list above; an attribute added with a higher one has to take its
        // place here.
        module->LastAttrId = Attr::Cena;
        catalogue.AddModule(std::move(module));
    }
}

// A front and a back, named in turn from the picture names.
void AddPictures(TObiektSK &object, int nth, int names)
{
    const QString sides[] = {QStringLiteral("Awers"), QStringLiteral("Rewers")};
    // The back uses the name after the front's and wraps round at the end: with 8 names, the
    // object with nth 7 gets "#obraz_8.png" and "#obraz_1.png". names must not be zero, which
    // Generate checks.
    for (int p = 0; p < 2; ++p)
        object.Pictures.push_back(
            TPlikM{QStringLiteral("#obraz_%1.png").arg(1 + (nth + p) % names), sides[p], QStringLiteral("1")});
}

} // namespace

void Generate(KWBaza &catalogue, const Options &options)
{
    Random random(options.seed);
    catalogue.ClearObjects();
    AddModules(catalogue);
    TObiektySK &store = *catalogue.Objects;
    store.Items.reserve(size_t(options.objects));
    for (int i = 0; i < options.objects; ++i) {
        auto object = std::make_unique<TObiektSK>(&store);
        object->KOD = QString::fromLatin1(kModuleCodes[random.Below(int(std::size(kModuleCodes)))]);
        object->SetID(store.NextID(), true);
        const auto set = [&object](int id, const QString &text, int currency = 0) {
            object->SetValue(id, text, true, currency);
        };
        set(FixedAttr::Nazwa, Words(random, 2 + random.Below(2)) + QLatin1Char(' ') + QString::number(random.Below(1000)));
        set(FixedAttr::Opis, Words(random, 8 + random.Below(12)));
        set(FixedAttr::SlowaKluczowe, Words(random, 3));
        set(FixedAttr::Ilosc, QString::number(1 + random.Below(5)));
        set(FixedAttr::DataWprowadzenia, DateText(random));
        set(FixedAttr::Wyrozniony, random.Chance(30) ? QStringLiteral("Y") : QStringLiteral("N"));
        set(FixedAttr::ZakupCena, Decimal(random, 2000, 2), random.Below(3));
        set(FixedAttr::ZakupData, DateText(random));
        // The other objects get no such value at all, so empty cells occur too.
        if (random.Chance(40))
            set(FixedAttr::WycenaCena, Decimal(random, 3000, 2));
        set(Attr::Kategoria, random.Word());
        set(Attr::Seria, Words(random, 2) + QLatin1Char(' ') + QString::number(random.Below(100000)));
        // Drawn ahead of the choice of form, so the grouped and the plain text come from the same
        // number.
        const int naklad = random.Below(2000000);
        set(Attr::Naklad, random.Chance(50) ? KWBaza::FormatThousands(true, QString::number(naklad))
                                            : QString::number(naklad));
        // About 5% become fractions such as "3/4", and 3% of the rest get "ok. " in front, as in
        // "ok. 12,07". The check that follows leaves out the value for 4% of the objects.
        QString waga = Decimal(random, 1000, 2);
        if (random.Chance(5))
            waga = QStringLiteral("%1/%2").arg(1 + random.Below(9)).arg(2 + random.Below(8));
        else if (random.Chance(3))
            waga = QStringLiteral("ok. ") + waga;
        if (!random.Chance(4))
            set(Attr::Waga, waga);
        set(Attr::Emisja, DateText(random));
        set(Attr::Cena, Decimal(random, 500, 2), random.Below(3));
        // Both options are divisors, so zero in either one turns pictures off. With picturesEvery
        // 3, the objects 0, 3 and 6 are passed on as 0, 1 and 2.
        if (options.picturesEvery > 0 && options.pictureNames > 0 && i % options.picturesEvery == 0)
            AddPictures(*object, i / options.picturesEvery, options.pictureNames);
        // Comes after the last value, because the text is built from the values, and before the
        // store takes ownership and leaves this pointer empty.
        object->BuildSearchText();
        store.Add(std::move(object));
    }
}

} // namespace CatalogueGenerator
