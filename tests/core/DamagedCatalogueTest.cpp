// Damaged catalogues load what they can: whatever cannot be read is kept aside and written back,
// what had to be mended is told once, and what a save writes loads again as it was.
#include "CatalogueFileFixture.h"

#include "core/Wyszukiwanie.h"

#include "fuzz/CatalogueDescription.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

#include <QDir>

namespace {

// One module with the code M and no attributes of its own. A case that builds a longer <Types>
// around it calls mid(7, size - 15), which takes off the 7 bytes of <Types> and the 8 of </Types>,
// so the string must begin and end with exactly these tags.
const QByteArray kModule = "<Types><Type Code=\"M\" Name=\"Em\" NameSingle=\"E\"><Attributes Number=\"0\"/></Type></Types>";
const QByteArray kFirst = "<Item ID=\"100001\" KOD=\"M\" F_1=\"pierwszy\"/>";
const QByteArray kSecond = "<Item ID=\"100002\" KOD=\"M\" F_1=\"drugi\"/>";
const QByteArray kThird = "<Item ID=\"100003\" KOD=\"M\" F_1=\"trzeci\"/>";

// The caller gives the start tag of Objects because its count is often what is damaged; the end
// tag is added here. The root's ID 100000 is lower than every object number the tests use.
QByteArray Catalogue(const QByteArray &objectsTag, const QByteArray &items, const QByteArray &types = kModule)
{
    // The declaration is 38 bytes long without its line feed. Cases that need a prologue of their
    // own cut it off with mid(38) and put theirs in front, so a change of its length breaks them.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Database ID=\"100000\">" + types + objectsTag + items
           + "</Objects><Groups Number=\"0\"/></Database>";
}

// The three objects are sound, so whatever a load reports comes from the tag alone.
QByteArray ThreeObjects(const QByteArray &objectsTag)
{
    return Catalogue(objectsTag, kFirst + kSecond + kThird);
}

} // namespace

// Each test writes a damaged file, loads it, checks the report and the message, and ends with the
// round trip where the saved form matters. The round trip works on whatever catalogue is in memory
// at that moment.
class DamagedCatalogueTest : public CatalogueFileTest {
protected:
    // Load, save, load, save: the same model twice, the same bytes twice, nothing mended again.
    void ExpectRoundTrip()
    {
        // The description is taken before the save and the reload, as the reload replaces the
        // catalogue it describes.
        const QStringList loaded = DescribeCatalogue();
        const QString first = Path("first.xml");
        SaveTo(first);
        ScriptedPrompt quiet;
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run.
        ASSERT_EQ(LoadFresh(first), 1);
        // Changed() is asked for, not Any(): what was kept aside is written back and so is met
        // again on this load, but nothing may need mending a second time.
        EXPECT_FALSE(Dm.LastLoadReport().Changed());
        EXPECT_EQ(DescribeCatalogue(), loaded);
        const QString second = Path("second.xml");
        SaveTo(second);
        // Equal bytes also catch a difference the description of the model would not show.
        // first.xml stays in the folder, and some callers read it afterwards.
        EXPECT_EQ(ReadBytes(second), ReadBytes(first));
    }
};

