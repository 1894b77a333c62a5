// The catalogue file: what the reader makes of every rule of the format, what the writer puts
// down, and that a failed load or save changes nothing.
#include "CatalogueFileFixture.h"

#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRegularExpression>


namespace {

// Joins each pair as "Name=Value" in stored order, so one comparison covers names, values and
// their order.
QStringList Names(const std::vector<TKeptAttribute> &kept)
{
    QStringList names;
    for (const TKeptAttribute &attr : kept)
        names << attr.Name + QLatin1Char('=') + attr.Value;
    return names;
}

// Keeps the stored order, so that a test can check the order as well as the ids.
std::vector<int> ValueIds(const TObiektSK &object)
{
    std::vector<int> ids;
    for (const TDaneAtr &value : object.Values)
        ids.push_back(value.AttrId);
    return ids;
}

// The attribute names of the first element of the text that carries the given attribute.
QStringList AttributeNamesOfElementWith(const QByteArray &text, const QString &marker)
{
    // Finds the marker as plain text, then widens to the "<" before it and the ">" after it. A raw
    // ">" inside a value would cut the element short, so it suits only elements without one.
    const QString all = QString::fromUtf8(text);
    const qsizetype at = all.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = all.lastIndexOf(QLatin1Char('<'), at);
    const qsizetype end = all.indexOf(QLatin1Char('>'), at);
    const QString element = all.mid(start, end - start);
    QStringList names;
    // Needs white space before the name and =" after it, so the element's own name is not taken
    // for an attribute.
    static const QRegularExpression attribute(QStringLiteral("\\s([A-Za-z_][A-Za-z0-9_]*)=\""));
    for (auto match = attribute.globalMatch(element); match.hasNext();)
        names << match.next().captured(1);
    return names;
}

// A module "M" with no attribute definitions, ready to be spliced into the file bodies of several
// tests.
const QByteArray kMinimalModule =
    "<Type Code=\"M\" Name=\"Em\" NameSingle=\"E\"><Attributes Number=\"0\"/></Type>";

} // namespace

// ---------------------------------------------------------------------------------------------

