// The module templates and sample catalogues in data/, read straight from the files: they must be
// what the template loader, the catalogue reader and the sample-data copy take without a loss.
#include "CoreFixture.h"

#include "core/Funkcjegeo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads the shipped templates and sample catalogues as raw XML and checks them against the
// program's own attribute types, defaults and parsers. Load parses a file, ReadModule turns a
// module element into a Module while checking its keys, and the tests compare the values with
// kEditions, with the program's defaults or with each other. The helpers mostly report through
// EXPECT, so reading goes on after a bad key; the tests use ASSERT where later lines depend on the
// result. Paths start from the source tree, so the files are seen as they lie there.
const QString kDataDir = QStringLiteral(TROVANTA_SOURCE_DIR "/data/");

// What one edition is expected to ship. exeName is also the name of its sample folder, and the
// texts are compared with the root element of templateFile.
struct Edition {
    const char *exeName;
    const char *templateFile;
    const char *code;
    const char *name;
    const char *nameSingle;
    bool hasSample; // the editions whose first start copies a sample catalogue
};

// The order matters in one place: the coin test takes its template by index 2, so a new row
// belongs at the end. The texts are UTF-8 and go through QString::fromUtf8 before they are
// compared.
const Edition kEditions[] = {
    {"ZbiorexQW", "pl_Memorella.xml", "memorella", "Pamiątki rodzinne", "Pamiątka", true},
    {"ZbiorexPK", "pl_przepisy_kulinarne.xml", "recipe", "Przepisy kulinarne", "Przepis", true},
    // the collector-coin list adds its coins to the module with this code
    {"ZbiorexNV", "pl_monety.xml", "coin", "Monety", "Moneta", false},
    {"ZbiorexLB", "pl_ksiazki.xml", "book", "Książki", "Książka", false},
    {"ZbiorexBA", "pl_banknoty.xml", "banknote", "Banknoty", "Banknot", false},
    {"ZbiorexPO", "pl_pocztowki.xml", "postcard", "Pocztówki", "Pocztówka", false},
};

// Names and order both count, since Keys gives the attributes in document order and the vectors
// are compared whole: a missing, extra or moved key fails.
const std::vector<std::string> kModuleKeys = {"Code", "Name", "NameSingle", "Countable",
                                              "Markable", "Buy", "Sell", "Value"};
const std::vector<std::string> kItemKeys = {
    "ID", "Name", "Group", "Type", "Precision", "Width", "OnList", "Align", "Lookup", "MemoNumLines",
    "Unique", "Dictionary", "DictionaryValue", "ComplexAtr1", "ComplexAtr2", "ComplexAtr3", "Common",
    "SubTitle", "ImportCode", "ImportPrice"};

// A key that is not there reads as an empty text, because pugixml hands back a null attribute with
// an empty value. ReadModule tells the two apart by checking Keys first.
QString Text(const pugi::xml_node &node, const char *key)
{
    return QString::fromUtf8(node.attribute(key).value());
}

// A text that does not parse is reported with its key, and the caller still gets a number to go on
// with, so one bad value does not hide the others.
int Int(const pugi::xml_node &node, const char *key)
{
    int value = 0;
    const QString text = Text(node, key);
    EXPECT_TRUE(ParseInteger(text, value, 0)) << key << " = " << text.toStdString();
    return value;
}

std::vector<std::string> Keys(const pugi::xml_node &node)
{
    std::vector<std::string> keys;
    for (const pugi::xml_attribute &a : node.attributes())
        keys.emplace_back(a.name());
    return keys;
}

std::vector<pugi::xml_node> Elements(const pugi::xml_node &node)
{
    std::vector<pugi::xml_node> out;
    for (const pugi::xml_node &child : node.children()) {
        if (child.type() == pugi::node_element)
            out.push_back(child);
    }
    return out;
}

