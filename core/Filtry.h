#pragma once
// Filters: the one the object list applies and the user's saved ones ("all.filters").

#include <QString>

#include <array>
#include <vector>

// Operators of a filter condition, in the order the filter dialog offers them.
namespace FilterOper {
constexpr int Greater = 0;
constexpr int Less = 1;
constexpr int Equal = 2;
constexpr int GreaterOrEqual = 3;
constexpr int LessOrEqual = 4;
constexpr int Contains = 5;
constexpr int NotContains = 6;
constexpr int Empty = 7;
constexpr int NotEmpty = 8;
} // namespace FilterOper

class KWFiltr {
public:
    QString Name;
    QString Modul; // "ALL": every module
    int Kol1 = -1; // attribute id; -1 = no condition
    int Oper1 = 0;
    QString War1;
    int Kol2 = -1;
    int Oper2 = 0;
    QString War2;
    int Kol3 = -1;
    int Oper3 = 0;
    QString War3;
    int Kol4 = -1;
    int Oper4 = 0;
    QString War4;
    int Zdjecia = 0;    // 0 any, 1 at least one picture, 2 none
    int Dokumenty = 0;  // 0 any, 1 at least one document, 2 none
    int Transakcje = 0; // kept and copied only
    bool Active = false; // never stored

    KWFiltr() { Clear(); }
    // The conditions and choices back to none; the name and module stay.
    void Clear();
};

// One condition of a filter, pointing into it.
struct KWFiltrCondition {
    int *kol;
    int *oper;
    QString *war;
};
// The four conditions, for code that treats them alike.
std::array<KWFiltrCondition, 4> FilterConditions(KWFiltr &filter);

class KWFiltry {
public:
    QString FileName;
    bool Changed = false;
    std::vector<KWFiltr> Items;

    void SetFileName(const QString &path) { FileName = path; }
    int Count() const { return int(Items.size()); }
    // A copy; a cleared filter outside the list.
    KWFiltr GetFilter(int index) const;
    // For change in place; null outside the list.
    KWFiltr *Item(int index);
    // Exact, case-sensitive; null when none.
    KWFiltr *FindByName(const QString &name);
    // Appends a copy. A name that another filter already has in any letter case is refused (the
    // file could keep only one of them).
    bool Add(const KWFiltr &filter);
    // Erases that filter of the list and marks the list changed; a filter not in it is ignored.
    void Remove(const KWFiltr *filter);
    void Clear() { Items.clear(); }

    // Reads the file in alphabetical order of the names; with nothing read, the four default
    // filters.
    void Load();
    // Replaces the file's filters by the list. False, with the file left as it was and
    // LastError() saying why in Polish, when the list cannot be stored or the file not written.
    bool Save();
    const QString &LastError() const { return Error; }

private:
    QString Error;
};
