#pragma once
// A table from texts to values, looked up by a view of the characters: a reader finds a value
// from its place in a line and makes a string only for a text it has not seen before.

#include "platform/MemoryAdvice.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <utility>
#include <vector>

template <typename Value>
class TextTable {
public:
    // The value held for key (not empty), made by make(the key as a string) on the key's first use.
    template <typename Make>
    const Value &Find(QStringView key, Make make)
    {
        return FindOrAdd(key, [key] { return key.toString(); }, make);
    }
    // The same, a new entry keeping key itself (shared, not copied).
    template <typename Make>
    const Value &Find(const QString &key, Make make)
    {
        return FindOrAdd(QStringView(key), [&key] { return key; }, make);
    }
    // The value held for key; null when it has none.
    const Value *Lookup(QStringView key) const
    {
        if (slots_.empty())
            return nullptr;
        const size_t hash = qHash(key, QHashSeed::globalSeed());
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot &slot = slots_[i];
            if (slot.key.isNull())
                return nullptr;
            if (Matches(slot, hash, key))
                return &slot.value;
        }
    }

    // Room for count texts without growing.
    void Reserve(size_t count)
    {
        size_t size = 1024;
        while (size < 2 * count)
            size *= 2;
        if (size > slots_.size())
            Resize(size);
    }
    size_t Count() const { return count_; }
    void Clear()
    {
        slots_.clear();
        slots_.shrink_to_fit();
        count_ = 0;
    }

private:
    struct Slot {
        QString key; // null in a free slot
        Value value{};
        size_t hash = 0;
    };

    static bool Matches(const Slot &slot, size_t hash, QStringView key)
    {
        // the same characters in memory need no comparison
        return slot.hash == hash
               && ((slot.key.constData() == key.data() && slot.key.size() == key.size()) || slot.key == key);
    }

    template <typename KeyString, typename Make>
    const Value &FindOrAdd(QStringView key, KeyString keyString, Make make)
    {
        if ((count_ + 1) * 2 > slots_.size())
            Resize(slots_.empty() ? 1024 : slots_.size() * 2);
        // the process's random seed: a file of crafted texts cannot make every look-up collide
        const size_t hash = qHash(key, QHashSeed::globalSeed());
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot &slot = slots_[i];
            if (slot.key.isNull()) {
                slot.hash = hash;
                slot.key = keyString();
                slot.value = make(slot.key);
                ++count_;
                return slot.value;
            }
            if (Matches(slot, hash, key))
                return slot.value;
        }
    }

    void Resize(size_t size)
    {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.reserve(size);
        Memory::PreferLargePages(slots_.data(), size * sizeof(Slot));
        slots_.resize(size);
        const size_t mask = size - 1;
        for (Slot &slot : old) {
            if (slot.key.isNull())
                continue;
            size_t i = slot.hash & mask;
            while (!slots_[i].key.isNull())
                i = (i + 1) & mask;
            slots_[i] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};
