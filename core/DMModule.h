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

class TDM {
public:
    // Results of LoadTemplate besides 1, -1, -2, -3, 5 and -10: the file exists but cannot be
    // read, or is not well-formed XML.
    static constexpr int kTemplateUnreadable = -4;

    TLoadProgress Progress;

    // 1 when loaded, 0 when not. Modules and groupings go into gCatalogue, objects into the list.
    int LoadDatabase(const QString &path, TObiektySK &objects, bool append);
    // 1 when written, 0 when not (the old file is then left as it was).
    int SaveDatabase(const QString &path, TObiektySK &objects);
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
    int ReadModule(pugi::xml_node element, KWModulItem &module, bool &dropped);

    bool LoadIncomplete = false;
};

// Created first at start-up, alive for the whole run; not owned here.
extern TDM *DM;

// The per-user template folder, for templates the program folder cannot take (ends with "/").
QString UserTemplateFolder();