TEST_F(DamagedCatalogueTest, EveryDamageLoadsWhatItCanAndSaysWhatItKept)
{
    // One damaged file and the exact counts its load must report. Every count is checked in every
    // case, so damage of one kind may not be booked under another as well.
    struct Case {
        const char *name;
        QByteArray bytes;
        int objects;
        int keptObjects;     // whole object elements kept aside
        int keptElements;    // elements and text kept aside
        // An ID that is absent and one that is not a number both count here; the object itself
        // loads.
        int newNumbers;
        // A module with a Code but no Name counts here, and the object that belongs to it still
        // loads.
        int namedByCode;
        int replaced;        // bytes that were not UTF-8
        int removed;         // characters XML cannot hold
    };
    // The count in the Objects tag is only a hint: 1, 300, 0, -1 or none at all give three objects
    // and no report. An object that promises two pictures and has one is kept whole, so 2 load and
    // 1 is kept. In the last case the byte 2 and the references to 1F and FFFE make 3 removed
    // characters; its literal is split after \x02 because the b would otherwise be read as a
    // further hex digit. The byte B3 is a UTF-8 continuation byte with nothing before it, hence
    // one replaced byte.
    const std::vector<Case> cases = {
        {"count smaller", ThreeObjects("<Objects Number=\"1\">"), 3, 0, 0, 0, 0, 0, 0},
        {"count larger", ThreeObjects("<Objects Number=\"300\">"), 3, 0, 0, 0, 0, 0, 0},
        {"count 0", ThreeObjects("<Objects Number=\"0\">"), 3, 0, 0, 0, 0, 0, 0},
        {"count -1", ThreeObjects("<Objects Number=\"-1\">"), 3, 0, 0, 0, 0, 0, 0},
        {"count missing", ThreeObjects("<Objects>"), 3, 0, 0, 0, 0, 0, 0},
        {"foreign element among the items",
         Catalogue("<Objects Number=\"3\">", kFirst + "<Obcy a=\"1\">x</Obcy>" + kSecond + kThird), 3, 0, 1, 0, 0, 0, 0},
        {"elements and text inside an item",
         Catalogue("<Objects Number=\"3\">",
                   kFirst + "<Item ID=\"100002\" KOD=\"M\" F_1=\"drugi\">\n  <Opis jak=\"&quot;\">ważne &amp; <b/></Opis>tekst\n</Item>"
                       + kThird),
         3, 0, 1, 0, 0, 0, 0},
        {"module without a name",
         Catalogue("<Objects Number=\"3\">", kFirst + kSecond + "<Item ID=\"100003\" KOD=\"N\" F_1=\"trzeci\"/>",
                   "<Types><Type Code=\"M\" Name=\"Em\" NameSingle=\"E\"/><Type Code=\"N\"/></Types>"),
         3, 0, 0, 0, 1, 0, 0},
        {"object without a number", Catalogue("<Objects Number=\"3\">", kFirst + "<Item KOD=\"M\" F_1=\"bez\"/>" + kThird),
         3, 0, 0, 1, 0, 0, 0},
        {"object number not a number",
         Catalogue("<Objects Number=\"3\">", kFirst + "<Item ID=\"abc\" KOD=\"M\" F_1=\"abc\"/>" + kThird), 3, 0, 0, 1, 0, 0,
         0},
        {"two pictures counted, one there",
         Catalogue("<Objects Number=\"3\">",
                   kFirst + "<Item ID=\"100002\" KOD=\"M\" ZDJ=\"2\" ZDJN_1=\"a\" ZDJP_1=\"#a.jpg\"/>" + kThird),
         2, 1, 0, 0, 0, 0, 0},
        {"one byte not UTF-8", Catalogue("<Objects Number=\"3\">", kFirst + "<Item ID=\"100002\" KOD=\"M\" F_1=\"z\xB3y\"/>" + kThird),
         3, 0, 0, 0, 0, 1, 0},
        {"control character in the code",
         Catalogue("<Objects Number=\"3\">", kFirst + "<Item ID=\"100002\" KOD=\"&#1;M\" F_1=\"drugi\"/>" + kThird), 3, 0, 0,
         0, 0, 0, 1},
        {"control characters in a value",
         Catalogue("<Objects Number=\"3\">", kFirst + "<Item ID=\"100002\" KOD=\"M\" F_1=\"a\x02" "b&#x1F;c&#xFFFE;\"/>" + kThird),
         3, 0, 0, 0, 0, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("baza.xml");
        WriteBytes(path, c.bytes);
        ScriptedPrompt prompt;
        ASSERT_EQ(LoadFresh(path), 1);
        const TLoadReport &report = Dm.LastLoadReport();
        EXPECT_EQ(gCatalogue->Objects->GetCount(false), c.objects);
        EXPECT_EQ(report.KeptObjects, c.keptObjects);
        // The counter and the store must agree, or an object would be reported as kept and then be
        // missing from the saved file.
        EXPECT_EQ(int(gCatalogue->Objects->KeptItems.size()), c.keptObjects);
        EXPECT_EQ(report.KeptElements, c.keptElements);
        EXPECT_EQ(report.NewNumbers, c.newNumbers);
        EXPECT_EQ(report.NamedByCode, c.namedByCode);
        EXPECT_EQ(report.ReplacedBytes, c.replaced);
        EXPECT_EQ(report.RemovedCharacters, c.removed);
        // No case here may raise any of these three, so one sum covers them; when it fails, the
        // three have to be looked at one by one.
        EXPECT_EQ(report.LeftOut + report.TooDeep + report.KeptModules, 0);
        // one message when anything was kept or mended, none for a count that was only a hint
        EXPECT_EQ(Dm.LastLoadIncomplete(), report.Any());
        // Comparing the whole list checks the wording and also that there is no second message.
        EXPECT_EQ(prompt.texts(), report.Any() ? QStringList{LoadReportMessage(path, report)} : QStringList());
        ExpectRoundTrip();
    }
}

TEST_F(DamagedCatalogueTest, WhatWasMendedOrKeptIsWhereTheUserExpectsIt)
{
    const QString path = Path("baza.xml");
    // The count says 1 but two objects follow. The first has no ID, one byte that is not UTF-8 and
    // one forbidden character; the second has a forbidden character in its code and an element
    // inside. That gives the 1, 1, 1 and 2 of the message below.
    WriteBytes(path, Catalogue("<Objects Number=\"1\">",
                               "<Item KOD=\"M\" F_1=\"z\xB3y &#1;\"/><Item ID=\"100009\" KOD=\"&#1;M\" F_2=\"x\">"
                               "<Notatka>tekst</Notatka></Item>"));
    ScriptedPrompt prompt;
    ASSERT_EQ(LoadFresh(path), 1);
    const TObiektySK &objects = *gCatalogue->Objects;
    ASSERT_EQ(objects.GetCount(false), 2);
    // a number of its own only for the object that had none, after every number of the file
    EXPECT_EQ(objects.GetItem(0, false)->ID, 100010);
    // Only the forbidden character goes; the blank before it stays at the end of the value.
    EXPECT_EQ(objects.GetItem(0, false)->GetRawValue(1), QString("z") + QChar(0xFFFD) + "y ");
    EXPECT_EQ(objects.GetItem(1, false)->ID, 100009);
    EXPECT_EQ(objects.GetItem(1, false)->KOD, "M");
    ASSERT_EQ(objects.GetItem(1, false)->KeptAttributes.size(), 1u);
    EXPECT_EQ(objects.GetItem(1, false)->KeptAttributes[0].Value, "<Notatka>tekst</Notatka>");
    // The highest number in the file is 100009, so the object without one gets 100010, although it
    // stands first. The number can only be chosen once the whole file has been read, and LastID
    // has to follow it.
    EXPECT_EQ(objects.LastID, 100010);
    ASSERT_EQ(prompt.texts().size(), 1);
    // The message is spelled out here, while the other tests compare with LoadReportMessage. A
    // change in the wording or in the order of its lines shows up only where the text is written
    // out like this.
    EXPECT_EQ(prompt.texts()[0],
              "Plik danych [" + path + "] nie był w pełni poprawny. Wczytano wszystko, co dało się odczytać.\n"
              "\n- nieznane elementy i teksty, zachowane bez zmian: 1"
              "\n- obiekty bez poprawnego numeru, którym nadano nowy numer: 1"
              "\n- znaki spoza UTF-8, zastąpione znakiem \uFFFD: 1"
              "\n- znaki niedozwolone w XML, usunięte: 2"
              "\n\nZachowane fragmenty zostaną zapisane bez zmian. Przed pierwszym zapisem oryginalny plik zostanie "
              "skopiowany do folderu Archiwum.");

    // the saved file holds what is in memory: the text inside the object, no forbidden character
    SaveTo(Path("saved.xml"));
    const QByteArray saved = ReadBytes(Path("saved.xml"));
    // KOD_I, ZDJ and DOK were not in the loaded file; the save writes them with their empty
    // values. The kept element goes back inside its own object.
    EXPECT_TRUE(saved.contains("<Item ID=\"100009\" KOD=\"M\" KOD_I=\"\" F_2=\"x\" ZDJ=\"0\" DOK=\"0\"><Notatka>tekst</Notatka></Item>"))
        << saved.constData();
    EXPECT_FALSE(saved.contains("&#1;"));
}

TEST_F(DamagedCatalogueTest, LongValuesLoadWhole)
{
    // values longer than the shared short texts are made once the whole file is read: the object
    // that cannot be read takes its values with it, and a number given afterwards stays
    const QByteArray name = "Zażółć gęślą jaźń – nazwa dłuższa niż szesnaście bajtów";
    const QString path = Path("baza.xml");
    // The first object counts two pictures and has one, so it is kept aside; the second has no
    // usable number; the third is sound. The endings 1, 2 and 3 show whose value ended up where.
    WriteBytes(path, Catalogue("<Objects Number=\"3\">",
                               "<Item ID=\"100002\" KOD=\"M\" F_1=\"" + name + " 1\" ZDJ=\"2\" ZDJN_1=\"a\" ZDJP_1=\"#a.jpg\"/>"
                               "<Item ID=\"bez numeru\" KOD=\"M\" F_1=\"" + name + " 2\" F_2=\"numer dłuższy niż szesnaście\"/>"
                               "<Item ID=\"100004\" KOD=\"M\" F_1=\"" + name + " 3\" F_2=\"100004\"/>"));
    ScriptedPrompt prompt;
    ASSERT_EQ(LoadFresh(path), 1);
    const TObiektySK &objects = *gCatalogue->Objects;
    ASSERT_EQ(objects.GetCount(false), 2);
    EXPECT_EQ(objects.KeptItems.size(), 1u);
    // Index 0 is now the second object of the file. If the values of the object taken out stayed
    // behind, the name read here would end in 1.
    EXPECT_EQ(objects.GetItem(0, false)->GetRawValue(FixedAttr::Nazwa), QString::fromUtf8(name + " 2"));
    EXPECT_EQ(objects.GetItem(0, false)->ID, 100005);
    // The number given is one above 100004, the highest in the file. Read as an attribute it must
    // be the same as the member, not the text the file had for it.
    EXPECT_EQ(objects.GetItem(0, false)->GetRawValue(FixedAttr::ID), "100005");
    EXPECT_EQ(objects.GetItem(1, false)->GetRawValue(FixedAttr::Nazwa), QString::fromUtf8(name + " 3"));
    // The search text has to be built from the long value too, or the object would load but not be
    // found by its name.
    EXPECT_TRUE(objects.GetItem(1, false)->SearchText.contains(FoldedUtf8(QString::fromUtf8(name + " 3"))));
}

TEST_F(DamagedCatalogueTest, DeepNestingIsLeftOutWithoutRecursion)
{
    // 200,000 nested elements inside one object, 1,000,000 under the root: no stack runs out
    for (const int depth : {200000, 1000000}) {
        SCOPED_TRACE(depth);
        QByteArray nest;
        // A level takes 3 bytes for its start tag and 4 for its end tag, so 8 a level is enough:
        // 1,600,000 reserved for 200,000 levels that need 1,400,000.
        nest.reserve(depth * 8);
        for (int i = 0; i < depth; ++i)
            nest += "<a>";
        for (int i = 0; i < depth; ++i)
            nest += "</a>";
        // The limit of 500,000 only tells the two runs apart. The smaller nest sits inside the
        // second of three objects; the larger one follows the Objects of a file that has just two,
        // no declaration and no Groups.
        const QByteArray bytes = depth < 500000
                                     ? Catalogue("<Objects Number=\"3\">", kFirst + "<Item ID=\"100002\" KOD=\"M\" F_1=\"drugi\">"
                                                                            + nest + "</Item>" + kThird)
                                     : "<Database>" + kModule + "<Objects>" + kFirst + kSecond + "</Objects>" + nest
                                           + "</Database>";
        const QString path = Path("baza.xml");
        WriteBytes(path, bytes);
        ScriptedPrompt prompt;
        ASSERT_EQ(LoadFresh(path), 1);
        // The whole nest counts as one element left out, however many levels it has, and the
        // object around it still loads.
        EXPECT_EQ(Dm.LastLoadReport().TooDeep, 1);
        EXPECT_EQ(gCatalogue->Objects->GetCount(false), depth < 500000 ? 3 : 2);
        ASSERT_EQ(prompt.texts().size(), 1);
        EXPECT_TRUE(prompt.texts()[0].contains("- elementy zagnieżdżone zbyt głęboko, pominięte: 1"));
        ExpectRoundTrip();
    }
}

TEST_F(DamagedCatalogueTest, WhatIsKeptReadsBackTheSameAndWhatCannotBeIsCounted)
{
    // As in the first table, but with what the saved file must and must not contain, since here
    // the counts alone would not show whether a kept piece came back unharmed.
    struct Case {
        const char *name;
        QByteArray bytes;
        // The pieces are compared as bytes, so they are in the form the writer gives them. In the
        // DOCTYPE case &b; and &q; are replaced by their texts and the quote from the second is
        // written as &quot;, while the entity that points to a file is not followed: its reference
        // stays as text, written &amp;obcy;.
        std::vector<QByteArray> saved; // what the saved file holds
        QByteArray notSaved;           // what it must not hold
        int keptElements;
        int keptModules;
        int leftOut;
        int removed;
    };
    const QByteArray items = "<Objects Number=\"3\">";
    // In the first case the control byte hides a forbidden reference. Once 10 is taken out of &#1
    // 10 ; the rest reads &#1; and has to go as well, so each place counts 2 and the two places
    // make 4. In the second case two texts beside the second Types and two between the items make
    // 4 kept elements, and the empty Types adds nothing. In the last case XML allows neither two
    // hyphens inside a comment nor one right before its end, so both comments are left out.
    const std::vector<Case> cases = {
        {"character reference split by a control byte, in a kept module and in a value",
         Catalogue(items, kFirst + "<Item ID=\"100002\" KOD=\"M\" F_1=\"d&#1\x10;wa\"/>" + kThird,
                   "<Types>" + kModule.mid(7, kModule.size() - 15) + "<Type Name=\"x&#1\x10;y\"><Attributes Number=\"0\"/></Type></Types>"),
         {"<Type Name=\"xy\"><Attributes Number=\"0\"/></Type>", "F_1=\"dwa\""}, "&#1;", 0, 1, 0, 4},
        {"text around a second Types and between items",
         Catalogue(items, kFirst + "między 1" + kSecond + "między 2" + kThird,
                   kModule + "przed drugim<Types/>po drugim"),
         {"przed drugim\npo drugim", "między 1\nmiędzy 2"}, "", 4, 0, 0, 0},
        {"comments before, among, inside and after",
         Catalogue(items, kFirst + "<!-- między -->" + kSecond
                              + "<Item ID=\"100003\" KOD=\"M\" F_1=\"trzeci\"><!--w obiekcie--></Item>")
                 .replace("<Database", "<!-- na początku -->\n<Database")
             + "<!-- na końcu -->",
         {"<!-- na początku -->\n<Database", "<!-- między -->", "<!--w obiekcie--></Item>", "</Database>\n<!-- na końcu -->"},
         "", 0, 0, 0, 0},
        {"processing instructions",
         "<?xml version=\"1.0\"?><?znacznik przed?>" + Catalogue(items, kFirst + "<?znacznik a=\"1\" & b ?>" + kSecond + kThird).mid(38),
         {"<?znacznik przed?>", "<?znacznik a=\"1\" & b ?>"}, "", 0, 0, 0, 0},
        {"DOCTYPE with internal entities",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE Database [\n<!ENTITY b \"bee\">\n<!ENTITY q 'cudzy\"słów'>\n"
         "<!ENTITY obcy SYSTEM \"plik.txt\">\n<!-- [uwaga] -->\n]>"
             + Catalogue(items, kFirst + "<Item ID=\"100002\" KOD=\"M\" F_1=\"x&b;y&q;z\" F_2=\"&obcy;\"/>" + kThird + "&b;").mid(38),
         {"F_1=\"xbeeycudzy&quot;słówz\"", "F_2=\"&amp;obcy;\"", "\n\t\tbee\n"}, "DOCTYPE", 1, 0, 2, 0},
        {"foreign element among the definitions",
         Catalogue(items, kFirst + kSecond + kThird,
                   "<Types><Type Code=\"M\" Name=\"Em\" NameSingle=\"E\"><Attributes Number=\"0\"><Obcy a=\"1\">tekst</Obcy>"
                   "</Attributes></Type></Types>"),
         {"<Obcy a=\"1\">tekst</Obcy>\n\t\t\t</Attributes>"}, "", 1, 0, 0, 0},
        {"comment and instruction XML cannot hold",
         Catalogue(items, kFirst + "<!-- a -- b -->" + kSecond + "<!-- c --->" + kThird), {}, "-- b", 0, 0, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("baza.xml");
        WriteBytes(path, c.bytes);
        ScriptedPrompt prompt;
        ASSERT_EQ(LoadFresh(path), 1);
        const TLoadReport &report = Dm.LastLoadReport();
        // Every case has three sound objects, so no damage in this table may cost one.
        EXPECT_EQ(gCatalogue->Objects->GetCount(false), 3);
        EXPECT_EQ(report.KeptElements, c.keptElements);
        EXPECT_EQ(report.KeptModules, c.keptModules);
        EXPECT_EQ(report.LeftOut, c.leftOut);
        EXPECT_EQ(report.RemovedCharacters, c.removed);
        // comments and instructions are kept without a word; the rest is told
        EXPECT_EQ(prompt.texts(), report.Any() ? QStringList{LoadReportMessage(path, report)} : QStringList());
        ExpectRoundTrip();
        // first.xml is written by the round trip above, so it can only be read after that call.
        const QByteArray saved = ReadBytes(Path("first.xml"));
        for (const QByteArray &piece : c.saved)
            EXPECT_TRUE(saved.contains(piece)) << piece.constData() << "\n--- in ---\n" << saved.constData();
        // An empty notSaved means that the case forbids nothing. It has to be skipped, because an
        // empty array is found in any other.
        if (!c.notSaved.isEmpty()) {
            EXPECT_FALSE(saved.contains(c.notSaved)) << saved.constData();
        }
    }
}

// A kept module left with nothing that can be written inside (an element whose name XML cannot
// hold, a forbidden character, blanks, a comment that cannot stand) is written as the empty
// element it reads back as, so that the second save writes what the first did.
TEST_F(DamagedCatalogueTest, KeptModulesLeftEmptyAreWrittenAsTheyReadBack)
{
    ScriptedPrompt prompt;
    ASSERT_EQ(LoadFresh(TestEnv::fixture(QStringLiteral("catalogue/kept-modules-emptied.xml"))), 1);
    EXPECT_EQ(Dm.LastLoadReport().KeptModules, 4);
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 2);
    ExpectRoundTrip();
    const QByteArray saved = ReadBytes(Path("first.xml"));
    // Three modules end up as empty elements. The fourth keeps its Attributes element and loses
    // only the blanks after it.
    for (const char *kept : {"<Type Name=\"obcy element\"/>", "<Type Name=\"znak sterujący\"/>", "<Type Name=\"same odstępy\"/>",
                             "<Type Name=\"odstępy po elemencie\"><Attributes Number=\"0\"/></Type>"})
        EXPECT_TRUE(saved.contains(kept)) << kept << "\n--- in ---\n" << saved.constData();
    // A quote, then an end tag right after the start tag, is the long form of an empty element. It
    // would read back as the short form, and the second save would differ from the first.
    EXPECT_FALSE(saved.contains("\"></Type>")) << saved.constData();
}

TEST_F(DamagedCatalogueTest, CatalogueCutOffLoadsEverythingWholeBeforeTheCut)
{
    // Two modules, five objects and one group, in the order in which a cut takes them away: the
    // later the cut, the more must load. The count of 5 in the Objects tag is what the missing
    // objects are reckoned from.
    const QByteArray whole =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Database ID=\"100005\"><Types>"
        "<Type Code=\"A\" Name=\"Aa\" NameSingle=\"a\"><Attributes Number=\"1\"><Item ID=\"1001\" Name=\"X\" Group=\"\" "
        "Type=\"TEXT\" Precision=\"0\" Width=\"5\" OnList=\"0\" Align=\"L\" Lookup=\"0\" Dictionary=\"0\" Common=\"false\"/>"
        "</Attributes></Type>"
        "<Type Code=\"B\" Name=\"Bb\" NameSingle=\"b\"><Attributes Number=\"0\"/></Type></Types>\n"
        "<Objects Number=\"5\">\n"
        "<Item ID=\"100001\" KOD=\"A\" F_1=\"jeden\"/>\n"
        "<Item ID=\"100002\" KOD=\"B\" F_1=\"dwa\"/>\n"
        "<Item ID=\"100003\" KOD=\"B\" F_1=\"trzy\"><Notatka>uwaga</Notatka></Item>\n"
        "<Item ID=\"100004\" KOD=\"B\" F_1=\"cztery\"/>\n"
        "<Item ID=\"100005\" KOD=\"A\" F_1=\"pięć\"/>\n"
        "</Objects><Groups Number=\"1\"><Item Modul=\"A\" Atr_1=\"1001\" Atr_2=\"-1\"/></Groups></Database>\n";
    struct Case {
        const char *name;
        QByteArray before; // the file ends right after the first of these...
        int back;          // ...less this many bytes
        bool loads;
        QStringList modules;
        QStringList objects; // their names
        // The count in the Objects tag less the objects loaded: with two of five read it is 3. It
        // is 0 when the file ends before that tag is complete, since no count is known then.
        int cutObjects;
        // Counts the module the cut falls in, not those that should have followed. A cut inside
        // the definition of A gives 1, although B is lost as well.
        int cutModules;
        int groups;
    };
    const QStringList all = {"jeden", "dwa", "trzy", "cztery", "pięć"};
    // Two rows step back by the length of their own mark, 17 bytes for the start of the third Item
    // and 11 for the root's end tag, so the file ends just before it. The first row ends after
    // "encod", 4 bytes short of the mark.
    const std::vector<Case> cases = {
        {"inside the XML declaration", "encoding=", 4, false, {}, {}, 0, 0, 0},
        {"inside the root's start tag", "<Database ID=\"1000", 0, false, {}, {}, 0, 0, 0},
        {"right after the root's start tag", "<Database ID=\"100005\">", 0, true, {}, {}, 0, 0, 0},
        {"inside a definition", "Precision=\"", 0, true, {}, {}, 0, 1, 0},
        {"inside the second module's start tag", "<Type Code=\"B\" Na", 0, true, {"A"}, {}, 0, 1, 0},
        {"inside the objects' start tag", "<Objects Numb", 0, true, {"A", "B"}, {}, 0, 0, 0},
        {"inside the first object", "F_1=\"jed", 0, true, {"A", "B"}, {}, 5, 0, 0},
        {"between two objects", "<Item ID=\"100003\"", 17, true, {"A", "B"}, {"jeden", "dwa"}, 3, 0, 0},
        {"inside an object's content", "<Notatka>uwa", 0, true, {"A", "B"}, {"jeden", "dwa"}, 3, 0, 0},
        {"in the last object's start tag", "<Item ID=\"100005\" K", 0, true, {"A", "B"}, all.mid(0, 4), 1, 0, 0},
        {"inside the groups", "<Item Modul=\"A\" Atr", 0, true, {"A", "B"}, all, 0, 0, 0},
        {"without the root's end tag", "</Database>", 11, true, {"A", "B"}, all, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype at = whole.indexOf(c.before);
        // Without this check a mark that is not in the text would give -1 and a cut at some
        // unrelated place.
        ASSERT_GE(at, 0);
        const QString path = Path("baza.xml");
        WriteBytes(path, whole.left(at + c.before.size() - c.back));
        ScriptedPrompt prompt;
        ASSERT_EQ(LoadFresh(path), c.loads ? 1 : 0);
        // A file that ends before the root's start tag is complete is no catalogue: the load
        // returns 0 without a message, and there is no report to check.
        if (!c.loads) {
            EXPECT_TRUE(prompt.texts().isEmpty());
            continue;
        }
        QStringList modules;
        // The catalogue also has an entry under kAllModulesCode that does not come from the file,
        // so it is passed over.
        for (const auto &module : gCatalogue->Modules)
            if (module->Code != kAllModulesCode)
                modules << module->Code;
        EXPECT_EQ(modules, c.modules);
        QStringList objects;
        for (const auto &object : gCatalogue->Objects->Items)
            objects << object->GetRawValue(FixedAttr::Nazwa);
        EXPECT_EQ(objects, c.objects);
        // An object cut in half is counted but not kept aside, because its end is unknown and it
        // could not be written back as sound XML.
        EXPECT_TRUE(gCatalogue->Objects->KeptItems.empty());
        // The group counts only once its element is complete, so a cut inside it gives 0 and only
        // the last row gives 1.
        EXPECT_EQ(gCatalogue->GroupCount(), c.groups);
        const TLoadReport &report = Dm.LastLoadReport();
        EXPECT_EQ(report.Cut, 1);
        EXPECT_EQ(report.CutObjects, c.cutObjects);
        EXPECT_EQ(report.CutModules, c.cutModules);
        EXPECT_TRUE(Dm.LastLoadIncomplete()); // the shell keeps the original before the first save
        ASSERT_EQ(prompt.texts().size(), 1);
        const QString message = prompt.texts()[0];
        EXPECT_TRUE(message.contains("- plik jest urwany lub uszkodzony: to, co stoi za uszkodzeniem, nie zostało wczytane"));
        // Both directions are checked: the line is there with the right number when objects are
        // missing, and absent when the number would be 0.
        EXPECT_EQ(message.contains(QStringLiteral("- obiekty niepełne lub brakujące w uszkodzonej części pliku, pominięte: %1")
                                       .arg(c.cutObjects)),
                  c.cutObjects > 0);
        EXPECT_EQ(message.contains(QStringLiteral("- zbiory niepełne w uszkodzonej części pliku, pominięte: %1").arg(c.cutModules)),
                  c.cutModules > 0);
        ExpectRoundTrip();
    }
}

TEST_F(DamagedCatalogueTest, DamageInTheMiddleLoadsWhatStandsBeforeIt)
{
    // an attribute without its value in the third object: the two before it load, the rest is counted
    const QString path = Path("baza.xml");
    // The search text contains the third object's name, so only that object is changed. The count
    // of 3 less the two loaded gives the one cut object below.
    WriteBytes(path, ThreeObjects("<Objects Number=\"3\">").replace("KOD=\"M\" F_1=\"trzeci\"", "KOD F_1=\"trzeci\""));
    ScriptedPrompt prompt;
    ASSERT_EQ(LoadFresh(path), 1);
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 2);
    EXPECT_EQ(Dm.LastLoadReport().CutObjects, 1);
    ExpectRoundTrip();
}
