/*
 * Builds the details page of a catalogue object and checks its HTML, the picture copies beside it
 * and the error texts. A case defines attributes on a module, stores values under the same ids on
 * an object, and then calls BuildDetailsPage, which takes a template path and writes the page to
 * the reports folder, or FillDetailsTemplate, which takes template text and returns it filled.
 * Both read page settings such as the picture columns from globals, so these are set before the
 * call. The copies are numbered per page in one shared folder, so a page takes over the names used
 * by the page before it.
 */
#include "SzczegolyPanelFixture.h"

#include "core/ShownText.h"
#include "shell/SzczegolyPanel.h"
#include "support/TestEnv.h"

#include <QImageReader>
#include <QUrl>

namespace {

// Ids that tie a value on an object to its definition on the module. The names are only labels:
// the last test defines kCena as "Średnica" and kNotatka as a price.
const int kKraj = 1001;
const int kNaklad = 1002;
const int kCena = 1003;
const int kUwagi = 1004;
const int kNotatka = 1005;
const int kSeria = 1006;

// Defines one attribute on the module. The flags are set before the move, because the module owns
// the definition afterwards and def is null.
void AddAttr(KWModulItem *module, int id, const char *type, const QString &name, bool subtitle, int precision = 0)
{
    auto def = std::make_unique<TOpisAtr>(id, QString::fromLatin1(type), QString(), name, QString(), 1);
    def->SubTitle = subtitle;
    def->Precision = precision;
    module->AddAttr(std::move(def));
}

// Returns the path of the template, not its text, so it suits BuildDetailsPage and not
// FillDetailsTemplate.
QString MinimalTemplate()
{
    return TestEnv::fixture(QStringLiteral("details/minimal.html"));
}

} // namespace

