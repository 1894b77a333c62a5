// Filling the details page from its template.
#include "shell/SzczegolyPanel.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "platform/SafeFile.h"
#include "reports/UCreateWydruk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// The width of the picture copies on the page.
constexpr int kPictureWidth = 200;
constexpr int kRatingMarks = 10;

// Placeholders are filled in one pass, so a value that happens to hold a placeholder's text is
// never taken for one.
QString ReplacePlaceholders(const QString &text, const QHash<QString, QString> &values)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = text.indexOf(QLatin1String("<#"), from);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(QLatin1Char('>'), start + 2);
        // An opening with no closing bracket after it ends the search. The position has not moved,
        // so the copy after the loop keeps that text as it stands.
        if (end < 0)
            break;
        const auto found = values.constFind(text.mid(start, end - start + 1));
        // An unknown name stays in the page as written. Only its two opening characters are
        // stepped over, not the whole stretch up to the bracket, so a known placeholder that
        // begins inside that stretch is still found on the next turn.
        if (found == values.constEnd()) {
            result += QStringView(text).mid(from, start + 2 - from);
            from = start + 2;
            continue;
        }
        result += QStringView(text).mid(from, start - from);
        result += *found;
        from = end + 1;
    }
    result += QStringView(text).mid(from);
    return result;
}

// A TColor (0x00BBGGRR) as "#RRGGBB"; the system colours of the old settings come out white.
QString HtmlColor(TColor color)
{
    // System colours have the top bit set and are therefore negative as a signed value; they hold
    // no red, green and blue to take apart.
    if (color < 0)
        return QStringLiteral("#FFFFFF");
    // The lowest byte is red, so the bytes come out in reverse: 0x00336699 gives #996633. The
    // padding to two digits keeps a small component such as 0x05 from shortening the result.
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Collects the table rows of the page in the order they are added. The row class alternates by the
// number of rows added, not by the attribute's position, so skipped attributes do not disturb the
// striping.
class AttributeRows
{
public:
    // name is plain text, valueHtml is markup
    void Add(const QString &name, const QString &valueHtml)
    {
        m_html += QLatin1String("<tr ");
        m_html += (m_count % 2 == 0) ? QLatin1String("class=\"row_even\"") : QLatin1String("class=\"row_odd\"");
        m_html += QLatin1String("><td class=\"AttributeName\"  width=\"150px\">") + Escaped(ShownText(name))
                  + QLatin1String(":</td><td class=\"AttributeValue\">") + valueHtml + QLatin1String("</td></tr>");
        ++m_count;
    }
    const QString &Html() const { return m_html; }

private:
    QString m_html;
    int m_count = 0;
};

// Builds the numbered list of the object's documents, or an empty string when there are none,
// which lets the caller leave out the whole row. A web address links to itself, an existing local
// file gets a prefixed link that OpenLink decodes, and anything else shows its path as plain text
// without a link.
QString DocumentList(const TObiektSK &object)
{
    if (object.Documents.empty())
        return QString();
    QString html = QStringLiteral("<OL style=\"padding-left:16px;margin-bottom:4px;\">");
    for (const TPlikM &document : object.Documents) {
        const QString name = Escaped(ShownText(document.Name));
        const QString path = ResolveMediaPath(document.Path, true);
        html += QLatin1String("<LI style=\"margin-bottom:3px;\">");
        if (IsWebLink(document.Path))
            html += QLatin1String("<a href=\"") + Escaped(path) + QLatin1String("\" target=\"_blank\">") + name
                    + QLatin1String("</a>");
        else if (!path.isEmpty() && QFileInfo::exists(path))
            html += QLatin1String("<A href=\"") + EncodeDetailsLink(kDocumentLinkPrefix, path) + QLatin1String("\">")
                    + name + QLatin1String("</a>");
        else
            html += name + QLatin1String("<BR><span class=\"Documents\">") + Escaped(ShownText(path))
                    + QLatin1String("</span>");
    }
    html += QLatin1String("</OL>");
    return html;
}

// The picture row of the page and the pictures that do not fit in it.
struct PictureMarkup {
    QString Table;
    QString Extra;
};

// Makes the picture copies in the reports folder and the markup that names them, so it must run
// before the page is shown and needs that folder to exist. The copies are numbered from 1 in the
// object's picture order.
PictureMarkup Pictures(const TObiektSK &object)
{
    PictureMarkup markup;
    const size_t columns = gPicturesTwoColumns ? 2 : 1;
    QString cells;
    for (size_t i = 0; i < object.Pictures.size(); ++i) {
        const TPlikM &picture = object.Pictures[i];
        // The link carries this resolved path, and ShowPicture resolves the stored paths with the
        // same arguments to find the clicked picture. Both must stay alike, or the viewer opens
        // without the right picture selected.
        const QString path = ResolveMediaPath(picture.Path, true);
        const QString imageName = QStringLiteral("img_%1.jpeg").arg(i + 1);
        const QString imagePath = gReportsFolder + imageName;
        // a picture that cannot be scaled must not show the previous object's copy
        QFile::remove(imagePath);
        // Without the report form no copy is made, yet the page still names the picture; its
        // alternative text is then all there is to show.
        if (FormCreateWydruk)
            FormCreateWydruk->MakeScaledJpeg(path, kPictureWidth, imagePath);
        const QString link = QLatin1String("<A href=\"") + EncodeDetailsLink(kPictureLinkPrefix, path)
                             + QLatin1String("\"><IMG class=\"pictureIMG\" SRC=\"") + imageName
                             + QLatin1String("\" ALT=\"") + Escaped(ShownText(picture.Name)) + QLatin1String("\"></A>");
        // With two columns and three pictures, img_1 and img_2 become cells of the table and img_3
        // goes to the extra markup, which ends up in an attribute row.
        if (i < columns)
            cells += QLatin1String("<td class=\"pictureTD\">") + link + QLatin1String("</td>");
        else
            markup.Extra += QLatin1String("<div class=\"pictureTD\" style=\"margin-bottom:3px\">") + link
                            + QLatin1String("</div>");
    }
    // With no pictures the table stays empty, so its placeholder vanishes from the page instead of
    // leaving a blank row of fixed height.
    if (!cells.isEmpty())
        markup.Table = QLatin1String("<tr height=\"100\"><td><table style=\"width:100%;margin-left: 0px;\" "
                                     "class=\"TablePictures\"><tr>")
                       + cells + QLatin1String("</tr></table></td></tr>");
    return markup;
}

QString RatingMark(bool on)
{
    const QString path = gProgramFolder + (on ? QStringLiteral("IMG/on.png") : QStringLiteral("IMG/off.png"));
    // a width in "px" makes the text browser squeeze every mark into a sliver
    return QLatin1String("<img width=\"20\" border=\"0\" SRC=\"")
           + Escaped(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)) + QLatin1String("\"> ");
}