TEST_F(CatalogueFileTest, GoldenFileReadsByEveryRuleAndLosesNothingSilently)
{
    // Collects the messages of the load, so the test can check what the user would be told.
    ScriptedPrompt prompt;
    // The callbacks keep a reference to this list and stay installed, so the second load at the
    // end of the test adds to it as well. The comparison therefore stands before that load.
    std::vector<QString> events;
    Dm.Progress.Start = [&events] { events.push_back("start"); };
    Dm.Progress.Step = [&events](int position, int total) {
        events.push_back(QString::number(position) + "/" + QString::number(total));
    };
    Dm.Progress.End = [&events] { events.push_back("end"); };

    const QString golden = TestEnv::fixture("catalogue/golden.xml");
    ASSERT_EQ(LoadFresh(golden), 1);
    // the broken module and the objects of modules the catalogue lacks were kept aside: the user
    // hears of it, and the shell keeps the original (the comment before the root is kept too,
    // and is no news)
    EXPECT_TRUE(Dm.LastLoadIncomplete());
    const TLoadReport &report = Dm.LastLoadReport();
    EXPECT_EQ(std::make_tuple(report.KeptObjects, report.KeptModules, report.KeptElements, report.LeftOut),
              std::make_tuple(3, 1, 0, 0));
    // An incomplete load is not the same as a changed one: what was kept aside for the next save
    // does not count as a change.
    EXPECT_FALSE(report.Changed());
    EXPECT_EQ(prompt.texts(), QStringList{LoadReportMessage(golden, report)});
    EXPECT_TRUE(prompt.texts().value(0).contains(
        "- obiekty, których nie dało się odczytać, zachowane bez zmian: 3\n"
        "- zbiory, których nie dało się odczytać, zachowane bez zmian: 1\n\n"));
    // the count is a hint: the object past it is read, and the progress follows
    EXPECT_EQ(events, (std::vector<QString>{"start", "0/5", "1/5", "2/5", "3/5", "4/5", "5/5", "6/6", "end"}));

    // modules: "ALL" first, the broken one left out
    ASSERT_EQ(gCatalogue->ModuleCount(), 3);
    // Index 0 is the built-in "ALL", so the modules of the file start at 1.
    const KWModulItem *coins = gCatalogue->GetModule(1);
    EXPECT_EQ(coins->Code, "monety");
    EXPECT_EQ(coins->Name, "Monety");
    EXPECT_EQ(coins->NameSingle, "Moneta");
    EXPECT_EQ(std::vector<int>({coins->Countable, coins->Markable, coins->Buy, coins->Sell, coins->Value}),
              std::vector<int>({1, 0, 1, 0, 1}));
    // the file's definitions, then the default attributes it lacked; no built-in groups
    EXPECT_EQ(Ids(coins), (std::vector<int>{1001, 1002, 1005, 2, 1, 3, 4, 6, 7, 8, 10, 11, 12, 13}));
    // The highest id of the list, 1005, not the last one in it, which is 13.
    EXPECT_EQ(coins->LastAttrId, 1005);

    // This definition exercises the optional attributes; the next one leaves several out to show
    // what takes their place.
    const TOpisAtr *country = coins->FindAttr(1001);
    EXPECT_EQ(country->Name, "Kraj");
    EXPECT_EQ(country->Group, "Emisja");
    EXPECT_EQ(country->Width, 120);
    EXPECT_EQ(country->OnList, 1);
    EXPECT_EQ(country->Lookup, 1);
    EXPECT_EQ(country->Dictionary, 1);
    EXPECT_EQ(country->MemoNumLines, 4);
    EXPECT_EQ(country->DictionaryValue, QStringList({"Polska", "Węgry", "Czechy"}));
    EXPECT_TRUE(country->SubTitle); // "TRUE": any letter case
    EXPECT_FALSE(country->Common);
    EXPECT_EQ(country->ImportCode, "kraj");
    EXPECT_EQ(country->ImportPrice, "N");

    const TOpisAtr *worth = coins->FindAttr(1002);
    EXPECT_EQ(worth->Type, "PRICE");
    EXPECT_EQ(worth->Precision, 2);
    EXPECT_EQ(worth->Align, "R");
    EXPECT_FALSE(worth->Common); // "0"
    // optional attributes absent: the constructor's values
    const TOpisAtr defaults;
    // Compared with a freshly built definition instead of fixed numbers, so the test follows the
    // constructor if its values change.
    EXPECT_EQ(worth->MemoNumLines, defaults.MemoNumLines);
    EXPECT_EQ(worth->Unique, defaults.Unique);
    EXPECT_EQ(worth->SubTitle, defaults.SubTitle);
    EXPECT_EQ(worth->ComplexAtr1, -1);
    EXPECT_TRUE(worth->DictionaryValue.isEmpty());
    EXPECT_TRUE(worth->ImportCode.isEmpty());

    const TOpisAtr *alloy = coins->FindAttr(1005);
    EXPECT_EQ(alloy->DictionaryValue, QStringList({"złoto", "srebro"}));
    EXPECT_EQ(alloy->ComplexAtr1, 1001);
    EXPECT_TRUE(alloy->Common); // "1"
    EXPECT_FALSE(alloy->SubTitle);
    EXPECT_EQ(alloy->Unique, 1);
    EXPECT_EQ(alloy->Align, "");

    const KWModulItem *books = gCatalogue->GetModule(2);
    EXPECT_EQ(books->Code, "książki");
    // settings absent: a new module's values
    EXPECT_EQ(std::vector<int>({books->Countable, books->Markable, books->Buy, books->Sell, books->Value}),
              std::vector<int>({2, 1, 1, 1, 1}));
    // With no definitions of its own in the list, the module has just the eleven default
    // attributes, the same ones that close the list of "monety".
    EXPECT_EQ(Ids(books), (std::vector<int>{2, 1, 3, 4, 6, 7, 8, 10, 11, 12, 13}));

    // objects: the highest number read wins over the stored one
    const TObiektySK &objects = *gCatalogue->Objects;
    EXPECT_EQ(objects.LastID, 100020);
    // Three objects read and three kept aside further down make six, which agrees with the "6/6"
    // that ends the progress.
    ASSERT_EQ(objects.GetCount(false), 3);
    EXPECT_EQ(objects.GetItem(2, false)->GetRawValue(1), "Poza liczbą");

    const TObiektSK *ducat = objects.GetItem(0, false);
    EXPECT_EQ(ducat->ID, 100001);
    EXPECT_EQ(ducat->KOD, "monety");
    EXPECT_EQ(ducat->KOD_I, "");
    EXPECT_EQ(ducat->Owner, gCatalogue->Objects.get());
    // the module's order, not the file's
    EXPECT_EQ(ValueIds(*ducat), (std::vector<int>{1001, 1002, 1}));
    EXPECT_EQ(ducat->GetRawValue(1), "Dukat gdański");
    EXPECT_EQ(ducat->FindValue(1)->Currency, 0); // a currency on a text attribute is not taken
    // The value stays text as the file has it, with its space and decimal comma, and is not turned
    // into a number.
    EXPECT_EQ(ducat->FindValue(1002)->Value, "1 250,00");
    EXPECT_EQ(ducat->FindValue(1002)->Currency, 2);
    ASSERT_EQ(ducat->Pictures.size(), 2u);
    EXPECT_EQ(ducat->Pictures[0].Name, "Awers");
    EXPECT_EQ(ducat->Pictures[0].Path, "#a1b2.jpg");
    EXPECT_EQ(ducat->Pictures[0].PrintFlag, "1");
    EXPECT_EQ(ducat->Pictures[1].Path, "/home/zbiory/rewers & co.jpg");
    EXPECT_EQ(ducat->Pictures[1].PrintFlag, "");
    ASSERT_EQ(ducat->Documents.size(), 1u);
    EXPECT_EQ(ducat->Documents[0].Path, "#cert.pdf");
    // what the module cannot hold is kept for the next save
    EXPECT_EQ(Names(ducat->KeptAttributes),
              QStringList({"F_W_1=2", "F_31=12,50", "F_W_31=3", "F_1999=zagubiona wartość"}));

    const TObiektSK *book = objects.GetItem(1, false);
    EXPECT_EQ(book->ID, 100007);
    EXPECT_EQ(book->KOD, "książki");
    EXPECT_EQ(book->KOD_I, "LIB-7");
    EXPECT_EQ(ValueIds(*book), (std::vector<int>{1, 3}));
    // The line break inside the value has to arrive as CR LF; a plain attribute value would have
    // it folded into spaces by an XML parser.
    EXPECT_EQ(book->GetRawValue(3), "Epopeja\r\nnarodowa");
    EXPECT_TRUE(book->KeptAttributes.empty());

    // objects of modules the catalogue lacks (the broken one, an unknown code, no code) are kept
    ASSERT_EQ(objects.KeptItems.size(), 3u);
    // Kept objects are bare name and value pairs, with the number and the module code among them.
    // The last of the three has no KOD pair at all, instead of an empty one.
    EXPECT_EQ(Names(objects.KeptItems[0]),
              QStringList({"ID=100009", "KOD=zepsuty", "F_1=Obiekt zepsutego zbioru", "ZDJ=0", "DOK=0"}));
    EXPECT_EQ(Names(objects.KeptItems[1]),
              QStringList({"ID=100004", "KOD=NIEZNANY", "F_1=Obcy", "ZDJ=1", "ZDJN_1=x", "ZDJP_1=#x.jpg"}));
    EXPECT_EQ(Names(objects.KeptItems[2]), QStringList({"ID=100002", "F_1=bez kodu"}));

    // "Groups" without "Number": the count is a hint, the grouping is read
    ASSERT_EQ(gCatalogue->GroupCount(), 1);
    EXPECT_EQ(gCatalogue->GetGroup(0)->Atr_1, 1001);

    // Saved, the file holds every kept thing again and reads back complete.
    const QString saved = Path("baza.xml");
    // The second half of the test: what was kept aside has to survive a save, not only sit in
    // memory.
    SaveTo(saved);
    const QByteArray text = ReadBytes(saved);
    for (const char *piece : {"F_1999=\"zagubiona wartość\"", "F_W_31=\"3\"", "KOD=\"NIEZNANY\"", "KOD=\"zepsuty\"",
                              "F_1=\"bez kodu\"", "ZDJP_1=\"#x.jpg\""})
        EXPECT_TRUE(text.contains(piece)) << piece;
    // The load replaces the catalogue, so the references and pointers taken above are dead; the
    // checks below start from gCatalogue again.
    ASSERT_EQ(LoadFresh(saved), 1);
    EXPECT_FALSE(Dm.LastLoadReport().Changed());
    // The broken module was written back unread, so the second load meets it again and keeps it
    // again.
    EXPECT_EQ(Dm.LastLoadReport().KeptModules, 1);
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 3);
    EXPECT_EQ(gCatalogue->Objects->KeptItems.size(), 3u);
}

