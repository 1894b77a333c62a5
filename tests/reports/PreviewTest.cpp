// The print preview window: zoom box, page navigation, "Drukarka", the export command.
#include "ReportFixture.h"
#include "support/FileDialogScript.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include "reports/ReportPreviewView.h"
#include "widgets/FileDialogFolders.h"
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class PreviewTest : public ReportTest {
protected:
    // The builder's report of the given number of one-page objects, handed to the preview as
    // ShowPreview does, without the modal showing.
    TfrmPreview &Attach(int pages)
    {
        std::vector<int> ids;
        for (int k = 1; k <= pages; ++k) {
            AddObject(QStringLiteral("Zażółć gęślą jaźń %1").arg(k));
            // AddObject numbers the objects from 100001 in a fresh fixture, so a second Attach in
            // one test needs ResetCoreGlobals first.
            ids.push_back(100000 + k);
        }
        RaportStatystyka request = Request({});
        request.PagePerObject = true;
        Build(request, ids);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(Builder().RVPrint1.FormatPages());
        TfrmPreview &preview = *Builder().Preview();
        preview.SourceDocument = Builder().RichViewEdit1.get();
        preview.SetRVPrint(&Builder().RVPrint1);
        // Puts the preview on the first page, where the navigation tests start counting.
        preview.Button1Click();
        preview.JobTitle = QStringLiteral("Raport");
        return preview;
    }

    static QComboBox *Zoom(TfrmPreview &preview) { return preview.findChild<QComboBox *>(QStringLiteral("cmb")); }
};

TEST_F(PreviewTest, TheWindowHasTheControlsOfItsLayout)
{
    TfrmPreview &preview = *Builder().Preview();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Podgląd wydruku"));
    EXPECT_EQ(preview.size(), QSize(769, 570));
    const std::pair<const char *, const char *> buttons[] = {
        {"Button5", "Drukuj"}, {"Button6", "Drukuj bieżącą"}, {"Button7", "Eksportuj (DOC, PDF) ..."},
        {"Button1", "<"},      {"Button2", "<<"},             {"Button3", ">>"},
        {"Button4", ">"}};
    for (const auto &[name, caption] : buttons) {
        auto *button = preview.findChild<QPushButton *>(QString::fromUtf8(name));
        // Stops the test here, as the caption could not be read through a null pointer.
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    }
    EXPECT_EQ(preview.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->text(), QStringLiteral("Drukarka"));
    auto *hint = preview.findChild<QLabel *>(QStringLiteral("LabelKom"));
    EXPECT_EQ(hint->text(), QStringLiteral("Wpisz skale w zakresie od 10 do 500"));
    // isHidden asks about the label's own state. isVisible would be false in any case, because the
    // window has not been shown.
    EXPECT_TRUE(hint->isHidden());
    QStringList items;
    for (int i = 0; i < Zoom(preview)->count(); ++i)
        items << Zoom(preview)->itemText(i);
    EXPECT_EQ(items, (QStringList{"200%", "150%", "100%", "75%", "50%", "25%", "10%", "Szerokość strony", "Cała strona"}));
    // The box must take typed text, since percentages outside the list are allowed too.
    EXPECT_TRUE(Zoom(preview)->isEditable());
}

TEST_F(PreviewTest, ZoomBoxAcceptsPercentagesAndPresetsAndRefusesTheRest)
{
    TfrmPreview &preview = Attach(1);
    EXPECT_EQ(preview.rvpp->zoomMode(), TReportPreviewView::FitInView); // the first showing
    struct Case {
        const char *text;
        int percent; // 0: refused; -1 page width; -2 whole page
    };
    // Both ends of the range, 10 and 500, are accepted. Spaces around the text and one % right
    // after the number are allowed, but a space between them is not. The names of the presets must
    // match in case, so "szerokość strony" is refused.
    const Case cases[] = {
        {"500", 500}, {"10", 10}, {"75%", 75}, {"75", 75}, {" 150% ", 150}, {"Szerokość strony", -1},
        {"Cała strona", -2}, {"75 %", 0}, {"501", 0}, {"9", 0}, {"0", 0}, {"", 0}, {"%", 0}, {"duży", 0},
        {"szerokość strony", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // No case asks for 33%, so a refused text shows by leaving this value and an accepted one
        // by changing it.
        preview.rvpp->setZoomFactor(0.33);
        ScriptedPrompt prompt;
        Zoom(preview)->setEditText(QString::fromUtf8(c.text));
        preview.ApplyPreviewZoom();
        if (c.percent > 0) {
            EXPECT_TRUE(prompt.texts().isEmpty());
            EXPECT_EQ(preview.rvpp->zoomMode(), TReportPreviewView::CustomZoom);
            // The factor is the percentage over 100: "75" and "75%" both give 0.75, and "500"
            // gives 5.0.
            EXPECT_NEAR(preview.rvpp->zoomFactor(), c.percent / 100.0, 1e-9);
        } else if (c.percent == -1) {
            EXPECT_EQ(preview.rvpp->zoomMode(), TReportPreviewView::FitToWidth);
        } else if (c.percent == -2) {
            EXPECT_EQ(preview.rvpp->zoomMode(), TReportPreviewView::FitInView);
        } else {
            // Must hold before shown()[0] is read; it also proves that one refusal brings one
            // message, not several.
            ASSERT_EQ(prompt.shown().size(), 1);
            EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("Wpisz skale w zakresie od 10 do 500"));
            EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Skala"));
            EXPECT_EQ(prompt.shown()[0].icon, Prompt::Icon::Error);
            EXPECT_NEAR(preview.rvpp->zoomFactor(), 0.33, 1e-9); // the zoom stays
        }
    }
}