// Draws a fixed row of ten marks, the first ones lit up to the grade: 7 gives seven lit and three
// unlit. A grade above ten lights them all, and zero or less lights none.
QString Rating(const TObiektSK &object)
{
    int grade = 0;
    ParseInteger(object.GetRawValue(FixedAttr::Ocena), grade, 0);
    QString html = QStringLiteral("<HR class=\"GradeHR\">");
    for (int k = 0; k < kRatingMarks; ++k)
        html += RatingMark(k < grade);
    return html;
}

// Values for the page shown when nothing is selected. A placeholder without an entry here stays
// visible as text, so one that should disappear needs an entry with an empty value.
QHash<QString, QString> EmptyPageValues()
{
    return {
        {QStringLiteral("<#TITLE>"), QStringLiteral("&nbsp;")},
        {QStringLiteral("<#SUBTITLE>"), QStringLiteral("&nbsp;")},
        {QStringLiteral("<#PAGETITLE>"), QString()},
        {QStringLiteral("<#BACK_COLOR>"), HtmlColor(gBackColor)},
        {QStringLiteral("<#EMPTY_TEXT>"), QStringLiteral("Wybierz element do podglądu.")},
        {QStringLiteral("<#WEBPAGE>"), Escaped(gShopPageUrl)},
    };
}

