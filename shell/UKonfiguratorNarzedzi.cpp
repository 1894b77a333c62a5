#include "shell/UKonfiguratorNarzedzi.h"

#include "ui_UKonfiguratorNarzedzi.h"

#include "core/Funkcjegeo.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "shell/UEdycjaNarzedzia.h"
#include "shell/USlownikDrzew.h"
#include "widgets/UPytanie.h"

#include <QMenu>

TFormKonfiguratorNarzedzi *FormKonfiguratorNarzedzi = nullptr;

namespace {
const QString kTools = QStringLiteral("Tools");
// A count beyond this in the file is damage, not a list anyone made.
constexpr int kMostTools = 1000;
constexpr int kPathRole = Qt::UserRole;
} // namespace

TFormKonfiguratorNarzedzi::TFormKonfiguratorNarzedzi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormKonfiguratorNarzedzi>())
{
    ui->setupUi(this);
    ui->ListViewTools->setColumnWidth(0, 250);
    connect(ui->BitBtnDodaj, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::BitBtnDodajClick);
    connect(ui->BitBtnEdytuj, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::BitBtnEdytujClick);
    connect(ui->BitBtnUsun, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::BitBtnUsunClick);
    connect(ui->SpeedButtonGora, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::SpeedButtonGoraClick);
    connect(ui->SpeedButtonDol, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::SpeedButtonDolClick);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->ListViewTools, &QTreeWidget::itemSelectionChanged, this, &TFormKonfiguratorNarzedzi::ListViewToolsSelectItem);
    connect(ui->ListViewTools, &QTreeWidget::itemDoubleClicked, this, &TFormKonfiguratorNarzedzi::BitBtnEdytujClick);
    ReadTools();
}

TFormKonfiguratorNarzedzi::~TFormKonfiguratorNarzedzi() = default;

void TFormKonfiguratorNarzedzi::ReadTools()
{
    ui->ListViewTools->clear();
    const IniFile ini(gConfigIniPath);
    // only while the section is missing: a list the user emptied stays empty
    if (!ini.SectionExists(kTools)) {
        AddTool(gEditionTitle, gShopPageUrl);
        return;
    }
    const int count = qBound(0, ini.ReadInteger(kTools, QStringLiteral("ToolsCount"), 0), kMostTools);
    for (int i = 1; i <= count; ++i)
        AddTool(ini.ReadString(kTools, QStringLiteral("TN_%1").arg(i)), ini.ReadString(kTools, QStringLiteral("TP_%1").arg(i)));
}

void TFormKonfiguratorNarzedzi::WriteTools(IniFile &ini) const
{
    ini.EraseSection(kTools);
    ini.WriteInteger(kTools, QStringLiteral("ToolsCount"), ToolCount());
    for (int i = 0; i < ToolCount(); ++i) {
        ini.WriteString(kTools, QStringLiteral("TN_%1").arg(i + 1), ToolName(i));
        ini.WriteString(kTools, QStringLiteral("TP_%1").arg(i + 1), ToolPath(i));
    }
}

QTreeWidgetItem *TFormKonfiguratorNarzedzi::AddTool(const QString &name, const QString &path)
{
    auto *item = new QTreeWidgetItem(ui->ListViewTools, QStringList{name});
    item->setData(0, kPathRole, path);
    return item;
}

int TFormKonfiguratorNarzedzi::ToolCount() const
{
    return ui->ListViewTools->topLevelItemCount();
}

QString TFormKonfiguratorNarzedzi::ToolName(int index) const
{
    const QTreeWidgetItem *item = ui->ListViewTools->topLevelItem(index);
    return item ? item->text(0) : QString();
}

QString TFormKonfiguratorNarzedzi::ToolPath(int index) const
{
    const QTreeWidgetItem *item = ui->ListViewTools->topLevelItem(index);
    return item ? item->data(0, kPathRole).toString() : QString();
}

void TFormKonfiguratorNarzedzi::BuildToolsMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->clear();
    menu->menuAction()->setVisible(ToolCount() > 0);
    for (int i = 0; i < ToolCount(); ++i) {
        QAction *item = menu->addAction(EscapedMenuText(ToolName(i)));
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, item] { ToolMenuClick(item); });
    }
}

void TFormKonfiguratorNarzedzi::ToolMenuClick(const QAction *item)
{
    if (!item)
        return;
    const int index = item->data().toInt();
    if (index < 0 || index >= ToolCount())
        return;
    // a tool is the one thing that starts a program; one that cannot be started is said so
    Shell::startToolOrTell(ToolPath(index));
}

void TFormKonfiguratorNarzedzi::BitBtnDodajClick()
{
    if (!FormEdycjaNarzedzia)
        return;
    FormEdycjaNarzedzia->ToolName.clear();
    FormEdycjaNarzedzia->ToolPath.clear();
    FormEdycjaNarzedzia->exec();
    if (FormEdycjaNarzedzia->Saved)
        ui->ListViewTools->setCurrentItem(AddTool(FormEdycjaNarzedzia->ToolName, FormEdycjaNarzedzia->ToolPath));
}

void TFormKonfiguratorNarzedzi::BitBtnEdytujClick()
{
    QTreeWidgetItem *item = ui->ListViewTools->currentItem();
    if (!FormEdycjaNarzedzia || !item || !item->isSelected())
        return;
    FormEdycjaNarzedzia->ToolName = item->text(0);
    FormEdycjaNarzedzia->ToolPath = item->data(0, kPathRole).toString();
    FormEdycjaNarzedzia->exec();
    if (FormEdycjaNarzedzia->Saved) {
        item->setText(0, FormEdycjaNarzedzia->ToolName);
        item->setData(0, kPathRole, FormEdycjaNarzedzia->ToolPath);
    }
}

void TFormKonfiguratorNarzedzi::BitBtnUsunClick()
{
    QTreeWidgetItem *item = ui->ListViewTools->currentItem();
    if (!item || !item->isSelected() || !FormPytanie)
        return;
    if (FormPytanie->Ask(QStringLiteral("Czy chcesz usunąć wybrany element?")))
        delete item;
    ListViewToolsSelectItem();
}

void TFormKonfiguratorNarzedzi::SpeedButtonGoraClick()
{
    MoveSelected(-1);
}

void TFormKonfiguratorNarzedzi::SpeedButtonDolClick()
{
    MoveSelected(1);
}

void TFormKonfiguratorNarzedzi::MoveSelected(int step)
{
    QTreeWidget *list = ui->ListViewTools;
    QTreeWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected())
        return;
    const int from = list->indexOfTopLevelItem(item);
    const int to = from + step;
    if (to < 0 || to >= list->topLevelItemCount())
        return;
    list->takeTopLevelItem(from);
    list->insertTopLevelItem(to, item);
    list->setCurrentItem(item);
    item->setSelected(true);
    list->setFocus();
    ListViewToolsSelectItem();
}

void TFormKonfiguratorNarzedzi::ListViewToolsSelectItem()
{
    QTreeWidget *list = ui->ListViewTools;
    QTreeWidgetItem *item = list->currentItem();
    const bool selected = item && item->isSelected();
    const int row = selected ? list->indexOfTopLevelItem(item) : -1;
    ui->BitBtnEdytuj->setEnabled(selected);
    ui->BitBtnUsun->setEnabled(selected);
    ui->SpeedButtonGora->setEnabled(selected && row > 0);
    ui->SpeedButtonDol->setEnabled(selected && row < list->topLevelItemCount() - 1);
}
