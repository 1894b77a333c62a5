// Module template files: every result of the loader, copies under new codes, and the writer with
// its fall-back folder.
#include "CatalogueFileFixture.h"

#include "core/Funkcjegeo.h"
#include "support/ScriptedPrompt.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds a template with one text attribute, 1001, unless the caller passes another attribute
// section. Both arguments go in unescaped, so a case can supply broken content on purpose.
QByteArray Template(const QByteArray &code, const QByteArray &attributes = "<Attributes Number=\"1\">"
                                                                           "<Item ID=\"1001\" Name=\"Kraj\" Group=\"\" "
                                                                           "Type=\"TEXT\" Precision=\"0\" Width=\"90\" "
                                                                           "OnList=\"1\" Align=\"L\" Lookup=\"0\" "
                                                                           "Dictionary=\"0\" Common=\"false\"/>"
                                                                           "</Attributes>")
{
    return "<Template Code=\"" + code + "\" Name=\"Monety\" NameSingle=\"Moneta\" Countable=\"1\">" + attributes
           + "</Template>";
}

} // namespace

class TemplateFileTest : public CatalogueFileTest {
protected:
    // Both out values are preset, so a test can tell a value the loader wrote from one it left
    // alone.
    int Load(const QString &path, bool allowCopy)
    {
        Code = "unchanged";
        Name = "unchanged";
        return Dm.LoadTemplate(path, Code, Name, allowCopy);
    }

    QString Code;
    QString Name;
};

TEST_F(TemplateFileTest, LoadAddsTheModuleAsRead)
{
    const QString path = Path("MON.xml");
    WriteBytes(path, "<?xml version=\"1.0\"?>" + Template("MON"));
    ScriptedPrompt prompt;
    ASSERT_EQ(Load(path, false), 1);
    EXPECT_EQ(Code, "MON");
    EXPECT_EQ(Name, "Monety");
    // The catalogue already holds one module before the load, so the new one is the second, at
    // index 1.
    ASSERT_EQ(gCatalogue->ModuleCount(), 2);
    const KWModulItem *module = gCatalogue->GetModule(1);
    EXPECT_EQ(module->Code, "MON");
    EXPECT_EQ(module->Countable, 1);
    // The file has no Markable setting, so this 1 is the default for a missing one.
    EXPECT_EQ(module->Markable, 1);
    EXPECT_EQ(Ids(module), std::vector<int>{1001}); // no default attributes added
    EXPECT_EQ(module->LastAttrId, 1001);
    // Loading a template does not count as a change to the objects.
    EXPECT_FALSE(gCatalogue->Objects->Changed);
    EXPECT_TRUE(prompt.shown().isEmpty());
}

// A taken code gets the first free suffix, starting at 2, and the name gets the same number. With
// MON present, two loads give MON_2 "Monety 2" and MON_3 "Monety 3".
TEST_F(TemplateFileTest, CopiesTakeTheNextFreeCodeAndNumberTheName)
{
    AddModule("MON");
    const QString path = Path("MON.xml");
    WriteBytes(path, Template("MON"));

    ASSERT_EQ(Load(path, true), 1);
    EXPECT_EQ(Code, "MON_2");
    EXPECT_EQ(Name, "Monety 2");
    ASSERT_EQ(Load(path, true), 1);
    EXPECT_EQ(Code, "MON_3");
    EXPECT_EQ(Name, "Monety 3");
    EXPECT_EQ(gCatalogue->FindModule("MON_3")->Name, "Monety 3");

    // copies not allowed: the existing module's name, nothing added
    const int modules = gCatalogue->ModuleCount();
    EXPECT_EQ(Load(path, false), -1);
    EXPECT_EQ(Code, "MON");
    // On −1 the name is that of the module in the catalogue, not the "Monety" written in the file.
    EXPECT_EQ(Name, "MON name");
    EXPECT_EQ(gCatalogue->ModuleCount(), modules);

    // every code up to MON_100 taken
    for (int i = 4; i <= 100; ++i)
        AddModule("MON_" + QString::number(i));
    const int full = gCatalogue->ModuleCount();
    // MON_100 is the last code tried. With all of them taken the result is 5, nothing is added,
    // and the out values are the code and name as the file has them.
    EXPECT_EQ(Load(path, true), 5);
    EXPECT_EQ(Code, "MON");
    EXPECT_EQ(Name, "Monety");
    EXPECT_EQ(gCatalogue->ModuleCount(), full);
}

TEST_F(TemplateFileTest, ResultCodesOfFilesThatDoNotMakeAModule)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int result;
        bool message;
        const char *code; // the out code afterwards
    };
    // Only a wrong root element shows a message. The code is handed out once it has been read, so
    // a later fault in a well-formed file leaves "MON" behind, while a file that does not parse
    // leaves the out value untouched even though its text contains a code.
    const std::vector<Case> cases = {
        {"catalogue root", "<Database ID=\"1\"/>", -2, true, "unchanged"},
        {"definition without its type", Template("MON", "<Attributes Number=\"1\"><Item ID=\"1001\" Name=\"x\"/></Attributes>"),
         -10, false, "MON"},
        {"no code", "<Template Name=\"x\" NameSingle=\"y\"/>", -10, false, "unchanged"},
        {"setting not a number", "<Template Code=\"MON\" Name=\"x\" NameSingle=\"y\" Buy=\"tak\"/>", -10, false, "MON"},
        {"not well-formed", "<Template Code=\"MON\" Name=\"x\"", TDM::kTemplateUnreadable, false, "unchanged"},
        {"empty file", "", TDM::kTemplateUnreadable, false, "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("t.xml");
        WriteBytes(path, c.bytes);
        ScriptedPrompt prompt;
        EXPECT_EQ(Load(path, true), c.result);
        EXPECT_EQ(Code, c.code);
        // The count stays at the one module present from the start, so a failed load leaves no
        // half-built module.
        EXPECT_EQ(gCatalogue->ModuleCount(), 1);
        EXPECT_EQ(prompt.texts(), c.message ? QStringList({"Błędna struktura pliku XML [" + path + "]"}) : QStringList());
    }
    ScriptedPrompt prompt;
    // A missing file has its own result, distinct from a path that exists but cannot be read as a
    // template, such as the folder below.
    EXPECT_EQ(Load(Path("missing.xml"), true), -3);
    EXPECT_EQ(Code, "unchanged");
    EXPECT_EQ(Load(Dir.path(), true), TDM::kTemplateUnreadable); // a folder
    EXPECT_TRUE(prompt.shown().isEmpty());
}

