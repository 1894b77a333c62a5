#pragma once
// The definition of one attribute of a module, edited on a copy; the module editor takes the
// copy back when Saved is set.

#include <QDialog>

#include <memory>

class KWModulItem;
class QComboBox;
class TOpisAtr;

namespace Ui {
class TFormAtrybutEdycja;
}

class TFormAtrybutEdycja : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAtrybutEdycja(QWidget *parent = nullptr);
    ~TFormAtrybutEdycja() override;

    // Copies the attribute into WorkAttr and fills the type and composite choices from the
    // module; the controls are loaded at the next showing.
    void Prepare(const TOpisAtr &attr, KWModulItem *module);
    // The group choice ("Nazwa grupy"); the caller fills its items.
    QComboBox *GroupCombo() const;

    // Button handlers.
    void BitBtn1Click();
    void BitBtn3Click();
    void SpeedButtonSlownikClick();
    void SpeedButtonHELPClick();
    // The enablement rules of the selected type and of the dictionary switch.
    void AdvComboBoxZestawyChange();
    void AdvComboBoxSlownikWartosciChange();

    std::unique_ptr<TOpisAtr> WorkAttr;
    KWModulItem *Module = nullptr; // not owned
    bool LoadOnActivate = false;
    bool Saved = false;

    Ui::TFormAtrybutEdycja *Form() const { return ui.get(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadControls();
    QString SelectedTypeCode() const;

    std::unique_ptr<Ui::TFormAtrybutEdycja> ui;
};

extern TFormAtrybutEdycja *FormAtrybutEdycja;
