// "config.ini": what a first run writes, the defaults, the one-shot data root, the report options.
#include "MainWindowFixture.h"
#include "support/ScriptedPrompt.h"

#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "reports/RaportListaObiektow.h"
#include "shell/USlownikDrzew.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QLocale>

#include <utility>

namespace {
// Builds one line in the form that IniEntries() returns, for instance "Ogolne|Waluta=PLN", so that
// whole files can be compared as lists of strings.
std::string entry(const char *section, const char *key, const QString &value)
{
    return (QString::fromUtf8(section) + u'|' + QString::fromUtf8(key) + u'=' + value).toStdString();
}
std::string entry(const char *section, const char *key, const char *value)
{
    return entry(section, key, QString::fromUtf8(value));
}
} // namespace

// The file is looked at twice: after activation, when the update reminder is its one entry, and
// after a confirmed close, when the settings have been written as well.
TEST_F(MainWindowTest, FirstRunWritesTheReminderAtStartAndEveryKeyAtClose)
{
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    // A date as a count of days from 30 December 1899, four days ahead of the test's clock. With 1
    // January 2024 as today, day 45292, the value would be 45296.
    const QString sprawdz = QString::number(QDate(1899, 12, 30).daysTo(kNow.date()) + 4);
    EXPECT_EQ(IniEntries(configIni()), std::vector<std::string>{entry("Aktualizacja", "Sprawdz", sprawdz)});

    // Set before close(), which asks its question while it runs.
    prompt.answer(Prompt::Yes);
    // Taken while the window is still open: what gets stored is the panel's actual width, not the
    // default of 500.
    const int detailsWidth = FormSlownikDrzew->findChild<QWidget *>(QStringLiteral("PanelSzczegoly"))->width();
    ASSERT_TRUE(FormSlownikDrzew->close());
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Czy zamknąć program?")});
    EXPECT_EQ(prompt.captions(), QStringList{QStringLiteral("Uwaga")});

    const QString root = documents() + QStringLiteral("/Trovanta/");
    // The comparison below is exact, in order as well as content, so a new setting must be added
    // here at the place where it is written. MaksymalnaLiczbaPokolen and ProgramDataRoot_New are
    // missing on purpose of the comparison: they are read at the start, but this close does not
    // write them.
    const std::vector<std::string> expected{
        entry("Aktualizacja", "Sprawdz", sprawdz),
        entry("Ogolne", "Aktualizuj", "1"),
        entry("Ogolne", "ProcentZysk", "10"),
        entry("Ogolne", "ZdjeciaDwieKolumny", "1"),
        entry("Ogolne", "gAutoCopyMultimedia", "1"),
        entry("Ogolne", "gMakeBackupBeforeSave", "1"),
        entry("Ogolne", "gAutoShow2Zdjecia", "1"),
        entry("Ogolne", "OstatnieSpr", "0"),
        entry("Ogolne", "AktywnyFiltr", "7"),
        entry("Ogolne", "SzegolySzerokosc", QString::number(detailsWidth)),
        entry("Ogolne", "gListViewAsKafelki", "1"),
        entry("Ogolne", "gDomyslnyTypWyszukiwania", "1"),
        entry("Ogolne", "Ustawienia_ListyCzcionka", "Tahoma"),
        entry("Ogolne", "AllowEditID", "0"),
        entry("Ogolne", "AllowEditDatWpr", "0"),
        entry("Ogolne", "AllowEditDataMod", "0"),
        entry("Ogolne", "Waluta", "PLN"),
        entry("Ogolne", "WalutaEUR", ""),
        entry("Ogolne", "WalutaUSD", ""),
        entry("Ogolne", "WalutaGBP", ""),
        entry("Ogolne", "WalutaCHF", ""),
        entry("Ogolne", "WalutaJPY", ""),
        entry("Ustawienia", "Ustawienia_RamkaColorText", "16777215"),
        entry("Ustawienia", "Ustawienia_BackColor", "16777215"),
        entry("Ustawienia", "Ustawienia_RamkaColorBack", "10447616"),
        entry("Ustawienia", "Ustawienia_RamkaColorBackTo", "16764315"),
        entry("Ustawienia", "Ustawienia_RamkaColorLine", "7039851"),
        entry("Ustawienia", "Ustawienia_RamkaStyle", "0"),
        entry("Ustawienia", "Ustawienia_ListaBackColor", "16777215"),
        entry("Ustawienia", "Ustawienia_ListaBackNieparzysty", "16744448"),
        entry("Ustawienia", "Ustawienia_ListaBackParzysty", "16770250"),
        entry("Ustawienia", "Ustawienia_CSVEksportDokumenty", "0"),
        entry("Ustawienia", "Ustawienia_CSVEksportZdjec", "0"),
        entry("Ustawienia", "Ustawienia_CSVEksportSeparator", "0"),
        entry("Ustawienia", "MarginL", "15"),
        entry("Ustawienia", "MarginR", "15"),
        entry("Ustawienia", "MarginT", "20"),
        entry("Ustawienia", "MarginB", "20"),
        entry("Baza", "gPlikKW", ""),
        entry("Foldery", "ProgramDataRoot", root),
        entry("Foldery", "ProgramDataRoot_LastUsed", root),
        entry("RaportDetail", "CheckBoxUzyjZZestawu", "1"),
        entry("RaportDetail", "CheckBoxPokazAtrDwieKolumny", "0"),
        entry("RaportDetail", "CheckBoxGenerujPodtytul", "1"),
        entry("RaportDetail", "CheckBoxDrukujZdjecia", "1"),
        entry("RaportDetail", "AdvComboBoxZdjecieGlowneForma", "1"),
        entry("RaportDetail", "CheckBoxZdjecieGlowneMultiple", "1"),
        entry("RaportDetail", "AdvEditImageMaxH", "350"),
        entry("RaportDetail", "CheckBoxDrukujDokumenty", "1"),
        entry("RaportDetail", "CheckBoxDolaczNumer", "0"),
        entry("RaportDetail", "CheckBoxNowaStrona", "1"),
        entry("RaportDetail", "CheckBoxPokazKrawedzie", "0"),
        // the user tools: the edition's web page while the file had none
        entry("Tools", "ToolsCount", "1"),
        entry("Tools", "TN_1", gEditionTitle),
        entry("Tools", "TP_1", gShopPageUrl),
    };
    // Colours are stored in decimal: 10447616 is the 0x9F6B00 of the defaults test, since
    // 159*65536 + 107*256 = 10447616. Switches are stored as 1 and 0.
    EXPECT_EQ(IniEntries(configIni()), expected);
    // Closing brings the global up to date too, not just the file.
    EXPECT_EQ(gDetailsWidth, detailsWidth);
}

