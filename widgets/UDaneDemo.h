#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TFormDaneDemo;
}

// The notice that a new catalogue was made. Created at start-up; nothing shows it.
class TFormDaneDemo : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDaneDemo(QWidget *parent = nullptr);
    ~TFormDaneDemo() override;

    // Titles the window with the edition.
    void FormActivate();

protected:
    bool event(QEvent *event) override;

private:
    std::unique_ptr<Ui::TFormDaneDemo> ui;
};

extern TFormDaneDemo *FormDaneDemo;
