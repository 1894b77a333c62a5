#pragma once
// The hidden commands of the main window, reached by triggering their hidden actions over the
// object commands' catalogue (see CommandsFixture.h), with a loopback HTTP server for the
// commands that fetch and upload.
#include "CommandsFixture.h"
#include "support/LoopbackHttpServer.h"

#include "editors/UDokumentyDownload.h"
#include "editors/UListaFolderowNaZdjecia.h"
#include "shell/UDodawanieMonet.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>

class HiddenCommandsTest : public CommandsTest
{
protected:
    // Triggers the hidden action and runs the steps in the dialog it opens; the dialog is closed
    // afterwards when the steps left it open.
    void runDialog(const char *action, const std::function<void(QDialog *)> &steps)
    {
        QAction *command = item(action);
        ASSERT_NE(command, nullptr) << action;
        ASSERT_FALSE(command->isVisible()) << action;
        bool opened = false;
        ModalScript script([&](QDialog *dialog) {
            opened = true;
            steps(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        command->trigger();
        EXPECT_TRUE(opened) << action;
    }

    template <typename Widget>
    static Widget *child(QDialog *dialog, const char *name)
    {
        auto *found = dialog->findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void click(QDialog *dialog, const char *button) { child<QPushButton>(dialog, button)->click(); }

    // Keeps a picture of the dialog in the build folder for a person to look at.
    static void keepScreenshot(QWidget *dialog, const QString &name)
    {
        const QString folder = QStringLiteral(TROVANTA_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog->grab().save(folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    }

    static QStringList documentPaths(int id)
    {
        QStringList paths;
        for (const TPlikM &document : object(id)->Documents)
            paths.append(document.Path);
        return paths;
    }

    static bool isGuidName(const QString &stored, const QString &extension)
    {
        static const QRegularExpression guid(QStringLiteral(
            "^#\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"));
        return guid.match(stored).hasMatch() && stored.endsWith(extension);
    }
};
