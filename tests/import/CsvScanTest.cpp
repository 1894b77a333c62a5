// The CSV scanner, the header and the file's text, without a window.
#include <gtest/gtest.h>

#include "core/XmlSupport.h"
#include "import/CsvImport.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>

using CsvImport::HeaderColumns;
using CsvImport::ScanRecords;

namespace {

// The body text (after a header line) with ';' written for the separator, split as the file's
// lines are; the scan starts at line 2.
CsvImport::TScan Scan(QString body, QChar separator, int columns)
{
    // Test bodies are written once with semicolons and run with either separator. Semicolons
    // inside quotes are exchanged as well, so they keep testing a quoted separator.
    body.replace(QLatin1Char(';'), separator);
    // The 1 is the number of lines to pass over, here the header alone.
    return ScanRecords(XmlSupport::SplitLines(QStringLiteral("header\r\n") + body), 1, separator, columns);
}

// Applies the same exchange to the expected fields: abc;de is expected as abc,de when commas
// separate. The list is taken by value, so the caller's stays as it was.
QStringList Fields(QStringList fields, QChar separator)
{
    for (QString &field : fields)
        field.replace(QLatin1Char(';'), separator);
    return fields;
}

// The parameter is the separator; each TEST_P below runs once for every one of them.
class CsvScanTest : public ::testing::TestWithParam<char>
{
protected:
    QChar Separator() const { return QLatin1Char(GetParam()); }
};

} // namespace

