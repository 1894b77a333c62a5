#pragma once
// "Plik zabezpieczony hasłem": asks for the password of a protected file; "OK" only once it has
// at least 6 characters. The program has no protected files, so nothing shows it.

#include <QDialog>

#include <memory>

namespace Ui {
class TInputHaslo;
}

class TInputHaslo : public QDialog
{
    Q_OBJECT
public:
    explicit TInputHaslo(QWidget *parent = nullptr);
    ~TInputHaslo() override;

    void FormActivate();
    void PasswordChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TInputHaslo> ui;
};
