// Quick search, wildcard matching, search texts, value lists and the visible neighbours.
#include "CoreFixture.h"

#include "core/Wyszukiwanie.h"

namespace {

class SearchTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        gCatalogue->CurrentModuleCode = "ALL";
    }

    static TObiektSK *Named(const QString &code, const QString &name)
    {
        TObiektSK *object = AddObject(code);
        object->SetValue(FixedAttr::Nazwa, name, true, 0);
        object->BuildSearchText();
        return object;
    }

    // The names of the objects whose visible flag is set.
    static QStringList VisibleNames()
    {
        QStringList names;
        for (const auto &object : gCatalogue->Objects->Items) {
            if (object->Visible)
                names.append(object->GetRawValue(FixedAttr::Nazwa));
        }
        return names;
    }
};

const QString kSep(QChar(0x2333));

} // namespace

TEST(MatchesMask, StarsQuestionMarksAndCaseFoldedLetters)
{
    struct Case {
        QString text;
        QString pattern;
        bool match;
    };
    const Case cases[] = {
        {"Abc", "ab*", true},
        {"cab", "ab*", false},
        {"cab", "*ab*", true},
        {"ab", "AB", true},
        {"abc", "AB", false},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"12/2020", "*2020", true},
        {"12/2020", "12/*", true},
        {"[Zakup] x", "[Zakup]*", true},
        {"Z", "[Zakup]*", false},
        {"Żaba", "ż*", true},
        {"ŻABA", "*aba", true},
        {"źdźbło", "ŹDŹBŁO", true},
        {"zdzblo", "ŹDŹBŁO", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
        {"mississippi", "m*iss*ppi", true},
        {"a.b", "*.*", true},
        {"ab", "*.*", false},
        {"x;y", "x;y", true},
        {"𝒜b", "?b", true}, // a character outside the basic plane is one character
        {"Stara Moneta", "*mo*ta*", true},
        // runs anchored at both ends must not overlap
        {"ab", "ab*b", false},
        {"abb", "ab*b", true},
        {"abcabc", "a*c", true},
        {"abcab", "a*c", false},
        {"abc", "*?c", true},
        {"c", "*?c", false},
        {"x𝒜y", "x?y", true},
        {"𝒜", "*?", true},
        {"aXbXc", "a?b*c", true},
        {"aXbXc", "*X?X*", true},
        {"aXbX", "*X?X?", false},
        // letters that fold alike are found wherever a run starts
        {"zielony Żuk", "*ż*", true},
        {"xſy", "*S*", true},
        {"\u212A", "*k", true},
        {"Ωmega", "*ω*", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesMask(c.text, c.pattern), c.match) << c.text.toStdString() << " ~ " << c.pattern.toStdString();
}

// The quick search matches the folded UTF-8 search texts; it must answer as the matcher of the
// text as written does, for every pair of these texts and patterns.
TEST(MatchesMask, FoldedUtf8MatchingAgreesWithMatchingTheText)
{
    const QString lone = QString(QChar(0xD801));
    const QStringList texts = {
        "", "a", "Łódź", "łÓDŹ", "ŁÓDŹ", "lodz", "Straße", "STRASSE", "straẞe", "e\u0301", "\u00E9",
        "\u212Aelvin", "kelvin", "ΣΊΣΥΦΟΣ", "σίσυφος", "ς", "\U00010400x", "\U00010428X", lone + "z", "z" + lone,
        "⌳Moneta⌳Złoty⌳1918⌳", "⌳⌳", "a*b", "a?b", "İstanbul", "ǅ", "ǆ", "ﬀ", "ab⌳",
    };
    const QStringList patterns = {
        "", "*", "**", "?", "??", "???", "*?", "?*", "a", "A", "*a*", "ł*", "Ł?DŹ", "*dź", "?ódź", "*ó*ź",
        "STRASSE", "straße", "*SS*", "*ß*", "STRAẞE", "e", "e?", "é", "\u0301", "*\u0301", "k*", "\u212A*",
        "σ*", "*σ", "?*ς", "\U00010428*", "?x", "*" + lone + "*", lone + "?", "?" + lone, "*⌳złoty⌳*",
        "*⌳ZŁOTY*", "*⌳*1918*", "⌳*⌳", "*⌳", "a?b", "a*b", "*b", "i*", "İ*", "ǆ", "ǅ", "ǈ", "ff", "ﬀ", "*b⌳",
    };
    for (const QString &pattern : patterns) {
        const TWildcardMask mask(pattern);
        for (const QString &text : texts) {
            EXPECT_EQ(mask.MatchesFolded(FoldedUtf8(text)), mask.Matches(text))
                << text.toStdString() << " ~ " << pattern.toStdString();
        }
    }
    // the folded text: each character once, folded, in UTF-8; a lone surrogate kept as one
    EXPECT_EQ(FoldedUtf8(u"ŁÓDŹ Straße"), QByteArray("łódź straße"));
    EXPECT_EQ(FoldedUtf8(lone), QByteArray("\xED\xA0\x81"));
    EXPECT_EQ(FoldedUtf8(u"\U00010400"), QByteArray("\xF0\x90\x90\xA8"));
    EXPECT_EQ(FoldedUtf8(u"⌳Ab⌳"), QByteArray("\xFF" "ab\xFF"));
    EXPECT_TRUE(FoldedUtf8(QString()).isEmpty());
}

namespace {

// FoldedUtf8 spelled out one character at a time, with Qt's own UTF-8 writer.
QByteArray FoldedOneByOne(QStringView text)
{
    QByteArray folded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (c == 0x2333) {
            folded += char(0xFF);
        } else if (QChar::isSurrogate(c)) {
            folded += char(0xE0 | (c >> 12));
            folded += char(0x80 | ((c >> 6) & 0x3F));
            folded += char(0x80 | (c & 0x3F));
        } else {
            folded += QString::fromUcs4(&c, 1).toUtf8();
        }
    }
    return folded;
}

} // namespace

