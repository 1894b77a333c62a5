/*
 * Checks how IniFile reads, changes and saves settings, by putting exact bytes on disk, running
 * them through an IniFile and comparing the bytes or values that come out. A deferred object
 * collects changes in memory until UpdateFile merges them into the file; an immediate one saves
 * within each write call. Results are mostly confirmed through a second IniFile on the same path,
 * so a value that lives only in memory cannot pass. Each test works in its own temporary folder,
 * so files with the same name do not meet.
 */
#include <gtest/gtest.h>

#include <climits>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "support/TestEnv.h"

namespace {
// A file that cannot be opened gives an empty array, the same as an empty file, so a missing
// fixture has to be caught by the caller.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_* leaves the function with a plain return; a failure here ends only
// this helper, not the test that called it. The QFile closes on return, so the bytes are on disk
// before an IniFile opens the path.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    // Hands back the full path so that a test can create a file and open it in one expression.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        writeBytes(path(name), bytes);
        return path(name);
    }

    QTemporaryDir dir;
};

// Must match the Litery line of the fixtures letter for letter, as it is compared with what was
// read from each of them.
const QString kLetters = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
} // namespace

// The same settings saved by different editors over the years read the same.
TEST_F(IniFileTest, ReadsPolishTextInEveryEncoding)
{
    const QByteArray utf8 = readBytes(TestEnv::fixture("ini/polish-utf8.ini"));
    ASSERT_FALSE(utf8.isEmpty());
    QStringEncoder toUtf16BE(QStringEncoder::Utf16BE);
    // QStringEncoder writes no byte order mark by default, so FE FF is put in front by hand. The
    // text comes from the UTF-8 fixture, which keeps this case equal to the others.
    const QByteArray utf16be = QByteArray("\xFE\xFF", 2) + QByteArray(toUtf16BE(QString::fromUtf8(utf8)));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        TextCodec::Encoding encoding;
    };
    const std::vector<Case> cases = {
        {"utf8", utf8, TextCodec::Encoding::Utf8},
        {"utf8-bom", QByteArray("\xEF\xBB\xBF") + utf8, TextCodec::Encoding::Utf8Bom},
        {"utf16le", readBytes(TestEnv::fixture("ini/polish-utf16le.ini")), TextCodec::Encoding::Utf16LE},
        {"utf16be", utf16be, TextCodec::Encoding::Utf16BE},
        {"cp1250", readBytes(TestEnv::fixture("ini/polish-cp1250.ini")), TextCodec::Encoding::Windows1250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Detection is checked apart from reading, so a wrong guess shows as such and not just as
        // garbled names below.
        EXPECT_EQ(TextCodec::detect(c.bytes), c.encoding);
        const IniFile ini(write(QString::fromLatin1(c.name) + ".ini", c.bytes));
        EXPECT_FALSE(ini.ReadFailed());
        EXPECT_EQ(ini.ReadSections(), QStringList({"Ogólne", "Żółw"}));
        EXPECT_EQ(ini.ReadSection("Ogólne"), QStringList({"Litery", "Zdanie", "Ścieżka"}));
        EXPECT_EQ(ini.ReadString("Ogólne", "Litery"), kLetters);
        EXPECT_EQ(ini.ReadString("Ogólne", "Zdanie"), "Zażółć gęślą jaźń");
        // Matching Ś with ś needs Unicode case rules; folding ASCII letters alone would miss this
        // key.
        EXPECT_EQ(ini.ReadString("OGÓLNE", "ŚCIEŻKA"), "C:\\Dokumenty\\Zbiór\\plik.txt");
        EXPECT_EQ(ini.ReadString("żółw", "właściciel"), "Łucja Ćwik");
        EXPECT_EQ(ini.ReadSectionValues("Żółw"), QStringList({"1=200,Nazwa", "Właściciel=Łucja Ćwik"}));
    }
}

