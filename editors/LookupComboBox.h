#pragma once
// An editable combo box whose list is filled just before it drops down: the record window's
// lookup fields offer the values already used in the catalogue without listing them at every fill.

#include <QComboBox>

#include <functional>

class TLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TLookupComboBox(QWidget *parent = nullptr) : QComboBox(parent) { setEditable(true); }

    // Runs before the list opens; the record window installs its LadujPola here.
    std::function<void(TLookupComboBox *)> BeforePopup;

    void showPopup() override
    {
        if (BeforePopup)
            BeforePopup(this);
        QComboBox::showPopup();
    }
};
