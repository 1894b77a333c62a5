#include "editors/UZnajdzZdjecie.h"

#include "widgets/NotYetAvailable.h"

TFormZnajdzZdjecie *FormZnajdzZdjecie = nullptr;

TFormZnajdzZdjecie::TFormZnajdzZdjecie(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormZnajdzZdjecie"));
}

void TFormZnajdzZdjecie::SetQuery(const QString &text, std::vector<TPlikM> *target)
{
    PictureInserted = false;
    TargetPictures = target;
    Query = text;
}

int TFormZnajdzZdjecie::exec()
{
    ShowNotYetAvailable();
    return QDialog::Rejected;
}