// The page of an object with every kind of row, picture and document, against a page checked by
// hand. Temporary folders are written as @ROOT@ (plain) and @ENCODED_ROOT@ (inside links).
TEST_F(SzczegolyPanelTest, FixtureObjectGivesTheGoldenPage)
{
    // The bytes run blue, green, red, while HTML wants red first, so this colour is written
    // #996633. Three different bytes make a swapped order visible; a grey would hide it.
    gBackColor = 0x00336699; // blue 33, green 66, red 99
    // The & must come out as &amp; inside the page, as the test of the empty page spells out.
    gShopPageUrl = QStringLiteral("https://sklep.example/monety?a=1&b=2");
    gPicturesTwoColumns = true;

    KWModulItem *module = AddModule(QStringLiteral("MON"), true);
    AddAttr(module, kKraj, "TEXT", QStringLiteral("Kraj"), true);
    AddAttr(module, kNaklad, "LN", QStringLiteral("Nakład"), true);
    AddAttr(module, kCena, "LR", QStringLiteral("Cena"), false, 2);
    AddAttr(module, kUwagi, "MEMO", QStringLiteral("Uwagi"), false);
    AddAttr(module, kNotatka, "TEXT", QStringLiteral("Notatka"), false);
    AddAttr(module, kSeria, "TEXT", QStringLiteral("Seria"), true);

    TObiektSK *object = AddObject(QStringLiteral("MON"), QStringLiteral("Moneta <5 zł> & co"));
    // The name above and this value hold characters that HTML reads as markup, so unescaped text
    // would change the page instead of showing in it.
    object->SetValue(kKraj, QStringLiteral("Polska & <Litwa>"), true, 0);
    object->SetValue(kNaklad, QStringLiteral("0"), true, 0);
    object->SetValue(kCena, QStringLiteral("0"), true, 0);
    // HTML collapses line breaks and double spaces into one space, so both have to be converted to
    // stay visible.
    object->SetValue(kUwagi, QStringLiteral("linia 1\nlinia  2"), true, 0);
    // Looks like two placeholders. If filled text were searched again for placeholders, the title
    // and the whole attribute table would be inserted here.
    object->SetValue(kNotatka, QStringLiteral("<#TITLE> i <#ATTRIBUTES>"), true, 0);
    object->SetValue(FixedAttr::Wyrozniony, QStringLiteral("N"), true, 0);
    object->SetValue(FixedAttr::Ocena, QStringLiteral("7"), true, 0);

    // A space, a #, a percent sign and Polish letters all need encoding in a link: a bare # would
    // cut the address short and a bare % would start an escape.
    ASSERT_TRUE(QDir().mkpath(m_rootPath + QStringLiteral("zdjęcia z #1")));
    WritePicture(gMultimediaFolder + QStringLiteral("awers.png"), Qt::red);
    WritePicture(m_rootPath + QStringLiteral("zdjęcia z #1/rewers 50%.png"), Qt::green);
    // Narrower than the 200 pixels of a copy, to show that it keeps its size.
    WritePicture(m_rootPath + QStringLiteral("obrzeże.png"), Qt::blue, QSize(120, 90));
    // A leading # stands for the multimedia folder: "#awers.png" is the file written there above.
    // The other two are full paths.
    object->Pictures = {
        {QStringLiteral("#awers.png"), QStringLiteral("Awers"), QStringLiteral("1")},
        {m_rootPath + QStringLiteral("zdjęcia z #1/rewers 50%.png"), QStringLiteral("Rewers \"b\""), QString()},
        {m_rootPath + QStringLiteral("obrzeże.png"), QStringLiteral("Obrzeże & napis"), QString()},
    };
    // Only this local document exists. The PDF in the third entry below is absent, so the page has
    // to deal with a document that is gone.
    WriteFile(gMultimediaFolder + QStringLiteral("umowa kupna.pdf"), "%PDF-1.4\n");
    object->Documents = {
        {QStringLiteral("https://example.com/katalog?x=1&y=2"), QStringLiteral("Strona <katalogu>"), QString()},
        {QStringLiteral("#umowa kupna.pdf"), QStringLiteral("Umowa"), QString()},
        {QStringLiteral("/nie/ma/takiego.pdf"), QStringLiteral("Brak & zgubiony"), QString()},
    };

    QString html;
    const QString written = BuildDetailsPage(MinimalTemplate(), QStringLiteral("details"), object->ID, &html);
    // The rest reads this file back, so the test ends here if the path is wrong or empty.
    ASSERT_EQ(written, gReportsFolder + QStringLiteral("details.html"));
    EXPECT_EQ(ReadUtf8(written), html) << "the page on disk is the page shown";

    QString normalised = html;
    // The temporary folder has a new name in each run, so it is replaced before comparing.
    // Percent-encoding turns its slashes into %2F, so the encoded and the plain form are different
    // texts and each needs its own replacement.
    normalised.replace(QString::fromLatin1(QUrl::toPercentEncoding(m_rootPath)), QStringLiteral("@ENCODED_ROOT@"));
    normalised.replace(m_rootPath, QStringLiteral("@ROOT@"));
    const QString golden = ReadUtf8(TestEnv::fixture(QStringLiteral("details/golden.html")));
    if (normalised != golden) {
        // Saves the page with the markers already in place, so it can be compared directly with
        // the golden file.
        const QString actual = QStringLiteral(TROVANTA_BINARY_DIR "/details-actual.html");
        WriteFile(actual, normalised.toUtf8());
        // Records the failure without returning, so the picture copies are still checked.
        ADD_FAILURE() << "the page differs from tests/fixtures/details/golden.html; it was written to "
                      << actual.toStdString();
    }

    // the picture copies: 200 pixels wide, a smaller picture never enlarged
    const QList<QSize> sizes{QSize(200, 150), QSize(200, 150), QSize(120, 90)};
    // Copies are numbered from 1 in the order of the object's pictures, while the list of sizes
    // starts at 0. A 400 by 300 picture is halved to 200 by 150; the 120 by 90 one stays as it is.
    for (int n = 1; n <= 3; ++n) {
        QImageReader copy(gReportsFolder + QStringLiteral("img_%1.jpeg").arg(n));
        EXPECT_EQ(copy.format(), QByteArray("jpeg")) << n;
        EXPECT_EQ(copy.size(), sizes[n - 1]) << n;
    }
}

