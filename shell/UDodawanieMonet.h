#pragma once
// "Dodawanie monet do bazy danych": the collector coins of the built-in list that the catalogue
// does not hold yet, filtered by year, nominal, name and series; the user picks some and the main
// window adds them (TFormSlownikDrzew::Wczytajmonetykolekcjonerskieod19951Click).

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTreeWidgetItem;
class TObiektySK;

namespace Ui {
class TFormDodawanieMonet;
}

// The fields of one line of the coin list: split at ";" outside double quotes, each trimmed.
QStringList SplitCoinLine(const QString &line);
// A line with fewer fields is a comment.
inline constexpr int kCoinLineMinFields = 14;
// The list that comes with the program, line by line.
QStringList ShippedCoinList();
// The keys among the candidates that some object of the store holds as its import key: one pass
// over the objects, whatever their number.
QSet<QString> HeldImportKeys(const TObiektySK &store, const QSet<QString> &candidates);

class TFormDodawanieMonet : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDodawanieMonet(QWidget *parent = nullptr);
    ~TFormDodawanieMonet() override;

    // The numbers "Wstaw wybrane monety" chose, in list order.
    QList<int> ChosenCoins;
    // The column the list is sorted by (1 year, 2 nominal, 3 name, 4 series) and its direction.
    int SortColumn = 1;
    bool SortAscending = false;
    // Any filter box changed; the main window refills the list.
    std::function<void()> OnFilterChanged;

    // Begin empties the list; end sorts it and updates the count.
    void SetFilling(bool begin);
    // One row when the coin passes the filters.
    void AddCoin(const QString &year, const QString &nominal, const QString &name, const QString &series,
                 const QString &number);
    // The coins of the list that no object of the store holds yet, through AddCoin.
    void Fill(const QStringList &coinList, const TObiektySK &store);

    void FormActivate();
    void ListViewOsobyColumnClick(int column);
    void ListViewOsobySelectItem();
    void BitBtnZapiszClick();
    // -1, 0 or 1 for two rows by the column (years and nominals as integers, names and series
    // by the locale, case-sensitive), descending reversing it.
    int ListViewOsobyCompare(const QTreeWidgetItem &a, const QTreeWidgetItem &b) const;
    void SortList();

    int RowCount() const;
    // The sub-items of a row: year, nominal, name, series, number.
    QStringList RowTexts(int row) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormDodawanieMonet> ui;
};

// Created at start-up; not owned here.
extern TFormDodawanieMonet *FormDodawanieMonet;