// Every character of the basic plane, and a few beyond it, folds as it does alone wherever it
// stands among runs of ASCII capitals and small letters (those go several at a time).
TEST(MatchesMask, FoldedUtf8OfEveryCharacterAmongAsciiRuns)
{
    const QString ascii = QString::fromLatin1("@AZ[`az{\x7F" "09 Ab-ZyQ@[`{");
    QString text;
    for (char32_t c = 1; c < 0x10000 + 64; ++c) {
        if (c >= 0x10000 && c < 0x10400 - 32)
            c = 0x10400 - 32; // Deseret: letters of both cases beyond the basic plane
        text.clear();
        text += ascii.left(qsizetype(c % 19));
        text += QChar::isSurrogate(c) ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
        text += ascii.right(qsizetype(c % 23));
        ASSERT_EQ(FoldedUtf8(text), FoldedOneByOne(text)) << "U+" << std::hex << quint32(c);
    }
    // surrogates left alone or in pairs across the places where a run of eight ends
    const QChar high(0xD801), low(0xDC00);
    for (qsizetype before = 0; before < 18; ++before) {
        for (const QString &tail : {QString(high) + low, QString(high), QString(low), QString(low) + high, QString(high) + "A"}) {
            text = ascii.left(before) + tail + ascii.left(11);
            ASSERT_EQ(FoldedUtf8(text), FoldedOneByOne(text)) << before;
        }
    }
    // a text far longer than any value of a catalogue
    text = QString(300000, QChar(u'Ż')) + QString(300000, QChar(u'Q'));
    EXPECT_EQ(FoldedUtf8(text), FoldedOneByOne(text));
}

