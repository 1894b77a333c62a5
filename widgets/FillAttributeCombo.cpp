/*
 * Each overload wraps its control in a small adapter, and the template fill runs the same loop
 * over either through clear and add. An attribute must pass each filter in turn to be added, and
 * add reports where it landed so that fill can return the position of findId.
 */
#include "widgets/FillAttributeCombo.h"

#include "core/Bazaunit.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// What the filler needs of a list of items, whatever control holds them.
template<class Items>
int fill(KWModulItem *module, Items &items, bool clearFirst, bool listAll, bool addPrompt, int excludedId,
         int findId, bool onlyComponents)
{
    int result = -1;
    if (clearFirst)
        items.clear();
    if (addPrompt) {
        items.add(QStringLiteral("Wybierz atrybut ->"), -1);
        result = 0;
    }
    if (!module)
        return result;
    for (int i = 0; i < module->AttrCount(); ++i) {
        const TOpisAtr *attr = module->GetAttr(i);
        // listAll lifts only this test; the two below still apply.
        if (!listAll && !attr->Common)
            continue;
        if (attr->ID == excludedId)
            continue;
        if (onlyComponents && !module->CanUseAsComponent(excludedId, attr->ID))
            continue;
        // The index counts entries, not attributes: with a cleared list, a prompt, ids 5, 7 and 9,
        // all listed, excludedId 7 and findId 9, the prompt is 0, id 5 is 1 and the result is 2.
        const int index = items.add(attr->DisplayName(), attr->ID);
        if (attr->ID == findId)
            result = index;
    }
    return result;
}

struct ComboItems {
    QComboBox *combo;
    void clear() { combo->clear(); }
    int add(const QString &text, int id)
    {
        combo->addItem(text, id);
        return combo->count() - 1;
    }
};

struct ListItems {
    QListWidget *list;
    void clear() { list->clear(); }
    int add(const QString &text, int id)
    {
        // Constructed with the list as parent, the item is appended and owned by it.
        auto *item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, id);
        return list->count() - 1;
    }
};

} // namespace

int FillAttributeCombo(KWModulItem *module, QComboBox *combo, bool clearFirst, bool listAll, bool addPrompt,
                       int excludedId, int findId, bool onlyComponents)
{
    ComboItems items{combo};
    return fill(module, items, clearFirst, listAll, addPrompt, excludedId, findId, onlyComponents);
}

int FillAttributeCombo(KWModulItem *module, QListWidget *list, bool clearFirst, bool listAll, bool addPrompt,
                       int excludedId, int findId, bool onlyComponents)
{
    ListItems items{list};
    return fill(module, items, clearFirst, listAll, addPrompt, excludedId, findId, onlyComponents);
}
