/*
 * Supplies what a report document is written with: numbered text and paragraph styles, a measuring
 * device of fixed resolution, and a cursor that appends paragraphs, tables and pictures at the end
 * of a document or inside one table cell. The formats carry their style number as a property, so
 * it can be read back from the finished document. The cursor tracks in m_fresh whether its current
 * paragraph is still unused, which decides between reformatting that paragraph and starting a new
 * one. PrepareReportDocument gives a document the shared device and the ruled tables.
 */
#include "reports/ReportDocument.h"

#include "reports/RuledTable.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace {

// An invalid colour, the default, leaves the foreground unset instead of forcing black.
QTextCharFormat TextFormat(int number, const QString &family, qreal points, bool bold, bool italic, bool underline,
                           const QColor &colour = QColor(), bool anchor = false)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    if (colour.isValid())
        format.setForeground(colour);
    if (anchor)
        format.setAnchor(true);
    format.setProperty(ReportProperty::TextStyle, number);
    return format;
}

QTextBlockFormat ParaFormat(int number, Qt::Alignment alignment = Qt::AlignLeft, qreal before = 0, qreal after = 0,
                            qreal leftIndent = 0)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    format.setTopMargin(before);
    format.setBottomMargin(after);
    format.setLeftMargin(leftIndent);
    format.setProperty(ReportProperty::ParaStyle, number);
    return format;
}

// The prefix keeps the JPEG bytes apart from the decoded image stored under the plain name: "pic1"
// becomes "jpeg:pic1".
QString JpegResourceName(const QString &resourceName)
{
    return QStringLiteral("jpeg:") + resourceName;
}

} // namespace

