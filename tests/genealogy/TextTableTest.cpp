// The table the GEDCOM reader shares repeated values through, and the tags it compares as numbers.
#include "genealogy/TextTable.h"
#include "genealogy/_gedcom.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(TextTable, EachTextMadeOnceAndFoundAgainAfterGrowing)
{
    // far more texts than the first table holds, so that it grows several times; keys that
    // differ only in length or in the last character, and the same characters from another string
    TextTable<QString> table;
    int made = 0;
    const auto make = [&made](const QString &key) {
        ++made;
        return key + QLatin1Char('!');
    };
    QStringList keys;
    for (int i = 0; i < 5000; ++i)
        keys.append(QStringLiteral("k%1").arg(i));
    keys.append(QStringLiteral("k"));
    keys.append(QStringLiteral("k1 "));
    for (const QString &key : keys)
        EXPECT_EQ(table.Find(key, make), key + QLatin1Char('!'));
    EXPECT_EQ(made, keys.size());
    for (const QString &key : keys) {
        const QString copy(key.constData(), key.size()); // equal characters, other memory
        EXPECT_EQ(table.Find(copy, make), key + QLatin1Char('!'));
        EXPECT_EQ(table.Find(QStringView(key), make), key + QLatin1Char('!'));
    }
    EXPECT_EQ(made, keys.size());
    table.Clear();
    EXPECT_EQ(table.Find(keys.first(), make), keys.first() + QLatin1Char('!'));
    EXPECT_EQ(made, keys.size() + 1);
}

TEST(TextTable, PackedTagsDifferWhereTheTagsDiffer)
{
    struct Case {
        const char16_t *tag;
        quint64 literal; // 0: no literal may equal it
    };
    const Case cases[] = {
        {u"NAME", "NAME"_tag},   {u"NAM", "NAM"_tag},       {u"NAMES", "NAMES"_tag},
        {u"_MARNM", "_MARNM"_tag}, {u"PICTURES", "PICTURES"_tag}, {u"PICTURESX", 0},
        {u"", 0},                {u"NAMĘ", 0},             {u"name", "name"_tag},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.tag).toStdString());
        EXPECT_EQ(PackedTag(QStringView(c.tag)), c.literal);
    }
    EXPECT_NE("NAME"_tag, "name"_tag);
    EXPECT_NE("SEX"_tag, "SEXX"_tag);
}

} // namespace
