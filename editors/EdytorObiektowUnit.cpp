#include "editors/EdytorObiektowUnit.h"

#include "widgets/NotYetAvailable.h"

TEdytorObiektowForm *EdytorObiektowForm = nullptr;

TEdytorObiektowForm::TEdytorObiektowForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EdytorObiektowForm"));
}

int TEdytorObiektowForm::exec()
{
    CatalogueChanged = false;
    ShowNotYetAvailable();
    return QDialog::Rejected;
}
