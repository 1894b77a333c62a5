#pragma once
// Changes to one object's values, made in one place. Only the values named are written: a value
// nobody changed stays byte for byte, whatever its form. The store is marked modified and whoever
// shows the object is told.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TObiektSK;
class TObiektySK;

// One value's change: its text, its currency, or both.
struct TValueChange {
    int AttrId = -1;
    std::optional<QString> Text; // none: the stored text stays
    std::optional<int> Currency; // none: the stored currency stays
};

class TObjectChanges
{
public:
    void SetText(int attrId, const QString &text);
    void SetCurrency(int attrId, int currency);
    bool IsEmpty() const { return Changes.empty(); }
    const std::vector<TValueChange> &Values() const { return Changes; }
    // The change of that attribute; null when it has none.
    const TValueChange *Find(int attrId) const;

private:
    TValueChange &Entry(int attrId);

    std::vector<TValueChange> Changes;
};

// Writes the changes into the object, in the order they were named: a new text replaces the
// first value of its attribute (or is added), a currency alone keeps the text it goes with and
// is dropped where there is no text to carry it. Then the object's search text is rebuilt, the
// store marked modified and changed called with the object.
void ApplyObjectChanges(TObiektySK &store, TObiektSK &object, const TObjectChanges &changes,
                        const std::function<void(const TObiektSK &)> &changed = {});
