// The CSV import into the catalogue, without a window: its checks, its refusals, and the objects
// it builds.
#include "CsvImportFixture.h"

#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/StrictXml.h"
#include "core/Wyszukiwanie.h"
#include "support/PictureFiles.h"
#include "support/TestEnv.h"

#include <QRegularExpression>

using CsvImport::TColumnLink;

namespace {
const QStringList kThree{"Nazwa", "Kraj", "Rok"};
const std::vector<TColumnLink> kThreeLinks{{0, FixedAttr::Nazwa}, {1, TestModule::Kraj}, {2, TestModule::Metal}};

int ValuesOf(const TObiektSK &object, int attrId)
{
    int count = 0;
    for (const TDaneAtr &value : object.Values)
        count += value.AttrId == attrId;
    return count;
}
} // namespace

TEST_F(CsvImportTest, PreconditionsInOrder)
{
    const QString file = Write(QStringLiteral("dane.csv"), "Nazwa;Kraj;Rok\nDukat;Polska;1923\n");
    const auto withModule = [&](const QString &code, const std::vector<TColumnLink> &links) {
        CsvImport::TRequest request = Request(file, kThree, links);
        request.ModuleCode = code;
        return request;
    };
    const struct {
        const char *name;
        CsvImport::TRequest request;
        QString message;
    } cases[] = {
        {"no file name", Request(QString(), {}, {}), QStringLiteral("Wskaż plik z danymi!")},
        {"no such file", Request(Folder.filePath("brak.csv"), {}, {}),
         QStringLiteral("Nie można otworzyć pliku: ") + Folder.filePath("brak.csv")},
        {"a folder is no file", Request(Folder.path(), kThree, kThreeLinks),
         QStringLiteral("Nie można otworzyć pliku: ") + Folder.path()},
        {"no header read", Request(file, {}, {}), QStringLiteral("Wczytaj dane z pliku!")},
        {"no module", withModule(QString(), {}), QStringLiteral("Wybierz zbiór go którego chcesz wczytać dane!")},
        {"unknown module", withModule(QStringLiteral("XYZ"), kThreeLinks),
         QStringLiteral("Wybierz zbiór go którego chcesz wczytać dane!")},
        {"two columns linked", Request(file, kThree, {{0, 1}, {1, TestModule::Kraj}}),
         QStringLiteral("Połącz przynajmniej 3 kolumny z atrybutami!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, c.request);
        EXPECT_TRUE(result.Refused);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(ObjectCount(), 0);
        EXPECT_EQ(gCatalogue->Objects->LastID, 100000);
    }
}

// A refused file changes nothing: no object, no number drawn, no file copied.
TEST_F(CsvImportTest, RefusedFilesLeaveEverythingAsItWas)
{
    const QString picture = PictureFiles::write(Folder.filePath("a.jpg"), 8, 8, Qt::red, "JPG");
    const QStringList columns{"Nazwa", "Kraj", "Rok", "Zdjęcie"};
    const std::vector<TColumnLink> links{
        {0, FixedAttr::Nazwa}, {1, TestModule::Kraj}, {2, TestModule::Metal}, {3, CsvImport::kPicture}};
    const QByteArray good = "Nazwa;Kraj;Rok;Zdjęcie\nDukat;Polska;1923;" + picture.toUtf8() + "\n";
    const QString unclosed = Write("niezamkniety.csv", good + "Talar;\"Prusy;1790;\nGrosz;Polska;1949;\n");
    const QString changed = Write("zmieniony.csv", good);
    const QString empty = Write("pusty.csv", "");
    const struct {
        const char *name;
        CsvImport::TRequest request;
        QString message;
    } cases[] = {
        {"unclosed quote", Request(unclosed, columns, links),
         QStringLiteral("Cudzysłów otwarty w wierszu 3 nie został zamknięty: ") + unclosed
             + QStringLiteral(". Nie wstawiono żadnej pozycji.")},
        {"header changed since it was read", Request(changed, {"Nazwa", "Kraj", "Rok", "Foto"}, links),
         QStringLiteral("Nagłówek pliku różni się od wczytanego. Wczytaj dane z pliku!")},
        {"two columns feed one attribute",
         Request(changed, columns,
                 {{0, FixedAttr::Nazwa}, {1, TestModule::Metal}, {2, TestModule::Metal}, {3, CsvImport::kPicture}}),
         QStringLiteral("Kolumny „Kraj” i „Rok” połączono z tym samym atrybutem „[Stop] Metal”. "
                        "Połącz atrybut z jedną kolumną!")},
        {"lines lost since they were read", Request(empty, columns, links),
         QStringLiteral("Plik nie zawiera żadnych danych!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, c.request);
        EXPECT_TRUE(result.Refused);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(result.Inserted, 0);
        EXPECT_EQ(ObjectCount(), 0);
        EXPECT_EQ(gCatalogue->Objects->LastID, 100000);
        EXPECT_TRUE(MediaFiles().isEmpty());
    }
    // pictures may share their pseudo-attribute: each column is one more picture
    const CsvImport::TResult shared = CsvImport::Import(
        *gCatalogue,
        Request(changed, columns, {{0, 1}, {1, CsvImport::kPicture}, {2, TestModule::Kraj}, {3, CsvImport::kPicture}}));
    EXPECT_FALSE(shared.Refused) << shared.Message.toStdString();
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Object(0)->Pictures.size(), 2u);
}

TEST_F(CsvImportTest, SkippedRecordsAreReportedWithTheirLines)
{
    const QString file = TestEnv::fixture(QStringLiteral("csv/pominiete.csv"));
    const CsvImport::TResult result = CsvImport::Import(*gCatalogue, Request(file, kThree, kThreeLinks));
    EXPECT_FALSE(result.Refused);
    EXPECT_EQ(result.Inserted, 5);
    EXPECT_EQ(result.Skipped, 10);
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 5\nPominięto pozycji: 10 (liczba pól inna "
                                             "niż liczba kolumn: 3). Wiersze: 3, 4, 6, 7, 9, 10, 12, 13, 15, 16"));
    EXPECT_EQ(ObjectCount(), 5);
}

TEST_F(CsvImportTest, ManySkippedRecordsNameTheFirstTen)
{
    QByteArray text = "a;b;c\n";
    for (int i = 0; i < 12; ++i)
        text += "1;2\n";
    text += "\n1;2;3\n";
    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(Write("d.csv", text), {"a", "b", "c"}, kThreeLinks));
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 1\nPominięto pozycji: 12 (liczba pól inna "
                                             "niż liczba kolumn: 3). Wiersze: 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, …"));
}

