// The pictures and documents a CSV file names: found as Windows writes their paths, copied only
// when they are what a catalogue's media are, told when missing, skipped or not copied, and never
// linked then.
#include "CsvImportFixture.h"

#include "core/MediaFiles.h"
#include "support/PictureFiles.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestEnv.h"
#include "support/WriteFailures.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

using CsvImport::TColumnLink;

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList PathsOf(const std::vector<TPlikM> &entries)
{
    QStringList paths;
    for (const TPlikM &entry : entries)
        paths.append(entry.Path);
    return paths;
}

// The entries link the source files where they lie (copying off), or copies of them in the media
// folder, one per entry (copying on).
void ExpectSourcesLinked(const QStringList &linked, const QStringList &sources, bool copy, qsizetype mediaFileCount)
{
    if (!copy) {
        EXPECT_EQ(linked, sources);
        EXPECT_EQ(mediaFileCount, 0);
        return;
    }
    ASSERT_EQ(linked.size(), sources.size());
    EXPECT_EQ(mediaFileCount, sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        EXPECT_TRUE(IsMediaFolderPath(linked[i])) << linked[i].toStdString();
        EXPECT_EQ(ReadBytes(ResolveMediaPath(linked[i], true)), ReadBytes(sources[i]));
    }
}

// A picture too large for a small disk: noise does not compress.
QString WriteNoisePicture(const QString &path, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "PNG");
    return path;
}

const std::vector<TColumnLink> kNamePictureDocument{
    {0, FixedAttr::Nazwa}, {1, CsvImport::kPicture}, {2, CsvImport::kDocument}};
const QStringList kNamePictureDocumentColumns{"Nazwa", "Zdjęcie", "Dokument"};

} // namespace

// Files written on Windows, copied here with their pictures: "\" between folders, names in
// another letter case than the files beside them, drive and share paths found by their last parts
// beside the CSV file (and counted), and pictures that are not there. Found ones are linked or
// copied, missing ones are named and linked to nothing.
TEST_F(CsvImportTest, WindowsPicturePathsAreFoundBesideTheFile)
{
    struct Picture {
        int object;
        const char *name;
        const char *source; // below the CSV file's folder
    };
    const struct {
        const char *fixture;
        QStringList columns;
        std::vector<TColumnLink> links;
        int inserted;
        QString told;
        std::vector<Picture> pictures;
    } fixtures[] = {
        {"csv/windows_picture_paths/pics.csv",
         {"Nazwa", "Zdjęcie #1 - plik", "Zdjęcie #2 - plik", "Uwagi"},
         {{0, FixedAttr::Nazwa}, {1, CsvImport::kPicture}, {2, CsvImport::kPicture}, {3, FixedAttr::Opis}},
         2,
         QStringLiteral("Wstawiono do bazy pozycji: 2\n"
                        "Nie znaleziono zdjęć i dokumentów, nie dołączono ich: 1 (.\\Zdjecia\\brak.jpg)"),
         {{0, "moneta", "Zdjecia/moneta.jpg"}, {0, "MONETA", "Zdjecia/moneta.jpg"}, {1, "awers ż", "Zdjecia/awers ż.png"}}},
        // the share's picture is the one beside the file: its share folder is not there
        {"csv/windows_paths/kolekcja.csv",
         {"Nazwa", "Zdjęcie"},
         {{0, FixedAttr::Nazwa}, {0, FixedAttr::Opis}, {1, CsvImport::kPicture}},
         5,
         QStringLiteral("Wstawiono do bazy pozycji: 5\n"
                        "Odnaleziono obok pliku CSV zdjęć i dokumentów wskazanych ścieżkami systemu Windows: 3 "
                        "(awers.png, Obrazy/rewers.png, medal.PNG)\n"
                        "Nie znaleziono zdjęć i dokumentów, nie dołączono ich: 1 (C:\\Users\\Ewa\\brak.png)"),
         {{0, "awers", "awers.png"}, {1, "rewers", "Obrazy/rewers.png"}, {2, "medal", "medal.PNG"}, {3, "awers", "awers.png"}}},
    };
    for (const auto &f : fixtures) {
        const QString file = TestEnv::fixture(QString::fromUtf8(f.fixture));
        for (const bool copy : {false, true}) {
            SCOPED_TRACE(std::string(f.fixture) + (copy ? ", copying on" : ", copying off"));
            FreshCatalogue();
            EmptyMediaFolder();
            gAutoCopyMultimedia = copy;
            const CsvImport::TResult result = CsvImport::Import(*gCatalogue, Request(file, f.columns, f.links));
            ASSERT_EQ(result.Inserted, f.inserted) << result.Message.toStdString();
            EXPECT_EQ(result.Message, f.told);
            EXPECT_EQ(result.MissingFiles, 1);
            QStringList linked;
            QStringList sources;
            for (int i = 0; i < f.inserted; ++i) {
                SCOPED_TRACE(i);
                QStringList names;
                for (const Picture &picture : f.pictures) {
                    if (picture.object != i)
                        continue;
                    names.append(QString::fromUtf8(picture.name));
                    sources.append(QFileInfo(file).absolutePath() + QLatin1Char('/') + QString::fromUtf8(picture.source));
                }
                QStringList namesLinked;
                for (const TPlikM &entry : Object(i)->Pictures)
                    namesLinked.append(entry.Name);
                EXPECT_EQ(namesLinked, names);
                linked += PathsOf(Object(i)->Pictures);
            }
            ExpectSourcesLinked(linked, sources, copy, MediaFiles().size());
        }
    }
}

