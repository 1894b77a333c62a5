// The builder frame: styles, page set-up, the preview hand-over and its rebuild loop.
#include "ReportFixture.h"
#include "support/ModalScript.h"
#include "support/ScriptedPrompt.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// Checks the parts of the report builder that exist around the report's contents: the style
// tables, the page width and the showing of the preview. The style test compares two tables entry
// by entry, position included, because a style's position is also its number in the formats. The
// width test puts the margin globals through ApplyMargins and reads PrintableWidth. The last two
// tests drive the protocol between caller and builder: the caller sets RebuildRequested, builds
// and calls ShowPreview, and repeats for as long as the flag is still set when ShowPreview
// returns.
TEST_F(ReportTest, StyleSheetHasTheThirteenTextAndFifteenParagraphStyles)
{
    const TReportStyles styles;
    struct Text {
        const char *name;
        const char *font;
        qreal points;
        bool bold, italic, underline;
        QColor colour;
    };
    // The order matters: each row is compared with the style at the same position, so inserting a
    // style in the middle shifts all later ones. An empty colour at the end of a row stands for a
    // style without a colour of its own.
    const Text texts[] = {
        {"Normal text", "Tahoma", 10, false, false, false, {}},
        {"Nazwa", "Tahoma", 10, true, false, false, {}},
        {"naglowek", "Tahoma", 11, true, false, true, {}},
        {"stopka", "Tahoma", 8, false, false, false, {}},
        {"naglowek_bold", "Tahoma", 11, true, false, false, {}},
        {"Heading", "Arial", 10, true, false, false, QColor(0, 0, 255)},
        {"Subheading", "Arial", 10, true, false, false, QColor(0, 0, 128)},
        {"Keywords", "Arial", 10, false, true, false, QColor(128, 0, 0)},
        {"Jump 1", "Arial", 10, false, false, true, QColor(0, 128, 0)},
        {"Jump 2", "Arial", 10, false, false, true, QColor(0, 128, 0)},
        {"NormalBold", "Tahoma", 10, true, false, false, {}},
        {"RaportTwoColLabel", "Tahoma", 9, true, false, false, {}},
        {"RaportTwoColValue", "Tahoma", 9, false, false, false, {}},
    };
    // The loop below indexes both lists with the same i, so a difference in length has to end the
    // test here.
    ASSERT_EQ(styles.TextStyles.size(), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) {
        const Text &t = texts[i];
        const QTextCharFormat &f = styles.TextStyles[i].Format;
        EXPECT_EQ(styles.TextStyles[i].Name, QString::fromUtf8(t.name)) << i;
        // The value(0) yields an empty string for a style without a family, so the comparison
        // fails instead of reading past the list.
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), QString::fromUtf8(t.font)) << i;
        EXPECT_EQ(f.fontPointSize(), t.points) << i;
        EXPECT_EQ(f.fontWeight() >= QFont::Bold, t.bold) << i;
        EXPECT_EQ(f.fontItalic(), t.italic) << i;
        EXPECT_EQ(f.fontUnderline(), t.underline) << i;
        // A default QColor is invalid, so a style without a colour must carry no foreground brush
        // at all; an explicit black would fail here.
        EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush), t.colour.isValid()) << i;
        if (t.colour.isValid()) {
            EXPECT_EQ(f.foreground().color(), t.colour) << i;
        }
        // The format carries its own position in the list, which is how a style can be recognised
        // again from text in a document.
        EXPECT_EQ(f.property(ReportProperty::TextStyle).toInt(), int(i));
    }
    // Position 8 is "Jump 1".
    EXPECT_TRUE(styles.TextStyles[8].Format.isAnchor());

    struct Para {
        const char *name;
        Qt::Alignment alignment;
        qreal before, after, indent;
    };
    // These positions are the numbers found in ReportProperty::ParaStyle: 13 is "TableLeft" and 14
    // is "TableRight", for example.
    const Para paras[] = {
        {"Paragraph Style", Qt::AlignLeft, 0, 0, 0},  {"Centered", Qt::AlignHCenter, 0, 0, 0},
        {"Left", Qt::AlignLeft, 4, 0, 0},             {"Right", Qt::AlignRight, 4, 0, 0},
        {"Srodek", Qt::AlignJustify, 10, 0, 10},      {"Stopka", Qt::AlignLeft, 20, 0, 0},
        {"LEFT_NAGLOWEK", Qt::AlignLeft, 10, 3, 0},   {"LEFT BEZ OBNIZENIA", Qt::AlignLeft, 0, 0, 0},
        {"RIGHT_BEZOBNIZENIA", Qt::AlignRight, 0, 0, 0}, {"LEFT_OBNIZENIE_TYTUL", Qt::AlignLeft, 20, 10, 0},
        {"LEFT_PRZESUNIECIE", Qt::AlignLeft, 0, 0, 50}, {"LEFT_SHOW_ATR_MEMO", Qt::AlignLeft, 3, 3, 25},
        {"LEFT_SHOW_ATR_NAME", Qt::AlignLeft, 7, 5, 0}, {"TableLeft", Qt::AlignLeft, 0, 0, 0},
        {"TableRight", Qt::AlignRight, 0, 0, 0},
    };
    ASSERT_EQ(styles.ParaStyles.size(), std::size(paras));
    for (size_t i = 0; i < std::size(paras); ++i) {
        const QTextBlockFormat &f = styles.ParaStyles[i].Format;
        EXPECT_EQ(styles.ParaStyles[i].Name, QString::fromUtf8(paras[i].name)) << i;
        // The mask drops the vertical alignment bits, which would otherwise spoil the equality.
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, paras[i].alignment) << i;
        EXPECT_EQ(f.topMargin(), paras[i].before) << i;
        EXPECT_EQ(f.bottomMargin(), paras[i].after) << i;
        EXPECT_EQ(f.leftMargin(), paras[i].indent) << i;
    }
    // Position 12 is "LEFT_SHOW_ATR_NAME", whose lines must not be broken.
    EXPECT_TRUE(styles.ParaStyles[12].Format.nonBreakableLines());
}

