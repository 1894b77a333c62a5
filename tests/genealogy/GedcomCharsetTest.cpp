// The character sets GEDCOM files come in, read from their bytes: ANSEL with its combining marks,
// the code pages a header declares, UTF-16 without a mark, and the bytes no set has a character for.
#include "GenealogyFixture.h"

#include "genealogy/_gedcom.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

class GedcomCharset : public GenealogyTest {
protected:
    QStringList LinesOf(const QByteArray &bytes)
    {
        gGedcom->LoadFromBytes(bytes);
        return gGedcom->Lines.toStringList();
    }
    // The names of the persons of the file, as the reader and the conversion give them.
    QStringList NamesOf(const QByteArray &bytes)
    {
        gGedcom->Clear();
        gGedcom->LoadFromBytes(bytes);
        gGedcom->Parse();
        EXPECT_TRUE(gGenealogyData->ConvertParsedGedcom());
        QStringList names;
        for (const KW_Osoba &person : gGenealogyData->Persons)
            names << GetPersonDisplayName(person, 3);
        return names;
    }
};

// Every Polish letter in both cases and a few Western ones; in ANSEL the marks stand before
// their letters and Ł, ł, Ø, æ are letters of their own.
const char kPolishUtf8[] = "0 HEAD\r\n1 CHAR UTF-8\r\n"
                           "0 @I1@ INDI\r\n1 NAME Zażółć gęślą /Jaźń/\r\n"
                           "0 @I2@ INDI\r\n1 NAME ŻÓŁĆ GĘŚLĄ /JAŹŃ/\r\n"
                           "0 @I3@ INDI\r\n1 NAME Lech /Wałęsa/\r\n1 BIRT\r\n2 PLAC Łódź\r\n"
                           "0 @I4@ INDI\r\n1 NAME Frémont Müller /Peña Ørsted/\r\n1 NOTE Æsop, Françoise, Ångström, æ ß\r\n"
                           "0 TRLR\r\n";
const char kPolishAnsel[] = "0 HEAD\r\n1 CHAR ANSEL\r\n"
                            "0 @I1@ INDI\r\n1 NAME Za\xE7z\xE2o\xB1\xE2\x63 g\xF1" "e\xE2sl\xF1" "a /Ja\xE2z\xE2n/\r\n"
                            "0 @I2@ INDI\r\n1 NAME \xE7Z\xE2O\xA1\xE2\x43 G\xF1" "E\xE2SL\xF1" "A /JA\xE2Z\xE2N/\r\n"
                            "0 @I3@ INDI\r\n1 NAME Lech /Wa\xB1\xF1" "esa/\r\n1 BIRT\r\n2 PLAC \xA1\xE2o" "d\xE2z\r\n"
                            "0 @I4@ INDI\r\n1 NAME Fr\xE2" "emont M\xE8uller /Pe\xE4na \xA2rsted/\r\n"
                            "1 NOTE \xA5sop, Fran\xF0\x63oise, \xEA\x41ngstr\xE8om, \xB5 \xCF\r\n"
                            "0 TRLR\r\n";

TEST_F(GedcomCharset, AnselFileEqualsItsUtf8Twin)
{
    const QStringList utf8 = LinesOf(kPolishUtf8);
    QStringList ansel = LinesOf(kPolishAnsel);
    ASSERT_EQ(ansel.size(), utf8.size());
    EXPECT_EQ(ansel.takeAt(1), QStringLiteral("1 CHAR ANSEL"));
    QStringList expected = utf8;
    expected.removeAt(1);
    // equal as strings: each letter composed ("ó" one character, not "o" and an acute)
    EXPECT_EQ(ansel, expected);
    EXPECT_EQ(gGedcom->Decoding.Charset, QStringLiteral("ANSEL"));
    EXPECT_EQ(gGedcom->Decoding.UnreadBytes, 0);
    EXPECT_EQ(gGedcom->DecodingMessage(), QString());

    const QStringList names = NamesOf(kPolishAnsel);
    EXPECT_EQ(names, NamesOf(kPolishUtf8));
    EXPECT_EQ(names.at(2), QStringLiteral("Wałęsa Lech"));
    EXPECT_EQ(gGenealogyData->Persons.at(2).BirthPlace, QStringLiteral("Łódź"));
}

