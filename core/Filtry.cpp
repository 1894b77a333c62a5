// The filter of the object list and the saved filters file.
#include "core/Filtry.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Porownania.h"
#include "core/Wyszukiwanie.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include <QCollator>

#include <algorithm>
#include <array>

// ---------------------------------------------------------------------------------------------
// KWFiltr

void KWFiltr::Clear()
{
    // -1 marks a condition as unused, and Condition::Holds lets every object pass it. Name and
    // Modul are not reset here.
    Kol1 = Kol2 = Kol3 = Kol4 = -1;
    Oper1 = Oper2 = Oper3 = Oper4 = 0;
    War1.clear();
    War2.clear();
    War3.clear();
    War4.clear();
    Zdjecia = 0;
    Dokumenty = 0;
    Transakcje = 0;
    Active = false;
}

// ---------------------------------------------------------------------------------------------
// Comparing and applying

namespace {

// A condition value read once in every way an attribute type may need it.
struct ConditionValue {
    // Reads the text in all forms up front, because the type of the attribute is known only per
    // object. "12" gives 12 both as Number and as Integer, while "abc" gives 0 for both.
    explicit ConditionValue(const QString &text)
        : Text(text)
    {
        ParseNumber(text, Number, true); // unreadable counts as 0
        ParseInteger(text, Integer, 0);
        Day = DateTextToDayNumber(text);
    }
    QString Text;
    double Number = 0;
    int Integer = 0;
    int Day = 0;
};

// Compares instead of subtracting, so integers far apart cannot overflow: 3 against 5 gives -1,
// and equal values give 0.
template <typename T>
int Sign(T mine, T theirs)
{
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

// The definition in the object's own module decides which reading of the value is used. Without a
// catalogue or a definition the result is 0, which the operators see as equal.
int CompareWithValue(const TObiektSK &object, int attrId, const ConditionValue &value)
{
    const TOpisAtr *def = gCatalogue ? gCatalogue->FindAttr(object.KOD, attrId) : nullptr;
    if (!def)
        return 0;
    if (def->IsReal() || def->IsPrice()) {
        // prices as stored, in their own currency
        double mine = 0;
        ParseNumber(object.GetRawValue(attrId), mine, true);
        return Sign(mine, value.Number);
    }
    if (def->IsInteger()) {
        int mine = 0;
        ParseInteger(object.GetRawValue(attrId), mine, 0);
        return Sign(mine, value.Integer);
    }
    // Compared as day numbers, so the order follows the calendar and not the characters of the
    // text.
    if (def->IsDate())
        return Sign(DateTextToDayNumber(object.GetRawValue(attrId)), value.Day);
    // texts, and yes/no as "tak" or "nie"
    return CompareLocaleText(object.GetValueText(attrId, def, 0), value.Text);
}

// Holds everything that depends on the condition alone, so that testing an object parses no
// condition text again. The mask wraps the text in asterisks: "lamp" becomes "*lamp*" and may
// stand anywhere in the value.
struct Condition {
    Condition(int attrId, int oper, const QString &text)
        : AttrId(attrId)
        , Oper(oper)
        , Value(text)
        , Contains(QLatin1Char('*') + text + QLatin1Char('*'))
    {
    }
    int AttrId;
    int Oper;
    ConditionValue Value;
    TWildcardMask Contains;

    bool Holds(const TObiektSK &object) const
    {
        if (AttrId == -1)
            return true;
        switch (Oper) {
        case FilterOper::Greater:
            return CompareWithValue(object, AttrId, Value) > 0;
        case FilterOper::Less:
            return CompareWithValue(object, AttrId, Value) < 0;
        case FilterOper::Equal:
            return CompareWithValue(object, AttrId, Value) == 0;
        case FilterOper::GreaterOrEqual:
            return CompareWithValue(object, AttrId, Value) >= 0;
        case FilterOper::LessOrEqual:
            return CompareWithValue(object, AttrId, Value) <= 0;
        // From here on the operators work on the value as text whatever the attribute type, so the
        // parsed forms in Value play no part.
        case FilterOper::Contains:
            return Contains.Matches(object.GetValueText(AttrId, nullptr, 0));
        case FilterOper::NotContains:
            return !Contains.Matches(object.GetValueText(AttrId, nullptr, 0));
        case FilterOper::Empty:
            return object.GetValueText(AttrId, nullptr, 0).isEmpty();
        case FilterOper::NotEmpty:
            return !object.GetValueText(AttrId, nullptr, 0).isEmpty();
        default:
            return true; // an operator this program does not know has no effect
        }
    }
};

// 1 asks for at least one, 2 asks for none, and any other number sets no limit. Choice 2 on an
// object with a picture gives false.
bool ChoiceHolds(int choice, bool hasAny)
{
    return choice == 1 ? hasAny : (choice == 2 ? !hasAny : true);
}

} // namespace

// Parses the text at each call. For one text against many objects, a Condition built once, as in
// ApplyFilter, does the parsing a single time.
int TObiektSK::CompareWithText(int attrId, const QString &text) const
{
    return CompareWithValue(*this, attrId, ConditionValue(text));
}

// An object is visible only if its module, both choices and all four conditions agree. Visible is
// rewritten for every object, so nothing remains of an earlier filter.
void TObiektySK::ApplyFilter()
{
    const KWFiltr filter = Filter;
    // Built once before the loop, since each construction parses its text in several ways and
    // prepares a mask.
    const Condition conditions[] = {{filter.Kol1, filter.Oper1, filter.War1},
                                    {filter.Kol2, filter.Oper2, filter.War2},
                                    {filter.Kol3, filter.Oper3, filter.War3},
                                    {filter.Kol4, filter.Oper4, filter.War4}};
    for (const auto &object : Items) {
        bool holds = object->InModule(filter.Modul) && ChoiceHolds(filter.Zdjecia, !object->Pictures.empty())
                  && ChoiceHolds(filter.Dokumenty, !object->Documents.empty());
        for (const Condition &condition : conditions) {
            if (!holds)
                break;
            holds = condition.Holds(*object);
        }
        object->Visible = holds ? 1 : 0;
    }
}

// ---------------------------------------------------------------------------------------------
// KWFiltry

namespace {

// Values are stored raw, as the profile functions store them; those functions also drop one pair
// of enclosing double quotes on reading, which is what keeps blanks at the ends of a value.
bool NeedsQuotes(const QString &value)
{
    // Must come first: front and back may not be called on an empty string.
    if (value.isEmpty())
        return false;
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    return blank(value.front()) || blank(value.back())
        || (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"'));
}

// A value already in quotes gets a second pair, because ReadValue removes one: "abc" with its
// quotes is stored as ""abc"" and comes back unchanged.
QString StoredValue(const QString &value)
{
    return NeedsQuotes(value) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

QString ReadValue(const IniFile &ini, const QString &section, const QString &key)
{
    const QString value = ini.ReadString(section, key);
    // The length test keeps a lone quote mark as it is; it is both the first and the last
    // character but not a pair.
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"'))
        return value.mid(1, value.size() - 2);
    return value;
}

// The numbers for pictures and documents are the choices of ChoiceHolds: 1 with, 2 without, 0
// either.
KWFiltr DefaultFilter(const char *name, int pictures, int documents)
{
    KWFiltr filter;
    filter.Name = QString::fromUtf8(name);
    filter.Modul = kAllModulesCode;
    filter.Zdjecia = pictures;
    filter.Dokumenty = documents;
    return filter;
}

// The position in these arrays is the position in FilterConditions, so both must keep the same
// order. The texts are keys in the saved file; after a renaming, existing files would read as
// having no condition there.
const char *const kKol[] = {"Kol1", "Kol2", "Kol3", "Kol4"};
const char *const kOper[] = {"Oper1", "Oper2", "Oper3", "Oper4"};
const char *const kWar[] = {"War1", "War2", "War3", "War4"};

} // namespace

// The pointers lead into the given filter and are valid only while it lives and stays in place.
std::array<KWFiltrCondition, 4> FilterConditions(KWFiltr &filter)
{
    return {{{&filter.Kol1, &filter.Oper1, &filter.War1},
             {&filter.Kol2, &filter.Oper2, &filter.War2},
             {&filter.Kol3, &filter.Oper3, &filter.War3},
             {&filter.Kol4, &filter.Oper4, &filter.War4}}};
}

// Gives a copy, so changing the result does not change the list. An index out of range gives a
// default filter.
KWFiltr KWFiltry::GetFilter(int index) const
{
    return InRange(Items, index) ? Items[size_t(index)] : KWFiltr();
}

// The pointer leads into the vector: Add, Remove and Load can make it invalid, so it must not be
// held across them.
KWFiltr *KWFiltry::Item(int index)
{
    return InRange(Items, index) ? &Items[size_t(index)] : nullptr;
}

// The match is exact, unlike in Add: with "Abc" in the list, "abc" is not found here, yet Add
// refuses it.
KWFiltr *KWFiltry::FindByName(const QString &name)
{
    for (KWFiltr &filter : Items) {
        if (filter.Name == name)
            return &filter;
    }
    return nullptr;
}

bool KWFiltry::Add(const KWFiltr &filter)
{
    for (const KWFiltr &held : Items) {
        if (held.Name.compare(filter.Name, Qt::CaseInsensitive) == 0)
            return false;
    }
    Items.push_back(filter);
    Changed = true;
    return true;
}

// Finds the filter by its address, so it takes a pointer from Item or FindByName; a pointer to a
// copy removes nothing. The loop must end after erase, which invalidates the iterator.
void KWFiltry::Remove(const KWFiltr *filter)
{
    for (auto it = Items.begin(); it != Items.end(); ++it) {
        if (&*it == filter) {
            Items.erase(it);
            Changed = true;
            return;
        }
    }
}

void KWFiltry::Load()
{
    Items.clear();
    if (!FileName.isEmpty()) {
        const IniFile ini(FileName);
        // A file that cannot be read leaves the list empty, so the default filters below are used.
        if (!ini.ReadFailed()) {
            QStringList names = ini.ReadSections();
            names.removeAll(QString());
            const QCollator &collator = LocaleCollator(false);
            // Sorting brings names the collator holds equal next to each other, so a look at the
            // previous name finds repeats. Being stable, it keeps the one listed first.
            std::stable_sort(names.begin(), names.end(),
                             [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (i > 0 && collator.compare(names.at(i), names.at(i - 1)) == 0)
                    continue;
                const QString &name = names.at(i);
                KWFiltr filter;
                filter.Name = name;
                filter.Modul = ReadValue(ini, name, QStringLiteral("Modul"));
                if (filter.Modul.isEmpty())
                    filter.Modul = kAllModulesCode;
                // A missing column reads as -1, which means no condition, so a section may hold
                // fewer than four.
                for (int c = 0; c < 4; ++c) {
                    const KWFiltrCondition condition = FilterConditions(filter)[size_t(c)];
                    *condition.kol = ini.ReadInteger(name, QLatin1String(kKol[c]), -1);
                    *condition.oper = ini.ReadInteger(name, QLatin1String(kOper[c]), -1);
                    *condition.war = ReadValue(ini, name, QLatin1String(kWar[c]));
                }
                filter.Zdjecia = ini.ReadInteger(name, QStringLiteral("Zdjecia"), 0);
                filter.Dokumenty = ini.ReadInteger(name, QStringLiteral("Dokumenty"), 0);
                filter.Transakcje = ini.ReadInteger(name, QStringLiteral("Transakcje"), 0);
                // Add makes a second check that ignores case and drops a name the collator told
                // apart from an earlier one.
                Add(filter);
            }
        }
    }
    if (Items.empty()) {
        Add(DefaultFilter("Zdjęcia - Tak", 1, 0));
        Add(DefaultFilter("Zdjęcia - Nie", 2, 0));
        Add(DefaultFilter("Dokumenty - Tak", 0, 1));
        Add(DefaultFilter("Dokumenty - Nie", 0, 2));
    }
    // Add sets Changed for each filter, so this has to come after the last of them; a list just
    // loaded counts as unchanged.
    Changed = false;
}

// Checks all names before touching the file, then builds the new content in memory and writes it
// in one step at the end. Each return of false leaves the reason in Error.
bool KWFiltry::Save()
{
    Error.clear();
    // Add refuses equal names, but a filter can be renamed afterwards through the pointers from
    // Item and FindByName, so every pair is compared again.
    for (size_t i = 0; i < Items.size(); ++i) {
        if (TrimText(Items[i].Name).isEmpty()) {
            Error = QStringLiteral("Filtr musi mieć nazwę.");
            return false;
        }
        for (size_t j = i + 1; j < Items.size(); ++j) {
            if (Items[i].Name.compare(Items[j].Name, Qt::CaseInsensitive) == 0) {
                Error = QStringLiteral("Nazwy filtrów „%1” i „%2” różnią się tylko wielkością liter.")
                            .arg(Items[i].Name, Items[j].Name);
                return false;
            }
        }
    }
    const QString cannotWrite = QStringLiteral("Nie można zapisać filtrów w pliku „%1”.").arg(FileName);
    if (FileName.isEmpty()) {
        Error = cannotWrite;
        return false;
    }
    IniFile ini(FileName);
    // Stops before anything is replaced: content that could not be read would otherwise be
    // overwritten.
    if (ini.ReadFailed()) {
        Error = WriteFailureMessage(cannotWrite, ini.ErrorString());
        return false;
    }
    // Clears the old sections first, so that filters removed or renamed since the last save do not
    // come back at the next load.
    for (const QString &section : ini.ReadSections())
        ini.EraseSection(section);
    // Works on a copy because FilterConditions needs a filter it may change.
    for (KWFiltr filter : Items) {
        bool ok = ini.WriteString(filter.Name, QStringLiteral("Modul"), StoredValue(filter.Modul));
        for (int c = 0; c < 4; ++c) {
            const KWFiltrCondition condition = FilterConditions(filter)[size_t(c)];
            // The write stands before "&& ok" so that it still runs after an earlier failure,
            // while ok, once false, stays false.
            ok = ini.WriteInteger(filter.Name, QLatin1String(kKol[c]), *condition.kol) && ok;
            ok = ini.WriteInteger(filter.Name, QLatin1String(kOper[c]), *condition.oper) && ok;
            ok = ini.WriteString(filter.Name, QLatin1String(kWar[c]), StoredValue(*condition.war)) && ok;
        }
        ok = ini.WriteInteger(filter.Name, QStringLiteral("Zdjecia"), filter.Zdjecia) && ok;
        ok = ini.WriteInteger(filter.Name, QStringLiteral("Dokumenty"), filter.Dokumenty) && ok;
        ok = ini.WriteInteger(filter.Name, QStringLiteral("Transakcje"), filter.Transakcje) && ok;
        if (!ok) {
            // nothing has reached the file yet
            Error = QStringLiteral("Filtru „%1” nie można zapisać: nazwa lub warunek zawiera niedozwolony znak.")
                        .arg(filter.Name);
            return false;
        }
    }
    if (!ini.UpdateFile()) {
        Error = WriteFailureMessage(cannotWrite, ini.ErrorString());
        return false;
    }
    return true;
}