TEST_F(CsvImportTest, OnlyAHeaderInsertsNothing)
{
    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(Write("d.csv", "Nazwa;Kraj;Rok\r\n"), kThree, kThreeLinks));
    EXPECT_FALSE(result.Refused);
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 0"));
    EXPECT_EQ(gCatalogue->Objects->LastID, 100000);
}

TEST_F(CsvImportTest, ObjectsAreNumberedStampedAndSkipEmptyFields)
{
    gCatalogue->Objects->LastID = 100500;
    const QString file = Write("d.csv", "Nazwa;Kraj;Wpis;Metal\nDukat;;01-01-1999;srebro\nTalar;Prusy;;\n");
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, {"Nazwa", "Kraj", "Wpis", "Metal"},
                             {{0, 1}, {1, TestModule::Kraj}, {2, FixedAttr::DataWprowadzenia}, {3, TestModule::Metal}}));
    ASSERT_EQ(result.Inserted, 2);
    for (int i = 0; i < 2; ++i) {
        const TObiektSK *object = Object(i);
        EXPECT_EQ(object->ID, 100501 + i);
        EXPECT_EQ(object->GetRawValue(FixedAttr::ID), QString::number(100501 + i));
        EXPECT_EQ(object->KOD, QStringLiteral("MON"));
        EXPECT_EQ(object->GetRawValue(FixedAttr::DataWprowadzenia), QStringLiteral("15-03-2024"));
        EXPECT_EQ(ValuesOf(*object, FixedAttr::DataWprowadzenia), 1);
        EXPECT_TRUE(object->KOD_I.isEmpty());
        EXPECT_TRUE(object->SearchText.contains(FoldedUtf8(object->GetRawValue(1))));
    }
    EXPECT_EQ(Object(0)->FindValue(TestModule::Kraj), nullptr);
    EXPECT_EQ(Object(1)->FindValue(TestModule::Metal), nullptr);
    EXPECT_EQ(Object(1)->GetRawValue(TestModule::Kraj), QStringLiteral("Prusy"));
    EXPECT_EQ(gCatalogue->Objects->LastID, 100502);
}

TEST_F(CsvImportTest, ColumnLinkedToIdReplacesTheNumberText)
{
    const QString file = Write("d.csv", "Nr;Nazwa;Kraj\nK-17;Dukat;Polska\n");
    CsvImport::Import(*gCatalogue,
                      Request(file, {"Nr", "Nazwa", "Kraj"}, {{0, FixedAttr::ID}, {1, 1}, {2, TestModule::Kraj}}));
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Object(0)->ID, 100001);
    EXPECT_EQ(Object(0)->GetRawValue(FixedAttr::ID), QStringLiteral("K-17"));
    EXPECT_EQ(ValuesOf(*Object(0), FixedAttr::ID), 1);
}