TEST_P(CsvScanTest, FieldsOfOneRecord)
{
    // Each body holds one record. In ab"c;d"e the separator stands between quotes, so one column
    // holding abc;de is expected. Trimming also reaches blanks that stood inside the quotes, and a
    // bare line feed within a value comes out as a carriage return and line feed.
    const struct {
        const char *name;
        QString body;
        int columns;
        QStringList want;
    } cases[] = {
        {"doubled quote inside quotes", QStringLiteral("x;\"a\"\"b\";y\r\n"), 3, {"x", "a\"b", "y"}},
        {"quote inside a field opens quoting", QStringLiteral("ab\"c;d\"e\r\n"), 1, {"abc;de"}},
        {"quoted value over two lines", QStringLiteral("\"first\nsecond\";b;c\n"), 3, {"first\r\nsecond", "b", "c"}},
        {"blanks trimmed, also inside quotes", QStringLiteral("  \" a \" ; b ;c\r\n"), 3, {"a", "b", "c"}},
        {"control characters trimmed", QStringLiteral("\ta\x01;b;c\x02\r\n"), 3, {"a", "b", "c"}},
        {"empty fields kept", QStringLiteral(";;\r\n"), 3, {"", "", ""}},
        {"last line without a line end", QStringLiteral("a;b;c"), 3, {"a", "b", "c"}},
        {"quote at the very end closes", QStringLiteral("a;b;\"c\""), 3, {"a", "b", "c"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport::TScan scan = Scan(c.body, Separator(), c.columns);
        // An assertion, since the next check reads the first record.
        ASSERT_EQ(scan.Records.size(), 1u);
        EXPECT_EQ(scan.Records[0], Fields(c.want, Separator()));
        EXPECT_EQ(scan.Skipped, 0);
        EXPECT_FALSE(scan.EndsQuoted);
    }
}

TEST_P(CsvScanTest, LineEndsGiveTheSameRecords)
{
    const QString body = QStringLiteral("a;b;c\r\n\"d\r\ne\";f;g\r\nh;i;j\r\n");
    const CsvImport::TScan crlf = Scan(body, Separator(), 3);
    for (const QString &end : {QStringLiteral("\n"), QStringLiteral("\r")}) {
        // A fresh copy for each line end, as replace changes the text in place. The break inside
        // the quoted field is changed along with those between the records.
        QString other = body;
        other.replace(QStringLiteral("\r\n"), end);
        const CsvImport::TScan scan = Scan(other, Separator(), 3);
        EXPECT_EQ(scan.Records, crlf.Records);
        // Ended counts finished records, kept or skipped; here all three are kept.
        EXPECT_EQ(scan.Ended, 3);
    }
    ASSERT_EQ(crlf.Records.size(), 3u);
    EXPECT_EQ(crlf.Records[1][0], QStringLiteral("d\r\ne"));
}

TEST_P(CsvScanTest, BlankLinesAreNotReported)
{
    const CsvImport::TScan scan = Scan(QStringLiteral("a;b;c\r\n\r\n   \r\n\t\r\nd;e;f\r\n"), Separator(), 3);
    EXPECT_EQ(scan.Records.size(), 2u);
    EXPECT_EQ(scan.Blank, 3);
    EXPECT_EQ(scan.Skipped, 0);
    EXPECT_TRUE(scan.SkippedLines.isEmpty());
}

TEST_P(CsvScanTest, WrongFieldCountSkippedWithItsLine)
{
    // line 2 good, line 3 one too many, lines 4-5 one record over two lines with one too few
    const CsvImport::TScan scan =
        Scan(QStringLiteral("a;b;c\r\nd;e;f;g\r\n\"h\r\ni\";j\r\nk;l;m\r\n"), Separator(), 3);
    ASSERT_EQ(scan.Records.size(), 2u);
    EXPECT_EQ(scan.Records[1], (QStringList{"k", "l", "m"}));
    EXPECT_EQ(scan.Skipped, 2);
    // A record over several lines is reported by the line it starts on: 4, not 5.
    EXPECT_EQ(scan.SkippedLines, (QList<int>{3, 4}));
    // Two kept and two skipped records.
    EXPECT_EQ(scan.Ended, 4);
}

TEST_P(CsvScanTest, UnclosedQuoteNamesTheLineOfTheOpeningQuote)
{
    const CsvImport::TScan scan = Scan(QStringLiteral("a;b;c\r\nd;\"e;f\r\ng;h;i\r\n"), Separator(), 3);
    EXPECT_TRUE(scan.EndsQuoted);
    EXPECT_EQ(scan.OpenQuoteLine, 3);
    EXPECT_EQ(scan.Records.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Separators, CsvScanTest, ::testing::Values(';', ','),
                         [](const ::testing::TestParamInfo<char> &info) {
                             // Names of tests may hold only letters, digits and underscores, so
                             // the separator itself cannot serve as one.
                             return std::string(info.param == ';' ? "Semicolon" : "Comma");
                         });

TEST(CsvFileTest, EveryEncodingGivesTheSameText)
{
    // What all five files have to give, whatever their encoding. ReadLines is not told the
    // encoding, so it has to find it from the bytes, also where there is no byte order mark.
    const QStringList header{"Nazwa", "Średnica", "Miasto", "Waluta"};
    const std::vector<QStringList> records{{"Moneta", "27,5 mm", "Łódź", "zł"}, {"Żubr \"duży\"", "38", "Kraków", "zł"}};
    for (const char *name : {"polskie-utf8.csv", "polskie-utf8-bom.csv", "polskie-utf16le.csv",
                             "polskie-utf16be.csv", "polskie-cp1250.csv"}) {
        SCOPED_TRACE(name);
        QStringList lines;
        ASSERT_TRUE(CsvImport::ReadLines(TestEnv::fixture(QStringLiteral("csv/") + QLatin1String(name)), lines));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(HeaderColumns(lines.first(), QLatin1Char(';')), header);
        EXPECT_EQ(ScanRecords(lines, 1, QLatin1Char(';'), 4).Records, records);
        // the import's reading gives the same text
        std::vector<QString> pieces;
        ASSERT_TRUE(CsvImport::ReadTextPieces(TestEnv::fixture(QStringLiteral("csv/") + QLatin1String(name)), pieces));
        QString whole;
        for (const QString &piece : pieces)
            whole += piece;
        // The pieces are joined before splitting, so this compares the text as a whole and does
        // not depend on where it was cut.
        EXPECT_EQ(XmlSupport::SplitLines(whole), lines);
    }
}

// The scan of a text in pieces (scanned apart where a piece begins outside quotes) gives what the
// scan of its lines gives: records and their lines, counts, reported lines and an unclosed quote,
// wherever the header stands after blank lines and a spreadsheet's "sep=" line.
TEST(CsvFileTest, TextInPiecesScansAsItsLines)
{
    QString body;
    for (int i = 0; i < 7; ++i)
        body += QStringLiteral("a%1;b;c\r\n1;2\n").arg(i); // every second record skipped
    // Two blank lines, then a quoted value over three lines with doubled quotes in it, a lone
    // carriage return as a line end, and a record with two empty quoted fields. Some cuts made
    // below fall inside the quoted value.
    body += QStringLiteral("\r\n  \nx;\"wiersz\r\nw \"\"cudzysłowie\"\"\r\n\";z\rp;\"\";\"\"\n");
    for (int i = 0; i < 7; ++i)
        body += QStringLiteral("1;2;3;4\r\nd%1;e;f\n").arg(i);
    const QString unclosed = QStringLiteral("g;\"h\ni;j;k\n");
    // the header's own quotes, even an unclosed one, are no part of the records' quoting
    for (const QString &header : {QStringLiteral("h1;h2;h3"), QStringLiteral("h1;\"h2;h3"),
                                  QStringLiteral("\r\n \n\nh1;\"h2;h3"), QStringLiteral("sep=;\r\n\nh1;h2;\"h3")}) {
        // Three endings: a finished record, a quote that is never closed, and a last record
        // without a line end.
        for (const QString &rest : {body, body + unclosed, body + QStringLiteral("ostatni;bez;końca")}) {
            const QString text = header + QStringLiteral("\r\n") + rest;
            const QStringList lines = XmlSupport::SplitLines(text);
            // the file's own "sep=;" overrules the separator asked for
            const QChar asked = QLatin1Char(header.startsWith(QLatin1String("sep")) ? ',' : ';');
            const CsvImport::TTableStart table = CsvImport::FindTableStart(lines, asked);
            ASSERT_EQ(table.Separator, QLatin1Char(';'));
            ASSERT_EQ(table.Header, lines.at(table.HeaderLine - 1));
            // The scan by lines is the reference. HeaderLine counts from 1, so it is also the
            // number of lines to pass over before the records.
            const CsvImport::TScan expected =
                ScanRecords(lines, table.HeaderLine, table.Separator, int(table.Columns.size()));
            // cut after every line feed, then in fewer pieces
            for (const int every : {1, 3, 100}) {
                SCOPED_TRACE(every);
                // Starts with one empty piece so that back() is valid for the first character.
                std::vector<QString> pieces{QString()};
                int feeds = 0;
                for (const QChar c : text) {
                    pieces.back().append(c);
                    // Feeds are counted only at a line feed, so a carriage return and its line
                    // feed always stay in one piece. With 1, a text ending in a line feed leaves
                    // an empty last piece; with 100 there are too few line feeds to cut, and the
                    // text stays whole.
                    if (c == QLatin1Char('\n') && ++feeds % every == 0)
                        pieces.emplace_back();
                }
                const CsvImport::TTableStart inPieces = CsvImport::FindTableStart(pieces, asked);
                EXPECT_EQ(inPieces.HeaderLine, table.HeaderLine);
                EXPECT_EQ(inPieces.Columns, table.Columns);
                const CsvImport::TScan scan = CsvImport::ScanText(pieces, inPieces);
                EXPECT_EQ(scan.Records, expected.Records);
                EXPECT_EQ(scan.RecordLines, expected.RecordLines);
                EXPECT_EQ(scan.Ended, expected.Ended);
                EXPECT_EQ(scan.Blank, expected.Blank);
                EXPECT_EQ(scan.Skipped, expected.Skipped);
                EXPECT_EQ(scan.SkippedLines, expected.SkippedLines);
                EXPECT_EQ(scan.EndsQuoted, expected.EndsQuoted);
                EXPECT_EQ(scan.OpenQuoteLine, expected.OpenQuoteLine);
            }
        }
    }
    EXPECT_EQ(ScanRecords(XmlSupport::SplitLines("h\r\n" + body + unclosed), 1, QLatin1Char(';'), 3).OpenQuoteLine, 36);
    const CsvImport::TTableStart none = CsvImport::FindTableStart(std::vector<QString>{QStringLiteral("\r\n  \r\n")}, QLatin1Char(';'));
    EXPECT_EQ(none.HeaderLine, 0);
    EXPECT_EQ(CsvImport::ScanText({}, none).Ended, 0);
}

TEST(CsvFileTest, MissingFileCannotBeRead)
{
    QTemporaryDir folder;
    // Filled beforehand to show that a failed read empties the list instead of leaving old lines
    // in it.
    QStringList lines{"old"};
    EXPECT_FALSE(CsvImport::ReadLines(folder.filePath(QStringLiteral("brak.csv")), lines));
    EXPECT_TRUE(lines.isEmpty());
    // The path of a folder exists but cannot be read as a file, so it has to fail as well.
    EXPECT_FALSE(CsvImport::ReadLines(folder.path(), lines));
    std::vector<QString> pieces{"old"};
    EXPECT_FALSE(CsvImport::ReadTextPieces(folder.filePath(QStringLiteral("brak.csv")), pieces));
    EXPECT_TRUE(pieces.empty());
}
