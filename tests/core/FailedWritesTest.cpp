// Writes that fail part-way, as on a full disk (a file-size limit stands in for it): whatever the
// writer, the old file stays byte for byte, no temporary file is left beside it and the caller
// hears of the failure.
#include "CatalogueFileFixture.h"

#include "core/Filtry.h"
#include "core/Funkcjegeo.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// One writer under test: the file it replaces and a call that returns true only if the whole write
// succeeded. The call is run four times, so it must not depend on what an earlier run left.
struct WriterCase {
    const char *name;
    QString path;
    std::function<bool()> write;
};

} // namespace

class FailedWritesTest : public CatalogueFileTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first; after it the settings folder is pointed at the test's own
        // folder, so that settings files are written there too.
        CatalogueFileTest::SetUp();
        gDataSettingsFolder = Dir.path() + "/";
    }

    // A catalogue whose file is about the given size.
    void FillCatalogue(qint64 bytes)
    {
        // The reset drops the catalogue of an earlier pass, so the file name has to be set after
        // this method and not before.
        ResetCoreGlobals();
        AddModule("M");
        // An object is reckoned at 160 bytes: 60 letters of two bytes each in UTF-8 make 120, and
        // the tag around them about 40. For 10,240 bytes that gives 64 objects.
        for (qint64 written = 0; written < bytes; written += 160)
            AddObject("M")->SetValue(1, QString(60, QChar(u'ż')), true, 0);
        gCatalogue->Objects->SetModified(true);
    }

    // Cuts the write at its first byte, half-way and at its last byte.
    void ExpectNoCutReplacesTheFile(const WriterCase &c)
    {
        SCOPED_TRACE(c.name);
        const QByteArray old = "[stary]\nplik=nienaruszony\n";
        WriteBytes(c.path, old);
        // The first run has no limit. It shows that the writer works at all and gives the full
        // size from which the limits are derived.
        ASSERT_TRUE(c.write());
        const qint64 size = QFileInfo(c.path).size();
        // The result must be longer than the 26 bytes of the old text, which shows that the file
        // really was replaced.
        ASSERT_GT(size, qint64(old.size()));
        // the temporary file is hidden: look for it too
        const auto filesNow = [this] { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); };
        // Listed after the successful run, so that files the writer rightly leaves are not taken
        // for leftovers.
        const QStringList files = filesNow();
        // For a file of 100 bytes the limits are 0, 50 and 99. The last one fails only at the
        // final byte, where a writer that does not check the end of its write would report
        // success.
        for (const qint64 limit : {qint64(0), size / 2, size - 1}) {
            SCOPED_TRACE(limit);
            WriteBytes(c.path, old);
            EXPECT_FALSE(TestEnv::writeWithFileSizeLimit(long(limit), c.write));
            EXPECT_EQ(ReadBytes(c.path), old);
            EXPECT_EQ(filesNow(), files); // nothing left beside it
        }
    }
};

TEST_F(FailedWritesTest, CatalogueOfTenKilobytesAndOfOneMegabyte)
{
    for (const qint64 bytes : {qint64(10 * 1024), qint64(1100 * 1024)}) {
        FillCatalogue(bytes);
        const QString path = Path("baza.xml");
        gCatalogue->SetFileName(path);
        // The flag is set before each run, so that every attempt has changes to save whatever the
        // one before did to it.
        ExpectNoCutReplacesTheFile({bytes < 100000 ? "10 KB" : "1 MB", path, [] {
                                        gCatalogue->Objects->SetModified(true);
                                        return gCatalogue->Save();
                                    }});
        // the unsaved changes stay marked as such
        gCatalogue->Objects->SetModified(true);
        EXPECT_FALSE(TestEnv::writeWithFileSizeLimit(100, [] { return gCatalogue->Save(); }));
        EXPECT_TRUE(gCatalogue->IsModified());
    }
}

