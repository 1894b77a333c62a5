// Writes a generated catalogue for the CSV import's end-to-end runs: the generator's modules, with
// "Monety" also given "Kraj", "Metal" in the group "Stop" and "Rok"; with "arkusz", a last module
// "Arkusze" named column by column as the spreadsheet fixture tests/fixtures/csv-arkusz is.
//   make_import_catalogue <data root> <objects> [arkusz]
#include "support/CatalogueGenerator.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Zmienneglobalne.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

namespace {
// "Arkusze": "Nazwa", "Ilość" and the sheet's own columns, ids from 1001 in this order.
void AddSheetModule()
{
    auto module = std::make_unique<KWModulItem>(QStringLiteral("Arkusze"), QStringLiteral("Arkusz"),
                                                QStringLiteral("ARK"));
    module->CreateDefaultAttributes(false);
    module->SetBuiltInGroup(true, 1);
    const struct {
        const char *name;
        const char *type;
        int precision;
    } added[] = {{"Data zakupu", "DATE", 0}, {"Data krótka", "DATE", 0}, {"Cena", "PRICE", 0}, {"Cena EUR", "PRICE", 0},
                 {"Waga", "LR", 2},          {"Obiegowa", "TN", 0},      {"Uwagi", "MEMO", 0}};
    for (const auto &attr : added) {
        auto def = std::make_unique<TOpisAtr>(-1, QString::fromLatin1(attr.type), QString(),
                                              QString::fromUtf8(attr.name), QString(), 1);
        def->Precision = attr.precision;
        module->AddAttr(std::move(def));
    }
    gCatalogue->AddModule(std::move(module));
}
} // namespace

int main(int argc, char **argv)
{
    const bool sheet = argc == 4 && std::strcmp(argv[3], "arkusz") == 0;
    if (argc != 3 && !sheet) {
        std::fprintf(stderr, "usage: make_import_catalogue <data root> <objects> [arkusz]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    CatalogueGenerator::Options options;
    options.objects = QString::fromLatin1(argv[2]).toInt();

    CoreStartup();
    CatalogueGenerator::Generate(*gCatalogue, options);
    KWModulItem *coins = gCatalogue->FindModule(QStringLiteral("MON"));
    if (!coins) {
        std::fprintf(stderr, "make_import_catalogue: the generator made no module MON\n");
        return 1;
    }
    const struct {
        const char *name;
        const char *group;
        const char *type;
    } added[] = {{"Kraj", "", "TEXT"}, {"Metal", "Stop", "TEXT"}, {"Rok", "", "LN"}};
    for (const auto &attr : added)
        coins->AddAttr(std::make_unique<TOpisAtr>(-1, QString::fromLatin1(attr.type), QString(),
                                                  QString::fromUtf8(attr.name), QString::fromUtf8(attr.group), 1));
    if (sheet)
        AddSheetModule();
    const QString folder = root + QStringLiteral("BazaDanych/");
    QDir().mkpath(folder + QStringLiteral("Multimedia"));
    TDM dataModule;
    const int written = dataModule.SaveDatabase(folder + QStringLiteral("baza.xml"), *gCatalogue->Objects);
    CoreShutdown();
    if (written != 1) {
        std::fprintf(stderr, "make_import_catalogue: cannot write the catalogue\n");
        return 1;
    }
    return 0;
}