// The first save may lay the golden file out differently, so it is not compared with the original.
// From then on saving has to be stable: a load followed by a save gives the same bytes.
TEST_F(CatalogueFileTest, SaveLoadSaveGivesTheSameBytes)
{
    ASSERT_EQ(LoadFresh(TestEnv::fixture("catalogue/golden.xml")), 1);
    const QString first = Path("first.xml");
    SaveTo(first);
    ASSERT_EQ(LoadFresh(first), 1);
    const QString second = Path("second.xml");
    SaveTo(second);
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

TEST_F(CatalogueFileTest, ObjectItemCarriesItsAttributesInTheFormatsOrder)
{
    ASSERT_EQ(LoadFresh(TestEnv::fixture("catalogue/golden.xml")), 1);
    const QString saved = Path("baza.xml");
    SaveTo(saved);
    const QByteArray text = ReadBytes(saved);
    // The order is number and codes, values in the module's order, pictures, documents, then the
    // kept attributes. F_W_1002 follows its value, while F_W_1 comes near the end because it was
    // kept: attribute 1 took no currency. Ids 31 and 1999 are not in the module. KOD_I is written
    // although it is empty for this object.
    EXPECT_EQ(AttributeNamesOfElementWith(text, "ID=\"100001\""),
              QStringList({"ID", "KOD", "KOD_I", "F_1001", "F_1002", "F_W_1002", "F_1", "ZDJ", "ZDJN_1", "ZDJP_1",
                           "ZDJS_1", "ZDJN_2", "ZDJP_2", "ZDJS_2", "DOK", "DOKN_1", "DOKP_1", "DOKS_1", "F_W_1",
                           "F_31", "F_W_31", "F_1999"}));
    // The marker is searched from the start of the text and is case-sensitive, so the objects'
    // KOD="monety" cannot match it.
    EXPECT_EQ(AttributeNamesOfElementWith(text, "Code=\"monety\""),
              QStringList({"Code", "Name", "NameSingle", "Countable", "Markable", "Buy", "Sell", "Value"}));
    EXPECT_EQ(AttributeNamesOfElementWith(text, "Name=\"Kraj\""),
              QStringList({"ID", "Name", "Group", "Type", "Precision", "Width", "OnList", "Align", "Lookup",
                           "MemoNumLines", "Unique", "Dictionary", "DictionaryValue", "ComplexAtr1", "ComplexAtr2",
                           "ComplexAtr3", "Common", "SubTitle", "ImportCode", "ImportPrice"}));
    // each dictionary value followed by CR LF, kept as references so a parser cannot fold them
    EXPECT_TRUE(text.contains("DictionaryValue=\"Polska&#13;&#10;Węgry&#13;&#10;Czechy&#13;&#10;\""));
    // The golden file spells this SubTitle "TRUE"; the writer puts it down in lower case.
    EXPECT_TRUE(text.contains("Common=\"false\" SubTitle=\"true\""));
    // The comment that stood before the root goes back between the XML declaration and the root,
    // and the root carries the highest object number, 100020.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- UTF-8 bytes after a byte-order mark,"));
    EXPECT_TRUE(text.contains("tells what each line should give. -->\n<Database ID=\"100020\">"));
}

// Builds a catalogue in memory with content that is awkward for XML, saves it, loads it into fresh
// globals and compares piece by piece.
TEST_F(CatalogueFileTest, ModelSurvivesSaveAndLoad)
{
    KWModulItem *module = AddModule("MON", "Moneta");
    module->Countable = 0;
    module->Sell = 0;
    // Made with the id -1, the definition is addressed as 1001 from here on, the number it has
    // once it belongs to the module.
    auto def = std::make_unique<TOpisAtr>(-1, "PRICE", "imp", "Cena katalogowa", "Wycena", 1);
    // The empty entry in the middle is the hard case: entries are written with CR LF after each,
    // so it becomes a blank line and must still come back as one of three values.
    def->DictionaryValue = QStringList({"a", "", "b c"});
    def->ComplexAtr2 = 21;
    def->SubTitle = true;
    def->Unique = 1;
    def->ImportPrice = "T";
    module->AddAttr(std::move(def));
    AddModule("KS");

    TObiektSK *coin = AddObject("MON");
    // Holds the characters that have to be escaped inside a quoted XML attribute.
    coin->SetValue(1, "Grosz <&> \"stary\"", true, 0);
    coin->SetValue(21, "10,5", false, 5);
    coin->SetValue(1001, "3", false, 1);
    coin->SetValue(3, "", false, 0); // empty: not written
    coin->Pictures.push_back({"#p1.jpg", "Zdjęcie", "1"});
    coin->Documents.push_back({"https://example.org/a?b=1&c=2", "Strona", ""});
    coin->KOD_I = "K-1";
    TObiektSK *book = AddObject("KS");
    book->SetValue(1, "Lalka", true, 0);
    gCatalogue->AddGroup(std::make_unique<GroupItem>(GroupItem{"MON", 1001, 21}));
    gCatalogue->AddGroup(std::make_unique<GroupItem>(GroupItem{"KS", 1, -1}));
    // Set above the numbers of both objects, so the load can get 100050 only from the stored
    // number.
    gCatalogue->Objects->LastID = 100050;

    const std::unique_ptr<KWModulItem> expected = module->Clone(); // the catalogue goes with the load
    // Points the variable at the copy, so that no later line reaches the module destroyed by the
    // load.
    module = expected.get();
    const QString path = Path("baza.xml");
    SaveTo(path);
    ASSERT_EQ(LoadFresh(path), 1);
    EXPECT_FALSE(Dm.LastLoadIncomplete());

    // The built-in "ALL" and the two modules added above.
    ASSERT_EQ(gCatalogue->ModuleCount(), 3);
    const KWModulItem *read = gCatalogue->FindModule("MON");
    ASSERT_TRUE(read);
    // the built-in groups come back as definitions of the file
    ExpectSameModule(*read, *module);
    EXPECT_EQ(read->LastAttrId, 1001);

    const TObiektySK &objects = *gCatalogue->Objects;
    EXPECT_EQ(objects.LastID, 100050);
    ASSERT_EQ(objects.GetCount(false), 2);
    const TObiektSK *readCoin = objects.GetItem(0, false);
    EXPECT_EQ(readCoin->GetRawValue(1), "Grosz <&> \"stary\"");
    EXPECT_EQ(readCoin->FindValue(21)->Currency, 5);
    EXPECT_EQ(readCoin->FindValue(1001)->Currency, 1);
    // An empty value is not written, so after the load there is no entry for it at all, instead of
    // one with empty text.
    EXPECT_EQ(readCoin->FindValue(3), nullptr);
    // Nothing in this test sets attribute 2, yet it reads as the object's own number.
    EXPECT_EQ(readCoin->GetRawValue(2), QString::number(readCoin->ID));
    EXPECT_EQ(readCoin->KOD_I, "K-1");
    ASSERT_EQ(readCoin->Documents.size(), 1u);
    EXPECT_EQ(readCoin->Documents[0].Path, "https://example.org/a?b=1&c=2");
    EXPECT_EQ(readCoin->Pictures[0].Name, "Zdjęcie");
    ASSERT_EQ(gCatalogue->GroupCount(), 2);
    EXPECT_EQ(gCatalogue->GetGroup(0)->Modul, "MON");
    EXPECT_EQ(gCatalogue->GetGroup(0)->Atr_1, 1001);
    EXPECT_EQ(gCatalogue->GetGroup(0)->Atr_2, 21);
    // A second attribute of -1 has to come back as -1 and not as 0.
    EXPECT_EQ(gCatalogue->GetGroup(1)->Atr_2, -1);
}

// Compares the whole file, so indentation, line ends and the forms of empty elements are fixed as
// well. The built-in "ALL" is not written, yet it is there after the load, hence one module. The
// number starts at 100000.
TEST_F(CatalogueFileTest, EmptyCatalogueIsWrittenWithCountsOnly)
{
    const QString path = Path("baza.xml");
    SaveTo(path);
    EXPECT_EQ(ReadBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<Database ID=\"100000\">\n"
                                          "\t<Types/>\n"
                                          "\t<Objects Number=\"0\"/>\n"
                                          "\t<Groups Number=\"0\"/>\n"
                                          "</Database>\n"));
    ASSERT_EQ(LoadFresh(path), 1);
    EXPECT_EQ(gCatalogue->ModuleCount(), 1);
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 0);
    EXPECT_EQ(gCatalogue->GroupCount(), 0);
}

