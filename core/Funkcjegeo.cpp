/*
 * Holds the program-wide folder, edition and view settings, and the text, date and CSV helpers
 * that work only on their arguments. FunkcjegeoInitialize gives the settings their starting values
 * once, and FunkcjegeoFinalize empties them and allows a new start, so values are to be filled in
 * between the two calls. The date helpers form a chain: NormalizeDateText turns typed forms into
 * the dashed form, the one DateTextToDayNumber reads. Both refuse a date that QDate finds
 * impossible, each in its own way: the text unchanged, or kInvalidDayNumber.
 */
#include "core/Funkcjegeo.h"

#include "platform/Clock.h"

#include <QDate>

QString gProgramFolder;
QString gProductSiteUrl;
QString gReportsFolder;
QString gDataSettingsFolder;
QString gTemplateFolder;
QString gUserSettingsFolder;
QString gMakerAppDataFolder;
QString gConfigIniPath;
QString gVersionText;
QString gEditionTitle;
QString gEditionFolderName;
QString gExeBaseName;
QString gEditionCode;
QString gDatabaseFolder;
QString gDataRoot;
QString gShopPageUrl;
QString gHelpPageUrl;
bool gSingleModuleEdition = false;
QString gEditionTemplateFile;
int gActiveFilter = 0;
int gDetailsWidth = 0;
int gListViewAsKafelki = 0;
int gDomyslnyTypWyszukiwania = 0;
int gMaxGenerations = 15;

namespace {
int sFunkcjegeoStarted = 0;

// The genealogy pages belong to an edition that this program does not ship.
constexpr QLatin1String kGenealogyEditionCode("GNlinia");

// Repeats the starting values from the definitions above, so a new setting or a changed default
// has to be entered in both places. gVersionText is missing from the list because its start value
// is not empty.
void ResetFunkcjegeoValues()
{
    for (QString *text : {&gProgramFolder, &gProductSiteUrl, &gReportsFolder, &gDataSettingsFolder,
                          &gTemplateFolder, &gUserSettingsFolder, &gMakerAppDataFolder,
                          &gConfigIniPath, &gEditionTitle, &gEditionFolderName, &gExeBaseName,
                          &gEditionCode, &gDatabaseFolder, &gDataRoot, &gShopPageUrl,
                          &gHelpPageUrl, &gEditionTemplateFile})
        text->clear();
    gVersionText = QStringLiteral("1.0.0.0");
    gSingleModuleEdition = false;
    gActiveFilter = 0;
    gDetailsWidth = 0;
    gListViewAsKafelki = 0;
    gDomyslnyTypWyszukiwania = 0;
    gMaxGenerations = 15;
}
} // namespace

void FunkcjegeoInitialize()
{
    // A repeated call must not reset: it would wipe the folders and edition values set since the
    // first one.
    if (sFunkcjegeoStarted != 0)
        return;
    sFunkcjegeoStarted = 1;
    ResetFunkcjegeoValues();
}

void FunkcjegeoFinalize()
{
    if (sFunkcjegeoStarted == 0)
        return;
    sFunkcjegeoStarted = 0;
    ResetFunkcjegeoValues();
    gVersionText.clear();
}

bool IsNumberBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

QString TrimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    // Stops at begin, so a text of blanks alone ends with begin == end and gives an empty string.
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString SanitizeFileName(const QString &text)
{
    // The characters Windows refuses in file names. Each becomes one "_", so "a/b:c" gives
    // "a_b_c"; dots pass, which ResolveMediaPath has to allow for.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString result = text;
    for (QChar &c : result) {
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    }
    return result;
}