// One attribute definition as the reader would take it.
struct Def {
    int id = 0;
    QString name, group, type, align, dictionaryText;
    int precision = 0, width = 0, onList = 0, lookup = 0, memoLines = 0, unique = 0, dictionary = 0;
    int components[3] = {-1, -1, -1};
    QString common, subTitle;
    // Splitting A CR LF B CR LF gives A, B and an empty tail, which is dropped; an empty text
    // gives an empty list. A text without the closing CR LF would lose its last real value here,
    // so the dialog test checks the ending before it calls this.
    QStringList DictionaryValues() const
    {
        QStringList values = dictionaryText.split(QStringLiteral("\r\n"));
        values.removeLast(); // every value is followed by CR LF
        return values;
    }
};

// byId points into defs, so defs must not grow once the map is filled. Moving a Module takes the
// vector's storage along and keeps the pointers good; a copy would still point into the module it
// was made from.
struct Module {
    QString code, name, nameSingle;
    int countable = 0, markable = 0, buy = 0, sell = 0, value = 0;
    std::vector<Def> defs;
    std::map<int, const Def *> byId;
};

// Checks the module element (the template's root or a catalogue's Type) key by key, then reads it.
Module ReadModule(const pugi::xml_node &element, const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    Module module;
    EXPECT_EQ(Keys(element), kModuleKeys);
    module.code = Text(element, "Code");
    module.name = Text(element, "Name");
    module.nameSingle = Text(element, "NameSingle");
    module.countable = Int(element, "Countable");
    module.markable = Int(element, "Markable");
    module.buy = Int(element, "Buy");
    module.sell = Int(element, "Sell");
    module.value = Int(element, "Value");

    const std::vector<pugi::xml_node> children = Elements(element);
    EXPECT_EQ(children.size(), 1u);
    const pugi::xml_node attributes = element.child("Attributes");
    EXPECT_EQ(Keys(attributes), std::vector<std::string>{"Number"});
    const std::vector<pugi::xml_node> items = Elements(attributes);
    EXPECT_EQ(Int(attributes, "Number"), int(items.size()));
    for (const pugi::xml_node &item : items) {
        EXPECT_STREQ(item.name(), "Item");
        EXPECT_EQ(Keys(item), kItemKeys) << "attribute " << item.attribute("ID").value();
        Def def;
        def.id = Int(item, "ID");
        def.name = Text(item, "Name");
        def.group = Text(item, "Group");
        def.type = Text(item, "Type");
        def.precision = Int(item, "Precision");
        def.width = Int(item, "Width");
        def.onList = Int(item, "OnList");
        def.align = Text(item, "Align");
        def.lookup = Int(item, "Lookup");
        def.memoLines = Int(item, "MemoNumLines");
        def.unique = Int(item, "Unique");
        def.dictionary = Int(item, "Dictionary");
        def.dictionaryText = Text(item, "DictionaryValue");
        def.components[0] = Int(item, "ComplexAtr1");
        def.components[1] = Int(item, "ComplexAtr2");
        def.components[2] = Int(item, "ComplexAtr3");
        def.common = Text(item, "Common");
        def.subTitle = Text(item, "SubTitle");
        module.defs.push_back(def);
    }
    // The map is filled only after the last push_back: a growing vector moves its elements and
    // would leave earlier pointers dangling. emplace keeps the first definition of an id given
    // twice, and the second is reported.
    for (const Def &def : module.defs)
        EXPECT_TRUE(module.byId.emplace(def.id, &def).second) << "attribute id twice: " << def.id;
    return module;
}

QString TemplatePath(const Edition &edition)
{
    return kDataDir + QStringLiteral("Template/") + QString::fromUtf8(edition.templateFile);
}

QString SampleFolder(const Edition &edition)
{
    return kDataDir + QStringLiteral("demo/") + QString::fromUtf8(edition.exeName) + QLatin1Char('/');
}

// Goes over the file twice: first the raw lines, where each one that is not blank must start with
// '<', then pugixml. A value broken across lines leaves a line that starts with its text, which
// the first pass reports. The result tells only whether the XML parsed.
bool Load(pugi::xml_document &doc, const QString &path)
{
    // A line break inside a value must be written as a character reference: the parser folds a
    // written one into a blank. The files keep each element on a line of its own.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        EXPECT_TRUE(trimmed.isEmpty() || trimmed.startsWith('<')) << path.toStdString() << ": " << line.constData();
    }
    const pugi::xml_parse_result result = doc.load_file(path.toUtf8().constData(), pugi::parse_default,
                                                        pugi::encoding_utf8);
    EXPECT_TRUE(result) << path.toStdString() << ": " << result.description() << " at " << result.offset;
    return bool(result);
}

