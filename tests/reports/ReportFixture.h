#pragma once
// What the report tests share: a fresh catalogue with one module, temporary report and media
// folders, a builder whose printer is a PDF file or none (never a real printer), readers of the
// built document and of the files written.

#include <gtest/gtest.h>

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/PreviewFrm.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/RaportStatystyka.h"
#include "reports/RuledTable.h"
#include "support/PictureFiles.h"
#include "widgets/SharedDialogs.h"

#include <QPrinter>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>
#include <memory>

// A test that needs an outside tool (pdfinfo, soffice, ...) skips without it, but fails under
// CI=true, where every tool must be installed.
#define REQUIRE_TOOL(tool)                                                                                             \
    do {                                                                                                               \
        if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty()) {                                          \
            if (qgetenv("CI") == "true")                                                                               \
                FAIL() << tool << " is missing (scripts/install-deps installs it)";                                   \
            GTEST_SKIP() << tool << " is missing (scripts/install-deps installs it)";                                 \
        }                                                                                                              \
    } while (false)

namespace ReportFiles {
// Runs a tool and returns what it printed; an empty text when it failed.
inline QString Run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPages(const QString &pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// "595 x 842" from pdfinfo's "Page size:" line.
inline QString PdfPageSize(const QString &pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Page size:"))) {
            const QStringList words = line.mid(10).simplified().split(QLatin1Char(' '));
            if (words.size() >= 3)
                return QString::number(qRound(words[0].toDouble())) + QStringLiteral(" x ")
                       + QString::number(qRound(words[2].toDouble()));
        }
    }
    return QString();
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of one page (0: all pages) as pdftotext -bbox gives them (points, from the top left).
inline QList<Word> PdfWords(const QString &pdf, int page = 0)
{
    QStringList arguments{QStringLiteral("-bbox")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    const QString html = Run(QStringLiteral("pdftotext"), arguments);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words << Word{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()};
    }
    return words;
}

inline QString PdfText(const QString &pdf, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << QStringLiteral("-layout") << pdf << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), arguments);
}
} // namespace ReportFiles

class ReportTest : public ::testing::Test {
protected:
    static constexpr int Kraj = 1001;  // TEXT
    static constexpr int Uwagi = 1002; // TEXT
    static constexpr int Cena = 1003;  // PRICE

