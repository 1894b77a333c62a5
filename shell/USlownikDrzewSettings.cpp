// "config.ini": read once at construction, written once at a confirmed close.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "reports/URaportListaObiektow.h"

#include <QFileInfo>
#include <QLocale>

#include <variant>

namespace {
const QString kFoldery = QStringLiteral("Foldery");

// One key of the file: where it lives, the global it fills and its default.
struct TSetting {
    const char *Section;
    const char *Key;
    std::variant<int *, bool *, QString *> Global;
    int Default = 0; // numbers, colours and switches
    const char *TextDefault = "";
};

// In reading order; the data-root keys of [Foldery] are read apart.
const TSetting kSettings[] = {
    {"Ustawienia", "MaksymalnaLiczbaPokolen", &gMaxGenerations, 15},
    {"Ogolne", "Aktualizuj", &gCheckForUpdates, 1},
    {"Ogolne", "ProcentZysk", &gProfitPercent, 10},
    {"Ogolne", "ZdjeciaDwieKolumny", &gPicturesTwoColumns, true},
    {"Ogolne", "gAutoShow2Zdjecia", &gAutoShow2Zdjecia, true},
    {"Ogolne", "gAutoCopyMultimedia", &gAutoCopyMultimedia, true},
    {"Ogolne", "gMakeBackupBeforeSave", &gMakeBackupBeforeSave, true},
    {"Ogolne", "Waluta", &gHomeCurrency},
    {"Ogolne", "WalutaEUR", &gRateEUR},
    {"Ogolne", "WalutaUSD", &gRateUSD},
    {"Ogolne", "WalutaGBP", &gRateGBP},
    {"Ogolne", "WalutaCHF", &gRateCHF},
    {"Ogolne", "WalutaJPY", &gRateJPY},
    {"Baza", "gPlikKW", &gPlikKW},
    {"Ogolne", "OstatnieSpr", &gLastUpdateCheck, 0},
    {"Ogolne", "AllowEditID", &gAllowEditID, false},
    {"Ogolne", "AllowEditDatWpr", &gAllowEditDatWpr, false},
    {"Ogolne", "AllowEditDataMod", &gAllowEditDataMod, false},
    {"Ogolne", "AktywnyFiltr", &gActiveFilter, 7},
    {"Ogolne", "SzegolySzerokosc", &gDetailsWidth, 500},
    {"Ogolne", "gListViewAsKafelki", &gListViewAsKafelki, 1},
    {"Ogolne", "gDomyslnyTypWyszukiwania", &gDomyslnyTypWyszukiwania, 1},
    {"Ustawienia", "Ustawienia_RamkaColorText", &gFrameTextColor, 0xFFFFFF},
    {"Ustawienia", "Ustawienia_BackColor", &gBackColor, 0xFFFFFF},
    {"Ustawienia", "Ustawienia_ListaBackColor", &gListBackColor, 0xFFFFFF},
    {"Ustawienia", "Ustawienia_ListaBackNieparzysty", &gListBackOdd, 0xFF8000},
    {"Ustawienia", "Ustawienia_ListaBackParzysty", &gListBackEven, 0xFFE4CA},
    {"Ogolne", "Ustawienia_ListyCzcionka", &gListFontName, 0, "Tahoma"},
    {"Ustawienia", "Ustawienia_CSVEksportDokumenty", &gCsvExportDocuments, false},
    {"Ustawienia", "Ustawienia_CSVEksportZdjec", &gCsvExportPictures, false},
    {"Ustawienia", "Ustawienia_CSVEksportSeparator", &gCsvExportSeparator, 0},
    {"Ustawienia", "MarginL", &gMarginL, 15},
    {"Ustawienia", "MarginR", &gMarginR, 15},
    {"Ustawienia", "MarginT", &gMarginT, 20},
    {"Ustawienia", "MarginB", &gMarginB, 20},
    {"Ustawienia", "Ustawienia_RamkaColorBack", &gFrameColorBack, 0x9F6B00},
    {"Ustawienia", "Ustawienia_RamkaColorBackTo", &gFrameColorBackTo, 0xFFCD9B},
    {"Ustawienia", "Ustawienia_RamkaColorLine", &gFrameColorLine, 0x6B6B6B},
    {"Ustawienia", "Ustawienia_RamkaStyle", &gFrameStyle, 0},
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

const TSetting &settingNamed(const char *key)
{
    for (const TSetting &setting : kSettings)
        if (qstrcmp(setting.Key, key) == 0)
            return setting;
    Q_UNREACHABLE();
}

void readSetting(const IniFile &ini, const TSetting &s)
{
    const QString section = QString::fromLatin1(s.Section);
    const QString key = QString::fromLatin1(s.Key);
    if (int *const *number = std::get_if<int *>(&s.Global))
        **number = ini.ReadInteger(section, key, s.Default);
    else if (bool *const *flag = std::get_if<bool *>(&s.Global))
        **flag = ini.ReadBool(section, key, s.Default != 0);
    else if (QString *const *text = std::get_if<QString *>(&s.Global))
        **text = ini.ReadString(section, key, QString::fromLatin1(s.TextDefault));
}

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
    const QString plikKW = gPlikKW; // the global's own value is the key's default
    for (const TSetting &setting : kSettings)
        readSetting(ini, setting);

    if (gHomeCurrency.isEmpty())
        gHomeCurrency = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    // a locale without a currency (C, POSIX) would leave every price without one
    if (gHomeCurrency.isEmpty())
        gHomeCurrency = QStringLiteral("PLN");

    if (!ini.ValueExists(QStringLiteral("Baza"), QStringLiteral("gPlikKW")))
        gPlikKW = plikKW;
    if (gPlikKW.isEmpty()) {
        const IniFile genealogy(gGenealogyIniPath);
        gPlikKW = genealogy.ReadString(QStringLiteral("Dane"), QStringLiteral("Baza"), QString());
    }

    gDataRoot = ini.ReadString(kFoldery, QStringLiteral("ProgramDataRoot"), QString());
    const QString newRoot = ini.ReadString(kFoldery, QStringLiteral("ProgramDataRoot_New"), QString());
    if (!newRoot.isEmpty() && QFileInfo(newRoot).isDir()) {
        gDataRoot = newRoot;
        // the change applies once
        ini.WriteString(kFoldery, QStringLiteral("ProgramDataRoot_New"), QString());
        ini.UpdateFile();
    }
    RecentDataRoots.clear();
    for (const QString &root : ini.ReadString(kFoldery, QStringLiteral("ProgramDataRoot_LastUsed"), QString()).split(u'|'))
        AddRecentDataRoot(root);
}

void TFormSlownikDrzew::WriteSettings()
{
    IniFile ini(gConfigIniPath);
    gDetailsWidth = ui->PanelSzczegoly->width();
    for (const char *key : kWriteOrder)
        writeSetting(ini, settingNamed(key));
    ini.WriteString(kFoldery, QStringLiteral("ProgramDataRoot"), gDataRoot);
    ini.WriteString(kFoldery, QStringLiteral("ProgramDataRoot_LastUsed"), RecentDataRoots.join(u'|'));

    if (FormRaportListaObiektow)
        FormRaportListaObiektow->ReadWriteDetailSettings(ini, false);

    if (!ini.UpdateFile())
        Prompt::error(QStringLiteral("Nie udało się zapisać ustawień programu do pliku [") + gConfigIniPath
                      + QStringLiteral("].\n\n") + ini.ErrorString());
}
