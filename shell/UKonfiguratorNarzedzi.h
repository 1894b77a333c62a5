#pragma once
// The user's own tools: programs and web pages started from "Narzędzia" > "Narzędzia". The
// configurator "Konfigurator narzędzi" holds the list (section [Tools] of "config.ini"), edits
// it, builds the menu from it and starts a tool.

#include <QDialog>

#include <memory>

class IniFile;
class QAction;
class QMenu;
class QTreeWidgetItem;

namespace Ui {
class TFormKonfiguratorNarzedzi;
}

class TFormKonfiguratorNarzedzi : public QDialog
{
    Q_OBJECT
public:
    // Reads the list from "config.ini" (the settings must have been read already).
    explicit TFormKonfiguratorNarzedzi(QWidget *parent = nullptr);
    ~TFormKonfiguratorNarzedzi() override;

    int ToolCount() const;
    QString ToolName(int index) const;
    QString ToolPath(int index) const;

    // The list into the file's section [Tools], replacing what it held; the caller writes the file.
    void WriteTools(IniFile &ini) const;
    // One item per tool, the submenu shown only with at least one.
    void BuildToolsMenu(QMenu *menu);
    // Opens the tool of the item: a program starts, a web address goes to the browser.
    void ToolMenuClick(const QAction *item);

    // The handlers of the buttons and the list.
    void BitBtnDodajClick();
    void BitBtnEdytujClick();
    void BitBtnUsunClick();
    void SpeedButtonGoraClick();
    void SpeedButtonDolClick();
    void ListViewToolsSelectItem();

private:
    void ReadTools();
    QTreeWidgetItem *AddTool(const QString &name, const QString &path);
    // The selected row moves by the step; it stays selected.
    void MoveSelected(int step);

    std::unique_ptr<Ui::TFormKonfiguratorNarzedzi> ui;
};

extern TFormKonfiguratorNarzedzi *FormKonfiguratorNarzedzi;
