// Modules and attribute definitions: defaults, built-in groups, composite checks, copies.
#include "core/Bazaunit.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TOpisAtr

TOpisAtr::TOpisAtr(int id, const QString &typeCode, const QString &importCode, const QString &name,
                   const QString &group, int onList)
    : ImportCode(importCode)
    , ID(id)
    , Name(name)
    , Type(typeCode)
    , Width(120)
    , Group(group)
    , OnList(onList)
{
    // Runs in the body because it reads Type, which the initialiser list has to fill first.
    SetDefaultAlign();
}

// Leaves Type to the caller and starts at left alignment. MakeFixedAttr sets the type afterwards
// and then settles the alignment again.
TOpisAtr::TOpisAtr(int id, const QString &name, int width)
    : ID(id)
    , Name(name)
    , Width(width)
    , Align(QStringLiteral("L"))
{
}

void TOpisAtr::Assign(const TOpisAtr &other)
{
    if (this != &other)
        *this = other;
}

// The group goes in front because several built-in groups reuse the same names: id 31 shows as
// "[Zakup] Cena" and id 21 as "[Wycena] Cena", while an attribute without a group shows its bare
// name.
QString TOpisAtr::DisplayName() const
{
    if (Group.isEmpty())
        return Name;
    return QLatin1Char('[') + Group + QStringLiteral("] ") + Name;
}

int TOpisAtr::AlignmentCode() const
{
    if (Align == QLatin1String("R"))
        return 3;
    if (Align == QLatin1String("C"))
        return 2;
    // "L", an empty text and any unknown letter all end up here as left.
    return 1;
}

void TOpisAtr::SetDefaultAlign()
{
    // Any earlier alignment is overwritten. Texts, memos and unknown types keep this left default,
    // since only the types tested below change it.
    Align = QStringLiteral("L");
    if (IsYesNo())
        Align = QStringLiteral("C");
    else if (IsInteger() || IsReal() || IsPrice() || IsDate())
        Align = QStringLiteral("R");
}

void TOpisAtr::SetLookupDictionary(int lookup, int dictionary)
{
    Lookup = lookup;
    Dictionary = dictionary;
}

bool TOpisAtr::IsText() const { return Type == QLatin1String("TEXT"); }
bool TOpisAtr::IsMemo() const { return Type == QLatin1String("MEMO"); }
bool TOpisAtr::IsInteger() const { return Type == QLatin1String("LN"); }
bool TOpisAtr::IsReal() const { return Type == QLatin1String("LR"); }
bool TOpisAtr::IsYesNo() const { return Type == QLatin1String("TN"); }
bool TOpisAtr::IsPrice() const { return Type == QLatin1String("PRICE"); }
bool TOpisAtr::IsDate() const { return Type == QLatin1String("DATE"); }
bool TOpisAtr::IsNumeric() const { return IsReal() || IsPrice() || IsInteger(); }

bool TOpisAtr::IsMoney() const
{
    // These three ids count as money whatever their Type says; other attributes need the PRICE
    // type.
    return ID == FixedAttr::WycenaCena || ID == FixedAttr::ZakupCena || ID == FixedAttr::SprzedazCena
        || IsPrice();
}

bool TOpisAtr::IsComplex() const
{
    // -1 marks an empty slot, so one filled slot is enough. TObiektSK::ValueText then builds the
    // text from the components instead of reading a stored value.
    return ComplexAtr1 != -1 || ComplexAtr2 != -1 || ComplexAtr3 != -1;
}

bool TOpisAtr::IsSubTitle() const { return SubTitle; }

// ---------------------------------------------------------------------------------------------
// The fixed attributes

