// The sibling programs' files that name no code page of their own are read in the one their
// letters choose, as every outside text, and the report under the count names it; what a file
// declares holds.
#include "CsvImportFixture.h"

#include "import/ImportDM.h"
#include "import/ImportModules.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

namespace {

const QString kWestern = QStringLiteral("Plik nie jest zapisany w UTF-8. Odczytano go w kodowaniu Windows-1252 "
                                        "(zachodnioeuropejskim), jak wskazują jego litery.");

class SiblingCodePage : public CsvImportTest
{
protected:
    bool ReadBooks(const QString &path)
    {
        KWModulItem *module = gCatalogue->FindModule(QStringLiteral("im_book"));
        if (!module)
            module = gCatalogue->AddModule(ImportModules::BuildBookModule());
        return ImportDM::ImportBazaFile(module, path, QStringLiteral("Ksiazki"), false, 0, gCatalogue->Objects.get());
    }

    bool ReadBookExport(const QString &path)
    {
        const ImportModules::TOrganiserKind *books = nullptr;
        for (const ImportModules::TOrganiserKind &kind : ImportModules::OrganiserKinds()) {
            if (QLatin1String(kind.Key) == QLatin1String("ksiazki"))
                books = &kind;
        }
        if (!books)
            return false;
        KWModulItem *module = gCatalogue->AddModule(ImportModules::BuildOrganiserModule(*books));
        return ImportDM::ImportSkrzynelExport(module, path, QStringLiteral("ksiazki"), gCatalogue->Objects.get(),
                                              QString::fromLatin1(books->RecordKey));
    }

    static QString Raw(int index, int attrId) { return Object(index)->GetRawValue(attrId); }
};

// A file of each reader from a Western and from a Polish Windows, neither naming its code page.
TEST_F(SiblingCodePage, FilesWithoutADeclarationReadInTheirLettersPage)
{
    struct Case {
        const char *file;
        bool export_;
        QStringList values; // title, author, publisher, remarks
        QStringList report;
    };
    const QStringList western{QStringLiteral("Ærø, Råby et Genève"), QStringLiteral("Hélène Lefèvre"),
                              QStringLiteral("Éditions Næs"), QStringLiteral("Frappé à Paris, très beau; Tromsø")};
    const QStringList polish{QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("Łukasz Śliwa"),
                             QStringLiteral("Świat Książki"), QStringLiteral("Źródło: ŻÓŁW")};
    const Case cases[] = {
        {"lb/zachodnie-cp1252.lb", false, western, {kWestern}},
        {"lb/polskie-cp1250-bez-deklaracji.lb", false, polish, {}},
        {"xmk/zachodnie-cp1252.xmk", true, western, {kWestern}},
        {"xmk/polskie-cp1250-bez-deklaracji.xmk", true, polish, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        FreshCatalogue();
        ScriptedPrompt prompt;
        const QString path = TestEnv::fixture(QString::fromLatin1(c.file));
        ASSERT_TRUE(c.export_ ? ReadBookExport(path) : ReadBooks(path)) << prompt.texts().join(u'|').toStdString();
        EXPECT_TRUE(prompt.texts().isEmpty());
        ASSERT_EQ(ObjectCount(), 1);
        const int author = c.export_ ? 1002 : 1004;
        const int publisher = c.export_ ? 1008 : 1010;
        EXPECT_EQ((QStringList{Raw(0, 1), Raw(0, author), Raw(0, publisher), Raw(0, 3)}), c.values);
        EXPECT_EQ(ImportDM::SkippedReport(), c.report);
    }
    // the export's dictionary lines are read in the same page
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("im_ksiazki"))->FindAttr(1004)->DictionaryValue,
              (QStringList{"Powieść", "Żywoty"}));
}

// A declared code page holds whatever the letters say; a file that declares UTF-8 and is not
// says in which page it was read; a few pasted lines decide only their own reading.
TEST_F(SiblingCodePage, DeclarationsHoldAndPastedLinesAreNamed)
{
    const QByteArray books = "<BazaKsiazki><Obiekty>\r\n";
    const QByteArray end = "</Obiekty></BazaKsiazki>\r\n";
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList titles;
        QStringList report;
    };
    const Case cases[] = {
        {"declared 1250",
         "<?xml version=\"1.0\" encoding=\"windows-1250\"?>" + books + "<Obiekt Tytul=\"Troms\xF8\"/>\r\n" + end,
         {QStringLiteral("Tromsř")},
         {}},
        {"declared UTF-8, written in 1250",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + books + "<Obiekt Tytul=\"Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9\"/>\r\n"
             + end,
         {QStringLiteral("Zażółć gęślą")},
         {QStringLiteral("Plik deklaruje kodowanie UTF-8, ale nie jest w nim zapisany: odczytano go w kodowaniu "
                         "Windows-1250 (środkowoeuropejskim), jak wskazują jego litery.")}},
        {"UTF-8 with a line pasted from a Western Windows",
         "\xEF\xBB\xBF" + books + "<Obiekt Tytul=\"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\"/>\r\n"
             + "<Obiekt Tytul=\"H\xE9l\xE8ne \xE0 Gen\xE8ve\"/>\r\n" + "<Obiekt Tytul=\"\xC5\x81\xC3\xB3" "d\xC5\xBA\"/>\r\n" + end,
         {QStringLiteral("Zażółć"), QStringLiteral("Hélène à Genève"), QStringLiteral("Łódź")},
         {QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu Windows-1252: 1. Wiersze: 3")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();
        ScriptedPrompt prompt;
        ASSERT_TRUE(ReadBooks(Write(QStringLiteral("k.lb"), c.bytes))) << prompt.texts().join(u'|').toStdString();
        QStringList titles;
        for (int i = 0; i < ObjectCount(); ++i)
            titles << Raw(i, 1);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(ImportDM::SkippedReport(), c.report);
    }
    // the report belongs to the read that made it
    FreshCatalogue();
    ASSERT_TRUE(ReadBooks(TestEnv::fixture("lb/polskie-utf8-bom.lb")));
    EXPECT_TRUE(ImportDM::SkippedReport().isEmpty());
}

} // namespace