// No file is written first, so every value here is the fallback used when its key is absent. The
// first-run test expects most of them again in written form, so a changed default has to be
// changed in both.
TEST_F(MainWindowTest, MissingFileGivesTheDefaults)
{
    start();
    EXPECT_EQ(gMaxGenerations, 15);
    EXPECT_EQ(gCheckForUpdates, 1);
    EXPECT_EQ(gProfitPercent, 10);
    EXPECT_TRUE(gPicturesTwoColumns);
    EXPECT_TRUE(gAutoShow2Zdjecia);
    EXPECT_TRUE(gAutoCopyMultimedia);
    EXPECT_TRUE(gMakeBackupBeforeSave);
    EXPECT_EQ(gHomeCurrency, QStringLiteral("PLN"));
    // The rates are kept as text, and an empty one means that none was entered, which a number
    // could not tell from zero.
    for (const QString *rate : {&gRateEUR, &gRateUSD, &gRateGBP, &gRateCHF, &gRateJPY})
        EXPECT_TRUE(rate->isEmpty());
    EXPECT_TRUE(gPlikKW.isEmpty());
    EXPECT_EQ(gLastUpdateCheck, 0);
    EXPECT_FALSE(gAllowEditID);
    EXPECT_FALSE(gAllowEditDatWpr);
    EXPECT_FALSE(gAllowEditDataMod);
    EXPECT_EQ(gActiveFilter, 7);
    // The fallback before any window has been measured; the close replaces it with the real width.
    EXPECT_EQ(gDetailsWidth, 500);
    EXPECT_EQ(gListViewAsKafelki, 1);
    EXPECT_EQ(gDomyslnyTypWyszukiwania, 1);
    EXPECT_EQ(gFrameTextColor, 0xFFFFFF);
    EXPECT_EQ(gBackColor, 0xFFFFFF);
    EXPECT_EQ(gListBackColor, 0xFFFFFF);
    // A TColor with blue in the high byte: 0xFF8000 is red 0, green 128, blue 255, a blue and not
    // an orange.
    EXPECT_EQ(gListBackOdd, 0xFF8000);
    EXPECT_EQ(gListBackEven, 0xFFE4CA);
    EXPECT_EQ(gListFontName, QStringLiteral("Tahoma"));
    EXPECT_FALSE(gCsvExportDocuments);
    EXPECT_FALSE(gCsvExportPictures);
    EXPECT_EQ(gCsvExportSeparator, 0);
    EXPECT_EQ(gMarginL, 15);
    EXPECT_EQ(gMarginR, 15);
    EXPECT_EQ(gMarginT, 20);
    EXPECT_EQ(gMarginB, 20);
    EXPECT_EQ(gFrameColorBack, 0x9F6B00);
    EXPECT_EQ(gFrameColorBackTo, 0xFFCD9B);
    EXPECT_EQ(gFrameColorLine, 0x6B6B6B);
    EXPECT_EQ(gFrameStyle, 0);
}