TEST_F(SearchTest, SearchTextJoinsStoredValuesWithoutTheDates)
{
    AddModule("M");
    TObiektSK *object = AddObject("M"); // its ID is value 2
    object->SetValue(FixedAttr::Nazwa, "Moneta", true, 0);
    object->SetValue(FixedAttr::DataWprowadzenia, "01-01-2020", true, 0);
    object->SetValue(1001, "", true, 0);
    object->SetValue(FixedAttr::Wyrozniony, "Y", true, 0);
    object->SetValue(FixedAttr::DataModyfikacji, "02-01-2020", true, 0);
    object->SetValue(1002, "2020", true, 0);
    object->BuildSearchText();
    EXPECT_EQ(object->SearchText,
              FoldedUtf8(kSep + QString::number(object->ID) + kSep + "Moneta" + kSep + "Y" + kSep + "2020" + kSep));
    EXPECT_TRUE(object->SearchText.contains("\xFFmoneta\xFFy\xFF"));

    TObiektSK bare(gCatalogue->Objects.get());
    bare.SearchText = "stale";
    bare.BuildSearchText();
    EXPECT_EQ(bare.SearchText, "");
}

TEST_F(SearchTest, SearchTextsOfACatalogueBuiltAtOnceAreThoseBuiltOneByOne)
{
    // enough objects to be shared among several cores
    AddModule("M");
    std::vector<QByteArray> alone;
    for (int k = 0; k < 30000; ++k) {
        TObiektSK *object = AddObject("M");
        if (k % 7 == 3)
            object->Values.clear(); // nothing to search
        else
            object->SetValue(FixedAttr::Nazwa, QString("Żółw %1 ŁÓDŹ").arg(k), true, 0);
        object->SearchText = "stale";
        TObiektSK copy(gCatalogue->Objects.get());
        copy.Values = object->Values;
        copy.BuildSearchText();
        alone.push_back(copy.SearchText);
    }
    BuildSearchTexts(gCatalogue->Objects->Items);
    ASSERT_EQ(gCatalogue->Objects->Items.size(), alone.size());
    for (size_t k = 0; k < alone.size(); ++k)
        ASSERT_EQ(gCatalogue->Objects->Items[k]->SearchText, alone[k]) << k;
    EXPECT_TRUE(alone[3].isEmpty());
    EXPECT_TRUE(alone[4].contains("\xFF" + QByteArray("żółw 4 łódź") + "\xFF"));
}

TEST_F(SearchTest, QuickSearchOnOneAttribute)
{
    AddModule("M");
    for (const char *name : {"Abc", "ABX", "cab", "ab", "AB", "Żaba", "[Zakup] x", "12/2020"})
        Named("M", QString::fromUtf8(name));
    TObiektySK &store = *gCatalogue->Objects;
    struct Case {
        QString text;
        bool exact;
        int mode;
        QStringList visible;
    };
    const QStringList all = {"Abc", "ABX", "cab", "ab", "AB", "Żaba", "[Zakup] x", "12/2020"};
    const Case cases[] = {
        {"ab*", false, 0, {"Abc", "ABX", "ab", "AB"}},
        {"ab*", false, 1, {"Abc", "ABX", "cab", "ab", "AB", "Żaba"}},
        {"ab", false, 0, {"ab", "AB"}},
        {"ab", false, 1, {"cab", "ab", "AB"}},
        {"ab**", false, 0, {"Abc", "ABX", "ab", "AB"}},
        {"ż*", false, 0, {"Żaba"}},
        {"*2020", false, 0, {"12/2020"}},
        {"[Zakup]*", false, 0, {"[Zakup] x"}},
        {"*", false, 0, all},
        {"", false, 1, all},
        {"**", false, 0, all},
        // exact compares the upper-cased value with the pattern as it is
        {"ab", true, 0, {"ab", "AB"}},
        {"ab*", true, 0, {}},
    };
    for (const Case &c : cases) {
        store.QuickSearch(FixedAttr::Nazwa, c.text, true, c.exact, c.mode);
        EXPECT_EQ(VisibleNames(), c.visible) << c.text.toStdString() << " mode " << c.mode;
    }
}