TEST_F(CsvImportTest, MoneyTotalsAreComputed)
{
    const QString file = Write("d.csv", "Nazwa;Ilość;Cena\nDukat;2;10\n");
    CsvImport::Import(*gCatalogue, Request(file, {"Nazwa", "Ilość", "Cena"},
                                           {{0, 1}, {1, FixedAttr::Ilosc}, {2, FixedAttr::ZakupCena}}));
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Object(0)->Quantity, 2);
    EXPECT_DOUBLE_EQ(Object(0)->PurchaseValue, 20.0);
    EXPECT_DOUBLE_EQ(Object(0)->CurrentValue, 20.0);
}

TEST_F(CsvImportTest, PicturesDocumentsAndWebPages)
{
    const QString absolute = PictureFiles::write(Folder.filePath("foto/a.b.jpg"), 8, 8, Qt::red, "JPG");
    PictureFiles::write(Folder.filePath("wzgledne/c.jpg"), 8, 8, Qt::blue, "JPG");
    const QString missing = Folder.filePath("brak/x.jpg");
    const QString resolvedRelative = Folder.filePath("wzgledne/c.jpg");
    const QString copied = QStringLiteral("#"); // a new name in the media folder
    const struct {
        const char *name;
        int attrId;
        QString field;
        bool copy;
        QString wantPath;
        QString wantName;
    } cases[] = {
        {"picture copied", CsvImport::kPicture, absolute, true, copied, "a.b"},
        {"picture not copied", CsvImport::kPicture, absolute, false, absolute, "a.b"},
        {"document copied", CsvImport::kDocument, absolute, true, copied, "a.b"},
        {"document not copied", CsvImport::kDocument, absolute, false, absolute, "a.b"},
        {"missing picture keeps its path", CsvImport::kPicture, missing, true, missing, "x"},
        {"missing document keeps its path", CsvImport::kDocument, missing, false, missing, "x"},
        {"relative picture from the CSV folder", CsvImport::kPicture, "wzgledne/c.jpg", true, copied, "c"},
        {"relative document from the CSV folder", CsvImport::kDocument, "wzgledne/c.jpg", false, resolvedRelative, "c"},
        {"Windows path: name without folder and extension", CsvImport::kDocument, "C:\\foto\\a.b.jpg", true,
         "C:\\foto\\a.b.jpg", "a.b"},
        {"web page as written", CsvImport::kWebPage, "https://example.org/a.b.html", true,
         "https://example.org/a.b.html", "https://example.org/a.b.html"},
        {"web page never taken against the folder", CsvImport::kWebPage, "strona/x.html", false, "strona/x.html",
         "strona/x.html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();
        EmptyMediaFolder();
        gAutoCopyMultimedia = c.copy;
        const QString file = Write("d.csv", ("Nazwa;Kraj;Metal;Plik\nDukat;Polska;srebro;" + c.field + "\n").toUtf8());
        const CsvImport::TResult result = CsvImport::Import(
            *gCatalogue, Request(file, {"Nazwa", "Kraj", "Metal", "Plik"},
                                 {{0, 1}, {1, TestModule::Kraj}, {2, TestModule::Metal}, {3, c.attrId}}));
        ASSERT_EQ(result.Inserted, 1) << result.Message.toStdString();
        const TObiektSK *object = Object(0);
        const bool picture = c.attrId == CsvImport::kPicture;
        const std::vector<TPlikM> &entries = picture ? object->Pictures : object->Documents;
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE((picture ? object->Documents : object->Pictures).empty());
        EXPECT_EQ(entries[0].Name, c.wantName);
        EXPECT_TRUE(entries[0].PrintFlag.isEmpty());
        if (c.wantPath == copied) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^#\\{[0-9A-F-]{36}\\}\\.jpg$")).match(entries[0].Path).hasMatch())
                << entries[0].Path.toStdString();
            EXPECT_EQ(MediaFiles(), QStringList{entries[0].Path.mid(1)});
        } else {
            EXPECT_EQ(entries[0].Path, c.wantPath);
            EXPECT_TRUE(MediaFiles().isEmpty());
        }
    }
}

