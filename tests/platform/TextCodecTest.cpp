// Text files from outside read line by line where a few of their lines are not what the rest is:
// a row pasted from a Windows file, a last character cut in half.
#include <gtest/gtest.h>

#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

struct Decoded {
    QString text;
    QList<int> windows1250Lines;
    int cutLine = 0;
};

Decoded DecodeLines(const QByteArray &bytes)
{
    TextCodec::LineDecoding decoding;
    Decoded decoded;
    decoded.text = TextCodec::decodeLines(bytes, &decoding);
    decoded.windows1250Lines = decoding.Windows1250Lines;
    decoded.cutLine = decoding.CutLine;
    return decoded;
}

} // namespace

TEST(TextCodecLines, FewBadLinesDecideOnlyThemselves)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
        QList<int> windows1250Lines;
        int cutLine;
    };
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray utf8 = "Z\xC5\x82oty;g\xC4\x99\xC5\x9B\r\n";                 // "Złoty;gęś"
    const QByteArray ansi = "S\xEAp;\xBF\xF3\xB3w\r\n";                             // "Sęp;żółw" in Windows-1250
    const Case cases[] = {
        {"UTF-8 throughout", utf8 + utf8, QStringLiteral("Złoty;gęś\r\nZłoty;gęś\r\n"), {}, 0},
        {"one Windows row", utf8 + "a;b\n" + ansi + utf8,
         QStringLiteral("Złoty;gęś\r\na;b\nSęp;żółw\r\nZłoty;gęś\r\n"), {3}, 0},
        // a row typed on in a Windows program: its UTF-8 letters stay, its other bytes are Windows-1250,
        // capitals that would pair up as UTF-8 ("ÓŻ", D3 AF) among them
        {"a row of both", utf8 + "S\xC4\x99p \xE2\x80\x9E\xD3\xAF\xE2\x80\x9D;\xBF\xF3\xB3w\r\n",
         QStringLiteral("Złoty;gęś\r\nSęp „ÓŻ”;żółw\r\n"), {2}, 0},
        {"one Windows row after a mark", bom + utf8 + ansi, QStringLiteral("Złoty;gęś\r\nSęp;żółw\r\n"), {2}, 0},
        {"as many Windows rows as UTF-8 ones", ansi + utf8, QStringLiteral("Sęp;żółw\r\nZłoty;gęś\r\n"), {1}, 0},
        {"lines ended by CR alone", utf8.chopped(2) + "\r" + ansi.chopped(2) + "\r\r" + utf8,
         QStringLiteral("Złoty;gęś\rSęp;żółw\r\rZłoty;gęś\r\n"), {2}, 0},
        // a last character cut in half: the line stays UTF-8, the character is marked
        {"last character cut", utf8 + "\xC5\x81o\xC5\x9B;ko\xC5", QStringLiteral("Złoty;gęś\r\nŁoś;ko\uFFFD"), {}, 2},
        {"last character of three bytes cut", utf8 + "\xC5\x81;\xE2\x82", QStringLiteral("Złoty;gęś\r\nŁ;\uFFFD"), {}, 2},
        // more Windows rows than UTF-8 ones: a Windows file, in which "ÓŻ" (D3 AF) pairs up as UTF-8
        {"Windows file with capitals that pair up", "R\xD3\xAF" "A\r\n" + ansi + ansi,
         QStringLiteral("RÓŻA\r\nSęp;żółw\r\nSęp;żółw\r\n"), {}, 0},
        {"Windows file ending in a lead byte", QByteArray("ko\xF1"), QStringLiteral("koń"), {}, 0},
        {"a mark and a doubled mark", bom + bom + "a\n", QStringLiteral("\uFEFFa\n"), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = DecodeLines(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.windows1250Lines, c.windows1250Lines);
        EXPECT_EQ(decoded.cutLine, c.cutLine);
    }
}

// The import reads a large file in pieces, each numbering its lines from where it starts.
TEST(TextCodecLines, PiecesNumberTheirLinesFromTheirFirst)
{
    const QByteArray first = "a\n\xC5\x82\n\xB3\n";
    const QByteArray second = "\xC5\x82\r\n\xB3\r\n\xC5\x82";
    const TextCodec::LineTally tally = TextCodec::tallyLines(first);
    EXPECT_EQ(tally.Lines, 3);
    EXPECT_EQ(tally.Utf8, 1);
    EXPECT_EQ(tally.Other, 1);
    EXPECT_EQ(TextCodec::tallyLines(second).Lines, 3);
    EXPECT_EQ(TextCodec::tallyLines(QByteArray()).Lines, 0);
    EXPECT_EQ(TextCodec::tallyLines("\r\n").Lines, 1);

    TextCodec::LineDecoding pieces;
    QString text = TextCodec::decodeLineByLine(first, 1, &pieces);
    text += TextCodec::decodeLineByLine(second, 1 + tally.Lines, &pieces);
    TextCodec::LineDecoding whole;
    EXPECT_EQ(text, TextCodec::decodeLines(first + second, &whole));
    EXPECT_EQ(pieces.Windows1250Lines, (QList<int>{3, 5}));
    EXPECT_EQ(whole.Windows1250Lines, pieces.Windows1250Lines);
    EXPECT_EQ(TextCodec::decodeLineByLine(first, 1, nullptr), QStringLiteral("a\nł\nł\n"));
}