TEST_F(GedcomCharset, AnselMarksAndUnknownBytes)
{
    struct Case {
        const char *name;
        QByteArray value;
        QString text;
        int unread;
    };
    const Case cases[] = {
        // two marks before one letter: composed where Unicode has the letter, in canonical order
        {"dot below and circumflex", "\xE3\xF2" "e", QStringLiteral("ệ"), 0},
        {"mark with no composed letter", "\xE5q", QStringLiteral("q\u0304"), 0},
        {"mark on a blank", "a\xE2 b", QStringLiteral("a \u0301b"), 0},
        {"mark before the line ends", "z\xE7", QStringLiteral("z\u0307"), 0},
        {"non-sorting marks", "\x88" "Der\x89 Kot", QStringLiteral("Der Kot"), 0},
        {"unknown bytes", "a\x80" "b\xD5\xFF" "c", QStringLiteral("a\uFFFDb\uFFFD\uFFFDc"), 3},
        {"mark before an unknown byte", "\xE2\x90", QStringLiteral("\uFFFD\u0301"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf("0 HEAD\r\n1 CHAR ANSEL\r\n1 NOTE " + c.value + "\r\n0 TRLR\r\n").at(2),
                  QStringLiteral("1 NOTE ") + c.text);
        EXPECT_EQ(gGedcom->Decoding.UnreadBytes, c.unread);
    }
    EXPECT_EQ(gGedcom->DecodingMessage(),
              QStringLiteral("Znaki pliku, których nie można odczytać w zestawie ANSEL: 1. Zastąpiono je znakiem „\uFFFD”."));
}

TEST_F(GedcomCharset, DeclaredCharacterSetWins)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString line; // the file's third line
        const char *charset;
    };
    const QByteArray head = "0 HEAD\r\n";
    const Case cases[] = {
        // capitals of Windows-1250 whose bytes would pair up as UTF-8 when guessed at
        {"ANSI", head + "1 CHAR ANSI\r\n1 NAME JAN /\xC6WIK\xA3" "A/\r\n", QStringLiteral("1 NAME JAN /ĆWIKŁA/"),
         "Windows-1250"},
        {"ANSI, two capitals that are a UTF-8 letter", head + "1 CHAR ANSI\r\n1 NAME \xC6\xA3 /\xAF\xB3" "x\xB9/\r\n",
         QStringLiteral("1 NAME ĆŁ /Żłxą/"), "Windows-1250"},
        {"IBM WINDOWS", head + "1 CHAR IBM WINDOWS\r\n1 NAME Fr\xE9mont /\xA3\xF3" "d\x9F/\r\n",
         QStringLiteral("1 NAME Frémont /Łódź/"), "Windows-1250"},
        {"IBMPC: code page 852", head + "1 CHAR IBMPC\r\n1 NOTE Fr\x82mont Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4\r\n",
         QStringLiteral("1 NOTE Frémont Zażółć gęślą jaźń"), "CP852"},
        {"IBMPC capitals", head + "1 CHAR IBMPC\r\n1 NOTE \xBD\xE0\x9D\x8F \xA4\xA8\x97\x8D\xE3\r\n",
         QStringLiteral("1 NOTE ŻÓŁĆ ĄĘŚŹŃ"), "CP852"},
        {"a name in other letters", head + "1 CHAR ibm_pc\r\n1 NOTE \x9D\r\n", QStringLiteral("1 NOTE Ł"), "CP852"},
        // a file that declares ASCII has no letters beyond it: what it has is read as undeclared
        {"ASCII with Polish letters", head + "1 CHAR ASCII\r\n1 NOTE \xA3\xF3" "d\x9F\r\n", QStringLiteral("1 NOTE Łódź"),
         "Windows-1250"},
        // well-formed UTF-8 stays UTF-8 whatever the header says
        {"UTF-8 under ANSI", head + "1 CHAR ANSI\r\n1 NOTE \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n", QStringLiteral("1 NOTE Łódź"),
         "UTF-8"},
        {"UTF-8 under ANSEL", head + "1 CHAR ANSEL\r\n1 NOTE \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n", QStringLiteral("1 NOTE Łódź"),
         "UTF-8"},
        // the repair of a letter cut by a line break runs for UTF-8 and for nothing declared
        {"UTF-8 letter cut by a line break", head + "1 CHAR UTF-8\r\n1 NOTE x\xC5\r\n2 CONC \x82y\r\n",
         QStringLiteral("1 NOTE xł"), "UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = LinesOf(c.bytes);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.at(2), c.line);
        EXPECT_EQ(gGedcom->Decoding.Charset, QString::fromLatin1(c.charset));
        EXPECT_EQ(gGedcom->Decoding.UnreadBytes, 0);
    }
}