// With copying on, only ordinary files go into the media folder. A device, a kernel file and a
// folder named as pictures or documents are left out of their objects and counted in the message;
// the objects themselves are imported.
TEST_F(CsvImportTest, OnlyOrdinaryFilesAreCopied)
{
    const QString ordinary = PictureFiles::write(Folder.filePath("foto/awers.jpg"), 8, 8, Qt::red, "JPG");
    const QString folder = Folder.filePath("foto");
    const QString missing = Folder.filePath("brak/x.jpg");
    const QString csv = QStringLiteral("Nazwa;Zdjecie;Dokument\n"
                                       "Dukat;/dev/zero;/proc/self/environ\n"
                                       "Talar;%1;%2\n"
                                       "Grosz;%3;%4\n")
                            .arg(ordinary, folder, missing, QStringLiteral("/dev/null"));
    const QString file = Write("d.csv", csv.toUtf8());
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, {"Nazwa", "Zdjecie", "Dokument"},
                             {{0, FixedAttr::Nazwa}, {1, CsvImport::kPicture}, {2, CsvImport::kDocument}}));
    ASSERT_EQ(result.Inserted, 3) << result.Message.toStdString();
    EXPECT_EQ(result.SkippedFiles, 4);
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 3\nPominięto zdjęć i dokumentów, które nie są "
                                             "zwykłymi plikami: 4 (/dev/zero, /proc/self/environ, ")
                                  + folder + QStringLiteral(", …)"));
    const auto paths = [](const std::vector<TPlikM> &entries) {
        QStringList list;
        for (const TPlikM &entry : entries)
            list.append(entry.Path);
        return list;
    };
    EXPECT_TRUE(Object(0)->Pictures.empty());
    EXPECT_TRUE(Object(0)->Documents.empty());
    ASSERT_EQ(Object(1)->Pictures.size(), 1u);
    EXPECT_TRUE(Object(1)->Documents.empty());
    EXPECT_TRUE(Object(2)->Documents.empty());
    // a missing file keeps its path, as ever
    EXPECT_EQ(paths(Object(2)->Pictures), QStringList{missing});
    // the one ordinary file is the one copy, whole
    EXPECT_EQ(MediaFiles(), QStringList{Object(1)->Pictures[0].Path.mid(1)});
    EXPECT_EQ(QFileInfo(gMultimediaFolder + MediaFiles().value(0)).size(), QFileInfo(ordinary).size());

    // with copying off nothing is copied, and a folder stays a link to it
    FreshCatalogue();
    EmptyMediaFolder();
    gAutoCopyMultimedia = false;
    const CsvImport::TResult linked = CsvImport::Import(
        *gCatalogue, Request(file, {"Nazwa", "Zdjecie", "Dokument"},
                             {{0, FixedAttr::Nazwa}, {1, CsvImport::kPicture}, {2, CsvImport::kDocument}}));
    EXPECT_EQ(linked.SkippedFiles, 0);
    EXPECT_EQ(paths(Object(1)->Documents), QStringList{folder});
    EXPECT_TRUE(MediaFiles().isEmpty());
}

TEST_F(CsvImportTest, ImportedObjectsSurviveSaveAndLoad)
{
    const QString file = Write("d.csv", "Nazwa;Kraj;Rok\n\"Żubr; \"\"duży\"\"\";\"Łódź\nBałuty\";złoto\n");
    ASSERT_EQ(CsvImport::Import(*gCatalogue, Request(file, kThree, kThreeLinks)).Inserted, 1);
    const QString saved = Folder.filePath("baza.xml");
    TDM dataModule;
    ASSERT_EQ(dataModule.SaveDatabase(saved, *gCatalogue->Objects), 1);
    EXPECT_TRUE(IsStrictXml(saved));

    ResetCoreGlobals();
    ASSERT_EQ(dataModule.LoadDatabase(saved, *gCatalogue->Objects, false), 1);
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Object(0)->GetRawValue(1), QStringLiteral("Żubr; \"duży\""));
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Kraj), QStringLiteral("Łódź\r\nBałuty"));
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Metal), QStringLiteral("złoto"));
    EXPECT_EQ(Object(0)->KOD, QStringLiteral("MON"));
}

TEST_F(CsvImportTest, LongImportsShowAtMostOneHundredSteps)
{
    for (const int records : {CsvImport::kProgressAbove, CsvImport::kProgressAbove + 1, 12345}) {
        SCOPED_TRACE(records);
        FreshCatalogue();
        QByteArray text = "a;b;c\n";
        for (int i = 0; i < records; ++i)
            text += "x;y;z\n";
        int starts = 0;
        int ends = 0;
        QList<int> steps;
        TLoadProgress progress;
        progress.Start = [&] { ++starts; };
        progress.Step = [&](int position, int total) {
            EXPECT_EQ(total, records);
            steps.append(position);
        };
        progress.End = [&] { ++ends; };
        const CsvImport::TResult result =
            CsvImport::Import(*gCatalogue, Request(Write("d.csv", text), {"a", "b", "c"}, kThreeLinks), &progress);
        EXPECT_EQ(result.Inserted, records);
        if (records <= CsvImport::kProgressAbove) {
            EXPECT_EQ(starts + ends + steps.size(), 0);
            continue;
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
        EXPECT_LE(steps.size(), 100);
        EXPECT_GE(steps.size(), 99);
        EXPECT_EQ(steps.last(), records);
    }
}
