/*
 * Sets the window title from gEditionTitle each time the dialog is activated, so an edition chosen
 * after the dialog was built still shows.
 */
#include "widgets/UDaneDemo.h"

#include "ui_UDaneDemo.h"

#include "core/Funkcjegeo.h"

TFormDaneDemo *FormDaneDemo = nullptr;

TFormDaneDemo::TFormDaneDemo(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormDaneDemo>())
{
    ui->setupUi(this);
}

TFormDaneDemo::~TFormDaneDemo() = default;

void TFormDaneDemo::FormActivate()
{
    setWindowTitle(gEditionTitle);
}

bool TFormDaneDemo::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}
