// CSV files as outside programs and people write them: UTF-8 with a row pasted from a Windows file
// or a last character cut in half, a blank after each separator. What "Wczytaj" shows is what the
// import reads, with a byte-order mark or without.
#include "CsvImportFixture.h"

#include "core/XmlSupport.h"
#include "support/TestEnv.h"

namespace {

const std::vector<CsvImport::TColumnLink> kTextLinks{{0, FixedAttr::Nazwa}, {1, TestModule::Kraj}, {2, TestModule::Metal}};
const int kTextAttributes[] = {FixedAttr::Nazwa, TestModule::Kraj, TestModule::Metal};

QByteArray FixtureBytes(const QString &name)
{
    QFile file(TestEnv::fixture(QStringLiteral("csv/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

} // namespace

TEST_F(CsvImportTest, OutsideFilesLandFieldByField)
{
    struct Case {
        const char *file;
        char separator;
        QStringList header;
        std::vector<QStringList> records;
        QStringList told; // after the count
    };
    const Case cases[] = {
        {"csv_utf8_one_cp1250_row.csv",
         ';',
         {"Nazwa", "Kraj", "Uwagi"},
         {{"Złoty orzeł", "Polska", "gęś"},
          {"Żubr", "Białoruś", "źródło"},
          {"Sęp", "Polska", "wklejone z pliku Windows: żółw"}},
         {QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu Windows-1250: 1. Wiersze: 4")}},
        {"csv_utf8_last_char_cut.csv",
         ';',
         {"Nazwa", "Kraj", "Uwagi"},
         {{"Złoty orzeł", "Polska", "gęś"}, {"Żubr", "Białoruś", "źródło"}, {"Łoś", "Polska", "ko\uFFFD"}},
         {QStringLiteral("Plik kończy się w połowie znaku (wiersz 4): zastąpiono go znakiem „\uFFFD”.")}},
        {"csv_blank_after_separator.csv",
         ',',
         {"Nazwa", "Kraj, region", "Rok"},
         {{"Złoty", "Polska, mazowieckie", "1923"}, {"Grosz", "Polska, śląskie", "1949"}},
         {}},
        {"csv_header_blank_before_quote.csv",
         ',',
         {"Expert", "Trust me, I'm an expert"},
         {{"Balmer", "\"Developers, Developers\""}},
         {}},
        // a Windows file stays one, and says nothing of its lines
        {"polskie-cp1250.csv",
         ';',
         {"Nazwa", "Średnica", "Miasto", "Waluta"},
         {{"Moneta", "27,5 mm", "Łódź", "zł"}, {"Żubr \"duży\"", "38", "Kraków", "zł"}},
         {}},
    };
    for (const Case &c : cases) {
        for (const bool mark : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (mark ? " with a byte-order mark" : ""));
            FreshCatalogue();
            const QChar separator = QLatin1Char(c.separator);
            const QString path = Write(QStringLiteral("plik.csv"),
                                       (mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + FixtureBytes(QLatin1String(c.file)));
            QStringList columns;
            ASSERT_EQ(CsvImport::ReadHeader(path, separator, columns), CsvImport::THeader::Read);
            EXPECT_EQ(columns, c.header);
            // the file's lines read at once give the same as the import's pieces
            QStringList lines;
            ASSERT_TRUE(CsvImport::ReadLines(path, lines));
            EXPECT_EQ(CsvImport::HeaderColumns(lines.first(), separator), c.header);
            EXPECT_EQ(CsvImport::ScanRecords(lines, 1, separator, int(c.header.size())).Records, c.records);
            if (c.header.size() < CsvImport::kMinimumLinks)
                continue;

            CsvImport::TRequest request = Request(path, columns, kTextLinks);
            request.Separator = separator;
            const CsvImport::TResult result = CsvImport::Import(*gCatalogue, request);
            ASSERT_FALSE(result.Refused) << result.Message.toStdString();
            EXPECT_EQ(result.Message,
                      (QStringList{QStringLiteral("Wstawiono do bazy pozycji: %1").arg(c.records.size())} + c.told)
                          .join(QLatin1Char('\n')));
            ASSERT_EQ(ObjectCount(), int(c.records.size()));
            for (int i = 0; i < ObjectCount(); ++i) {
                for (int column = 0; column < 3; ++column)
                    EXPECT_EQ(Object(i)->GetRawValue(kTextAttributes[column]), c.records[size_t(i)][column]);
            }
        }
    }
}

// With "Połącz według nazw" in mind: the columns are named as the records' fields are split, the
// blanks around them gone.
TEST_F(CsvImportTest, HeaderSplitAsTheRecords)
{
    const struct {
        QString line;
        QStringList columns;
    } cases[] = {
        {QStringLiteral("a;\"b;c\";d"), {"a", "b;c", "d"}},
        {QStringLiteral(" a ; b ;c"), {"a", "b", "c"}},
        {QStringLiteral("\"Nazwa\"; \"Kraj; region\" ;Rok"), {"Nazwa", "Kraj; region", "Rok"}},
        {QStringLiteral("ab\"c;d\"e;f"), {"abc;de", "f"}},
        {QStringLiteral("a;\"b\"\"c\";d"), {"a", "b\"c", "d"}},
        {QStringLiteral("a;\"b;c"), {"a", "b;c"}}, // an open quote takes the rest of the line
        {QString(), {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(CsvImport::HeaderColumns(c.line, QLatin1Char(';')), c.columns);
    }
}

// The fuzz target's input: a byte-order mark, then bytes that are not UTF-8 and a NUL in the
// header. The columns "Wczytaj" shows are the ones the import finds.
TEST_F(CsvImportTest, MarkAndInvalidHeaderReadAlikeByPreviewAndImport)
{
    const QByteArray input = FixtureBytes(QStringLiteral("csv_import_fuzz-a86d9a5284e77a39fdeda90c9998a04629e9a254"));
    const QString path = Write(QStringLiteral("plik.csv"), input.mid(1));
    QStringList columns;
    ASSERT_EQ(CsvImport::ReadHeader(path, QLatin1Char(';'), columns), CsvImport::THeader::Read);
    ASSERT_GE(columns.size(), 3);
    const CsvImport::TResult result = CsvImport::Import(*gCatalogue, Request(path, columns, kTextLinks));
    EXPECT_FALSE(result.Refused) << result.Message.toStdString();
}

// A large file is read in pieces on several cores: the lines of each piece are numbered from
// where it begins, and a piece read line by line gives what the whole file read at once gives.
TEST_F(CsvImportTest, LargeFileNamesItsWindowsLines)
{
    const QByteArray utf8Row = "Z\xC5\x82oty;Polska;g\xC4\x99\xC5\x9B\r\n";
    const QByteArray windowsRow = "S\xEAp;Polska;\xBF\xF3\xB3w\r\n";
    const int rows = int((XmlSupport::kScanPieceBytes * 2 + 4096) / size_t(utf8Row.size()));
    QByteArray text = "Nazwa;Kraj;Uwagi\r\n" + windowsRow;
    for (int i = 0; i < rows; ++i)
        text += utf8Row;
    text += windowsRow + "\xC5\x81o\xC5\x9B;Polska;ko\xC5";
    const QString path = Write(QStringLiteral("duzy.csv"), text);

    std::vector<QString> pieces;
    TextCodec::LineDecoding decoding;
    ASSERT_TRUE(CsvImport::ReadTextPieces(path, pieces, &decoding));
    QString whole;
    for (const QString &piece : pieces)
        whole += piece;
    TextCodec::LineDecoding atOnce;
    EXPECT_EQ(whole, TextCodec::decodeLines(text, &atOnce));
    const int last = rows + 4;
    EXPECT_EQ(decoding.CodePageLines, (QList<int>{2, last - 1}));
    EXPECT_EQ(decoding.CutLine, last);
    EXPECT_EQ(atOnce.CodePageLines, decoding.CodePageLines);
    EXPECT_EQ(atOnce.CutLine, decoding.CutLine);

    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(path, {"Nazwa", "Kraj", "Uwagi"}, kTextLinks));
    ASSERT_EQ(result.Inserted, rows + 3);
    EXPECT_TRUE(result.Message.contains(QStringLiteral("Windows-1250: 2. Wiersze: 2, %1\n").arg(last - 1)))
        << result.Message.toStdString();
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Metal), QStringLiteral("żółw"));
    EXPECT_EQ(Object(rows)->GetRawValue(TestModule::Metal), QStringLiteral("gęś"));
    EXPECT_EQ(Object(rows + 2)->GetRawValue(FixedAttr::Nazwa), QStringLiteral("Łoś"));
}