TEST_F(GedcomCharset, UnreadBytesAreCountedAndTold)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString line;
        int unread;
        const char *charset;
    };
    const QByteArray head = "0 HEAD\r\n";
    const Case cases[] = {
        {"UTF-8 but for a line of bytes of no character", head + "1 CHAR UTF-8\r\n1 NOTE x\x81y\x98\r\n1 NOTE \xC5\x81\r\n",
         QStringLiteral("1 NOTE x\uFFFDy\uFFFD"), 2, "UTF-8"},
        {"Windows-1250 holes", head + "1 CHAR ANSI\r\n1 NOTE a\x81" "b\x98\r\n", QStringLiteral("1 NOTE a\uFFFDb\uFFFD"), 2,
         "Windows-1250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(c.bytes).at(2), c.line);
        EXPECT_EQ(gGedcom->Decoding.UnreadBytes, c.unread);
        EXPECT_TRUE(gGedcom->DecodingMessage().endsWith(
                  QStringLiteral("Znaki pliku, których nie można odczytać w zestawie %1: %2. Zastąpiono je znakiem „\uFFFD”.")
                      .arg(QString::fromLatin1(c.charset))
                      .arg(c.unread)));
    }
    // the next file starts counting anew
    LinesOf(kPolishUtf8);
    EXPECT_EQ(gGedcom->DecodingMessage(), QString());
}

