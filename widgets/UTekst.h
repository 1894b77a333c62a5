#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TFormTekst;
}

// One line of text asked from the user.
class TFormTekst : public QDialog
{
    Q_OBJECT
public:
    explicit TFormTekst(QWidget *parent = nullptr);
    ~TFormTekst() override;

    // Shows the dialog modally with the text; the edited text is written back whatever the
    // outcome, so callers decide by the result alone.
    bool Ask(const QString &caption, const QString &label, QString &text);

    // true only when the user accepted in the current showing
    bool Answer = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormTekst> ui;
};

extern TFormTekst *FormTekst;
