// The catalogue, its object store and the objects; the program-wide tables of the unit.
#include "core/Bazaunit.h"

#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

#include <QFile>

#include <algorithm>

QString gSearchSeparator;
// This pointer and the two after it only lend what the unique_ptrs below own; nobody may delete
// through them.
KW_ColumnsSettings *gColumnSettings = nullptr;
KWFiltry *gFilters = nullptr;
TTypyAtrybutow *gAttributeTypes = nullptr;

void ResetAppendWithSeparator(); // BazaunitValues.cpp

namespace {
// A flag, not a count: one BazaunitFinalize undoes any number of BazaunitInitialize calls.
int sBazaunitStarted = 0;
std::unique_ptr<KW_ColumnsSettings> sColumnSettings;
std::unique_ptr<KWFiltry> sFilters;
std::unique_ptr<TTypyAtrybutow> sAttributeTypes;
} // namespace

// A repeated call returns at once and leaves the tables, and pointers into them, as they are.
// After BazaunitFinalize it builds new ones.
void BazaunitInitialize()
{
    if (sBazaunitStarted != 0)
        return;
    sBazaunitStarted = 1;
    gSearchSeparator = QString(QChar(0x2333));
    sColumnSettings = std::make_unique<KW_ColumnsSettings>();
    gColumnSettings = sColumnSettings.get();
    sFilters = std::make_unique<KWFiltry>();
    gFilters = sFilters.get();
    sAttributeTypes = std::make_unique<TTypyAtrybutow>(TTypyAtrybutow{
        {0, QStringLiteral("TEXT"), QStringLiteral("Tekst")},
        {1, QStringLiteral("MEMO"), QStringLiteral("Opis")},
        {2, QStringLiteral("LN"), QStringLiteral("L. całkowita")},
        {3, QStringLiteral("LR"), QStringLiteral("L. rzeczywista")},
        {4, QStringLiteral("TN"), QStringLiteral("Tak/Nie")},
        {5, QStringLiteral("PRICE"), QStringLiteral("Cena")},
        {6, QStringLiteral("DATE"), QStringLiteral("Data")},
    });
    gAttributeTypes = sAttributeTypes.get();
    ResetAppendWithSeparator();
}

// Goes backwards through the tables. Each global becomes null before its owner destroys the table,
// so code running meanwhile finds null rather than a dangling pointer.
void BazaunitFinalize()
{
    if (sBazaunitStarted == 0)
        return;
    sBazaunitStarted = 0;
    gAttributeTypes = nullptr;
    sAttributeTypes.reset();
    gFilters = nullptr;
    sFilters.reset();
    gColumnSettings = nullptr;
    sColumnSettings.reset();
    gSearchSeparator.clear();
}

// ---------------------------------------------------------------------------------------------
// KWBaza

KWBaza::KWBaza()
    : Objects(std::make_unique<TObiektySK>())
{
    // The pseudo-module takes index 0 of a new catalogue, so the first module added gets index 1.
    auto all = std::make_unique<KWModulItem>(QStringLiteral("Wszystkie"), QString(), kAllModulesCode);
    all->CreateDefaultAttributes(true);
    Modules.push_back(std::move(all));
}

KWBaza::~KWBaza() = default;

// The comparison is exact, including case. AddModule does not look for duplicates, and of two
// modules with the same code only the first is found here.
int KWBaza::IndexOfModule(const QString &code) const
{
    for (size_t i = 0; i < Modules.size(); ++i) {
        if (Modules[i]->Code == code)
            return int(i);
    }
    return -1;
}

KWModulItem *KWBaza::FindModule(const QString &code) const
{
    const int index = IndexOfModule(code);
    return index < 0 ? nullptr : Modules[size_t(index)].get();
}

// The returned pointer is borrowed. It survives growth of the list, since only the unique_ptrs
// move, and ends with DeleteModule or the catalogue.
KWModulItem *KWBaza::AddModule(std::unique_ptr<KWModulItem> module)
{
    Modules.push_back(std::move(module));
    return Modules.back().get();
}

// Destroys the module together with its objects, so pointers to either are dead afterwards. The
// module itself goes last, when the local unique_ptr leaves scope.
void KWBaza::DeleteModule(int index, bool deleteColumnsFile)
{
    if (!InRange(Modules, index))
        return;
    // out of the list first, so that nothing reaches it while its objects go
    std::unique_ptr<KWModulItem> module = std::move(Modules[size_t(index)]);
    Modules.erase(Modules.begin() + index);
    const QString code = module->Code;
    // Without a code there is nothing to match by: objects with an empty KOD stay, and no columns
    // file is touched.
    if (!code.isEmpty()) {
        auto &items = Objects->Items;
        // One pass that keeps the order of the rest: with monety, ksiazki, monety in the store,
        // deleting monety leaves ksiazki at index 0.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&code](const std::unique_ptr<TObiektSK> &object) {
                                       return object->KOD == code;
                                   }),
                    items.end());
        if (deleteColumnsFile) {
            const QString path = ColumnsFilePath(code);
            if (QFile::exists(path))
                QFile::remove(path);
        }
    }
}