// A file that does not parse gives an empty Module without attributes. The document ends with this
// function, and ReadModule has copied each text into a QString by then.
Module LoadTemplate(const Edition &edition)
{
    pugi::xml_document doc;
    if (!Load(doc, TemplatePath(edition)))
        return {};
    const std::vector<pugi::xml_node> top = Elements(doc);
    EXPECT_EQ(top.size(), 1u);
    EXPECT_STREQ(doc.document_element().name(), "Template");
    return ReadModule(doc.document_element(), QString::fromUtf8(edition.templateFile));
}

// Three ids count as money by number, whatever their type says; any other attribute has to be of
// type PRICE. The sample test uses this to decide where a currency key may stand.
bool IsMoney(const Def &def)
{
    return def.id == 21 || def.id == 31 || def.id == 41 || def.type == QLatin1String("PRICE");
}

} // namespace

using ShippedDataTest = CoreTest;

TEST_F(ShippedDataTest, EveryEditionTemplateCarriesItsModule)
{
    QStringList typeCodes;
    for (const TTypeAtribute &type : *gAttributeTypes)
        typeCodes << type.Code;

    for (const Edition &edition : kEditions) {
        SCOPED_TRACE(edition.templateFile);
        ASSERT_TRUE(QFileInfo::exists(TemplatePath(edition)));
        const Module module = LoadTemplate(edition);
        EXPECT_EQ(module.code, QString::fromUtf8(edition.code));
        EXPECT_EQ(module.name, QString::fromUtf8(edition.name));
        EXPECT_EQ(module.nameSingle, QString::fromUtf8(edition.nameSingle));
        EXPECT_TRUE(module.countable >= 0 && module.countable <= 2);
        for (int flag : {module.markable, module.buy, module.sell, module.value})
            EXPECT_TRUE(flag == 0 || flag == 1);
        // module codes become file names of column and attribute sets
        EXPECT_EQ(SanitizeFileName(module.code), module.code);
        // Also stops the test when LoadTemplate came back empty, before a loop over no attributes
        // could pass unnoticed.
        ASSERT_GT(module.defs.size(), 11u);

        for (const Def &def : module.defs) {
            SCOPED_TRACE(def.id);
            EXPECT_TRUE(typeCodes.contains(def.type)) << def.type.toStdString();
            EXPECT_FALSE(def.name.trimmed().isEmpty());
            EXPECT_TRUE(def.common == QLatin1String("true") || def.common == QLatin1String("false"));
            EXPECT_TRUE(def.subTitle == QLatin1String("true") || def.subTitle == QLatin1String("false"));
            EXPECT_EQ(def.common == QLatin1String("true"), def.id <= FixedAttr::LastBuiltIn);
            EXPECT_TRUE(def.onList == 0 || def.onList == 1);
            EXPECT_GT(def.id, 0);
        }

        // the tile of the template chooser shows the picture beside the template
        QImageReader tile(QFileInfo(TemplatePath(edition)).path() + QLatin1Char('/')
                          + QFileInfo(TemplatePath(edition)).completeBaseName() + QStringLiteral(".png"));
        // The path swaps the last suffix, so pl_monety.xml asks for pl_monety.png. canRead is
        // false for a missing file and for one whose contents are no supported image, so both show
        // up here.
        EXPECT_TRUE(tile.canRead()) << tile.fileName().toStdString();
    }
}