// A file that declares UTF-8 but is written in Windows-1250 is read as one that declares nothing,
// and the load says so; a UTF-8 file with a line from a Windows file reads that line alone so.
TEST_F(GedcomCharset, DeclaredUtf8ThatIsNot)
{
    gGenealogyData->LoadedFileName.clear();
    ASSERT_TRUE(LoadGenealogyFile(*gGenealogyData, GedcomFixture("utf8_declared_but_1250.ged"), true));
    ASSERT_EQ(gGenealogyData->Persons.size(), 1u);
    const KW_Osoba &person = gGenealogyData->Persons.front();
    EXPECT_EQ(GetPersonDisplayName(person, 3), QStringLiteral("Łękawa Józef"));
    EXPECT_EQ(person.BirthPlace, QStringLiteral("Łódź, województwo łódzkie"));
    EXPECT_EQ(gGedcom->Decoding.Charset, QStringLiteral("Windows-1250"));
    EXPECT_EQ(gGedcom->DecodingMessage(), QStringLiteral("Plik deklaruje kodowanie UTF-8 (1 CHAR UTF-8), ale nie jest w nim "
                                                         "zapisany: odczytano go w kodowaniu Windows-1250."));

    const QByteArray mixed = "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME J\xC3\xB3zef /\xC5\x81\xC4\x99kawa/\r\n"
                             "1 BIRT\r\n2 PLAC \xA3\xF3" "d\x9F\r\n1 NOTE \xC5\xBC\xC3\xB3\xC5\x82w\r\n0 TRLR\r\n";
    const QStringList lines = LinesOf(mixed);
    EXPECT_EQ(lines.mid(3, 3), (QStringList{QStringLiteral("1 NAME Józef /Łękawa/"), "1 BIRT", QStringLiteral("2 PLAC Łódź")}));
    EXPECT_EQ(gGedcom->Decoding.Charset, QStringLiteral("UTF-8"));
    EXPECT_EQ(gGedcom->DecodingMessage(),
              QStringLiteral("Wiersze ze znakami spoza UTF-8, odczytanymi w kodowaniu Windows-1250: 1. Wiersze: 6"));

    // bytes of no UTF-8 character, with nothing else beyond ASCII: a Windows file
    EXPECT_EQ(LinesOf("0 HEAD\r\n1 CHAR UTF-8\r\n1 NOTE x\xC0\x80y\xFF\r\n").at(2), QStringLiteral("1 NOTE xÀ€yÿ"));
    EXPECT_TRUE(gGedcom->Decoding.NotTheDeclaredUtf8);
    // and a file that declares nothing is read as before, without a word of the declaration
    EXPECT_EQ(LinesOf("0 HEAD\r\n1 NOTE \xA3\xF3" "d\x9F\r\n").at(1), QStringLiteral("1 NOTE Łódź"));
    EXPECT_EQ(gGedcom->DecodingMessage(), QString());
}

