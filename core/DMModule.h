#pragma once
// The data module: reads and writes the catalogue file "baza.xml" and module template files.
// Qt Core and pugixml only; the loading window and message boxes reach it through callbacks and
// the Prompt interface that the shell installs.

#include <QString>

#include <functional>

class KWModulItem;
class TObiektySK;

namespace pugi {
class xml_node;
}
namespace XmlSupport {
class TXmlWriter;
}

// How a long load reports its progress; the shell points these at the loading window.
struct TLoadProgress {
    std::function<void()> Start;                       // before the objects are read
    std::function<void(int position, int total)> Step; // after each object element
    std::function<void()> End;                         // when reading is over, whatever the result
};

// What a load of a damaged catalogue had to do besides reading: kept aside (written back
// unchanged by the next save), mended, or left out (kept only in the original file).
struct TLoadReport {
    int KeptObjects = 0;      // object elements that could not be read, kept whole
    int NewNumbers = 0;       // objects without a readable number, given the next free ones
    int KeptElements = 0;     // unknown elements and text, kept
    int NamedByCode = 0;      // modules without a name, named by their code
    int KeptModules = 0;      // module elements that could not be read, kept whole
    int ReplacedBytes = 0;    // characters that were not UTF-8, replaced by U+FFFD
    int RemovedCharacters = 0; // characters XML cannot hold, removed
    int TooDeep = 0;          // elements nested deeper than the readers take, left out
    int LeftOut = 0;          // other attributes and elements left out (repeated, unreadable names)
    int Cut = 0;              // 1: the file is cut off or damaged, what follows the damage is not read
    int CutObjects = 0;       // objects cut off there: unfinished, or counted in "Objects" and missing
    int CutModules = 0;       // modules cut off there

    // Something was mended or left out: what is loaded differs from the file.
    bool Changed() const
    {
        return NewNumbers || NamedByCode || ReplacedBytes || RemovedCharacters || TooDeep || LeftOut || Cut
               || CutObjects || CutModules;
    }
    bool Any() const { return Changed() || KeptObjects || KeptElements || KeptModules; }
    TLoadReport &operator+=(const TLoadReport &other)
    {
        KeptObjects += other.KeptObjects;
        NewNumbers += other.NewNumbers;
        KeptElements += other.KeptElements;
        NamedByCode += other.NamedByCode;
        KeptModules += other.KeptModules;
        ReplacedBytes += other.ReplacedBytes;
        RemovedCharacters += other.RemovedCharacters;
        TooDeep += other.TooDeep;
        LeftOut += other.LeftOut;
        Cut += other.Cut;
        CutObjects += other.CutObjects;
        CutModules += other.CutModules;
        return *this;
    }
};

// The message after a load with anything in the report, naming the file and the counts.
QString LoadReportMessage(const QString &path, const TLoadReport &report);

class TDM {
public:
    // Results of LoadTemplate besides 1, -1, -2, -3, 5 and -10: the file exists but cannot be
    // read, or is not well-formed XML.
    static constexpr int kTemplateUnreadable = -4;

    TLoadProgress Progress;

    // 1 when loaded, 0 when not. Modules and groupings go into gCatalogue, objects into the list.
    // Only bytes that are not XML, or a root that is not "Database", fail the whole file; what
    // cannot be read is kept aside or mended, and the user is told once what and how much. A file
    // cut off or damaged part-way loads every module and object that is whole before the damage.
    int LoadDatabase(const QString &path, TObiektySK &objects, bool append);
    // What the last LoadDatabase kept aside, mended or left out.
    const TLoadReport &LastLoadReport() const { return Report; }
    // 1 when written, 0 when not (the old file is then left as it was).
    int SaveDatabase(const QString &path, TObiektySK &objects);
    // Why the last SaveDatabase failed, naming the file and the cause; empty after a success.
    const QString &LastSaveError() const { return SaveError; }
    // True when the last LoadDatabase failed or had to drop something: the shell then keeps a
    // copy of the original file before the first save.
    bool LastLoadIncomplete() const { return LoadIncomplete; }

    // Adds the module of a template file to gCatalogue: 1, -1, -2, -3, -4, 5 or -10.
    int LoadTemplate(const QString &path, QString &code, QString &name, bool allowCopy);
    // Writes folder + code + ".xml"; into UserTemplateFolder() when the folder is the program's
    // template folder and cannot be written.
    bool SaveTemplate(const QString &folder, const QString &moduleCode);

    // One module element ("Type" of the catalogue, the root "Template" of a template) into the
    // module: 1, or -10 when it cannot be read.
    int ReadModuleType(pugi::xml_node element, KWModulItem &module);
    // The module's eight attributes and its "Attributes" child, into the element just started.
    void WriteModuleType(XmlSupport::TXmlWriter &element, const KWModulItem &module);

private:
    int ReadModule(pugi::xml_node element, KWModulItem &module, TLoadReport &report);

    bool LoadIncomplete = false;
    TLoadReport Report;
    QString SaveError;
};

// Created first at start-up, alive for the whole run; not owned here.
extern TDM *DM;

// The per-user template folder, for templates the program folder cannot take (ends with "/").
QString UserTemplateFolder();
