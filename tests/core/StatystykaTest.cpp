// Money totals, statistics rows and the multimedia folder.
#include "CoreFixture.h"

#include "core/MediaFiles.h"
#include "core/Statystyka.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using MoneyTest = CoreTest;

// Each case sets quantity and prices as text on a fresh object and lets UpdateMoneyTotals turn
// them into numbers. With a rate of 4 for currency 1, two pieces bought at 10 give 2 × 10 × 4 =
// 80.
TEST_F(MoneyTest, TotalsInTheHomeCurrency)
{
    gRateUSD = "4";
    AddModule("M");
    struct Case {
        const char *what;
        QString quantity;
        QString purchase;
        int purchaseCurrency;
        QString valuation;
        QString sale;
        int expectedQuantity;
        double purchaseValue, valuationValue, saleValue, currentValue, profit;
        int leftOut; // values the totals could not count as written
    };
    // The current value is the valuation when that is above zero, otherwise the purchase value. A
    // sale sets it to 0 and makes the profit sale minus purchase: 60 − 80 = −20. An unreadable
    // quantity is one value left out and brings every total to 0, whatever the prices say, while
    // an unreadable price costs only its own total. Empty or blank text counts 0 without being
    // noted.
    const Case cases[] = {
        {"bought in USD", "2", "10", 1, "", "", 2, 80, 0, 0, 80, 0, 0},
        {"valued", "2", "10", 1, "25", "", 2, 80, 50, 0, 50, 0, 0},
        {"sold", "2", "10", 1, "", "30", 2, 80, 0, 60, 0, -20, 0},
        {"a valuation below zero is no valuation", "1", "10", 0, "-5", "", 1, 10, -5, 0, 10, 0, 0},
        {"2 szt. counts 2", "2 szt.", "10", 0, "", "", 2, 20, 0, 0, 20, 0, 0},
        // Decision: a quantity written with its thousands grouped, as the program itself writes
        // numbers, counts whole ("1 000" is 1000 pieces, not the 1 of its leading digits)
        {"grouped quantity", "1 000", "1", 0, "", "", 1000, 1000, 0, 0, 1000, 0, 0},
        {"abc counts 0", "abc", "10", 0, "25", "30", 0, 0, 0, 0, 0, 0, 1},
        {"empty counts 0", "", "10", 0, "", "", 0, 0, 0, 0, 0, 0, 0},
        {"unreadable price counts 0", "3", "dużo", 0, "", "", 3, 0, 0, 0, 0, 0, 1},
        // no count and no price is taken for a number it may not be
        {"a quantity that may be 1500 or 1,5", "1.500", "10", 0, "", "", 0, 0, 0, 0, 0, 0, 1},
        {"a quantity with a fraction", "2,5", "10", 0, "", "", 0, 0, 0, 0, 0, 0, 1},
        {"a quantity beyond any count", "99999999999 szt.", "10", 0, "", "", 0, 0, 0, 0, 0, 0, 1},
        {"a price kept as written", "2", "ok. 300 zł", 0, "1.500", "", 2, 0, 0, 0, 0, 0, 2},
        {"a price of more digits than a number holds", "1", "12345678901234567,5", 0, "7", "", 1, 0, 7, 0, 7, 0, 1},
        {"blanks are no price", "1", "   ", 0, "", "", 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        TObiektSK *object = AddObject("M");
        object->SetValue(FixedAttr::Ilosc, c.quantity, true, 0);
        // Only the purchase price takes its currency from the case; the valuation and the sale
        // stay in currency 0, which no rate multiplies.
        object->SetValue(FixedAttr::ZakupCena, c.purchase, true, c.purchaseCurrency);
        object->SetValue(FixedAttr::WycenaCena, c.valuation, true, 0);
        object->SetValue(FixedAttr::SprzedazCena, c.sale, true, 0);
        object->Profit = 123; // stale totals go
        object->UpdateMoneyTotals();
        EXPECT_EQ(object->Quantity, c.expectedQuantity) << c.what;
        EXPECT_DOUBLE_EQ(object->PurchaseValue, c.purchaseValue) << c.what;
        EXPECT_DOUBLE_EQ(object->ValuationValue, c.valuationValue) << c.what;
        EXPECT_DOUBLE_EQ(object->SaleValue, c.saleValue) << c.what;
        EXPECT_DOUBLE_EQ(object->CurrentValue, c.currentValue) << c.what;
        EXPECT_DOUBLE_EQ(object->Profit, c.profit) << c.what;
        EXPECT_EQ(object->MoneyNotes.LeftOut, c.leftOut) << c.what;
    }
}

// Amounts in a currency without a rate count at 1, as they always did, and are noted by currency
// where they add anything.
TEST_F(MoneyTest, CurrenciesAddedWithoutARateAreNoted)
{
    AddModule("M");
    TObiektSK *object = AddObject("M");
    object->SetValue(FixedAttr::Ilosc, "1", true, 0);
    // The object mixes currencies on purpose: the purchase is in currency 2, which follows
    // gRateEUR, and the valuation in currency 1, which follows gRateUSD.
    object->SetValue(FixedAttr::ZakupCena, "2500", true, 2);
    object->SetValue(FixedAttr::WycenaCena, "1234,56", true, 1);
    object->SetValue(FixedAttr::SprzedazCena, "0", true, 3); // adds nothing
    // Unrated is a bit mask with bit n standing for currency n, so currencies 1 and 2 together
    // give 2 | 4 = 6.
    const unsigned usdAndEur = (1u << 1) | (1u << 2);
    struct Case {
        const char *what;
        QString quantity, usd, eur;
        unsigned unrated;
        double purchase;
    };
    // With only the EUR rate set, the purchase becomes 2500 × 4.30 = 10750, and bit 1 stays
    // because the valuation is still added at 1. Setting both rates clears the mask. A quantity of
    // 0 clears it too, since no amount is added then.
    const Case cases[] = {
        {"no rates", "1", "", "", usdAndEur, 2500},
        {"unreadable rates count as none", "1", "abc", " ", usdAndEur, 2500},
        {"the EUR rate set", "1", "", "4,30", 1u << 1, 10750},
        {"both set", "1", "4", "4,30", 0, 10750},
        {"nothing counted, nothing to tell", "0", "", "", 0, 0},
    };
    // The same object goes through all the cases, so notes kept from an earlier pass would show up
    // as a wrong mask in a later one.
    for (const Case &c : cases) {
        object->SetValue(FixedAttr::Ilosc, c.quantity, true, 0);
        gRateUSD = c.usd;
        gRateEUR = c.eur;
        object->UpdateMoneyTotals();
        EXPECT_EQ(object->MoneyNotes.Unrated, c.unrated) << c.what;
        // A missing rate is not an unreadable value: the amount is still added, so LeftOut must
        // not move.
        EXPECT_EQ(object->MoneyNotes.LeftOut, 0) << c.what;
        EXPECT_DOUBLE_EQ(object->PurchaseValue, c.purchase) << c.what;
    }

    // a price of its own, once per object
    TMoneyNotes notes;
    TDaneAtr chf;
    chf.Currency = 4;
    chf.Value = QStringLiteral("10");
    EXPECT_DOUBLE_EQ(PriceForTotal(&chf, notes), 10);
    EXPECT_EQ(notes.Unrated, 1u << 4);
    chf.Value = QStringLiteral("1.500");
    // The notes gather over several calls. The unreadable "1.500" adds one to LeftOut and the null
    // value adds nothing, so the count ends at 1.
    EXPECT_DOUBLE_EQ(PriceForTotal(&chf, notes), 0);
    EXPECT_DOUBLE_EQ(PriceForTotal(nullptr, notes), 0);
    EXPECT_EQ(notes.LeftOut, 1);
}

// MoneyNoteLines gives no line, one or two, with the left-out values ahead of the currencies.
TEST_F(MoneyTest, TheNoteSaysHowManyAndWhichCurrencies)
{
    struct Case {
        int leftOut;
        unsigned unrated;
        QStringList lines;
    };
    const QString where = QStringLiteral(" („Ustawienia programu” → „Waluty”).");
    const QString leftOut = QStringLiteral("Do sum nie wliczono wartości, których nie da się jednoznacznie odczytać jako "
                                           "liczby (pokazano je tak, jak je zapisano): ");
    // Bits 1, 2 and 5 are listed in rising order as "USD, EUR i JPY", with "i" before the last.
    // One currency takes the singular wording and several the plural, so both forms have to be
    // kept in step with the code.
    const Case cases[] = {
        {0, 0, {}},
        {3, 0, {leftOut + "3."}},
        {0, 1u << 2, {"Kwoty w EUR dodano po kursie 1, bo kurs tej waluty nie jest ustawiony" + where}},
        {1, (1u << 1) | (1u << 2) | (1u << 5),
         {leftOut + "1.", "Kwoty w USD, EUR i JPY dodano po kursie 1, bo kursy tych walut nie są ustawione" + where}},
    };
    for (const Case &c : cases) {
        TMoneyNotes notes;
        notes.LeftOut = c.leftOut;
        notes.Unrated = c.unrated;
        EXPECT_EQ(MoneyNoteLines(notes), c.lines) << c.leftOut << " " << c.unrated;
        // IsEmpty must agree with the lines: it is true exactly when there is no text to show.
        EXPECT_EQ(notes.IsEmpty(), c.lines.isEmpty());
    }
}

// A module that does not count its pieces has no quantity: each object is one piece.
TEST_F(MoneyTest, ObjectsOfAModuleWithoutQuantityCountAsOne)
{
    KWModulItem *module = AddModule("M");
    module->Countable = 0;
    // Rebuilding the built-in group after Countable is cleared is what takes the quantity
    // attribute away; the assertion below makes sure of that before the totals are tried.
    module->SetBuiltInGroup(false, 1);
    ASSERT_EQ(module->FindAttr(FixedAttr::Ilosc), nullptr);
    TObiektSK *object = AddObject("M");
    object->SetValue(FixedAttr::ZakupCena, "15", true, 0);
    object->SetValue(FixedAttr::Ilosc, "7", true, 0); // left over from before the switch
    object->UpdateMoneyTotals();
    // The leftover 7 is ignored and the object counts as one piece, so the purchase value is 1 ×
    // 15 and not 7 × 15.
    EXPECT_EQ(object->Quantity, 1);
    EXPECT_DOUBLE_EQ(object->PurchaseValue, 15);

    // the switch on and the quantity empty: nothing to count
    TObiektSK *counted = AddObject("C");
    AddModule("C");
    counted->SetValue(FixedAttr::ZakupCena, "15", true, 0);
    counted->UpdateMoneyTotals();
    EXPECT_EQ(counted->Quantity, 0);
    EXPECT_DOUBLE_EQ(counted->PurchaseValue, 0);
}

// A statistics row holds a list of object ids and sums kept by key. An index outside the list
// gives −1 at either end, and a key without a sum reads as 0.
TEST(TObStat, IdsAndSums)
{
    TObStat row;
    EXPECT_EQ(row.IdCount(), 0);
    EXPECT_EQ(row.IdAt(0), -1);
    row.AddID(100001);
    row.AddID(100003);
    EXPECT_EQ(row.IdCount(), 2);
    EXPECT_EQ(row.IdAt(1), 100003);
    EXPECT_EQ(row.IdAt(-1), -1);
    EXPECT_DOUBLE_EQ(row.SumFor(1004), 0);
    row.AddToSum(1004, 2.5);
    row.AddToSum(1010, 1);
    row.AddToSum(1004, 4);
    EXPECT_DOUBLE_EQ(row.SumFor(1004), 6.5);
    EXPECT_DOUBLE_EQ(row.SumFor(1010), 1);
    EXPECT_DOUBLE_EQ(row.SumFor(1011), 0);
    // Adding to 1004 twice raised its sum to 2.5 + 4 = 6.5 without listing the key again, and
    // asking for 1011 did not create it.
    EXPECT_EQ(row.SumKeys, (std::vector<int>{1004, 1010}));
}

namespace {
// Gives each test a temporary folder with an empty multimedia folder inside it. Write puts source
// files anywhere below the temporary folder, so they can lie outside the multimedia folder.
class MediaTest : public CoreTest {
protected:
    // The folder name must end with a slash, because the tests build expected paths by appending
    // the file name directly. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        gMultimediaFolder = dir.path() + "/BazaDanych/Multimedia/";
        ASSERT_TRUE(QDir().mkpath(gMultimediaFolder));
    }

    // Creates missing parent folders and overwrites an existing file. The path comes back even if
    // the file could not be opened; that is only recorded as a failure. The file is closed on
    // return, so its bytes can be read at once.
    QString Write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // An unreadable file and an empty one both give an empty array, so a comparison proves
    // something only when the expected bytes are not empty.
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Matches the "#" marker and a braced GUID in upper-case hex digits; group 1 captures whatever
// follows, which is the extension or nothing.
const QRegularExpression kGuidName(QStringLiteral(
    R"(^#\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}(.*)$)"));
} // namespace

TEST_F(MediaTest, CopiedFilesGetABracedGuidNameAndKeepTheirBytes)
{
    // The length is 4 bytes plus the 8 of " picture". The leading bytes are not valid UTF-8, so a
    // copy that went through text would change them.
    QByteArray bytes("\xFF\xD8\xFF\xE0 picture", 12);
    bytes.append(QByteArray(70000, '\x5A'));
    const QString source = Write("Foto.v2/a.JPG", bytes);
    gAutoCopyMultimedia = true;

    QString stored;
    ASSERT_TRUE(StoreMediaFile(stored, source, true, false));
    const QRegularExpressionMatch match = kGuidName.match(stored);
    ASSERT_TRUE(match.hasMatch()) << stored.toStdString();
    EXPECT_EQ(match.captured(1), ".JPG");
    // One character for the marker, 38 for the GUID with its braces and 4 for ".JPG", 43 in all.
    EXPECT_EQ(stored.size(), 1 + 38 + 4);
    EXPECT_EQ(Bytes(ResolveMediaPath(stored, true)), bytes);
    EXPECT_EQ(ResolveMediaPath(stored, true), gMultimediaFolder + stored.mid(1));
    EXPECT_TRUE(QFile::exists(source));

    // the extension comes from the file name, never from a dot in a folder
    QString plain;
    ASSERT_TRUE(StoreMediaFile(plain, Write("Foto.v2/README", "x"), true, false));
    ASSERT_TRUE(kGuidName.match(plain).hasMatch());
    EXPECT_EQ(kGuidName.match(plain).captured(1), "");
    EXPECT_NE(plain, stored);

    // a copy that fails leaves the source path
    QString failed;
    EXPECT_FALSE(StoreMediaFile(failed, dir.path() + "/brak.png", true, false));
    // The result is false, yet the out value is still filled in, so the caller keeps a usable
    // reference to the original.
    EXPECT_EQ(failed, dir.path() + "/brak.png");
}

// A copy needs both gAutoCopyMultimedia and the third argument; with either one off, the path is
// stored as given. The last argument only puts the marker in front, and "x.png" need not exist for
// that.
TEST_F(MediaTest, WithoutCopyingNothingIsTouched)
{
    const QString source = Write("a.png", "x");
    QString stored;
    gAutoCopyMultimedia = false;
    EXPECT_TRUE(StoreMediaFile(stored, source, true, false));
    EXPECT_EQ(stored, source);
    gAutoCopyMultimedia = true;
    EXPECT_TRUE(StoreMediaFile(stored, source, false, false));
    EXPECT_EQ(stored, source);
    EXPECT_TRUE(StoreMediaFile(stored, "x.png", false, true));
    EXPECT_EQ(stored, "#x.png");
    EXPECT_TRUE(QDir(gMultimediaFolder).isEmpty());
}

TEST_F(MediaTest, StoredPathsResolveOnlyInsideTheMediaFolder)
{
    const QString m = gMultimediaFolder;
    struct Case {
        QString stored;
        bool resolve;
        QString expected;
    };
    // Only marked paths are changed, and only when resolving is asked for. Backslashes become
    // slashes and a "./" or leading slash drops out. A name with ".." is flattened into one file
    // name, its separators turned into underscores: "a/../../x" becomes "a_.._.._x". A bare ".."
    // becomes "__".
    const Case cases[] = {
        {"#x.png", true, m + "x.png"},
        {"#x.png", false, "#x.png"},
        {"", true, ""},
        {"/home/a/x.png", true, "/home/a/x.png"},
        {"C:\\Foto\\a.JPG", true, "C:\\Foto\\a.JPG"},
        {"#sub\\x.png", true, m + "sub/x.png"},
        {"#./x.png", true, m + "x.png"},
        {"#/etc/passwd", true, m + "etc/passwd"},
        {"#../x.png", true, m + ".._x.png"},
        {"#a/../../x", true, m + "a_.._.._x"},
        {"#..", true, m + "__"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveMediaPath(c.stored, c.resolve), c.expected) << c.stored.toStdString();

    // whatever is stored, the result never leaves the folder
    for (const Case &c : cases) {
        // Unmarked and unresolved paths are not tied to the folder, so the containment check does
        // not apply to them.
        if (!c.resolve || !IsMediaFolderPath(c.stored))
            continue;
        const QString clean = QDir::cleanPath(ResolveMediaPath(c.stored, true));
        // The slash after the folder name matters: without it a sibling folder whose name merely
        // begins with "Multimedia" would pass as well.
        EXPECT_TRUE(clean.startsWith(QDir::cleanPath(m) + "/")) << c.stored.toStdString();
    }
}

TEST_F(MediaTest, MarkersGuidsAndPicturePaths)
{
    EXPECT_EQ(HashMarker(), "#");
    EXPECT_TRUE(IsMediaFolderPath("#a"));
    EXPECT_FALSE(IsMediaFolderPath("a#"));
    EXPECT_FALSE(IsMediaFolderPath(""));
    const QString guid = NewGuidString();
    // NewGuidString returns the braces but not the marker, which is added here to fit the pattern.
    EXPECT_TRUE(kGuidName.match("#" + guid).hasMatch()) << guid.toStdString();
    EXPECT_NE(NewGuidString(), guid);

    TObiektSK object(gCatalogue->Objects.get());
    object.Pictures.push_back({"#p.jpg", "p", "1"});
    object.Pictures.push_back({"/abs/q.jpg", "q", ""});
    EXPECT_EQ(object.GetPicturePath(0, true), gMultimediaFolder + "p.jpg");
    EXPECT_EQ(object.GetPicturePath(0, false), "#p.jpg");
    EXPECT_EQ(object.GetPicturePath(1, true), "/abs/q.jpg");
    // The object has two pictures, so index 2 is just past the end; it and −1 both give an empty
    // path.
    EXPECT_EQ(object.GetPicturePath(2, true), "");
    EXPECT_EQ(object.GetPicturePath(-1, true), "");
    EXPECT_EQ(object.GetPictureInfo(0, 2), gMultimediaFolder + "p.jpg");
}

TEST_F(MediaTest, FindFilesListsMatchingFilesAsSpelt)
{
    const QString folder = dir.path() + "/Template/";
    Write("Template/Monety.XML", "x");
    Write("Template/książki.xml", "x");
    Write("Template/notes.txt", "x");
    Write("Template/.hidden.xml", "x");
    QDir().mkpath(folder + "folder.xml");

    // The entry already in the list must survive: FindFiles appends to it and does not clear it.
    QStringList found = {"kept"};
    int count = -1;
    FindFiles(folder, &found, "*.xml", count);
    // The pattern ignores case and takes hidden files, so three names match. The folder named
    // "folder.xml" is not counted, as only files are.
    EXPECT_EQ(count, 3);
    found.sort();
    EXPECT_EQ(found, QStringList({folder + ".hidden.xml", folder + "Monety.XML", folder + "książki.xml", "kept"}));

    count = -1;
    // A null list is allowed when only the count is wanted, and the folder may come without its
    // closing slash.
    FindFiles(dir.path() + "/Template", nullptr, "*.TXT", count);
    EXPECT_EQ(count, 1);
    FindFiles(dir.path() + "/brak/", &found, "*", count);
    // A missing folder sets the count to 0 and does not leave the 1 from the call before.
    EXPECT_EQ(count, 0);
}