// The template loader does not add the default attributes, so each template brings them along,
// exactly as the program makes them, and brings the built-in groups its switches turn on.
TEST_F(ShippedDataTest, TemplatesBringTheBuiltInAttributesTheirSwitchesAskFor)
{
    KWModulItem reference;
    reference.CreateDefaultAttributes(true);

    for (const Edition &edition : kEditions) {
        SCOPED_TRACE(edition.templateFile);
        const Module module = LoadTemplate(edition);
        // Maps a built-in id to the switch of its group; an id that is not listed is wanted in
        // every template. With Sell at 0, for example, those of 40 to 43 that the program makes
        // must be absent, and with Sell at 1 they must be there.
        const std::map<int, int> groupSwitch = {{5, module.countable}, {20, module.value}, {21, module.value},
                                                {22, module.value},    {23, module.value}, {30, module.buy},
                                                {31, module.buy},      {32, module.buy},   {33, module.buy},
                                                {40, module.sell},     {41, module.sell},  {42, module.sell},
                                                {43, module.sell}};
        for (int i = 0; i < reference.AttrCount(); ++i) {
            const TOpisAtr *fixed = reference.GetAttr(i);
            SCOPED_TRACE(fixed->ID);
            const auto wanted = groupSwitch.find(fixed->ID);
            // Greater than 0 and not equal to 1, because Countable may also be 2.
            const bool expected = wanted == groupSwitch.end() || wanted->second > 0;
            const auto found = module.byId.find(fixed->ID);
            // Checks presence and absence in one go, and has to be an ASSERT: found is
            // dereferenced below.
            ASSERT_EQ(found != module.byId.end(), expected);
            if (!expected)
                continue;
            const Def &def = *found->second;
            // the name attribute may be called as suits the kind ("Tytuł")
            if (fixed->ID != FixedAttr::Nazwa) {
                EXPECT_EQ(def.name, fixed->Name);
            }
            EXPECT_EQ(def.type, fixed->Type);
            EXPECT_EQ(def.group, fixed->Group);
            EXPECT_EQ(def.align, fixed->Align);
            EXPECT_EQ(def.common, QStringLiteral("true"));
        }
        // The loop above starts from the program's set and cannot see a low id that only the
        // template has; this one looks from the other side.
        for (const Def &def : module.defs) {
            if (def.id <= FixedAttr::LastBuiltIn) {
                EXPECT_NE(reference.FindAttr(def.id), nullptr) << "unknown built-in id " << def.id;
            }
        }
    }
}