// "CHAR ANSI" is the code page of the Windows that wrote the file: Western files read in
// Windows-1252, which the load names; Polish ones read as before.
TEST_F(GedcomCharset, AnsiFilesFromWesternAndPolishComputers)
{
    const QString western = QStringLiteral("Plik deklaruje kodowanie ANSI (1 CHAR ANSI) i odczytano go w kodowaniu "
                                           "Windows-1252 (zachodnioeuropejskim), ");
    struct Case {
        const char *file;
        QStringList names;
        QStringList places;
        const char *charset;
        QString message;
    };
    const Case cases[] = {
        {"ansi_1252_with_lang.ged",
         {QStringLiteral("Sæther Åse"), QStringLiteral("Løvås Jørgen")},
         {QStringLiteral("Førde"), QStringLiteral("Ålesund")},
         "Windows-1252",
         western + QStringLiteral("jak wskazuje jego język (1 LANG Norwegian).")},
        {"ansi_1252_no_lang.ged",
         {QStringLiteral("Peña Núñez Inés"), QStringLiteral("Bérénger Germaine")},
         {QStringLiteral("Logroño"), QStringLiteral("Grenoble, Isère")},
         "Windows-1252",
         western + QStringLiteral("jak wskazują jego litery.")},
        {"ansi_1250_polish.ged",
         {QStringLiteral("Śliwińska Józefa"), QStringLiteral("Żółkiewski Zdzisław")},
         {QStringLiteral("Łódź"), QStringLiteral("Będzin")},
         "Windows-1250",
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        gGenealogyData->LoadedFileName.clear();
        ASSERT_TRUE(LoadGenealogyFile(*gGenealogyData, GedcomFixture(c.file), true));
        QStringList names, places;
        for (const KW_Osoba &person : gGenealogyData->Persons) {
            names << GetPersonDisplayName(person, 3);
            places << person.BirthPlace;
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(gGedcom->Decoding.Charset, QString::fromLatin1(c.charset));
        EXPECT_EQ(gGedcom->DecodingMessage(), c.message);
    }
}

// What decides the code page of "ANSI" and of a file that declares nothing: the header's language
// first, else the letters.
TEST_F(GedcomCharset, LanguageOrLettersDecideTheAnsiCodePage)
{
    struct Case {
        const char *name;
        QByteArray header; // the lines after "0 HEAD"
        QByteArray note;
        QString text;
        const char *charset;
    };
    const Case cases[] = {
        // the language decides, whatever the letters
        {"Polish", "1 CHAR ANSI\n1 LANG Polish\n", "Pe\xF1" "a", QStringLiteral("Peńa"), "Windows-1250"},
        {"French", "1 CHAR ANSI\n1 LANG French\n", "H\xE9l\xE8ne Lef\xE8vre", QStringLiteral("Hélène Lefèvre"),
         "Windows-1252"},
        {"Czech", "1 CHAR ANSI\n1 LANG Czech\n", "Dvo\xF8\xE1k \xC8" "echy", QStringLiteral("Dvořák Čechy"),
         "Windows-1250"},
        {"a code with a country", "1 CHAR ANSI\n1 LANG pl-PL\n", "Pe\xF1" "a", QStringLiteral("Peńa"), "Windows-1250"},
        {"a code", "1 CHAR ANSI\n1 LANG da\n", "\xC6" "r\xF8", QStringLiteral("Ærø"), "Windows-1252"},
        {"GEDCOM's name", "1 CHAR ANSI\n1 LANG Serbo_Croa\n", "\xE6" "a", QStringLiteral("ća"), "Windows-1250"},
        // letters that only Windows-1250 has in its words outweigh a Western language: programs
        // write "LANG English" whatever their user writes
        {"English over Polish letters", "1 CHAR ANSI\n1 LANG English\n", "Wa\xB3\xEA" "sa Pe\xF1" "a",
         QStringLiteral("Wałęsa Peńa"), "Windows-1250"},
        // a language of neither: the letters
        {"Turkish", "1 CHAR ANSI\n1 LANG Turkish\n", "Mu\xF1oz", QStringLiteral("Muñoz"), "Windows-1252"},
        // letters of one code page only: "ł", "ż" and "Ł" are signs in Windows-1252
        {"Polish letters", "1 CHAR ANSI\n", "Fr\xE9mont Zdzis\xB3" "aw \xA3\xF3" "d\x9F",
         QStringLiteral("Frémont Zdzisław Łódź"), "Windows-1250"},
        {"a Spanish question and a price", "1 CHAR ANSI\n", "\xBFQu\xE9? \xA3" "5 Mu\xF1oz",
         QStringLiteral("¿Qué? £5 Muñoz"), "Windows-1252"},
        // letters of both: Polish ones where Polish writes them, or not
        {"Polish without ł, ą, ż", "1 CHAR ANSI\n", "Kami\xF1ski Gda\xF1sk Pozna\xF1", QStringLiteral("Kamiński Gdańsk Poznań"),
         "Windows-1250"},
        {"ñ before a vowel", "1 CHAR ANSI\n", "Mu\xF1oz", QStringLiteral("Muñoz"), "Windows-1252"},
        {"Scandinavian", "1 CHAR IBM WINDOWS\n", "\xD8" "deg\xE5" "rd", QStringLiteral("Ødegård"), "Windows-1252"},
        {"nothing declared", "", "H\xE9l\xE8ne", QStringLiteral("Hélène"), "Windows-1252"},
        {"ASCII declared", "1 CHAR ASCII\n", "\xA3\xF3" "d\x9F", QStringLiteral("Łódź"), "Windows-1250"},
        // a code page named outright is read as named
        {"Windows-1252", "1 CHAR WINDOWS-1252\n1 LANG Polish\n", "Mu\xF1oz \x80", QStringLiteral("Muñoz €"),
         "Windows-1252"},
        {"CP1250", "1 CHAR CP1250\n1 LANG French\n", "\xE8", QStringLiteral("č"), "Windows-1250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = LinesOf("0 HEAD\n" + c.header + "0 @N1@ NOTE " + c.note + "\n0 TRLR\n");
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("0 @N1@ NOTE ") + c.text);
        EXPECT_EQ(gGedcom->Decoding.Charset, QString::fromLatin1(c.charset));
    }
    LinesOf("0 HEAD\n1 CHAR IBM WINDOWS\n0 @N1@ NOTE \xD8" "deg\xE5" "rd\n");
    EXPECT_EQ(gGedcom->DecodingMessage(), QStringLiteral("Plik deklaruje kodowanie IBM WINDOWS (1 CHAR IBM WINDOWS) i "
                                                         "odczytano go w kodowaniu Windows-1252 (zachodnioeuropejskim), "
                                                         "jak wskazują jego litery."));
    LinesOf("0 HEAD\n1 LANG English\n0 @N1@ NOTE Gr\xE2" "ce\n");
    EXPECT_EQ(gGedcom->DecodingMessage(), QStringLiteral("Plik nie deklaruje kodowania znaków i odczytano go w kodowaniu "
                                                         "Windows-1252 (zachodnioeuropejskim), jak wskazuje jego język "
                                                         "(1 LANG English)."));
    // a code page named outright is not told
    LinesOf("0 HEAD\n1 CHAR WINDOWS-1252\n0 @N1@ NOTE \xE8\n");
    EXPECT_EQ(gGedcom->DecodingMessage(), QString());
}

TEST_F(GedcomCharset, Utf16WithoutMarkAndLeadingBlanks)
{
    const QString text = QStringLiteral(" 0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Józef /Łódzki/\r\n0 TRLR\r\n");
    const QStringList expected = {"0 HEAD", "1 CHAR UNICODE", "0 @I1@ INDI", QStringLiteral("1 NAME Józef /Łódzki/"),
                                  "0 TRLR"};
    for (const auto order : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        for (const QString &lead : {QString(), QStringLiteral(" "), QStringLiteral("  \t"), QStringLiteral("\r\n ")}) {
            SCOPED_TRACE(lead.size());
            QStringEncoder encoder(order);
            const QByteArray bytes = encoder(lead + text);
            EXPECT_EQ(Utf16WithoutMark(bytes), order == QStringEncoder::Utf16LE ? 1 : 2);
            EXPECT_EQ(LinesOf(bytes), expected);
            EXPECT_EQ(gGedcom->Decoding.Charset, QStringLiteral("UTF-16"));
        }
    }
    // a UTF-8 file that begins with a blank is no UTF-16 file
    EXPECT_EQ(Utf16WithoutMark(" 0 HEAD\r\n"), 0);
    EXPECT_EQ(LinesOf(" 0 HEAD\r\n1 NOTE \xC5\x81\r\n").at(1), QStringLiteral("1 NOTE Ł"));
}

// The code page tables agree with the system's decoders where the system has them (and where
// both have a character: the system's code page 852 lacks 0xAA, "¬").
TEST_F(GedcomCharset, CodePagesAgreeWithTheSystem)
{
    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(char(b));
    struct Case {
        const char *declared;
        const char *system;
    };
    for (const Case &c : {Case{"ANSI", "windows-1250"}, Case{"IBMPC", "IBM852"}}) {
        SCOPED_TRACE(c.declared);
        QStringDecoder system(c.system);
        if (!system.isValid())
            continue;
        const QString expected = system(high);
        const QString ours = DecodeGedcomBytes("0 HEAD\n1 CHAR " + QByteArray(c.declared) + "\n1 NOTE " + high)
                                 .section(QStringLiteral("1 NOTE "), 1);
        ASSERT_EQ(ours.size(), 128);
        for (int i = 0; i < 128; ++i) {
            if (ours.at(i) != QChar(0xFFFD) && expected.at(i) != QChar(0xFFFD)) {
                EXPECT_EQ(ours.at(i), expected.at(i)) << "byte " << std::hex << (0x80 + i);
            }
        }
    }
}

} // namespace
