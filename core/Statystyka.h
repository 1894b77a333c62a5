#pragma once
// One row of a grouping or statistics pass: the objects that fell into it and their sums.

#include <QString>

#include <vector>

class TObiektSK;

class TObStat {
public:
    QString Label;
    int QuantitySum = 0;
    int ObjectCount = 0;
    double CurrentValueSum = 0;
    double PurchaseValueSum = 0;
    double SaleValueSum = 0;
    double ProfitSum = 0;
    double ProfitRate = 0; // percent, set by the statistics report
    std::vector<int> SumKeys;      // attribute ids whose converted prices are summed
    std::vector<double> SumValues; // parallel to SumKeys
    std::vector<int> ObjectIds;    // in the order added

    void AddID(int id) { ObjectIds.push_back(id); }
    int IdCount() const { return int(ObjectIds.size()); }
    // -1 outside 0 .. count - 1
    int IdAt(int index) const;
    // 0 for an id never summed
    double SumFor(int attrId) const;
    // Adds to the id's sum, starting one for an id not summed yet.
    void AddToSum(int attrId, double value);
};
