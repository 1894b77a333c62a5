#pragma once
#include <QDialog>
#include <memory>

class TFileNameEdit;

namespace Ui {
class TFormEdycjaPliku;
}

// The name, file or web address and print flag of one document of an object. Calling order:
// SetData, show modally, and when Saved take DocName, DocPath and PrintFlag.
class TFormEdycjaPliku : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEdycjaPliku(QWidget *parent = nullptr);
    ~TFormEdycjaPliku() override;

    // lockFlag "L" makes the path read-only (a document stored in the multimedia folder).
    void SetData(const QString &name, const QString &path, const QString &printFlag, const QString &lockFlag);

    // "Zapisz": a name and a path are needed; then the values are taken and the dialog closes.
    void ButtonZapiszClick();

    // The file box, whose chooser tests replace.
    TFileNameEdit *PathEdit() const;

    QString DocName;
    QString DocPath;
    QString PrintFlag;
    QString LockFlag;
    // valid values were stored by "Zapisz" in this showing
    bool Saved = false;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The name in its field: whole, or its beginning only, read-only, when it is too long to show.
    void ShowName();
    bool NameCut() const;

    std::unique_ptr<Ui::TFormEdycjaPliku> ui;
};

extern TFormEdycjaPliku *FormEdycjaPliku;
