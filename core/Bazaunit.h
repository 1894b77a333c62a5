#pragma once
// The catalogue core: modules, attribute definitions, objects, values, value texts and the
// program-wide tables of this unit. Qt Core only.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/Filtry.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "core/ColumnsSettings.h"
#include "core/Statystyka.h"

class QObject;
class QTreeWidgetItem;
class QWidget;

class KWBaza;
class KWModulItem;
class TObiektySK;
class TObiektSK;

// ---------------------------------------------------------------------------------------------
// Fixed attribute ids, the same in every module.
namespace FixedAttr {
constexpr int Nazwa = 1;
constexpr int ID = 2;
constexpr int Opis = 3;
constexpr int SlowaKluczowe = 4;
constexpr int Ilosc = 5;
constexpr int LiczbaZdjec = 6;
constexpr int LiczbaDokumentow = 7;
constexpr int TypWpisu = 8;
constexpr int DataWprowadzenia = 10;
constexpr int DataModyfikacji = 11;
constexpr int Wyrozniony = 12;
constexpr int Ocena = 13;
constexpr int WycenaSposob = 20, WycenaCena = 21, WycenaData = 22, WycenaMiejsce = 23;
constexpr int ZakupSposob = 30, ZakupCena = 31, ZakupData = 32, ZakupMiejsce = 33;
constexpr int SprzedazSposob = 40, SprzedazCena = 41, SprzedazData = 42, SprzedazMiejsce = 43;
// Attributes the user defines are numbered above this.
constexpr int LastBuiltIn = 1000;
} // namespace FixedAttr

// The code of the pseudo-module that shows every object.
inline constexpr QLatin1String kAllModulesCode("ALL");

// Positional access answers null outside the list instead of reading past it.
template <typename List>
constexpr bool InRange(const List &list, int index)
{
    return index >= 0 && size_t(index) < list.size();
}

// ---------------------------------------------------------------------------------------------
// Pieces owned by the column-set unit; only what this unit holds. The full class replaces it.

// ---------------------------------------------------------------------------------------------
// Attribute types.

struct TTypeAtribute {
    int Index = 0;
    QString Code;
    QString TypeName;
};
using TTypyAtrybutow = std::vector<TTypeAtribute>;

// ---------------------------------------------------------------------------------------------
// One attribute definition of a module.

class TOpisAtr {
public:
    int Deleted = 0;
    QString ImportCode;
    QString ImportPrice;
    int Unique = 0;
    int ID = 0;
    QString Name;
    QString Type = QStringLiteral("TEXT");
    int Width = 100;
    int MemoNumLines = 3;
    bool Common = false;
    int Lookup = 0;
    int Dictionary = 0;
    QString Group;
    int Precision = 0;
    QString Align;
    int OnList = 0;
    int InRecordForm = 1;
    bool SubTitle = false;
    QWidget *EditorControl = nullptr; // the record window's editor while it is built; not owned
    QStringList DictionaryValue;
    int ComplexAtr1 = -1;
    int ComplexAtr2 = -1;
    int ComplexAtr3 = -1;

    TOpisAtr() = default;
    // Importers build their modules with this one; an id of -1 asks AddAttr for the next free id.
    TOpisAtr(int id, const QString &typeCode, const QString &importCode, const QString &name,
             const QString &group, int onList);
    // The default and built-in attributes.
    TOpisAtr(int id, const QString &name, int width);

    void Assign(const TOpisAtr &other);
    QString DisplayName() const;
    int AlignmentCode() const; // 1 left, 2 centre, 3 right
    void SetDefaultAlign();
    void SetLookupDictionary(int lookup, int dictionary);

    bool IsText() const;
    bool IsMemo() const;
    bool IsInteger() const;
    bool IsReal() const;
    bool IsYesNo() const;
    bool IsPrice() const;
    bool IsDate() const;
    bool IsNumeric() const;
    bool IsMoney() const;
    bool IsComplex() const;
    bool IsSubTitle() const;
};