// Writing keeps everything it did not change where it was, and writes UTF-8 with LF line ends.
TEST_F(IniFileTest, RoundTripKeepsOrderCommentsAndGaps)
{
    // Starting from UTF-16 makes the final comparison prove the change of encoding as well as the
    // layout.
    const QString file = write("config.ini", readBytes(TestEnv::fixture("ini/polish-utf16le.ini")));
    {
        IniFile ini(file);
        // The lower-case names find the existing line, which keeps its place and its spelling:
        // "Zdanie=Nowe zdanie".
        EXPECT_TRUE(ini.WriteString("ogólne", "zdanie", "Nowe zdanie"));
        // A new key goes after the section's last key and before the blank line, so the gap still
        // separates the sections.
        EXPECT_TRUE(ini.WriteInteger("Ogólne", "Nowy", 12));
        EXPECT_TRUE(ini.WriteBool("Nowa", "Włączone", true));
        EXPECT_EQ(ini.ReadString("Ogólne", "Zdanie"), "Nowe zdanie");  // reads see the change at once
        EXPECT_TRUE(ini.IsModified());
        EXPECT_TRUE(ini.UpdateFile());
        EXPECT_FALSE(ini.IsModified());
    }
    const QString expected = QStringLiteral("; Ustawienia z polskimi literami\n"
                                            "[Ogólne]\n"
                                            "Litery=ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ\n"
                                            "Zdanie=Nowe zdanie\n"
                                            "Ścieżka=C:\\Dokumenty\\Zbiór\\plik.txt\n"
                                            "Nowy=12\n"
                                            "\n"
                                            "[Żółw]\n"
                                            "1=200,Nazwa\n"
                                            "Właściciel=Łucja Ćwik\n"
                                            "[Nowa]\n"
                                            "Włączone=1\n");
    EXPECT_EQ(readBytes(file), expected.toUtf8());

    const IniFile again(file);
    EXPECT_EQ(again.ReadSections(), QStringList({"Ogólne", "Żółw", "Nowa"}));
    EXPECT_EQ(again.ReadSection("Ogólne"), QStringList({"Litery", "Zdanie", "Ścieżka", "Nowy"}));
    EXPECT_EQ(again.ReadString("Ogólne", "Litery"), kLetters);
    EXPECT_EQ(again.ReadInteger("Ogólne", "Nowy", 0), 12);
    EXPECT_TRUE(again.ReadBool("Nowa", "Włączone", false));
}

TEST_F(IniFileTest, ValuesComeBackExactlyAsWritten)
{
    // Each value holds something a parser could take for syntax or trim away: a second "=",
    // quotes, a leading ";" or "[", a closing backslash, a no-break space at the end. "a=b=c"
    // survives only if the line is split at its first "=".
    const QStringList values = {
        "200,Nazwa", "80,", "C:\\Dokumenty\\Zbiór\\", "\\\\serwer\\udział\\plik.jpg", "a=b=c",
        "\"w cudzysłowie\"", "; nie komentarz", "[nie sekcja]", "100%", "", "1 000,50\u00A0",
    };
    const QString file = path("values.ini");
    IniFile ini(file);
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(ini.WriteString("Wartości", QString::number(i), values[i]));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(readBytes(file).contains("\n0=200,Nazwa\n"));

    const IniFile again(file);
    // The default "brak" tells the empty value under key 9 from a key that was lost.
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.ReadString("Wartości", QString::number(i), "brak"), values[i]) << i;
}

