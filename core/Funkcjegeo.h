#pragma once
// Folders, edition values and the small text and date helpers shared by every layer.

#include <QChar>
#include <QString>
#include <QStringList>

extern QString gProgramFolder;
extern QString gProductSiteUrl;
extern QString gReportsFolder;
extern QString gDataSettingsFolder;
extern QString gTemplateFolder;
extern QString gUserSettingsFolder;
extern QString gMakerAppDataFolder;
extern QString gConfigIniPath;
extern QString gVersionText;
extern QString gEditionTitle;
extern QString gEditionFolderName;
extern QString gExeBaseName;
extern QString gEditionCode;
extern QString gDatabaseFolder;
extern QString gDataRoot;
extern QString gShopPageUrl;
extern QString gHelpPageUrl;
extern bool gSingleModuleEdition;
extern QString gEditionTemplateFile;
extern int gActiveFilter;
extern int gDetailsWidth;
extern int gListViewAsKafelki; // 0 list, 1 tiles, 2 tiles with two pictures
extern int gDomyslnyTypWyszukiwania;
extern int gMaxGenerations;

void FunkcjegeoInitialize();
void FunkcjegeoFinalize();

// The day number of a date that did not read.
constexpr int kInvalidDayNumber = -999999;

// Trims blanks and control characters (everything up to U+0020) at both ends.
QString TrimText(const QString &text);
// A blank inside a typed or pasted number: a space, or the no-break and narrow no-break spaces
// other programs group digits with.
bool IsNumberBlank(QChar c);
QString SanitizeFileName(const QString &text);
QString JoinNonEmpty(const QString &first, const QString &second, const QString &separator);
bool IsValidDayNumber(int dayNumber);
// "yyyy", "MM-yyyy" or "dd-MM-yyyy" as whole days from 30-12-1899, else kInvalidDayNumber.
int DateTextToDayNumber(const QString &text);
// A date as Polish users and spreadsheets write it ("15.03.2021", "15/03/2021", "1.3.2021",
// "1-3-2021", "03.2021") in the program's own form "dd-MM-yyyy" (or "MM-yyyy"). Any other text,
// a date already in the program's form or one that names no real day comes back as it stands.
QString NormalizeDateText(const QString &text);
// Today (platform Clock) as the program writes dates: "dd-MM-yyyy".
QString TodayDateText();
QString TextToHtml(const QString &text);
void SplitCsvLine(const QString &line, QChar separator, QStringList &fields);
QString CapitalizeFirst(const QString &text, bool capitalize);
bool IsGenealogyEdition();
// The edition code that opens the genealogy gate; only the tests' program sets it.
QString GenealogyEditionCode();
