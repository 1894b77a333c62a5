#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

class QKeyEvent;

namespace Ui {
class TFormSlownikWybor;
}

// One or more values picked from an attribute's dictionary into a field. Calling order:
// Prepare, show modally, and when Chosen take GetChoice with the same multi-line mode. An entry
// too long for a line is listed by its beginning and chosen whole.
class TFormSlownikWybor : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSlownikWybor(QWidget *parent = nullptr);
    ~TFormSlownikWybor() override;

    // Lists the dictionary and selects the values of the field's text: split by lines
    // (multi-line) or at the list separator; a value the dictionary lacks is listed (not added to
    // the dictionary) and selected.
    bool Prepare(const QString &title, QStringList *dictionary, const QString &fieldText, bool multiLine);
    // The selected values in list order: one per line, or joined by the list separator and a blank.
    QString GetChoice(bool multiLine) const;

    // Button handlers.
    void ButtonWybierzClick();
    void ButtonEdytujSlownikClick();

    QStringList *Dictionary = nullptr;
    bool MultiLine = false;
    // "Wybierz" (or a double click) in this showing
    bool Chosen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The list's own keys: the arrows move the current entry, Space selects or unselects it, a
    // letter goes to an entry, Enter chooses.
    bool ListKeyPress(const QKeyEvent &key);

    std::unique_ptr<Ui::TFormSlownikWybor> ui;
    // the heading, whole
    QString Title;
    // the user changed the selection in this showing
    bool SelectionTouched = false;
    bool Preparing = false;
};

extern TFormSlownikWybor *FormSlownikWybor;