// An attribute of an object element that the reader did not take in (a value of an attribute
// the module lacks, and the like); written back as it came, so that no save loses it.
struct TKeptAttribute {
    QString Name;
    QString Value;
};

// ---------------------------------------------------------------------------------------------
// One module (kind of item).

class KWModulItem {
public:
    QString Name;
    QString Code;
    QString NameSingle;
    int Active = 1;
    int Countable = 2; // 0 "nie dotyczy", 1 "jeden egzemplarz", 2 "wiele egzemplarzy"
    int Markable = 1;
    int Value = 1;
    int Buy = 1;
    int Sell = 1;
    int LastAttrId = 1;
    QTreeWidgetItem *TreeNode = nullptr; // the module tree's node; not owned
    int IsNew = 0;
    int ObjectCount = 0;
    std::vector<std::unique_ptr<TOpisAtr>> Attributes;
    // Attributes of the module's element that the reader did not know, and what stood inside it
    // besides "Attributes" (kKeptContentName); written back as they came.
    std::vector<TKeptAttribute> KeptAttributes;

    KWModulItem() = default;
    KWModulItem(const QString &name, const QString &nameSingle, const QString &code);
    KWModulItem(const KWModulItem &) = delete;
    KWModulItem &operator=(const KWModulItem &) = delete;
    ~KWModulItem();

    int AttrCount() const { return int(Attributes.size()); }
    // positional access; null outside 0 .. count - 1
    TOpisAtr *GetAttr(int index) const { return InRange(Attributes, index) ? Attributes[size_t(index)].get() : nullptr; }
    TOpisAtr *FindAttr(int id) const;
    // The first attribute in module order whose import code is exactly the given one.
    TOpisAtr *FindAttrByImportCode(const QString &code) const;
    const QString &GetCode() const { return Code; }
    bool IsCountable() const { return Countable > 0; }
    bool IsMarkable() const { return Markable > 0; }
    int NextAttrId() { return ++LastAttrId; }

    // Takes the definition in at the position (-1 = append) and returns the definition the
    // module now holds for its id: a definition whose id exists only updates that one's import
    // code and price switch, and the given one is dropped.
    TOpisAtr *AddAttr(std::unique_ptr<TOpisAtr> def, int position = -1);
    void ClearAttrs();
    void CreateDefaultAttributes(bool withGroups);
    // group: 1 quantity, 2 valuation, 3 purchase, 4 sale
    void SetBuiltInGroup(bool on, int group);
    int FindDeletedAttr() const;
    void PurgeDeletedAttributes();
    void ClearAttributeReferences(int id);
    bool CanUseAsComponent(int compositeId, int candidateId) const;
    std::unique_ptr<KWModulItem> Clone() const;
    void GetGroupNames(QStringList &names) const;
    // The rows of an attribute list view: caption, width, id, "1". The widget layer copies them
    // into its view.
    void FillAttributeListView(QList<QStringList> &rows, bool clear) const;

private:
    bool Contains(int containerId, int wantedId) const;
};

// ---------------------------------------------------------------------------------------------
// One attribute value.

class TDaneAtr {
public:
    int Currency = 0; // 0 home currency, 1 USD, 2 EUR, 3 GBP, 4 CHF, 5 JPY
    int AttrId = -2;  // -2: no id set yet
    QString Value;

    int GetCurrency() const { return Currency; }
    void SetCurrency(int index);
    bool HasCurrency() const { return Currency > 0; }
};

// One attached picture or document.
struct TPlikM {
    QString Path; // "#name" lies in the multimedia folder
    QString Name;
    QString PrintFlag; // "1": goes onto print-outs
};

// Attribute name of the kept XML text that stood inside an element (child elements, text): not a
// name XML allows for an attribute, so it never meets a real one.
inline constexpr QLatin1String kKeptContentName("#content");
// The same for what stood inside a module's "Attributes" besides the definitions.
inline constexpr QLatin1String kKeptDefinitionsContentName("#attributes");

