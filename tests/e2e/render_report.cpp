// Builds the detail report of every object of a data root's catalogue, in store order, with all
// attributes and the default detail options, and writes raport.pdf (through the preview's PDF
// export), raport.rtf and raport.doc into the output folder; prints the number of pages.
// With --preview the real print preview shows the report first.
//   render_report <data root> <out folder> [--preview]
#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "platform/SafeFile.h"
#include "platform/widgets/MessageBoxPrompt.h"
#include "reports/PreviewFrm.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/RtfWriter.h"
#include "reports/RaportListaObiektow.h"

#include <QApplication>
#include <QDir>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

// Loads a data root's catalogue into the shared gCatalogue, gathers its object ids into a single
// group and has one report builder lay them out. The page count, the PDF and the RTF bytes are all
// taken from that one built report, so they describe the same content. The folders, title and
// margins are globals set after CoreStartup and before the build. The builder lives in an inner
// block and is gone before CoreShutdown runs. The exit code is 2 for wrong arguments and 1 for an
// unreadable catalogue or a failed write.
int main(int argc, char **argv)
{
    const bool preview = argc == 4 && std::strcmp(argv[3], "--preview") == 0;
    if (argc != 3 && !preview) {
        std::fprintf(stderr, "usage: render_report <data root> <out folder> [--preview]\n");
        return 2;
    }
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept, and a preview needs a real screen.
    if (!preview && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SafeFile::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    MessageBoxPrompt prompt;
    Prompt::install(&prompt);

    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    QDir().mkpath(out);
    CoreStartup();
    gMultimediaFolder = root + QStringLiteral("BazaDanych/Multimedia/");
    gReportsFolder = out;
    gEditionTitle = QStringLiteral("Trovanta");
    gProductSiteUrl = QStringLiteral("https://www.trovanta.example/");
    gMarginL = 15;
    gMarginR = 15;
    gMarginT = 20;
    gMarginB = 20;
    TDM dataModule;
    if (dataModule.LoadDatabase(root + QStringLiteral("BazaDanych/baza.xml"), *gCatalogue->Objects, false) != 1) {
        std::fprintf(stderr, "render_report: the catalogue cannot be read\n");
        return 1;
    }

    int pages = 0;
    bool written = false;
    {
        TFormCreateWydruk builder;
        FormCreateWydruk = &builder;
        builder.SetPreviewProgramName();
        TObStat row;
        for (const auto &object : gCatalogue->Objects->Items)
            row.AddID(object->ID);
        // The group holds the address of row, not a copy, so row has to stay alive through each
        // build below.
        const TReportGroupList groups{{QString(), &row}};
        RaportStatystyka request;
        request.Reset();
        ApplyDetailOptions(TDetailReportOptions(), request);
        request.AllAttributes = true;
        request.TitleAttributeId = 1;
        request.Title = QStringLiteral("Raport szczegółowy");
        builder.ReportTitle = request.Title;

        // Set by hand so that the loop is entered at all; it ends after a pass that leaves the
        // flag false.
        builder.RebuildRequested = true;
        if (preview) {
            while (builder.RebuildRequested) {
                builder.BuildDetailReport(nullptr, request, groups, false);
                builder.ShowPreview(100);
            }
        } else {
            builder.BuildDetailReport(nullptr, request, groups, false);
        }
        builder.RVPrint1.FormatPages();
        pages = builder.RVPrint1.PageCount();
        written = builder.ExportDetailReportToPdf(out + QStringLiteral("raport.pdf"), false);
        const QByteArray rtf = RtfWriter::Write(*builder.RichViewEdit1, &builder.RVPrint1);
        // The write stands to the left of && so that it is tried even after an earlier failure;
        // written stays true only if all three files succeed.
        written = SafeFile::WriteAll(out + QStringLiteral("raport.rtf"), rtf) && written;
        // The .doc file gets the same RTF bytes under another extension.
        written = SafeFile::WriteAll(out + QStringLiteral("raport.doc"), rtf) && written;
        // The global points at a local object and would dangle once this block ends.
        FormCreateWydruk = nullptr;
    }
    CoreShutdown();
    if (!written) {
        std::fprintf(stderr, "render_report: the report files could not be written\n");
        return 1;
    }
    std::printf("%d\n", pages);
    return 0;
}