TEST_F(SearchTest, QuickSearchTouchesOnlyVisibleObjectsAndResetsOnRequest)
{
    AddModule("A");
    AddModule("B");
    TObiektSK *a = Named("A", "ab");
    TObiektSK *b = Named("B", "xy");
    TObiektSK *hidden = Named("A", "zz");
    hidden->Visible = 0;
    TObiektySK &store = *gCatalogue->Objects;

    gCatalogue->CurrentModuleCode = "A";
    store.QuickSearch(FixedAttr::Nazwa, "zz", false, false, 0);
    EXPECT_EQ(a->Visible, 0);
    EXPECT_EQ(b->Visible, 1); // another module: not visible, not touched
    EXPECT_EQ(hidden->Visible, 0);

    // "*" and "" change nothing, but the reset still shows everything
    store.QuickSearch(FixedAttr::Nazwa, "*", false, false, 0);
    EXPECT_EQ(a->Visible, 0);
    store.QuickSearch(FixedAttr::Nazwa, "", true, false, 0);
    EXPECT_EQ(a->Visible + b->Visible + hidden->Visible, 3);
    // id -1 only resets
    a->Visible = 0;
    store.QuickSearch(-1, "ab", true, false, 0);
    EXPECT_EQ(a->Visible, 1);
}

TEST_F(SearchTest, QuickSearchOverTheWholeSearchText)
{
    AddModule("M");
    TObiektSK *whole = Named("M", "Moneta");
    whole->SetValue(1001, "2020", true, 0);
    whole->BuildSearchText();
    TObiektSK *longer = Named("M", "Medal");
    longer->SetValue(1001, "12020", true, 0);
    longer->BuildSearchText();
    TObiektSK *starts = Named("M", "Order");
    starts->SetValue(1001, "2020 r.", true, 0);
    starts->BuildSearchText();
    TObiektySK &store = *gCatalogue->Objects;

    store.QuickSearch(-100, "2020", true, false, 2);
    EXPECT_EQ(VisibleNames(), QStringList({"Moneta"}));
    store.QuickSearch(-100, "2020*", true, false, 0);
    EXPECT_EQ(VisibleNames(), QStringList({"Moneta", "Order"}));
    store.QuickSearch(-100, "*2020*", true, false, 1);
    EXPECT_EQ(VisibleNames(), QStringList({"Moneta", "Medal", "Order"}));
    store.QuickSearch(-100, "mon*", true, false, 0);
    EXPECT_EQ(VisibleNames(), QStringList({"Moneta"}));
}

TEST_F(SearchTest, DistinctValuesAreSortedOnceInAnyLetterCase)
{
    KWModulItem *module = AddModule("M");
    AddModule("N");
    module->AddAttr(std::make_unique<TOpisAtr>(1001, "LN", QString(), "Nakład", QString(), 1));
    module->FindAttr(FixedAttr::ZakupSposob)->DictionaryValue = QStringList({"Giełda", "aukcja"});
    for (const char *name : {"b", "a", "A", "", "b"})
        Named("M", name);
    Named("N", "c");
    TObiektySK &store = *gCatalogue->Objects;

    QStringList values = {"old"};
    store.FillDistinctValues("M", FixedAttr::Nazwa, values, false);
    EXPECT_EQ(values, QStringList({"a", "b"}));
    store.FillDistinctValues("ALL", FixedAttr::Nazwa, values, true);
    EXPECT_EQ(values, QStringList({"a", "b", "c"}));

    // numbers in numeric order, whatever their grouping
    for (const char *number : {"1000", "20", "3", "abc"})
        AddObject("M")->SetValue(1001, number, true, 0);
    store.FillDistinctValues("M", 1001, values, true);
    EXPECT_EQ(values, QStringList({"abc", "3", "20", "1 000"}));

    // the manner of purchase offers its dictionary too
    AddObject("M")->SetValue(FixedAttr::ZakupSposob, "Allegro", true, 0);
    AddObject("M")->SetValue(FixedAttr::ZakupSposob, "giełda", true, 0);
    store.FillDistinctValues("M", FixedAttr::ZakupSposob, values, true);
    EXPECT_EQ(values, QStringList({"Allegro", "aukcja", "Giełda"}));
    module->FindAttr(FixedAttr::ZakupMiejsce)->DictionaryValue = QStringList({"Sklep"});
    store.FillDistinctValues("M", FixedAttr::ZakupMiejsce, values, true);
    EXPECT_EQ(values, QStringList({"Sklep"}));
    module->FindAttr(FixedAttr::Nazwa)->DictionaryValue = QStringList({"Słownik"});
    store.FillDistinctValues("M", FixedAttr::Nazwa, values, true);
    EXPECT_FALSE(values.contains("Słownik"));

    // an empty dictionary line is a choice of its own, once, before the others
    module->FindAttr(FixedAttr::ZakupMiejsce)->DictionaryValue = QStringList({"Sklep", "", "Bazar", ""});
    store.FillDistinctValues("M", FixedAttr::ZakupMiejsce, values, true);
    EXPECT_EQ(values, QStringList({"", "Bazar", "Sklep"}));
}

