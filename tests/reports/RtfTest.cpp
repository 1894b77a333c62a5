// The RTF writer read back by LibreOffice: text, tables (the nested one too), pictures and pages
// survive; ".doc" is the same bytes.
#include "ReportFixture.h"
#include "reports/RtfWriter.h"
#include "support/RecordingShell.h"

#include <QFile>
#include <QTextDocumentFragment>

namespace {

// Each conversion is a separate headless soffice run that must finish before its result is looked
// up. A result is named after its source without the suffix, so raport.rtf and raport.doc both
// give out/raport.txt, and one must be read before the other is converted.
class Office {
public:
    // The profile lies in the test's temporary folder, so a run neither uses nor changes the
    // settings of the user's own LibreOffice.
    explicit Office(const QString &folder) : m_profile(folder + QStringLiteral("profil")) {}

    // The converted file's path, or "" when soffice failed.
    QString Convert(const QString &file, const QString &format, const QString &extension)
    {
        const QString out = QFileInfo(file).absolutePath() + QStringLiteral("/out");
        QDir().mkpath(out);
        QProcess process;
        process.start(QStringLiteral("soffice"),
                      {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                       QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile).toString(),
                       QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), out, file});
        if (!process.waitForFinished(180000) || process.exitCode() != 0)
            return QString();
        // Only the last suffix is cut: "raport.rtf" gives "raport", then ".odt" is added. The
        // suffix is passed apart from the format because a format may also name a filter, as
        // "txt:Text (encoded):UTF8" does.
        const QString converted = out + QLatin1Char('/') + QFileInfo(file).fileName().section(QLatin1Char('.'), 0, -2)
                                  + QLatin1Char('.') + extension;
        // An exit code of 0 alone does not prove that a file was written, so the file itself is
        // looked for.
        return QFile::exists(converted) ? converted : QString();
    }

private:
    QString m_profile;
};

