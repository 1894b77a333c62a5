// A copy is no more open than its source: the backup in "Archiwum", the original kept aside for a
// catalogue that was not read in full and an attachment copied into "Multimedia" each take their
// source's read and write bits as the umask lets them through, never an execute bit; the catalogue
// replaced by a save keeps its mode and group.
#include "MainWindowFixture.h"
#include "support/ScriptedPrompt.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "shell/USlownikDrzew.h"
#include "widgets/MediaCopy.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// the second object cannot be read: the load keeps it aside and the original is kept before a save
const QByteArray kDamaged = "<Database><Types><Type Code=\"MN\" Name=\"Monety\" NameSingle=\"Moneta\"/></Types>"
                            "<Objects Number=\"1\"><Item ID=\"100001\" KOD=\"MN\" F_1=\"a\"/>"
                            "<Item ID=\"100002\" KOD=\"MN\" ZDJ=\"2\"/></Objects></Database>";

struct stat Stat(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

mode_t ModeOf(const QString &path)
{
    return Stat(path).st_mode & 07777;
}

void SetMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// The umask of the process for as long as it lives.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : before_(::umask(mask)) {}
    ~UmaskScope() { ::umask(before_); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t before_;
};

} // namespace

TEST_F(MainWindowTest, CopiesAreNoMoreOpenThanTheirSourceAndTheSavedCatalogueKeepsItsModeAndGroup)
{
    // a group the catalogue may be given: any as the superuser, else one of the user's own
    gid_t group = ::getegid();
    if (::geteuid() == 0)
        group = 4322;
    const QString catalogue = documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml");
    int round = 0;
    for (const mode_t umask : {mode_t(022), mode_t(077)}) {
        for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644), mode_t(0666), mode_t(0755), mode_t(0777)}) {
            // read and write as the source has them, as far as the umask lets a new file have them
            const mode_t expected = mode & 0666 & ~umask;
            SCOPED_TRACE(QStringLiteral("umask %1, source %2, copies %3")
                             .arg(umask, 3, 8, QChar(u'0'))
                             .arg(mode, 4, 8, QChar(u'0'))
                             .arg(expected, 4, 8, QChar(u'0'))
                             .toStdString());
            const UmaskScope mask(umask);
            WriteTextFile(catalogue, kDamaged);
            SetMode(catalogue, mode);
            ASSERT_EQ(::chown(QFile::encodeName(catalogue).constData(), uid_t(-1), group), 0);
            WriteTextFile(configIni(), "[Ogolne]\ngMakeBackupBeforeSave=1\ngAutoCopyMultimedia=1\n");
            ScriptedPrompt prompt;
            start();
            FormSlownikDrzew->FormActivate();

            // the first save keeps the original that was not read in full
            FormSlownikDrzew->Zapisz1Click();
            const QString original = gBackupFolder + QStringLiteral("baza 2024-05-17 10-15 oryginał.xml");
            ASSERT_TRUE(QFileInfo::exists(original)) << FilesIn(gBackupFolder).join(u',').toStdString();
            EXPECT_EQ(ModeOf(original), expected);
            EXPECT_EQ(ReadTextFile(original), kDamaged);
            // the catalogue written in its place keeps its own mode and group
            EXPECT_EQ(ModeOf(catalogue), mode);
            EXPECT_EQ(Stat(catalogue).st_gid, group);
            const QByteArray saved = ReadTextFile(catalogue);
            EXPECT_TRUE(saved.contains("KOD=\"MN\""));

            // the next save makes the usual backup of it
            FormSlownikDrzew->Zapisz1Click();
            const QString backup = gBackupFolder + QStringLiteral("baza 2024-05-17 10-15.xml");
            ASSERT_TRUE(QFileInfo::exists(backup)) << FilesIn(gBackupFolder).join(u',').toStdString();
            EXPECT_EQ(ModeOf(backup), expected);
            EXPECT_EQ(ReadTextFile(backup), saved);
            EXPECT_EQ(ModeOf(catalogue), mode);

            // an attachment copied into "Multimedia"
            const QString picture = path(QStringLiteral("zdjęcie %1.jpg").arg(++round));
            WriteTextFile(picture, "JPEG");
            SetMode(picture, mode);
            QString stored;
            ASSERT_TRUE(StoreMediaFileOrTell(stored, picture)) << prompt.texts().join(u'|').toStdString();
            ASSERT_TRUE(IsMediaFolderPath(stored)) << stored.toStdString();
            EXPECT_EQ(ModeOf(gMultimediaFolder + stored.mid(1)), expected);

            stop();
            QDir(gBackupFolder).removeRecursively();
        }
    }
}
