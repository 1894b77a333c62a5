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

namespace {
const QString kOgolne = QStringLiteral("Ogolne");
const QString kUstawienia = QStringLiteral("Ustawienia");
const QString kBaza = QStringLiteral("Baza");
const QString kFoldery = QStringLiteral("Foldery");
} // namespace

void TFormSlownikDrzew::ReadSettings()
{
    IniFile ini(gConfigIniPath);
    gMaxGenerations = ini.ReadInteger(kUstawienia, QStringLiteral("MaksymalnaLiczbaPokolen"), 15);
    gCheckForUpdates = ini.ReadInteger(kOgolne, QStringLiteral("Aktualizuj"), 1);
    gProfitPercent = ini.ReadInteger(kOgolne, QStringLiteral("ProcentZysk"), 10);
    gPicturesTwoColumns = ini.ReadBool(kOgolne, QStringLiteral("ZdjeciaDwieKolumny"), true);
    gAutoShow2Zdjecia = ini.ReadBool(kOgolne, QStringLiteral("gAutoShow2Zdjecia"), true);
    gAutoCopyMultimedia = ini.ReadBool(kOgolne, QStringLiteral("gAutoCopyMultimedia"), true);
    gMakeBackupBeforeSave = ini.ReadBool(kOgolne, QStringLiteral("gMakeBackupBeforeSave"), true);

    gHomeCurrency = ini.ReadString(kOgolne, QStringLiteral("Waluta"), QString());
    if (gHomeCurrency.isEmpty())
        gHomeCurrency = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    // a locale without a currency (C, POSIX) would leave every price without one
    if (gHomeCurrency.isEmpty())
        gHomeCurrency = QStringLiteral("PLN");
    gRateEUR = ini.ReadString(kOgolne, QStringLiteral("WalutaEUR"), QString());
    gRateUSD = ini.ReadString(kOgolne, QStringLiteral("WalutaUSD"), QString());
    gRateGBP = ini.ReadString(kOgolne, QStringLiteral("WalutaGBP"), QString());
    gRateCHF = ini.ReadString(kOgolne, QStringLiteral("WalutaCHF"), QString());
    gRateJPY = ini.ReadString(kOgolne, QStringLiteral("WalutaJPY"), QString());

    gPlikKW = ini.ReadString(kBaza, QStringLiteral("gPlikKW"), gPlikKW);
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

    gLastUpdateCheck = ini.ReadInteger(kOgolne, QStringLiteral("OstatnieSpr"), 0);
    gAllowEditID = ini.ReadBool(kOgolne, QStringLiteral("AllowEditID"), false);
    gAllowEditDatWpr = ini.ReadBool(kOgolne, QStringLiteral("AllowEditDatWpr"), false);
    gAllowEditDataMod = ini.ReadBool(kOgolne, QStringLiteral("AllowEditDataMod"), false);
    gActiveFilter = ini.ReadInteger(kOgolne, QStringLiteral("AktywnyFiltr"), 7);
    gDetailsWidth = ini.ReadInteger(kOgolne, QStringLiteral("SzegolySzerokosc"), 500);
    gListViewAsKafelki = ini.ReadInteger(kOgolne, QStringLiteral("gListViewAsKafelki"), 1);
    gDomyslnyTypWyszukiwania = ini.ReadInteger(kOgolne, QStringLiteral("gDomyslnyTypWyszukiwania"), 1);
    gFrameTextColor = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaColorText"), 0xFFFFFF);
    gBackColor = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_BackColor"), 0xFFFFFF);
    gListBackColor = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_ListaBackColor"), 0xFFFFFF);
    gListBackOdd = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_ListaBackNieparzysty"), 0xFF8000);
    gListBackEven = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_ListaBackParzysty"), 0xFFE4CA);
    gListFontName = ini.ReadString(kOgolne, QStringLiteral("Ustawienia_ListyCzcionka"), QStringLiteral("Tahoma"));
    gCsvExportDocuments = ini.ReadBool(kUstawienia, QStringLiteral("Ustawienia_CSVEksportDokumenty"), false);
    gCsvExportPictures = ini.ReadBool(kUstawienia, QStringLiteral("Ustawienia_CSVEksportZdjec"), false);
    gCsvExportSeparator = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_CSVEksportSeparator"), 0);
    gMarginL = ini.ReadInteger(kUstawienia, QStringLiteral("MarginL"), 15);
    gMarginR = ini.ReadInteger(kUstawienia, QStringLiteral("MarginR"), 15);
    gMarginT = ini.ReadInteger(kUstawienia, QStringLiteral("MarginT"), 20);
    gMarginB = ini.ReadInteger(kUstawienia, QStringLiteral("MarginB"), 20);
    gFrameColorBack = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaColorBack"), 0x9F6B00);
    gFrameColorBackTo = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaColorBackTo"), 0xFFCD9B);
    gFrameColorLine = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaColorLine"), 0x6B6B6B);
    gFrameStyle = ini.ReadInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaStyle"), 0);
}