TEST_F(CatalogueFileTest, WriterNeverRepeatsAnAttributeNorWritesForbiddenCharacters)
{
    AddModule("M");
    TObiektSK *object = AddObject("M");
    // Mixes characters XML forbids (a control character, U+FFFF, half a surrogate pair) with ones
    // that must survive. The expected text is "abc", a tab as a reference, then the letter and the
    // emoji, whose surrogate pair is whole. A raw tab in an attribute would be read back as a
    // space.
    object->SetValue(1, QString("a") + QChar(0x01) + "b" + QChar(0xFFFF) + QChar(0xD800) + "c\tż😀", true, 0);
    object->SetValue(1, "drugi", false, 0);   // a second value of the same id: readers see the first
    object->SetValue(4, "", false, 0);        // an empty first value hides a later one
    object->SetValue(4, "ukryty", false, 0);
    object->KeptAttributes.push_back({"F_1", "stary"});       // the object writes F_1 itself
    object->KeptAttributes.push_back({"F_777", "x"});
    object->KeptAttributes.push_back({"F_777", "y"});         // repeated
    object->KeptAttributes.push_back({"ZDJN_1", "bez zdjęcia"}); // no picture 1: kept
    object->KeptAttributes.push_back({"zła nazwa", "z"});     // not a name
    // A kept object with a repeated name: the first ID wins, so it is written with 5 and without
    // 6.
    gCatalogue->Objects->KeptItems.push_back({{"ID", "5"}, {"ID", "6"}, {"KOD", "X"}});

    const QString path = Path("baza.xml");
    // SaveTo also runs the strict parser, so a repeated attribute or a name with a space would
    // already fail here.
    SaveTo(path);
    const QByteArray text = ReadBytes(path);
    EXPECT_TRUE(text.contains("F_1=\"abc&#9;ż😀\""));
    EXPECT_FALSE(text.contains("drugi"));
    EXPECT_FALSE(text.contains("ukryty"));
    EXPECT_FALSE(text.contains("stary"));
    EXPECT_TRUE(text.contains("F_777=\"x\""));
    EXPECT_FALSE(text.contains("F_777=\"y\""));
    EXPECT_TRUE(text.contains("ZDJN_1=\"bez zdjęcia\""));
    EXPECT_TRUE(text.contains("<Item ID=\"5\" KOD=\"X\"/>"));
    // The count covers both kinds: one object of the catalogue and one kept aside.
    EXPECT_TRUE(text.contains("<Objects Number=\"2\">"));
}