// With id -1 the title and subtitle become a non-breaking space, and the colour, shop address and
// hint are filled in. Placeholders for an object's data stay in the text as they are, as do an
// unknown one and one that lacks its closing bracket.
TEST_F(SzczegolyPanelTest, NothingSelectedFillsOnlyTheEmptyPagePlaceholders)
{
    gBackColor = 0x00FFFFFF;
    gShopPageUrl = QStringLiteral("https://sklep.example/?a=1&b=2");
    QString html;
    // ASSERT, because a failed build would leave nothing worth comparing.
    ASSERT_FALSE(BuildDetailsPage(MinimalTemplate(), QStringLiteral("details"), -1, &html).isEmpty());
    const QString expected = QStringLiteral(
        "<html><head><title></title></head>\n"
        "<body bgcolor=\"#FFFFFF\">\n"
        "T:&nbsp;\n"
        "S:&nbsp;\n"
        "W:https://sklep.example/?a=1&amp;b=2\n"
        "G:<#GRADE>\n"
        "<table>\n<#PICTURES>\n</table>\n"
        "<table>\n<#ATTRIBUTES>\n</table>\n"
        "D:<#DOCUMENTS>\n"
        "E:Wybierz element do podglądu.\n"
        "U:<#UNKNOWN> <#TITLE\n"
        "</body></html>\n");
    EXPECT_EQ(html, expected);
}

// One column, a module that is not markable, and the ratings a markable one shows.
TEST_F(SzczegolyPanelTest, PictureColumnsAndRating)
{
    // The marks are counted by the link the page uses for them. The image files themselves are not
    // put in the folder, so only the links matter here.
    const QString on = QUrl::fromLocalFile(gProgramFolder + QStringLiteral("IMG/on.png")).toString(QUrl::FullyEncoded);
    const QString off = QUrl::fromLocalFile(gProgramFolder + QStringLiteral("IMG/off.png")).toString(QUrl::FullyEncoded);
    KWModulItem *markable = AddModule(QStringLiteral("MON"), true);
    AddModule(QStringLiteral("KSI"), false);

    struct Case {
        const char *module;
        const char *rating;
        int onMarks;
        int offMarks;
    };
    // A markable module shows ten marks in all: 7 gives 7 on and 3 off, 12 is capped at ten, and
    // text or an empty rating counts as 0. A module that is not markable shows none, whatever is
    // stored.
    const Case cases[] = {
        {"MON", "7", 7, 3},
        {"MON", "dużo", 0, 10},
        {"MON", "", 0, 10},
        {"MON", "12", 10, 0},
        {"KSI", "7", 0, 0},
    };
    for (const Case &c : cases) {
        TObiektSK *object = AddObject(QString::fromLatin1(c.module), QStringLiteral("Obiekt"));
        object->SetValue(FixedAttr::Ocena, QString::fromUtf8(c.rating), true, 0);
        // The bar separates the two parts, so the marks can be counted apart from the attribute
        // rows.
        const QString page = FillDetailsTemplate(QStringLiteral("<#GRADE>|<#ATTRIBUTES>"), object);
        const QString grade = page.section(QLatin1Char('|'), 0, 0);
        const bool markableModule = gCatalogue->FindModule(object->KOD) == markable;
        EXPECT_EQ(grade.startsWith(QLatin1String("<HR class=\"GradeHR\">")), markableModule) << c.module << c.rating;
        EXPECT_EQ(grade.count(on), c.onMarks) << c.module << c.rating;
        EXPECT_EQ(grade.count(off), c.offMarks) << c.module << c.rating;
        const bool ratingRow = page.contains(QLatin1String(">Ocena:<"));
        // The row depends on there being text, not a number: "dużo" gets a row although it lights
        // no mark. An empty and a null QString compare equal, so the empty rating counts as
        // missing.
        EXPECT_EQ(ratingRow, markableModule && QString::fromUtf8(c.rating) != QString()) << c.module << c.rating;
    }

    // In one column only the first picture goes to the picture table. The others move to a row
    // among the attributes.
    gPicturesTwoColumns = false;
    TObiektSK *object = AddObject(QStringLiteral("MON"), QStringLiteral("Trzy zdjęcia"));
    for (int i = 0; i < 3; ++i) {
        const QString path = m_rootPath + QStringLiteral("p%1.png").arg(i);
        WritePicture(path, Qt::gray);
        object->Pictures.push_back({path, QStringLiteral("p%1").arg(i), QString()});
    }
    const QString page = FillDetailsTemplate(QStringLiteral("<#PICTURES>|<#ATTRIBUTES>"), object);
    EXPECT_EQ(page.section(QLatin1Char('|'), 0, 0).count(QLatin1String("<td class=\"pictureTD\">")), 1);
    const QString rows = page.section(QLatin1Char('|'), 1);
    EXPECT_TRUE(rows.contains(QStringLiteral(">Zdjęcia:<")));
    EXPECT_EQ(rows.count(QLatin1String("<div class=\"pictureTD\"")), 2);
    // The first picture has taken img_1, so the row starts at 2. The links are bare file names
    // because the page and the copies share the reports folder.
    EXPECT_TRUE(rows.contains(QLatin1String("SRC=\"img_2.jpeg\"")) && rows.contains(QLatin1String("SRC=\"img_3.jpeg\"")));

    // no pictures, no documents: neither the picture table nor the two rows
    TObiektSK *bare = AddObject(QStringLiteral("MON"), QStringLiteral("Nic"));
    const QString barePage = FillDetailsTemplate(QStringLiteral("<#PICTURES>|<#ATTRIBUTES>"), bare);
    // The separator comes first only if the picture placeholder was replaced by nothing at all.
    EXPECT_TRUE(barePage.startsWith(QLatin1Char('|')));
    EXPECT_FALSE(barePage.contains(QStringLiteral("Zdjęcia:")) || barePage.contains(QStringLiteral("Linki:")));
}

