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

// A file written on Windows: "\" between folders, names in another letter case than the files
// beside it, and one picture that is not there. Found ones are linked or copied, the missing one
// is named and linked to nothing.
TEST_F(CsvImportTest, WindowsPicturePathsAreFoundBesideTheFile)
{
    const QString file = TestEnv::fixture(QStringLiteral("csv/windows_picture_paths/pics.csv"));
    const QString pictures = QFileInfo(file).absolutePath() + QStringLiteral("/Zdjecia/");
    const QStringList columns{"Nazwa", "Zdjęcie #1 - plik", "Zdjęcie #2 - plik", "Uwagi"};
    const std::vector<TColumnLink> links{
        {0, FixedAttr::Nazwa}, {1, CsvImport::kPicture}, {2, CsvImport::kPicture}, {3, FixedAttr::Opis}};
    const QString told = QStringLiteral("Wstawiono do bazy pozycji: 2\n"
                                        "Nie znaleziono zdjęć i dokumentów, nie dołączono ich: 1 (.\\Zdjecia\\brak.jpg)");
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copying on" : "copying off");
        FreshCatalogue();
        EmptyMediaFolder();
        gAutoCopyMultimedia = copy;
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, Request(file, columns, links));
        ASSERT_EQ(result.Inserted, 2) << result.Message.toStdString();
        EXPECT_EQ(result.Message, told);
        EXPECT_EQ(result.MissingFiles, 1);
        ASSERT_EQ(Object(0)->Pictures.size(), 2u);
        ASSERT_EQ(Object(1)->Pictures.size(), 1u);
        EXPECT_EQ(Object(0)->Pictures[0].Name, QStringLiteral("moneta"));
        EXPECT_EQ(Object(0)->Pictures[1].Name, QStringLiteral("MONETA"));
        EXPECT_EQ(Object(1)->Pictures[0].Name, QStringLiteral("awers ż"));
        const QStringList sources{pictures + "moneta.jpg", pictures + "moneta.jpg", pictures + "awers ż.png"};
        const QStringList linked = PathsOf(Object(0)->Pictures) + PathsOf(Object(1)->Pictures);
        if (!copy) {
            EXPECT_EQ(linked, sources);
            EXPECT_TRUE(MediaFiles().isEmpty());
            continue;
        }
        ASSERT_EQ(MediaFiles().size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(IsMediaFolderPath(linked[i])) << linked[i].toStdString();
            EXPECT_EQ(ReadBytes(ResolveMediaPath(linked[i], true)), ReadBytes(sources[i]));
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
}