TEST_F(ReportTest, PrintableWidthIsThePaperLessTheSideMarginsAt96Dpi)
{
    struct Case {
        bool landscape;
        int left, right;
        int width;
    };
    // A4 is 210 by 297 mm. Portrait with 15 + 15 leaves 180 mm, and 180 / 25.4 * 96 = 680.3, so
    // 680; landscape leaves 267 mm, so 1009. The third case gives 604.7 and expects 605, so the
    // result is rounded, not cut. The last one has the same sum of margins as the first and so the
    // same width.
    const Case cases[] = {{false, 15, 15, 680}, {true, 15, 15, 1009}, {false, 25, 25, 605}, {false, 0, 30, 680}};
    for (const Case &c : cases) {
        PrinterFile = Folder() + QStringLiteral("drukarka.pdf");
        Landscape = c.landscape;
        // The printer file and the orientation are in place before the builder is constructed; the
        // margins are set afterwards and handed over by ApplyMargins.
        TFormCreateWydruk builder;
        gMarginL = c.left;
        gMarginR = c.right;
        builder.ApplyMargins();
        EXPECT_EQ(builder.PrintableWidth(), c.width) << c.landscape << " " << c.left << "/" << c.right;
    }
    // no printer installed: an A4 portrait page measures the same
    PrinterFile.clear();
    // Landscape is still false from the last case of the loop, so this is the portrait page.
    TFormCreateWydruk builder;
    gMarginL = gMarginR = 15;
    builder.ApplyMargins();
    EXPECT_EQ(builder.PrintableWidth(), 680);
}

TEST_F(ReportTest, AnEmptyReportShowsNothingAndAsksForNoRebuild)
{
    Build(Request({}), {});
    ASSERT_TRUE(Document().isEmpty());
    // Should a preview appear after all, the script records the failure and closes it, so that the
    // modal dialog does not block the test run.
    ModalScript never([](QDialog *dialog) {
        ADD_FAILURE() << "a preview was shown";
        dialog->reject();
    }, 300);
    // Set on purpose, so that the false expected below proves that ShowPreview cleared it. A
    // caller looping on this flag would never end on an empty report otherwise.
    Builder().RebuildRequested = true;
    Builder().ShowPreview(100);
    EXPECT_FALSE(Builder().RebuildRequested);
    EXPECT_FALSE(never.ran());
}

TEST_F(ReportTest, PrinterSetUpInThePreviewBuildsAndShowsOnceMore)
{
    AddObject(QStringLiteral("Dukat"));
    // Both answers of the printer dialog must lead to the same counts: confirmed or cancelled, the
    // report is built and shown once more.
    for (const bool setupConfirmed : {true, false}) {
        SetupCalls = 0;
        // Replacing this callback lets the test count the calls and choose the answer without a
        // real printer dialog.
        TFormCreateWydruk::PrinterSetupDialog1 = [this, setupConfirmed](QPrinter &) {
            ++SetupCalls;
            return setupConfirmed;
        };
        int builds = 0;
        int showings = 0;
        QStringList labels;
        // the first showing: "Drukarka"; the second: closed
        auto firstShowing = std::make_unique<ModalScript>([&](QDialog *dialog) {
            ++showings;
            labels << dialog->findChild<QLabel *>(QStringLiteral("Label1"))->text();
            dialog->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
        });
        std::unique_ptr<ModalScript> secondShowing;
        Builder().RebuildRequested = true;
        while (Builder().RebuildRequested) {
            ++builds;
            Build(Request({Kraj}), {100001});
            if (builds == 2) {
                // Created only on the second pass; made earlier, it could act on the first
                // showing.
                secondShowing = std::make_unique<ModalScript>([&](QDialog *dialog) {
                    ++showings;
                    // The request made in the first showing must not survive into the second, or
                    // the preview would keep coming back.
                    EXPECT_FALSE(Builder().Preview()->PrinterSetupRequested);
                    dialog->reject();
                });
            }
            Builder().ShowPreview(100);
            // Stops the test if the flag never clears, which would otherwise loop for ever.
            ASSERT_LE(builds, 3);
        }
        EXPECT_EQ(builds, 2);
        EXPECT_EQ(showings, 2);
        EXPECT_EQ(SetupCalls, 1);
        // Only the first showing adds its label, hence one entry although there were two showings.
        EXPECT_EQ(labels, QStringList{QStringLiteral("1 z 1")});
    }
}
