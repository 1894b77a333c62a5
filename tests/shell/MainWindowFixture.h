#pragma once
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

class QWidget;

#include <string>
#include <vector>

// The main window made the way the program makes it, over temporary folders: application data,
// documents and a program folder of its own, and a clock pinned at 17-05-2024 10:15:30.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the forms as if the program had been started under the given name.
    void start(const QString &exeName = QStringLiteral("trovanta"));
    void stop();

    QString appData() const { return dir_.path() + QStringLiteral("/config"); }
    QString documents() const { return dir_.path() + QStringLiteral("/docs"); }
    QString program() const { return dir_.path() + QStringLiteral("/program"); }
    QString path(const QString &relative) const { return dir_.path() + u'/' + relative; }
    QString configIni(const QString &editionFolder = QStringLiteral("Trovanta")) const
    {
        return appData() + QStringLiteral("/vendrik/") + editionFolder + QStringLiteral("/config.ini");
    }

    static const QDateTime kNow;

private:
    QTemporaryDir dir_;
};

// Helpers shared by the main-window tests.
void WriteTextFile(const QString &path, const QByteArray &content);
QByteArray ReadTextFile(const QString &path);
// Every entry of an INI file in file order, as "section|key=value".
std::vector<std::string> IniEntries(const QString &path);
// File names in a folder, sorted.
QStringList FilesIn(const QString &folder);
// Shows the window and makes it the active one. The offscreen platform keeps counting a window
// as focused after a modal dialog over it closed, without telling its widgets: the activation
// then goes elsewhere and comes back.
void ActivateWindow(QWidget *window);
// True when the catalogue file unit is still the minimal placeholder (nothing gets written).
bool CatalogueFileUnitMissing();