TEST_F(FailedWritesTest, SettingsColumnSetsFiltersAndTemplates)
{
    const QString config = Path("config.ini");
    KWModulItem *module = AddModule("MON");
    gColumnSettings->LoadSet("MON", QString(), false);
    KWFiltry filters;
    filters.SetFileName(Path("moje.filters"));
    KWFiltr filter;
    filter.Name = QStringLiteral("Złote");
    filter.Modul = QStringLiteral("MON");
    filter.Kol1 = 1;
    filter.War1 = QStringLiteral("złoto");
    ASSERT_TRUE(filters.Add(filter));

    // Each entry goes through a different writer, but all must meet the same promise. The lambdas
    // hold references to locals of this test, so they may be called only while it runs.
    const WriterCase cases[] = {
        {"config.ini", config,
         [&config] {
             IniFile ini(config);
             ini.WriteInteger(QStringLiteral("Ogolne"), QStringLiteral("SzegolySzerokosc"), 500);
             ini.WriteString(QStringLiteral("Ogolne"), QStringLiteral("Waluta"), QStringLiteral("PLN"));
             return ini.UpdateFile() && ini.ErrorString().isEmpty();
         }},
        {"column set", ColumnsFilePath("MON"), [] { return gColumnSettings->SaveSet("MON", QStringLiteral("Wąski")); }},
        {"saved filters", filters.FileName, [&filters] { return filters.Save(); }},
        {"module template", Path("MON.xml"), [this] { return Dm.SaveTemplate(Dir.path() + "/", "MON"); }},
    };
    ASSERT_TRUE(module);
    for (const WriterCase &c : cases)
        ExpectNoCutReplacesTheFile(c);
    // the filter file's owner says why
    EXPECT_FALSE(TestEnv::writeWithFileSizeLimit(0, [&filters] { return filters.Save(); }));
    // The one arg() fills both places marked %1, so the path appears in the owner's sentence and
    // again in the reason.
    EXPECT_EQ(filters.LastError(), QStringLiteral("Nie można zapisać filtrów w pliku „%1”.\n\nNie można zapisać pliku [%1]: "
                                                  "Plik przekroczył największy dozwolony rozmiar")
                                       .arg(filters.FileName));
}

TEST_F(FailedWritesTest, CopiesAndWholeFiles)
{
    const QString source = Path("źródło.bin");
    WriteBytes(source, QByteArray(300 * 1024, 'x'));
    // The source lies in the same folder and is part of both listings, so a copy that removed it
    // would fail as well.
    ExpectNoCutReplacesTheFile({"copy", Path("kopia.bin"), [this, source] {
                                    QString error;
                                    const bool ok = SafeFile::Copy(source, Path("kopia.bin"), &error);
                                    return ok && error.isEmpty();
                                }});
    ExpectNoCutReplacesTheFile({"whole file", Path("strona.html"), [this] {
                                    QString error;
                                    const bool ok = SafeFile::WriteAll(Path("strona.html"), QByteArray(100, 'y'), &error);
                                    // The helper calls this once without a limit and three times
                                    // with one, so the message is checked only when the write has
                                    // failed.
                                    if (!ok) {
                                        EXPECT_TRUE(error.startsWith(QStringLiteral("Nie można zapisać pliku [")));
                                    }
                                    return ok;
                                }});
}

TEST_F(FailedWritesTest, LeftoversOfAKilledSaveAreRemovedAndNothingElse)
{
    const QString path = Path("baza.xml");
    WriteBytes(path, "<Database/>");
    // names a user may give copies of the catalogue stay, whatever they look like
    for (const char *name : {"baza.xml.a1B2c3", "baza.xml.ZZZZZZ", "baza.xml.part", "baza.xml.abc-12", "baza.xml.1234567",
                             "inna.xml.a1B2c3", "baza.xml~", ".baza.xml.zz99zz99.zapis.tmp", ".inna.xml.a1b2c3d4.zapis.tmp"})
        WriteBytes(Path(name), "x");
    // Of the nine names only the two that begin with a dot and end in .zapis.tmp go. The one for
    // inna.xml goes too, although there is no such catalogue in the folder.
    EXPECT_TRUE(SafeFile::RemoveLeftovers(Dir.path()));
    QStringList left = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The order of a folder listing may ignore case; sort() compares by character code, so digits
    // come before capitals and capitals before small letters, as in the list below.
    left.sort();
    EXPECT_EQ(left, QStringList({"baza.xml", "baza.xml.1234567", "baza.xml.ZZZZZZ", "baza.xml.a1B2c3", "baza.xml.abc-12",
                                 "baza.xml.part", "baza.xml~", "inna.xml.a1B2c3"}));
    // a failed save says why
    gCatalogue->SetFileName(Path("brak/baza.xml"));
    // The folder brak was never created, so the save fails before anything is written and the
    // reason must name the folder.
    EXPECT_FALSE(gCatalogue->Save());
    EXPECT_EQ(Dm.LastSaveError(), "Nie można zapisać pliku [" + Path("brak/baza.xml") + "]: Folder nie istnieje");
}
