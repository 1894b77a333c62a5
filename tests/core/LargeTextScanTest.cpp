// A catalogue file large enough to be checked in pieces on several cores reads as one checked
// whole would: whatever lies across a piece's edge is judged and removed as anywhere else.
#include "core/XmlSupport.h"

#include <gtest/gtest.h>

using namespace XmlSupport;

namespace {

// Two pieces, whatever the number of cores, split in the middle.
constexpr size_t kSize = 2 * kScanPieceBytes;
constexpr qsizetype kEdge = qsizetype(kSize / 2);

// Plain text with Polish letters and line breaks, nothing XML forbids and no '&'; around the
// piece edge only ASCII, so that what a case puts there is all that stands across it.
QByteArray PlainText()
{
    const QByteArray line = "Zażółć gęślą jaźń, <Item F_1=\"moneta\"/>\n";
    QByteArray text;
    text.reserve(qsizetype(kSize));
    while (size_t(text.size()) + size_t(line.size()) <= kSize)
        text += line;
    text += QByteArray(qsizetype(kSize) - text.size(), 'x');
    qsizetype from = kEdge - 16;
    qsizetype to = kEdge + 16;
    while ((text[from] & 0xC0) == 0x80)
        --from;
    while ((text[to] & 0xC0) == 0x80)
        ++to;
    text.replace(from, to - from, QByteArray(to - from, 'x'));
    return text;
}

} // namespace

TEST(LargeTextScan, ValidityAcrossPieceEdgesIsThatOfTheWhole)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool valid;
    };
    const Case cases[] = {
        {"four-byte character", "\xF0\x9F\x98\x80", true},
        {"Polish letters", "\xC5\x82\xC3\xB3", true},
        {"lone continuation byte", "a\x80z", false},
        {"lead byte without its continuation", "\xC5z", false},
        {"four continuation bytes in a row", "\xF0\x9F\x98\x80\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
    };
    QByteArray text = PlainText();
    ASSERT_TRUE(IsValidUtf8(text.constData(), kSize));
    for (const Case &c : cases) {
        for (const qsizetype shift : {-4, -3, -2, -1, 0, 1}) {
            const qsizetype at = kEdge + shift;
            const QByteArray saved = text.mid(at, c.bytes.size() + 1);
            text.replace(at, c.bytes.size() + 1, c.bytes + 'x');
            ASSERT_EQ(QByteArrayView(text).isValidUtf8(), c.valid) << c.name;
            EXPECT_EQ(IsValidUtf8(text.constData(), kSize), c.valid) << c.name << " at " << shift;
            text.replace(at, saved.size(), saved);
        }
    }
    // a truncated character at the very end
    text[text.size() - 1] = '\xC5';
    EXPECT_FALSE(IsValidUtf8(text.constData(), kSize));
}

TEST(LargeTextScan, ForbiddenCharactersAcrossPieceEdgesAreRemovedAsAnywhere)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray kept;
        int removed;
    };
    const Case cases[] = {
        {"control character", "\x01", "", 1},
        {"reference to a control character", "&#1;", "", 1},
        {"hexadecimal reference past U+10FFFF", "&#x110000;", "", 1},
        {"U+FFFE", "\xEF\xBF\xBE", "", 1},
        {"reference to a letter", "&#65;", "&#65;", 0},
        {"two in a row", "\x02&#x1F;", "", 2},
    };
    const QByteArray plain = PlainText();
    for (const Case &c : cases) {
        for (const qsizetype shift : {-5, -2, -1, 0, 1}) {
            const qsizetype at = kEdge + shift;
            QByteArray text = plain;
            text.replace(at, c.bytes.size(), c.bytes);
            QByteArray expected = plain;
            expected.replace(at, c.bytes.size(), c.kept);
            EXPECT_EQ(RemoveForbiddenCharacters(text), c.removed) << c.name << " at " << shift;
            EXPECT_TRUE(text == expected) << c.name << " at " << shift;
        }
    }
}
