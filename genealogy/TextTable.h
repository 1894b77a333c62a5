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
    // The value held for key, made by make(the key as a string) on the key's first use.
    template <typename Make>
    const Value &Find(QStringView key, Make make)
    {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        const size_t hash = qHash(key);
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot &slot = slots_[i];
            if (slot.key.isNull()) {
                slot.hash = hash;
                slot.key = key.toString();
                slot.value = make(slot.key);
                ++count_;
                return slot.value;
            }
            // the same characters in memory need no comparison
            if (slot.hash == hash
                && ((slot.key.constData() == key.data() && slot.key.size() == key.size()) || slot.key == key))
                return slot.value;
        }
    }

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

    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots_);
        const size_t size = old.empty() ? 1024 : old.size() * 2;
        slots_.reserve(size);
        Memory::PreferLargePages(slots_.data(), size * sizeof(Slot));
        slots_.resize(size);
        const size_t mask = slots_.size() - 1;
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