// The last number after a load is the larger of the stored one and the highest object number, and
// 100000 when the file gives neither. With 100005 stored and an object 100700, it is 100700 and
// the next object gets 100701.
TEST_F(CatalogueFileTest, StoredNumberAndObjectNumbers)
{
    struct Case {
        const char *name;
        QByteArray body;
        int lastId;
    };
    const std::vector<Case> cases = {
        {"no ID, no objects", "<Database><Objects Number=\"0\"/></Database>", 100000},
        {"stored number larger", "<Database ID=\"100500\">" "<Types>" + kMinimalModule + "</Types>"
                                 "<Objects Number=\"1\"><Item ID=\"100007\" KOD=\"M\"/></Objects></Database>", 100500},
        {"object number larger", "<Database ID=\"100005\">" "<Types>" + kMinimalModule + "</Types>"
                                 "<Objects Number=\"1\"><Item ID=\"100700\" KOD=\"M\"/></Objects></Database>", 100700},
        // dropped objects still raise the number, so it is never given out twice
        {"unknown module", "<Database ID=\"100005\"><Objects Number=\"1\"><Item ID=\"100800\" KOD=\"Q\"/></Objects></Database>",
         100800},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("c.xml");
        WriteBytes(path, c.body);
        // Success holds for the unknown module too: an object without a home does not fail the
        // load.
        ASSERT_EQ(LoadFresh(path), 1);
        EXPECT_EQ(gCatalogue->Objects->LastID, c.lastId);
        EXPECT_EQ(gCatalogue->Objects->NextID(), c.lastId + 1);
    }
}