// Several files that differ only in letter case, none spelt as written: none is guessed at.
TEST_F(CsvImportTest, AmbiguousLetterCaseFindsNoFile)
{
    PictureFiles::write(Folder.filePath("foto/Awers.png"), 8, 8, Qt::red);
    PictureFiles::write(Folder.filePath("foto/AWERS.png"), 8, 8, Qt::blue);
    const QString file = Write("d.csv", "Nazwa;Zdjęcie;Dokument\nDukat;foto\\awers.png;FOTO\\Awers.png\n");
    gAutoCopyMultimedia = false;
    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(file, kNamePictureDocumentColumns, kNamePictureDocument));
    ASSERT_EQ(result.Inserted, 1);
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 1\n"
                                             "Nie znaleziono zdjęć i dokumentów, nie dołączono ich: 1 (foto\\awers.png)"));
    EXPECT_TRUE(Object(0)->Pictures.empty());
    EXPECT_EQ(PathsOf(Object(0)->Documents), QStringList{Folder.filePath("foto/Awers.png")});
}

// With copying on, what a catalogue's media are not stays where it is, named by its kind: hidden
// files and files in hidden folders, files under the system's folders (links followed, relative
// paths climbing out), and in picture columns files that are no pictures. Pictures are known by
// their bytes, not by their names; documents may be any file. With copying off every file found
// is linked where it lies, and nothing is copied.
TEST_F(CsvImportTest, HiddenSystemAndLinkedFilesAreNotCopied)
{
    const QString folder = Folder.filePath(QStringLiteral("dane"));
    const QString hidden = PictureFiles::write(folder + "/.ukryte.png", 8, 8, Qt::red);
    const QString inHidden = PictureFiles::write(folder + "/.config/zdjecie.png", 8, 8, Qt::red);
    PictureFiles::write(folder + "/awers.png", 8, 8, Qt::green);
    // a PNG named as a JPEG is a picture all the same
    PictureFiles::write(folder + "/rewers.jpg", 8, 8, Qt::blue, "PNG");
    Write(QStringLiteral("dane/opis.jpg"), "to nie jest zdjęcie\n");
    Write(QStringLiteral("dane/opis.txt"), "dokument\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), folder + "/link.jpg"));
    ASSERT_TRUE(QFile::link(inHidden, folder + "/link2.png"));
    // "..\..\..\etc\hostname" from the CSV file's folder
    QStringList up;
    for (int depth = int(folder.count(QLatin1Char('/'))); depth > 0; --depth)
        up.append(QStringLiteral(".."));
    const QString climbing = up.join(QLatin1Char('\\')) + QStringLiteral("\\etc\\hostname");
    ASSERT_TRUE(QFileInfo(folder + QLatin1Char('/') + up.join(QLatin1Char('/')) + QStringLiteral("/etc/hostname")).isFile());

    const QString csv = QStringLiteral("Nazwa;Zdjęcie;Dokument\n"
                                       "a;%1;opis.txt\n"
                                       "b;.config/zdjecie.png;/etc/passwd\n"
                                       "c;link.jpg;%2\n"
                                       "d;link2.png;opis.jpg\n"
                                       "e;opis.jpg;awers.png\n"
                                       "f;awers.png;\n"
                                       "g;rewers.jpg;\n")
                            .arg(hidden, climbing);
    const QString file = Write(QStringLiteral("dane/d.csv"), csv.toUtf8());
    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(file, kNamePictureDocumentColumns, kNamePictureDocument));
    ASSERT_EQ(result.Inserted, 7) << result.Message.toStdString();
    EXPECT_EQ(result.Message,
              QStringLiteral("Wstawiono do bazy pozycji: 7\n"
                             "Pominięto plików ukrytych lub z ukrytych folderów: 3 (%1, .config/zdjecie.png, link2.png)\n"
                             "Pominięto plików z folderów systemowych: 3 (/etc/passwd, link.jpg, %2)\n"
                             "Pominięto plików z kolumn zdjęć, które nie są zdjęciami: 1 (opis.jpg)")
                  .arg(hidden, climbing));
    EXPECT_EQ(result.SkippedFiles, 7);
    EXPECT_EQ(result.MissingFiles + result.FailedFiles, 0);

    // only the copies are linked, and every copy is linked once
    const std::vector<std::pair<size_t, size_t>> kept{{0, 1}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 0}};
    QStringList linked;
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        const TObiektSK &object = *Object(int(i));
        ASSERT_EQ(object.Pictures.size(), kept[i].first);
        ASSERT_EQ(object.Documents.size(), kept[i].second);
        linked += PathsOf(object.Pictures) + PathsOf(object.Documents);
    }
    QStringList copies;
    for (const QString &path : linked) {
        EXPECT_TRUE(IsMediaFolderPath(path)) << path.toStdString();
        copies.append(path.mid(1));
    }
    copies.sort();
    QStringList stored = MediaFiles();
    stored.sort();
    EXPECT_EQ(copies, stored);
    EXPECT_EQ(ReadBytes(ResolveMediaPath(PathsOf(Object(0)->Documents).value(0), true)), QByteArray("dokument\n"));

    // copying off: found is linked, as it lies
    FreshCatalogue();
    EmptyMediaFolder();
    gAutoCopyMultimedia = false;
    const CsvImport::TResult linkedOnly =
        CsvImport::Import(*gCatalogue, Request(file, kNamePictureDocumentColumns, kNamePictureDocument));
    EXPECT_EQ(linkedOnly.Message, QStringLiteral("Wstawiono do bazy pozycji: 7"));
    EXPECT_EQ(PathsOf(Object(1)->Pictures), QStringList{inHidden});
    EXPECT_EQ(PathsOf(Object(2)->Pictures), QStringList{folder + "/link.jpg"});
    EXPECT_EQ(PathsOf(Object(2)->Documents), QStringList{QStringLiteral("/etc/hostname")});
    EXPECT_TRUE(MediaFiles().isEmpty());
}