namespace {

struct FixedAttrRow {
    int id;
    const char *name; // UTF-8
    const char *type;
    int width;
    int onList;
    int inRecordForm;
    const char *align; // nullptr: by type
    const char *group; // UTF-8
};

// Defaults in the order CreateDefaultAttributes appends them, then the built-in groups.
const FixedAttrRow kFixedAttrs[] = {
    {2, "ID", "TEXT", 100, 1, 1, "R", ""},
    {1, "Nazwa", "TEXT", 200, 1, 1, "L", ""},
    {3, "Opis", "MEMO", 200, 0, 1, "L", ""},
    {4, "Słowa kluczowe", "MEMO", 200, 1, 1, "L", ""},
    {6, "Liczba zdjęć", "LN", 100, 1, 0, "R", ""},
    {7, "Liczba dokumentów", "LN", 100, 1, 0, "R", ""},
    {8, "Typ wpisu", "TEXT", 100, 1, 0, "L", ""},
    {10, "Data wprowadzenia", "DATE", 100, 1, 1, "R", ""},
    {11, "Data modyfikacji", "DATE", 100, 0, 1, "R", ""},
    {12, "Wyróżniony", "TN", 100, 0, 1, "C", ""},
    {13, "Ocena", "LN", 100, 0, 1, "R", ""},
    {5, "Ilość", "LN", 100, 1, 1, "R", ""},
    {20, "Sposób", "TEXT", 150, 0, 1, nullptr, "Wycena"},
    {21, "Cena", "PRICE", 150, 0, 1, nullptr, "Wycena"},
    {22, "Data", "DATE", 150, 0, 1, nullptr, "Wycena"},
    {23, "Miejsce", "TEXT", 150, 0, 1, nullptr, "Wycena"},
    {30, "Sposób", "TEXT", 150, 0, 1, nullptr, "Zakup"},
    {31, "Cena", "PRICE", 150, 1, 1, nullptr, "Zakup"},
    {32, "Data", "DATE", 150, 0, 1, nullptr, "Zakup"},
    {33, "Miejsce", "TEXT", 150, 0, 1, nullptr, "Zakup"},
    {40, "Sposób", "TEXT", 150, 0, 1, nullptr, "Sprzedaż"},
    {41, "Cena", "PRICE", 150, 0, 1, nullptr, "Sprzedaż"},
    {42, "Data", "DATE", 150, 0, 1, nullptr, "Sprzedaż"},
    {43, "Miejsce", "TEXT", 150, 0, 1, nullptr, "Sprzedaż"},
};

// List order is creation order. The ids from 20 up are absent because SetBuiltInGroup adds them
// group by group.
constexpr int kDefaultIds[] = {2, 1, 3, 4, 6, 7, 8, 10, 11, 12, 13};

// Gives nullptr for an id without a row. The callers append the result unchecked and the attribute
// loops dereference every entry, so each id in kDefaultIds and BuiltInGroupIds needs a row in
// kFixedAttrs.
std::unique_ptr<TOpisAtr> MakeFixedAttr(int id)
{
    for (const FixedAttrRow &row : kFixedAttrs) {
        if (row.id != id)
            continue;
        auto def = std::make_unique<TOpisAtr>(row.id, QString::fromUtf8(row.name), row.width);
        def->Type = QString::fromLatin1(row.type);
        def->OnList = row.onList;
        def->InRecordForm = row.inRecordForm;
        def->Common = true;
        def->Group = QString::fromUtf8(row.group);
        // Type must be set by now, as SetDefaultAlign depends on it: in the Zakup group Cena, a
        // PRICE, goes right and Sposób, a TEXT, stays left.
        if (row.align)
            def->Align = QString::fromLatin1(row.align);
        else
            def->SetDefaultAlign();
        return def;
    }
    return nullptr;
}

// The attribute ids of a built-in group, in ascending order.
std::vector<int> BuiltInGroupIds(int group)
{
    switch (group) {
    case 1:
        return {FixedAttr::Ilosc};
    case 2:
        return {20, 21, 22, 23};
    case 3:
        return {30, 31, 32, 33};
    case 4:
        return {40, 41, 42, 43};
    // An unknown group has no ids, so SetBuiltInGroup adds and flags nothing for it.
    default:
        return {};
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// KWModulItem

KWModulItem::KWModulItem(const QString &name, const QString &nameSingle, const QString &code)
    : Name(name)
    , Code(code)
    , NameSingle(nameSingle)
    , Active(code == kAllModulesCode ? 0 : 1)
{
}

KWModulItem::~KWModulItem()
{
    ClearAttrs();
}

// The module keeps ownership of the result. The pointer survives growth or reordering of the list,
// because the list holds pointers to the definitions, but not the removal of that definition.
TOpisAtr *KWModulItem::FindAttr(int id) const
{
    for (const auto &def : Attributes) {
        if (def->ID == id)
            return def.get();
    }
    return nullptr;
}

// The first match in list order wins, and an empty code matches the first definition that has no
// import code.
TOpisAtr *KWModulItem::FindAttrByImportCode(const QString &code) const
{
    for (const auto &def : Attributes) {
        if (def->ImportCode == code)
            return def.get();
    }
    return nullptr;
}

// Takes ownership of the definition and returns the one that is in the list afterwards, which
// callers should use from then on: for an id already present that is the old definition, and the
// one passed in is destroyed.
TOpisAtr *KWModulItem::AddAttr(std::unique_ptr<TOpisAtr> def, int position)
{
    if (!def)
        return nullptr;
    // An id of -1 asks for a new one.
    if (def->ID == -1) {
        def->ID = NextAttrId();
    } else if (TOpisAtr *existing = FindAttr(def->ID)) {
        // Only the import settings are taken over; name, width, type and the rest of the existing
        // definition stay as they are.
        existing->ImportCode = def->ImportCode;
        existing->ImportPrice = def->ImportPrice;
        return existing;
    }
    // Taken before the move below, which leaves def empty.
    TOpisAtr *added = def.get();
    if (position < 0 || size_t(position) > Attributes.size())
        Attributes.push_back(std::move(def));
    else
        Attributes.insert(Attributes.begin() + position, std::move(def));
    return added;
}

void KWModulItem::ClearAttrs()
{
    for (auto &def : Attributes)
        def.reset();
    Attributes.clear();
}

void KWModulItem::CreateDefaultAttributes(bool withGroups)
{
    // Ids already present are skipped, so a repeated call adds no duplicates and keeps changed
    // definitions.
    for (int id : kDefaultIds) {
        if (!FindAttr(id))
            Attributes.push_back(MakeFixedAttr(id));
    }
    if (withGroups) {
        for (int group = 1; group <= 4; ++group)
            SetBuiltInGroup(true, group);
    }
    // Only ever raises the counter, so a module that has already gone past the built-in range
    // keeps its higher value.
    LastAttrId = std::max(LastAttrId, FixedAttr::LastBuiltIn);
}

// Switching off flags the group's definitions and lets the purge remove them: group 3 flags 30 to
// 33. The purge takes every flagged definition of the module, not just this group's.
void KWModulItem::SetBuiltInGroup(bool on, int group)
{
    for (int id : BuiltInGroupIds(group)) {
        TOpisAtr *existing = FindAttr(id);
        if (!on) {
            if (existing)
                existing->Deleted = 1;
        } else if (!existing) {
            Attributes.push_back(MakeFixedAttr(id));
        }
    }
    PurgeDeletedAttributes();
}

// The index is good only until the list changes; -1 means nothing is flagged.
int KWModulItem::FindDeletedAttr() const
{
    for (size_t i = 0; i < Attributes.size(); ++i) {
        if (Attributes[i]->Deleted)
            return int(i);
    }
    return -1;
}

void KWModulItem::PurgeDeletedAttributes()
{
    // The remaining definitions keep their order. The flagged ones are destroyed here, so pointers
    // to them must not be used afterwards.
    Attributes.erase(std::remove_if(Attributes.begin(), Attributes.end(),
                                    [](const std::unique_ptr<TOpisAtr> &def) { return def->Deleted != 0; }),
                     Attributes.end());
}

// Empties every component slot that names the id, but leaves the definition with that id in place.
// A composite that loses its last component stops being complex and shows its own stored value
// again.
void KWModulItem::ClearAttributeReferences(int id)
{
    for (auto &def : Attributes) {
        for (int *component : {&def->ComplexAtr1, &def->ComplexAtr2, &def->ComplexAtr3}) {
            if (*component == id)
                *component = -1;
        }
    }
}

// Searches the components at any depth. If 50 is made of 51 and 52, and 52 of 53, then
// Contains(50, 53) queues 51 and 52, takes 52 first and finds 53 there. The container itself
// counts only when a cycle leads back to it.
bool KWModulItem::Contains(int containerId, int wantedId) const
{
    // a file may carry components that form a cycle: visit each definition once
    std::vector<int> visited;
    std::vector<int> pending{containerId};
    while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        if (std::find(visited.begin(), visited.end(), id) != visited.end())
            continue;
        visited.push_back(id);
        const TOpisAtr *def = FindAttr(id);
        // A component without a definition in this module is a dead end, not an error.
        if (!def)
            continue;
        for (int component : {def->ComplexAtr1, def->ComplexAtr2, def->ComplexAtr3}) {
            if (component == -1)
                continue;
            // Tested before queuing, so a wanted id is found even if it has no definition here.
            if (component == wantedId)
                return true;
            pending.push_back(component);
        }
    }
    return false;
}

bool KWModulItem::CanUseAsComponent(int compositeId, int candidateId) const
{
    const TOpisAtr *composite = FindAttr(compositeId);
    if (!composite)
        return true;
    const int components[3] = {composite->ComplexAtr1, composite->ComplexAtr2, composite->ComplexAtr3};
    // A component already in use passes before the checks below, so a current choice stays
    // selectable. An empty slot lets -1 through in the same way.
    if (std::find(std::begin(components), std::end(components), candidateId) != std::end(components))
        return true;
    // A candidate that already holds the composite would close a loop.
    if (candidateId != -1 && Contains(candidateId, compositeId))
        return false;
    // A candidate already inside a current component would repeat its text: if 60 uses 61 and 61
    // uses 62, then 62 is refused for 60.
    for (int component : components) {
        if (component != -1 && Contains(component, candidateId))
            return false;
    }
    return true;
}

// The fields are copied one by one because the owning pointers in Attributes cannot be copied. A
// field added to the class has to be added here too, or clones lose it.
std::unique_ptr<KWModulItem> KWModulItem::Clone() const
{
    auto copy = std::make_unique<KWModulItem>();
    copy->Name = Name;
    copy->Code = Code;
    copy->NameSingle = NameSingle;
    copy->Active = Active;
    copy->Countable = Countable;
    copy->Markable = Markable;
    copy->Value = Value;
    copy->Buy = Buy;
    copy->Sell = Sell;
    copy->LastAttrId = LastAttrId;
    copy->TreeNode = TreeNode;
    copy->IsNew = IsNew;
    copy->ObjectCount = ObjectCount;
    copy->KeptAttributes = KeptAttributes;
    copy->Attributes.reserve(Attributes.size());
    for (const auto &def : Attributes) {
        // Each definition gets an object of its own, so edits to the clone's attributes leave this
        // module's untouched.
        auto defCopy = std::make_unique<TOpisAtr>();
        defCopy->Assign(*def);
        copy->Attributes.push_back(std::move(defCopy));
    }
    return copy;
}

void KWModulItem::GetGroupNames(QStringList &names) const
{
    // The list is kept sorted by the same collator that searches it; the binary search below
    // relies on that.
    names.clear();
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const auto &def : Attributes) {
        const QString &group = def->Group;
        auto at = std::lower_bound(names.begin(), names.end(), group, [&collator](const QString &a, const QString &b) {
            return collator.compare(a, b) < 0;
        });
        // The search stops at the first name not less than the group, so comparing this one place
        // is enough to spot a duplicate. Case is ignored and the first spelling stays: "zakup"
        // after "Zakup" adds nothing. Attributes without a group give one empty entry.
        if (at != names.end() && collator.compare(*at, group) == 0)
            continue;
        names.insert(at, group);
    }
}

void KWModulItem::FillAttributeListView(QList<QStringList> &rows, bool clear) const
{
    // Without clear the rows go after those already there, so lists of several modules can be
    // joined.
    if (clear)
        rows.clear();
    for (const auto &def : Attributes) {
        // Column order is display name, width, id and a constant "1"; rows follow the order of
        // Attributes.
        rows.append(QStringList{def->DisplayName(), QString::number(def->Width), QString::number(def->ID),
                                QStringLiteral("1")});
    }
}
