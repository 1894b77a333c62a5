// The FILE paths of a GEDCOM file written on Windows: found beside the file by their last parts,
// or kept as written.
#include "GenealogyFixture.h"

#include "genealogy/_gedcom.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class GedcomMediaPaths : public GenealogyTest {};

TEST_F(GedcomMediaPaths, WindowsPathsAreFoundBesideTheFile)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Makes the parent folders first, as a file cannot be created in a missing one. It returns the
    // path spelled as on disk, which is the spelling the lookup must give back.
    const auto write = [&folder](const QString &name) {
        const QString path = folder + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(SafeFile::WriteAll(path, "x"));
        return path;
    };
    const QString jan = write(QStringLiteral("jan.jpg"));
    const QString ewa = write(QStringLiteral("Zdjecia/Ewa.PNG"));
    const QString slub = write(QStringLiteral("Pictures/Rodzina/ślub.jpg"));
    // Letter case is ignored in the match: zdjecia/EWA.png finds Zdjecia/Ewa.PNG. In a file URL
    // the escapes are decoded first, so %C5%9Alub.JPG becomes Ślub.JPG and finds ślub.jpg. The
    // last row has jan.jpg in its middle, but ends in x.jpg, which does not exist, so it stays as
    // written.
    const struct {
        QString file;
        QString found; // "" kept as written
    } cases[] = {
        {"C:\\Users\\Jan\\Documents\\jan.jpg", jan},
        {"C:/Genealogia/zdjecia/EWA.png", ewa},
        {"\\\\SERWER\\Pictures\\Rodzina\\ślub.jpg", slub},
        {"file:///C:/Users/Jan/Pictures/Rodzina/%C5%9Alub.JPG", slub},
        {"file://" + QString::fromLatin1(QUrl::toPercentEncoding(jan, "/")), jan},
        {"Zdjecia\\ewa.png", ewa},
        {"C:\\Users\\Jan\\brak.jpg", ""},
        {"C:\\..\\..\\jan.jpg\\..\\x.jpg", ""},
    };
    QByteArray text = "0 HEAD\n0 @I1@ INDI\n";
    for (const auto &c : cases)
        text += "1 OBJE\n2 FILE " + c.file.toUtf8() + "\n";
    text += "0 TRLR\n";
    // The tree is saved in the same folder as the pictures and loaded by its path, since that
    // folder is where the search starts.
    const QString ged = folder + QStringLiteral("/drzewo.ged");
    ASSERT_TRUE(SafeFile::WriteAll(ged, text));

    gGedcom->Clear();
    ASSERT_TRUE(gGedcom->LoadFromFile(ged));
    gGedcom->Parse();
    ASSERT_EQ(gGedcom->Persons.size(), 1u);
    const std::vector<TGedcomMultimedia> &links = gGedcom->Persons[0].Multimedia;
    // The loop below pairs links with rows by index, so the counts must match before it runs.
    ASSERT_EQ(links.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file.toStdString());
        EXPECT_EQ(links[i].File, cases[i].found.isEmpty() ? cases[i].file : cases[i].found);
    }
}

} // namespace
