#pragma once

class KWModulItem;
class QComboBox;
class QListWidget;

// Fills a combo box or a list with the attributes of a module, in the module's order: the
// display name as the text and the attribute id as the item's data (Qt::UserRole).
//   clearFirst      empty the items first
//   listAll         every attribute, not only the built-in (Common) ones
//   addPrompt       put "Wybierz atrybut ->" (id -1) before the attributes
//   excludedId      an id left out (with onlyComponents: the composite attribute)
//   findId          the id whose entry index is returned
//   onlyComponents  only attributes that may become components of excludedId
// Returns the index of the entry of findId, else 0 when the prompt was added, else -1.
// A null module adds no attributes.
int FillAttributeCombo(KWModulItem *module, QComboBox *combo, bool clearFirst, bool listAll, bool addPrompt,
                       int excludedId, int findId, bool onlyComponents);
int FillAttributeCombo(KWModulItem *module, QListWidget *list, bool clearFirst, bool listAll, bool addPrompt,
                       int excludedId, int findId, bool onlyComponents);

// A stored choice as a combo index: the index when it names one of count entries, else the first.
constexpr int ComboIndexOrFirst(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
}
