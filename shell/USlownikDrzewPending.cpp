// The parts of the module switch and the list that start-up needs; the module tree and the
// object list fill in the rest.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"

void TFormSlownikDrzew::ApplyListFont()
{
    for (QWidget *view : {static_cast<QWidget *>(ui->ListViewOsoby), static_cast<QWidget *>(ui->TreeViewStruktura)}) {
        QFont font = view->font();
        font.setFamily(gListFontName);
        view->setFont(font);
    }
}

void TFormSlownikDrzew::ApplyListLook()
{
}

void TFormSlownikDrzew::SaveColumnLayout(const QString &, const QString &)
{
}

QString TFormSlownikDrzew::CurrentColumnSetName() const
{
    return QStringLiteral("*");
}

// filled in by the object list
void TFormSlownikDrzew::FillList(int, bool)
{
}

void TFormSlownikDrzew::BuildColumns(const QString &moduleCode, const QString &setName, bool refill)
{
    gColumnSettings->LoadSet(moduleCode, setName, !refill);
}

int TFormSlownikDrzew::FocusedObjectId() const
{
    return -1;
}

QList<int> TFormSlownikDrzew::SelectedObjectIds() const
{
    return {};
}

void TFormSlownikDrzew::LabelSumatorClick()
{
}