// An element or text the reader did not know, kept as XML text (see XmlSupport::KeepAsXml) and
// written back at the end of the element it stood in.
struct TKeptXml {
    // in the order the writer puts them down; Prolog and Epilog stand before and after the root
    enum Place { Prolog, Types, Objects, Groups, Database, Epilog };
    Place Where = Objects;
    QString Xml;
};

// One grouping of the module tree.
class GroupItem {
public:
    QString Modul;
    int Atr_1 = -1;
    int Atr_2 = -1;
};

// ---------------------------------------------------------------------------------------------
// One catalogued object.

class TObiektSK {
public:
    // Held by value: a pointer from FindValue/GetValue stays valid until this object's values
    // are added to or cleared.
    std::vector<TDaneAtr> Values;
    int Visible = 1;
    QString KOD_I;
    // The stored values joined for the quick search, as FoldedUtf8 (core/Wyszukiwanie.h) makes
    // them: half the memory of the text as written, and folded once rather than at every search.
    QByteArray SearchText;
    QString KOD;
    std::vector<TPlikM> Pictures;
    std::vector<TPlikM> Documents;
    std::vector<TKeptAttribute> KeptAttributes;
    int ID = -1;
    int SourceRecordNo = 0;
    // The link to a person of the genealogy programs. Empty in the catalogues of every edition,
    // so it lies out of line: a pointer per object instead of three texts.
    struct TPersonLink {
        QString Text;
        QString Id;
        QString Extra;
    };
    std::unique_ptr<TPersonLink> Person;
    TObiektySK *Owner = nullptr; // not owned
    int Quantity = 0;
    double PurchaseValue = 0;
    double SaleValue = 0;
    double Profit = 0;
    double CurrentValue = 0;
    double ValuationValue = 0;
    TMoneyNotes MoneyNotes; // what these totals could not count

    explicit TObiektSK(TObiektySK *owner) : Owner(owner) {}
    TObiektSK(const TObiektSK &) = delete;
    TObiektSK &operator=(const TObiektSK &) = delete;

    void SetID(int number, bool alsoAsAttribute);
    // The person link, made when first asked for.
    TPersonLink &PersonLink()
    {
        if (!Person)
            Person = std::make_unique<TPersonLink>();
        return *Person;
    }
    int ValueCount() const { return int(Values.size()); }
    TDaneAtr *GetValue(int index) { return InRange(Values, index) ? &Values[size_t(index)] : nullptr; }
    const TDaneAtr *GetValue(int index) const { return InRange(Values, index) ? &Values[size_t(index)] : nullptr; }
    TDaneAtr *FindValue(int attrId);
    const TDaneAtr *FindValue(int attrId) const;
    void SetValue(int attrId, QString text, bool replace, int currency);
    QString GetRawValue(int attrId) const;
    bool IsVisible(bool moduleCheck) const;
    void SetVisible(int flag) { Visible = flag; }
    bool InModule(const QString &code) const;
    void ClearValues();
    // A copy that no store holds yet, numbered by the catalogue's store.
    std::unique_ptr<TObiektSK> Clone(bool renumber) const;
    // kind 1: name, kind 2: resolved path
    QString GetPictureInfo(int index, int kind) const;
    QString GetDocumentInfo(int index, int kind) const;

    // The display text of one attribute; outside callers pass depth 0.
    QString GetValueText(int attrId, const TOpisAtr *def, int depth) const;

    // Search text and money totals (their own units).
    void BuildSearchText();
    void UpdateMoneyTotals();
    // -1, 0 or 1 by one attribute, each side keyed by its own module (Sortowanie.cpp).
    int CompareByAttribute(const TObiektSK &other, int attrId, bool descending) const;
    // This object's value against a filter condition's value (Filtry.cpp).
    int CompareWithText(int attrId, const QString &text) const;
    // "" outside the list (MediaFiles.cpp).
    QString GetPicturePath(int index, bool resolve) const;

private:
    QString ValueText(int attrId, const TOpisAtr *def, int depth, std::vector<int> &path) const;
};

