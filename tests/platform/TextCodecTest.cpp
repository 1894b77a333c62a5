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
    decoded.windows1250Lines = decoding.CodePageLines;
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
    EXPECT_EQ(pieces.CodePageLines, (QList<int>{3, 5}));
    EXPECT_EQ(whole.CodePageLines, pieces.CodePageLines);
    EXPECT_EQ(TextCodec::decodeLineByLine(first, 1, nullptr), QStringLiteral("a\nł\nł\n"));
}

TEST(TextCodecLines, MessageNamesTheFirstTenLines)
{
    TextCodec::LineDecoding decoding;
    EXPECT_TRUE(TextCodec::lineDecodingMessage(decoding).isEmpty());
    decoding.CodePageLines = {4};
    decoding.CutLine = 9;
    EXPECT_EQ(TextCodec::lineDecodingMessage(decoding),
              (QStringList{QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu Windows-1250: 1. Wiersze: 4"),
                           QStringLiteral("Plik kończy się w połowie znaku (wiersz 9): zastąpiono go znakiem „\uFFFD”.")}));
    decoding = TextCodec::LineDecoding();
    for (int line = 2; line <= 13; ++line)
        decoding.CodePageLines.append(line);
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

// Which code page wrote a text, by its letters. Each text is written in the code page given; the
// letters prove it (they fit no other as well), or leave it undecided (the Polish page is kept), or
// read alike in both. Certain: the other page reads some of them as no letter at all.
TEST(TextCodecPages, LettersTellTheCodePage)
{
    using TextCodec::CodePage;
    enum How { Proven, Undecided, Alike };
    struct Case {
        const char16_t *text;
        CodePage written;
        How how;
        bool certain;
    };
    const Case cases[] = {
        {u"Zdzisław Żółkiewski, Łódź", CodePage::Windows1250, Proven, true},
        {u"Anną", CodePage::Windows1250, Proven, true},
        {u"ŁÓDŹ", CodePage::Windows1250, Proven, true},
        {u"Kamiński, Gdańsk, Poznań, Pęcherski, Ćwik", CodePage::Windows1250, Proven, false},
        // "ę" and "ń" read as a French "ê" and a Spanish "ñ" make no words beside a "³"
        {u"Wałęsa Peńa", CodePage::Windows1250, Proven, true},
        {u"Józef Müller", CodePage::Windows1250, Alike, false},
        {u"Inés Peña Núñez", CodePage::Windows1252, Proven, false},
        {u"Muñoz", CodePage::Windows1252, Proven, false},
        {u"Hélène Lefèvre", CodePage::Windows1252, Proven, false},
        {u"Åse Sæther, Ødegård", CodePage::Windows1252, Proven, false},
        {u"Straße, Gonçalves, João", CodePage::Windows1252, Proven, false},
        {u"L'Haÿ-les-Roses, Noël", CodePage::Windows1252, Proven, true},
        // signs that stand before a capital or a digit are no letters of a word
        {u"¿Quién? £5, ¥10, 1¼ Muñoz", CodePage::Windows1252, Proven, false},
        // "æ" before a consonant is no Polish "ć", "ø" no Czech "ř" beside it
        {u"Søren Præstegaard, Præstø, Kjær", CodePage::Windows1252, Proven, false},
        {u"Tromsø; Ærø, Råby", CodePage::Windows1252, Proven, false},
        {u"Frappé à Paris, très beau; Genève", CodePage::Windows1252, Proven, false},
        // names of several Western languages together: no one language writes them all, nor does
        // any Central European one read them as its letters
        {u"Åse Ødegård Tromsø; Hélène Lefèvre Genève", CodePage::Windows1252, Proven, false},
        {u"Åse Ødegård, Tromsø; Hélène Lefèvre, Genève; Inés Peña Núñez; João Gonçalves; Niccolò Ferrè",
         CodePage::Windows1252, Proven, false},
        // Czech, Hungarian and Romanian letters are no Western ones
        {u"Marie Dvořáková, Třebíč, Jiří Novák", CodePage::Windows1250, Proven, false},
        {u"Kovács Lőrinc, Győr, Pécs", CodePage::Windows1250, Proven, false},
        {u"Ştefan Brătianu, Piteşti", CodePage::Windows1250, Proven, true},
        // one letter read as "ø" or as "ř": nothing tells which
        {u"Tromsø", CodePage::Windows1250, Undecided, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // an undecided text is written in the Western page and kept in the Polish one
        const bool western = c.written == CodePage::Windows1252 || c.how == Undecided;
        QStringEncoder encoder(western ? "windows-1252" : "windows-1250");
        if (!encoder.isValid())
            GTEST_SKIP() << "the system has no encoder of the code page";
        const QByteArray bytes = encoder(text);
        ASSERT_FALSE(encoder.hasError());
        const TextCodec::CodePageChoice choice = TextCodec::chooseAnsiCodePage(TextCodec::tallyLetters(bytes));
        EXPECT_EQ(choice.Page, c.written);
        EXPECT_EQ(choice.Proven, c.how == Proven);
        EXPECT_EQ(choice.Undecided, c.how == Undecided);
        EXPECT_EQ(choice.Certain, c.certain);
        if (c.how != Undecided) {
            EXPECT_EQ(TextCodec::decodeCodePage(bytes, choice.Page), text);
        }
    }
    // nothing beyond ASCII, or letters the same in both: Windows-1250, as before
    for (const QByteArray &bytes : {QByteArray("Jan Kowalski"), QByteArray("Fr\xE9mont, \xD3" "d")}) {
        const TextCodec::CodePageChoice choice = TextCodec::chooseAnsiCodePage(TextCodec::tallyLetters(bytes));
        EXPECT_EQ(choice.Page, CodePage::Windows1250);
        EXPECT_FALSE(choice.Proven || choice.Undecided);
    }
}

// The DOS code pages: 852 of Central Europe, 850 of Western Europe, told apart as the Windows ones.
TEST(TextCodecPages, DosLettersTellTheCodePage)
{
    using TextCodec::CodePage;
    struct Case {
        const char16_t *text;
        CodePage written;
    };
    const Case cases[] = {
        {u"Łucja Żółkiewska, Łódź", CodePage::Ibm852},
        {u"Zażółć gęślą jaźń", CodePage::Ibm852},
        {u"Dvořáková, Třebíč", CodePage::Ibm852},
        {u"Hélène Lefèvre, Genève; Åse Ødegård", CodePage::Ibm850},
        {u"Peña, Muñoz, Gonçalves", CodePage::Ibm850},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        QStringEncoder encoder(c.written == CodePage::Ibm852 ? "IBM852" : "IBM850");
        if (!encoder.isValid())
            GTEST_SKIP() << "the system has no encoder of the code page";
        const QByteArray bytes = encoder(text);
        ASSERT_FALSE(encoder.hasError());
        const TextCodec::CodePageChoice choice = TextCodec::chooseDosCodePage(TextCodec::tallyLetters(bytes));
        EXPECT_EQ(choice.Page, c.written);
        EXPECT_TRUE(choice.Proven);
        EXPECT_EQ(TextCodec::decodeCodePage(bytes, choice.Page), text);
    }
}

// A file that is no UTF-8 at all is read in the page its letters choose, which the message names
// when it is not the Polish one; lines pasted into a UTF-8 file follow the same rule.
TEST(TextCodecLines, WholeFilesAndPastedLinesInTheirCodePage)
{
    const QByteArray western = "Nom;Lieu\r\n\xC9" "cu;Gen\xE8ve\r\nPi\xE8" "ce;\xE0 No\xEBl\r\n";
    TextCodec::LineDecoding decoding;
    EXPECT_EQ(TextCodec::decodeLines(western, &decoding), QStringLiteral("Nom;Lieu\r\nÉcu;Genève\r\nPièce;à Noël\r\n"));
    EXPECT_TRUE(decoding.WholeText);
    EXPECT_EQ(decoding.Page.Page, TextCodec::CodePage::Windows1252);
    EXPECT_EQ(TextCodec::lineDecodingMessage(decoding),
              QStringList{QStringLiteral("Plik nie jest zapisany w UTF-8. Odczytano go w kodowaniu Windows-1252 "
                                         "(zachodnioeuropejskim), jak wskazują jego litery.")});

    // a list of Nordic and French names: Western, and named so
    const QByteArray names = "Nazwisko;Miasto\r\n\xC5se \xD8" "deg\xE5rd;Troms\xF8\r\nH\xE9l\xE8ne Lef\xE8vre;Gen\xE8ve\r\n";
    decoding = TextCodec::LineDecoding();
    EXPECT_EQ(TextCodec::decodeLines(names, &decoding),
              QStringLiteral("Nazwisko;Miasto\r\nÅse Ødegård;Tromsø\r\nHélène Lefèvre;Genève\r\n"));
    EXPECT_EQ(decoding.Page.Page, TextCodec::CodePage::Windows1252);
    EXPECT_EQ(TextCodec::lineDecodingMessage(decoding),
              QStringList{QStringLiteral("Plik nie jest zapisany w UTF-8. Odczytano go w kodowaniu Windows-1252 "
                                         "(zachodnioeuropejskim), jak wskazują jego litery.")});

    const QByteArray polish = "Nazwa;Miejsce\r\nZ\xB3oty;\xA3\xF3" "d\x9F\r\n";
    decoding = TextCodec::LineDecoding();
    EXPECT_EQ(TextCodec::decodeLines(polish, &decoding), QStringLiteral("Nazwa;Miejsce\r\nZłoty;Łódź\r\n"));
    EXPECT_EQ(decoding.Page.Page, TextCodec::CodePage::Windows1250);
    EXPECT_TRUE(TextCodec::lineDecodingMessage(decoding).isEmpty());

    const QByteArray undecided = "Miasto\r\nTroms\xF8\r\n";
    decoding = TextCodec::LineDecoding();
    EXPECT_EQ(TextCodec::decodeLines(undecided, &decoding), QStringLiteral("Miasto\r\nTromsř\r\n"));
    EXPECT_EQ(TextCodec::lineDecodingMessage(decoding),
              QStringList{QStringLiteral("Plik nie jest zapisany w UTF-8. Odczytano go w kodowaniu Windows-1250 "
                                         "(środkowoeuropejskim), bo jego litery pasują tak samo do kodowania "
                                         "Windows-1252: sprawdź je.")});

    // a UTF-8 file with one line from a Western Windows
    const QByteArray pasted = "Z\xC5\x82oty;g\xC4\x99\xC5\x9B\r\nH\xE9l\xE8ne;Gen\xE8ve\r\nZ\xC5\x82oty;x\r\n";
    decoding = TextCodec::LineDecoding();
    EXPECT_EQ(TextCodec::decodeLines(pasted, &decoding),
              QStringLiteral("Złoty;gęś\r\nHélène;Genève\r\nZłoty;x\r\n"));
    EXPECT_FALSE(decoding.WholeText);
    EXPECT_EQ(decoding.CodePageLines, QList<int>{2});
    EXPECT_EQ(TextCodec::lineDecodingMessage(decoding),
              QStringList{QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu Windows-1252: 1. Wiersze: 2")});
}

// INI files keep their whole-file rule: one that is not UTF-8 throughout is a Windows file.
TEST(TextCodecLines, IniFilesAreReadWhole)
{
    const QByteArray mixed = "[Ogolne]\nA=Z\xC5\x82oty\nB=\xB3\xF3" "d\x9F\n";
    EXPECT_EQ(TextCodec::detect(mixed), TextCodec::Encoding::Windows1250);
    EXPECT_EQ(TextCodec::decode(mixed), QStringLiteral("[Ogolne]\nA=ZĹ‚oty\nB=łódź\n"));
}
