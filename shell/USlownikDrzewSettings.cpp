// "config.ini": read once at construction, written once at a confirmed close.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "reports/RaportListaObiektow.h"
#include "shell/UKonfiguratorNarzedzi.h"

#include <QFileInfo>
#include <QLocale>

#include <limits>
#include <variant>

namespace {
// Moves the program's settings between "config.ini" and the global variables. One table describes
// each plain key, and the same entry serves reading and writing, so both directions agree on
// section, name and type. ReadSettings walks the table in its own order and then settles the
// currency, the database path and the data roots, which need more than a range check.
// WriteSettings follows a separate list of key names, looks each up in the table, and adds the
// data roots and the settings of two other windows before the file is updated.
const QString kFoldery = QStringLiteral("Foldery");

// Values read from the file outside these give the default: a width of -99999999 or a currency
// name of 100,000 characters would otherwise keep the window busy laying itself out.
constexpr int kColour = 0xFFFFFF;
constexpr int kAnyNumber = std::numeric_limits<int>::max();
constexpr int kShortText = 64;     // currency names and rates, font names
constexpr int kPathText = 4096;    // file paths

// One key of the file: where it lives, the global it fills, its default and its range (the
// longest text, for texts).
struct TSetting {
    const char *Section;
    // Must be unique across all sections, because settingNamed compares the key alone.
    const char *Key;
    // The type of the pointer held here decides how the key is read and written. The entry only
    // points at the global and does not own it.
    std::variant<int *, bool *, QString *> Global;
    int Default = 0; // numbers, colours and switches
    // Used by text entries in place of Default, which they leave at 0.
    const char *TextDefault = "";
    int Min = 0;
    // Inclusive, like Min. For texts it is the greatest length; switches use neither bound.
    int Max = kAnyNumber;
};

// In reading order; the data-root keys of [Foldery] are read apart.
const TSetting kSettings[] = {
    {"Ustawienia", "MaksymalnaLiczbaPokolen", &gMaxGenerations, 15, "", 1, 100},
    {"Ogolne", "Aktualizuj", &gCheckForUpdates, 1, "", 0, 1},
    {"Ogolne", "ProcentZysk", &gProfitPercent, 10, "", -1000, 100000},
    {"Ogolne", "ZdjeciaDwieKolumny", &gPicturesTwoColumns, true},
    {"Ogolne", "gAutoShow2Zdjecia", &gAutoShow2Zdjecia, true},
    {"Ogolne", "gAutoCopyMultimedia", &gAutoCopyMultimedia, true},
    {"Ogolne", "gMakeBackupBeforeSave", &gMakeBackupBeforeSave, true},
    {"Ogolne", "Waluta", &gHomeCurrency, 0, "", 0, kShortText},
    {"Ogolne", "WalutaEUR", &gRateEUR, 0, "", 0, kShortText},
    {"Ogolne", "WalutaUSD", &gRateUSD, 0, "", 0, kShortText},
    {"Ogolne", "WalutaGBP", &gRateGBP, 0, "", 0, kShortText},
    {"Ogolne", "WalutaCHF", &gRateCHF, 0, "", 0, kShortText},
    {"Ogolne", "WalutaJPY", &gRateJPY, 0, "", 0, kShortText},
    {"Baza", "gPlikKW", &gPlikKW, 0, "", 0, kPathText},
    {"Ogolne", "OstatnieSpr", &gLastUpdateCheck, 0, "", 0, 2958465}, // up to 31-12-9999
    {"Ogolne", "AllowEditID", &gAllowEditID, false},
    {"Ogolne", "AllowEditDatWpr", &gAllowEditDatWpr, false},
    {"Ogolne", "AllowEditDataMod", &gAllowEditDataMod, false},
    {"Ogolne", "AktywnyFiltr", &gActiveFilter, 7, "", 0, 1000},
    {"Ogolne", "SzegolySzerokosc", &gDetailsWidth, 500, "", 0, 10000},
    {"Ogolne", "gListViewAsKafelki", &gListViewAsKafelki, 1, "", 0, 2},
    {"Ogolne", "gDomyslnyTypWyszukiwania", &gDomyslnyTypWyszukiwania, 1, "", 0, 2},
    {"Ustawienia", "Ustawienia_RamkaColorText", &gFrameTextColor, 0xFFFFFF, "", 0, kColour},
    {"Ustawienia", "Ustawienia_BackColor", &gBackColor, 0xFFFFFF, "", 0, kColour},
    {"Ustawienia", "Ustawienia_ListaBackColor", &gListBackColor, 0xFFFFFF, "", 0, kColour},
    {"Ustawienia", "Ustawienia_ListaBackNieparzysty", &gListBackOdd, 0xFF8000, "", 0, kColour},
    {"Ustawienia", "Ustawienia_ListaBackParzysty", &gListBackEven, 0xFFE4CA, "", 0, kColour},
    {"Ogolne", "Ustawienia_ListyCzcionka", &gListFontName, 0, "Tahoma", 0, kShortText},
    {"Ustawienia", "Ustawienia_CSVEksportDokumenty", &gCsvExportDocuments, false},
    {"Ustawienia", "Ustawienia_CSVEksportZdjec", &gCsvExportPictures, false},
    {"Ustawienia", "Ustawienia_CSVEksportSeparator", &gCsvExportSeparator, 0, "", 0, 10},
    {"Ustawienia", "MarginL", &gMarginL, 15, "", 0, 200},
    {"Ustawienia", "MarginR", &gMarginR, 15, "", 0, 200},
    {"Ustawienia", "MarginT", &gMarginT, 20, "", 0, 200},
    {"Ustawienia", "MarginB", &gMarginB, 20, "", 0, 200},
    {"Ustawienia", "Ustawienia_RamkaColorBack", &gFrameColorBack, 0x9F6B00, "", 0, kColour},
    {"Ustawienia", "Ustawienia_RamkaColorBackTo", &gFrameColorBackTo, 0xFFCD9B, "", 0, kColour},
    {"Ustawienia", "Ustawienia_RamkaColorLine", &gFrameColorLine, 0x6B6B6B, "", 0, kColour},
    {"Ustawienia", "Ustawienia_RamkaStyle", &gFrameStyle, 0, "", 0, 10},
};

// The order in which a close writes them; the data roots and the report options follow.
const char *const kWriteOrder[] = {
    "Aktualizuj", "ProcentZysk", "ZdjeciaDwieKolumny", "gAutoCopyMultimedia", "gMakeBackupBeforeSave",
    "gAutoShow2Zdjecia", "OstatnieSpr", "AktywnyFiltr", "SzegolySzerokosc", "gListViewAsKafelki",
    "gDomyslnyTypWyszukiwania",
    "Ustawienia_RamkaColorText", "Ustawienia_BackColor", "Ustawienia_RamkaColorBack", "Ustawienia_RamkaColorBackTo",
    "Ustawienia_RamkaColorLine", "Ustawienia_RamkaStyle", "Ustawienia_ListaBackColor",
    "Ustawienia_ListaBackNieparzysty", "Ustawienia_ListaBackParzysty", "Ustawienia_CSVEksportDokumenty",
    "Ustawienia_CSVEksportZdjec", "Ustawienia_CSVEksportSeparator", "MarginL", "MarginR", "MarginT", "MarginB",
    "Ustawienia_ListyCzcionka", "AllowEditID", "AllowEditDatWpr", "AllowEditDataMod", "Waluta", "WalutaEUR",
    "WalutaUSD", "WalutaGBP", "WalutaCHF", "WalutaJPY",
    "gPlikKW",
};

// Every name in kWriteOrder has to exist in kSettings: reaching the end of the loop is undefined
// behaviour, not an error that gets reported. The reverse does not hold: "MaksymalnaLiczbaPokolen"
// is read but is not in the write order.
const TSetting &settingNamed(const char *key)
{
    for (const TSetting &setting : kSettings)
        if (qstrcmp(setting.Key, key) == 0)
            return setting;
    Q_UNREACHABLE();
}

// A value outside the range is replaced by the default, not moved to the nearest bound: a MarginL
// of 200 is kept, while 201 and -1 both become 15.
void readSetting(const IniFile &ini, const TSetting &s)
{
    const QString section = QString::fromLatin1(s.Section);
    const QString key = QString::fromLatin1(s.Key);
    // get_if gives a pointer to the stored pointer, hence the double dereference that reaches the
    // global.
    if (int *const *number = std::get_if<int *>(&s.Global)) {
        const int value = ini.ReadInteger(section, key, s.Default);
        **number = value >= s.Min && value <= s.Max ? value : s.Default;
    } else if (bool *const *flag = std::get_if<bool *>(&s.Global)) {
        **flag = ini.ReadBool(section, key, s.Default != 0);
    } else if (QString *const *text = std::get_if<QString *>(&s.Global)) {
        // A text that is too long is dropped whole, not cut: a font name of 65 characters gives
        // "Tahoma".
        const QString value = ini.ReadString(section, key, QString::fromLatin1(s.TextDefault));
        **text = value.size() <= s.Max ? value : QString::fromLatin1(s.TextDefault);
    }
}

// Writes the global without a range check; a value outside the range would be replaced by the
// default at the next reading.
void writeSetting(IniFile &ini, const TSetting &s)
{
    const QString section = QString::fromLatin1(s.Section);
    const QString key = QString::fromLatin1(s.Key);
    if (int *const *number = std::get_if<int *>(&s.Global))
        ini.WriteInteger(section, key, **number);
    else if (bool *const *flag = std::get_if<bool *>(&s.Global))
        ini.WriteBool(section, key, **flag);
    else if (QString *const *text = std::get_if<QString *>(&s.Global))
        ini.WriteString(section, key, **text);
}
} // namespace