QString JoinNonEmpty(const QString &first, const QString &second, const QString &separator)
{
    // Only first is trimmed, and only when both parts are joined: "a " and "b" with ", " give "a,
    // b", while "a " with an empty second comes back as "a ".
    const QString trimmed = TrimText(first);
    if (trimmed.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return trimmed + separator + second;
}

bool IsValidDayNumber(int dayNumber)
{
    return dayNumber != kInvalidDayNumber;
}

int DateTextToDayNumber(const QString &text)
{
    QString full;
    // The length alone picks the form, and missing parts count as the first: "2021" is read as
    // 01-01-2021, "03-2021" as 01-03-2021.
    switch (text.size()) {
    case 4:
        full = QStringLiteral("01-01-") + text;
        break;
    case 7:
        full = QStringLiteral("01-") + text;
        break;
    case 10:
        full = text;
        break;
    default:
        return kInvalidDayNumber;
    }
    // dd-MM-yyyy, digits only: QDate::fromString would let a sign or blank slip into a field
    if (full.size() != 10 || full.at(2) != QLatin1Char('-') || full.at(5) != QLatin1Char('-'))
        return kInvalidDayNumber;
    int fields[3] = {0, 0, 0};
    const int starts[3] = {0, 3, 6};
    const int lengths[3] = {2, 2, 4};
    for (int f = 0; f < 3; ++f) {
        for (int i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            const QChar c = full.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return kInvalidDayNumber;
            fields[f] = fields[f] * 10 + (c.unicode() - '0');
        }
    }
    const QDate date(fields[2], fields[1], fields[0]);
    if (!date.isValid())
        return kInvalidDayNumber;
    // Day 0 is 30-12-1899, so 01-01-1900 gives 2 and earlier dates are negative. Test with
    // IsValidDayNumber, not by sign; four-digit years go down to about -693,600, well short of
    // kInvalidDayNumber.
    return int(QDate(1899, 12, 30).daysTo(date));
}

namespace {
// A run of 1 .. maxDigits ASCII digits as a number, else -1.
int ReadDigits(QStringView text, int maxDigits)
{
    // The length limit also keeps value from overflowing; the callers here pass 2 or 4.
    if (text.isEmpty() || text.size() > maxDigits)
        return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}
} // namespace

QString NormalizeDateText(const QString &text)
{
    const QString trimmed = TrimText(text);
    // Stays null when no separator is found. The first one found must serve the whole text:
    // "15.03-2021" splits into "15" and "03-2021" and is returned unchanged.
    QChar separator;
    for (const QChar c : trimmed) {
        if (c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-')) {
            separator = c;
            break;
        }
    }
    if (separator.isNull())
        return text;
    const QList<QStringView> parts = QStringView(trimmed).split(separator);
    if (parts.size() != 2 && parts.size() != 3)
        return text;
    const bool withDay = parts.size() == 3;
    // Without a day, 1 stands in for the validity check only and is not written out: "3/2021"
    // gives "03-2021".
    const int day = withDay ? ReadDigits(parts.at(0), 2) : 1;
    const int month = ReadDigits(parts.at(withDay ? 1 : 0), 2);
    const QStringView yearText = parts.last();
    // ReadDigits would accept fewer digits, so the length is checked first; "1.3.21" stays as
    // typed, with no century guessed.
    const int year = yearText.size() == 4 ? ReadDigits(yearText, 4) : -1;
    if (day < 1 || month < 1 || year < 1 || !QDate(year, month, day).isValid())
        return text;
    const QString yearDigits = yearText.toString();
    const QString monthDigits = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    if (!withDay)
        return monthDigits + QLatin1Char('-') + yearDigits;
    return QStringLiteral("%1-").arg(day, 2, 10, QLatin1Char('0')) + monthDigits + QLatin1Char('-')
           + yearDigits;
}

QString TodayDateText()
{
    return Clock::today().toString(QStringLiteral("dd-MM-yyyy"));
}

QString TextToHtml(const QString &text)
{
    // Escaping comes first; done later, it would turn the tags and "&nbsp;" added below into
    // visible text.
    QString html = text.toHtmlEscaped();
    if (html.contains(QLatin1String("\r\n")))
        html.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
    else
        html.replace(QLatin1Char('\n'), QLatin1String("<BR>"));
    html.replace(QLatin1String("  "), QLatin1String("&nbsp;"));
    return html;
}

void SplitCsvLine(const QString &line, QChar separator, QStringList &fields)
{
    fields.clear();
    const QString text = TrimText(line);
    QString field;
    bool inQuotes = false;
    const QChar quote = QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == separator && !inQuotes) {
            fields.append(field);
            field.clear();
        } else if (field.isEmpty() && !inQuotes) {
            if (c == quote)
                inQuotes = true;
            else
                field.append(c);
        } else if (c == quote) {
            // Two quotes in a row stand for one, and the extra step skips the second, so that it
            // does not close the field: "a""b" gives a"b.
            if (i + 1 < text.size() && text.at(i + 1) == quote) {
                field.append(quote);
                ++i;
            } else {
                inQuotes = false;
            }
        } else {
            field.append(c);
        }
    }
    // No separator follows the last field, so it is added here. An empty line therefore gives one
    // empty field, and "a;" split at ";" gives two.
    fields.append(field);
}

QString CapitalizeFirst(const QString &text, bool capitalize)
{
    if (!capitalize || text.isEmpty())
        return text;
    // a letter outside the basic plane takes two code units
    const qsizetype firstLength = (text.size() > 1 && text.at(0).isHighSurrogate()) ? 2 : 1;
    const QString upper = text.left(firstLength).toUpper();
    // Upper case can be longer than the letter it came from: "ß" becomes "SS". Only its first
    // character is kept, so "ßa" gives "Sa".
    const qsizetype upperLength = (upper.size() > 1 && upper.at(0).isHighSurrogate()) ? 2 : 1;
    return upper.left(upperLength) + text.mid(firstLength);
}

bool IsGenealogyEdition()
{
    return gEditionCode == kGenealogyEditionCode;
}

QString GenealogyEditionCode()
{
    return kGenealogyEditionCode;
}
