// Adding and editing objects from the main window: the buttons under the list, the keys of
// "Dodaj", and the record window opened for a new or the selected object.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "editors/MonetyFormularz.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QToolButton>

// Adds the button bar under the list and runs adding and editing through the one shared record
// window, FormDMonety. EditObject prepares the window and exec shows it; the flags it leaves
// behind, NewObjectSaved and Saved, then decide what is refreshed. A new object belongs to the
// local pointer until it has been saved, and only then moves into the store. The bar must have its
// name and layout before the first AddListButton call, which finds it by that name.
void TFormSlownikDrzew::SetUpObjectCommands()
{
    auto *bar = new QFrame(ui->PanelGlowny);
    bar->setObjectName(QStringLiteral("PanelPrzyciskiListy"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addStretch(1);
    QToolButton *add = AddListButton(0, "SpeedButtonDodaj", QStringLiteral("Dodaj"), QStringLiteral("Dodaj nowy obiekt (Insert)"));
    QToolButton *edit = AddListButton(1, "SpeedButtonEdytuj", QStringLiteral("Edytuj"), QStringLiteral("Edytuj wybrany obiekt (Enter)"));
    edit->setEnabled(false);
    auto *panelLayout = static_cast<QBoxLayout *>(ui->PanelGlowny->layout());
    // insertWidget at the index of Panel9 puts the bar directly before that panel and moves the
    // panel one place on. The cast above is unchecked, so the layout of PanelGlowny has to stay a
    // box layout.
    panelLayout->insertWidget(panelLayout->indexOf(ui->Panel9), bar);
    connect(add, &QToolButton::clicked, this, &TFormSlownikDrzew::SpeedButtonDodajClick);
    connect(edit, &QToolButton::clicked, this, &TFormSlownikDrzew::BitBtnEdytujDaneOsobyClick);
}

// The bar is looked up by object name and used without a null check, so it must exist with a box
// layout. It becomes the button's parent and so owns it.
QToolButton *TFormSlownikDrzew::AddListButton(int at, const char *name, const QString &caption, const QString &hint)
{
    auto *bar = findChild<QWidget *>(QStringLiteral("PanelPrzyciskiListy"));
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // the keyboard stays in the list: the buttons have their keys
    button->setFocusPolicy(Qt::NoFocus);
    static_cast<QBoxLayout *>(bar->layout())->insertWidget(at, button);
    return button;
}

void TFormSlownikDrzew::SpeedButtonDodajClick()
{
    if (!gCatalogue)
        return;
    // The code for all modules names no single module a new object could belong to, so the module
    // menu opens instead.
    if (ModuleCode == kAllModulesCode) {
        ShowModuleMenu(true);
        return;
    }
    BitBtnNowaOsobaClick(gCatalogue->IndexOfModule(ModuleCode));
}

void TFormSlownikDrzew::BitBtnNowaOsobaClick(int moduleIndex)
{
    // another window (the record window itself, a question) has the user's attention
    if (!gCatalogue || !FormDMonety || QApplication::activeModalWidget() || !isActiveWindow())
        return;
    const KWModulItem *module = gCatalogue->GetModule(moduleIndex);
    if (!module || module->Code == kAllModulesCode)
        return;
    TObiektySK &objects = *gCatalogue->Objects;
    auto object = std::make_unique<TObiektSK>(&objects);
    object->KOD = module->Code;
    // The number is drawn before the window opens, while the object is still outside the store.
    object->SetID(objects.NextID(), true);
    object->SetValue(FixedAttr::DataWprowadzenia, TodayDateText(), true, 0);
    if (FormDMonety->EditObject(object.get(), true, true))
        FormDMonety->exec();
    if (FormDMonety->NewObjectSaved) {
        // Both values are copied before the move, because the pointer is empty afterwards and the
        // list and tree still need them.
        const int id = object->ID;
        const QString code = object->KOD;
        objects.Add(std::move(object));
        objects.SetModified(true);
        gCatalogue->RecountModuleObjects();
        RebuildTree();
        FillList(id, true);
        if (const KWModulItem *saved = gCatalogue->FindModule(code); saved && saved->TreeNode)
            RefreshModuleGroups(saved->TreeNode, true);
    }
    // an abandoned object goes here; its number is not given back
    FormDMonety->CurrentObject = nullptr;
    // CurrentObject is cleared first, so the window never points at a destroyed object. After a
    // save the pointer is already empty and this does nothing.
    object.reset();
    if (FormDMonety->Saved)
        UpdateCaption();
    (ui->ListViewOsoby->isVisible() ? static_cast<QWidget *>(ui->ListViewOsoby) : ui->ListViewOsobyKafelki)->setFocus();
}

void TFormSlownikDrzew::BitBtnEdytujDaneOsobyClick()
{
    // Unlike adding, this does not ask for the main window to be active.
    if (!gCatalogue || !FormDMonety || QApplication::activeModalWidget())
        return;
    const int id = FocusedObjectId();
    TObiektSK *object = id != -1 ? gCatalogue->Objects->FindByID(id) : nullptr;
    if (object && FormDMonety->EditObject(object, false, true)) {
        FormDMonety->exec();
        if (FormDMonety->Saved) {
            ListViewOsobySelectItem();
            ui->ListViewOsoby->viewport()->update();
            ui->ListViewOsobyKafelki->viewport()->update();
            // The focus is read again after the window closes, so the groups refreshed are those
            // of the object now in focus.
            const TObiektSK *shown = gCatalogue->Objects->FindByID(FocusedObjectId());
            if (const KWModulItem *module = shown ? gCatalogue->FindModule(shown->KOD) : nullptr; module && module->TreeNode)
                RefreshModuleGroups(module->TreeNode, true);
        }
    }
    UpdateCaption();
}