void TFormSlownikDrzew::ReadSettings()
{
    IniFile ini(gConfigIniPath);
    // Has to be saved before the loop, which overwrites the global with the table's empty default
    // when the key is absent.
    const QString plikKW = gPlikKW; // the global's own value is the key's default
    for (const TSetting &setting : kSettings)
        readSetting(ini, setting);

    // Empty when the key is absent, blank or too long; the ISO code of the system locale then
    // stands in, such as "EUR".
    if (gHomeCurrency.isEmpty())
        gHomeCurrency = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    // a locale without a currency (C, POSIX) would leave every price without one
    if (gHomeCurrency.isEmpty())
        gHomeCurrency = QStringLiteral("PLN");

    // Only a missing key brings the earlier value back. A key that is present but blank stays
    // blank and goes on to the next step.
    if (!ini.ValueExists(QStringLiteral("Baza"), QStringLiteral("gPlikKW")))
        gPlikKW = plikKW;
    // The last source is the database path in the genealogy settings; if that is missing too, the
    // path stays empty.
    if (gPlikKW.isEmpty()) {
        const IniFile genealogy(gGenealogyIniPath);
        gPlikKW = genealogy.ReadString(QStringLiteral("Dane"), QStringLiteral("Baza"), QString());
    }

    // a root carried over from Windows ("C:\\Users\\..."), a relative one or one naming a file would put
    // the data tree somewhere else than the user thinks: such a value counts as absent
    RejectedDataRoot.clear();
    gDataRoot = ini.ReadString(kFoldery, QStringLiteral("ProgramDataRoot"), QString());
    // An empty value is simply no root and is not recorded as rejected. A rejected one is kept in
    // RejectedDataRoot, while the root in use becomes empty.
    if (!gDataRoot.isEmpty() && !IsUsableDataRoot(gDataRoot)) {
        RejectedDataRoot = gDataRoot;
        gDataRoot.clear();
    }
    const QString newRoot = ini.ReadString(kFoldery, QStringLiteral("ProgramDataRoot_New"), QString());
    // Stricter than for the current root: the new directory must already exist. If it does not,
    // the key is left in the file and tried again at the next reading. If it does, it replaces the
    // current root, so an earlier rejection no longer matters.
    if (!newRoot.isEmpty() && IsUsableDataRoot(newRoot) && QFileInfo(newRoot).isDir()) {
        gDataRoot = newRoot;
        RejectedDataRoot.clear();
        // the change applies once
        ini.WriteString(kFoldery, QStringLiteral("ProgramDataRoot_New"), QString());
        // Written at once rather than at the close, so that the request is not repeated if the
        // program ends without saving its settings.
        ini.UpdateFile();
    }
    RecentDataRoots.clear();
    // An absent key splits into one empty part, which IsUsableDataRoot refuses because it does not
    // start with "/".
    for (const QString &root : ini.ReadString(kFoldery, QStringLiteral("ProgramDataRoot_LastUsed"), QString()).split(u'|')) {
        if (IsUsableDataRoot(root))
            AddRecentDataRoot(root);
    }
}

