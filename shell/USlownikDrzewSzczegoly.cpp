// The details panel beside the list: the list's current row changes, the panel follows.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "shell/SzczegolyPanel.h"

#include <QAbstractButton>

TSzczegolyPanel *TFormSlownikDrzew::DetailsPanel() const
{
    return ui->CppWebBrowser1;
}

void TFormSlownikDrzew::ListViewOsobySelectItem()
{
    // Returns before CurrentObjectId is written, so while the flag is set the id, the buttons and
    // the panel all stay as they were.
    if (SuppressDetails)
        return;
    CurrentObjectId = FocusedObjectId();
    const bool item = CurrentObjectId != -1;
    // the object commands' buttons, where the window has them
    const auto enable = [this](const char *name, bool on) {
        if (auto *button = findChild<QAbstractButton *>(QLatin1String(name)))
            button->setEnabled(on);
    };
    // Rows selected without a focused one still keep this button on; the two below need a focused
    // object, an id other than -1.
    enable("SpeedButtonUsun", item || !SelectedObjectIds().isEmpty());
    enable("SpeedButtonEdytuj", item);
    enable("SpeedButtonPodglad", item);
    ui->CppWebBrowser1->Enabled = ui->Pokaszczegy1->isChecked();
    ui->CppWebBrowser1->ShowObject(CurrentObjectId);
}

void TFormSlownikDrzew::Pokaszczegy1Click()
{
    const bool shown = ui->Pokaszczegy1->isChecked();
    ui->CppWebBrowser1->Enabled = shown;
    ui->PanelSzczegoly->setVisible(shown);
    // Enabled is already up here, so this pass fills an enabled panel with the focused row as soon
    // as it appears.
    if (shown)
        ListViewOsobySelectItem();
}

QString TFormSlownikDrzew::BuildDetailsPage(const QString &templatePath, const QString &baseName) const
{
    return ui->CppWebBrowser1->BuildDetailsPage(templatePath, baseName);
}