// ---------------------------------------------------------------------------------------------
// BuildSearchText for every object, the objects shared among the processor's cores: a
// catalogue's load builds them all at once.
void BuildSearchTexts(const std::vector<std::unique_ptr<TObiektSK>> &objects);

// The object store.

struct TSortSpec {
    bool Enabled = true;
    int Kol1 = -1, Kol1K = 0;
    int Kol2 = -1, Kol2K = 0;
    int Kol3 = -1, Kol3K = 0;
    // A direction is descending when it is not 0: the stored 1, and any other value a registry
    // carried over may hold, the way a flag reads it.
    static bool IsDescending(int direction) { return direction != 0; }
};

class TObiektySK {
public:
    std::vector<std::unique_ptr<TObiektSK>> Items;
    bool Changed = false;
    TSortSpec SortSpec;
    KWFiltr Filter;
    int LastID = 100000;
    // Object elements of modules the catalogue does not have, or that could not be read, kept
    // whole for the next save.
    std::vector<std::vector<TKeptAttribute>> KeptItems;
    // Elements and text of the catalogue file the reader did not know.
    std::vector<TKeptXml> KeptXml;

    TObiektySK() = default;
    TObiektySK(const TObiektySK &) = delete;
    TObiektySK &operator=(const TObiektySK &) = delete;
    ~TObiektySK();

    int GetCount(bool visibleOnly) const;
    TObiektSK *GetItem(int index, bool visibleOnly) const;
    TObiektSK *FindByID(int id) const;
    int NextID() { return ++LastID; }
    int Add(std::unique_ptr<TObiektSK> object);
    // Takes the object out of the store and destroys it. An object the store does not hold
    // belongs to whoever holds its unique_ptr and is left alone.
    void Remove(TObiektSK *object);
    void SetModified(bool flag) { Changed = flag; }
    void Clear();
    bool ContainsImportKey(const QString &key) const;

    // Sorting, quick search, value lists and neighbours (Sortowanie.cpp, Wyszukiwanie.cpp).
    void Sort();
    // attrId -100 searches the whole search text; mode 0 starts with, 1 contains, 2 whole values
    void QuickSearch(int attrId, const QString &text, bool reset, bool exact, int mode);
    void FillDistinctValues(const QString &moduleCode, int attrId, QStringList &target, bool clear) const;
    int FindPrevVisibleId(const TObiektSK *object) const;
    int GetNextVisibleId(const TObiektSK *object) const;
    int GetPrevVisibleId(const TObiektSK *object) const;
    // The sort keys of a module in the user's settings store; false when they could not be written.
    bool SaveSortKeys(const QString &moduleCode);
    void LoadSortKeys(const QString &moduleCode);
    // Remembers the current sort keys of a module for FlushSortKeys, which runs by itself once the
    // event loop is idle again: a sort never waits on the disk.
    void QueueSortKeys(const QString &moduleCode);
    // Writes every remembered module's keys; false when any could not be written. Also at close
    // (the store's end).
    bool FlushSortKeys();
    bool HasQueuedSortKeys() const { return !QueuedSortKeys.empty(); }

    // Filtry.cpp
    void ApplyFilter();

private:
    // module code -> Kol1, Kol2, Kol3, Kol1K, Kol2K, Kol3K waiting to be written
    std::map<QString, std::array<int, 6>> QueuedSortKeys;
    // Owns the idle write's timer connection: a store that goes first takes it along.
    std::unique_ptr<QObject> SortKeysWriter;
};

// ---------------------------------------------------------------------------------------------
// The catalogue.

class KWBaza {
public:
    QString FileName;
    std::unique_ptr<TObiektySK> Objects;
    QString CurrentModuleCode;
    QString SortDirectionNames[2];
    std::vector<std::unique_ptr<KWModulItem>> Modules;
    std::vector<std::unique_ptr<GroupItem>> Groups;
    QString Title;

    KWBaza();
    KWBaza(const KWBaza &) = delete;
    KWBaza &operator=(const KWBaza &) = delete;
    ~KWBaza();

