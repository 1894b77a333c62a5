#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TFormSlownikEdycja;
}

// Refills a dictionary from the lines of a memo: a line is stored as typed unless the dictionary
// already holds its trimmed text (letter case ignored). Lines that are empty or blank hold no
// value and are left out.
void StoreDictionaryLines(QStringList &dictionary, const QString &memoText);
// The lines sorted by the Polish collation with letter case ignored, repeats (letter case
// ignored) dropped.
QStringList SortDictionaryLines(const QStringList &lines);

// One dictionary edited as lines of text. The dictionary belongs to its attribute definition;
// the dialog edits it in place on "Zapisz".
class TFormSlownikEdycja : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSlownikEdycja(QWidget *parent = nullptr);
    ~TFormSlownikEdycja() override;

    void Prepare(const QString &title, QStringList *dictionary);

    // Button handlers.
    void ButtonZapiszClick();
    void ButtonSortujClick();

    QStringList *Dictionary = nullptr;
    // the memo was edited or sorted since Prepare
    bool Changed = false;
    // "Zapisz" stored a changed dictionary in this showing
    bool Saved = false;

private:
    std::unique_ptr<Ui::TFormSlownikEdycja> ui;
    bool Filling = false;
};

extern TFormSlownikEdycja *FormSlownikEdycja;
