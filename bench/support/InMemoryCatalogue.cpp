/*
 * Fills a catalogue with repeatable made-up content: first the modules with their attributes, then
 * the objects, whose values are put together from short word lists and one random generator with a
 * fixed seed. The helpers take that generator by reference, so a value depends on the draws before
 * it, and adding, dropping or moving one draw changes what follows. Attribute numbers 1001 to 1007
 * tie the two halves together: each module declares them and each object fills them in.
 */
#include "support/InMemoryCatalogue.h"

#include "core/Bazaunit.h"

#include <QDate>

#include <memory>
#include <random>

namespace {

const char *const kWords[] = {"Dukat",   "Talar",  "Grosz",    "Szeląg", "Denar",  "Półtorak", "Trojak",
                              "Szóstak", "Orzeł",  "Żaglowiec", "Zamek",  "Łoś",    "Jeleń",    "Kościół",
                              "Ratusz",  "Bursztyn", "Róża",   "Kogut",  "Wieża",  "Fregata"};
const char *const kCountries[] = {"Polska", "Niemcy", "Czechy", "Węgry", "Austria", "Litwa", "Francja", "Włochy"};
const char *const kStates[] = {"I", "II", "II+", "III", "IV", "mennicza"};
const char *const kPlaces[] = {"aukcja", "giełda", "sklep", "wymiana", "spadek"};

std::unique_ptr<TOpisAtr> Own(int id, const char *type, const char *name, int width, int precision, const char *align)
{
    // The type and alignment are plain ASCII codes, while the name can carry Polish letters and so
    // has to be read as UTF-8.
    auto def = std::make_unique<TOpisAtr>(id, QString::fromLatin1(type), QString(), QString::fromUtf8(name), QString(), 1);
    def->Width = width;
    def->Precision = precision;
    def->Align = QString::fromLatin1(align);
    return def;
}

QString Pick(std::mt19937 &random, const char *const *list, size_t count)
{
    return QString::fromUtf8(list[random() % count]);
}

QString Money(std::mt19937 &random, int upTo)
{
    // Whole cents below upTo * 100, so upTo must be above zero and is itself never reached. 1205
    // cents become "12,05"; without the padding to two digits they would read "12,5".
    const int cents = int(random() % unsigned(upTo * 100));
    return QString::number(cents / 100) + QLatin1Char(',') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString Day(std::mt19937 &random)
{
    // Offsets 0 to 11999 give days from 01-01-1990 to 08-11-2022.
    return QDate(1990, 1, 1).addDays(int(random() % 12000)).toString(QStringLiteral("dd-MM-yyyy"));
}

} // namespace

void GenerateCatalogue(KWBaza &catalogue, const TCatalogueShape &shape)
{
    std::mt19937 random(20240517);
    std::vector<QString> codes;
    for (int m = 1; m <= shape.Modules; ++m) {
        const QString code = QStringLiteral("M") + QString::number(m);
        auto module = std::make_unique<KWModulItem>(QStringLiteral("Zbiór ") + QString::number(m),
                                                    QStringLiteral("Obiekt ") + QString::number(m), code);
        module->CreateDefaultAttributes(true);
        module->AddAttr(Own(1001, "TEXT", "Kraj", 110, 0, "L"));
        module->AddAttr(Own(1002, "LN", "Rok", 60, 0, "R"));
        module->AddAttr(Own(1003, "LR", "Waga", 70, 2, "R"));
        module->AddAttr(Own(1004, "PRICE", "Cena katalogowa", 110, 2, "R"));
        module->AddAttr(Own(1005, "DATE", "Data emisji", 90, 0, "R"));
        module->AddAttr(Own(1006, "TEXT", "Stan", 70, 0, "C"));
        module->AddAttr(Own(1007, "TN", "Oryginał", 70, 0, "C"));
        catalogue.AddModule(std::move(module));
        codes.push_back(code);
    }
    // Without modules there is no code to give an object, and the remainder by codes.size() below
    // would divide by zero.
    if (codes.empty())
        return;

    TObiektySK &store = *catalogue.Objects;
    store.Items.reserve(store.Items.size() + size_t(shape.Objects));
    for (int i = 0; i < shape.Objects; ++i) {
        auto object = std::make_unique<TObiektSK>(&store);
        // The modules take turns: with four of them, i = 5 gives codes[1], which is "M2".
        object->KOD = codes[size_t(i) % codes.size()];
        object->SetID(store.NextID(), true);
        const QString word = Pick(random, kWords, std::size(kWords));
        object->SetValue(FixedAttr::Nazwa, word + QLatin1Char(' ') + QString::number(1 + random() % 1000), true, 0);
        object->SetValue(FixedAttr::Opis, word + QStringLiteral(" z kolekcji, egzemplarz numer ") + QString::number(i), true, 0);
        object->SetValue(FixedAttr::SlowaKluczowe, word.toLower() + QStringLiteral(", moneta"), true, 0);
        object->SetValue(FixedAttr::Ilosc, QString::number(1 + random() % 5), true, 0);
        object->SetValue(FixedAttr::DataWprowadzenia, Day(random), true, 0);
        object->SetValue(FixedAttr::Wyrozniony, i % 7 == 0 ? QStringLiteral("Y") : QStringLiteral("N"), true, 0);
        object->SetValue(FixedAttr::Ocena, QString::number(random() % 6), true, 0);
        object->SetValue(FixedAttr::WycenaCena, Money(random, 500), true, 0);
        object->SetValue(FixedAttr::ZakupCena, Money(random, 300), true, 0);
        object->SetValue(FixedAttr::ZakupData, Day(random), true, 0);
        object->SetValue(FixedAttr::ZakupMiejsce, Pick(random, kPlaces, std::size(kPlaces)), true, 0);
        // Chosen by i and not by a draw, so the extra draw falls at the same objects in each run.
        if (i % 5 == 0)
            object->SetValue(FixedAttr::SprzedazCena, Money(random, 600), true, 0);
        object->SetValue(1001, Pick(random, kCountries, std::size(kCountries)), true, 0);
        object->SetValue(1002, QString::number(1600 + random() % 425), true, 0);
        object->SetValue(1003, Money(random, 40), true, 0);
        object->SetValue(1004, Money(random, 200), true, int(random() % 3));
        object->SetValue(1005, Day(random), true, 0);
        object->SetValue(1006, Pick(random, kStates, std::size(kStates)), true, 0);
        object->SetValue(1007, random() % 2 ? QStringLiteral("Y") : QStringLiteral("N"), true, 0);
        if (shape.PicturesEvery > 0 && shape.PictureNames > 0 && i % shape.PicturesEvery == 0) {
            for (int p = 0; p < 2; ++p) {
                // The names go round in a circle, the second picture one step ahead of the first.
                // With PicturesEvery 10 and PictureNames 8, object 70 gets 7 % 8 + 1 = 8 and then
                // 8 % 8 + 1 = 1.
                const int k = 1 + (i / shape.PicturesEvery + p) % shape.PictureNames;
                object->Pictures.push_back(TPlikM{QStringLiteral("#obraz_%1.png").arg(k),
                                                  p == 0 ? QStringLiteral("Awers") : QStringLiteral("Rewers"),
                                                  QStringLiteral("1")});
            }
        }
        // Comes after the last SetValue, so that the values are in place when the text is built,
        // and before the move, after which object must not be used.
        object->BuildSearchText();
        store.Add(std::move(object));
    }
}
