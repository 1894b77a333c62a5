// Writes camera photos for the end-to-end runs into a folder, once (a later run finds them):
// camera-1.jpg .. camera-3.jpg 6000 × 4000 as a camera takes them, camera-4.jpg a portrait shot
// stored on its side with the orientation tag that turns it upright (6), each with its own grain.
//   make_photos <folder>
#include "bench/support/PhotoGenerator.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_photos <folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    for (int k = 1; k <= 4; ++k) {
        const QString path = folder + QStringLiteral("camera-%1.jpg").arg(k);
        const bool portrait = k == 4;
        if (QFileInfo(path).isFile())
            continue;
        if (!PhotoGenerator::WritePhoto(path, portrait ? QSize(4000, 6000) : QSize(6000, 4000), portrait ? 6 : 0, true,
                                        quint32(k))) {
            std::fprintf(stderr, "make_photos: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