TEST_F(MainWindowTest, StoredValuesAreReadFromTheirOwnSections)
{
    // a key in the wrong section is not the setting
    WriteTextFile(configIni(),
                  "[Ogolne]\nWaluta=EUR\nWalutaUSD=4,05\nMaksymalnaLiczbaPokolen=3\nUstawienia_ListyCzcionka=Consolas\n"
                  "gMakeBackupBeforeSave=0\nSzegolySzerokosc=321\n"
                  "[Ustawienia]\nMaksymalnaLiczbaPokolen=9\nUstawienia_ListyCzcionka=Arial\nMarginB=0x10\n"
                  "[Baza]\ngPlikKW=/dane/rodzina.xml\n");
    // Two keys stand in both sections with different values, so the results show which section
    // counts: the generations come from Ustawienia (9, not 3), the list font from Ogolne
    // (Consolas, not Arial).
    start();
    EXPECT_EQ(gHomeCurrency, QStringLiteral("EUR"));
    // The decimal comma survives because the rate is taken over as text.
    EXPECT_EQ(gRateUSD, QStringLiteral("4,05"));
    EXPECT_EQ(gMaxGenerations, 9);
    EXPECT_EQ(gListFontName, QStringLiteral("Consolas"));
    EXPECT_FALSE(gMakeBackupBeforeSave);
    EXPECT_EQ(gDetailsWidth, 321);
    // Numbers may be written in hexadecimal: 0x10 is read as 16.
    EXPECT_EQ(gMarginB, 16);
    EXPECT_EQ(gPlikKW, QStringLiteral("/dane/rodzina.xml"));
}

// A key that is present but empty is treated like a missing one. The value put in its place is not
// just used for the session: a confirmed close stores it.
TEST_F(MainWindowTest, EmptyCurrencyReadsAsTheLocalesCodeAndIsWrittenBack)
{
    ScriptedPrompt prompt;
    WriteTextFile(configIni(), "[Ogolne]\nWaluta=\n");
    start();
    EXPECT_EQ(gHomeCurrency, QStringLiteral("PLN"));
    prompt.answer(Prompt::Yes);
    ASSERT_TRUE(FormSlownikDrzew->close());
    EXPECT_EQ(IniFile(configIni()).ReadString(QStringLiteral("Ogolne"), QStringLiteral("Waluta")), QStringLiteral("PLN"));
}