TEST_F(PreviewTest, ZoomAppliesOnEnterOnLeavingTheBoxAndOnPickingAnItem)
{
    TfrmPreview &preview = Attach(1);
    preview.show();
    QComboBox *zoom = Zoom(preview);
    zoom->setFocus();
    zoom->setEditText(QStringLiteral("50"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    EXPECT_NEAR(preview.rvpp->zoomFactor(), 0.5, 1e-9);
    // The box is rewritten in its standard form, with the % that was not typed.
    EXPECT_EQ(zoom->currentText(), QStringLiteral("50%"));
    zoom->setEditText(QStringLiteral("200"));
    // The event is sent straight to the line edit, so the test does not depend on the window
    // system moving the focus.
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(zoom->lineEdit(), &leaving);
    EXPECT_NEAR(preview.rvpp->zoomFactor(), 2.0, 1e-9);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("200%"));
    // The signal is emitted by hand because setting the index from code does not send activated,
    // which comes only from a user's choice.
    zoom->activated(zoom->findText(QStringLiteral("25%")));
    EXPECT_NEAR(preview.rvpp->zoomFactor(), 0.25, 1e-9);
    // a fitted zoom comes back into the box as its percentage
    zoom->activated(zoom->findText(QStringLiteral("Cała strona")));
    // The factor of a fitted page depends on the window's size, so the expected text is worked out
    // from the view and not written as a constant.
    EXPECT_EQ(zoom->currentText(), QString::number(qRound(preview.rvpp->zoomFactor() * 100)) + QStringLiteral("%"));
    preview.hide();
}

TEST_F(PreviewTest, NavigationStaysWithinTheReport)
{
    struct Step {
        void (TfrmPreview::*command)();
        const char *label;
    };
    {
        TfrmPreview &preview = Attach(1);
        EXPECT_EQ(preview.PageLabel(), QStringLiteral("1 z 1"));
        // With one page every command is at a limit already, so none of them may change the label.
        for (auto command : {&TfrmPreview::Button2Click, &TfrmPreview::Button3Click, &TfrmPreview::Button4Click,
                             &TfrmPreview::Button1Click}) {
            (preview.*command)();
            EXPECT_EQ(preview.PageLabel(), QStringLiteral("1 z 1"));
        }
    }
    // The second report needs its objects numbered from 100001 again, and the module has to be
    // added anew after the reset.
    ResetCoreGlobals();
    Module = AddModule(QStringLiteral("MON"));
    TfrmPreview &preview = Attach(3);
    // Button3Click goes one page on and Button2Click one back, while Button1Click and Button4Click
    // jump to the first and the last page. From page 1 the steps lead to 2, 3, 3 again at the end,
    // 2, 1, 1 again at the start, and 3.
    const Step steps[] = {{&TfrmPreview::Button3Click, "2 z 3"}, {&TfrmPreview::Button3Click, "3 z 3"},
                          {&TfrmPreview::Button3Click, "3 z 3"}, {&TfrmPreview::Button2Click, "2 z 3"},
                          {&TfrmPreview::Button1Click, "1 z 3"}, {&TfrmPreview::Button2Click, "1 z 3"},
                          {&TfrmPreview::Button4Click, "3 z 3"}};
    for (const Step &step : steps) {
        (preview.*step.command)();
        EXPECT_EQ(preview.PageLabel(), QString::fromUtf8(step.label));
        // The first character of the label is the whole page number, as the report has fewer than
        // ten pages.
        EXPECT_EQ(preview.CurrentPage(), QString::fromUtf8(step.label).left(1).toInt());
    }
}

TEST_F(PreviewTest, DrukarkaClosesWithTheRequestAndShowingAgainClearsIt)
{
    TfrmPreview &preview = Attach(1);
    preview.show();
    preview.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    // The flag outlives the closing, so whoever showed the window can tell this request from a
    // plain close.
    EXPECT_TRUE(preview.PrinterSetupRequested);
    EXPECT_FALSE(preview.isVisible());
    preview.show();
    // Without this a request already dealt with would be taken for a new one after the next
    // showing.
    EXPECT_FALSE(preview.PrinterSetupRequested);
    preview.hide();
}

TEST_F(PreviewTest, ExportChoosesTheFormatByTheExtension)
{
    REQUIRE_TOOL("pdfinfo");
    struct Case {
        const char *chosen;
        const char *written; // "" none
        bool rtf;
        const char *message;
    };
    // The case of the extension does not matter. "r.Doc" keeps its name and receives RTF, while
    // "r.PDF" is written with a small extension as "r.pdf". A different extension, or none, is
    // refused with a message and no file.
    const Case cases[] = {
        {"r.Doc", "r.Doc", true, ""},
        {"r.rtf", "r.rtf", true, ""},
        {"r.PDF", "r.pdf", false, ""},
        {"r.txt", "", false, "Raport można zapisać tylko do formatu RTF, DOC lub PDF"},
        {"bez rozszerzenia", "", false, "Raport można zapisać tylko do formatu RTF, DOC lub PDF"},
    };
    TfrmPreview &preview = Attach(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString chosen = Folder() + QString::fromUtf8(c.chosen);
        // SaveDialog1 takes the place of the file dialog and returns the chosen path; an empty
        // string means that the user cancelled.
        TfrmPreview::SaveDialog1 = [&](QWidget *) { return chosen; };
        // A new prompt and a new shell for each case, so the lists compared below hold only what
        // this case caused.
        ScriptedPrompt prompt;
        RecordingShell shell;
        preview.Button7Click();
        const QString written = QString::fromUtf8(c.written).isEmpty() ? QString() : Folder() + QString::fromUtf8(c.written);
        if (written.isEmpty()) {
            EXPECT_EQ(prompt.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(shell.opened().isEmpty());
            EXPECT_FALSE(QFile::exists(chosen));
            continue;
        }
        // A successful export tells the user where the file is and also opens it.
        EXPECT_EQ(prompt.texts(), QStringList{Shell::writtenText(written)});
        EXPECT_EQ(shell.opened(), QStringList{written});
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Six bytes are enough for either signature: "{\rtf1" has six and "%PDF-" five.
        const QByteArray head = file.read(6);
        if (c.rtf) {
            EXPECT_EQ(head, QByteArray("{\\rtf1"));
        } else {
            EXPECT_EQ(head.left(5), QByteArray("%PDF-"));
            EXPECT_EQ(ReportFiles::PdfPages(written), 2);
        }
    }
}

TEST_F(PreviewTest, ExportWithNothingShownOrCancelledDoesNothing)
{
    int asked = 0;
    // Counts how often the dialog is asked for, which tells an export that never got that far from
    // one cancelled in it.
    TfrmPreview::SaveDialog1 = [&](QWidget *) {
        ++asked;
        return QString();
    };
    ScriptedPrompt prompt;
    RecordingShell shell;
    TfrmPreview &fresh = *Builder().Preview();
    // With no document attached the command ends before the dialog, so the count stays at 0.
    fresh.Button7Click(); // no report shown yet
    EXPECT_EQ(asked, 0);
    TfrmPreview &preview = Attach(1);
    preview.Button7Click(); // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_TRUE(shell.opened().isEmpty());
    EXPECT_TRUE(QDir(Folder()).entryList({QStringLiteral("r*")}, QDir::Files).isEmpty());
}

// Started from a folder of its own, the program writes a bare name into the reports folder, and
// the next export starts where the last one went.
TEST_F(PreviewTest, TheExportDialogStartsInTheReportsFolderThenInTheLastFolderUsed)
{
    OwnWorkingFolder work;
    // The last folder used is remembered beyond a single window, so a folder left by an earlier
    // export would spoil the first case.
    FileDialogFolders::forget();
    TfrmPreview &preview = Attach(1);
    const QString other = Folder() + QStringLiteral("inne/");
    QDir().mkpath(other);
    struct Case {
        QString typed, startsIn, written;
    };
    // The cases build on each other and their order matters. The bare "raport" gains .pdf and
    // lands in the reports folder, so the second dialog starts there as well. The second export
    // goes to "inne", where the third dialog then starts and its bare name is written.
    const Case cases[] = {
        {QStringLiteral("raport"), Folder(), Folder() + QStringLiteral("raport.pdf")},
        {other + QStringLiteral("zestawienie.doc"), Folder(), other + QStringLiteral("zestawienie.doc")},
        {QStringLiteral("trzeci.pdf"), other, other + QStringLiteral("trzeci.pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ScriptedPrompt prompt;
        RecordingShell shell;
        // The script has to be in place before the click, because the command does not return
        // until the dialog is closed.
        FileDialogScript dialog(c.typed);
        preview.Button7Click();
        ASSERT_TRUE(dialog.shown());
        // Canonical paths are compared, so a temporary folder reached through a link still counts
        // as the same folder.
        EXPECT_EQ(CanonicalPath(dialog.folder()), CanonicalPath(c.startsIn));
        EXPECT_EQ(shell.opened(), QStringList{c.written});
        QFile file(c.written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5) == "%PDF-" || c.written.endsWith(QLatin1String(".doc")));
    }
    // A bare name resolved against the working folder would have left a file here.
    EXPECT_EQ(work.entries(), QStringList());
}

TEST_F(PreviewTest, AFailedExportKeepsTheOlderFileAndOpensNothing)
{
    TfrmPreview &preview = Attach(1);
    for (const char *name : {"r.doc", "r.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = Folder() + QString::fromUtf8(name);
        {
            // The inner block closes the file, which puts its text on disk before the export
            // begins.
            QFile older(path);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("starszy raport");
        }
        TfrmPreview::SaveDialog1 = [&](QWidget *) { return path; };
        ScriptedPrompt prompt;
        RecordingShell shell;
        // the disk fills up half-way through the file
        TestEnv::writeWithFileSizeLimit(200, [&] {
            preview.Button7Click();
            return true;
        });
        // The message names the report's path twice: first for the export that failed, then with
        // the system's reason.
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Nie udało się zapisać raportu do pliku [") + path
                                              + QStringLiteral("].\n\nNie można zapisać pliku [") + path
                                              + QStringLiteral("]: Plik przekroczył największy dozwolony rozmiar")});
        EXPECT_TRUE(shell.opened().isEmpty());
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        // The old text must be whole, so the export may not truncate or overwrite the file before
        // the new one is complete.
        EXPECT_EQ(older.readAll(), QByteArray("starszy raport"));
    }
}

// A statistics report of thousands of rows: the window draws the page it shows and no other,
// goes to the last page, and "Drukuj" prints every page.
TEST_F(PreviewTest, ALongReportDrawsOnlyThePagesShownAndPrintsThemAll)
{
    REQUIRE_TOOL("pdfinfo");
    PrinterFile = Folder() + QStringLiteral("wszystko.pdf");
    // The groups keep plain pointers to the rows. Holding each row through a unique_ptr keeps its
    // address fixed while the vector grows, and the rows must outlive the groups.
    std::vector<std::unique_ptr<TObStat>> rows;
    TReportGroupList groups;
    for (int g = 0; g < 4000; ++g) {
        rows.push_back(std::make_unique<TObStat>());
        rows.back()->ObjectCount = g;
        groups.push_back({QStringLiteral("Grupa %1").arg(g), rows.back().get()});
    }
    RaportStatystyka request;
    request.AddStatColumn(QStringLiteral("LP"), -1);
    request.AddStatColumn(QStringLiteral("Nazwa"), 1);
    request.AddStatColumn(QStringLiteral("Liczba wpisów"), 2);
    Builder().BuildStatisticsReport(request, groups);
    ASSERT_TRUE(Builder().RVPrint1.FormatPages());
    const int pages = Builder().RVPrint1.PageCount();
    // Only with many pages does a limit of a few drawn pages say anything.
    ASSERT_GT(pages, 50);
    TfrmPreview &preview = *Builder().Preview();
    preview.SourceDocument = Builder().RichViewEdit1.get();
    preview.SetRVPrint(&Builder().RVPrint1);
    preview.Button1Click();
    preview.show();
    // Grabbing the viewport paints it at once, without waiting for the event loop, so the count of
    // drawn pages is up to date.
    preview.rvpp->viewport()->grab();
    EXPECT_GE(preview.rvpp->PagesDrawn(), 1);
    EXPECT_LE(preview.rvpp->PagesDrawn(), 2);
    preview.Button4Click();
    preview.rvpp->viewport()->grab();
    EXPECT_EQ(preview.CurrentPage(), pages);
    EXPECT_EQ(preview.PageLabel(), QStringLiteral("%1 z %1").arg(pages));
    // The count runs on from the first grab: at most two pages there and two more at the end, with
    // none of those skipped in between.
    EXPECT_LE(preview.rvpp->PagesDrawn(), 4);
    // scrolled by the user half way down: the page in the middle of the window is the current one
    preview.rvpp->verticalScrollBar()->setValue(preview.rvpp->verticalScrollBar()->maximum() / 2);
    // Two pages of slack, since half of the scroll range does not fall exactly on the middle page.
    EXPECT_NEAR(preview.CurrentPage(), pages / 2, 2);
    preview.Button5Click();
    // Printing does not depend on what was drawn on screen: the file has the full number of pages.
    EXPECT_EQ(ReportFiles::PdfPages(PrinterFile), pages);
    preview.hide();
}
