// CSV files written by spreadsheets on Windows computers of other countries: their letters choose
// the code page, the header reads as the records do, and the message names any page that is not
// the Polish one.
#include "CsvImportFixture.h"

#include "support/TestEnv.h"

namespace {

QByteArray FixtureBytes(const QString &name)
{
    QFile file(TestEnv::fixture(QStringLiteral("csv/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

const QString kWestern = QStringLiteral("Plik nie jest zapisany w UTF-8. Odczytano go w kodowaniu Windows-1252 "
                                        "(zachodnioeuropejskim), jak wskazują jego litery.");

} // namespace

TEST_F(CsvImportTest, LettersChooseTheCodePageOfTheWholeFile)
{
    struct Case {
        const char *file;
        QStringList header;
        std::vector<QStringList> records; // the first and the last field
        QString told;                     // after the count
    };
    const Case cases[] = {
        {"fr_excel_cp1252.csv",
         {"Nom", "Prix", "Remarque"},
         {{QStringLiteral("Écu de Louis XIV"), QStringLiteral("Frappé à Paris, très beau")},
          {QStringLiteral("Pièce de Genève"), QStringLiteral("Hélène l'a trouvée à Noël")}},
         kWestern},
        {"nordic_excel_cp1252.csv",
         {"Navn", "Pris", "Sted"},
         {{"Krone", QStringLiteral("Tromsø")}, {QStringLiteral("Øre"), QStringLiteral("Ærø, Råby")}},
         kWestern},
        // Polish files keep reading as Windows-1250, without a word
        {"polskie-cp1250.csv",
         {"Nazwa", QStringLiteral("Średnica"), "Miasto", "Waluta"},
         {{"Moneta", QStringLiteral("zł")}, {QStringLiteral("Żubr \"duży\""), QStringLiteral("zł")}},
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        FreshCatalogue();
        const QString path = Write(QStringLiteral("plik.csv"), FixtureBytes(QLatin1String(c.file)));
        QStringList columns;
        ASSERT_EQ(CsvImport::ReadHeader(path, QLatin1Char(';'), columns), CsvImport::THeader::Read);
        EXPECT_EQ(columns, c.header);
        const int last = int(c.header.size()) - 1;
        CsvImport::TRequest request =
            Request(path, columns, {{0, FixedAttr::Nazwa}, {1, TestModule::Kraj}, {last, TestModule::Metal}});
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, request);
        ASSERT_FALSE(result.Refused) << result.Message.toStdString();
        QStringList message{QStringLiteral("Wstawiono do bazy pozycji: %1").arg(c.records.size())};
        if (!c.told.isEmpty())
            message.append(c.told);
        EXPECT_EQ(result.Message, message.join(QLatin1Char('\n')));
        ASSERT_EQ(ObjectCount(), int(c.records.size()));
        for (int i = 0; i < ObjectCount(); ++i) {
            EXPECT_EQ(Object(i)->GetRawValue(FixedAttr::Nazwa), c.records[size_t(i)][0]);
            EXPECT_EQ(Object(i)->GetRawValue(TestModule::Metal), c.records[size_t(i)][1]);
        }
    }
}

// The code page is chosen for the whole file, however many pieces it is decoded in: a Western
// file far longer than one piece, whose only telling letters stand in its last line.
TEST_F(CsvImportTest, CodePageOfALargeFileIsOneForAllItsPieces)
{
    QByteArray bytes = "Nom;Lieu;Note\r\n";
    while (bytes.size() < 9 * 1024 * 1024)
        bytes += "Ecu;Paris;ordinaire\r\n";
    bytes += "\xC9" "cu;Gen\xE8ve;Fr\xE9quent \xE0 No\xEBl\r\n";
    const QString path = Write(QStringLiteral("duzy.csv"), bytes);
    std::vector<QString> pieces;
    TextCodec::LineDecoding decoding;
    ASSERT_TRUE(CsvImport::ReadTextPieces(path, pieces, &decoding));
    ASSERT_GT(pieces.size(), 1u);
    EXPECT_TRUE(pieces.back().endsWith(QStringLiteral("Écu;Genève;Fréquent à Noël\r\n")));
    EXPECT_EQ(decoding.Page.Page, TextCodec::CodePage::Windows1252);
    EXPECT_TRUE(decoding.WholeText);
}