// A copy that fails (a full disk, a read-only media folder) is named with its reason, and its
// picture or document is linked to nothing; what was copied before stays linked.
TEST_F(CsvImportTest, FailedCopiesAreToldAndNothingIsLinked)
{
    const QString small = PictureFiles::write(Folder.filePath("foto/maly.png"), 8, 8, Qt::red);
    const QString large = WriteNoisePicture(Folder.filePath("foto/duzy.png"), 200);
    ASSERT_GT(QFileInfo(large).size(), 100 * 1024);
    const QString file = Write(QStringLiteral("foto/d.csv"), "Nazwa;Zdjęcie;Dokument\n"
                                                             "a;maly.png;duzy.png\n"
                                                             "b;duzy.png;maly.png\n");
    const auto importFile = [&] {
        return CsvImport::Import(*gCatalogue, Request(file, kNamePictureDocumentColumns, kNamePictureDocument));
    };
    // the message: each file named with the cause of its failed copy
    const auto toldFailed = [](const QStringList &names, const QString &cause) {
        QStringList named;
        for (const QString &name : names)
            named.append(QRegularExpression::escape(name + ": Nie można zapisać pliku [") + "[^]]*\\]: " + cause);
        return QRegularExpression(
            QLatin1Char('^')
            + QRegularExpression::escape(QStringLiteral("Wstawiono do bazy pozycji: 2\nNie udało się skopiować do folderu [")
                                         + gMultimediaFolder + QStringLiteral("] zdjęć i dokumentów, nie dołączono ich: ")
                                         + QString::number(names.size()) + QStringLiteral(" ("))
            + named.join(QStringLiteral("; ")) + QStringLiteral("\\)$"));
    };
    const auto mediaFolderFiles = [&] {
        return QDir(Folder.filePath(QStringLiteral("Multimedia"))).entryList(QDir::Files | QDir::Hidden);
    };

    bool shown = false;
    {
        SCOPED_TRACE("a full disk");
        WriteFailures::FullDisk disk(Folder.filePath(QStringLiteral("Multimedia")), 64);
        if (disk.mounted()) {
            shown = true;
            const CsvImport::TResult result = importFile();
            ASSERT_EQ(result.Inserted, 2) << result.Message.toStdString();
            EXPECT_EQ(result.FailedFiles, 1);
            const QRegularExpression told = toldFailed({"duzy.png"}, QStringLiteral("Brak wolnego miejsca na urządzeniu"));
            EXPECT_TRUE(told.match(result.Message).hasMatch()) << result.Message.toStdString();
            ASSERT_EQ(Object(0)->Pictures.size(), 1u);
            EXPECT_TRUE(Object(0)->Documents.empty());
            EXPECT_TRUE(Object(1)->Pictures.empty());
            ASSERT_EQ(Object(1)->Documents.size(), 1u);
            // the two small copies, nothing half written
            const QStringList copies = mediaFolderFiles();
            EXPECT_EQ(copies.size(), 2) << copies.join(", ").toStdString();
            for (const QString &path : {Object(0)->Pictures[0].Path, Object(1)->Documents[0].Path}) {
                EXPECT_TRUE(copies.contains(path.mid(1))) << path.toStdString();
                EXPECT_EQ(ReadBytes(ResolveMediaPath(path, true)), ReadBytes(small));
            }
        }
    }

    FreshCatalogue();
    EmptyMediaFolder();
    ReadOnlyFolder readOnly(Folder.filePath(QStringLiteral("Multimedia")));
    if (!readOnly.writable()) {
        SCOPED_TRACE("a read-only media folder");
        shown = true;
        const CsvImport::TResult result = importFile();
        ASSERT_EQ(result.Inserted, 2) << result.Message.toStdString();
        EXPECT_EQ(result.FailedFiles, 2);
        EXPECT_TRUE(toldFailed({"maly.png", "duzy.png"}, QStringLiteral("Brak dostępu")).match(result.Message).hasMatch())
            << result.Message.toStdString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(Object(i)->Pictures.empty());
            EXPECT_TRUE(Object(i)->Documents.empty());
        }
        EXPECT_TRUE(mediaFolderFiles().isEmpty());
    }
    if (!shown)
        GTEST_SKIP() << "neither a small disk can be mounted nor a folder made read-only here";
}