    void Init() {}
    // The catalogue file, read and written through the data module DM.
    void SetFileName(const QString &path) { FileName = path; }
    bool Load(bool append);
    // Clears the changed flag only when the file was written.
    bool Save();
    int ModuleCount() const { return int(Modules.size()); }
    KWModulItem *GetModule(int index) const { return InRange(Modules, index) ? Modules[size_t(index)].get() : nullptr; }
    int IndexOfModule(const QString &code) const;
    KWModulItem *FindModule(const QString &code) const;
    KWModulItem *CurrentModule() const { return FindModule(CurrentModuleCode); }
    KWModulItem *AddModule(std::unique_ptr<KWModulItem> module);
    void DeleteModule(int index, bool deleteColumnsFile);
    int GroupCount() const { return int(Groups.size()); }
    GroupItem *GetGroup(int index) const { return InRange(Groups, index) ? Groups[size_t(index)].get() : nullptr; }
    GroupItem *AddGroup(std::unique_ptr<GroupItem> group);
    // Takes the grouping out of Groups and destroys it; one the catalogue does not hold is left alone.
    void RemoveGroup(GroupItem *group);
    void ClearObjects();
    const QString &GetTitle() const { return Title; }
    bool IsModified() const { return Objects && Objects->Changed; }
    const QString &GetFileName() const { return FileName; }
    // ObjectCount of every module from the objects held, visible or not; "ALL" counts them all.
    void RecountModuleObjects();
    TOpisAtr *FindAttr(const QString &moduleCode, int attrId) const;
    // "Nazwa [Rosnąco], Cena [Malejąco]" for the current module's sort keys.
    QString GetSortDescription() const;

    // Groups the digits before the decimal separator in threes with a blank.
    static QString FormatThousands(bool integer, const QString &text);
    // A condition grade 0 .. 4 as "I" .. "V"; "" for any other number.
    static QString GradeToRoman(int grade);
};

// ---------------------------------------------------------------------------------------------
// Numbers and currencies.

// Reads "1 234,5", "1.5", "1e3" and, with fractions, "3/4", "1 1/2". Never NaN or infinity.
bool ParseNumber(const QString &text, double &value, bool fractions);
// The number a text holds exactly as written, in the forms ParseNumber reads with fractions. Not
// for text ("ok. 300 zł"), a dot that may group thousands ("1.500": 1500 or 1,5?), more significant
// digits than a number holds (15) or a number too small for one: such a value shows as written
// and stays out of money totals. The value is 0 then.
bool ReadNumberAsWritten(const QString &text, double &value);
// Decimal (never octal) or hexadecimal with "$" or "0x"; the value keeps the default on failure.
bool ParseInteger(const QString &text, int &value, int defaultValue);
// A number, real number or price as the record window stores it: without the blanks between its
// digit groups when it reads as a number (ParseNumber without fractions), else trimmed. Imports
// store the same form; number, when given, says whether it read.
QString StoredNumberText(const QString &text, bool *number = nullptr);
QString CurrencyCode(int index);
// An empty or unreadable rate counts as 1.
double ExchangeRate(int index);
// The same, and whether the settings give the currency a rate that reads; the home currency has one.
double ExchangeRate(int index, bool &set);
bool HasExchangeRate(int index);
double ConvertPrice(const QString &price, int currency, double defaultValue);
// Remembers between calls whether the first line break was used (see ResetCoreGlobals).
QString AppendWithSeparator(const QString &accumulated, bool firstBreak, const QString &separator,
                            const QString &prefix, const QString &item);
QString &CopyText(QString &target, const QString &source);

// Media paths (their own unit).
QString ResolveMediaPath(const QString &stored, bool resolve);

// ---------------------------------------------------------------------------------------------
// Program-wide globals of this unit, alive between BazaunitInitialize and BazaunitFinalize.

extern QString gSearchSeparator;
extern KW_ColumnsSettings *gColumnSettings;
extern KWFiltry *gFilters;
extern TTypyAtrybutow *gAttributeTypes;

void BazaunitInitialize();
void BazaunitFinalize();