// Gathers the values for one object. Without a module for its code there are no attribute rows,
// subtitle or rating, but the title, documents and pictures are still filled in. Collecting the
// values also rewrites the picture copies on disk, through Pictures.
QHash<QString, QString> ObjectPageValues(const TObiektSK &object)
{
    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(object.KOD) : nullptr;
    const TOpisAtr *nameDef = module ? module->FindAttr(FixedAttr::Nazwa) : nullptr;

    AttributeRows rows;
    QString subtitle;
    if (module) {
        for (const auto &def : module->Attributes) {
            // The name is already the page's title. The grade is left out only where the module
            // has no rating; otherwise it can appear both as a row and as marks.
            if (def->ID == FixedAttr::Nazwa || (def->ID == FixedAttr::Ocena && !module->IsMarkable()))
                continue;
            const QString value = TrimText(object.GetValueText(def->ID, def.get(), 0));
            // Being part of the subtitle does not take an attribute out of the table: the same
            // value goes on to the test below.
            if (def->IsSubTitle())
                subtitle = AppendWithSeparator(subtitle, false, QStringLiteral(" | "), QString(), value);
            // Zero counts as not filled in, but only in these two spellings: 0,50 still gets a
            // row. The value is shortened and turned into markup here because Add escapes the name
            // only.
            if (!value.isEmpty() && value != QLatin1String("0") && value != QLatin1String("0,00"))
                rows.Add(def->DisplayName(), TextToHtml(ShownText(value, kShownTextLimit)));
        }
    }

    const QString documents = DocumentList(object);
    const PictureMarkup pictures = Pictures(object);
    // These rows are added after the loop so that links and the remaining pictures stand below the
    // attributes.
    if (!documents.isEmpty())
        rows.Add(QStringLiteral("Linki"), documents);
    if (!pictures.Extra.isEmpty())
        rows.Add(QStringLiteral("Zdjęcia"), pictures.Extra);

    return {
        {QStringLiteral("<#TITLE>"),
         Escaped(ShownText(object.GetValueText(FixedAttr::Nazwa, nameDef, 0), kShownHeadingLimit))},
        {QStringLiteral("<#PAGETITLE>"), QString()},
        {QStringLiteral("<#BACK_COLOR>"), HtmlColor(gBackColor)},
        {QStringLiteral("<#WEBPAGE>"), Escaped(gShopPageUrl)},
        {QStringLiteral("<#PICTURES>"), pictures.Table},
        {QStringLiteral("<#SUBTITLE>"), Escaped(ShownText(subtitle))},
        {QStringLiteral("<#GRADE>"), module && module->IsMarkable() ? Rating(object) : QString()},
        {QStringLiteral("<#ATTRIBUTES>"), rows.Html()},
        {QStringLiteral("<#DOCUMENTS>"), QString()},
    };
}

} // namespace

// Judges the resolved path by how it begins, so https addresses are covered by the http test. A
// stored path beginning with # is ruled out before it is resolved.
bool IsWebLink(const QString &storedPath)
{
    if (storedPath.startsWith(QLatin1Char('#')))
        return false;
    const QString path = ResolveMediaPath(storedPath, true);
    return path.startsWith(QLatin1String("http")) || path.startsWith(QLatin1String("ftp"));
}

QString DetailsTemplatePath(bool objectSelected)
{
    const QString folder = gProgramFolder + QStringLiteral("Reports/");
    if (!objectSelected)
        return folder + QStringLiteral("empty.html");
    const QString user = folder + QStringLiteral("detail_user.html");
    // Looked up on each call, so a user template added while the program runs is used for the next
    // page. A folder of that name does not count.
    if (QFileInfo(user).isFile())
        return user;
    return folder + QStringLiteral("detail.html");
}

// A null object selects the values of the empty page. For a real object this also replaces the
// picture copies, so the reports folder must be there first.
QString FillDetailsTemplate(const QString &templateText, const TObiektSK *object)
{
    return ReplacePlaceholders(templateText, object ? ObjectPageValues(*object) : EmptyPageValues());
}

// Reads the template before touching the reports folder, so a template that cannot be opened
// leaves the earlier page and copies alone, and html is not set.
QString BuildDetailsPage(const QString &templatePath, const QString &baseName, int objectId, QString *html,
                         QString *error)
{
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Nie można odczytać szablonu strony szczegółów: %1").arg(templatePath);
        return QString();
    }
    const QString templateText = QString::fromUtf8(file.readAll());
    file.close();

    // Must come before the filling, which already writes the picture copies into this folder.
    QDir().mkpath(gReportsFolder);
    const TObiektSK *object = gCatalogue && objectId >= 0 ? gCatalogue->Objects->FindByID(objectId) : nullptr;
    const QString page = FillDetailsTemplate(templateText, object);
    // Handed over before the write, so the caller has the page even when saving it fails.
    if (html)
        *html = page;

    // The folder and name are simply joined, so the folder text must end with a separator. Only
    // the page takes the base name; the picture copies are called img_1.jpeg and so on for
    // whichever page was built last.
    const QString output = gReportsFolder + baseName + QStringLiteral(".html");
    if (!SafeFile::WriteAll(output, page.toUtf8())) {
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku: %1").arg(output);
        return QString();
    }
    return output;
}
