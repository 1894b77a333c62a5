#pragma once
// One row of a grouping or statistics pass: the objects that fell into it and their sums.

#include <QString>
#include <QStringList>

#include <vector>

class TObiektSK;
class TDaneAtr;

// What a money total could not count as it stands, for the note that goes with it.
struct TMoneyNotes {
    // values left out: they do not read as the numbers they are written as (ReadNumberAsWritten)
    int LeftOut = 0;
    // a bit per currency index whose amounts were added at the rate 1, no rate being set
    unsigned Unrated = 0;

    void Add(const TMoneyNotes &other)
    {
        LeftOut += other.LeftOut;
        Unrated |= other.Unrated;
    }
    bool IsEmpty() const { return LeftOut == 0 && Unrated == 0; }
};

// A price value in the home currency, times factor, for a total: 0 for none or an empty one, and
// for one left out (noted); an amount in a currency without a rate counts at 1, noted when it adds
// anything.
double PriceForTotal(const TDaneAtr *value, TMoneyNotes &notes, double factor = 1);
// The quantity and the purchase, sale and valuation prices: what TObiektSK::UpdateMoneyTotals
// reads and notes.
bool IsInMoneyTotals(int attrId);
// The note in Polish, a line per kind: how many values were left out; which currencies were added
// at the rate 1 and where their rates are set. None when the total counted everything.
QStringList MoneyNoteLines(const TMoneyNotes &notes);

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
    TMoneyNotes Notes;             // what the sums of the row could not count

    void AddID(int id) { ObjectIds.push_back(id); }
    int IdCount() const { return int(ObjectIds.size()); }
    // -1 outside 0 .. count - 1
    int IdAt(int index) const;
    // 0 for an id never summed
    double SumFor(int attrId) const;
    // Adds to the id's sum, starting one for an id not summed yet.
    void AddToSum(int attrId, double value);
};
