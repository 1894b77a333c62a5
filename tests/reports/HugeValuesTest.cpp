// A value of megabytes in a detail report (a foreign or hand-edited catalogue): the title and every
// one-line place show its beginning, as everywhere else; a long memo prints whole, the values after
// it still after it, and its pages are laid out as they are wanted, so the preview shows the first
// page before the rest is paged under its progress, which can stop it.
#include "ReportFixture.h"

#include "core/ShownText.h"
#include "reports/ReportProgress.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

namespace {

constexpr int Opis = 3; // MEMO

void ExpectCutBeginning(const QString &shown, const QString &value, const char *what)
{
    EXPECT_LE(shown.size(), kShownLineLimit) << what;
    EXPECT_TRUE(shown.endsWith(QChar(kShownTextCutMark))) << what;
    EXPECT_TRUE(value.startsWith(shown.chopped(1))) << what;
}

// Lines of a memo, numbered, to about the given number of characters.
QString MemoOf(qsizetype size)
{
    QString memo;
    for (int line = 1; memo.size() < size; ++line)
        memo += QStringLiteral("Linia %1 opisu monety z kolekcji, spisana ręcznie.\n").arg(line);
    memo.chop(1);
    return memo;
}

} // namespace

class HugeValuesTest : public ReportTest {
protected:
    // The blocks between two positions of the document outside tables, in order.
    QStringList ParagraphsBetween(int from, int to)
    {
        QStringList texts;
        for (auto it = Document().rootFrame()->begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            if (it.currentFrame() || !block.isValid() || block.position() < from || block.position() > to)
                continue;
            texts << block.text();
        }
        return texts;
    }
};

TEST_F(HugeValuesTest, TheTitleAndEveryOneLinePlaceShowAHugeValuesBeginning)
{
    const QString name = QStringLiteral("Zegarek kieszonkowy dziadka ").repeated(50 * 1024 * 1024 / 28 + 1);
    const QString country = QStringLiteral("Rzeczpospolita Obojga Narodów ").repeated(40000);
    const QString document = QStringLiteral("Umowa kupna ").repeated(100000);
    TObiektSK *object = AddObject(name);
    object->SetValue(Kraj, country, true, 0);
    object->SetValue(Uwagi, QStringLiteral("rzadka"), true, 0);
    object->Documents.push_back(TPlikM{QStringLiteral("/nie/ma/umowy.pdf"), document, QStringLiteral("1")});
    RaportStatystyka request = Request({Kraj, Uwagi});
    request.ListDocuments = true;
    Build(request, {object->ID});

    const QStringList paragraphs = Paragraphs();
    ASSERT_FALSE(paragraphs.isEmpty());
    ASSERT_TRUE(paragraphs[0].startsWith(QStringLiteral("2|")));
    ExpectCutBeginning(paragraphs[0].mid(2), name, "the title");
    const auto tables = Tables(QStringLiteral("ss"));
    ASSERT_EQ(tables.size(), 1);
    ExpectCutBeginning(CellText(tables[0], 0, 1), country, "a one-line value");
    EXPECT_EQ(CellText(tables[0], 1, 1), QStringLiteral("rzadka"));
    const QString line = paragraphs.filter(QStringLiteral("1) ")).value(0);
    ExpectCutBeginning(line.mid(line.indexOf(QStringLiteral("1) ")) + 3).section(QStringLiteral("  ["), 0, 0), document,
                       "a document's name");
    // nothing of megabytes to lay out: one page
    EXPECT_LT(Document().characterCount(), 10000);
    ASSERT_TRUE(Builder().RVPrint1.FormatPages());
    EXPECT_EQ(Builder().RVPrint1.PageCount(), 1);
}

