#pragma once
// One report request: what the builder needs to know of a list, detail or statistics report
// apart from the objects themselves. The dialogs own one each and fill it before every build.

#include <QString>
#include <QStringList>

#include <unordered_set>
#include <vector>

// The marked object ids in the caller's order, with a set beside them so that a lookup takes
// constant time (a linear search makes a select-all of 100,000 rows quadratic over a report).
class TSelectedIds {
public:
    TSelectedIds() = default;
    TSelectedIds(std::vector<int> ids) { *this = std::move(ids); }
    TSelectedIds &operator=(std::vector<int> ids);

    void push_back(int id);
    void clear();
    bool contains(int id) const { return m_set.count(id) != 0; }
    size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    int operator[](size_t index) const { return m_ids[index]; }
    const std::vector<int> &ids() const { return m_ids; }
    std::vector<int>::const_iterator begin() const { return m_ids.begin(); }
    std::vector<int>::const_iterator end() const { return m_ids.end(); }

private:
    std::vector<int> m_ids;
    std::unordered_set<int> m_set;
};

// One column of a list report, or one attribute line of a detail report.
struct StatystykaItem {
    QString Caption;
    int AttributeId = 0; // -1: the running number "LP"
    int Width = 0;       // pixels at 96 per inch
};

class TObStat;

// One entry of a dialog's group list: the group text and its row (not owned here).
struct TReportGroup {
    QString Text;
    TObStat *Row = nullptr;
};
using TReportGroupList = std::vector<TReportGroup>;

class RaportStatystyka {
public:
    int TitleAttributeId = 0;
    QString Title;
    QStringList StatCaptions;
    std::vector<int> StatKinds; // parallel to StatCaptions
    TSelectedIds SelectedIds;
    bool PagePerObject = false;
    bool NumberInTitle = false;
    bool ListDocuments = false;
    bool ListPictures = false;
    int MainPictureLayout = 0; // 0 none, 1 left of the attributes, 2 above them
    bool TwoMainPictures = false;
    int PictureMaxHeight = 0; // 0 or less: no limit
    bool AllAttributes = false;
    bool TwoColumns = false;
    bool TableBorders = false;
    bool AutoSubtitle = false;
    std::vector<StatystykaItem> Items;

    // Empties Items and the statistics columns; everything else stays.
    void Reset();
    void AddItem(const QString &caption, int attributeId, int width);
    void AddStatColumn(const QString &caption, int kind);
    int ItemCount() const { return int(Items.size()); }
    StatystykaItem GetItem(int index) const;
    int StatColumnCount() const { return int(StatCaptions.size()); }
    QString StatColumnCaption(int index) const;
    int StatColumnKind(int index) const;
    bool IsSelected(int objectId) const { return SelectedIds.contains(objectId); }
};