// Sets the announced counts against the content: A gives none, B says 0 but has one definition,
// the objects say 40 and the groups 9, with one of each present. What is there is read, whatever
// the count says.
TEST_F(CatalogueFileTest, CountsAreHintsAndModulesWithoutNamesStay)
{
    const QString path = Path("c.xml");
    WriteBytes(path, "<Database><Types>"
                     "<Type Code=\"A\" Name=\"A\" NameSingle=\"a\"><Attributes/></Type>"
                     "<Type Code=\"B\" Name=\"B\" NameSingle=\"b\"><Attributes Number=\"0\">"
                     "<Item ID=\"1001\" Name=\"X\" Group=\"\" Type=\"TEXT\" Precision=\"0\" Width=\"5\" OnList=\"0\" "
                     "Align=\"L\" Lookup=\"0\" Dictionary=\"0\" Common=\"false\"/></Attributes></Type>"
                     "<Type Code=\"C\" Name=\"C\"/>" // no NameSingle
                     "</Types>"
                     "<Objects Number=\"40\"><Item ID=\"1\" KOD=\"B\" F_1001=\"x\"/></Objects>"
                     "<Groups Number=\"9\"><Item Modul=\"B\" Atr_1=\"1001\" Atr_2=\"-1\"/></Groups></Database>");
    ScriptedPrompt prompt;
    ASSERT_EQ(LoadFresh(path), 1);
    // "ALL" and the three modules of the file; the one without NameSingle stays.
    ASSERT_EQ(gCatalogue->ModuleCount(), 4);
    EXPECT_EQ(gCatalogue->GetModule(2)->Code, "B");
    EXPECT_EQ(gCatalogue->GetModule(2)->FindAttr(1001)->Name, "X"); // past its count of 0
    // Code and Name of this module are the same letter, so the text alone does not show which one
    // was used; the NamedByCode count checked below does.
    EXPECT_EQ(gCatalogue->GetModule(3)->NameSingle, "C");
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 1);
    EXPECT_EQ(gCatalogue->GroupCount(), 1);
    EXPECT_EQ(Dm.LastLoadReport().NamedByCode, 1);
    EXPECT_TRUE(Dm.LastLoadIncomplete());
    // The replaced name is worth one message, not one for each thing noticed.
    EXPECT_EQ(prompt.texts().size(), 1);
}

