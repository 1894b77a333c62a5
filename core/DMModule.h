#pragma once
// The data module: reads and writes the catalogue file "baza.xml" and module template files.
// Qt Core and pugixml only; the loading window and message boxes reach it through callbacks and
// the Prompt interface that the shell installs.

#include <QString>

#include <functional>

class KWModulItem;
class TObiektySK;

// How a long load reports its progress; the shell points these at the loading window.
struct TLoadProgress {
    std::function<void()> Start;                       // before the objects are read
    std::function<void(int position, int total)> Step; // after each object element
    std::function<void()> End;                         // when reading is over, whatever the result
};

class TDM {
public:
    TLoadProgress Progress;

    // 1 when loaded, 0 when not. Modules and groupings go into gCatalogue, objects into the list.
    int LoadDatabase(const QString &path, TObiektySK &objects, bool append);
    // 1 when written, 0 when not (the old file is then left as it was).
    int SaveDatabase(const QString &path, TObiektySK &objects);
    // True when the last LoadDatabase failed or had to drop something: the shell then keeps a
    // copy of the original file before the first save.
    bool LastLoadIncomplete() const { return LoadIncomplete; }

    // Adds the module of a template file to gCatalogue: 1, -1, -2, -3, 5 or -10.
    int LoadTemplate(const QString &path, QString &code, QString &name, bool allowCopy);
    bool SaveTemplate(const QString &folder, const QString &moduleCode);

private:
    bool LoadIncomplete = false;
};

// Created first at start-up, alive for the whole run; not owned here.
extern TDM *DM;