GroupItem *KWBaza::AddGroup(std::unique_ptr<GroupItem> group)
{
    Groups.push_back(std::move(group));
    return Groups.back().get();
}

void KWBaza::RemoveGroup(GroupItem *group)
{
    const auto held = std::find_if(Groups.begin(), Groups.end(),
                                   [group](const std::unique_ptr<GroupItem> &item) { return item.get() == group; });
    if (held != Groups.end())
        Groups.erase(held);
}

void KWBaza::ClearObjects()
{
    if (Objects)
        Objects->Clear();
}

// Null when either the module or the attribute is missing, so callers need only one check.
TOpisAtr *KWBaza::FindAttr(const QString &moduleCode, int attrId) const
{
    const KWModulItem *module = FindModule(moduleCode);
    return module ? module->FindAttr(attrId) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TObiektySK

TObiektySK::~TObiektySK()
{
    // sort keys still waiting for an idle moment are written at the end
    FlushSortKeys();
    // Done here rather than left to the members' destruction, so the objects go while the store
    // their Owner points to still has all its members.
    Clear();
}

// With visibleOnly an object counts when its own flag is set and it belongs to the current module
// or "ALL" is current.
int TObiektySK::GetCount(bool visibleOnly) const
{
    if (!visibleOnly)
        return int(Items.size());
    return int(std::count_if(Items.begin(), Items.end(), [](const std::unique_ptr<TObiektSK> &object) {
        return object->IsVisible(true);
    }));
}

// The index counts under the same visibleOnly as in GetCount. With a hidden object between two
// visible ones, index 1 is the third object when visibleOnly is set and the hidden one otherwise.
// The visible form walks from the start on each call, so stepping through a long list with it is
// slow.
TObiektSK *TObiektySK::GetItem(int index, bool visibleOnly) const
{
    if (index < 0)
        return nullptr;
    if (!visibleOnly)
        return size_t(index) < Items.size() ? Items[size_t(index)].get() : nullptr;
    int seen = 0;
    for (const auto &object : Items) {
        if (object->IsVisible(true)) {
            if (seen == index)
                return object.get();
            ++seen;
        }
    }
    return nullptr;
}

TObiektSK *TObiektySK::FindByID(int id) const
{
    for (const auto &object : Items) {
        if (object->ID == id)
            return object.get();
    }
    return nullptr;
}

// Takes ownership of an object that must not be null and returns its position among all objects,
// not the visible ones. The ID is not assigned here: number the object first, for example from
// NextID.
int TObiektySK::Add(std::unique_ptr<TObiektSK> object)
{
    object->Owner = this;
    Items.push_back(std::move(object));
    return int(Items.size()) - 1;
}

void TObiektySK::Remove(TObiektSK *object)
{
    auto found = std::find_if(Items.begin(), Items.end(), [object](const std::unique_ptr<TObiektSK> &held) {
        return held.get() == object;
    });
    if (found != Items.end())
        Items.erase(found);
}

// Empties the contents only: LastID, Changed, SortSpec and Filter stay, so NextID goes on after
// the last number given out.
void TObiektySK::Clear()
{
    // first to last, as the objects were added
    for (auto &object : Items)
        object.reset();
    // Up to here Items keeps its old length, with null entries for the objects already destroyed.
    Items.clear();
    // Room for 10,000 objects before the list has to move; no effect when the capacity is already
    // larger.
    Items.reserve(10000);
    // The kept elements belong to the contents just dropped and would otherwise go into the next
    // save.
    KeptItems.clear();
    KeptXml.clear();
}

// An empty key matches an object that has no import key, so callers with an optional key should
// test for that first.
bool TObiektySK::ContainsImportKey(const QString &key) const
{
    return std::any_of(Items.begin(), Items.end(), [&key](const std::unique_ptr<TObiektSK> &object) {
        return object->KOD_I == key;
    });
}

// ---------------------------------------------------------------------------------------------
// TObiektSK and TDaneAtr

void TDaneAtr::SetCurrency(int index)
{
    // A currency needs a value: on an empty one, or with an index such as 6, it falls back to 0.
    // Value must therefore be set before this is called.
    Currency = (index >= 0 && index <= 5 && !Value.isEmpty()) ? index : 0;
}

void TObiektSK::SetID(int number, bool alsoAsAttribute)
{
    ID = number;
    // Replaces rather than appends, so renumbering does not leave a second ID value.
    if (alsoAsAttribute)
        SetValue(FixedAttr::ID, QString::number(number), true, 0);
}

// The first match wins; a later value with the same id, possible through SetValue without replace,
// is not seen.
TDaneAtr *TObiektSK::FindValue(int attrId)
{
    for (TDaneAtr &value : Values) {
        if (value.AttrId == attrId)
            return &value;
    }
    return nullptr;
}

const TDaneAtr *TObiektSK::FindValue(int attrId) const
{
    // Casting const away is harmless because the other overload only reads.
    return const_cast<TObiektSK *>(this)->FindValue(attrId);
}

// With replace, overwrites the first value of that id, or appends when there is none; without it,
// appends even if the id exists. SearchText and the money totals do not follow: call
// BuildSearchText and UpdateMoneyTotals after a change, as Clone does.
void TObiektSK::SetValue(int attrId, QString text, bool replace, int currency)
{
    if (replace) {
        if (TDaneAtr *existing = FindValue(attrId)) {
            existing->Value = std::move(text);
            existing->SetCurrency(currency);
            return;
        }
    }
    TDaneAtr &value = Values.emplace_back();
    value.AttrId = attrId;
    value.Value = std::move(text);
    value.SetCurrency(currency);
}

QString TObiektSK::GetRawValue(int attrId) const
{
    // These three are not looked up in Values but worked out by GetValueText, which needs no
    // definition for them.
    if (attrId == FixedAttr::LiczbaZdjec || attrId == FixedAttr::LiczbaDokumentow
        || attrId == FixedAttr::TypWpisu)
        return GetValueText(attrId, nullptr, 0);
    const TDaneAtr *value = FindValue(attrId);
    // A missing value and an empty one both read as empty text.
    return value ? value->Value : QString();
}

bool TObiektSK::IsVisible(bool moduleCheck) const
{
    // With monety current, an object of ksiazki is hidden even when its Visible is 1. Without a
    // catalogue only the flag decides.
    if (moduleCheck && gCatalogue && gCatalogue->CurrentModuleCode != KOD
        && gCatalogue->CurrentModuleCode != kAllModulesCode)
        return false;
    return Visible != 0;
}

bool TObiektSK::InModule(const QString &code) const
{
    return code == kAllModulesCode || code == KOD;
}

void TObiektSK::ClearValues()
{
    Values.clear();
}

// The copy gets a new ID either way; renumber decides whether its ID value follows. From an object
// numbered 100005, with LastID at 100009, the copy has ID 100010 and the value "100010" with
// renumber, "100005" without.
std::unique_ptr<TObiektSK> TObiektSK::Clone(bool renumber) const
{
    auto copy = std::make_unique<TObiektSK>(Owner);
    // The catalogue's store gives the number even if this object belongs to another one, so the
    // copy can join the catalogue without a clash. With neither store the ID stays -1.
    TObiektySK *store = gCatalogue ? gCatalogue->Objects.get() : Owner;
    if (store)
        copy->SetID(store->NextID(), renumber);
    // The copy shows even when a filter or search has hidden the original.
    copy->Visible = 1;
    copy->Pictures = Pictures;
    copy->Documents = Documents;
    copy->KOD = KOD;
    copy->KOD_I = KOD_I;
    copy->Values.reserve(copy->Values.size() + Values.size());
    for (const TDaneAtr &value : Values) {
        // SetID has already stored the new number; copying the old one would give the object two
        // ID values.
        if (renumber && value.AttrId == FixedAttr::ID)
            continue;
        copy->Values.push_back(value);
    }
    // Search text and totals are derived, so they are built anew once the values are in place.
    copy->BuildSearchText();
    copy->UpdateMoneyTotals();
    return copy;
}

namespace {
// Shared by pictures and documents. An index outside the list and a kind other than 1 or 2 both
// give empty text.
QString FileInfo(const std::vector<TPlikM> &files, int index, int kind)
{
    if (index < 0 || size_t(index) >= files.size())
        return QString();
    const TPlikM &file = files[size_t(index)];
    if (kind == 1)
        return file.Name;
    if (kind == 2)
        return ResolveMediaPath(file.Path, true);
    return QString();
}
} // namespace

QString TObiektSK::GetPictureInfo(int index, int kind) const
{
    return FileInfo(Pictures, index, kind);
}

QString TObiektSK::GetDocumentInfo(int index, int kind) const
{
    return FileInfo(Documents, index, kind);
}