TEST_F(IniFileTest, NamesIgnoreCaseAndTheFirstDuplicateWins)
{
    // The first line belongs to no section, yet must outlive every change below. Tło and [Kolory]
    // both appear twice, differing only in case.
    const QString file = write("dup.ini", "k=przed sekcjami\n"
                                          "[Kolory]\n"
                                          " Tło = 1 \n"
                                          "TŁO=2\n"
                                          "[kolory]\n"
                                          "Ramka=3\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Kolory"}));
    EXPECT_EQ(ini.ReadSection("KOLORY"), QStringList({"Tło"}));
    EXPECT_EQ(ini.ReadString("kolory", "tło"), "1");
    EXPECT_EQ(ini.ReadString("Kolory", "Ramka", "brak"), "brak");  // only the first section counts
    EXPECT_TRUE(ini.ValueExists("KOLORY", "TŁO"));
    EXPECT_TRUE(ini.SectionExists("kolory"));
    EXPECT_FALSE(ini.SectionExists(""));

    ini.WriteString("KOLORY", "tŁo", "5");  // the first line changes and keeps its spelling
    EXPECT_EQ(ini.ReadString("Kolory", "Tło"), "5");
    ASSERT_TRUE(ini.UpdateFile());
    // Only the changed line is rewritten, losing its spaces: " Tło = 1 " becomes "Tło=5". The
    // duplicate key and the duplicate section stay as they were.
    EXPECT_EQ(readBytes(file), QStringLiteral("k=przed sekcjami\n[Kolory]\nTło=5\nTŁO=2\n[kolory]\nRamka=3\n").toUtf8());

    ini.DeleteKey("kolory", "TŁO");  // every line of the key goes, so no older value comes back
    EXPECT_FALSE(ini.ValueExists("Kolory", "Tło"));
    // Both [Kolory] and [kolory] go; were only the first erased, the second would become the one
    // that counts and Ramka=3 would appear.
    ini.EraseSection("KOLORY");
    EXPECT_FALSE(ini.SectionExists("Kolory"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readBytes(file), QByteArray("k=przed sekcjami\n"));
}

TEST_F(IniFileTest, IntegersAndBooleansReadAsTheWindowsProfileFunctionsReadThem)
{
    // Wrapping keeps the low 32 bits as a signed number: 2147483648 is 2^31 and reads as INT_MIN,
    // 4294967296 is 2^32 and reads as 0, 0x123456789 loses its leading 1. An empty value is no
    // number at all and gives the default.
    struct Case
    {
        const char *text;
        int expected;
    };
    // the leading digits count, whatever follows them; no digits read 0; past 32 bits it wraps
    const std::vector<Case> cases = {
        {"42", 42},         {"-7", -7},        {"+3", 3},           {"007", 7},
        {" 5 ", 5},         {"12abc", 12},     {"1.5", 1},          {"3 000", 3},
        {"abc", 0},         {"true", 0},       {"- 1", 0},          {"-", 0},
        {"１２", 0},         {"0x1F", 31},      {"0XfF", 255},       {"0x1G", 1},
        {"0x", 0},          {"-0x10", -16},    {"0xFFFFFFFF", -1},  {"0x123456789", 0x23456789},
        {"2147483647", 2147483647}, {"-2147483648", INT_MIN}, {"2147483648", INT_MIN},
        {"4294967295", -1}, {"4294967296", 0}, {"", -99},
    };
    QByteArray content = "[Liczby]\n";
    for (size_t i = 0; i < cases.size(); ++i)
        content += "k" + QByteArray::number(qulonglong(i)) + "=" + cases[i].text + "\n";
    const IniFile ini(write("numbers.ini", content));
    // No text in the table reads as -99, so that result can only be the default.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ini.ReadInteger("Liczby", "k" + QString::number(i), -99), cases[i].expected) << cases[i].text;
    EXPECT_EQ(ini.ReadInteger("Liczby", "brak", 15), 15);

    // Booleans follow the integer rule: any number but 0 is true, so "1x" reads as 1. Where the
    // value should decide, the default passed is the opposite of the expected answer.
    const IniFile bools(write("bools.ini", "[B]\njeden=1\nzero=0\ndwa=2\nminus=-1\ntak=true\nsmieci=1x\npuste=\n"));
    EXPECT_TRUE(bools.ReadBool("B", "jeden", false));
    EXPECT_FALSE(bools.ReadBool("B", "zero", true));
    EXPECT_TRUE(bools.ReadBool("B", "dwa", false));
    EXPECT_TRUE(bools.ReadBool("B", "minus", false));
    EXPECT_FALSE(bools.ReadBool("B", "tak", true)); // no digits: 0, whatever the default
    EXPECT_TRUE(bools.ReadBool("B", "smieci", false));
    EXPECT_TRUE(bools.ReadBool("B", "puste", true));
    EXPECT_TRUE(bools.ReadBool("B", "brak", true));
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedOnlyWhenWritten)
{
    const QString file = path("nowy.ini");
    IniFile ini(file);
    EXPECT_FALSE(ini.ReadFailed());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_EQ(ini.ReadString("Ogolne", "Waluta", "PLN"), "PLN");
    // With no change pending, UpdateFile succeeds without touching the disk, so merely reading
    // settings leaves no empty file behind.
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(QFile::exists(file));

    ini.WriteString("Ogolne", "Waluta", "EUR");
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readBytes(file), QByteArray("[Ogolne]\nWaluta=EUR\n"));
}