// A picture that cannot be scaled leaves no copy behind, not the previous object's.
TEST_F(SzczegolyPanelTest, UnreadablePictureRemovesThePreviousCopy)
{
    AddModule(QStringLiteral("MON"), true);
    TObiektSK *first = AddObject(QStringLiteral("MON"), QStringLiteral("Pierwszy"));
    WritePicture(m_rootPath + QStringLiteral("dobry.png"), Qt::red);
    first->Pictures.push_back({m_rootPath + QStringLiteral("dobry.png"), QString(), QString()});
    TObiektSK *second = AddObject(QStringLiteral("MON"), QStringLiteral("Drugi"));
    // Plain text under a picture's name: the file exists and opens, but cannot be decoded.
    WriteFile(m_rootPath + QStringLiteral("zepsuty.png"), "to nie jest obraz");
    second->Pictures.push_back({m_rootPath + QStringLiteral("zepsuty.png"), QString(), QString()});

    const QString copy = gReportsFolder + QStringLiteral("img_1.jpeg");
    // Called for the copy it leaves behind; the returned text is not needed. The order matters, as
    // both objects use the name img_1.jpeg: if the old copy stayed, the second page would show the
    // first object's picture.
    FillDetailsTemplate(QStringLiteral("<#PICTURES>"), first);
    EXPECT_TRUE(QFile::exists(copy));
    FillDetailsTemplate(QStringLiteral("<#PICTURES>"), second);
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(SzczegolyPanelTest, TemplateChoiceAndFailures)
{
    const QString reports = gProgramFolder + QStringLiteral("Reports/");
    // The path is returned although no such file is in the folder yet, so a missing template shows
    // up only when the page is built.
    EXPECT_EQ(DetailsTemplatePath(false), reports + QStringLiteral("empty.html"));
    EXPECT_EQ(DetailsTemplatePath(true), reports + QStringLiteral("detail.html"));
    WriteFile(reports + QStringLiteral("detail_user.html"), "<#TITLE>");
    // The user's template comes before the shipped one as soon as it exists, but only for a
    // selected object; the empty page keeps its own.
    EXPECT_EQ(DetailsTemplatePath(true), reports + QStringLiteral("detail_user.html"));
    EXPECT_EQ(DetailsTemplatePath(false), reports + QStringLiteral("empty.html"));

    // a missing template writes nothing and says why
    QString html;
    QString error;
    // Failure is told by the empty return value. The reason goes to error, with the full path of
    // the template.
    EXPECT_EQ(BuildDetailsPage(reports + QStringLiteral("brak.html"), QStringLiteral("details"), -1, &html, &error),
              QString());
    EXPECT_TRUE(html.isEmpty());
    EXPECT_EQ(error, QStringLiteral("Nie można odczytać szablonu strony szczegółów: ") + reports
                         + QStringLiteral("brak.html"));
    EXPECT_FALSE(QFile::exists(gReportsFolder + QStringLiteral("details.html")));

    // a page that cannot be written is not reported as written
    gReportsFolder = m_rootPath + QStringLiteral("plik/");
    // A plain file now stands where the reports folder should be, so nothing can be created
    // beneath it. This fails on any account, whereas a read-only folder would not stop an
    // administrator.
    WriteFile(m_rootPath + QStringLiteral("plik"), "zajęte");
    // Cleared so that the message of the missing template cannot pass for this one.
    error.clear();
    EXPECT_EQ(BuildDetailsPage(reports + QStringLiteral("detail_user.html"), QStringLiteral("details"), -1, &html,
                               &error),
              QString());
    // The user template holds just <#TITLE>, which is a non-breaking space when nothing is
    // selected. The caller can therefore show the page even though saving it failed.
    EXPECT_EQ(html, QStringLiteral("&nbsp;")) << "the page is still made";
    EXPECT_TRUE(error.startsWith(QStringLiteral("Nie można zapisać pliku: ")));
}

TEST_F(SzczegolyPanelTest, WebLinksAreOnlyOutsideAddresses)
{
    struct Case {
        const char *stored;
        bool web;
    };
    const Case cases[] = {
        {"http://example.com/a.pdf", true}, {"https://example.com", true}, {"ftp://example.com/x", true},
        {"HTTP://example.com", false},      {"#http.pdf", false},          {"/home/u/http.pdf", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsWebLink(QString::fromLatin1(c.stored)), c.web) << c.stored;
}

// A value that does not read as the number it is written as shows as written, never as 0,00 or
// 1,50; one of two million digits as much of it as the page shows.
TEST_F(SzczegolyPanelTest, ValuesKeptAsWrittenShowAsWritten)
{
    // Prices are shown with the home currency, so the refused texts below depend on it.
    gHomeCurrency = QStringLiteral("PLN");
    KWModulItem *module = AddModule(QStringLiteral("MON"), false);
    AddAttr(module, kCena, "LR", QStringLiteral("Średnica"), false, 2);
    AddAttr(module, kNotatka, "PRICE", QStringLiteral("Wartość"), false);
    const QString digits(2000000, QLatin1Char('7'));
    // "1.500" uses a point where the page writes decimals with a comma; read as a number with two
    // decimals it would turn into 1,50. In the last row the text is one character short of the
    // limit and the mark fills the last place, so the whole is exactly kShownTextLimit long.
    const struct {
        QString diameter;
        QString price;
        QString shown;   // in the page
        QString refused; // what it showed as a number it is not
    } cases[] = {
        {QString(), QStringLiteral("ok. 300 zł"), QStringLiteral("ok. 300 zł"), QStringLiteral("0,00 PLN")},
        {QStringLiteral("1.500"), QStringLiteral("1.500"), QStringLiteral("1.500"), QStringLiteral("1,50")},
        {QString(), digits, digits.left(kShownTextLimit - 1) + QChar(kShownTextCutMark), QStringLiteral("0,00 PLN")},
    };
    for (const auto &c : cases) {
        TObiektSK *object = AddObject(QStringLiteral("MON"), QStringLiteral("Moneta"));
        object->SetValue(kCena, c.diameter, true, 0);
        object->SetValue(kNotatka, c.price, true, 0);
        QString html;
        BuildDetailsPage(MinimalTemplate(), QStringLiteral("details"), object->ID, &html);
        // Comes first for a reason: if the build failed, html would be empty and the two checks
        // for absent text would pass. The message is cut to 20 characters because the last value
        // is very long.
        EXPECT_TRUE(html.contains(c.shown)) << c.shown.left(20).toStdString();
        EXPECT_FALSE(html.contains(c.refused)) << c.refused.toStdString();
        // One digit more than the shortened value has, so finding it would mean that the cut came
        // too late.
        EXPECT_FALSE(html.contains(digits.left(kShownTextLimit)));
    }
}
