/*
 * Keeps the column captions and kinds of a report request parallel, and the marked ids in step
 * with their lookup set; a column index out of range gives an empty value.
 */
#include "reports/RaportStatystyka.h"

void RaportStatystyka::Reset()
{
    Items.clear();
    StatCaptions.clear();
    StatKinds.clear();
}

void RaportStatystyka::AddItem(const QString &caption, int attributeId, int width)
{
    Items.push_back(StatystykaItem{caption, attributeId, width});
}

void RaportStatystyka::AddStatColumn(const QString &caption, int kind)
{
    StatCaptions.append(caption);
    StatKinds.push_back(kind);
}

StatystykaItem RaportStatystyka::GetItem(int index) const
{
    if (index < 0 || index >= ItemCount())
        return StatystykaItem();
    return Items[size_t(index)];
}

QString RaportStatystyka::StatColumnCaption(int index) const
{
    return StatCaptions.value(index);
}

int RaportStatystyka::StatColumnKind(int index) const
{
    return index >= 0 && size_t(index) < StatKinds.size() ? StatKinds[size_t(index)] : 0;
}

TSelectedIds &TSelectedIds::operator=(std::vector<int> ids)
{
    m_ids = std::move(ids);
    // Built from m_ids because the parameter has just been moved from.
    m_set = std::unordered_set<int>(m_ids.begin(), m_ids.end());
    return *this;
}

void TSelectedIds::push_back(int id)
{
    m_ids.push_back(id);
    // A repeated id is stored twice in m_ids but once in the set, so size counts duplicates.
    m_set.insert(id);
}

void TSelectedIds::clear()
{
    m_ids.clear();
    m_set.clear();
}