TEST_F(TemplateFileTest, DeclaredEncodingIsObeyed)
{
    const QString path = Path("t.xml");
    // In windows-1250 the bytes B9 and BF are "ą" and "ż". They are not valid UTF-8 here, so the
    // names come out right only if the declaration is followed.
    WriteBytes(path, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>"
                     "<Template Code=\"KS\" Name=\"Ksi\xB9\xBFki\" NameSingle=\"Ksi\xB9\xBFka\"/>");
    ASSERT_EQ(Load(path, false), 1);
    EXPECT_EQ(Name, "Książki");
    EXPECT_EQ(gCatalogue->FindModule("KS")->NameSingle, "Książka");
}

TEST_F(TemplateFileTest, SavedTemplateLoadsAsTheSameModule)
{
    KWModulItem *module = AddModule("MON", "Moneta");
    auto def = std::make_unique<TOpisAtr>(-1, "LR", "imp", "Średnica", "Parametry", 1);
    def->DictionaryValue = QStringList({"10", "20"});
    def->Precision = 2;
    module->AddAttr(std::move(def));
    module->Markable = 0;
    // The copy is taken now because the reset below empties the catalogue, and the module with it.
    const std::unique_ptr<KWModulItem> expected = module->Clone();

    const QString folder = Path("Template") + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(Dm.SaveTemplate(folder, "MON"));
    const QString file = folder + "MON.xml";
    ASSERT_TRUE(IsStrictXml(file));
    // Pins the order of the settings, the tab indentation and the attribute count, which includes
    // the one added above.
    EXPECT_TRUE(ReadBytes(file).contains("\n<Template Code=\"MON\" Name=\"MON name\" NameSingle=\"Moneta\" Countable=\"2\" "
                                         "Markable=\"0\" Buy=\"1\" Sell=\"1\" Value=\"1\">\n\t<Attributes Number=\"25\">"));

    ResetCoreGlobals();
    // Copies are not allowed here, so a result of 1 also shows that the old MON is gone.
    ASSERT_EQ(Load(file, false), 1);
    const KWModulItem *read = gCatalogue->FindModule("MON");
    ASSERT_TRUE(read);
    ExpectSameModule(*read, *expected);
    EXPECT_EQ(read->LastAttrId, expected->LastAttrId);

    // saved again, the same bytes
    const QString again = Path("again") + "/";
    ASSERT_TRUE(QDir().mkpath(again));
    ASSERT_TRUE(Dm.SaveTemplate(again, "MON"));
    // Equal bytes show that a load and a save neither lose nor reorder anything the writer puts
    // out.
    EXPECT_EQ(ReadBytes(again + "MON.xml"), ReadBytes(file));
}

// An empty folder name and an unknown module code are refused before any file appears. The last
// case puts a plain file where a parent folder would be needed.
TEST_F(TemplateFileTest, SaveRefusesWhatItCannotWrite)
{
    AddModule("MON");
    const QString folder = Path("Template") + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(Dm.SaveTemplate(QString(), "MON"));
    EXPECT_FALSE(Dm.SaveTemplate(folder, "NIE"));
    EXPECT_TRUE(QDir(folder).isEmpty());

    // a folder that cannot be made, and not the program's: false
    WriteBytes(Path("plik"), "x");
    EXPECT_FALSE(Dm.SaveTemplate(Path("plik") + "/Template/", "MON"));
}

// The fall-back applies only when the folder asked for is gTemplateFolder; the test above makes
// the same request with another folder and gets false.
TEST_F(TemplateFileTest, ProgramFolderThatCannotTakeTheFileFallsBackToTheUsersFolder)
{
    AddModule("MON");
    WriteBytes(Path("plik"), "x");
    gTemplateFolder = Path("plik") + "/Template/"; // under a file: nothing can be written there
    ASSERT_TRUE(Dm.SaveTemplate(gTemplateFolder, "MON"));
    const QString written = UserTemplateFolder() + "MON.xml";
    EXPECT_TRUE(written.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/vendrik/Template/"));
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_TRUE(IsStrictXml(written));
    // The file is removed so that a later test does not find it in the user's folder.
    QFile::remove(written);
}

TEST_F(TemplateFileTest, CodeFromAFileStaysInsideTheFolder)
{
    const QString source = Path("t.xml");
    WriteBytes(source, Template("../../zly"));
    ASSERT_EQ(Load(source, false), 1);
    // Two levels deep on purpose: "../../zly.xml" taken from here would land exactly at
    // Path("zly.xml"), which is checked at the end.
    const QString folder = Path("out/Template") + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(Dm.SaveTemplate(folder, "../../zly"));
    // The module keeps its code as read. Only the file name is changed, each slash becoming an
    // underscore.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({".._.._zly.xml"}));
    EXPECT_FALSE(QFileInfo::exists(Path("zly.xml")));
}
