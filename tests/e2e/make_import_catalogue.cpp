// Writes a generated catalogue for the CSV import's end-to-end run: the generator's modules, with
// "Monety" also given "Kraj", "Metal" in the group "Stop" and "Rok".
//   make_import_catalogue <data root> <objects>
#include "support/CatalogueGenerator.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Zmienneglobalne.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_import_catalogue <data root> <objects>\n");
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
