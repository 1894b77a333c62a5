#pragma once
// "Edycja": the name and the program or web address of one user tool.

#include <QDialog>

#include <memory>

namespace Ui {
class TFormEdycjaNarzedzia;
}

class TFileNameEdit;

class TFormEdycjaNarzedzia : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEdycjaNarzedzia(QWidget *parent = nullptr);
    ~TFormEdycjaNarzedzia() override;

    // What the boxes show when the dialog opens, and what they held when "Zapisz" closed it.
    QString ToolName;
    QString ToolPath;
    // True only when "Zapisz" closed the dialog in the current showing.
    bool Saved = false;

    TFileNameEdit *ProgramBox() const;
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormEdycjaNarzedzia> ui;
};

extern TFormEdycjaNarzedzia *FormEdycjaNarzedzia;
