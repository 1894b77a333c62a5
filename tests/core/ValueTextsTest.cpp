// Value texts, number reading and grouping, currencies.
#include "CoreFixture.h"

#include <cmath>
#include <limits>

#include <QLocale>

using ValueTextsTest = CoreTest;

// A refused text must give false and also set the value to 0, so a caller that ignores the result
// still gets a defined number.
TEST(ParseNumber, ReadsCommaDotFractionsAndRefusesTheRest)
{
    struct Case {
        QString text;
        // Passed on as the last argument. It decides whether a slash is read at all: "3/4" is 0.75
        // with it and refused without it.
        bool fractions;
        bool ok;
        double value;
    };
    // The sign of a mixed number covers all of it: "-1 1/2" is -(1 + 1/2) = -1.5, not -1 + 1/2 =
    // -0.5. A space may group digits or part the whole from its fraction, and a leading zero does
    // not mean octal, so "010" is 10. A text may hold one decimal sign only, and a result too
    // large for a double, such as "1e400", is refused rather than read as infinity.
    const Case cases[] = {
        {"2,50", false, true, 2.5},
        {"1.5", false, true, 1.5},
        {"1 234,5", false, true, 1234.5},
        {"-1 234,5", false, true, -1234.5},
        {"+7", false, true, 7},
        {"1e3", false, true, 1000},
        {"1,5E-2", false, true, 0.015},
        {",5", false, true, 0.5},
        {"010", false, true, 10},
        {"3/4", true, true, 0.75},
        {"1 1/2", true, true, 1.5},
        {"1  /  2", true, true, 0.5},
        {"-1 1/2", true, true, -1.5},
        {"-1/2", true, true, -0.5},
        {"2x/4", true, true, 0.5}, // leading digits of each part
        {"1/0", true, false, 0},
        {"3/", true, false, 0},
        {"1/2/3/4", true, false, 0},
        {"3/4", false, false, 0},
        {"", false, false, 0},
        {"abc", false, false, 0},
        {"1,2,3", false, false, 0},
        {"1,5.3", false, false, 0},
        {"1e", false, false, 0},
        {"NaN", false, false, 0},
        {"nan", true, false, 0},
        {"inf", false, false, 0},
        {"-Infinity", false, false, 0},
        {"1e400", false, false, 0},
        {"0x10", false, false, 0},
        {"$10", false, false, 0},
    };
    for (const Case &c : cases) {
        // No case expects 42, so a refusal that left the variable untouched would fail the check
        // for 0.
        double value = 42;
        // This call fills the value that the next check reads, so the two must stay in this order.
        EXPECT_EQ(ParseNumber(c.text, value, c.fractions), c.ok) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(value, c.value) << c.text.toStdString();
    }
}