TEST(CompareNumberTexts, ReadsGroupedAndFractionalNumbers)
{
    const QStringList list = {"1 000", "999", "1/2", "0,5", "12,00 PLN", "x"};
    EXPECT_EQ(CompareNumberTexts(list, 0, 1), 1);
    EXPECT_EQ(CompareNumberTexts(list, 1, 0), -1);
    EXPECT_EQ(CompareNumberTexts(list, 2, 3), 0);
    // a price's currency code makes it unreadable, as the word is
    EXPECT_EQ(CompareNumberTexts(list, 4, 5), 0);
    EXPECT_EQ(CompareNumberTexts(list, 0, 99), 0);
}

TEST_F(SearchTest, NeighboursAmongTheVisibleObjects)
{
    AddModule("A");
    AddModule("B");
    TObiektSK *a1 = Named("A", "1");
    TObiektSK *b1 = Named("B", "2");
    TObiektSK *a2 = Named("A", "3");
    TObiektSK *a3 = Named("A", "4");
    TObiektySK &store = *gCatalogue->Objects;
    gCatalogue->CurrentModuleCode = "A";

    EXPECT_EQ(store.GetNextVisibleId(a1), a2->ID); // b1 is in another module
    EXPECT_EQ(store.GetPrevVisibleId(a2), a1->ID);
    EXPECT_EQ(store.GetPrevVisibleId(a1), -1);
    EXPECT_EQ(store.GetNextVisibleId(a3), -1);
    EXPECT_EQ(store.FindPrevVisibleId(a2), a1->ID);
    EXPECT_EQ(store.FindPrevVisibleId(a1), -1);
    EXPECT_EQ(store.FindPrevVisibleId(b1), a1->ID);
    EXPECT_EQ(store.GetNextVisibleId(nullptr), -1);

    TObiektSK stranger(&store);
    stranger.ID = 1;
    EXPECT_EQ(store.GetNextVisibleId(&stranger), -1);
    EXPECT_EQ(store.FindPrevVisibleId(&stranger), -1);

    // an object of another module still has neighbours among the shown ones
    EXPECT_EQ(store.GetNextVisibleId(b1), a2->ID);
    EXPECT_EQ(store.GetPrevVisibleId(b1), a1->ID);

    // a hidden object next to the only visible one has no neighbour either
    a1->Visible = 0;
    a3->Visible = 0;
    EXPECT_EQ(store.GetNextVisibleId(a1), -1);
    EXPECT_EQ(store.GetPrevVisibleId(a3), -1);
    a1->Visible = 1;
    a3->Visible = 1;

    // one visible object has no neighbours
    a2->Visible = 0;
    a3->Visible = 0;
    EXPECT_EQ(store.GetNextVisibleId(a1), -1);
    EXPECT_EQ(store.GetPrevVisibleId(a3), -1);
}
