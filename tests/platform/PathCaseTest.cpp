#include <gtest/gtest.h>

#include "platform/PathCase.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

// Files written by programs on Windows, where letter case does not count.
TEST(PathCaseTest, FindsEachPartIgnoringCase)
{
    QTemporaryDir folder;
    const QString root = folder.path();
    QDir().mkpath(root + "/vendrik/SK");
    ASSERT_TRUE(SafeFile::WriteAll(root + "/vendrik/SK/numivo.ini", "[Dane]\n"));
    QDir().mkpath(root + "/two/Data");
    QDir().mkpath(root + "/two/data");
    QDir().mkpath(root + "/two/DATA");
    const struct {
        const char *asked;
        QString found; // "" none
    } cases[] = {
        {"/vendrik/SK/numivo.ini", "/vendrik/SK/numivo.ini"},
        {"/vendrik/sk/Numivo.ini", "/vendrik/SK/numivo.ini"},
        {"/VENDRIK//sk/NUMIVO.INI", "/vendrik/SK/numivo.ini"},
        {"/vendrik/sk/brak.ini", ""},
        {"/two/data", "/two/data"},  // the exact spelling among several
        {"/two/dAtA", ""},           // several, none exact
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        const QString found = Paths::findIgnoringCase(root + QLatin1String(c.asked));
        EXPECT_EQ(found, c.found.isEmpty() ? QString() : root + c.found);
    }
    EXPECT_EQ(Paths::findIgnoringCase(QString()), QString());
}