// Whether a number shows and counts as what it is written as, or stays as written: text, a dot
// that may group thousands and digits beyond what a double holds are no number as written.
TEST(ReadNumberAsWritten, ReadsOnlyWhatComesBackAsWritten)
{
    struct Case {
        QString text;
        bool ok;
        double value;
    };
    // "1.500" could be 1.5 or 1500, so it is refused, while the exponent in "1.500e3" rules out
    // grouping and gives 1500. The digit limit counts significant digits: fifteen pass and sixteen
    // do not, yet 1 followed by twenty zeros passes because the zeros at its end carry no
    // precision. The limit holds inside a fraction too, which is why twenty nines over 1 are
    // refused though the division itself is plain.
    const Case cases[] = {
        {"1234,5", true, 1234.5},
        {"1 234,50", true, 1234.5},
        {"-12", true, -12},
        {"+7", true, 7},
        {"-0", true, 0},
        {"1,500", true, 1.5}, // the program's own decimal comma
        {"1.5", true, 1.5},
        {"0.500", true, 0.5},    // no thousands begin with 0
        {"1234.500", true, 1234.5}, // nor take four digits before their dot
        {"1.5000", true, 1.5},
        {"1.500e3", true, 1500},
        {"1e3", true, 1000},
        {"3/4", true, 0.75},
        {"1 1/2", true, 1.5},
        {"-1 1/2", true, -1.5},
        {"123456789012345", true, 123456789012345.0},
        {"100000000000000000000", true, 1e20},
        {"0,000000000000000000001", true, 1e-21},
        {"1.500", false, 0},
        {"-1.500", false, 0},
        {"12.000", false, 0},
        {"999.999", false, 0},
        {"1.234.567", false, 0},
        {"1,5.3", false, 0},
        {"ok. 300 zł", false, 0},
        {"300 zł", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"2x/4", false, 0}, // ParseNumber reads the leading digits of each part
        {"1/0", false, 0},
        {"1234567890123456", false, 0},
        {"0,12345678901234567", false, 0},
        {"12345678901234567,5", false, 0},
        {"99999999999999999999/1", false, 0},
        {"1e400", false, 0},
        {"1e-400", false, 0}, // ParseNumber reads 0
        {"2e-310", false, 0},  // too small to keep its digits
        {"NaN", false, 0},
    };
    for (const Case &c : cases) {
        double value = 42;
        EXPECT_EQ(ReadNumberAsWritten(c.text, value), c.ok) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(value, c.value) << c.text.toStdString();
    }
    // two million digits read by ParseNumber as nothing, or as a number with most of them lost
    for (const QString &huge : {QString(2000000, QLatin1Char('9')), QStringLiteral("0,") + QString(2000000, QLatin1Char('3'))}) {
        // Set afresh for each text, so the 0 checked below must come from the call for that text.
        double value = 42;
        EXPECT_FALSE(ReadNumberAsWritten(huge, value));
        EXPECT_EQ(value, 0);
    }
}

// The third argument is what the value becomes when the text is refused; here it is -7, which no
// readable case gives.
TEST(ParseInteger, DecimalOrHexNeverOctal)
{
    struct Case {
        QString text;
        bool ok;
        int value;
    };
    // The sign stands before the hex prefix, so "-$10" is -(16) = -16. The lowest int must be
    // accepted although its magnitude, 2147483648, does not fit an int, so the range has to be
    // judged with the sign included. A sign or a prefix with no digits after it is refused.
    const Case cases[] = {
        {"42", true, 42},
        {"010", true, 10},
        {"-1 234", true, -1234},
        {"+5", true, 5},
        {"$1F", true, 31},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"-$10", true, -16},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, -7},
        {"99999999999999999999", false, -7},
        {"12a", false, -7},
        {"1,5", false, -7},
        {"", false, -7},
        {"-", false, -7},
        {"$", false, -7},
        {"0x", false, -7},
        {"$1G", false, -7},
    };
    for (const Case &c : cases) {
        // No case expects 0, so both success and refusal have to write the variable.
        int value = 0;
        EXPECT_EQ(ParseInteger(c.text, value, -7), c.ok) << c.text.toStdString();
        EXPECT_EQ(value, c.value) << c.text.toStdString();
    }
}

