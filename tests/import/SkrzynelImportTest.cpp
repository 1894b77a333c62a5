// The household organiser's exports: the reader without a window, then the tab's dispatch of the
// ticked kinds.
#include "ImportDialogFixture.h"

#include "core/DMModule.h"
#include "core/StrictXml.h"
#include "import/ImportDM.h"
#include "import/ImportModules.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Stands for today in the entry date checks and needs the pinned date to match. The table in
// QuantityYesNoAndEntryDate repeats it as a plain literal, so the two have to be changed together.
const QString kToday = QStringLiteral("15-03-2024");

// An unknown key fails the test but still returns a valid kind, so the caller has something to
// work with. ADD_FAILURE is used because the fatal asserts cannot stand in a function that returns
// a value.
const ImportModules::TOrganiserKind &Kind(const QString &key)
{
    for (const ImportModules::TOrganiserKind &kind : ImportModules::OrganiserKinds()) {
        if (key == QLatin1String(kind.Key))
            return kind;
    }
    ADD_FAILURE() << key.toStdString();
    return ImportModules::OrganiserKinds().front();
}

// Works without the dialog: an export is written or taken from the fixtures, read into the module
// of its kind, and judged by the objects and by the counters in ImportDM.
class SkrzynelReaderTest : public CsvImportTest
{
protected:
    // Called directly when a test needs the module itself, to preset its dictionaries or to check
    // that a refused read left them alone. ReadExport then finds it by code.
    KWModulItem *AddModule(const QString &key)
    {
        return gCatalogue->AddModule(ImportModules::BuildOrganiserModule(Kind(key)));
    }

    // The export of the path read as the key, into a module of the reading key built for it.
    bool ReadExport(const QString &path, const QString &key, const QString &readAs = QString())
    {
        KWModulItem *module = gCatalogue->FindModule(QStringLiteral("im_") + key);
        if (!module)
            module = AddModule(key);
        const QString as = readAs.isEmpty() ? key : readAs;
        return ImportDM::ImportSkrzynelExport(module, path, as, gCatalogue->Objects.get(),
                                              QString::fromLatin1(Kind(key).RecordKey));
    }

    // The root is written without an ID, which the reader accepts, so these tests depend only on
    // the records inside.
    bool ReadRecords(const QString &key, const QByteArray &inside)
    {
        return ReadExport(Write(key + QStringLiteral(".xmk"), "<?xml version=\"1.0\"?><DatabaseSK>" + inside + "</DatabaseSK>"), key);
    }

    static QString Raw(int index, int attrId) { return Object(index)->GetRawValue(attrId); }
    static bool Has(int index, int attrId) { return Object(index)->FindValue(attrId) != nullptr; }
};

// One export that touches each part of the reader: dictionaries go to the module, records become
// objects, and pictures and documents are attached to the record they name.
TEST_F(SkrzynelReaderTest, ExampleBooksExport)
{
    ScriptedPrompt prompt;
    const int before = gCatalogue->Objects->LastID;
    ASSERT_TRUE(ReadExport(TestEnv::fixture("xmk/ksiazki.xmk"), QStringLiteral("ksiazki")));
    EXPECT_TRUE(prompt.texts().isEmpty());
    const KWModulItem *module = gCatalogue->FindModule(QStringLiteral("im_ksiazki"));
    // The dictionaries belong to the module and not to the objects, so they are checked on the
    // module the read has filled.
    EXPECT_EQ(module->FindAttr(1004)->DictionaryValue, (QStringList{"Powieść", "Poezja", "Historia"}));
    EXPECT_EQ(module->FindAttr(1014)->DictionaryValue, (QStringList{"miękka", "twarda"}));
    EXPECT_EQ(ImportDM::ImportedCount, 2);
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_EQ(Object(0)->ID, before + 1);
    EXPECT_EQ(Raw(0, 2), QStringLiteral("B-7"));
    EXPECT_EQ(Raw(0, 1), QStringLiteral("Lalka"));
    EXPECT_EQ(Raw(0, 1002), QStringLiteral("Prus"));
    EXPECT_EQ(Raw(0, 1024), QStringLiteral("Y"));
    EXPECT_EQ(Raw(0, 1025), QStringLiteral("N"));
    EXPECT_EQ(Raw(0, 1029), QStringLiteral("N"));
    // Attribute 1029 and the quantity agree in both records: N with 0 here, Y with 1 in the
    // second.
    EXPECT_EQ(Raw(0, 5), QStringLiteral("0"));
    EXPECT_EQ(Raw(0, 10), QStringLiteral("01-02-2003"));
    EXPECT_EQ(Raw(0, 31), QStringLiteral("25,00"));
    // This is the record's key in the export, separate from the object's ID. Pictures and
    // documents find their record through it.
    EXPECT_EQ(Object(0)->SourceRecordNo, 7);
    ASSERT_EQ(Object(0)->Pictures.size(), 1u);
    EXPECT_EQ(Object(0)->Pictures[0].Path, QStringLiteral("C:\\foto\\lalka.jpg"));
    EXPECT_EQ(Object(0)->Pictures[0].Name, QStringLiteral("okładka"));
    EXPECT_TRUE(Object(0)->Pictures[0].PrintFlag.isEmpty());
    ASSERT_EQ(Object(0)->Documents.size(), 1u);
    EXPECT_EQ(Object(0)->Documents[0].Path, QStringLiteral("#r7.pdf"));
    // Without a number of its own the record gets the object's ID in attribute 2, as the coin and
    // book reader does.
    EXPECT_EQ(Raw(1, 2), QString::number(Object(1)->ID));
    EXPECT_EQ(Raw(1, 5), QStringLiteral("1"));
    EXPECT_EQ(Raw(1, 1029), QStringLiteral("Y"));
    EXPECT_EQ(Raw(1, 10), kToday);
    EXPECT_TRUE(Object(1)->Pictures.empty());
    EXPECT_EQ(ImportDM::SkippedReport(), QStringList{QStringLiteral("Pominięto zdjęć bez wpisu: 1")});
}

