// Long report work under its progress window: "Przerwij" stops the statistics build, the
// preview's PDF export, the print and the PDF list within half a second, and leaves nothing half
// made behind (no preview, no file, the older file kept).
#include "ReportFixture.h"
#include "reports/ReportProgress.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <chrono>

class ProgressTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        TReportProgress::ShowAfterMs = 0;
        // "Przerwij" pressed a moment after the window shows, the time noted
        TReportProgress::Shown = [this](QWidget *window) {
            ++Shown;
            QTimer::singleShot(150, window, [this, window] {
                Pressed.start();
                auto *stop = window->findChild<QPushButton *>(QStringLiteral("Przerwij"));
                ASSERT_NE(stop, nullptr);
                EXPECT_TRUE(stop->isVisible());
                stop->click();
            });
        };
    }
    void TearDown() override
    {
        TReportProgress::ShowAfterMs = 500;
        TReportProgress::Shown = nullptr;
        ReportTest::TearDown();
    }

    void BuildStatistics(int groups)
    {
        m_rows.clear();
        m_groups.clear();
        for (int g = 0; g < groups; ++g) {
            m_rows.push_back(std::make_unique<TObStat>());
            m_rows.back()->ObjectCount = g + 1;
            m_rows.back()->PurchaseValueSum = g * 1.25;
            m_groups.push_back({QStringLiteral("Grupa numer %1").arg(g), m_rows.back().get()});
        }
        RaportStatystyka request;
        request.Title = QStringLiteral("Zestawienie");
        request.AddStatColumn(QStringLiteral("LP"), -1);
        request.AddStatColumn(QStringLiteral("Nazwa"), 1);
        request.AddStatColumn(QStringLiteral("Liczba wpisów"), 2);
        request.AddStatColumn(QStringLiteral("[Zakup] Cena"), 31);
        Builder().BuildStatisticsReport(request, m_groups);
    }

    // Stopped: pressed, and back within half a second of the press in the program as built for
    // users (the report benchmark's BM_StopLatency); the sanitizers' build runs several times
    // slower, the closing of a half-written PDF most of all, and gets four times as long.
    void ExpectStoppedQuickly()
    {
#if defined(__SANITIZE_ADDRESS__)
        constexpr qint64 kBoundMs = 2000;
#else
        constexpr qint64 kBoundMs = 500;
#endif
        ASSERT_GT(Shown, 0);
        ASSERT_TRUE(Pressed.isValid()) << "the work ended before Przerwij was pressed";
        EXPECT_LT(Pressed.elapsed(), kBoundMs);
    }

    int Shown = 0;
    QElapsedTimer Pressed;

private:
    std::vector<std::unique_ptr<TObStat>> m_rows;
    TReportGroupList m_groups;
};

TEST_F(ProgressTest, TheStatisticsBuildStopsAndShowsNothing)
{
    BuildStatistics(300000);
    ExpectStoppedQuickly();
    EXPECT_TRUE(Document().isEmpty());
    EXPECT_FALSE(Builder().RVPrint1.FormatPages()); // nothing to preview: the dialog's loop ends
}

TEST_F(ProgressTest, TheExportAndThePrintStopAndWriteNothing)
{
    TReportProgress::ShowAfterMs = 1000000; // not while building
    BuildStatistics(20000);
    ASSERT_TRUE(Builder().RVPrint1.FormatPages());
    TReportProgress::ShowAfterMs = 0;
    const QString older = Folder() + QStringLiteral("raport.pdf");
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("starszy raport");
    }
    ScriptedPrompt prompt;
    RecordingShell shell;
    TfrmPreview &preview = *Builder().Preview();
    preview.SourceDocument = Builder().RichViewEdit1.get();
    preview.SetRVPrint(&Builder().RVPrint1);
    EXPECT_FALSE(preview.ExportPreviewToPdf(older, true));
    ExpectStoppedQuickly();
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("starszy raport"));

    // the print, on a printer that writes a file
    Pressed.invalidate();
    PrinterFile = Folder() + QStringLiteral("druk.pdf");
    QPrinter &printer = Builder().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PrinterFile);
    QString error;
    bool stopped = false;
    EXPECT_FALSE(Builder().RVPrint1.Print(printer, 1, Builder().RVPrint1.PageCount(), QStringLiteral("x"), &error, &stopped));
    EXPECT_TRUE(stopped);
    ExpectStoppedQuickly();
    EXPECT_FALSE(QFile::exists(PrinterFile));
    // nothing was told: the user asked for it
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_TRUE(shell.opened().isEmpty());
}

TEST_F(ProgressTest, ThePdfListStopsAndKeepsTheOlderFile)
{
    std::vector<int> ids;
    for (int k = 0; k < 20000; ++k)
        ids.push_back(AddObject(QStringLiteral("Moneta %1").arg(k))->ID);
    RaportStatystyka request = Request({1, Kraj});
    request.Title = QStringLiteral("Lista");
    const QString pdf = gReportsFolder + QStringLiteral("Lista.pdf");
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("starsza lista");
    }
    TObStat row;
    for (int id : ids)
        row.AddID(id);
    ScriptedPrompt prompt;
    RecordingShell shell;
    EXPECT_FALSE(Builder().ListReportToPdf(request, {{QString(), &row}}, false, true));
    ExpectStoppedQuickly();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("starsza lista"));
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_TRUE(shell.opened().isEmpty());
}