// What the attribute dialog would make of each definition is what the template already holds.
TEST_F(ShippedDataTest, TemplateAttributesKeepTheAttributeDialogRules)
{
    for (const Edition &edition : kEditions) {
        SCOPED_TRACE(edition.templateFile);
        const Module module = LoadTemplate(edition);
        std::set<QString> shownNames;
        for (const Def &def : module.defs) {
            SCOPED_TRACE(def.id);
            // Built-in attributes are left out of the width and alignment checks; their alignment
            // is compared with the program's defaults in the test above.
            const bool builtIn = def.id <= FixedAttr::LastBuiltIn;
            if (!builtIn) {
                EXPECT_GE(def.width, 40);
                EXPECT_LE(def.width, 200);
            }
            EXPECT_GE(def.memoLines, 2);
            EXPECT_LE(def.memoLines, 20);
            EXPECT_GE(def.precision, 0);
            EXPECT_LE(def.precision, 5);
            if (def.type != QLatin1String("LR")) {
                EXPECT_EQ(def.precision, 0);
            }
            if (def.type != QLatin1String("TEXT") && def.type != QLatin1String("DATE")) {
                EXPECT_EQ(def.lookup, 0);
            }
            if (def.type == QLatin1String("TN")) {
                EXPECT_EQ(def.dictionary, 0);
            }
            if (def.unique) {
                EXPECT_EQ(def.type, QStringLiteral("TEXT"));
            }
            for (int component : def.components)
                EXPECT_EQ(component, -1);
            if (!builtIn) {
                // A bare attribute with just the type set yields the alignment the program would
                // choose for that type, so the rule is not repeated here.
                TOpisAtr aligned;
                aligned.Type = def.type;
                aligned.SetDefaultAlign();
                EXPECT_EQ(def.align, aligned.Align);
            }
            // a line break written as such would reach the reader as a blank
            EXPECT_EQ(def.dictionary == 1, !def.dictionaryText.isEmpty());
            if (!def.dictionaryText.isEmpty()) {
                EXPECT_TRUE(def.dictionaryText.endsWith(QStringLiteral("\r\n")));
                const QStringList values = def.DictionaryValues();
                // A set drops repeats, so equal sizes mean no value is listed twice.
                EXPECT_EQ(QSet<QString>(values.begin(), values.end()).size(), values.size());
                for (const QString &value : values) {
                    EXPECT_FALSE(value.trimmed().isEmpty());
                    // The split takes CR LF pairs only; a lone CR or LF would stay inside a value
                    // and is caught here.
                    EXPECT_FALSE(value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')));
                }
            }
            // columns and reports name attributes as "[group] name": two alike cannot be told apart
            const QString shown = def.group.isEmpty() ? def.name : QStringLiteral("[%1] %2").arg(def.group, def.name);
            // Two attributes may share a name when their groups differ: "Data" in "Emisja" is
            // shown as "[Emisja] Data" and does not clash with a plain "Data".
            EXPECT_TRUE(shownNames.insert(shown).second) << shown.toStdString();
        }
    }
}

// The coin importers and the collector-coin list write these ids by number.
TEST_F(ShippedDataTest, CoinTemplateHoldsTheAttributesTheCoinImportsFill)
{
    struct Expected {
        int id;
        const char *name;
        const char *type;
        const char *group;
    };
    const Expected expected[] = {
        {1001, "Data", "DATE", "Emisja"},   {1002, "Nakład", "LN", "Emisja"},     {1004, "Cena", "PRICE", "Emisja"},
        {1005, "Kategoria", "TEXT", ""},    {1006, "Seria", "TEXT", ""},          {1008, "Nominał", "LR", ""},
        {1009, "Waluta", "TEXT", ""},       {1010, "Waga", "LR", "Parametry"},    {1011, "Średnica", "LR", "Parametry"},
        {1012, "Wymiary", "TEXT", "Parametry"}, {1013, "Stempel", "TEXT", ""},    {1016, "Metal", "TEXT", "Stop"},
        {1017, "Próba", "LR", "Stop"},
    };
    // Index 2 is the coin row of kEditions; the code is asserted next so that a reordered table is
    // noticed.
    const Module coins = LoadTemplate(kEditions[2]);
    ASSERT_EQ(coins.code, QStringLiteral("coin"));
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.id);
        const auto found = coins.byId.find(e.id);
        // The lines below dereference found, and the last check calls at(1005), which would throw
        // if the id were absent; 1005 is in the table, so the test has stopped before that.
        ASSERT_NE(found, coins.byId.end());
        EXPECT_EQ(found->second->name, QString::fromUtf8(e.name));
        EXPECT_EQ(found->second->type, QString::fromUtf8(e.type));
        EXPECT_EQ(found->second->group, QString::fromUtf8(e.group));
    }
    // every coin of the list is filed under this category
    EXPECT_TRUE(coins.byId.at(1005)->DictionaryValues().contains(QStringLiteral("RP po denominacji")));
}

