// What a catalogue names is opened, never run: the details panel's links, the record window's
// "Pokaż" and the viewer's "Otwórz zdjęcie za pomocą domyślnego programu" over every kind of
// target; and a written report that says where it is before anything tries to open it.
#include "CommandsFixture.h"

#include "editors/MonetyFormularz.h"
#include "editors/UPwiekszenie.h"
#include "platform/widgets/DesktopShell.h"
#include "reports/RaportListaObiektow.h"
#include "shell/SzczegolyPanel.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace

class LinkTargetsTest : public CommandsTest
{
protected:
    // The routes by which a user opens what an object names.
    static void throughDetailsPanel(const QString &target)
    {
        // the link the page holds: a web address whole, anything else as a document link
        const bool web = target.startsWith(QLatin1String("https:"));
        FormSlownikDrzew->DetailsPanel()->OpenLink(QUrl(web ? target : EncodeDetailsLink(kDocumentLinkPrefix, target)));
    }

    static void throughPokaz(const QString &target)
    {
        object(100002)->Documents = {TPlikM{target, QStringLiteral("Dokument"), QString()}};
        ASSERT_TRUE(FormDMonety->EditObject(object(100002), false, true));
        FormDMonety->show();
        auto *rows = FormDMonety->findChild<QTreeWidget *>(QStringLiteral("ListViewPlikiDodatkowe"));
        ASSERT_EQ(rows->topLevelItemCount(), 1);
        ASSERT_TRUE(rows->topLevelItem(0)->isSelected());
        FormDMonety->findChild<QPushButton *>(QStringLiteral("ButtonUruchom"))->click();
        FormDMonety->reject();
    }

    static void throughViewer(const QString &target)
    {
        FormPwiekszenie->AddPicture(true, QString(), false);
        FormPwiekszenie->AddPicture(false, target, true);
        ASSERT_TRUE(FormPwiekszenie->Prepare(QStringLiteral("Talar"), QString()));
        FormPwiekszenie->findChild<QPushButton *>(QStringLiteral("ButtonZdjecie_1"))->click();
    }
};

TEST_F(LinkTargetsTest, NothingACatalogueNamesStartsAProgram)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    const QString folder = path(QStringLiteral("Zbiory"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ran = path(QStringLiteral("uruchomiono"));
    const QString script = folder + QStringLiteral("/katalog.sh");
    writeFile(script, "#!/bin/sh\ntouch '" + ran.toUtf8() + "'\n", true);
    const QString entry = folder + QStringLiteral("/album.desktop");
    writeFile(entry, "[Desktop Entry]\nType=Application\nName=Album\nExec=touch " + ran.toUtf8() + "\n");
    // a desktop entry under a document's name, as a shared catalogue may bring it
    const QString disguised = folder + QStringLiteral("/opis zbioru.pdf");
    writeFile(disguised, "#!/usr/bin/env xdg-open\n[Desktop Entry]\nType=Application\nExec=touch " + ran.toUtf8() + "\n");
    const QString document = folder + QStringLiteral("/umowa kupna.pdf");
    writeFile(document, "%PDF-1.4\n");
    const QString missing = folder + QStringLiteral("/brak.pdf");
    const QString web = QStringLiteral("https://example.com/numizmatyka/talar");

    struct Case {
        const char *what;
        QString target;
        bool opened;
        QString message;
    };
    const std::vector<Case> cases = {
        {"executable script", script, false, Shell::refusalText(script)},
        {"desktop entry", entry, false, Shell::refusalText(entry)},
        {"desktop entry named as a document", disguised, false, Shell::refusalText(disguised)},
        {"missing file", missing, false, QStringLiteral("Nie znaleziono pliku:\n\n") + missing},
        {"folder", folder, true, QString()},
        {"web address", web, true, QString()},
        {"document", document, true, QString()},
    };
    const std::vector<std::pair<const char *, void (*)(const QString &)>> routes = {
        {"details panel", &LinkTargetsTest::throughDetailsPanel},
        {"Pokaż", &LinkTargetsTest::throughPokaz},
        {"viewer", &LinkTargetsTest::throughViewer},
    };
    for (const auto &[route, open] : routes) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(route) + ": " + c.what);
            shell_->clear();
            prompt_->clear();
            ASSERT_NO_FATAL_FAILURE(open(c.target));
            for (const RecordingShell::Record &call : shell_->calls())
                EXPECT_EQ(call.call, RecordingShell::Call::Open) << call.target.toStdString();
            EXPECT_EQ(shell_->opened(), c.opened ? QStringList{c.target} : QStringList());
            ASSERT_EQ(prompt_->shown().size(), c.message.isEmpty() ? 0 : 1);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(prompt_->shown().front().text, c.message);
                EXPECT_EQ(prompt_->shown().front().icon, Prompt::Icon::Error);
            }
        }
    }
    FormPwiekszenie->hide();
    EXPECT_FALSE(QFileInfo::exists(ran));
    // the refusal names the file and says where programs are started
    EXPECT_TRUE(Shell::refusalText(script).contains(script));
    EXPECT_TRUE(Shell::refusalText(script).contains(QStringLiteral("Narzędzia")));
}

// "Generuj PDF" on a machine with nothing that opens PDF files: the report is there, and the user
// is told so and where before the opener's failure.
TEST_F(LinkTargetsTest, AWrittenReportSaysWhereItIsBeforeAnyOpenerFails)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    // the desktop's own shell, on a PATH without an opener; both put back however the case ends
    QTemporaryDir noOpener;
    DesktopShell desktop;
    struct Restore {
        QByteArray path;
        Shell *shell;
        ~Restore()
        {
            Shell::install(shell);
            qputenv("PATH", path);
        }
    } restore{qgetenv("PATH"), Shell::install(&desktop)};
    qputenv("PATH", QFile::encodeName(noOpener.path()));
    const QString pdf = gReportsFolder + QStringLiteral("Lista obiektów_ Monety.pdf");

    // the list report of the module (3) and its detail report (6)
    for (const int tag : {3, 6}) {
        SCOPED_TRACE(tag);
        QFile::remove(pdf);
        prompt_->clear();
        ModalScript generate([](QDialog *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonZbiorczyWszystko"))->setChecked(true);
            dialog->findChild<QPushButton *>(QStringLiteral("BitBtnPDF"))->click();
            dialog->reject();
        });
        FormSlownikDrzew->Raportszczegowywybranapozycja1MClick(tag);
        ASSERT_TRUE(generate.ran());
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        const QStringList texts = prompt_->texts();
        ASSERT_GE(texts.size(), 1);
        EXPECT_EQ(texts.front(), QStringLiteral("Zapisano plik:\n\n") + pdf);
        EXPECT_EQ(prompt_->shown().front().icon, Prompt::Icon::Information);
        // and whatever the system made of opening it comes after
        if (texts.size() > 1) {
            EXPECT_EQ(texts.at(1), Shell::failureText(pdf));
        }
        ActivateWindow(FormSlownikDrzew);
    }
}
