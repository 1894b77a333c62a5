#pragma once
// Program-wide globals: the one catalogue and the settings. Their values hold between
// ZmienneglobalneInitialize and ZmienneglobalneFinalize (see core/CoreStartup.h).

#include <QString>
#include <QStringList>

class KWBaza;

// A colour as the settings store it: 0x00BBGGRR, or a negative system colour.
using TColor = int;
constexpr TColor kWhite = 0xFFFFFF;

extern KWBaza *gCatalogue;

extern QString gMultimediaFolder;
extern QString gBackupFolder;
extern bool gAutoShow2Zdjecia;
extern bool gMakeBackupBeforeSave;
extern bool gAutoCopyMultimedia;
extern QString gHomeCurrency;
extern QString gRateEUR;
extern QString gRateUSD;
extern QString gRateGBP;
extern QString gRateCHF;
extern QString gRateJPY;
extern QString gPlikKW;
extern QString gGenealogyIniPath;
extern TColor gFrameTextColor;
extern TColor gBackColor;
extern TColor gFrameColorBack;
extern TColor gFrameColorBackTo;
extern TColor gFrameColorLine;
extern int gFrameStyle;
extern TColor gListBackColor;
extern TColor gListBackOdd;
extern TColor gListBackEven;
extern int gCsvExportSeparator;
extern bool gCsvExportDocuments;
extern bool gCsvExportPictures;
extern int gMarginL;
extern int gMarginR;
extern int gMarginT;
extern int gMarginB;
extern QString gListFontName;
extern bool gAllowEditID;
extern bool gAllowEditDatWpr;
extern bool gAllowEditDataMod;
extern QString gListSeparator;
extern QStringList gTemplateFiles;
extern int gCheckForUpdates;
extern int gLastUpdateCheck;
extern int gProfitPercent;
extern bool gPicturesTwoColumns;

void ZmienneglobalneInitialize();
void ZmienneglobalneFinalize();
