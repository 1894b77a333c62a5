// A copy is no more readable than its source: the backup in "Archiwum", the original kept aside
// for a catalogue that was not read in full and an attachment copied into "Multimedia" each take
// their source's permission bits, and the catalogue replaced by a save keeps its mode and group.
#include "MainWindowFixture.h"
#include "support/ScriptedPrompt.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "shell/USlownikDrzew.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kWhole = "<Database ID=\"100001\"><Types><Type Code=\"MN\" Name=\"Monety\" NameSingle=\"Moneta\">"
                          "<Attributes Number=\"0\"/></Type></Types><Objects Number=\"1\">"
                          "<Item ID=\"100001\" KOD=\"MN\" KOD_I=\"\" F_1=\"Denar\" ZDJ=\"0\" DOK=\"0\"/></Objects>"
                          "<Groups Number=\"0\"/></Database>";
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
} // namespace

TEST_F(MainWindowTest, CopiesTakeTheModeOfTheirSourceAndTheSavedCatalogueKeepsItsModeAndGroup)
{
    const mode_t umaskBefore = ::umask(022);
    // a group the catalogue may be given: any as the superuser, else one of the user's own
    gid_t group = ::getegid();
    if (::geteuid() == 0)
        group = 4322;
    const QString catalogue = documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml");
    int round = 0;
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644)}) {
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(QStringLiteral("mode %1, %2").arg(mode, 0, 8).arg(damaged ? "damaged" : "whole").toStdString());
            WriteTextFile(catalogue, damaged ? kDamaged : kWhole);
            SetMode(catalogue, mode);
            ASSERT_EQ(::chown(QFile::encodeName(catalogue).constData(), uid_t(-1), group), 0);
            WriteTextFile(configIni(), "[Ogolne]\ngMakeBackupBeforeSave=1\ngAutoCopyMultimedia=1\n");
            ScriptedPrompt prompt;
            start();
            FormSlownikDrzew->FormActivate();
            FormSlownikDrzew->Zapisz1Click();

            // the copy made before the save: the backup, or the original kept aside
            const QString copy = gBackupFolder + (damaged ? QStringLiteral("baza 2024-05-17 10-15 oryginał.xml")
                                                         : QStringLiteral("baza 2024-05-17 10-15.xml"));
            ASSERT_TRUE(QFileInfo::exists(copy)) << FilesIn(gBackupFolder).join(u',').toStdString();
            EXPECT_EQ(ModeOf(copy), mode);
            EXPECT_EQ(ReadTextFile(copy), damaged ? kDamaged : kWhole);
            // the catalogue written in its place
            EXPECT_EQ(ModeOf(catalogue), mode);
            EXPECT_EQ(Stat(catalogue).st_gid, group);
            EXPECT_TRUE(ReadTextFile(catalogue).contains("KOD=\"MN\""));

            // an attachment copied into "Multimedia"
            const QString picture = path(QStringLiteral("zdjęcie %1.jpg").arg(++round));
            WriteTextFile(picture, "JPEG");
            SetMode(picture, mode);
            gAutoCopyMultimedia = true;
            QString stored;
            QString error;
            ASSERT_TRUE(StoreMediaFile(stored, picture, true, false, &error)) << error.toStdString();
            ASSERT_TRUE(IsMediaFolderPath(stored)) << stored.toStdString();
            EXPECT_EQ(ModeOf(gMultimediaFolder + stored.mid(1)), mode);

            stop();
            QDir(gBackupFolder).removeRecursively();
        }
    }
    ::umask(umaskBefore);
}
