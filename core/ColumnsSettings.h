#pragma once
// Column sets of the object list: per module an INI file "<code>.columns" in the data settings
// folder, one section per named set ("*" is the default set), and the store that remembers which
// set each module shows.

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

// The column-set file of a module: gDataSettingsFolder + code + ".columns".
QString ColumnsFilePath(const QString &moduleCode);
// The message shown when the module's column-set file could not be written.
QString ColumnsSaveFailureText(const QString &moduleCode);
// Set names in the order the set menus list them: by the collation, letter case ignored.
void SortSetNames(QStringList &names);

struct KWColumnItem {
    int AttrId = 0; // -1: the running number "LP"
    QString Caption;
    int Width = 0;
};

class KWColumnItemList {
public:
    std::vector<KWColumnItem> Items;

    int Count() const { return int(Items.size()); }
    // A copy; an empty column outside the list.
    KWColumnItem Item(int index) const;
    void Clear() { Items.clear(); }
    void Add(const QString &caption, int attrId, int width);
};

struct KWZestawItem {
    QString Code;
    QString SetName = QStringLiteral("*");
    // the attribute id of each list column, kept by the main window; as many as it has columns
    std::vector<int> ColumnAttr;
};

class KW_ColumnsSettings {
public:
    static constexpr int kNumberColumnId = -1;
    static constexpr int kNumberColumnWidth = 50;

    QStringList SetNames; // sorted, each once
    KWColumnItemList Columns;
    // One entry per module met, in order of first use; entries stay where they are.
    std::deque<KWZestawItem> Entries;

    KWZestawItem &FindOrAddEntry(const QString &moduleCode);
    QString GetSetName(const QString &moduleCode);
    void SetSetName(const QString &moduleCode, const QString &setName);
    void LoadSetNames(const QString &moduleCode);
    // With useStoredDefault the set comes from the file's [Default] SetName.
    void LoadSet(const QString &moduleCode, const QString &setName, bool useStoredDefault);
    // Writes Columns as the set and makes it the file's default; false when the file could not
    // be written.
    bool SaveSet(const QString &moduleCode, const QString &setName);
};