// Paths other programs wrote into their files, as paths here or as a Windows machine's.
TEST(PathCaseTest, ReadsWrittenPaths)
{
    QStringList deep;
    for (int i = 0; i < Paths::kMaxWindowsParts + 8; ++i)
        deep.append(QStringLiteral("f%1").arg(i));
    const QString deepPath = QStringLiteral("C:\\") + deep.join(QLatin1Char('\\'));
    const struct {
        QString written;
        const char *folder;
        const char *local;   // "" none
        QStringList windows; // the parts of a Windows path
    } cases[] = {
        {"Zdjecia\\moneta.jpg", "/dane", "/dane/Zdjecia/moneta.jpg", {}},
        {".\\Zdjecia\\a.jpg", "/dane/", "/dane/./Zdjecia/a.jpg", {}},
        {"../a.jpg", "/dane", "/dane/../a.jpg", {}},
        {"/foto/a.jpg", "/dane", "/foto/a.jpg", {}},
        {"\\foto\\a.jpg", "", "/foto/a.jpg", {}},
        {"a.jpg", "", "", {}}, // nothing to take it against
        {"", "/dane", "", {}},
        // drives: back or forward slashes, either letter case, drive-relative
        {"C:\\Users\\Ania\\Pictures\\moneta1.jpg", "/dane", "", {"Users", "Ania", "Pictures", "moneta1.jpg"}},
        {"C:/Users/Ania/Pictures/moneta1.jpg", "/dane", "", {"Users", "Ania", "Pictures", "moneta1.jpg"}},
        {"d:\\Kolekcja/Obrazy\\\\rewers.png", "", "", {"Kolekcja", "Obrazy", "rewers.png"}},
        {"E:foto\\a.jpg", "/dane", "", {"foto", "a.jpg"}},
        {"C:\\a\\.\\b\\..\\..\\..\\c.jpg", "/dane", "", {"c.jpg"}}, // never above the drive
        {"C:\\", "/dane", "", {}},
        {"ż:\\a.jpg", "/dane", "/dane/ż:/a.jpg", {}}, // no drive letter
        // shares: the server is no folder
        {"\\\\SERWER\\zbiory\\awers.png", "/dane", "", {"zbiory", "awers.png"}},
        {"//serwer/zbiory/awers.png", "/dane", "", {"zbiory", "awers.png"}},
        {"\\\\SERWER", "/dane", "", {}},
        // file addresses, percent-decoded
        {"file:///home/ania/a%20b.jpg", "/dane", "/home/ania/a b.jpg", {}},
        {"file://localhost/home/ania/%C5%BC%25.jpg", "/dane", "/home/ania/ż%.jpg", {}},
        {"file:/home/ania/a.jpg", "/dane", "/home/ania/a.jpg", {}},
        {"FILE:///C:/Users/Ania/moneta%201.jpg", "/dane", "", {"Users", "Ania", "moneta 1.jpg"}},
        {"file:///C|/x/a.jpg", "/dane", "", {"x", "a.jpg"}},
        {"file://C:/x/a.jpg", "/dane", "", {"x", "a.jpg"}},
        {"file:///c:\\x\\a.jpg", "/dane", "", {"x", "a.jpg"}},
        {"file://SERWER/zbiory/awers%201.png", "/dane", "", {"zbiory", "awers 1.png"}},
        {"file:///home/ania/a%00.jpg", "/dane", "", {}}, // a null character names nothing
        {"file:a.jpg", "/dane", "/dane/file:a.jpg", {}},
        // the last parts of a very deep path
        {deepPath, "/dane", "", deep.mid(8)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        const Paths::WrittenPath read = Paths::readWrittenPath(c.written, QString::fromUtf8(c.folder));
        EXPECT_EQ(read.Local, QString::fromUtf8(c.local));
        EXPECT_EQ(read.WindowsParts, c.windows);
    }
}

// A Windows path is looked for in the folder of the file that names it, by its last parts,
// longest first, ignoring letter case, and never outside that folder: a link there whose real
// file lies outside, by itself or by a linked folder, is named and not taken.
TEST(PathCaseTest, FindsWindowsPathsBesideTheFile)
{
    QTemporaryDir temporary;
    const QString root = temporary.path();
    const QString folder = root + "/csv";
    const auto write = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(SafeFile::WriteAll(path, "x"));
        return path;
    };
    write(folder + "/moneta1.jpg");
    write(folder + "/Pictures/moneta1.jpg");
    write(folder + "/Ania/Pictures/Moneta2.JPG");
    write(folder + "/awers.png");
    write(folder + "/zbiory/rewers.png");
    write(folder + "/dwa/Foto.png");
    write(folder + "/dwa/FOTO.png");
    write(folder + "/a b/ż.png");
    write(root + "/poza.jpg");
    ASSERT_TRUE(QFile::link(root, folder + "/wyjscie"));
    ASSERT_TRUE(QFile::link(folder + "/Ania", folder + "/skrot"));
    ASSERT_TRUE(QFile::link("../poza.jpg", folder + "/link-out.jpg"));
    ASSERT_TRUE(QFile::link("awers.png", folder + "/link-in.png"));
    ASSERT_TRUE(QFile::link("brak.png", folder + "/link-nowhere.png"));
    write(folder + "/Inne/link-out.jpg");
    const struct {
        QString written;
        const char *found; // below the folder; "" none
        bool byWindowsPath;
        const char *leadsOut; // below the folder; "" none
    } cases[] = {
        {"C:\\Users\\Ania\\Pictures\\moneta1.jpg", "Pictures/moneta1.jpg", true, ""}, // longest first
        {"c:\\users\\ania\\pictures\\MONETA1.JPG", "Pictures/moneta1.jpg", true, ""},
        {"C:/Users/Ania/Pictures/moneta2.jpg", "Ania/Pictures/Moneta2.JPG", true, ""},
        {"D:\\Inne\\moneta1.jpg", "moneta1.jpg", true, ""},
        {"\\\\SERWER\\zbiory\\rewers.png", "zbiory/rewers.png", true, ""},
        {"\\\\serwer\\ZBIORY\\AWERS.png", "awers.png", true, ""},
        {"file:///C:/Users/Ania/Pictures/moneta1.jpg", "Pictures/moneta1.jpg", true, ""},
        {"file:///C:/Users/Ania/a%20b/%C5%BC.png", "a b/ż.png", true, ""},
        {"C:\\skrot\\Pictures\\moneta2.jpg", "skrot/Pictures/Moneta2.JPG", true, ""}, // a link inside
        {"Pictures\\MONETA1.JPG", "Pictures/moneta1.jpg", false, ""},
        {"file://" + QString::fromLatin1(QUrl::toPercentEncoding(folder + "/a b/ż.png", "/")), "a b/ż.png", false, ""},
        {"C:\\Users\\Ania\\brak.png", "", false, ""},
        {"C:\\dwa\\foto.png", "", false, ""}, // two files differ only in case, none spelt so
        {"C:\\Pictures", "", false, ""},      // a folder
        {"C:\\x\\..\\..\\poza.jpg", "", false, ""},
        {"C:\\wyjscie\\poza.jpg", "", false, "wyjscie/poza.jpg"}, // a linked folder leading out
        {"C:\\wyjscie\\csv\\awers.png", "wyjscie/csv/awers.png", true, ""}, // out and back in
        {"C:\\Dokumenty\\link-out.jpg", "", false, "link-out.jpg"}, // a linked file leading out
        {"C:\\Inne\\link-out.jpg", "Inne/link-out.jpg", true, ""}, // a longer match inside wins
        {"C:\\Dokumenty\\link-in.png", "link-in.png", true, ""},
        {"C:\\Dokumenty\\link-nowhere.png", "", false, ""},
    };
    Paths::FilesIgnoringCase files;
    const auto below = [&folder](const char *path) {
        return *path ? folder + QLatin1Char('/') + QString::fromUtf8(path) : QString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        const Paths::FilesIgnoringCase::Found found = files.findWritten(c.written, folder);
        EXPECT_EQ(found.Path, below(c.found));
        EXPECT_EQ(found.ByWindowsPath, c.byWindowsPath);
        EXPECT_EQ(found.LeadsOut, below(c.leadsOut));
    }
    // without a folder a Windows path is looked for nowhere
    EXPECT_EQ(files.findWritten(QStringLiteral("C:\\awers.png"), QString()).Path, QString());
    EXPECT_EQ(files.findWritten(folder + "/awers.png", QString()).Path, folder + "/awers.png");
}
