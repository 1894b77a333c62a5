#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TFormFormularzEdycjaPolaRaportu;
}

// The name and width of one report or list column. The caller sets ColumnName and ColumnWidth,
// calls LoadField, shows the dialog modally and takes the values back when Result is 1.
class TFormFormularzEdycjaPolaRaportu : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFormularzEdycjaPolaRaportu(QWidget *parent = nullptr);
    ~TFormFormularzEdycjaPolaRaportu() override;

    // Result back to -1; the edits show ColumnName and ColumnWidth.
    void LoadField();

    // "Zastosuj": a non-empty name and an integer width above 10 are taken and close the
    // dialog; anything else is refused with a message and the dialog stays open.
    void ButtonZastosujClick();

    QString ColumnName;
    int ColumnWidth = 0;
    // -1 when prepared; 1 after a valid width was applied
    int Result = -1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormFormularzEdycjaPolaRaportu> ui;
};

extern TFormFormularzEdycjaPolaRaportu *FormFormularzEdycjaPolaRaportu;