// Accepts an absolute path of at most 4096 characters that is either a directory or does not exist
// yet. "/home/dane" passes even before it is created; "C:\dane" fails on its first character, and
// the path of an existing file fails on the last test.
bool IsUsableDataRoot(const QString &root)
{
    const QFileInfo info(root);
    return root.startsWith(u'/') && root.size() <= kPathText && (!info.exists() || info.isDir());
}

void TFormSlownikDrzew::WriteSettings()
{
    IniFile ini(gConfigIniPath);
    // The global is brought up to date from the panel just before the loop writes it; later would
    // save the old width.
    gDetailsWidth = ui->PanelSzczegoly->width();
    for (const char *key : kWriteOrder)
        writeSetting(ini, settingNamed(key));
    ini.WriteString(kFoldery, QStringLiteral("ProgramDataRoot"), gDataRoot);
    ini.WriteString(kFoldery, QStringLiteral("ProgramDataRoot_LastUsed"), RecentDataRoots.join(u'|'));

    // Both windows may be absent, in which case their settings are not written. They share this
    // IniFile, so their values go out in the same update.
    if (FormRaportListaObiektow)
        FormRaportListaObiektow->ReadWriteDetailSettings(ini, false);
    if (FormKonfiguratorNarzedzi)
        FormKonfiguratorNarzedzi->WriteTools(ini);

    // A failure is shown to the user but not returned, so the caller cannot tell that the settings
    // were not saved.
    if (!ini.UpdateFile())
        Prompt::error(WriteFailureMessage(
            QStringLiteral("Nie udało się zapisać ustawień programu do pliku [") + gConfigIniPath + QStringLiteral("]."),
            ini.ErrorString()));
}