// With copying off, a file that lies in the catalogue's own media folder is linked in the
// catalogue's own form, however the file names it; any other file by its path.
TEST_F(CsvImportTest, FilesOfTheOwnMediaFolderComeBackAsItsOwn)
{
    const QString name = QStringLiteral("{5A1C0E2B-0000-4000-8000-00000000AB01}.jpg");
    PictureFiles::write(gMultimediaFolder + name, 8, 8, Qt::red, "JPG");
    PictureFiles::write(gMultimediaFolder + "stare/a.png", 8, 8, Qt::red);
    const QString lookalike = PictureFiles::write(Folder.filePath("Multimedia2/b.png"), 8, 8, Qt::red);
    ASSERT_TRUE(QFile::link(gMultimediaFolder + name, Folder.filePath("link.jpg")));
    const struct {
        QString field;
        QString stored;
    } cases[] = {
        {gMultimediaFolder + name, "#" + name},
        {QStringLiteral("Multimedia\\") + name.toLower(), "#" + name},
        {gMultimediaFolder + "stare/../stare/a.png", "#stare/a.png"},
        {QStringLiteral("link.jpg"), "#" + name},
        {lookalike, lookalike},
    };
    gAutoCopyMultimedia = false;
    QByteArray csv = "Nazwa;Zdjęcie;Dokument\n";
    for (const auto &c : cases)
        csv += "x;" + c.field.toUtf8() + ";\n";
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(Write("d.csv", csv), kNamePictureDocumentColumns, kNamePictureDocument));
    ASSERT_EQ(result.Inserted, int(std::size(cases))) << result.Message.toStdString();
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: %1").arg(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].field.toStdString());
        EXPECT_EQ(PathsOf(Object(int(i))->Pictures), QStringList{cases[i].stored});
    }
    EXPECT_EQ(MediaFiles(), QStringList{name});
}