void TFormSlownikDrzew::WriteSettings()
{
    IniFile ini(gConfigIniPath);
    ini.WriteInteger(kOgolne, QStringLiteral("Aktualizuj"), gCheckForUpdates);
    ini.WriteInteger(kOgolne, QStringLiteral("ProcentZysk"), gProfitPercent);
    ini.WriteBool(kOgolne, QStringLiteral("ZdjeciaDwieKolumny"), gPicturesTwoColumns);
    ini.WriteBool(kOgolne, QStringLiteral("gAutoCopyMultimedia"), gAutoCopyMultimedia);
    ini.WriteBool(kOgolne, QStringLiteral("gMakeBackupBeforeSave"), gMakeBackupBeforeSave);
    ini.WriteBool(kOgolne, QStringLiteral("gAutoShow2Zdjecia"), gAutoShow2Zdjecia);
    ini.WriteInteger(kOgolne, QStringLiteral("OstatnieSpr"), gLastUpdateCheck);
    ini.WriteInteger(kOgolne, QStringLiteral("AktywnyFiltr"), gActiveFilter);
    gDetailsWidth = ui->PanelSzczegoly->width();
    ini.WriteInteger(kOgolne, QStringLiteral("SzegolySzerokosc"), gDetailsWidth);
    ini.WriteInteger(kOgolne, QStringLiteral("gListViewAsKafelki"), gListViewAsKafelki);
    ini.WriteInteger(kOgolne, QStringLiteral("gDomyslnyTypWyszukiwania"), gDomyslnyTypWyszukiwania);

    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaColorText"), gFrameTextColor);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_BackColor"), gBackColor);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaColorBack"), gFrameColorBack);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaColorBackTo"), gFrameColorBackTo);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaColorLine"), gFrameColorLine);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_RamkaStyle"), gFrameStyle);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_ListaBackColor"), gListBackColor);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_ListaBackNieparzysty"), gListBackOdd);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_ListaBackParzysty"), gListBackEven);
    ini.WriteBool(kUstawienia, QStringLiteral("Ustawienia_CSVEksportDokumenty"), gCsvExportDocuments);
    ini.WriteBool(kUstawienia, QStringLiteral("Ustawienia_CSVEksportZdjec"), gCsvExportPictures);
    ini.WriteInteger(kUstawienia, QStringLiteral("Ustawienia_CSVEksportSeparator"), gCsvExportSeparator);
    ini.WriteInteger(kUstawienia, QStringLiteral("MarginL"), gMarginL);
    ini.WriteInteger(kUstawienia, QStringLiteral("MarginR"), gMarginR);
    ini.WriteInteger(kUstawienia, QStringLiteral("MarginT"), gMarginT);
    ini.WriteInteger(kUstawienia, QStringLiteral("MarginB"), gMarginB);

    ini.WriteString(kOgolne, QStringLiteral("Ustawienia_ListyCzcionka"), gListFontName);
    ini.WriteBool(kOgolne, QStringLiteral("AllowEditID"), gAllowEditID);
    ini.WriteBool(kOgolne, QStringLiteral("AllowEditDatWpr"), gAllowEditDatWpr);
    ini.WriteBool(kOgolne, QStringLiteral("AllowEditDataMod"), gAllowEditDataMod);
    ini.WriteString(kOgolne, QStringLiteral("Waluta"), gHomeCurrency);
    ini.WriteString(kOgolne, QStringLiteral("WalutaEUR"), gRateEUR);
    ini.WriteString(kOgolne, QStringLiteral("WalutaUSD"), gRateUSD);
    ini.WriteString(kOgolne, QStringLiteral("WalutaGBP"), gRateGBP);
    ini.WriteString(kOgolne, QStringLiteral("WalutaCHF"), gRateCHF);
    ini.WriteString(kOgolne, QStringLiteral("WalutaJPY"), gRateJPY);

    ini.WriteString(kBaza, QStringLiteral("gPlikKW"), gPlikKW);
    ini.WriteString(kFoldery, QStringLiteral("ProgramDataRoot"), gDataRoot);
    ini.WriteString(kFoldery, QStringLiteral("ProgramDataRoot_LastUsed"), RecentDataRoots.join(u'|'));

    if (FormRaportListaObiektow)
        FormRaportListaObiektow->ReadWriteDetailSettings(ini, false);

    if (!ini.UpdateFile())
        Prompt::error(QStringLiteral("Nie udało się zapisać ustawień programu do pliku [") + gConfigIniPath
                      + QStringLiteral("].\n\n") + ini.ErrorString());
}