TEST_F(HugeValuesTest, ALongMemoPrintsWholeAndTheValuesAfterItFollowIt)
{
    const QString memo = MemoOf(300000);
    TObiektSK *object = AddObject(QStringLiteral("Talar"));
    object->SetValue(Opis, memo, true, 0);
    object->SetValue(Kraj, QStringLiteral("Polska"), true, 0);
    object->SetValue(Uwagi, QStringLiteral("rzadki"), true, 0);
    AddPicture(object, QStringLiteral("awers.png"), 400, 300, Qt::red);
    const int T = 680 * 95 / 100;
    // the tables stand in the middle of the page; a cell's text 3 pixels within its edge
    const int inset = (680 - T) / 2 + 3;
    struct Case {
        const char *what;
        std::vector<int> attributes;
        bool twoColumns;
        int layout;      // of the main picture
        int memoRow;     // of the first table
        QString next;    // the label that follows the memo, in a table of its own
        int valueLeft;   // where the memo's value column starts in its table
    };
    const Case cases[] = {
        {"one column", {Opis, Kraj}, false, 0, 0, QStringLiteral("Kraj:"), int(T * 0.4)},
        {"two columns", {Opis, Kraj}, true, 0, 0, QStringLiteral("Kraj:"), int(T * 0.35 * 0.5)},
        {"two columns, a row of its own", {Kraj, Opis, Uwagi}, true, 0, 1, QStringLiteral("Uwagi:"),
         int(T * 0.35 * 0.5)},
        {"the picture at the left", {Opis, Kraj}, false, 1, 0, QStringLiteral("Kraj:"), 150 + 150},
    };
    for (const Case &c : cases) {
        RaportStatystyka request = Request(c.attributes);
        request.TwoColumns = c.twoColumns;
        request.MainPictureLayout = c.layout;
        Build(request, {object->ID});
        const QString tableName = c.layout == 1 ? QStringLiteral("podtabela") : QStringLiteral("ss");
        const auto tables = Tables(tableName);
        ASSERT_EQ(tables.size(), 2) << c.what;
        ASSERT_EQ(tables[0]->rows(), c.memoRow + 1) << c.what;
        EXPECT_EQ(CellText(tables[0], c.memoRow, 0), QStringLiteral("Opis:")) << c.what;
        EXPECT_EQ(CellText(tables[1], 0, 0), c.next) << c.what;
        // the memo: its first piece in its cell, the rest after the table, before the next one
        const int after = c.layout == 1 ? Tables(QStringLiteral("ss")).value(0)->lastPosition() : tables[0]->lastPosition();
        const QStringList pieces = ParagraphsBetween(after, tables[1]->firstPosition());
        ASSERT_GT(pieces.size(), 10) << c.what;
        const QString printed = CellText(tables[0], c.memoRow, 1) + QLatin1Char('\n')
                                + pieces.join(QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
        EXPECT_TRUE(printed == memo) << c.what << ": " << printed.size() << " of " << memo.size();
        // in the value column, as the cell above, as far as the table reaches
        const QTextBlock rest = Document().findBlock(after + 1);
        EXPECT_EQ(rest.blockFormat().leftMargin(), inset + c.valueLeft) << c.what;
        EXPECT_EQ(rest.blockFormat().rightMargin(), inset) << c.what;
        EXPECT_EQ(rest.blockFormat().property(ReportProperty::ParaStyle).toInt(), 13) << c.what;
    }
}

TEST_F(HugeValuesTest, TheFirstPageIsLaidOutBeforeTheRest)
{
    TObiektSK *object = AddObject(QStringLiteral("Talar"));
    object->SetValue(Opis, MemoOf(300000), true, 0);
    Build(Request({Opis}), {object->ID});
    TReportPrint &print = Builder().RVPrint1;
    std::vector<int> footerCounts;
    print.PagePrepaint = [&](QPainter &, int, int count, const QRectF &) { footerCounts.push_back(count); };

    ASSERT_TRUE(print.FormatFirstPage());
    EXPECT_FALSE(print.PagesComplete());
    EXPECT_EQ(print.PageCount(), 1);
    QImage page(print.PaperPx().toSize(), QImage::Format_RGB32);
    {
        QPainter painter(&page);
        print.DrawPage(painter, 1);
    }
    ASSERT_TRUE(print.CompletePages());
    EXPECT_TRUE(print.PagesComplete());
    const int pages = print.PageCount();
    EXPECT_GT(pages, 30);
    {
        QPainter painter(&page);
        print.DrawPage(painter, 1);
    }
    // the count is told only once it is known
    EXPECT_EQ(footerCounts, (std::vector<int>{-1, pages}));
    // the same as paging it all at once
    ASSERT_TRUE(print.FormatPages());
    EXPECT_EQ(print.PageCount(), pages);
}

TEST_F(HugeValuesTest, ThePreviewPagesTheRestUnderItsProgressWhichStopsIt)
{
    TObiektSK *object = AddObject(QStringLiteral("Talar"));
    object->SetValue(Opis, MemoOf(300000), true, 0);
    Build(Request({Opis}), {object->ID});
    TfrmPreview &preview = *Builder().Preview();
    TReportProgress::ShowAfterMs = 0;
    for (const bool stop : {false, true}) {
        QString labelUnderProgress;
        bool previewUnderProgress = false;
        TReportProgress::Shown = [&](QWidget *window) {
            previewUnderProgress = preview.isVisible();
            labelUnderProgress = preview.PageLabel();
            if (stop)
                window->findChild<QPushButton *>(QStringLiteral("Przerwij"))->click();
        };
        // once all is paged the preview is the user's again
        QString labelAfter;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() == &preview && Builder().RVPrint1.PagesComplete()) {
                labelAfter = preview.PageLabel();
                preview.reject();
            }
        });
        look.start(20);
        Builder().ShowPreview(100);
        look.stop();
        EXPECT_TRUE(previewUnderProgress) << stop;
        EXPECT_EQ(labelUnderProgress, QStringLiteral("1 z …")) << stop;
        EXPECT_FALSE(preview.isVisible()) << stop;
        EXPECT_FALSE(Builder().RebuildRequested) << stop;
        if (stop) {
            EXPECT_TRUE(labelAfter.isEmpty()) << "the preview closes with the progress";
        } else {
            EXPECT_EQ(labelAfter, QStringLiteral("1 z %1").arg(Builder().RVPrint1.PageCount()));
            EXPECT_GT(Builder().RVPrint1.PageCount(), 30);
        }
    }
    TReportProgress::ShowAfterMs = 500;
    TReportProgress::Shown = nullptr;
}
