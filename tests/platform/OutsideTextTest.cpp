// A text from outside quoted in a message: nothing in it can break the message's lines or turn
// its text around, and what is ordinary text stays as it is.
#include "platform/OutsideText.h"

#include <gtest/gtest.h>

#include <QString>

// Two notations are expected. A C0 control becomes its control picture at U+2400 plus its own
// code, so a tab, 0x09, gives U+2409, and DEL gives U+2421. The rest become <U+XXXX> in upper-case
// hex of at least four digits, so U+0085 keeps its zeros and U+E0041 takes five.
TEST(OutsideText, ControlAndDirectionCharactersShowAsVisibleMarks)
{
    struct Row
    {
        const char *name;
        QString outside;
        QString shown;
    };
    const Row rows[] = {
        {"Polish letters, blanks and marks stay", QStringLiteral("Zażółć gęślą jaźń [C:\\dane] 50% & <b>"),
         QStringLiteral("Zażółć gęślą jaźń [C:\\dane] 50% & <b>")},
        {"letters beyond the basic plane stay", QStringLiteral("moneta \U0001F4B0"), QStringLiteral("moneta \U0001F4B0")},
        {"a line break, a return and a tab", QStringLiteral("laptop\r\nani\t1"), QStringLiteral("laptop␍␊ani␉1")},
        {"an escape sequence", QStringLiteral("\x1b[2J\x1b]0;x\x07"), QStringLiteral("␛[2J␛]0;x␇")},
        {"a zero and DEL", QString(QChar(0)) + QStringLiteral("a\x7f"), QStringLiteral("␀a␡")},
        {"C1 controls", QStringLiteral("a\u0085b\u009bc"), QStringLiteral("a<U+0085>b<U+009B>c")},
        // what turned "(proces 4242)" into "(2424 secorp)"
        {"a right-to-left override", QStringLiteral("laptop\u202e"), QStringLiteral("laptop<U+202E>")},
        {"direction marks, embeddings and isolates",
         QStringLiteral("\u200e\u200f\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069\u061c"),
         QStringLiteral("<U+200E><U+200F><U+202A><U+202B><U+202C><U+202D><U+2066><U+2067><U+2068><U+2069><U+061C>")},
        {"zero-width characters and a byte-order mark", QStringLiteral("a\u200bb\u2060c\ufeff"),
         QStringLiteral("a<U+200B>b<U+2060>c<U+FEFF>")},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029"), QStringLiteral("a<U+2028>b<U+2029>")},
        {"a tag character beyond the basic plane", QStringLiteral("a\U000E0041"), QStringLiteral("a<U+E0041>")},
        {"a lone half of a surrogate pair", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"),
         QStringLiteral("a<U+D800>b")},
        {"an empty text", QString(), QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // std::string compares by length, so a zero character doesn't end the comparison early,
        // and a null QString equals an empty one here.
        EXPECT_EQ(OutsideText(row.outside).toStdString(), row.shown.toStdString());
    }
}
