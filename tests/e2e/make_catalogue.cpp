// Writes a generated catalogue of the given size as "BazaDanych/baza.xml" under a data root,
// with coloured pictures in its media folder, for the end-to-end runs of the program.
//   make_catalogue <data root> <objects>
#include "support/CatalogueGenerator.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Zmienneglobalne.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// A coin-like picture: a disc on a plain ground, each k in its own colours.
bool WritePicture(const QString &path, int k)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((k * 47) % 360, 40, 245));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromHsv((k * 47) % 360, 200, 90), 8));
    painter.setBrush(QColor::fromHsv((k * 47 + 180) % 360, 160, 200));
    painter.drawEllipse(QPoint(200, 150), 110, 110);
    painter.end();
    return picture.save(path, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_catalogue <data root> <objects>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    CatalogueGenerator::Options options;
    bool isNumber = false;
    options.objects = QString::fromLatin1(argv[2]).toInt(&isNumber);
    if (!isNumber || options.objects < 0) {
        std::fprintf(stderr, "make_catalogue: the number of objects must be a whole number, 0 or more\n");
        return 2;
    }
    options.picturesEvery = 2;

    CoreStartup();
    gMultimediaFolder = root + QStringLiteral("BazaDanych/Multimedia/");
    QDir().mkpath(gMultimediaFolder);
    for (int k = 1; k <= options.pictureNames; ++k) {
        if (!WritePicture(gMultimediaFolder + QStringLiteral("obraz_%1.png").arg(k), k)) {
            std::fprintf(stderr, "make_catalogue: cannot write the pictures\n");
            return 1;
        }
    }
    CatalogueGenerator::Generate(*gCatalogue, options);
    TDM dataModule;
    const int written = dataModule.SaveDatabase(root + QStringLiteral("BazaDanych/baza.xml"), *gCatalogue->Objects);
    CoreShutdown();
    if (written != 1) {
        std::fprintf(stderr, "make_catalogue: cannot write the catalogue\n");
        return 1;
    }
    return 0;
}