// A text that is not a plain number comes back as it was, so a caller can pass any stored text
// without checking it first.
TEST(FormatThousands, GroupsDigitsBeforeTheSeparator)
{
    struct Case {
        bool integer;
        QString text;
        QString expected;
    };
    // The minus is not counted as a digit: "-123456" becomes "-123 456" and "-123" gets no space.
    // Old spaces are removed before grouping, so "1 2 3 4" becomes "1 234". Grouping ends at the
    // decimal sign or the exponent: in "12345E2" only the five digits before E are grouped.
    const Case cases[] = {
        {true, "1234567", "1 234 567"},
        {false, "1234,5", "1 234,5"},
        {false, "1234.56", "1 234.56"},
        {true, "123", "123"},
        {true, "1000", "1 000"},
        {true, "-1234", "-1 234"},
        {true, "-123", "-123"},
        {true, "-123456", "-123 456"},
        {false, "-1234,5", "-1 234,5"},
        {true, "1 2 3 4", "1 234"},
        {true, "abc", "abc"},
        {false, "3/4", "3/4"},
        {true, "12a", "12a"},
        {true, "", ""},
        {true, "$1F2A3", "$1F2A3"},
        {false, "1E20", "1E20"},
        {false, "12345E2", "12 345E2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KWBaza::FormatThousands(c.integer, c.text), c.expected) << c.text.toStdString();
}

TEST_F(ValueTextsTest, CurrencyCodesRatesAndConversion)
{
    gHomeCurrency = "PLN";
    gRateUSD = "4";
    gRateEUR = "4,30";
    gRateGBP = "";
    gRateCHF = "abc";
    // Rates are texts read with fractions allowed, so this one is 1/40 = 0.025.
    gRateJPY = "1/40";
    struct Case {
        // 0 is the home currency and 1 to 5 are the foreign ones. An index outside that range,
        // such as 6, 9 or -1, falls back to the home code with a rate of 1 that counts as set.
        int index;
        QString code;
        double rate;
        bool set; // an empty or unreadable rate counts as 1, and is told apart
    };
    const Case cases[] = {{0, "PLN", 1.0, true},    {1, "USD", 4.0, true}, {2, "EUR", 4.3, true},
                          {3, "GBP", 1.0, false},   {4, "CHF", 1.0, false}, {5, "JPY", 0.025, true},
                          {6, "PLN", 1.0, true},    {9, "PLN", 1.0, true},  {-1, "PLN", 1.0, true}};
    for (const Case &c : cases) {
        EXPECT_EQ(CurrencyCode(c.index), c.code) << c.index;
        EXPECT_DOUBLE_EQ(ExchangeRate(c.index), c.rate) << c.index;
        EXPECT_EQ(HasExchangeRate(c.index), c.set) << c.index;
    }
    // The price is multiplied by the rate of its currency to reach the home currency: 10 * 4 = 40.
    EXPECT_DOUBLE_EQ(ConvertPrice("10", 1, 0), 40);
    // Both texts are parsed first, the grouping space included: 1200.5 * 4.3 = 5162.15.
    EXPECT_DOUBLE_EQ(ConvertPrice("1 200,5", 2, 0), 5162.15);
    EXPECT_DOUBLE_EQ(ConvertPrice("12", 0, 0), 12);
    // The last argument is returned as it is for an empty price. It is not multiplied by the rate
    // of 4, so a caller can use it as a marker for "no price".
    EXPECT_DOUBLE_EQ(ConvertPrice("", 1, -99999999.0), -99999999.0);
    EXPECT_DOUBLE_EQ(ConvertPrice("abc", 1, 0), 0);
}

// Gives each test one module with an attribute of each common type and one object of that module.
// The tests store raw texts in the object and compare what it shows for them.
class ValueTextTest : public CoreTest {
protected:
    KWModulItem *module = nullptr;
    TObiektSK *object = nullptr;

    void SetUp() override
    {
        // The base set-up comes first, before the globals are changed and the module is added.
        CoreTest::SetUp();
        gHomeCurrency = "PLN";
        module = AddModule("M", "Moneta");
        for (auto [id, type] : std::initializer_list<std::pair<int, const char *>>{
                 {1001, "LR"}, {1002, "LR"}, {1003, "LN"}, {1004, "TN"}, {1005, "PRICE"}, {1006, "DATE"},
                 {1007, "MEMO"}, {1008, "LR"}})
            module->AddAttr(std::make_unique<TOpisAtr>(id, type, "", "a" + QString::number(id), "", 0));
        // Two decimal places, so "2,50" keeps its zero here, while attribute 1002, whose precision
        // is not set, shows "2,5".
        module->FindAttr(1001)->Precision = 2;
        module->FindAttr(1008)->Precision = 3;
        object = AddObject("M");
    }

    // With no definition given, the text is formatted by the one the object's module holds for
    // this id. The 0 is the starting depth for composite attributes.
    QString Text(int id) const { return object->GetValueText(id, nullptr, 0); }
};

TEST_F(ValueTextTest, EachTypeShowsItsText)
{
    struct Case {
        int id;
        QString stored;
        // An index as CurrencyCode takes it: 0 is home, 1 USD, 2 EUR, 3 GBP.
        int currency;
        QString expected;
    };
    // Numbers are rounded to the precision and then grouped: "-1234567.126" gives "-1 234 567,13".
    // A value that rounds to zero loses its minus, so "-0,001" shows as "0,00". The yes/no type
    // knows only the capital letters, and "y" shows nothing.
    const Case cases[] = {
        {1001, "2,50", 0, "2,50"},
        {1001, "1234,5", 0, "1 234,50"},
        {1001, "-1234567.126", 0, "-1 234 567,13"},
        {1001, "1/4", 0, "0,25"},
        {1002, "2,50", 0, "2,5"},
        {1002, "2", 0, "2"},
        {1002, "1234,5", 0, "1 234,5"},
        {1002, "-0", 0, "0"},
        {1002, "1e20", 0, "1E20"},
        {1002, "abc", 0, "abc"},
        {1002, "", 0, ""},
        {1008, "0,0006", 0, "0,001"},
        {1003, "1000000", 0, "1 000 000"},
        {1003, "1234567", 0, "1 234 567"},
        {1003, "-123", 0, "-123"},
        {1003, "12a", 0, "12a"},
        {1004, "Y", 0, "tak"},
        {1004, "N", 0, "nie"},
        {1004, "y", 0, ""},
        {1005, "1234,5", 2, "1 234,50 EUR"},
        {1005, "1234,5", 0, "1 234,50 PLN"},
        {1005, "1 200", 1, "1 200,00 USD"},
        // a price that is no number as written shows as written, never as 0,00 or 1,50; the code
        // of a foreign currency follows it
        {1005, "abc", 0, "abc"},
        {1005, "ok. 300 zł", 0, "ok. 300 zł"},
        {1005, "1.500", 0, "1.500"},
        {1005, "1.500", 1, "1.500 USD"},
        {1005, "12345678901234567,5", 2, "12345678901234567,5 EUR"},
        {1005, "1234.500", 0, "1 234,50 PLN"},
        {1001, "1.500", 0, "1.500"},
        {1002, "0,12345678901234567", 0, "0,12345678901234567"},
        {1002, "1.5", 0, "1,5"},
        {1005, "-5", 3, "-5,00 GBP"},
        {1005, "  ", 1, ""},
        {1005, "1 1/2", 0, "1,50 PLN"}, // as the totals read it, not as 11/2
        {1005, "12\t", 1, "12,00 USD"},
        {1005, "-0,001", 0, "0,00 PLN"},
        {1001, "-0,001", 0, "0,00"},
        {1006, "15-05-2020", 0, "15-05-2020"},
        {1007, "linia\nlinia", 0, "linia\nlinia"},
        {1, "Moneta", 0, "Moneta"},
    };
    for (const Case &c : cases) {
        // The object is shared by all cases, so a later case overwrites the value an earlier one
        // stored under the same id.
        object->SetValue(c.id, c.stored, true, 0);
        // The result is used without a null check, so SetValue must leave a value behind even for
        // the empty text.
        object->FindValue(c.id)->Currency = c.currency; // an empty text keeps no currency otherwise
        EXPECT_EQ(Text(c.id), c.expected) << c.id << " " << c.stored.toStdString();
    }
}

// So many digits overflow a double, so the text is no number as written and must come back whole,
// with no grouping, rounding or currency code.
TEST_F(ValueTextTest, APriceOfTwoMillionDigitsShowsWhole)
{
    // cutting it for a window is the window's part (ShownText)
    const QString digits(2000000, QLatin1Char('7'));
    object->SetValue(1005, digits, true, 0);
    EXPECT_EQ(Text(1005), digits);
    object->SetValue(1001, digits, true, 0);
    EXPECT_EQ(Text(1001), digits);
}

TEST_F(ValueTextTest, RealNumbersUseTheProgramsCommaWhateverTheLocale)
{
    // A default-constructed QLocale copies the current default, which is kept here to be put back
    // at the end.
    const QLocale pinned;
    // The C locale writes a decimal dot, so a formatter that followed the default locale would
    // give "39.20" here.
    QLocale::setDefault(QLocale::c());
    object->SetValue(1001, "39.2", true, 0);
    object->SetValue(1002, "2.5", true, 0);
    EXPECT_EQ(Text(1001), "39,20");
    EXPECT_EQ(Text(1002), "2,5");
    // The default locale is global to the process and would otherwise leak into later tests. The
    // EXPECT checks above do not leave the test when they fail, so this line is still reached.
    QLocale::setDefault(pinned);
}

TEST_F(ValueTextTest, ComputedMissingAndUndefinedAttributes)
{
    EXPECT_EQ(Text(-1), "");
    // Attribute 8 is the name of the module, not a value stored in the object.
    EXPECT_EQ(Text(8), "Moneta");
    // No pictures show as an empty text, not as "0".
    EXPECT_EQ(Text(6), "");
    // Attributes 6 and 7 are counted from these two lists when the text is asked for, so resizing
    // is enough to change them.
    object->Pictures.resize(3);
    object->Documents.resize(1);
    EXPECT_EQ(Text(6), "3");
    EXPECT_EQ(Text(7), "1");
    EXPECT_EQ(Text(1003), ""); // no value
    object->SetValue(5555, "1000", false, 0);
    EXPECT_EQ(Text(5555), "1000"); // no definition: the stored text
    const TOpisAtr lr(1, "LR", "", "x", "", 0);
    object->SetValue(1, "1000", true, 0);
    EXPECT_EQ(object->GetValueText(1, &lr, 0), "1 000"); // the definition given wins
    // The module is looked up through this code, and no module has this one, so its name becomes
    // empty.
    object->KOD = "NONE";
    EXPECT_EQ(Text(8), "");
    // Depth 11 is past the limit, and the error text replaces even a plain attribute that has a
    // value.
    EXPECT_EQ(object->GetValueText(1, nullptr, 11), "ERROR L-120");
}

TEST_F(ValueTextTest, CompositeJoinsItsComponents)
{
    auto composite = std::make_unique<TOpisAtr>(2000, "TEXT", "", "Pełna", "", 0);
    composite->ComplexAtr1 = 1;
    composite->ComplexAtr2 = 3;
    module->AddAttr(std::move(composite));
    // A composite is built from its components alone, so a text stored under its own id must not
    // show.
    object->SetValue(2000, "never read", false, 0);

    object->SetValue(3, "Opis", false, 0);
    // Component 1 has no value yet, and an empty part brings no separator with it.
    EXPECT_EQ(Text(2000), "Opis");
    object->SetValue(1, "  Nazwa  ", false, 0);
    // Parts are trimmed when they are joined.
    EXPECT_EQ(Text(2000), "Nazwa Opis");
    object->SetValue(3, "", true, 0);
    // With a single part left nothing is joined, and its outer spaces stay.
    EXPECT_EQ(Text(2000), "  Nazwa  ");

    module->FindAttr(2000)->ComplexAtr3 = 1003;
    object->SetValue(1003, "1000", false, 0);
    // The third component is shown as its own type shows it, grouped, and the empty second one
    // leaves no double space.
    EXPECT_EQ(Text(2000), "Nazwa 1 000");
}

TEST_F(ValueTextTest, CompositeCyclesEndWithAnErrorPart)
{
    // 2001 = (2002), 2002 = (2001): a chain of first components at one depth
    for (int id : {2001, 2002, 2003})
        module->AddAttr(std::make_unique<TOpisAtr>(id, "TEXT", "", "c", "", 0));
    module->FindAttr(2001)->ComplexAtr1 = 2002;
    module->FindAttr(2002)->ComplexAtr1 = 2001;
    module->FindAttr(2002)->ComplexAtr2 = 1;
    object->SetValue(1, "N", false, 0);
    // 2001 asks for 2002, which asks for 2001 again and gets the error text. 2002 then adds its
    // second component, N, and 2001 returns the joined text.
    EXPECT_EQ(Text(2001), "ERROR L-120 N");
    // 2003 = (1, 2003): itself through its second component
    module->FindAttr(2003)->ComplexAtr1 = 1;
    module->FindAttr(2003)->ComplexAtr2 = 2003;
    // There is one N, not one for each permitted level, so an attribute met again inside itself is
    // stopped at once and not by the depth limit.
    EXPECT_EQ(Text(2003), "N ERROR L-120");
}

TEST_F(ValueTextTest, DeepCompositeChainStopsAtDepthEleven)
{
    // 3000 = (1, 3001), 3001 = (1, 3002), ...: every level one deeper
    for (int i = 0; i < 20; ++i) {
        auto def = std::make_unique<TOpisAtr>(3000 + i, "TEXT", "", "c", "", 0);
        def->ComplexAtr1 = 1;
        // The last definition points to 3020, which does not exist, but the walk ends long before
        // it.
        def->ComplexAtr2 = 3001 + i;
        module->AddAttr(std::move(def));
    }
    object->SetValue(1, "x", false, 0);
    // A first component stays at the depth of its composite and the second is one deeper. So 3000
    // to 3010 stand at depths 0 to 10 and give an x each, and 3011 at depth 11 gives the error
    // text.
    QStringList expected(11, "x");
    expected.append("ERROR L-120");
    EXPECT_EQ(Text(3000), expected.join(' '));
}

TEST_F(ValueTextTest, CompositesSharingComponentsFromAFileDoNotHang)
{
    // 5000 = (5001, 5001, 5001), 5001 = (5002, 5002, 5002), ...: the walk would double at every
    // level; the text gives up with the error text instead
    for (int i = 0; i < 40; ++i) {
        auto def = std::make_unique<TOpisAtr>(5000 + i, "TEXT", "", "c", "", 0);
        // First components add no depth, so the depth limit alone would still leave a huge number
        // of paths through forty levels.
        def->ComplexAtr1 = def->ComplexAtr2 = def->ComplexAtr3 = 5001 + i;
        module->AddAttr(std::move(def));
    }
    object->SetValue(1, "x", false, 0);
    // Ends the chain in real text: 5039 becomes "x", as its other two components, 5040, are
    // undefined and add nothing.
    module->FindAttr(5039)->ComplexAtr1 = 1;
    EXPECT_EQ(Text(5000), "ERROR L-120");
    // a short chain of the same shape is still shown in full
    EXPECT_EQ(Text(5038), "x x x");
}

TEST_F(ValueTextsTest, AppendWithSeparatorBreaksTheFirstLineOnce)
{
    // Nothing to add leaves the text as it is, without a separator.
    EXPECT_EQ(AppendWithSeparator("A", false, ", ", "", ""), "A");
    // The flag asks for a line break in place of the separator, but only for the first addition.
    // That the break was made is remembered between calls.
    const QString first = AppendWithSeparator("A", true, ", ", "", "B");
    EXPECT_EQ(first, "A\nB");
    const QString second = AppendWithSeparator(first, true, ", ", "", "C");
    EXPECT_EQ(second, "A\nB, C");
    // An empty target gets neither break nor separator, just the prefix and the text.
    EXPECT_EQ(AppendWithSeparator("", true, ", ", "p:", "D"), "p:D");
    EXPECT_EQ(AppendWithSeparator("A", false, "; ", "p:", "E"), "A; p:E");
    EXPECT_EQ(AppendWithSeparator("A", true, ", ", "", "F"), "A\nF"); // the call without the flag reset it
    // The memory is global and not tied to a text: the break made for "A" above means "X" gets the
    // separator.
    EXPECT_EQ(AppendWithSeparator("X", true, ", ", "", "G"), "X, G");
    // Clears that memory, so the same call as above now breaks the line.
    ResetCoreGlobals();
    EXPECT_EQ(AppendWithSeparator("X", true, ", ", "", "G"), "X\nG");

    QString target = "old";
    // CopyText returns a reference to its target, so the appended mark ends up in the variable
    // itself.
    CopyText(target, "new") += "!";
    EXPECT_EQ(target, "new!");
}