TEST_F(MainWindowTest, EmptyCurrencyFollowsTheLocaleAndALocaleWithoutOneGivesPLN)
{
    // A default-constructed QLocale copies the current default. It is kept for the end, because
    // setDefault() works on the whole process and would carry over into the tests that follow.
    const QLocale polish;
    // Germany gives its own code, EUR. The C locale has no currency, which leads to the last
    // fallback, PLN.
    for (const auto &[locale, expected] : {std::pair{QLocale(QLocale::German, QLocale::Germany), "EUR"},
                                           std::pair{QLocale::c(), "PLN"}}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Must come before start(), where the currency is worked out.
        QLocale::setDefault(locale);
        start();
        EXPECT_EQ(gHomeCurrency, QString::fromLatin1(expected));
        // Ends the program so that the next locale gets a start of its own.
        stop();
    }
    QLocale::setDefault(polish);
}

TEST_F(MainWindowTest, GenealogyFileComesFromTheGenealogyProgramWhenUnset)
{
    // The other program's ini file is laid out under the test's application data folder. There is
    // no config.ini here, so gPlikKW is unset and the path is taken from the Baza key of that
    // file.
    WriteTextFile(appData() + QStringLiteral("/vendrik/kw/kw8.ini"), "[Dane]\nBaza=/home/ala/drzewo.kw\n");
    start();
    EXPECT_EQ(gPlikKW, QStringLiteral("/home/ala/drzewo.kw"));
}

