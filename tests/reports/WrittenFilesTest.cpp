// Every file the user asks a report for says where it was written before anything tries to open
// it: on a machine whose opener finds nothing to open it with, the user still learns where the
// file is, then that it could not be opened. The desktop's own shell hands the files to a fake
// xdg-open on PATH that answers as the real one does without a viewer.
#include "ReportFixture.h"

#include "platform/widgets/DesktopShell.h"
#include "reports/RaportListaObiektow.h"
#include "reports/RaportMonetyStatystyka.h"
#include "support/ModalScript.h"
#include "support/ScriptedPrompt.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class WrittenFilesTest : public ReportFormsTest {
protected:
    void SetUp() override
    {
        ReportFormsTest::SetUp();
        for (const char *name : {"Dukat", "Talar", "Grosz"})
            AddObject(QString::fromUtf8(name))->SetValue(Kraj, QStringLiteral("Polska"), true, 0);
        gCatalogue->CurrentModuleCode = QStringLiteral("MON");
        ListDialog = std::make_unique<TFormRaportListaObiektow>();
        StatisticsDialog = std::make_unique<TFormRaportStatystykaMonety>();
        m_csvChooser = TFormRaportListaObiektow::SaveDialog1;

        // xdg-open's answer when nothing on the machine opens the file: 3; what it was handed is
        // kept a line each
        ASSERT_TRUE(m_opener.isValid());
        Handed = m_opener.filePath(QStringLiteral("handed.txt"));
        QFile script(m_opener.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" + QFile::encodeName(Handed) + "'\nexit 3\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_opener.path()) + ':' + m_path);
        m_previousShell = Shell::install(&m_desktop);
    }

    void TearDown() override
    {
        Shell::install(m_previousShell);
        qputenv("PATH", m_path);
        TFormRaportListaObiektow::SaveDialog1 = m_csvChooser;
        StatisticsDialog.reset();
        ListDialog.reset();
        ReportFormsTest::TearDown();
    }

    void OpenListDialog(bool listMode)
    {
        ListDialog->Prepare(listMode, QString(), QStringLiteral("MON"));
        ListDialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonZbiorczyWszystko"))->setChecked(true);
    }

    // The button of the dialog, with the print preview it opens exported to the file and closed.
    static void ExportFromPreview(QWidget *dialog, const char *button, const QString &file)
    {
        TfrmPreview::SaveDialog1 = [file](QWidget *) { return file; };
        ModalScript exportAndClose([](QDialog *preview) {
            preview->findChild<QPushButton *>(QStringLiteral("Button7"))->click();
            preview->reject();
        });
        dialog->findChild<QPushButton *>(QString::fromUtf8(button))->click();
        EXPECT_TRUE(exportAndClose.ran());
    }

    QStringList HandedFiles() const
    {
        QFile file(Handed);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    std::unique_ptr<TFormRaportListaObiektow> ListDialog;
    std::unique_ptr<TFormRaportStatystykaMonety> StatisticsDialog;
    QString Handed;

private:
    QTemporaryDir m_opener;
    QByteArray m_path;
    DesktopShell m_desktop;
    Shell *m_previousShell = nullptr;
    TFormRaportListaObiektow::CsvChooser m_csvChooser;
};

TEST_F(WrittenFilesTest, EveryReportFileSaysWhereItIsBeforeTheOpenerFails)
{
    const QString listPdf = gReportsFolder + QStringLiteral("Lista obiektów_ Monety.pdf");
    struct Case {
        const char *what;
        QString file;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"Generuj PDF, list", listPdf,
         [&] {
             OpenListDialog(true);
             ListDialog->findChild<QPushButton *>(QStringLiteral("BitBtnPDF"))->click();
         }},
        {"Generuj PDF, details", listPdf,
         [&] {
             OpenListDialog(false);
             ListDialog->findChild<QPushButton *>(QStringLiteral("BitBtnPDF"))->click();
         }},
        {"Zapisz jako CSV", Folder() + QStringLiteral("lista monet.csv"),
         [&] {
             OpenListDialog(true);
             TFormRaportListaObiektow::SaveDialog1 = [this](QWidget *, const QString &, const QString &,
                                                            const QStringList &filters, QString &selected) {
                 selected = filters.value(1);
                 return Folder() + QStringLiteral("lista monet.csv");
             };
             ListDialog->BitBtnCSVClick();
         }},
        {"preview of the details as PDF", Folder() + QStringLiteral("szczegóły.pdf"),
         [&] {
             OpenListDialog(false);
             ExportFromPreview(ListDialog.get(), "BitBtnRaportLista", Folder() + QStringLiteral("szczegóły.pdf"));
         }},
        {"preview of the details as DOC", Folder() + QStringLiteral("szczegóły.doc"),
         [&] {
             OpenListDialog(false);
             ExportFromPreview(ListDialog.get(), "BitBtnRaportLista", Folder() + QStringLiteral("szczegóły.doc"));
         }},
        {"preview of the details as RTF", Folder() + QStringLiteral("szczegóły.rtf"),
         [&] {
             OpenListDialog(false);
             ExportFromPreview(ListDialog.get(), "BitBtnRaportLista", Folder() + QStringLiteral("szczegóły.rtf"));
         }},
        {"preview of the statistics as PDF", Folder() + QStringLiteral("statystyka.pdf"),
         [&] {
             StatisticsDialog->Prepare(true);
             ExportFromPreview(StatisticsDialog.get(), "BitBtn2", Folder() + QStringLiteral("statystyka.pdf"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(c.file);
        QFile::remove(Handed);
        ScriptedPrompt prompt;
        c.write();
        EXPECT_GT(QFileInfo(c.file).size(), 0);
        // told first, before the opener had its say
        ASSERT_FALSE(prompt.shown().isEmpty());
        EXPECT_EQ(prompt.shown().front().text, Shell::writtenText(c.file));
        EXPECT_EQ(prompt.shown().front().icon, Prompt::Icon::Information);
        // then the opener's answer, once it has given it
        const QStringList expected{Shell::writtenText(c.file), Shell::failureText(c.file)};
        QTRY_COMPARE_WITH_TIMEOUT(prompt.texts(), expected, 20000);
        EXPECT_EQ(prompt.shown().back().icon, Prompt::Icon::Error);
        EXPECT_EQ(HandedFiles(), QStringList{c.file});
        // the opener's process is let go of once it has answered
        QTest::qWait(50);
    }
}
