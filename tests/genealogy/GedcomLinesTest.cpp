// A GEDCOM file's bytes into lines, whatever character set and line ends another program wrote,
// and a line into level, tag and value.
#include "GenealogyFixture.h"

#include "genealogy/_gedcom.h"

#include <QStringEncoder>

namespace {

using GedcomLines = GenealogyTest;

// Goes through the shared gGedcom without calling Clear first, so the tables built on this helper
// also rely on a load replacing the lines left by the one before.
QStringList LinesOf(const QByteArray &bytes)
{
    gGedcom->LoadFromBytes(bytes);
    return gGedcom->Lines.toStringList();
}

QByteArray Utf16(const QString &text, bool bigEndian, bool mark)
{
    // The mark is written only on request. Without it the bytes carry no sign of their width or
    // byte order, and the loader has to tell both from the content.
    QStringEncoder encoder(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                           mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    // The call yields a proxy that encodes when it is converted to QByteArray. That happens in
    // this return statement, while the local encoder still exists.
    return encoder(text);
}

TEST_F(GedcomLines, BytesToLines)
{
    // The header says UTF-8 even when this text is encoded as UTF-16 below. The expected lines
    // stay the same, so the real form of the bytes has to win over the declaration.
    const QString polish = QStringLiteral("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Józef /Łódzki/\n1 NOTE zażółć\n0 TRLR\n");
    // The text ends in a line feed, so a plain split would add an empty last entry, while the
    // loader gives no line for blank input.
    const QStringList polishLines = polish.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    // Some literals are cut in two because a hex escape takes every hex digit after it: "\xF3" "d"
    // keeps the letter d out of the escape. The TAB and NUL row passes its size, 24, since the
    // bytes would otherwise end at the NUL; it expects TAB as a blank, NUL as a question mark and
    // 7F dropped. In the cut character row, C5 and 82 stand on either side of CR LF, and the whole
    // ł goes to the end of the first line.
    const Case cases[] = {
        {"no byte-order mark", "0 HEAD\r\n1 CHAR UTF-8\r\n0 TRLR\r\n", {"0 HEAD", "1 CHAR UTF-8", "0 TRLR"}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "0 HEAD\r\n0 TRLR\r\n", {"0 HEAD", "0 TRLR"}},
        {"two-byte character cut by the line break", "0 HEAD x\xC5\r\n\x82" "1 CHAR UTF-8\r\n",
         {QStringLiteral("0 HEAD xł"), "1 CHAR UTF-8"}},
        {"three- and four-byte characters", "0 HEAD\r\n1 NOTE \xE2\x82\xAC \xF0\x9F\x98\x80\r\n",
         {"0 HEAD", QStringLiteral("1 NOTE € \U0001F600")}},
        {"TAB and NUL", QByteArray("0 HEAD\r\n1 NOTE a\tb\0c\x7F" "d\r\n", 24),
         {"0 HEAD", "1 NOTE a b?cd"}},
        // nothing declared: a capital after a small letter is no letter in either code page
        {"C0 80 inside", "0 HEAD\r\n1 NOTE x\xC0\x80y\r\n0 TRLR\r\n", {"0 HEAD", QStringLiteral("1 NOTE xŔ€y"), "0 TRLR"}},
        // a file that says UTF-8 and is not reads as one that says nothing
        {"C0 80 in a file that says UTF-8", "0 HEAD\r\n1 CHAR UTF-8\r\n1 NOTE x\xC0\x80y\r\n0 TRLR\r\n",
         {"0 HEAD", "1 CHAR UTF-8", QStringLiteral("1 NOTE xŔ€y"), "0 TRLR"}},
        {"windows-1250 declared ANSI", "0 HEAD\r\n1 CHAR ANSI\r\n1 NOTE \xA3\xF3" "d\x9F\r\n",
         {"0 HEAD", "1 CHAR ANSI", QStringLiteral("1 NOTE Łódź")}},
        {"windows-1250 without CHAR", "0 HEAD\r\n1 NOTE \xA3\xF3" "d\x9F\r\n", {"0 HEAD", QStringLiteral("1 NOTE Łódź")}},
        {"cp1252", "0 HEAD\r\n1 CHAR cp1252\r\n1 NOTE caf\xE9\r\n", {"0 HEAD", "1 CHAR cp1252", QStringLiteral("1 NOTE café")}},
        {"ISO-8859-2", "0 HEAD\r\n1 CHAR ISO-8859-2\r\n1 NOTE \xA3\xF3" "d\xBC\r\n",
         {"0 HEAD", "1 CHAR ISO-8859-2", QStringLiteral("1 NOTE Łódź")}},
        {"ANSEL", "0 HEAD\r\n1 CHAR ANSEL\r\n1 NOTE \xA1\xE2o" "d\xE2z\r\n",
         {"0 HEAD", "1 CHAR ANSEL", QStringLiteral("1 NOTE Łódź")}},
        {"UTF-16 LE with mark", Utf16(polish, false, true), polishLines},
        {"UTF-16 LE without mark", Utf16(polish, false, false), polishLines},
        {"UTF-16 BE with mark", Utf16(polish, true, true), polishLines},
        {"UTF-16 BE without mark", Utf16(polish, true, false), polishLines},
        {"UTF-8 twin", polish.toUtf8(), polishLines},
        {"CR", "0 HEAD\r1 CHAR UTF-8\r0 TRLR", {"0 HEAD", "1 CHAR UTF-8", "0 TRLR"}},
        {"LF", "0 HEAD\n1 CHAR UTF-8\n0 TRLR\n", {"0 HEAD", "1 CHAR UTF-8", "0 TRLR"}},
        {"mixed, blank lines and blanks around", "  0 HEAD \n\r\n1 CHAR UTF-8\r\r\n\n   \n0 TRLR  ",
         {"0 HEAD", "1 CHAR UTF-8", "0 TRLR"}},
        {"empty", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the trace
        // names the row that differed.
        EXPECT_EQ(LinesOf(c.bytes), c.lines);
    }
}

TEST_F(GedcomLines, PolishLetterSplitAcrossAContinuationLine)
{
    // The bytes C5 82 of ł are parted by the line end and by the "2 CONC " prefix, so neither line
    // is valid UTF-8 alone. The note must still join as one letter, with no replacement character
    // and no gap.
    gGedcom->LoadFromBytes("0 HEAD\r\n1 NOTE abc\xC5\r\n2 CONC \x82" "def\r\n0 TRLR\r\n");
    EXPECT_EQ(gGedcom->ReadNote(1, 0, 1), QStringLiteral("abcłdef"));
}

TEST_F(GedcomLines, AnselFileGivesTheSamePersonsAsItsUtf8Twin)
{
    // Reduces a load to strings of xref and surname. They are copies, so the list from the first
    // file survives the Clear that starts the second call.
    const auto persons = [](const QByteArray &bytes) {
        gGedcom->Clear();
        gGedcom->LoadFromBytes(bytes);
        gGedcom->Parse();
        QStringList xrefs;
        for (const TGedcomOsoba &person : gGedcom->Persons)
            xrefs << person.Xref + QLatin1Char(' ') + person.Surname;
        return xrefs;
    };
    // The records are plain ASCII and read the same in both character sets, so only the header put
    // in front differs between the two files.
    const QByteArray body = "0 @I1@ INDI\r\n1 NAME Jan /Kowalski/\r\n0 @I2@ INDI\r\n1 NAME Ewa /Nowak/\r\n0 TRLR\r\n";
    const QStringList utf8 = persons("0 HEAD\r\n1 CHAR UTF-8\r\n" + body);
    // The added header note holds E2 followed by the letter o, which is not valid UTF-8. Without
    // it this file would be pure ASCII, and reading it as UTF-8 would give the same persons.
    EXPECT_EQ(persons("0 HEAD\r\n1 CHAR ANSEL\r\n1 NOTE \xE2o\r\n" + body), utf8);
    // Fixes the actual result, since two empty lists would also be equal to each other.
    EXPECT_EQ(utf8, (QStringList{"@I1@ Kowalski", "@I2@ Nowak"}));
}

// Well-formed UTF-8 is decoded and cut in one pass; whatever that pass takes must come out as
// the general decoding makes it, and whatever it leaves must be left to that decoding.
TEST_F(GedcomLines, OnePassReadingAgreesWithTheGeneralDecoding)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        // The value FromUtf8 must return: true when the single pass takes the bytes, false when it
        // leaves them to DecodeGedcomBytes.
        bool onePass;
    };
    // A false row need not be malformed: EF BF BE is a correct encoding of U+FFFE, and a second
    // byte-order mark is well formed too, yet both are left to the general decoding. The surrogate
    // row encodes U+D800, and F4 90 80 80 would be U+110000, one past the last code point. Empty
    // input counts as taken and gives no lines.
    const Case cases[] = {
        {"plain, CR LF", "0 HEAD\r\n1 CHAR UTF-8\r\n0 TRLR\r\n", true},
        {"byte-order mark, Polish letters", "\xEF\xBB\xBF" "0 HEAD\n1 NOTE \xC5\x81\xC3\xB3" "d\xC5\xBA\n", true},
        {"three and four bytes", "0 HEAD\r1 NOTE \xE2\x82\xAC \xF0\x9F\x98\x80\r", true},
        {"controls and blanks", QByteArray("  0 HEAD \t\n1 NOTE a\tb\0c\x7F" "d\x01\n \x7F \n", 30), true},
        {"noncharacter", "0 HEAD\n1 NOTE \xEF\xBF\xBE\n", false},
        {"second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF" "0 HEAD\n", false},
        {"overlong", "0 HEAD\n1 NOTE \xC0\x80\n", false},
        {"surrogate", "0 HEAD\n1 NOTE \xED\xA0\x80\n", false},
        {"beyond U+10FFFF", "0 HEAD\n1 NOTE \xF4\x90\x80\x80\n", false},
        {"cut at the end", "0 HEAD\n1 NOTE \xE2\x82", false},
        {"letter cut by the line break", "0 HEAD x\xC5\r\n\x82" "1 CHAR UTF-8\r\n", false},
        {"UTF-16", QByteArray("0\0 \0H\0", 6), false},
        {"empty", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so lines found in it can only come from this call.
        TGedcomLines onePass;
        EXPECT_EQ(TGedcomLines::FromUtf8(c.bytes, onePass), c.onePass);
        const TGedcomLines general(DecodeGedcomBytes(c.bytes));
        if (c.onePass) {
            EXPECT_EQ(onePass.toStringList(), general.toStringList());
        } else {
            // A refusal must leave nothing behind, even when good lines came first: in "cut at the
            // end" the line "0 HEAD" is complete before the broken character is met.
            EXPECT_TRUE(onePass.isEmpty());
        }
        // Whichever way the loader takes for these bytes, its lines must equal those of the
        // general decoding.
        EXPECT_EQ(LinesOf(c.bytes), general.toStringList());
    }
}

TEST_F(GedcomLines, SplitLine)
{
    struct Case {
        QString line;
        QString level;
        QString tag;
        QString value;
    };
    const QString longNote = QStringLiteral("1 NOTE ") + QString(5000, QLatin1Char('x'));
    // lines just below, at and above the length from which a line's split is held apart
    const auto note = [](qsizetype length) { return QString(length - 7, QLatin1Char('x')); };
    // The level itself is longer than 65535 characters here, and its number is far beyond the
    // range of an int.
    const QString longLevel(70000, QLatin1Char('7'));
    // The lambda note(n) takes off the 7 characters of "1 NOTE ", so "1 NOTE " + note(65535) is a
    // line of exactly 65535 characters with a value of 65528. The level is kept as written, so
    // "02" stays "02", and blanks inside a value survive, as in "Jan  /Kowalski/".
    const Case cases[] = {
        {"0 @I1@ INDI", "0", "@I1@", "INDI"},
        {"1 BIRT", "1", "BIRT", ""},
        {"1 NAME Jan /Kowalski/", "1", "NAME", "Jan /Kowalski/"},
        {"1  NAME  Jan  /Kowalski/", "1", "NAME", "Jan  /Kowalski/"},
        {"02 NAME x", "02", "NAME", "x"},
        // a CONC value keeps the blanks after the one that follows its tag; other values do not
        {"2 CONC  dalej", "2", "CONC", " dalej"},
        {"2 CONC   dalej", "2", "CONC", "  dalej"},
        {"2  CONC  dalej", "2", "CONC", " dalej"},
        {"2 CONC dalej", "2", "CONC", "dalej"},
        {"2 CONT  dalej", "2", "CONT", "dalej"},
        {"2 CONCX  dalej", "2", "CONCX", "dalej"},
        {"-1 NAME x", "-1", "NAME", "x"},
        {"65534 NAME x", "65534", "NAME", "x"},
        {"65535 NAME x", "65535", "NAME", "x"},
        // no blank: nothing of the line is taken, so it matches no rule
        {"Kraków", "", "", ""},
        {"1 NOTE " + note(65534), "1", "NOTE", note(65534)},
        {"1 NOTE " + note(65535), "1", "NOTE", note(65535)},
        {"2 NOTE " + note(65536), "2", "NOTE", note(65536)},
        {"02 NOTE " + note(70000), "02", "NOTE", note(70000)},
        {longLevel + " NOTE v", longLevel, "NOTE", "v"},
        {QString(70000, QLatin1Char('x')), "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.left(40).toStdString());
        // The three outputs start with old content, so the rows without a blank prove that
        // SplitLine empties them instead of leaving them alone.
        QString level = QStringLiteral("1");
        QString tag = QStringLiteral("BIRT");
        QString value = QStringLiteral("old");
        gGedcom->SplitLine(c.line, level, tag, value);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(value, c.value);
        // the split made once per load agrees, the level's number too
        gGedcom->LoadFromBytes(c.line.toUtf8());
        ASSERT_EQ(gGedcom->SplitCount(), 1);
        EXPECT_EQ(gGedcom->Lines.at(0), c.line);
        EXPECT_EQ(gGedcom->LevelOf(0), level);
        EXPECT_EQ(gGedcom->TagOf(0), tag);
        EXPECT_EQ(gGedcom->ValueOfLine(0), value);
        int expected = 0;
        // An empty level is no number and TextToInt is not asked. Otherwise its answer decides
        // what LevelNumber has to return, also for the level of 70000 digits.
        const bool number = !level.isEmpty() && TextToInt(level, expected);
        // No row has the level -7, so a LevelNumber that returned true without storing its result
        // would show up in the comparison below.
        int read = -7;
        EXPECT_EQ(gGedcom->LevelNumber(0, read), number);
        if (number) {
            EXPECT_EQ(read, expected);
        }
    }
    QString level;
    QString tag;
    QString value;
    gGedcom->SplitLine(longNote, level, tag, value);
    // Checks length alone: 5007 characters in the line less the 7 of "1 NOTE " leave 5000, and
    // ReadNote must not shorten them either.
    EXPECT_EQ(value.size(), 5000);
    gGedcom->LoadFromBytes(longNote.toUtf8());
    EXPECT_EQ(gGedcom->ReadNote(0, 0, 1).size(), 5000);
}

TEST_F(GedcomLines, ReadNoteJoinsContinuationLines)
{
    gGedcom->LoadFromBytes("1 BIRT\n2 NOTE a\n3 CONT b\n3 CONT\n3 CONC c\n2 PLAC x\n");
    // CONT b adds a line break and b, the empty CONT adds nothing, not even a break, and CONC c
    // joins directly, which gives "a\r\nbc". The PLAC line, at the level of the NOTE itself, ends
    // the note.
    EXPECT_EQ(gGedcom->ReadNote(1, 1, 2), QStringLiteral("a\r\nbc"));
    // a note of another level is no note of this one
    EXPECT_EQ(gGedcom->ReadNote(1, 1, 1), QString());
    gGedcom->LoadFromBytes("1 NOTE\n2 CONT first\n2 CONT second\n1 SEX M\n");
    // The NOTE has no value of its own, so the first CONT starts the text without a line break in
    // front.
    EXPECT_EQ(gGedcom->ReadNote(0, 1, 1), QStringLiteral("first\r\nsecond"));
    // words split by a CONC before a blank stay apart
    gGedcom->LoadFromBytes("1 NOTE tekst\n2 CONC  dalej\n2 CONC i\n2 CONC   koniec\n");
    // One blank after the tag is the separator and the rest belongs to the value: "tekst", "
    // dalej", "i" and "  koniec" are joined with nothing between them.
    EXPECT_EQ(gGedcom->ReadNote(0, 1, 1), QStringLiteral("tekst daleji  koniec"));
    // The separator appears only between two non-empty parts; with one side empty the other comes
    // back unchanged.
    EXPECT_EQ(JoinWithSeparator(QStringLiteral("a"), QStringLiteral("-"), QString()), QStringLiteral("a"));
    EXPECT_EQ(JoinWithSeparator(QString(), QStringLiteral("-"), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(JoinWithSeparator(QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("b")), QStringLiteral("a-b"));
}

} // namespace