// What a path says of a file, links aside: the system's own folders by their first part only.
TEST(CsvImportPaths, KindOfPath)
{
    using CsvImport::TPathKind;
    const struct {
        const char *path;
        TPathKind kind;
    } cases[] = {
        {"/home/jan/zdjecia/a.jpg", TPathKind::Ordinary},
        {"/tmp/import/a.jpg", TPathKind::Ordinary},
        {"/media/jan/USB/a.jpg", TPathKind::Ordinary},
        {"/run/media/jan/USB/a.jpg", TPathKind::Ordinary}, // a removable disk
        {"/home/jan/a..b.jpg", TPathKind::Ordinary},
        {"/variable/a.jpg", TPathKind::Ordinary},
        {"/home/jan/.bashrc", TPathKind::Hidden},
        {"/home/jan/.ssh/id_rsa", TPathKind::Hidden},
        {"/run/media/jan/.Trash-1000/a.jpg", TPathKind::Hidden},
        {"/etc/.pwd.lock", TPathKind::Hidden},
        {"/etc/passwd", TPathKind::System},
        {"/etc", TPathKind::System},
        {"/usr/share/pixmaps/a.png", TPathKind::System},
        {"/var/tmp/a.jpg", TPathKind::System},
        {"/run/user/1000/a.jpg", TPathKind::System},
        {"/root/a.jpg", TPathKind::System},
        {"/proc/self/environ", TPathKind::System},
        {"/sys/kernel/notes", TPathKind::System},
        {"/dev/zero", TPathKind::System},
        {"/boot/vmlinuz", TPathKind::System},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CsvImport::KindOfPath(QString::fromUtf8(c.path)), c.kind);
    }

    // below the folder the user opened a file from, only the parts below it count
    const struct {
        const char *path;
        const char *folder;
        TPathKind kind;
    } chosen[] = {
        {"/home/jan/.cache/k/a.jpg", "/home/jan/.cache/k", TPathKind::Ordinary},
        {"/home/jan/.cache/k/Obrazy/a.jpg", "/home/jan/.cache/k/", TPathKind::Ordinary},
        {"/home/jan/.cache/k/.x/a.jpg", "/home/jan/.cache/k", TPathKind::Hidden},
        {"/home/jan/.cache/inne/a.jpg", "/home/jan/.cache/k", TPathKind::Hidden},
        {"/home/jan/.cache/k2/a.jpg", "/home/jan/.cache/k", TPathKind::Hidden},
        {"/var/tmp/k/a.jpg", "/var/tmp/k", TPathKind::Ordinary},
        {"/var/tmp/k/.ssh/id", "/var/tmp/k", TPathKind::Hidden},
        {"/var/tmp/inny/a.jpg", "/var/tmp/k", TPathKind::System},
        {"/var/tmp/k", "/var/tmp/k", TPathKind::System}, // the folder itself, whole
        {"/etc/passwd", "/", TPathKind::System},         // the root chooses nothing
    };
    for (const auto &c : chosen) {
        SCOPED_TRACE(std::string(c.path) + " below " + c.folder);
        EXPECT_EQ(CsvImport::KindOfPath(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.kind);
    }
}

