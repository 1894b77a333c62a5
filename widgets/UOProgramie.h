#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TOProgramie;
}

// The about box: logo, description and the link to the product's web page. No close box;
// "Zamknij" closes it with the OK result.
class TOProgramie : public QDialog
{
    Q_OBJECT
public:
    explicit TOProgramie(QWidget *parent = nullptr);
    ~TOProgramie() override;

    // Opens the link's own caption through the shell.
    void Label1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TOProgramie> ui;
};

extern TOProgramie *OProgramie;
