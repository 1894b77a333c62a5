/*
 * Collects changes by attribute and then writes them into an object in one pass. SetText and
 * SetCurrency share one entry for each attribute, so setting the same thing again replaces it and
 * the order of first naming is kept. ApplyObjectChanges takes whatever half a change lacks from
 * the stored value.
 */
#include "core/ObjectChanges.h"

#include "core/Bazaunit.h"

#include <algorithm>

namespace {

template <class Changes>
auto FindChange(Changes &changes, int attrId)
{
    return std::find_if(changes.begin(), changes.end(), [attrId](const TValueChange &change) {
        return change.AttrId == attrId;
    });
}

} // namespace

TValueChange &TObjectChanges::Entry(int attrId)
{
    const auto found = FindChange(Changes, attrId);
    if (found != Changes.end())
        return *found;
    TValueChange &added = Changes.emplace_back();
    added.AttrId = attrId;
    return added;
}

void TObjectChanges::SetText(int attrId, const QString &text)
{
    Entry(attrId).Text = text;
}

void TObjectChanges::SetCurrency(int attrId, int currency)
{
    Entry(attrId).Currency = currency;
}

const TValueChange *TObjectChanges::Find(int attrId) const
{
    const auto found = FindChange(Changes, attrId);
    return found != Changes.end() ? &*found : nullptr;
}

void ApplyObjectChanges(TObiektySK &store, TObiektSK &object, const TObjectChanges &changes,
                        const std::function<void(const TObiektSK &)> &changed)
{
    for (const TValueChange &change : changes.Values()) {
        const TDaneAtr *stored = object.FindValue(change.AttrId);
        // Past this line either a new text is given or stored is not null, which the write below
        // relies on when it reads stored->Value.
        if (!change.Text && (!stored || stored->Value.isEmpty()))
            continue;
        const int currency = change.Currency ? *change.Currency : stored ? stored->Currency : 0;
        object.SetValue(change.AttrId, change.Text ? *change.Text : stored->Value, true, currency);
    }
    // Rebuilt once after the last write, before the callback sees the object.
    object.BuildSearchText();
    store.SetModified(true);
    if (changed)
        changed(object);
}