// Fills a catalogue, tries a file that cannot be loaded and checks that modules, objects, groups
// and the last number are as before.
TEST_F(CatalogueFileTest, FailedLoadLeavesTheCatalogueAsItWas)
{
    // The flag says whether the user is told. Here only the XML file with a different root brings
    // a message; bytes that cannot be read as XML fail with the result 0 and no text.
    struct Case {
        const char *name;
        QByteArray bytes;
        bool message;
    };
    // only bytes that are not XML, or another root, fail the whole file (a file damaged part-way
    // loads what stands before the damage)
    const std::vector<Case> cases = {
        {"exactly ten bytes", "<Database>", false},
        {"no XML at all", "to nie jest plik XML, tylko tekst", false},
        {"other root", "<Baza    />", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each turn builds its catalogue anew, so a case cannot pass or fail on what the one
        // before it left behind.
        ResetCoreGlobals();
        AddModule("OLD");
        AddObject("OLD")->SetValue(1, "stary", true, 0);
        gCatalogue->AddGroup(std::make_unique<GroupItem>(GroupItem{"OLD", 1, -1}));
        gCatalogue->Objects->LastID = 200000;
        int ends = 0;
        Dm.Progress.End = [&ends] { ++ends; };
        int starts = 0;
        Dm.Progress.Start = [&starts] { ++starts; };

        const QString path = Path("c.xml");
        WriteBytes(path, c.bytes);
        ScriptedPrompt prompt;
        // Called directly and not through LoadFresh, which would reset the very catalogue whose
        // survival is tested.
        EXPECT_EQ(Dm.LoadDatabase(path, *gCatalogue->Objects, false), 0);
        EXPECT_TRUE(Dm.LastLoadIncomplete());
        EXPECT_EQ(prompt.texts(), c.message ? QStringList({"Błędna struktura pliku XML [" + path + "]"}) : QStringList());
        // Only the balance is checked, so a file refused before any progress was shown, with no
        // start and no end, passes as well.
        EXPECT_EQ(starts, ends); // a window shown is closed again

        // "ALL" and "OLD".
        EXPECT_EQ(gCatalogue->ModuleCount(), 2);
        ASSERT_EQ(gCatalogue->Objects->GetCount(false), 1);
        EXPECT_EQ(gCatalogue->Objects->GetItem(0, false)->GetRawValue(1), "stary");
        EXPECT_EQ(gCatalogue->GroupCount(), 1);
        EXPECT_EQ(gCatalogue->Objects->LastID, 200000);
    }
    // A file that does not exist also gives 0, and without a message.
    ScriptedPrompt prompt;
    EXPECT_EQ(Dm.LoadDatabase(Path("missing.xml"), *gCatalogue->Objects, false), 0);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// The same module name arrives in four encodings. Its two Polish letters come out right only when
// the bytes are decoded correctly, so comparing the name is test enough.
TEST_F(CatalogueFileTest, EncodingOfTheBytes)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const QByteArray body = "<Database><Types><Type Code=\"M\" Name=\"Książki\" NameSingle=\"k\"/></Types></Database>";
    // The first and third cases carry the same declaration but different bytes: valid UTF-8 is
    // read as UTF-8 in spite of it, and only other bytes are read as windows-1250.
    const std::vector<Case> cases = {
        {"UTF-8 declared as windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>" + body},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + body},
        // bytes that are not UTF-8 follow the declaration
        {"windows-1250 bytes", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>"
                               "<Database><Types><Type Code=\"M\" Name=\"Ksi\xB9\xBFki\" NameSingle=\"k\"/></Types></Database>"},
        {"UTF-16 with a byte-order mark", [&body] {
             const QString text = QString::fromUtf8(body);
             // FF FE marks little-endian UTF-16. The text is then copied as it lies in memory, two
             // bytes for each unit, which agrees with the mark on a little-endian machine.
             QByteArray bytes("\xFF\xFE", 2);
             bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
             return bytes;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("c.xml");
        WriteBytes(path, c.bytes);
        ASSERT_EQ(LoadFresh(path), 1);
        ASSERT_EQ(gCatalogue->ModuleCount(), 2);
        EXPECT_EQ(gCatalogue->GetModule(1)->Name, "Książki");
    }
}

// Traces the numbering when a file is added to a catalogue: "OLD" holds 100001, the first object
// of the file gets 100002 in place of 5, and the second, whose module is unknown, gets 100003 in
// place of 6. The stored 999999 is not taken over.
TEST_F(CatalogueFileTest, AppendingNumbersEveryObjectAnew)
{
    const QString path = Path("c.xml");
    WriteBytes(path, "<Database ID=\"999999\"><Types>" + kMinimalModule + "</Types><Objects Number=\"2\">"
                     "<Item ID=\"5\" KOD=\"M\" F_2=\"5\"/><Item ID=\"6\" KOD=\"Q\"/></Objects></Database>");
    AddModule("OLD");
    AddObject("OLD");
    ASSERT_EQ(gCatalogue->Objects->LastID, 100001);
    ASSERT_EQ(Dm.LoadDatabase(path, *gCatalogue->Objects, true), 1);
    const TObiektySK &objects = *gCatalogue->Objects;
    // The object of "OLD" and the one of "M"; the other is kept aside and not counted here.
    ASSERT_EQ(objects.GetCount(false), 2);
    EXPECT_EQ(objects.GetItem(1, false)->ID, 100002);
    EXPECT_EQ(objects.GetItem(1, false)->GetRawValue(2), "5"); // the file's number stays in attribute 2
    ASSERT_EQ(objects.KeptItems.size(), 1u);
    // The first pair of a kept object is its ID, and appending rewrites it too, so a later save
    // cannot bring back a number already in use.
    EXPECT_EQ(objects.KeptItems[0][0].Value, "100003");
    EXPECT_EQ(objects.LastID, 100003);
    EXPECT_EQ(gCatalogue->ModuleCount(), 3);
}

// Three ways for a save to fail, each leaving the changed flag set so that the unsaved work is not
// forgotten, and then one that succeeds.
TEST_F(CatalogueFileTest, FailedSaveKeepsTheOldFileAndTheChangedFlag)
{
    // The size matters for the limit used below: 200 values of 40 letters at two bytes each are
    // 16000 bytes of text alone, well past 4096.
    AddModule("M");
    for (int i = 0; i < 200; ++i)
        AddObject("M")->SetValue(1, QString(40, QChar(u'ż')), true, 0);
    gCatalogue->Objects->SetModified(true);

    // a folder where the file should be
    const QString folder = Path("baza.xml");
    // The inner folder makes the target non-empty, so it cannot simply be replaced by a file; it
    // also shows afterwards that nothing was removed.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    gCatalogue->SetFileName(folder);
    EXPECT_FALSE(gCatalogue->Save());
    EXPECT_TRUE(gCatalogue->Objects->Changed);
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());

    // no file name at all
    gCatalogue->SetFileName(QString());
    // An empty name has to be refused with a plain false.
    EXPECT_FALSE(gCatalogue->Save());
    EXPECT_TRUE(gCatalogue->Objects->Changed);

    // a write that fails half-way (the file size limit): the old file stays byte for byte
    const QString path = Path("old.xml");
    const QByteArray old = "<Database ID=\"7\"/>\n";
    WriteBytes(path, old);
    gCatalogue->SetFileName(path);
    // The limit is meant for the save inside the lambda; the save that follows uses the same path
    // and the same content.
    const bool written = TestEnv::writeWithFileSizeLimit(4096, [&] { return gCatalogue->Save(); });
    EXPECT_FALSE(written);
    EXPECT_TRUE(gCatalogue->Objects->Changed);
    EXPECT_EQ(ReadBytes(path), old);
    // Lists files only, so the folder made above does not count. A half-written file left beside
    // the old one would show up here.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList({"old.xml"})); // no leftovers

    // and a save that works clears the flag
    EXPECT_TRUE(gCatalogue->Save());
    // Only the success of the save clears the flag; the same catalogue had it set after each
    // failure above.
    EXPECT_FALSE(gCatalogue->Objects->Changed);
    EXPECT_TRUE(IsStrictXml(path));
}

// Load and Save of the catalogue work through the global DM and the stored file name. Without a
// data module both return false.
TEST_F(CatalogueFileTest, CatalogueReachesTheDataModuleThroughItsFileName)
{
    const QString path = Path("baza.xml");
    WriteBytes(path, "<Database ID=\"100004\"><Objects Number=\"0\"/></Database>");
    gCatalogue->SetFileName(path);
    EXPECT_EQ(gCatalogue->FileName, path);
    EXPECT_TRUE(gCatalogue->Load(false));
    EXPECT_EQ(gCatalogue->Objects->LastID, 100004);
    // From here on there is no data module; TearDown sets the same value again.
    DM = nullptr;
    EXPECT_FALSE(gCatalogue->Load(false));
    EXPECT_FALSE(gCatalogue->Save());
}

TEST_F(CatalogueFileTest, LeadingByteOrderMarkInANameOrValueIsKeptAsACharacter)
{
    // a name "\uFEFFKOD" is not "KOD": the object's module is the one its real KOD names
    const QString path = Path("c.xml");
    // The item has two look-alike names, one of them with U+FEFF in front. If that character were
    // dropped, KOD would read "M" and the object would land in a known module. Read exactly, its
    // module is "Q", which the file does not define.
    WriteBytes(path, "<Database><Types>" + kMinimalModule + "</Types><Objects Number=\"1\">"
                     "<Item ID=\"1\" \xEF\xBB\xBFKOD=\"M\" KOD=\"Q\" F_1=\"\xEF\xBB\xBFx\"/></Objects></Database>");
    ASSERT_EQ(LoadFresh(path), 1);
    // No object reached "M"; the item is kept aside with its KOD of "Q", and the value keeps its
    // leading U+FEFF.
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 0);
    ASSERT_EQ(gCatalogue->Objects->KeptItems.size(), 1u);
    EXPECT_EQ(Names(gCatalogue->Objects->KeptItems[0]), QStringList({"ID=1", "KOD=Q", QString("F_1=") + QChar(0xFEFF) + "x"}));
    EXPECT_TRUE(Dm.LastLoadIncomplete()); // the odd name could not be kept
}