TEST(TextCodecLines, MessageNamesTheFirstTenLines)
{
    TextCodec::LineDecoding decoding;
    EXPECT_TRUE(TextCodec::lineDecodingMessage(decoding).isEmpty());
    decoding.Windows1250Lines = {4};
    decoding.CutLine = 9;
    EXPECT_EQ(TextCodec::lineDecodingMessage(decoding),
              (QStringList{QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu Windows-1250: 1. Wiersze: 4"),
                           QStringLiteral("Plik kończy się w połowie znaku (wiersz 9): zastąpiono go znakiem „\uFFFD”.")}));
    decoding = TextCodec::LineDecoding();
    for (int line = 2; line <= 13; ++line)
        decoding.Windows1250Lines.append(line);
    EXPECT_EQ(TextCodec::lineDecodingMessage(decoding),
              QStringList{QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu Windows-1250: 12. "
                                         "Wiersze: 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, …")});
}

// The code pages' tables agree with the system's decoders wherever both have a character.
TEST(TextCodecLines, CodePagesAgreeWithTheSystem)
{
    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(char(b));
    struct Case {
        const char *system;
        QString (*decode)(QByteArrayView);
        qsizetype holes;
    };
    // from 0xA0 on, Windows-1252 is Latin-1
    EXPECT_EQ(TextCodec::decodeWindows1252(high).mid(0x20), QString::fromLatin1(high.mid(0x20)));
    const Case cases[] = {
        {"windows-1250", TextCodec::decodeWindows1250, 5}, // 0x81, 0x83, 0x88, 0x90, 0x98
        {"windows-1252", TextCodec::decodeWindows1252, 5}, // 0x81, 0x8D, 0x8F, 0x90, 0x9D
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.system);
        const QString ours = c.decode(high);
        ASSERT_EQ(ours.size(), 128);
        EXPECT_EQ(ours.count(QChar::ReplacementCharacter), c.holes);
        QStringDecoder system(c.system);
        if (!system.isValid())
            GTEST_SKIP() << "the system has no decoder of the code page";
        const QString expected = system(high);
        for (int i = 0; i < 128; ++i) {
            if (ours.at(i) != QChar::ReplacementCharacter && expected.at(i) != QChar::ReplacementCharacter) {
                EXPECT_EQ(ours.at(i), expected.at(i)) << "byte " << std::hex << (0x80 + i);
            }
        }
    }
}

// Which ANSI code page wrote a text, by its letters. Each text is written in the code page given.
TEST(TextCodecAnsi, LettersTellTheCodePage)
{
    using TextCodec::AnsiCodePage;
    struct Case {
        const char16_t *text;
        AnsiCodePage written;
        bool proven; // by letters of one code page only
    };
    const Case cases[] = {
        {u"Zdzisław Żółkiewski, Łódź", AnsiCodePage::Windows1250, true},
        {u"Anną", AnsiCodePage::Windows1250, true},
        {u"ŁÓDŹ", AnsiCodePage::Windows1250, true},
        {u"Kamiński, Gdańsk, Poznań, Pęcherski, Ćwik", AnsiCodePage::Windows1250, false},
        {u"Józef Müller", AnsiCodePage::Windows1250, false},
        {u"Inés Peña Núñez", AnsiCodePage::Windows1252, false},
        {u"Muñoz", AnsiCodePage::Windows1252, false},
        {u"Hélène Lefèvre", AnsiCodePage::Windows1252, false},
        {u"Åse Sæther, Ødegård", AnsiCodePage::Windows1252, false},
        {u"Straße, Gonçalves, João", AnsiCodePage::Windows1252, false},
        {u"L'Haÿ-les-Roses, Noël", AnsiCodePage::Windows1252, true},
        // signs that stand before a capital or a digit are no letters of a word
        {u"¿Quién? £5, ¥10, 1¼ Muñoz", AnsiCodePage::Windows1252, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        QStringEncoder encoder(c.written == AnsiCodePage::Windows1250 ? "windows-1250" : "windows-1252");
        if (!encoder.isValid())
            GTEST_SKIP() << "the system has no encoder of the code page";
        const QByteArray bytes = encoder(text);
        ASSERT_FALSE(encoder.hasError());
        const TextCodec::AnsiLetterTally tally = TextCodec::tallyAnsiLetters(bytes);
        EXPECT_EQ(TextCodec::ansiCodePageOf(tally), c.written);
        EXPECT_EQ(TextCodec::provenAnsiCodePage(tally).has_value(), c.proven);
    }
    // nothing beyond ASCII, or letters the same in both: Windows-1250, as before
    EXPECT_EQ(TextCodec::ansiCodePageOf(TextCodec::tallyAnsiLetters("Jan Kowalski")), AnsiCodePage::Windows1250);
    EXPECT_EQ(TextCodec::ansiCodePageOf(TextCodec::tallyAnsiLetters("Fr\xE9mont, \xD3" "d")), AnsiCodePage::Windows1250);
}

// INI files keep their whole-file rule: one that is not UTF-8 throughout is a Windows file.
TEST(TextCodecLines, IniFilesAreReadWhole)
{
    const QByteArray mixed = "[Ogolne]\nA=Z\xC5\x82oty\nB=\xB3\xF3" "d\x9F\n";
    EXPECT_EQ(TextCodec::detect(mixed), TextCodec::Encoding::Windows1250);
    EXPECT_EQ(TextCodec::decode(mixed), QStringLiteral("[Ogolne]\nA=ZĹ‚oty\nB=łódź\n"));
}
