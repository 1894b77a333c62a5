// Minimal bodies until the viewer's window lands.
#include "editors/UPwiekszenie.h"

TFormPwiekszenie::TFormPwiekszenie(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Powiększenie"));
    setModal(false);
}

bool TFormPwiekszenie::Prepare(const QString &, const QString &)
{
    return !PicturePaths.empty();
}