    void SetUp() override
    {
        ResetCoreGlobals();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QLatin1Char('/');
        gReportsFolder = m_folder;
        gMultimediaFolder = m_folder + QStringLiteral("media/");
        gEditionTitle = QStringLiteral("Trovanta QW");
        gProductSiteUrl = QStringLiteral("https://www.trovanta.example/");
        gMarginL = gMarginR = 15;
        gMarginT = gMarginB = 20;
        m_choosePrinter = TFormCreateWydruk::ChooseInstalledPrinter;
        m_printerSetup = TFormCreateWydruk::PrinterSetupDialog1;
        m_saveDialog = TfrmPreview::SaveDialog1;
        TFormCreateWydruk::ChooseInstalledPrinter = [this](QPrinter &printer) {
            if (PrinterFile.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(PrinterFile);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            return true;
        };
        TFormCreateWydruk::PrinterSetupDialog1 = [this](QPrinter &) { return ++SetupCalls > 0; };
        Module = AddModule(QStringLiteral("MON"));
    }

    void TearDown() override
    {
        m_builder.reset();
        TFormCreateWydruk::ChooseInstalledPrinter = m_choosePrinter;
        TFormCreateWydruk::PrinterSetupDialog1 = m_printerSetup;
        TfrmPreview::SaveDialog1 = m_saveDialog;
    }

    // Made at the first use, so a test can choose its printer first.
    TFormCreateWydruk &Builder()
    {
        if (!m_builder) {
            m_builder = std::make_unique<TFormCreateWydruk>();
            m_builder->SetPreviewProgramName();
        }
        return *m_builder;
    }

    static KWModulItem *AddModule(const QString &code)
    {
        auto module = std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"), code);
        module->CreateDefaultAttributes(true);
        module->AddAttr(std::make_unique<TOpisAtr>(Kraj, "TEXT", "", QStringLiteral("Kraj"), "", 1));
        module->AddAttr(std::make_unique<TOpisAtr>(Uwagi, "TEXT", "", QStringLiteral("Uwagi"), "", 1));
        module->AddAttr(std::make_unique<TOpisAtr>(Cena, "PRICE", "", QStringLiteral("Cena"), "", 1));
        return gCatalogue->AddModule(std::move(module));
    }

    static TObiektSK *AddObject(const QString &name, const QString &code = QStringLiteral("MON"))
    {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->KOD = code;
        object->SetID(gCatalogue->Objects->NextID(), true);
        object->SetValue(1, name, true, 0);
        TObiektSK *raw = object.get();
        gCatalogue->Objects->Add(std::move(object));
        return raw;
    }

    // A picture in the media folder, stored as "#name".
    QString AddPicture(TObiektSK *object, const QString &name, int width, int height, const QColor &colour)
    {
        PictureFiles::write(gMultimediaFolder + name, width, height, colour);
        object->Pictures.push_back(TPlikM{QStringLiteral("#") + name, name, QStringLiteral("1")});
        return gMultimediaFolder + name;
    }

    // The request a test starts from: the given attributes as items, no options.
    static RaportStatystyka Request(const std::vector<int> &attributes)
    {
        RaportStatystyka request;
        request.TitleAttributeId = 1;
        for (int id : attributes) {
            const TOpisAtr *attribute = gCatalogue->FindAttr(QStringLiteral("MON"), id);
            request.AddItem(attribute ? attribute->DisplayName() : QString::number(id), id, 100);
        }
        return request;
    }

    void Build(const RaportStatystyka &request, const std::vector<int> &ids)
    {
        TObStat row;
        for (int id : ids)
            row.AddID(id);
        Builder().BuildDetailReport(nullptr, request, {{QString(), &row}}, false);
    }

    QTextDocument &Document() { return *Builder().RichViewEdit1; }

    // Every table of the document carrying the item name, nested ones included, in order.
    QList<QTextTable *> Tables(const QString &itemName)
    {
        QList<QTextTable *> found;
        std::function<void(QTextFrame *)> walk = [&](QTextFrame *frame) {
            for (QTextFrame *child : frame->childFrames()) {
                auto *table = qobject_cast<QTextTable *>(child);
                if (table && table->format().property(ReportProperty::ItemName).toString() == itemName)
                    found.append(table);
                walk(child);
            }
        };
        walk(Document().rootFrame());
        return found;
    }

    // The text of a cell, its paragraphs joined by "\n" (nested tables left out).
    static QString CellText(QTextTable *table, int row, int column)
    {
        QStringList lines;
        const QTextTableCell cell = table->cellAt(row, column);
        for (auto it = cell.begin(); !it.atEnd(); ++it)
            if (!it.currentFrame() && it.currentBlock().isValid())
                lines << it.currentBlock().text().remove(QChar::ObjectReplacementCharacter);
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        return lines.join(QLatin1Char('\n'));
    }

public:
    static QString CellTextOf(QTextTable *table, int row, int column) { return CellText(table, row, column); }
    // A cell of a list or statistics table, its lines joined by "\n".
    static QString CellTextOf(const TRuledTable *table, int row, int column)
    {
        return table->Cell(row, column).replace(QChar::LineSeparator, QLatin1Char('\n'));
    }

    // The list and statistics tables of the document carrying the item name, in order (the
    // document keeps them).
    QList<const TRuledTable *> RuledTables(const QString &itemName)
    {
        QList<const TRuledTable *> found;
        for (const auto &table : RuledTablesOf(Document()))
            if (table->ItemName == itemName)
                found.append(table.get());
        return found;
    }

protected:

    // The pictures of a cell: their sizes in document pixels.
    static QList<QSize> CellPictures(QTextTable *table, int row, int column)
    {
        QList<QSize> sizes;
        const QTextTableCell cell = table->cellAt(row, column);
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            if (it.currentFrame())
                continue;
            for (auto fragment = it.currentBlock().begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                if (format.isImageFormat())
                    sizes << QSize(qRound(format.toImageFormat().width()), qRound(format.toImageFormat().height()));
            }
        }
        return sizes;
    }

    // The paragraphs outside tables: "paragraph style|text".
    QStringList Paragraphs()
    {
        QStringList lines;
        for (auto it = Document().rootFrame()->begin(); !it.atEnd(); ++it) {
            if (it.currentFrame() || !it.currentBlock().isValid())
                continue;
            const QTextBlock block = it.currentBlock();
            lines << QString::number(block.blockFormat().property(ReportProperty::ParaStyle).toInt()) + QLatin1Char('|')
                         + block.text();
        }
        return lines;
    }

    QString Folder() const { return m_folder; }

    KWModulItem *Module = nullptr;
    QString PrinterFile; // the printer prints into this PDF file; empty: no printer installed
    bool Landscape = false;
    int SetupCalls = 0;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<TFormCreateWydruk> m_builder;
    std::function<bool(QPrinter &)> m_choosePrinter;
    std::function<bool(QPrinter &)> m_printerSetup;
    std::function<QString(QWidget *)> m_saveDialog;
};

// The report dialogs' tests: a settings folder for the attribute sets, the shared small dialogs
// and the set editor made as the program makes them, the builder as the program's builder.
class ReportFormsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        gDataSettingsFolder = Folder() + QStringLiteral("Ustawienia/");
        QDir().mkpath(gDataSettingsFolder);
        CreateSharedDialogs();
        FormCreateWydruk = &Builder();
        Editor = std::make_unique<TFormEdycjaZestawu>();
        FormEdycjaZestawu = Editor.get();
    }
    void TearDown() override
    {
        FormEdycjaZestawu = nullptr;
        Editor.reset();
        FormCreateWydruk = nullptr;
        DestroySharedDialogs();
        ReportTest::TearDown();
    }

    std::unique_ptr<TFormEdycjaZestawu> Editor;
};
