#pragma once
// The person picker "Wybierz osobę": loads the genealogy data file when it is not loaded yet,
// lists its persons with a search and five filters, shows the selected person's picture and
// caption, and hands the chosen ids back. Made once at start-up and reused for every showing.

#include "genealogy/Importkw.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QTimer;

namespace Ui {
class TFormListaOsobGQ;
}

// The rows of the person list: a copy of each listed person, the column texts made from it.
class TPersonListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TPersonListModel(QObject *parent = nullptr);

    // The sort kind of each column; 0 and 1 sort nothing.
    static int ColumnTag(int column);
    static constexpr int ColumnCount = 11;

    // Replaces every row inside one model reset.
    void SetRows(std::vector<KW_Osoba> rows);
    const std::vector<KW_Osoba> &Rows() const { return rows_; }
    // The data the "Plik" column looks the default picture up in.
    void SetPictures(const KW_Baza *data);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString Text(const KW_Osoba &person, int row, int column) const;

    std::vector<KW_Osoba> rows_;
    const KW_Baza *data_ = nullptr;
    // made at the first "Plik" cell after a rebuild: a screen of rows asks many times
    mutable std::unique_ptr<PictureIndex> pictures_;
};

class TFormListaOsobGQ : public QDialog {
    Q_OBJECT
public:
    explicit TFormListaOsobGQ(QWidget *parent = nullptr);
    ~TFormListaOsobGQ() override;

    // Work for the next showing: load path when it is not the file loaded last, else rebuild
    // the list when refresh is set. Loads nothing itself.
    void SetDataFile(const QString &path, bool refresh);

    std::vector<int> ChosenIds; // in list order; emptied at every showing
    bool SingleSelection = false;
    QString RequestedPath;
    QString LoadedPath;
    bool WorkPending = false;
    bool FileChanged = false;
    bool RefreshOnActivate = false;
    bool FirstShow = true;
    bool SortAscending = true;
    QImage PictureBitmap;

    // Draws the picture file fitted into the rectangle; the program's picture routine unless a
    // test hands in another. True when a picture was drawn.
    std::function<bool(QPainter &, const QRect &, const QString &)> DrawPicture;
    // Asks for another data file ("Zmień ..."); "" when the user cancels.
    std::function<QString()> ChooseDataFile;

    // The list rebuilt from gGenealogyData with the search and the filters.
    void ZnajdzDane();
    // The filters back to their start values, then the list rebuilt.
    void wyczyscfiltr();
    // A click on a column's header: sorts by the column's kind, or only clears the arrows.
    void ListViewOsobyColumnClick(int column);
    // The selected rows' ids into ChosenIds, then the window closes.
    void wybierzOsobe();
    // The picture and caption of the selected row (the timer's work).
    void TimerPokazZdjecieTimer();
    // The work SetDataFile asked for; runs once after each showing.
    void FormActivate();
    // "Zmień ...": another data file chosen and loaded.
    void ZmienPlikDanych();

    // The file a stored picture path names: "[#]" paths in "multimedia/" beside LoadedPath.
    QString PicturePath(const QString &stored) const;
    // The column whose header shows the sort arrow, -1 for none.
    int SortArrowColumn() const { return arrowColumn_; }
    const TPersonListModel &Model() const { return *model_; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetSortArrow(int column, bool ascending);
    QString CaptionOf(const KW_Osoba &person) const;
    // What the read of RequestedPath met that the user should know: the reading of its
    // characters, and for a GEDCOM file its dates and damaged records.
    void ShowLoadErrors();

    std::unique_ptr<Ui::TFormListaOsobGQ> ui;
    TPersonListModel *model_ = nullptr;
    QTimer *pictureTimer_ = nullptr;
    int arrowColumn_ = -1;
};

extern TFormListaOsobGQ *FormListaOsobGQ;
