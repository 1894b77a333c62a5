// The small text and date helpers shared by every layer.
#include <gtest/gtest.h>

#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"

// Each forbidden character is replaced by one underscore, so the length stays the same: nine
// characters in, nine underscores out. Dots, spaces and Polish letters are kept.
TEST(TextHelpers, SanitizeFileName)
{
    const std::pair<QString, QString> cases[] = {
        {"a:b?", "a_b_"},
        {"Monety 2020", "Monety 2020"},
        {"", ""},
        {"\\/:*?\"<>|", "_________"},
        {"../x", ".._x"},
        {"Żółw", "Żółw"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(SanitizeFileName(text), expected) << text.toStdString();
}

TEST(TextHelpers, JoinNonEmpty)
{
    struct Case {
        QString first, second, separator, expected;
    };
    // A blank first part is dropped together with the separator. With an empty second part the
    // first comes back as it is, "a " with its space, while a real join trims the leading blank of
    // " a".
    const Case cases[] = {
        {"  ", "x", " ", "x"},
        {"a ", "", " ", "a "},
        {" a", "b", " ", "a b"},
        {"\t\r\n", "b", ", ", "b"},
        {"a", "b", ", ", "a, b"},
        {"", "", ", ", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinNonEmpty(c.first, c.second, c.separator), c.expected) << c.first.toStdString();
}

TEST(TextHelpers, DayNumbers)
{
    // Day 0 is 30-12-1899. A year alone means 1 January and a month its first day, so "05-2020" is
    // 43831 + 121 = 43952. Day and month need two digits each. Since −1 is a valid day, a failure
    // needs kInvalidDayNumber.
    const std::pair<QString, int> cases[] = {
        {"2020", 43831},
        {"05-2020", 43952},
        {"15-05-2020", 43966},
        {"30-12-1899", 0},
        {"29-12-1899", -1},
        {"29-02-2020", 43890},
        {"2020-05-15", kInvalidDayNumber},
        {"1-5-2020", kInvalidDayNumber},
        {"31-02-2020", kInvalidDayNumber},
        {"15/05/2020", kInvalidDayNumber},
        {"+5-05-2020", kInvalidDayNumber},
        {"abcd", kInvalidDayNumber},
        {"0000", kInvalidDayNumber},
        {"", kInvalidDayNumber},
        {"15-05-20201", kInvalidDayNumber},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(DateTextToDayNumber(text), expected) << text.toStdString();
    EXPECT_TRUE(IsValidDayNumber(-1));
    EXPECT_TRUE(IsValidDayNumber(0));
    EXPECT_FALSE(IsValidDayNumber(kInvalidDayNumber));
}

TEST(TextHelpers, NormalizeDateTextTakesPolishForms)
{
    // The separator must be the same throughout and the date must exist; otherwise the text comes
    // back unchanged, so amounts such as "1.250,00" are not altered.
    const std::pair<QString, QString> cases[] = {
        {"15.03.2021", "15-03-2021"},
        {"15/03/2021", "15-03-2021"},
        {"1.3.2021", "01-03-2021"},
        {"1-3-2021", "01-03-2021"},
        {" 5.11.1999 ", "05-11-1999"},
        {"03.2021", "03-2021"},
        {"15-03-2021", "15-03-2021"},
        {"2021", "2021"},
        {"32.13.2021", "32.13.2021"},
        {"29.02.2021", "29.02.2021"},
        {"15.03.21", "15.03.21"},
        {"15.03/2021", "15.03/2021"},
        {"1.250,00", "1.250,00"},
        {"abc", "abc"},
        {"", ""},
        {"+1.3.2021", "+1.3.2021"},
    };
    for (const auto &[text, expected] : cases) {
        EXPECT_EQ(NormalizeDateText(text), expected) << text.toStdString();
        // Any text that was rewritten must be readable as a date. The second condition adds a date
        // that was already in the right form.
        if (expected != text || expected == QLatin1String("15-03-2021")) {
            EXPECT_NE(DateTextToDayNumber(NormalizeDateText(text)), kInvalidDayNumber) << text.toStdString();
        }
    }
}

TEST(TextHelpers, TextToHtmlEscapesFirst)
{
    // Escaping comes first, so the inserted BR tags are not escaped themselves. Once a "\r\n" is
    // found, a lone "\n" stays as it is. Each pair of spaces becomes one &nbsp;, so three give
    // &nbsp; and a space.
    const std::pair<QString, QString> cases[] = {
        {"a\r\nb", "a<BR>b"},
        {"a\nb", "a<BR>b"},
        {"a\r\nb\nc", "a<BR>b\nc"},
        {"a    b", "a&nbsp;&nbsp;b"},
        {"a   b", "a&nbsp; b"},
        {"<b>&</b>", "&lt;b&gt;&amp;&lt;/b&gt;"},
        {"x < y\n<script>", "x &lt; y<BR>&lt;script&gt;"},
        {"", ""},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(TextToHtml(text), expected) << text.toStdString();
}

TEST(TextHelpers, SplitCsvLine)
{
    struct Case {
        QString line;
        QChar separator;
        QStringList fields;
    };
    // Quotes protect a separator, and a doubled quote inside them stands for one. An unclosed
    // quote runs to the end of the line, and an empty line still gives one empty field.
    const Case cases[] = {
        {R"(a;"b;c";"d""e";;f)", ';', {"a", "b;c", "d\"e", "", "f"}},
        {"", ';', {""}},
        {"a;", ';', {"a", ""}},
        {R"(a;"open;rest)", ';', {"a", "open;rest"}},
        {"  a,b  \r\n", ',', {"a", "b"}},
        {R"(x"y;"")", ';', {"xy", ""}}, // a stray quote inside a bare field is dropped
        {"Ļ;b", ';', {"Ļ", "b"}}, // a letter whose low byte is ';' is not the separator
    };
    // The list starts filled and is reused, so the function has to clear it on each call.
    QStringList fields{"stale"};
    for (const Case &c : cases) {
        SplitCsvLine(c.line, c.separator, fields);
        EXPECT_EQ(fields, c.fields) << c.line.toStdString();
    }
}

TEST(TextHelpers, CapitalizeFirst)
{
    EXPECT_EQ(CapitalizeFirst("żaba", true), "Żaba");
    EXPECT_EQ(CapitalizeFirst("żaba", false), "żaba");
    EXPECT_EQ(CapitalizeFirst("ąb", true), "Ąb");
    EXPECT_EQ(CapitalizeFirst("", true), "");
    EXPECT_EQ(CapitalizeFirst("1a", true), "1a");
    // The first letter takes two UTF-16 units, and neither has a capital by itself, so the whole
    // character must be converted.
    EXPECT_EQ(CapitalizeFirst(QString::fromUtf8("\xF0\x90\x90\xA8x"), true), QString::fromUtf8("\xF0\x90\x90\x80x"));
}

TEST(TextHelpers, GenealogyPagesStayHiddenForEveryEdition)
{
    ResetCoreGlobals();
    for (const char *code : {"", "QW", "PK", "QY", "QZ", "QJ", "QH", "QV", "KS", "MN", "XX"}) {
        gEditionCode = code;
        EXPECT_FALSE(IsGenealogyEdition()) << code;
    }
    // Puts the edition code back, as the loop leaves it at "XX".
    ResetCoreGlobals();
}

TEST(TextHelpers, TrimTextTakesControlCharactersToo)
{
    EXPECT_EQ(TrimText("\t a b \r\n"), "a b");
    // A no-break space is kept, unlike with QString::trimmed, which would remove it.
    EXPECT_EQ(TrimText(QString(QChar(0x00A0)) + "a"), QString(QChar(0x00A0)) + "a");
}

TEST(TextHelpers, ShownTextKeepsTheBeginningOfALongValueMarkedAsCut)
{
    const QString pair = QString::fromUcs4(U"\U0001F600"); // two UTF-16 units
    struct Case {
        QString value;
        qsizetype limit;
        QString expected;
    };
    // The limit counts UTF-16 units and includes the cut mark. At 5 there is room for 4 units:
    // "ab" and the pair fit, but after "abc" only half the pair would, so it is dropped and the
    // result is one unit shorter.
    const Case cases[] = {
        {"", 5, ""},
        {"abcde", 5, "abcde"},
        {"abcdef", 5, QStringLiteral("abcd\u2026")},
        // a character of two units is kept whole or left out, never halved
        {"abc" + pair + "xyz", 5, QStringLiteral("abc\u2026")},
        {"ab" + pair + "xyz", 5, "ab" + pair + QStringLiteral("\u2026")},
        {"Żółw\nżółty", 6, QStringLiteral("Żółw\n\u2026")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShownText(c.value, c.limit), c.expected) << c.value.toStdString();

    const QString huge(10 * 1024 * 1024, u'x');
    const QString shown = ShownText(huge);
    // Without a limit argument kShownLineLimit applies, and the mark is counted within it.
    EXPECT_EQ(shown.size(), kShownLineLimit);
    EXPECT_TRUE(shown.endsWith(QChar(kShownTextCutMark)));
    EXPECT_EQ(ShownText(huge, kShownTextLimit).size(), kShownTextLimit);
}
