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

    enum class Choice { Yes, No, Cancel };
    // A question that guards unsaved work: "TAK", "NIE" and "Anuluj". Enter (and the focus)
    // starts on "TAK", which keeps the work; Escape and the close box answer "Anuluj", after
    // which the caller goes no further and the work stays as it is.
    Choice AskWithCancel(const QString &question);

    // true only when the user pressed "TAK" in the current showing
    bool Answer = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormPytanie> ui;
    bool YesIsDefault = false;
    Choice Chosen = Choice::Cancel;
};

extern TFormPytanie *FormPytanie;