// Gives an empty text for a file that can't be opened. The "" of a failed Convert ends the same
// way, so a caller needs just one check for emptiness.
QString ReadUtf8(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class RtfTest : public ReportTest {
protected:
    // Three objects on their own pages in bordered tables, pictures left of the values (the
    // nested table), followed by a two-column report.
    void BuildFixture()
    {
        const char *names[] = {"Zażółć gęślą jaźń", "Dukat koronny", "Talar"};
        for (int k = 0; k < 3; ++k) {
            TObiektSK *object = AddObject(QString::fromUtf8(names[k]));
            object->SetValue(Kraj, QStringLiteral("Kraj%1").arg(k + 1), true, 0);
            // Braces and the backslash are RTF's own syntax, so this value breaks the file if the
            // writer leaves them unescaped.
            object->SetValue(Uwagi, QStringLiteral("klamry {a} i \\ ukośnik"), true, 0);
        }
        // The literal ids rely on the fresh catalogue numbering the three objects from 100001 in
        // the order they were added. The third gets no picture, which covers the layout without a
        // nested table.
        AddPicture(gCatalogue->Objects->FindByID(100001), QStringLiteral("czerwony.png"), 200, 100, Qt::red);
        AddPicture(gCatalogue->Objects->FindByID(100002), QStringLiteral("niebieski.png"), 100, 200, Qt::blue);

        // A second builder keeps the two-column report in a document of its own until it is copied
        // behind the main one. It must live until insertFragment below has run.
        TFormCreateWydruk columns;
        RaportStatystyka twoColumns = Request({Kraj, Uwagi});
        twoColumns.TwoColumns = true;
        TObStat last;
        last.AddID(100003);
        columns.BuildDetailReport(nullptr, twoColumns, {{QString(), &last}}, false);

        RaportStatystyka request = Request({Kraj, Uwagi});
        request.MainPictureLayout = 1;
        request.TableBorders = true;
        request.PagePerObject = true;
        Build(request, {100001, 100002, 100003});
        QTextCursor end(&Document());
        end.movePosition(QTextCursor::End);
        end.insertFragment(QTextDocumentFragment(columns.RichViewEdit1.get()));
    }
};

TEST_F(RtfTest, TheWriterEscapesTextAndDescribesThePage)
{
    BuildFixture();
    const QByteArray rtf = RtfWriter::Write(Document(), &Builder().RVPrint1);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250\\deff0"));
    EXPECT_TRUE(rtf.contains("\\fcharset238 Tahoma;"));
    // Sizes are in twips, 1440 to the inch: A4's 210 x 297 mm gives 11906 x 16838, and the
    // fixture's margins of 15 and 20 mm give 850 and 1134.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl850\\margr850\\margt1134\\margb1134"));
    EXPECT_TRUE(rtf.contains("klamry \\{a\\} i \\\\ uko\\u347?nik"));
    EXPECT_TRUE(rtf.contains("Za\\u380?\\u243?\\u322?\\u263? g\\u281?\\u347?l\\u261? ja\\u378?\\u324?"));
    // From here on each mark answers an option or content of the fixture: a page per object, the
    // values nested beside the pictures, the borders, the pictures.
    EXPECT_TRUE(rtf.contains("\\pagebb"));
    EXPECT_TRUE(rtf.contains("\\itap2"));
    EXPECT_TRUE(rtf.contains("\\nestrow"));
    EXPECT_TRUE(rtf.contains("\\clbrdrt\\brdrs"));
    EXPECT_TRUE(rtf.contains("{\\pict\\jpegblip"));
    // The cast matters where char is signed: a byte 0xC5 would count as -59 and pass.
    for (const char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "RTF is 7-bit";
}

TEST_F(RtfTest, LibreOfficeReadsTheRtfAndTheDocBack)
{
    REQUIRE_TOOL("soffice");
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("python3");
    BuildFixture();
    TfrmPreview &preview = *Builder().Preview();
    preview.SourceDocument = Builder().RichViewEdit1.get();
    preview.AttachPrint(&Builder().RVPrint1);
    RecordingShell shell;
    QStringList files;
    for (const char *name : {"raport.rtf", "raport.doc"}) {
        const QString path = Folder() + QString::fromUtf8(name);
        // The lambda holds path by reference, so the click has to come within the same pass of the
        // loop. TearDown puts the former dialog back.
        TfrmPreview::SaveDialog1 = [&](QWidget *) { return path; };
        preview.Button7Click();
        files << path;
    }
    ASSERT_EQ(shell.opened(), files);
    QFile rtfFile(files[0]), docFile(files[1]);
    ASSERT_TRUE(rtfFile.open(QIODevice::ReadOnly) && docFile.open(QIODevice::ReadOnly));
    const QByteArray rtf = rtfFile.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(rtf, docFile.readAll());

    Office office(Folder());
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString text = ReadUtf8(office.Convert(file, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
        ASSERT_FALSE(text.isEmpty());
        for (const QString &expected : {QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("Dukat koronny"),
                                        QStringLiteral("Talar"), QStringLiteral("Kraj:"), QStringLiteral("Uwagi:"),
                                        QStringLiteral("Kraj2"), QStringLiteral("klamry {a} i \\ ukośnik")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }

    const QString odt = office.Convert(files[0], QStringLiteral("odt"), QStringLiteral("odt"));
    ASSERT_FALSE(odt.isEmpty());
    // tables at the top, tables inside a table's cell, pictures
    const char *outline = R"(import sys, zipfile, xml.etree.ElementTree as ET
T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'
D = '{urn:oasis:names:tc:opendocument:xmlns:drawing:1.0}'
root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))
count = {'top': 0, 'nested': 0, 'images': 0}
def walk(e, depth):
    for c in e:
        if c.tag == T + 'table':
            count['top' if depth == 0 else 'nested'] += 1
            walk(c, depth + 1)
        else:
            if c.tag == D + 'image':
                count['images'] += 1
            walk(c, depth)
walk(root, 0)
print('top=%(top)d nested=%(nested)d images=%(images)d' % count))";
    // The depth grows only inside a table, so other elements between don't matter. The top count
    // is 2 + 1 + 1. If the script fails, Run returns an empty text and the comparison fails too.
    const QString content =
        ReportFiles::Run(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(outline), odt}).trimmed();
    // per object with pictures: the pictures' table with the values nested in it; the object
    // without pictures and the two-column report: a table each
    EXPECT_EQ(content, QStringLiteral("top=4 nested=2 images=2"));

    const QString pdf = office.Convert(files[0], QStringLiteral("pdf"), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    // Three objects on their own pages need at least three; the exact number is left to
    // LibreOffice's layout. PdfPages returns -1 when pdfinfo fails, which fails here as well.
    EXPECT_GE(ReportFiles::PdfPages(pdf), 3);
}