QPaintDevice *ReportLayoutDevice()
{
    // The single pixel is never drawn for its content; only the resolution counts, so that text
    // measures the same whatever the screen. Being static, it outlives the documents that keep the
    // pointer during the run.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Qt wants dots per metre, and an inch is 0.0254 m: 96 dots per inch, for example, would
        // give 3779.5, rounded to 3780.
        const int dotsPerMeter = qRound(kReportDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

void PrepareReportDocument(QTextDocument &document)
{
    document.setDocumentMargin(0);
    document.setUndoRedoEnabled(false);
    // Point sizes become pixels by this device's resolution; without it the layout would follow
    // the screen's.
    document.documentLayout()->setPaintDevice(ReportLayoutDevice());
    RegisterRuledTables(document);
}

int MmToReportPx(double mm)
{
    // At 96 dots per inch, for example, 10 mm would be 37.8 and round to 38.
    return qRound(mm * kReportDpi / 25.4);
}

// Styles are looked up by position, so the number given to each format has to equal its place in
// the list. An entry inserted in the middle would shift all later ones; new styles belong at the
// end.
TReportStyles::TReportStyles()
{
    const QString tahoma = QStringLiteral("Tahoma");
    const QString arial = QStringLiteral("Arial");
    const QColor green(0, 128, 0);
    TextStyles = {
        {QStringLiteral("Normal text"), TextFormat(0, tahoma, 10, false, false, false)},
        {QStringLiteral("Nazwa"), TextFormat(1, tahoma, 10, true, false, false)},
        {QStringLiteral("naglowek"), TextFormat(2, tahoma, 11, true, false, true)},
        {QStringLiteral("stopka"), TextFormat(3, tahoma, 8, false, false, false)},
        {QStringLiteral("naglowek_bold"), TextFormat(4, tahoma, 11, true, false, false)},
        {QStringLiteral("Heading"), TextFormat(5, arial, 10, true, false, false, QColor(0, 0, 255))},
        {QStringLiteral("Subheading"), TextFormat(6, arial, 10, true, false, false, QColor(0, 0, 128))},
        {QStringLiteral("Keywords"), TextFormat(7, arial, 10, false, true, false, QColor(128, 0, 0))},
        {QStringLiteral("Jump 1"), TextFormat(8, arial, 10, false, false, true, green, true)},
        {QStringLiteral("Jump 2"), TextFormat(9, arial, 10, false, false, true, green, true)},
        {QStringLiteral("NormalBold"), TextFormat(10, tahoma, 10, true, false, false)},
        {QStringLiteral("RaportTwoColLabel"), TextFormat(11, tahoma, 9, true, false, false)},
        {QStringLiteral("RaportTwoColValue"), TextFormat(12, tahoma, 9, false, false, false)},
    };
    // Made ahead of the list because ParaFormat has no parameter for non-breakable lines; 12 is
    // its place there.
    QTextBlockFormat keptWithNext = ParaFormat(12, Qt::AlignLeft, 7, 5);
    keptWithNext.setNonBreakableLines(true);
    ParaStyles = {
        {QStringLiteral("Paragraph Style"), ParaFormat(0)},
        {QStringLiteral("Centered"), ParaFormat(1, Qt::AlignHCenter)},
        {QStringLiteral("Left"), ParaFormat(2, Qt::AlignLeft, 4)},
        {QStringLiteral("Right"), ParaFormat(3, Qt::AlignRight, 4)},
        {QStringLiteral("Srodek"), ParaFormat(4, Qt::AlignJustify, 10, 0, 10)},
        {QStringLiteral("Stopka"), ParaFormat(5, Qt::AlignLeft, 20)},
        {QStringLiteral("LEFT_NAGLOWEK"), ParaFormat(6, Qt::AlignLeft, 10, 3)},
        {QStringLiteral("LEFT BEZ OBNIZENIA"), ParaFormat(7)},
        {QStringLiteral("RIGHT_BEZOBNIZENIA"), ParaFormat(8, Qt::AlignRight)},
        {QStringLiteral("LEFT_OBNIZENIE_TYTUL"), ParaFormat(9, Qt::AlignLeft, 20, 10)},
        {QStringLiteral("LEFT_PRZESUNIECIE"), ParaFormat(10, Qt::AlignLeft, 0, 0, 50)},
        {QStringLiteral("LEFT_SHOW_ATR_MEMO"), ParaFormat(11, Qt::AlignLeft, 3, 3, 25)},
        {QStringLiteral("LEFT_SHOW_ATR_NAME"), keptWithNext},
        {QStringLiteral("TableLeft"), ParaFormat(13)},
        {QStringLiteral("TableRight"), ParaFormat(14, Qt::AlignRight)},
    };
}

// A number outside the table falls back to entry 0: with the 13 entries above, both -1 and 13 give
// "Normal text".
QTextCharFormat TReportStyles::Text(int number) const
{
    return number >= 0 && size_t(number) < TextStyles.size() ? TextStyles[size_t(number)].Format : TextStyles[0].Format;
}

// Has the same fallback as Text. AddTable therefore gets the alignment of style 0 for a negative
// number, whereas OpenParagraph catches negatives before coming here.
QTextBlockFormat TReportStyles::Para(int number) const
{
    return number >= 0 && size_t(number) < ParaStyles.size() ? ParaStyles[size_t(number)].Format : ParaStyles[0].Format;
}

QFont TReportStyles::Font(int number) const
{
    // Tying the font to the layout device makes widths measured with it agree with the document's
    // layout.
    return QFont(Text(number).font(), ReportLayoutDevice());
}

TReportCursor::TReportCursor(QTextDocument &document, const TReportStyles &styles)
    : m_document(&document), m_styles(styles), m_cursor(&document)
{
    m_cursor.movePosition(QTextCursor::End);
    // An empty document already holds one empty paragraph; counting it as fresh lets the first
    // text use it, so no blank line stands on top.
    m_fresh = document.isEmpty();
}

TReportCursor::TReportCursor(QTextTable *table, int row, int column, const TReportStyles &styles)
    : m_document(table->document()), m_styles(styles), m_table(table), m_row(row), m_column(column),
      m_cursor(table->cellAt(row, column).lastCursorPosition())
{
    // First and last position coincide only in an empty cell, whose initial paragraph can then be
    // reused in the same way.
    m_fresh = table->cellAt(row, column).firstCursorPosition() == m_cursor;
}

// Readies the paragraph that the next content goes into. A negative paraNo means carrying on in
// the current one, in which case the block format and the page break are not applied.
void TReportCursor::OpenParagraph(int paraNo, const QTextCharFormat &format, bool pageBreakBefore)
{
    if (paraNo < 0) {
        m_fresh = false;
        return;
    }
    QTextBlockFormat paragraph = m_styles.Para(paraNo);
    if (pageBreakBefore)
        paragraph.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // A fresh paragraph exists already and only takes the format; inserting another would leave an
    // empty line above. Two AddNL calls on an empty document thus make two paragraphs, not three.
    if (m_fresh)
        m_cursor.setBlockFormat(paragraph);
    else
        m_cursor.insertBlock(paragraph);
    // A paragraph without text takes its height from this format, which is what AddEmptyLine
    // depends on.
    m_cursor.setBlockCharFormat(format);
    m_fresh = false;
}

void TReportCursor::AddNL(const QString &text, int textStyle, int paraNo, bool pageBreakBefore)
{
    const QTextCharFormat format = m_styles.Text(textStyle);
    OpenParagraph(paraNo, format, pageBreakBefore);
    m_cursor.insertText(text, format);
}

// On a fresh paragraph this adds no new one but marks it as used, so the next AddNL starts below
// it. With a negative paraNo no line is added.
void TReportCursor::AddEmptyLine(int textStyle, int paraNo)
{
    OpenParagraph(paraNo, m_styles.Text(textStyle));
}

QTextTable *TReportCursor::AddTable(int rows, int columns, QTextTableFormat format, const QString &itemName, int paraNo)
{
    format.setProperty(ReportProperty::ItemName, itemName);
    format.setProperty(ReportProperty::ParaStyle, paraNo);
    // Of the paragraph style only the alignment acts on the table; its margins do not, though the
    // number is stored above.
    format.setAlignment(m_styles.Para(paraNo).alignment());
    QTextTable *table = m_cursor.insertTable(rows, columns, format);
    // the cursor stays behind the table, in the paragraph that always follows one
    if (m_table)
        m_cursor = m_table->cellAt(m_row, m_column).lastCursorPosition();
    else
        m_cursor.movePosition(QTextCursor::End);
    // The paragraph behind the table is still unused, so the next AddNL takes it over instead of
    // leaving a gap.
    m_fresh = true;
    return table;
}

void TReportCursor::AddPicture(const TReportPicture &picture, const QString &resourceName, int paraNo)
{
    // A null picture leaves the document untouched, without even an empty paragraph.
    if (picture.IsNull())
        return;
    // The decoded image serves the layout, the JPEG bytes serve ReportPictureJpeg. Names have to
    // be unique within a document, as a second picture under the same name replaces the first
    // one's resources.
    m_document->addResource(QTextDocument::ImageResource, QUrl(resourceName), picture.Image);
    m_document->addResource(QTextDocument::UserResource, QUrl(JpegResourceName(resourceName)), picture.Jpeg);
    OpenParagraph(paraNo, m_styles.Text(0));
    QTextImageFormat format;
    format.setName(resourceName);
    format.setWidth(picture.Image.width());
    format.setHeight(picture.Image.height());
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    format.setProperty(ReportProperty::JpegName, JpegResourceName(resourceName));
    m_cursor.insertImage(format);
}

// Shrinks the cursor's current paragraph to a line one unit high, so that it takes up almost no
// space behind a table. It belongs directly after AddTable, because it reformats that paragraph
// whatever it holds.
void TReportCursor::MarkTableJoint()
{
    QTextBlockFormat joint;
    joint.setLineHeight(1, QTextBlockFormat::FixedHeight);
    joint.setProperty(ReportProperty::TableJoint, true);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    m_cursor.setBlockFormat(joint);
    m_cursor.setBlockCharFormat(tiny);
    // Since the paragraph counts as unused, an AddNL that follows would take it over and replace
    // the joint's format and mark.
    m_fresh = true;
}

// Takes the plain name given to AddPicture and adds the prefix itself.
QByteArray ReportPictureJpeg(const QTextDocument &document, const QString &resourceName)
{
    return document.resource(QTextDocument::UserResource, QUrl(JpegResourceName(resourceName))).toByteArray();
}