// Every way a path may name a file: each picture or document is linked to the file it names, or
// named as missing. A Windows path is looked for only below the CSV file's folder.
TEST_F(CsvImportTest, EveryFormOfAPathFindsItsFile)
{
    const QString folder = Folder.filePath(QStringLiteral("import"));
    PictureFiles::write(folder + "/moneta1.jpg", 8, 8, Qt::red, "JPG");
    PictureFiles::write(folder + "/Pictures/Moneta1.jpg", 8, 8, Qt::green, "JPG");
    PictureFiles::write(folder + "/zbiory/awers.png", 8, 8, Qt::blue);
    PictureFiles::write(folder + "/Obrazy z wakacji/ż 1.png", 8, 8, Qt::blue);
    const QString elsewhere = PictureFiles::write(Folder.filePath("gdzie indziej/a b.png"), 8, 8, Qt::red);
    PictureFiles::write(Folder.filePath("rewers.png"), 8, 8, Qt::red); // above the CSV file's folder
    const QString none;
    const struct {
        QString field;
        QString linked; // below the CSV file's folder, or a whole path; "" missing
        bool windows;
    } cases[] = {
        {"C:\\Users\\Ania\\Pictures\\moneta1.jpg", "Pictures/Moneta1.jpg", true},
        {"C:/Users/Ania/Pictures/moneta1.jpg", "Pictures/Moneta1.jpg", true},
        {"c:\\USERS\\ania\\Desktop\\MONETA1.JPG", "moneta1.jpg", true},
        {"\\\\SERWER\\zbiory\\awers.png", "zbiory/awers.png", true},
        {"\\\\SERWER\\inne\\AWERS.PNG", none, false},
        {"file:///C:/Users/Ania/Obrazy%20z%20wakacji/%C5%BC%201.png", "Obrazy z wakacji/ż 1.png", true},
        {"file://" + QString::fromLatin1(QUrl::toPercentEncoding(elsewhere, "/")), elsewhere, false},
        {"file://localhost" + elsewhere, elsewhere, false},
        {"C:\\Users\\Ania\\brak.jpg", none, false},
        {"C:\\Users\\..\\..\\rewers.png", none, false},
    };
    QByteArray csv = "Nazwa;Zdjęcie;Dokument\n";
    for (const auto &c : cases)
        csv += "x;" + c.field.toUtf8() + ";" + c.field.toUtf8() + "\n";
    const QString file = Write(QStringLiteral("import/d.csv"), csv);
    gAutoCopyMultimedia = false;
    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(file, kNamePictureDocumentColumns, kNamePictureDocument));
    ASSERT_EQ(result.Inserted, int(std::size(cases))) << result.Message.toStdString();
    QStringList missing;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.field.toStdString());
        const QString path = c.linked.isEmpty() || c.linked.startsWith(QLatin1Char('/')) ? c.linked
                                                                                           : folder + '/' + c.linked;
        const QStringList want = path.isEmpty() ? QStringList() : QStringList{path};
        EXPECT_EQ(PathsOf(Object(int(i))->Pictures), want);
        EXPECT_EQ(PathsOf(Object(int(i))->Documents), want);
        if (path.isEmpty())
            missing.append(c.field);
    }
    EXPECT_EQ(result.Message,
              QStringLiteral("Wstawiono do bazy pozycji: %1\n"
                             "Odnaleziono obok pliku CSV zdjęć i dokumentów wskazanych ścieżkami systemu Windows: 4 "
                             "(Pictures/Moneta1.jpg, moneta1.jpg, zbiory/awers.png, …)\n"
                             "Nie znaleziono zdjęć i dokumentów, nie dołączono ich: 3 (%2)")
                  .arg(std::size(cases))
                  .arg(missing.join(QStringLiteral(", "))));
}

