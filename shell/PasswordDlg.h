#pragma once
// "Zmiana hasła": the new password twice, at least 6 characters and the same in both boxes before
// "Zmień hasło" can be pressed. The program has no password to change, so nothing shows it.

#include <QDialog>

#include <memory>

namespace Ui {
class TPasswordDlg;
}

class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget *parent = nullptr);
    ~TPasswordDlg() override;

    // "Zmień hasło" follows the two new-password boxes.
    void LE1Change();
    void SBHasloClick() {}
    void SprawdzHaslo() {}
    void OKBtnClick();

private:
    std::unique_ptr<Ui::TPasswordDlg> ui;
};

// The rule of both password dialogs: long enough.
inline constexpr int kMinPasswordLength = 6;