// The root ID has to match exactly, letter case included: an export of filmy is refused both as
// muzyka and as Filmy. Neither refusal adds a detail line to the message.
TEST_F(SkrzynelReaderTest, RootIdAndDictionaries)
{
    {
        ScriptedPrompt prompt;
        const QString path = TestEnv::fixture("xmk/filmy.xmk");
        EXPECT_FALSE(ReadExport(path, QStringLiteral("muzyka"), QStringLiteral("muzyka")));
        EXPECT_FALSE(ReadExport(path, QStringLiteral("filmy"), QStringLiteral("Filmy")));
        EXPECT_EQ(prompt.texts(), QStringList(2, QStringLiteral("Błędna struktura pliku XML [") + path + QLatin1Char(']')));
        EXPECT_EQ(ObjectCount(), 0);
    }
    // no ID is read; no dictionary attribute leaves the dictionary as it was
    KWModulItem *module = AddModule(QStringLiteral("programy"));
    // Filled by hand beforehand, so that the test can tell a dictionary left alone from one that
    // was emptied.
    module->FindAttr(1004)->DictionaryValue = QStringList{"stare"};
    module->FindAttr(1008)->DictionaryValue = QStringList{"a", "b", "c", "d"};
    ASSERT_TRUE(ReadRecords(QStringLiteral("programy"), R"(<Records><Item idp="1"/></Records>)"));
    EXPECT_EQ(module->FindAttr(1004)->DictionaryValue, QStringList{"stare"});
    // LIC replaces the four old entries with three instead of adding to them, and the list splits
    // at both CR LF and a bare LF. The line breaks are written as character references because an
    // XML parser turns raw ones in an attribute into spaces. No attribute is given for 1004, so it
    // keeps its entry.
    ASSERT_TRUE(ReadExport(Write("p.xmk", R"(<DatabaseSK ID="programy" LIC="x&#13;&#10;y&#10;z"/>)"), QStringLiteral("programy")));
    EXPECT_EQ(module->FindAttr(1008)->DictionaryValue, (QStringList{"x", "y", "z"}));
    EXPECT_EQ(module->FindAttr(1004)->DictionaryValue, QStringList{"stare"});
}

TEST_F(SkrzynelReaderTest, QuantityYesNoAndEntryDate)
{
    // Only a minus gives quantity 0. A plus, the text 0 and a missing attribute all give 1, and a
    // contact has no quantity at all. A plus becomes Y only in a yes/no attribute: the title keeps
    // it, and other text in Prezent stays as written. An empty entry date stays empty, and a
    // missing one becomes today. For programy the date comes from DataWPR, and DATAWPR is ignored.
    const struct {
        const char *key;
        const char *attributes;
        int attrId;
        const char *want; // nullptr: no value
    } cases[] = {
        {"muzyka", R"(nastanie="-")", 5, "0"},
        {"muzyka", R"(nastanie="+")", 5, "1"},
        {"muzyka", "", 5, "1"},
        {"muzyka", R"(nastanie="0")", 5, "1"},
        {"kontakty", R"(nastanie="-")", 5, nullptr},
        {"muzyka", R"(Prezent="+")", 1013, "Y"},
        {"muzyka", R"(Prezent="tak")", 1013, "tak"},
        {"muzyka", R"(Tytul="+")", 1, "+"},
        {"muzyka", R"(DATAWPR="")", 10, ""},
        {"muzyka", "", 10, "15-03-2024"},
        {"programy", R"(DataWPR="01-01-2001" DATAWPR="x")", 10, "01-01-2001"},
        {"wydatki", R"(Wydatek="12,5 zł")", 1004, "12,5 zł"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.attributes);
        FreshCatalogue();
        const QString key = QString::fromLatin1(c.key);
        // The identifying attribute differs by kind and has to be there, or the whole export would
        // be refused before the value under test was read.
        const QByteArray item = "<Item " + QByteArray(Kind(key).RecordKey) + "=\"1\" " + c.attributes + "/>";
        ASSERT_TRUE(ReadRecords(key, "<Records>" + item + "</Records>"));
        ASSERT_EQ(ObjectCount(), 1);
        EXPECT_EQ(Has(0, c.attrId), c.want != nullptr);
        EXPECT_EQ(Raw(0, c.attrId), QString::fromUtf8(c.want));
    }
}

TEST_F(SkrzynelReaderTest, PicturesAndDocumentsFindTheirRecord)
{
    // Inne is passed over, so the three Items become objects 0 to 2, with keys 4, 5 and 4. Both
    // pictures for 5 go to object 1 in file order. The key 4 with spaces around it still matches.
    // The picture with ID x and the one without an ID count as two without a record, while Obraz
    // is not counted. The document for 6 finds nothing.
    ASSERT_TRUE(ReadRecords(QStringLiteral("filmy"), R"(
        <Records><Item IDK="4" Tytul="a"/><Inne IDK="5"/><Item IDK="5" Tytul="b"/><Item IDK="4" Tytul="c"/></Records>
        <Pictures><Item ID="5" Name="p1" File="1.jpg"/><Item ID="5" Name="p2" File="2.jpg"/><Item ID="x" File="x.jpg"/>
                  <Item Name="bez"/><Item ID=" 4 "/><Obraz ID="4"/></Pictures>
        <Documents><Item ID="6" File="d.pdf"/></Documents>)"));
    ASSERT_EQ(ObjectCount(), 3);
    EXPECT_EQ(Raw(1, 1), QStringLiteral("b"));
    ASSERT_EQ(Object(1)->Pictures.size(), 2u);
    EXPECT_EQ(Object(1)->Pictures[0].Name, QStringLiteral("p1"));
    EXPECT_EQ(Object(1)->Pictures[1].Path, QStringLiteral("2.jpg"));
    // the first record of a key takes what names it
    ASSERT_EQ(Object(0)->Pictures.size(), 1u);
    // The picture for key 4 has no File, yet it is attached, with an empty path.
    EXPECT_TRUE(Object(0)->Pictures[0].Path.isEmpty());
    EXPECT_TRUE(Object(2)->Pictures.empty());
    EXPECT_EQ(ImportDM::FindByForeignId(*gCatalogue->Objects, 4, QStringLiteral("im_filmy")), Object(0));
    // The search is limited to the given module's code, because two kinds may use the same key
    // numbers.
    EXPECT_EQ(ImportDM::FindByForeignId(*gCatalogue->Objects, 4, QStringLiteral("im_muzyka")), nullptr);
    EXPECT_EQ(ImportDM::SkippedReport(),
              (QStringList{QStringLiteral("Pominięto zdjęć bez wpisu: 2"), QStringLiteral("Pominięto dokumentów bez wpisu: 1")}));
    // records alone read too
    FreshCatalogue();
    ASSERT_TRUE(ReadRecords(QStringLiteral("filmy"), R"(<Records><Item IDK="1"/></Records>)"));
    EXPECT_TRUE(Object(0)->Pictures.empty() && Object(0)->Documents.empty());
}

TEST_F(SkrzynelReaderTest, EveryEncodingGivesTheSameValues)
{
    // The record values and the dictionary on the root are both checked, so decoding has to be
    // right for the whole document.
    for (const char *name : {"xmk/polskie-utf8.xmk", "xmk/polskie-utf16le.xmk", "xmk/polskie-cp1250.xmk"}) {
        SCOPED_TRACE(name);
        FreshCatalogue();
        ASSERT_TRUE(ReadExport(TestEnv::fixture(QString::fromLatin1(name)), QStringLiteral("ksiazki")));
        ASSERT_EQ(ObjectCount(), 1);
        EXPECT_EQ(Raw(0, 1), QStringLiteral("Zażółć gęślą jaźń"));
        EXPECT_EQ(Raw(0, 1002), QStringLiteral("Łukasz Śliwa"));
        EXPECT_EQ(Raw(0, 1008), QStringLiteral("Świat Książki"));
        EXPECT_EQ(Raw(0, 3), QStringLiteral("Źródło: ŻÓŁW"));
        EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("im_ksiazki"))->FindAttr(1004)->DictionaryValue,
                  (QStringList{"Powieść", "Żywoty"}));
    }
}

// The reader must finish checking before it changes anything. In the fourth row the first record
// is valid and the second has no key, yet neither is stored, and the dictionary given in KAT is
// not applied either.
TEST_F(SkrzynelReaderTest, RefusedExportsChangeNothing)
{
    const struct {
        const char *name;
        QByteArray bytes;
        const char *detail;
    } cases[] = {
        {"pusty.xmk", "", nullptr},
        {"inny.xmk", "<Database/>", nullptr},
        {"zly.xmk", "<DatabaseSK><Records><Item IDK=\"1\"></DatabaseSK>", nullptr},
        {"bezklucza.xmk", R"(<DatabaseSK KAT="a"><Records><Item IDK="1"/><Item Tytul="x"/></Records></DatabaseSK>)",
         "Wpis nr 2: brak atrybutu IDK."},
        {"klucz.xmk", R"(<DatabaseSK KAT="a"><Records><Item IDK="x"/></Records></DatabaseSK>)",
         "Wpis nr 1: atrybut IDK nie jest liczbą całkowitą."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();
        // Built before LastID is noted, and kept at hand so that its dictionary can be checked
        // after the refusal.
        KWModulItem *module = AddModule(QStringLiteral("ksiazki"));
        const int lastId = gCatalogue->Objects->LastID;
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        ScriptedPrompt prompt;
        EXPECT_FALSE(ReadExport(path, QStringLiteral("ksiazki")));
        QString want = QStringLiteral("Błędna struktura pliku XML [") + path + QLatin1Char(']');
        if (c.detail)
            want += QLatin1Char('\n') + QString::fromUtf8(c.detail);
        EXPECT_EQ(prompt.texts(), QStringList{want});
        EXPECT_EQ(ObjectCount(), 0);
        EXPECT_EQ(gCatalogue->Objects->LastID, lastId);
        // Two of the files carry KAT="a", so this would fail if the dictionaries were set before
        // the records had been checked.
        EXPECT_TRUE(module->FindAttr(1004)->DictionaryValue.isEmpty());
    }
    // no file at all
    ScriptedPrompt prompt;
    // A missing file also ends in exactly one message and a false result.
    EXPECT_FALSE(ReadExport(Folder.filePath("brak.xmk"), QStringLiteral("ksiazki")));
    EXPECT_EQ(prompt.texts().size(), 1);
}

TEST_F(SkrzynelReaderTest, ImportedRecordsSurviveSaveAndLoad)
{
    ASSERT_TRUE(ReadExport(TestEnv::fixture("xmk/ksiazki.xmk"), QStringLiteral("ksiazki")));
    const QString saved = Folder.filePath("baza.xml");
    TDM dataModule;
    ASSERT_EQ(dataModule.SaveDatabase(saved, *gCatalogue->Objects), 1);
    EXPECT_TRUE(IsStrictXml(saved));
    // Emptied before the load, so that the records, pictures and dictionaries checked below can
    // only come from the saved file.
    ResetCoreGlobals();
    ASSERT_EQ(dataModule.LoadDatabase(saved, *gCatalogue->Objects, false), 1);
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_EQ(Raw(0, 1024), QStringLiteral("Y"));
    EXPECT_EQ(Object(0)->Pictures.size(), 1u);
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("im_ksiazki"))->FindAttr(1014)->DictionaryValue,
              (QStringList{"miękka", "twarda"}));
}

// ---- The tab ---------------------------------------------------------------------------------

const char *const kBoxes[] = {"CheckBoxK", "CheckBoxKo", "CheckBoxS", "CheckBoxW",
                              "CheckBoxP", "CheckBoxM",  "CheckBoxF", "CheckBoxPr"};

// Drives the dialog as a user would: exports are put in the folder it reads, boxes are ticked, the
// button is pressed, and the messages are compared in the order they appeared.
class SkrzynelTabTest : public ImportDialogFixture
{
protected:
    void SetUp() override
    {
        ImportDialogFixture::SetUp();
        Dialog->Prepare(4, 0, QString(), false);
        Dialog->show();
    }

    // Built from the application data folder in the same way as the dialog shows it, because both
    // the notice and the refusal message quote this path.
    QString ExportFolder() const { return gMakerAppDataFolder + QStringLiteral("sk/Raporty/Export/"); }

    // The relative path has to lead to the same place as ExportFolder. If the two drift apart, the
    // dialog reports each file as missing.
    void PutExport(const QString &key, const QByteArray &bytes)
    {
        Write(QStringLiteral("config/vendrik/sk/Raporty/Export/") + key + QStringLiteral(".xmk"), bytes);
    }
    void PutFixture(const QString &key)
    {
        QFile file(TestEnv::fixture(QStringLiteral("xmk/") + key + QStringLiteral(".xmk")));
        // A failed assert leaves only this helper. The test goes on without the file, so a later
        // complaint about a missing export may start here.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        PutExport(key, file.readAll());
    }

    QStringList Run(std::initializer_list<const char *> ticked)
    {
        // All the boxes are cleared first, so nothing ticked by an earlier run or by default takes
        // part. The dialog is the same one for the whole test.
        for (const char *box : kBoxes)
            Find<QCheckBox>(box)->setChecked(false);
        for (const char *box : ticked)
            Find<QCheckBox>(box)->setChecked(true);
        // Set up just before the click, so the returned list holds the messages of this run alone.
        ScriptedPrompt prompt;
        Find<QPushButton>("BitBtn1")->click();
        return prompt.texts();
    }

    // Gives the codes in catalogue order, which also shows where a new module was added. The
    // catalogue starts with ALL and MON.
    static QStringList ModuleCodes()
    {
        QStringList codes;
        for (int i = 0; i < gCatalogue->ModuleCount(); ++i)
            codes.append(gCatalogue->GetModule(i)->Code);
        return codes;
    }
};

TEST_F(SkrzynelTabTest, NoticeNamesTheFolder)
{
    EXPECT_EQ(Find<QLabel>("LabelSkrzynel")->text(),
              QStringLiteral("Zaznacz moduły do zaimportowania. Pliki eksportu programu Skrzynel (*.xmk) są odczytywane z folderu:\n")
                  + ExportFolder());
}

// The boxes are ticked in reverse, but the messages follow the fixed order of the kinds. A missing
// file adds no module and leaves ModulesAdded false.
TEST_F(SkrzynelTabTest, MissingFilesAreReportedInTableOrder)
{
    EXPECT_TRUE(Run({}).isEmpty());
    const QStringList texts = Run({"CheckBoxPr", "CheckBoxF", "CheckBoxM", "CheckBoxP", "CheckBoxW", "CheckBoxS",
                                   "CheckBoxKo", "CheckBoxK"});
    QStringList want;
    for (const char *name : {"Książki", "Kontakty", "Sprzęt", "Wydatki", "Przepisy", "Muzyka", "Filmy", "Programy"})
        want.append(QStringLiteral("Brak pliku eksportu z modułu: ") + QString::fromUtf8(name));
    EXPECT_EQ(texts, want);
    EXPECT_EQ(ModuleCodes(), (QStringList{"ALL", "MON"}));
    EXPECT_FALSE(Dialog->ModulesAdded);
}

TEST_F(SkrzynelTabTest, AnImportedKindIsNotImportedAgain)
{
    // the file test comes first
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Moje filmy"), QStringLiteral("Film"),
                                                        QStringLiteral("im_filmy")));
    EXPECT_EQ(Run({"CheckBoxF"}), QStringList{QStringLiteral("Brak pliku eksportu z modułu: Filmy")});
    PutFixture(QStringLiteral("filmy"));
    EXPECT_EQ(Run({"CheckBoxF"}), QStringList{QStringLiteral("Moduł Filmy został już zaimportowany")});
    PutFixture(QStringLiteral("programy"));
    EXPECT_EQ(Run({"CheckBoxPr"}).size(), 1);
    // This message writes programy in small letters, where the one about a missing file has
    // Programy.
    EXPECT_EQ(Run({"CheckBoxPr"}), QStringList{QStringLiteral("Moduł programy został już zaimportowany")});
    // Both objects come from the single accepted import of programy; the refused runs added
    // nothing.
    EXPECT_EQ(ObjectCount(), 2);
}