// A CSV file unpacked into a hidden folder (~/.cache/...) is the user's choice: the pictures
// beside it and below it are copied. Hidden files below it, and hidden files outside it however
// they are reached, are still skipped.
TEST_F(CsvImportTest, ACsvInAHiddenFolderHasItsPicturesCopied)
{
    const QString folder = Folder.filePath(QStringLiteral(".cache/archiwum/kolekcja"));
    PictureFiles::write(folder + "/awers.png", 8, 8, Qt::red);
    PictureFiles::write(folder + "/Obrazy/rewers.png", 8, 8, Qt::green);
    PictureFiles::write(folder + "/.ukryty.png", 8, 8, Qt::blue);
    PictureFiles::write(folder + "/.miniatury/a.png", 8, 8, Qt::blue);
    const QString outside = PictureFiles::write(Folder.filePath(".config/zdjecie.png"), 8, 8, Qt::blue);
    ASSERT_TRUE(QFile::link(outside, folder + "/link.png"));
    ASSERT_TRUE(QFile::link(folder + "/awers.png", folder + "/Obrazy/link.png"));
    const QString csv = QStringLiteral("Nazwa;Zdjęcie;Dokument\n"
                                       "a;awers.png;Obrazy\\rewers.png\n"
                                       "b;C:\\Users\\Ewa\\Obrazy\\rewers.png;%1\n"
                                       "c;Obrazy/link.png;%2\n"
                                       "d;.ukryty.png;.miniatury/a.png\n"
                                       "e;link.png;%3\n")
                            .arg(folder + "/awers.png", "file://" + folder + "/Obrazy/rewers.png", outside);
    const QString file = Write(QStringLiteral(".cache/archiwum/kolekcja/kolekcja.csv"), csv.toUtf8());
    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(file, kNamePictureDocumentColumns, kNamePictureDocument));
    ASSERT_EQ(result.Inserted, 5) << result.Message.toStdString();
    EXPECT_EQ(result.Message,
              QStringLiteral("Wstawiono do bazy pozycji: 5\n"
                             "Odnaleziono obok pliku CSV zdjęć i dokumentów wskazanych ścieżkami systemu Windows: 1 "
                             "(Obrazy/rewers.png)\n"
                             "Pominięto plików ukrytych lub z ukrytych folderów: 4 (.ukryty.png, .miniatury/a.png, "
                             "link.png, …)"));
    EXPECT_EQ(result.SkippedFiles, 4);
    const QString sources[][2] = {{"awers.png", "Obrazy/rewers.png"},
                                  {"Obrazy/rewers.png", "awers.png"},
                                  {"awers.png", "Obrazy/rewers.png"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(Object(i)->Pictures.size(), 1u);
        ASSERT_EQ(Object(i)->Documents.size(), 1u);
        EXPECT_EQ(ReadBytes(ResolveMediaPath(Object(i)->Pictures[0].Path, true)), ReadBytes(folder + '/' + sources[i][0]));
        EXPECT_EQ(ReadBytes(ResolveMediaPath(Object(i)->Documents[0].Path, true)),
                  ReadBytes(folder + '/' + sources[i][1]));
    }
    for (int i = 3; i < 5; ++i) {
        EXPECT_TRUE(Object(i)->Pictures.empty());
        EXPECT_TRUE(Object(i)->Documents.empty());
    }
    EXPECT_EQ(MediaFiles().size(), 6);
}