TEST_F(IniFileTest, TextThatCannotBeOneLineIsRefused)
{
    IniFile ini(path("bad.ini"));
    // Each of these would read back as something else: a line break starts a new line, "=" in a
    // key moves the split, "[" or ";" at its start makes it a section or a comment, and "]" ends a
    // section name early. The same signs are fine inside a value.
    EXPECT_FALSE(ini.WriteString("S", "klucz", "dwa\nwiersze"));
    EXPECT_FALSE(ini.WriteString("S", "a=b", "x"));
    EXPECT_FALSE(ini.WriteString("S", "[x", "x"));
    EXPECT_FALSE(ini.WriteString("S", ";x", "x"));
    EXPECT_FALSE(ini.WriteString("S", " ", "x"));
    EXPECT_FALSE(ini.WriteString("a]b", "k", "x"));
    EXPECT_FALSE(ini.WriteString("", "k", "x"));
    EXPECT_FALSE(ini.ErrorString().isEmpty());
    EXPECT_FALSE(ini.IsModified());
    // A refused write must not leave its section behind either.
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

// Two objects on one file (the settings writer and the tools configurator) keep each other's keys.
TEST_F(IniFileTest, UpdateFileMergesWithWhatIsOnDiskNow)
{
    const QString file = write("config.ini", "[Ogolne]\nA=1\n");
    // Both objects load the file before either saves, so the second holds a copy without B. Its
    // UpdateFile has to apply its own changes to the file as it is now; writing out its old copy
    // would lose B=2.
    IniFile first(file);
    IniFile second(file);
    first.WriteString("Ogolne", "B", "2");
    second.WriteString("Tools", "Count", "0");
    // Erasing a section that is not there is harmless and must not spoil the merge.
    second.EraseSection("Stara");
    ASSERT_TRUE(first.UpdateFile());
    ASSERT_TRUE(second.UpdateFile());
    EXPECT_EQ(readBytes(file), QByteArray("[Ogolne]\nA=1\nB=2\n[Tools]\nCount=0\n"));
    EXPECT_EQ(second.ReadString("Ogolne", "B"), "2");  // memory now holds the merged file

    IniFile immediate(file, IniFile::WriteMode::Immediate);
    EXPECT_TRUE(immediate.WriteInteger("Ogolne", "A", 3));
    EXPECT_FALSE(immediate.IsModified());
    EXPECT_EQ(IniFile(file).ReadInteger("Ogolne", "A", 0), 3);
}

// A failed write is reported and leaves what was there as it was.
TEST_F(IniFileTest, FailedWritesAreReportedAndChangeNothing)
{
    // A folder stands where the file should be.
    const QString folder = path("config.ini");
    // The subfolder makes the folder non-empty and lets the test see that its content survived.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    IniFile onFolder(folder);
    // Something that exists but cannot be read counts as a failed read, unlike a missing file,
    // which is simply empty.
    EXPECT_TRUE(onFolder.ReadFailed());
    onFolder.WriteString("Ogolne", "A", "1");
    EXPECT_FALSE(onFolder.UpdateFile());
    EXPECT_FALSE(onFolder.ErrorString().isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());

    // The folder of the file does not exist.
    IniFile nowhere(path("brak/config.ini"));
    // The change is accepted in memory and fails only on saving, which must not create the missing
    // folder.
    nowhere.WriteString("Ogolne", "A", "1");
    EXPECT_FALSE(nowhere.UpdateFile());
    EXPECT_FALSE(QFileInfo::exists(path("brak")));

    // A file marked read-only.
    const QByteArray old = "[Ogolne]\r\nA=stare\r\n";
    const QString readOnly = write("readonly.ini", old);
    // The folder stays writable, so swapping in a new file under this name could succeed despite
    // the file's mode; the write has to be refused all the same.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    IniFile locked(readOnly, IniFile::WriteMode::Immediate);
    EXPECT_FALSE(locked.WriteString("Ogolne", "A", "nowe"));
    EXPECT_TRUE(locked.IsModified());  // kept for a later try
    EXPECT_EQ(readBytes(readOnly), old);
}

// The disk fills up while the new file is written: the old one stays byte for byte.
TEST_F(IniFileTest, WriteFailingHalfwayLeavesTheOldFileIdentical)
{
    const QByteArray old = readBytes(TestEnv::fixture("ini/polish-cp1250.ini"));
    const QString file = write("config.ini", old);
    IniFile ini(file);
    // Each ż takes two bytes in UTF-8, so this value alone needs 40000 bytes, far past the 4096
    // allowed below, and the write breaks off partway.
    ini.WriteString("Ogólne", "Długi", QString(20000, u'ż'));

    const bool written = TestEnv::writeWithFileSizeLimit(4096, [&] { return ini.UpdateFile(); });

    EXPECT_FALSE(written);
    EXPECT_FALSE(ini.ErrorString().isEmpty());
    EXPECT_EQ(readBytes(file), old);
    // Hidden files are listed too, so a half-written temporary file left beside the old one would
    // show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"config.ini"}));

    EXPECT_TRUE(ini.UpdateFile());  // the change was kept and goes in once there is room
    // The size counts UTF-16 units, one for each ż, hence 20000 and not the 40000 bytes on disk.
    EXPECT_EQ(IniFile(file).ReadString("Ogólne", "Długi").size(), 20000);
    EXPECT_EQ(IniFile(file).ReadString("Ogólne", "Litery"), kLetters);
}

// A UTF-16 file may hold half a character (a surrogate without its pair): it reads as U+FFFD, so
// that a section or key keeps its name after a write, where UTF-8 cannot hold the half.
TEST_F(IniFileTest, HalfACharacterFromUtf16ReadsAsReplacementAndStaysTheSameName)
{
    struct Case {
        const char *name;
        // Kept as single units, because a string literal cannot hold half of a surrogate pair.
        std::vector<char16_t> section;
        QString read;
    };
    // Each stray half becomes one U+FFFD, so the swapped pair gives two. The whole pair D83D DE00
    // must come through untouched as U+1F600.
    const std::vector<Case> cases = {
        {"lone high surrogate", {u'A', 0xD800, u'B'}, QStringLiteral("A\uFFFDB")},
        {"lone low surrogate at the end", {u'A', 0xDC00}, QStringLiteral("A\uFFFD")},
        {"pair in the wrong order", {0xDC00, 0xD800}, QStringLiteral("\uFFFD\uFFFD")},
        {"whole pair", {0xD83D, 0xDE00}, QStringLiteral("\U0001F600")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string text = u"[";
        text.append(c.section.begin(), c.section.end());
        text += u"]\nKlucz=wartość\n";
        QByteArray bytes("\xFF\xFE", 2);
        // The low byte goes first, as the FF FE mark announces: 0xD83D is written as 3D D8. Going
        // unit by unit also keeps an encoder from replacing the halves before IniFile sees them.
        for (const char16_t unit : text) {
            bytes += char(unit & 0xFF);
            bytes += char(unit >> 8);
        }
        const QString file = write("utf16.ini", bytes);
        IniFile ini(file);
        ASSERT_EQ(ini.ReadSections(), QStringList{c.read});
        // Writing under the name that was read has to find the same section; otherwise a second
        // one would be added and Nowy would not stand beside Klucz below.
        ASSERT_TRUE(ini.WriteString(c.read, QStringLiteral("Nowy"), QStringLiteral("1")));
        ASSERT_TRUE(ini.UpdateFile());
        const IniFile again(file);
        EXPECT_EQ(again.ReadSections(), QStringList{c.read});
        EXPECT_EQ(again.ReadSectionValues(c.read), QStringList({"Klucz=wartość", "Nowy=1"}));
    }
}
