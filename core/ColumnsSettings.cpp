/*
 * Loads and saves the column layout of a module's object list. LoadSet rebuilds Columns from one
 * section of the module's INI file, and SaveSet writes that same Columns back, so it holds
 * whichever set was loaded last, whatever its module. The set name remembered per module lives in
 * Entries; LoadSet changes it when it takes the stored default or falls back to "*", while SaveSet
 * records its choice only in the file.
 */
#include "core/ColumnsSettings.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"

#include <QCollator>

#include <algorithm>

namespace {
const QString kDefaultSet = QStringLiteral("*");
const QString kDefaultSection = QStringLiteral("Default");
const QString kSetNameKey = QStringLiteral("SetName");
const QString kNumberCaption = QStringLiteral("LP");

// A caption is one line of the file.
QString OneLine(QString text)
{
    // The pair goes first so that a Windows line break becomes one space: "A\r\nB" gives "A B",
    // not two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
} // namespace

QString ColumnsFilePath(const QString &moduleCode)
{
    // the code comes from a file: it must not lead out of the settings folder
    return gDataSettingsFolder + SanitizeFileName(moduleCode) + QStringLiteral(".columns");
}

QString ColumnsSaveFailureText(const QString &moduleCode)
{
    return QStringLiteral("Nie udało się zapisać układu kolumn w pliku [") + ColumnsFilePath(moduleCode)
           + QStringLiteral("].");
}

void SortSetNames(QStringList &names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names the collator holds equal, such as "abc" and "ABC", fall back to a plain comparison, so
    // the result does not depend on the input order.
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

KWColumnItem KWColumnItemList::Item(int index) const
{
    return InRange(Items, index) ? Items[size_t(index)] : KWColumnItem();
}

void KWColumnItemList::Add(const QString &caption, int attrId, int width)
{
    Items.push_back(KWColumnItem{attrId, caption, width});
}

KWZestawItem &KW_ColumnsSettings::FindOrAddEntry(const QString &moduleCode)
{
    for (KWZestawItem &entry : Entries) {
        if (entry.Code == moduleCode)
            return entry;
    }
    KWZestawItem entry;
    entry.Code = moduleCode;
    Entries.push_back(std::move(entry));
    return Entries.back();
}

// Asking about a module not met before adds an entry for it, with "*" as its set.
QString KW_ColumnsSettings::GetSetName(const QString &moduleCode)
{
    return FindOrAddEntry(moduleCode).SetName;
}

void KW_ColumnsSettings::SetSetName(const QString &moduleCode, const QString &setName)
{
    FindOrAddEntry(moduleCode).SetName = setName;
}

void KW_ColumnsSettings::LoadSetNames(const QString &moduleCode)
{
    const IniFile file(ColumnsFilePath(moduleCode));
    QStringList names;
    for (const QString &name : file.ReadSections()) {
        // [Default] holds the name of the chosen set, not columns.
        if (!name.isEmpty() && name.compare(kDefaultSection, Qt::CaseInsensitive) != 0)
            names.append(name);
    }
    if (!names.contains(kDefaultSet))
        names.append(kDefaultSet);
    SortSetNames(names);
    SetNames = names;
}

void KW_ColumnsSettings::LoadSet(const QString &moduleCode, const QString &setName, bool useStoredDefault)
{
    const IniFile file(ColumnsFilePath(moduleCode));
    Columns.Clear();
    QString name = setName;
    if (useStoredDefault) {
        name = file.ReadString(kDefaultSection, kSetNameKey, kDefaultSet);
        SetSetName(moduleCode, name);
    }
    // The fallback also replaces the remembered name, even when the caller asked for the missing
    // set by name.
    if (!file.SectionExists(name)) {
        name = kDefaultSet;
        SetSetName(moduleCode, kDefaultSet);
    }
    Columns.Add(kNumberCaption, kNumberColumnId, kNumberColumnWidth);

    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(moduleCode) : nullptr;
    bool anyColumn = false;
    for (const QString &key : file.ReadSection(name)) {
        // a key or width that does not read is left out rather than stopping the list
        int attrId = 0;
        if (!ParseInteger(key.trimmed(), attrId, 0))
            continue;
        const QString value = file.ReadString(name, key);
        // Only the first comma separates: "120,Cena, netto" gives width 120 and caption "Cena,
        // netto".
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        int width = 0;
        if (!ParseInteger(value.left(comma).trimmed(), width, 0))
            continue;
        QString caption = value.mid(comma + 1);
        // An empty caption takes the width from the definition as well, so the stored width is
        // dropped.
        if (caption.isEmpty() && module) {
            if (const TOpisAtr *def = module->FindAttr(attrId)) {
                caption = def->Name;
                width = def->Width;
            }
        }
        Columns.Add(caption, attrId, width);
        anyColumn = true;
    }
    // The number column does not count here: with no readable column in the set, the module's own
    // list attributes are used.
    if (anyColumn || !module)
        return;
    for (int i = 0; i < module->AttrCount(); ++i) {
        const TOpisAtr *def = module->GetAttr(i);
        if (def->OnList)
            Columns.Add(def->Name, def->ID, def->Width);
    }
}

bool KW_ColumnsSettings::SaveSet(const QString &moduleCode, const QString &setName)
{
    IniFile file(ColumnsFilePath(moduleCode));
    if (file.ReadFailed())
        return false;
    // Erased first, or columns since taken off the list would stay in the section as old keys.
    file.EraseSection(setName);
    bool ok = true;
    for (const KWColumnItem &column : Columns.Items) {
        // LoadSet adds this column itself.
        if (column.AttrId == kNumberColumnId)
            continue;
        // The write stands before "&& ok" so that one failure does not skip the remaining columns.
        ok = file.WriteString(setName, QString::number(column.AttrId),
                              QString::number(column.Width) + QLatin1Char(',') + OneLine(column.Caption))
             && ok;
    }
    ok = file.WriteString(kDefaultSection, kSetNameKey, setName) && ok;
    return file.UpdateFile() && ok;
}
