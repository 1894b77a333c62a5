#pragma once
// What the readers of the sibling programs' files share: loading the document in the encoding it
// names, the refusal message, the values of an element picked by the module's import codes, and
// the loading window's steps.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class KWModulItem;
class TObiektSK;
class TObiektySK;
class TOpisAtr;
struct TLoadProgress;

namespace ImportDM {

// A record the file must not be read with: thrown by a reader, its detail becomes the second line
// of the refusal message.
struct TRefusal {
    QString Detail;
};

// Reads the file and parses it, its encoding taken from its byte-order mark or declaration; a file
// that declares UTF-8 or nothing but is not UTF-8 throughout is read in the code page its letters
// choose, and what the user is told of that goes to TextReading. The document's texts lie in bytes,
// which must outlive it. False when the file cannot be read or is not well-formed XML.
bool LoadDocument(const QString &path, QByteArray &bytes, pugi::xml_document &document);

// "Błędna struktura pliku XML [path]", and the detail on a second line when there is one.
QString RefusalMessage(const QString &path, const QString &detail);

// The objects of a read that succeeded into the store, in order, each with its money totals;
// returns how many.
int AddToStore(std::vector<std::unique_ptr<TObiektSK>> &items, TObiektySK &objects);

// Tells the user why a read failed, if it did; returns read.
bool ReportFailure(bool read, const QString &failure);

// The element children of a node.
int CountElements(pugi::xml_node node);

// The module's attributes that carry an import code, in module order, and for one element at a
// time the XML attribute that feeds each (the first of a name counts).
class TImportCodes {
public:
    explicit TImportCodes(const KWModulItem &module);

    void Read(pugi::xml_node element);
    size_t Count() const { return Defs.size(); }
    const TOpisAtr &Def(size_t index) const { return *Defs[index]; }
    const QByteArray &Code(size_t index) const { return Codes[index]; }
    // The value of the element's attribute for the definition; null when the element has none.
    const char *Value(size_t index) const { return Slots[index]; }

private:
    std::vector<const TOpisAtr *> Defs;
    std::vector<QByteArray> Codes;
    std::unordered_map<std::string_view, std::vector<size_t>> ByCode;
    std::vector<const char *> Slots;
};

// Steps the loading window through a long read: at most a hundred steps, and only above a
// number of records that takes a moment.
class TReadProgress {
public:
    explicit TReadProgress(int total);
    ~TReadProgress();
    TReadProgress(const TReadProgress &) = delete;
    TReadProgress &operator=(const TReadProgress &) = delete;
    void Step();

private:
    const TLoadProgress *Progress = nullptr;
    int Total = 0;
    int Position = 0;
    int Shown = 0;
};

} // namespace ImportDM
