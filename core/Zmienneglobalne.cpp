/*
 * Defines the program-wide settings and owns the single KWBaza object that gCatalogue points to.
 * The start call builds the catalogue and puts the settings at their defaults; the end call puts
 * the settings back and destroys the catalogue. One flag guards both, so a repeated call in either
 * direction does nothing, and a start after an end begins again with a new catalogue.
 */
#include "core/Zmienneglobalne.h"

#include "core/Bazaunit.h"

#include <memory>

KWBaza *gCatalogue = nullptr;

QString gMultimediaFolder;
QString gBackupFolder;
bool gAutoShow2Zdjecia = false;
bool gMakeBackupBeforeSave = false;
bool gAutoCopyMultimedia = false;
QString gHomeCurrency;
QString gRateEUR;
QString gRateUSD;
QString gRateGBP;
QString gRateCHF;
QString gRateJPY;
QString gPlikKW;
QString gGenealogyIniPath;
TColor gFrameTextColor = 0;
TColor gBackColor = 0;
TColor gFrameColorBack = 0;
TColor gFrameColorBackTo = 0;
TColor gFrameColorLine = 0;
int gFrameStyle = 0;
TColor gListBackColor = 0;
TColor gListBackOdd = 0;
TColor gListBackEven = 0;
int gCsvExportSeparator = 0;
bool gCsvExportDocuments = false;
bool gCsvExportPictures = false;
int gMarginL = 0;
int gMarginR = 0;
int gMarginT = 0;
int gMarginB = 0;
QString gListFontName;
bool gAllowEditID = false;
bool gAllowEditDatWpr = false;
bool gAllowEditDataMod = false;
QString gListSeparator;
QStringList gTemplateFiles;
int gCheckForUpdates = 1;
int gLastUpdateCheck = 0;
int gProfitPercent = 10;
bool gPicturesTwoColumns = true;

namespace {
int sGlobalsStarted = 0;
std::unique_ptr<KWBaza> sCatalogue;

// Repeats the initialisers above, so a default changed in one place has to be changed in the
// other. gCheckForUpdates 1, gProfitPercent 10 and gPicturesTwoColumns true are the ones that are
// not zero, false or empty.
void ResetGlobals()
{
    gMultimediaFolder.clear();
    gBackupFolder.clear();
    gAutoShow2Zdjecia = false;
    gMakeBackupBeforeSave = false;
    gAutoCopyMultimedia = false;
    gHomeCurrency.clear();
    gRateEUR.clear();
    gRateUSD.clear();
    gRateGBP.clear();
    gRateCHF.clear();
    gRateJPY.clear();
    gPlikKW.clear();
    gGenealogyIniPath.clear();
    gFrameTextColor = 0;
    gBackColor = 0;
    gFrameColorBack = 0;
    gFrameColorBackTo = 0;
    gFrameColorLine = 0;
    gFrameStyle = 0;
    gListBackColor = 0;
    gListBackOdd = 0;
    gListBackEven = 0;
    gCsvExportSeparator = 0;
    gCsvExportDocuments = false;
    gCsvExportPictures = false;
    gMarginL = gMarginR = gMarginT = gMarginB = 0;
    gListFontName.clear();
    gAllowEditID = false;
    gAllowEditDatWpr = false;
    gAllowEditDataMod = false;
    gListSeparator.clear();
    gTemplateFiles.clear();
    gCheckForUpdates = 1;
    gLastUpdateCheck = 0;
    gProfitPercent = 10;
    gPicturesTwoColumns = true;
}
} // namespace

void ZmienneglobalneInitialize()
{
    if (sGlobalsStarted != 0)
        return;
    sGlobalsStarted = 1;
    sCatalogue = std::make_unique<KWBaza>();
    gCatalogue = sCatalogue.get();
    ResetGlobals();
}

void ZmienneglobalneFinalize()
{
    if (sGlobalsStarted == 0)
        return;
    sGlobalsStarted = 0;
    ResetGlobals();
    // gCatalogue does not own the object, so it is cleared first: code that the KWBaza destructor
    // may run finds null and not a half-destroyed catalogue.
    gCatalogue = nullptr;
    sCatalogue.reset();
}