// An export without records is a valid one. Its module is added and ModulesAdded is set although
// InsertedTotal stays 0, so the total alone does not tell whether the catalogue has changed.
TEST_F(SkrzynelTabTest, EmptyExportStillAddsItsModule)
{
    PutExport(QStringLiteral("przepisy"), "<DatabaseSK/>");
    EXPECT_EQ(Run({"CheckBoxP"}),
              QStringList{QStringLiteral("Wstawiono do bazy dane z modułu [Przepisy].\n\nLiczba dodanych wpisów: 0")});
    EXPECT_EQ(Dialog->InsertedTotal, 0);
    EXPECT_TRUE(Dialog->ModulesAdded);
    EXPECT_EQ(ModuleCodes(), (QStringList{"ALL", "MON", "im_przepisy"}));
}

// Each kind is imported on its own. The broken books give one refusal and leave no module behind,
// and the other seven still go in, in table order.
TEST_F(SkrzynelTabTest, BrokenExportLeavesNoModuleAndKeepsNoOtherKindBack)
{
    PutExport(QStringLiteral("ksiazki"), R"(<DatabaseSK><Records><Item Tytul="x"/></Records></DatabaseSK>)");
    for (const char *key : {"kontakty", "sprzet", "wydatki", "przepisy", "muzyka", "filmy", "programy"})
        PutFixture(QString::fromLatin1(key));
    const QStringList texts = Run({"CheckBoxK", "CheckBoxKo", "CheckBoxS", "CheckBoxW", "CheckBoxP", "CheckBoxM",
                                   "CheckBoxF", "CheckBoxPr"});
    ASSERT_EQ(texts.size(), 8);
    EXPECT_EQ(texts.first(), QStringLiteral("Błędna struktura pliku XML [") + ExportFolder()
                                 + QStringLiteral("ksiazki.xmk]\nWpis nr 1: brak atrybutu IDK."));
    EXPECT_EQ(texts.at(1), QStringLiteral("Wstawiono do bazy dane z modułu [Kontakty].\n\nLiczba dodanych wpisów: 2"));
    EXPECT_EQ(ModuleCodes(), (QStringList{"ALL", "MON", "im_kontakty", "im_sprzet", "im_wydatki", "im_przepisy",
                                          "im_muzyka", "im_filmy", "im_programy"}));
    // The total runs on across kinds and across runs: seven kinds bring 12 records here, and the
    // two books added later make it 14.
    EXPECT_EQ(Dialog->InsertedTotal, 12);

    // mended, the books import on the next try, after the others
    PutFixture(QStringLiteral("ksiazki"));
    // The failed attempt left no im_ksiazki module, so the kind does not count as imported and can
    // be tried again. The new module goes to the end of the catalogue, not to its place in the
    // table.
    EXPECT_EQ(Run({"CheckBoxK"}),
              QStringList{QStringLiteral("Wstawiono do bazy dane z modułu [Książki].\n\nLiczba dodanych wpisów: 2\n"
                                         "Pominięto zdjęć bez wpisu: 1")});
    EXPECT_EQ(ModuleCodes().last(), QStringLiteral("im_ksiazki"));
    EXPECT_EQ(Dialog->InsertedTotal, 14);
}

TEST_F(SkrzynelTabTest, ExportsWrittenInAnotherLetterCaseAreFound)
{
    // The folders and the file name all differ in letter case from the path the dialog shows. On a
    // file system that tells case apart, the export is found only if each part of the path is
    // matched without regard to case.
    Write(QStringLiteral("config/vendrik/SK/raporty/EXPORT/Wydatki.XMK"), "<DatabaseSK ID=\"wydatki\"><Records><Item IDWY=\"1\"/></Records></DatabaseSK>");
    EXPECT_EQ(Run({"CheckBoxW"}),
              QStringList{QStringLiteral("Wstawiono do bazy dane z modułu [Wydatki].\n\nLiczba dodanych wpisów: 1")});
}

} // namespace