// The first start of these editions copies the sample folder's XML files into the catalogue folder
// and every file of it into the media folder, both under lower-case names.
TEST_F(ShippedDataTest, SampleCataloguesLoadWithEveryValueAndPicture)
{
    for (const Edition &edition : kEditions) {
        if (!edition.hasSample)
            continue;
        SCOPED_TRACE(edition.exeName);
        const QString folder = SampleFolder(edition);
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        // The copies get lower-case names, so only a file that is lower-case already keeps the
        // name its "#" path uses.
        for (const QString &file : files)
            EXPECT_EQ(file, file.toLower());
        // Every XML file here would be copied into the catalogue folder, so there must be exactly
        // one.
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files),
                  QStringList{QStringLiteral("baza.xml")});

        pugi::xml_document doc;
        ASSERT_TRUE(Load(doc, folder + QStringLiteral("baza.xml")));
        ASSERT_EQ(Elements(doc).size(), 1u);
        const pugi::xml_node database = doc.document_element();
        ASSERT_STREQ(database.name(), "Database");
        EXPECT_EQ(Keys(database), std::vector<std::string>{"ID"});
        // Stands for the highest object id: items may not lie above it, and the check after the
        // loop requires one item to hold it.
        const int lastId = Int(database, "ID");
        std::vector<std::string> sections;
        for (const pugi::xml_node &section : Elements(database))
            sections.emplace_back(section.name());
        EXPECT_EQ(sections, (std::vector<std::string>{"Types", "Objects", "Groups"}));

        // the one module is the edition's own template, attribute for attribute
        const std::vector<pugi::xml_node> types = Elements(database.child("Types"));
        ASSERT_EQ(types.size(), 1u);
        ASSERT_STREQ(types[0].name(), "Type");
        const Module module = ReadModule(types[0], QStringLiteral("Type"));
        const Module shipped = LoadTemplate(edition);
        EXPECT_EQ(module.code, shipped.code);
        EXPECT_EQ(module.name, shipped.name);
        EXPECT_EQ(module.nameSingle, shipped.nameSingle);
        ASSERT_EQ(module.defs.size(), shipped.defs.size());
        // Compared position by position, so the catalogue must list its attributes in the
        // template's order too.
        for (size_t i = 0; i < module.defs.size(); ++i) {
            EXPECT_EQ(module.defs[i].id, shipped.defs[i].id);
            EXPECT_EQ(module.defs[i].name, shipped.defs[i].name);
            EXPECT_EQ(module.defs[i].type, shipped.defs[i].type);
            EXPECT_EQ(module.defs[i].dictionaryText, shipped.defs[i].dictionaryText);
        }

        const pugi::xml_node objects = database.child("Objects");
        const std::vector<pugi::xml_node> items = Elements(objects);
        EXPECT_EQ(Int(objects, "Number"), int(items.size()));
        EXPECT_GE(items.size(), 24u);
        std::set<int> objectIds;
        QSet<QString> picturesUsed;
        for (const pugi::xml_node &item : items) {
            ASSERT_STREQ(item.name(), "Item");
            const int id = Int(item, "ID");
            SCOPED_TRACE(id);
            EXPECT_TRUE(objectIds.insert(id).second);
            EXPECT_GT(id, 100000);
            EXPECT_LE(id, lastId);
            EXPECT_EQ(Text(item, "KOD"), module.code);
            EXPECT_EQ(Text(item, "F_2"), QString::number(id));
            EXPECT_FALSE(Text(item, "F_1").isEmpty());

            std::vector<std::string> keys = Keys(item);
            // Three leading keys plus the ZDJ and DOK counts make five at the least, and the slice
            // of three below must not run past the end.
            ASSERT_GE(keys.size(), 5u);
            EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3),
                      (std::vector<std::string>{"ID", "KOD", "KOD_I"}));
            // k walks over the values and stops at the first key without the F_ prefix (rfind with
            // position 0 is a prefix test); what remains from there is the picture and document
            // part.
            size_t k = 3;
            std::set<int> valueIds;
            for (; k < keys.size() && keys[k].rfind("F_", 0) == 0; ++k) {
                const QString key = QString::fromStdString(keys[k]);
                // F_31 is the value of attribute 31 and F_W_31 its currency, so two or four
                // characters are cut off before the id is read.
                const bool currency = key.startsWith(QStringLiteral("F_W_"));
                int attrId = 0;
                ASSERT_TRUE(ParseInteger(key.mid(currency ? 4 : 2), attrId, 0)) << keys[k];
                const auto def = module.byId.find(attrId);
                ASSERT_NE(def, module.byId.end()) << keys[k];
                const QString value = Text(item, keys[k].c_str());
                if (currency) {
                    // only straight after the value, only on money attributes
                    EXPECT_EQ(keys[k - 1], "F_" + std::to_string(attrId));
                    EXPECT_TRUE(IsMoney(*def->second));
                    int index = 0;
                    // An index of 0 fails as well: where it would be 0 the key has to be left out.
                    EXPECT_TRUE(ParseInteger(value, index, 0) && index >= 1 && index <= 5);
                    // A currency is no value of its own, so it skips the duplicate, type and
                    // dictionary checks.
                    continue;
                }
                // Inserting fails for an attribute that already had a value on this item.
                EXPECT_TRUE(valueIds.insert(attrId).second) << keys[k];
                EXPECT_FALSE(value.isEmpty()) << keys[k];
                const Def &d = *def->second;
                int whole = 0;
                double number = 0;
                // Types not named in this chain, such as TEXT and MEMO, take any text that is not
                // empty.
                if (d.type == QLatin1String("LN")) {
                    EXPECT_TRUE(ParseInteger(value, whole, 0)) << keys[k];
                } else if (d.type == QLatin1String("LR") || d.type == QLatin1String("PRICE")) {
                    EXPECT_TRUE(ParseNumber(value, number, true)) << keys[k];
                } else if (d.type == QLatin1String("DATE")) { // full dates, dd-MM-yyyy
                    // The program also sorts by shorter dates such as 2019 or 05-2020; the length
                    // of 10 keeps them out of the samples.
                    EXPECT_TRUE(value.size() == 10 && IsValidDayNumber(DateTextToDayNumber(value))) << keys[k];
                } else if (d.type == QLatin1String("TN")) {
                    EXPECT_TRUE(value == QLatin1String("Y") || value == QLatin1String("N")) << keys[k];
                }
                if (d.dictionary) {
                    EXPECT_TRUE(d.DictionaryValues().contains(value)) << keys[k] << " = " << value.toStdString();
                }
            }
            if (const auto rating = module.byId.find(FixedAttr::Ocena); rating != module.byId.end()) {
                int marks = 0;
                if (ParseInteger(Text(item, "F_13"), marks, 0)) {
                    EXPECT_TRUE(marks >= 0 && marks <= 10);
                }
            }

            // pictures, then documents, each counted and numbered from 1
            const std::vector<std::string> rest(keys.begin() + long(k), keys.end());
            // With ZDJ at 1 the rest must read ZDJ, ZDJN_1, ZDJP_1, ZDJS_1, DOK. The expected list
            // grows beside the checks below and is compared whole at the end, so an extra, missing
            // or misplaced key fails.
            std::vector<std::string> expectedRest{"ZDJ"};
            const int pictures = Int(item, "ZDJ");
            for (int p = 1; p <= pictures; ++p) {
                for (const char *part : {"ZDJN_", "ZDJP_", "ZDJS_"})
                    expectedRest.push_back(part + std::to_string(p));
                const QString path = Text(item, ("ZDJP_" + std::to_string(p)).c_str());
                ASSERT_TRUE(path.startsWith(QLatin1Char('#'))) << path.toStdString();
                const QString name = path.mid(1);
                EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')));
                QImageReader picture(folder + name);
                EXPECT_TRUE(picture.canRead()) << path.toStdString();
                EXPECT_FALSE(Text(item, ("ZDJN_" + std::to_string(p)).c_str()).isEmpty());
                picturesUsed.insert(name);
            }
            expectedRest.push_back("DOK");
            // The samples carry no documents, so DOK is the last key and nothing numbered follows
            // it.
            EXPECT_EQ(Int(item, "DOK"), 0);
            EXPECT_EQ(rest, expectedRest);
        }
        EXPECT_EQ(*objectIds.rbegin(), lastId);
        // every picture of the folder belongs to an object
        for (const QString &file : files) {
            // Everything beside baza.xml must have been named by a ZDJP_ key, so a picture taken
            // off its last object has to leave the folder too.
            if (file != QLatin1String("baza.xml")) {
                EXPECT_TRUE(picturesUsed.contains(file)) << file.toStdString();
            }
        }

        const pugi::xml_node groups = database.child("Groups");
        const std::vector<pugi::xml_node> groupings = Elements(groups);
        EXPECT_EQ(Int(groups, "Number"), int(groupings.size()));
        for (const pugi::xml_node &grouping : groupings) {
            EXPECT_EQ(Keys(grouping), (std::vector<std::string>{"Modul", "Atr_1", "Atr_2"}));
            EXPECT_EQ(Text(grouping, "Modul"), module.code);
            for (const char *key : {"Atr_1", "Atr_2"}) {
                const int attrId = Int(grouping, key);
                // -1 means the slot is not used; any other id has to be an attribute of this
                // module.
                EXPECT_TRUE(attrId == -1 || module.byId.count(attrId)) << key;
            }
        }
    }
}
