#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TFormPytanie;
}

// The one yes/no question of the program. Callers act only on true.
class TFormPytanie : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPytanie(QWidget *parent = nullptr);
    ~TFormPytanie() override;

    // Shows the question modally; true only when "TAK" was pressed in this showing. The focus
    // (and Enter) starts on "NIE", so a hasty Enter confirms nothing; a question about unsaved work
    // passes yesIsDefault, so that there the hasty Enter keeps the work.
    bool Ask(const QString &question, bool yesIsDefault = false);

    // true only when the user pressed "TAK" in the current showing
    bool Answer = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormPytanie> ui;
    bool YesIsDefault = false;
};

extern TFormPytanie *FormPytanie;