// ProgramDataRoot_New is a request for the next start. It is carried out and emptied if the folder
// exists; otherwise the old root stays in use and the request remains in the file.
TEST_F(MainWindowTest, NewDataRootAppliesOnceAndOnlyWhenItExists)
{
    const QString oldRoot = path(QStringLiteral("stary/"));
    const QString newRoot = path(QStringLiteral("nowy/"));
    // Just the new folder is created; its existence is what decides whether the request is
    // followed.
    QDir().mkpath(newRoot);
    // Ends right after the equals sign, so each case completes the file by appending its own
    // folder.
    const QByteArray config = "[Foldery]\nProgramDataRoot=" + oldRoot.toUtf8() + "\nProgramDataRoot_New=";

    WriteTextFile(configIni(), config + newRoot.toUtf8() + "\n");
    start();
    EXPECT_EQ(gDataRoot, newRoot);
    // The start also creates the database folder below the new root.
    EXPECT_TRUE(QFileInfo(newRoot + QStringLiteral("BazaDanych")).isDir());
    const IniFile after(configIni());
    // The fallback "?" tells an emptied key from a removed one: an empty result means that the key
    // is still there, without a value.
    EXPECT_EQ(after.ReadString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot_New"), QStringLiteral("?")), QString());
    // The start leaves this key as it was; the root in use is written to it by the close, which
    // this test does not reach.
    EXPECT_EQ(after.ReadString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot")), oldRoot);
    stop();

    // a folder that is not there is ignored and kept for the next start
    const QString missing = path(QStringLiteral("brak/"));
    // Writes the whole file anew, so nothing of the first case is left in it.
    WriteTextFile(configIni(), config + missing.toUtf8() + "\n");
    start();
    EXPECT_EQ(gDataRoot, oldRoot);
    EXPECT_EQ(IniFile(configIni()).ReadString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot_New")), missing);
}

// The stored list is split at the bars, freed of empty and repeated entries and sorted. The
// submenu then offers it without the root in use.
TEST_F(MainWindowTest, RecentRootsAreSortedAndCompareExactly)
{
    const QString root = path(QStringLiteral("dane/"));
    // Five folders and an empty entry: /b/ comes twice, and the double bar makes the empty one.
    // Four entries remain.
    WriteTextFile(configIni(), "[Foldery]\nProgramDataRoot=" + root.toUtf8()
                                   + "\nProgramDataRoot_LastUsed=/b/|/A/||/a/|/b/|" + root.toUtf8() + "\n");
    start();
    // Linux folders differ by letter case: /A/ and /a/ are two folders
    EXPECT_EQ(FormSlownikDrzew->RecentDataRoots, (QStringList{QStringLiteral("/A/"), QStringLiteral("/a/"), QStringLiteral("/b/"), root}));

    // The submenu is filled when its parent menu opens, so that handler has to run before the
    // entries are read.
    FormSlownikDrzew->Drzewa1Click();
    QStringList offered;
    // The folder is taken from the action's data, so the check does not depend on how the entry is
    // worded.
    for (QAction *item : FormSlownikDrzew->findChild<QMenu *>(QStringLiteral("Ostatniouywanekatalogi1"))->actions())
        offered.append(item->data().toString());
    EXPECT_EQ(offered, (QStringList{QStringLiteral("/A/"), QStringLiteral("/a/"), QStringLiteral("/b/")}));
}

// The options go from the file to the report form on activation, and back to the file on close. In
// between they are changed through the form, as its own dialog would leave them.
TEST_F(MainWindowTest, DetailReportOptionsRoundTrip)
{
    WriteTextFile(configIni(), "[RaportDetail]\nCheckBoxUzyjZZestawu=0\nAdvEditImageMaxH=500\nCheckBoxPokazKrawedzie=1\n");
    ScriptedPrompt prompt;
    start();
    TDetailReportOptions before;
    before.CheckBoxDolaczNumer = true; // read replaces it
    FormRaportListaObiektow->SetDetailOptions(before);
    // Activation is what loads the options, so it must follow SetDetailOptions(), whose value it
    // is meant to replace.
    FormSlownikDrzew->FormActivate();
    const TDetailReportOptions o = FormRaportListaObiektow->DetailOptions();
    EXPECT_FALSE(o.CheckBoxUzyjZZestawu);
    EXPECT_EQ(o.AdvEditImageMaxH, 500);
    EXPECT_TRUE(o.CheckBoxPokazKrawedzie);
    // The file has no such key, so the default false wins over the true set before: reading builds
    // a full set and does not just patch the existing one.
    EXPECT_FALSE(o.CheckBoxDolaczNumer);
    EXPECT_TRUE(o.CheckBoxNowaStrona);

    // A copy, so the change takes effect when it is handed back with SetDetailOptions().
    TDetailReportOptions changed = FormRaportListaObiektow->DetailOptions();
    changed.AdvComboBoxZdjecieGlowneForma = 2;
    FormRaportListaObiektow->SetDetailOptions(changed);
    prompt.answer(Prompt::Yes);
    ASSERT_TRUE(FormSlownikDrzew->close());
    const IniFile ini(configIni());
    // The two values from the file come back unchanged beside the one edited here, so the close
    // stores the whole set.
    EXPECT_EQ(ini.ReadString(QStringLiteral("RaportDetail"), QStringLiteral("CheckBoxUzyjZZestawu")), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("RaportDetail"), QStringLiteral("AdvEditImageMaxH")), QStringLiteral("500"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("RaportDetail"), QStringLiteral("AdvComboBoxZdjecieGlowneForma")), QStringLiteral("2"));
}

// With no folder besides the one in use the submenu stays empty and its entry in the parent menu
// is disabled. Both are worked out again at each opening of that menu.
TEST_F(MainWindowTest, RecentFoldersSubmenuIsGreyedOutWhileItHasNothingToOffer)
{
    const QString root = path(QStringLiteral("dane/"));
    WriteTextFile(configIni(), "[Foldery]\nProgramDataRoot=" + root.toUtf8() + "\nProgramDataRoot_LastUsed=" + root.toUtf8() + "\n");
    start();
    auto *recent = FormSlownikDrzew->findChild<QMenu *>(QStringLiteral("Ostatniouywanekatalogi1"));
    FormSlownikDrzew->Drzewa1Click();
    // the only folder used is the one in use
    EXPECT_TRUE(recent->isEmpty());
    // A submenu's entry in its parent is its menuAction(), so that is where the greying shows.
    EXPECT_FALSE(recent->menuAction()->isEnabled());

    // Added straight to the list in memory; opening the menu again is enough, without a new start.
    FormSlownikDrzew->RecentDataRoots.append(QStringLiteral("/inne/dane/"));
    FormSlownikDrzew->Drzewa1Click();
    // One entry for a list of two, because the root in use is again left out.
    EXPECT_EQ(recent->actions().size(), 1);
    EXPECT_TRUE(recent->menuAction()->isEnabled());
}