// A CSV file whose folder lies under /var, opened there or through a link to it: the pictures
// below its folder are copied, a file elsewhere under /var is not.
TEST_F(CsvImportTest, ACsvUnderVarHasItsPicturesCopied)
{
    QTemporaryDir varFolder(QStringLiteral("/var/tmp/trovanta-csv-XXXXXX"));
    QTemporaryDir varElsewhere(QStringLiteral("/var/tmp/trovanta-inne-XXXXXX"));
    if (!varFolder.isValid() || !varElsewhere.isValid())
        GTEST_SKIP() << "no folder can be made under /var/tmp here";
    const QString real = QFileInfo(varFolder.path()).canonicalFilePath();
    ASSERT_TRUE(real.startsWith(QLatin1String("/var/"))) << real.toStdString();
    PictureFiles::write(real + "/awers.png", 8, 8, Qt::red);
    PictureFiles::write(real + "/Obrazy/rewers.png", 8, 8, Qt::green);
    const QString other = PictureFiles::write(varElsewhere.path() + "/inny.png", 8, 8, Qt::blue);
    const QString linked = Folder.filePath(QStringLiteral("rozpakowane"));
    ASSERT_TRUE(QFile::link(real, linked));
    const QString csv = QStringLiteral("Nazwa;Zdjęcie;Dokument\n"
                                       "a;awers.png;D:\\Zbiory\\Obrazy\\rewers.png\n"
                                       "b;%1;%2\n")
                            .arg(real + "/Obrazy/rewers.png", other);
    ASSERT_TRUE(SafeFile::WriteAll(real + "/kolekcja.csv", csv.toUtf8()));
    for (const QString &opened : {real, linked}) {
        SCOPED_TRACE(opened.toStdString());
        FreshCatalogue();
        EmptyMediaFolder();
        const CsvImport::TResult result = CsvImport::Import(
            *gCatalogue, Request(opened + "/kolekcja.csv", kNamePictureDocumentColumns, kNamePictureDocument));
        ASSERT_EQ(result.Inserted, 2) << result.Message.toStdString();
        EXPECT_EQ(result.Message,
                  QStringLiteral("Wstawiono do bazy pozycji: 2\n"
                                 "Odnaleziono obok pliku CSV zdjęć i dokumentów wskazanych ścieżkami systemu Windows: 1 "
                                 "(Obrazy/rewers.png)\n"
                                 "Pominięto plików z folderów systemowych: 1 (%1)")
                      .arg(other));
        ASSERT_EQ(Object(0)->Pictures.size(), 1u);
        ASSERT_EQ(Object(0)->Documents.size(), 1u);
        ASSERT_EQ(Object(1)->Pictures.size(), 1u);
        EXPECT_TRUE(Object(1)->Documents.empty());
        EXPECT_EQ(MediaFiles().size(), 3);
    }
}

// A Windows path is looked for beside the CSV file and never outside its folder: a link there
// whose real file lies outside, by itself or by a linked folder, is refused and named, with
// copying on or off, and nothing of the outside file reaches the media folder. A link that stays
// inside is followed.
TEST_F(CsvImportTest, LinksBesideTheFileLeadingOutAreRefused)
{
    const QString folder = Folder.filePath(QStringLiteral("dane"));
    Write(QStringLiteral("poza/tajne.pdf"), "%PDF-1.4 tajne\n");
    const QString certificate = Write(QStringLiteral("dane/certyfikat.pdf"), "%PDF-1.4 certyfikat\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("../poza/tajne.pdf"), folder + QStringLiteral("/link-out.pdf")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../poza"), folder + QStringLiteral("/Zewn")));
    ASSERT_TRUE(QFile::link(QStringLiteral("certyfikat.pdf"), folder + QStringLiteral("/link-in.pdf")));
    const QString file = Write(QStringLiteral("dane/d.csv"), "Nazwa;Zdjęcie;Dokument\n"
                                                            "a;;C:\\Users\\Ewa\\link-out.pdf\n"
                                                            "b;;C:\\Users\\Ewa\\Zewn\\tajne.pdf\n"
                                                            "c;;D:\\Dok\\link-in.pdf\n");
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copying on" : "copying off");
        FreshCatalogue();
        EmptyMediaFolder();
        gAutoCopyMultimedia = copy;
        const CsvImport::TResult result =
            CsvImport::Import(*gCatalogue, Request(file, kNamePictureDocumentColumns, kNamePictureDocument));
        ASSERT_EQ(result.Inserted, 3);
        EXPECT_EQ(result.Message,
                  QStringLiteral("Wstawiono do bazy pozycji: 3\n"
                                 "Odnaleziono obok pliku CSV zdjęć i dokumentów wskazanych ścieżkami systemu Windows: 1 "
                                 "(link-in.pdf)\n"
                                 "Pominięto dowiązań obok pliku CSV, które prowadzą do plików spoza jego folderu: 2 "
                                 "(link-out.pdf, Zewn/tajne.pdf)"));
        EXPECT_EQ(result.SkippedFiles, 2);
        EXPECT_EQ(result.MissingFiles, 0);
        EXPECT_TRUE(Object(0)->Documents.empty());
        EXPECT_TRUE(Object(1)->Documents.empty());
        ExpectSourcesLinked(PathsOf(Object(2)->Documents), {copy ? certificate : folder + "/link-in.pdf"}, copy,
                            MediaFiles().size());
    }
}
