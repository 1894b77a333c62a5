/*
 * Turns a QTextDocument into RTF by walking its frames from the root and appending what it meets
 * to a byte array; tables go into their cells and from there into nested tables, with depth
 * counting the levels. Fonts and colours are numbered when the walk first uses them, so the body
 * is built first and the header with their tables is put in front of it afterwards. One Writer
 * makes one file, as its font and colour lists grow with the walk.
 */
#include "reports/RtfWriter.h"

#include "reports/ReportDocument.h"
#include "reports/ReportPages.h"
#include "reports/RuledTable.h"

#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <map>

namespace {

constexpr int kTwipsPerPixel = 15; // 1440 twips per inch over 96 pixels

// An inch is 25.4 mm or 1440 twips: 20 mm give 1134 and 210 mm give 11906.
int MmToTwips(double mm)
{
    return qRound(mm * 1440 / 25.4);
}

int PxToTwips(qreal px)
{
    return qRound(px * kTwipsPerPixel);
}

class Writer {
public:
    Writer(const QTextDocument &document, const TReportPrint *print) : m_document(document), m_print(print) {}

    QByteArray Run()
    {
        QByteArray body;
        // Fills m_fonts and m_colours. A font or colour first asked for after their tables are
        // written would have a number without an entry.
        WriteFrameContent(body, m_document.rootFrame(), 0);

        QByteArray out;
        out.reserve(body.size() + 1024);
        out += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n";
        out += "{\\fonttbl";
        for (size_t i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(qulonglong(i)) + "\\fnil\\fcharset238 ";
            AppendText(out, m_fonts[i]);
            out += ";}";
        }
        // The lone semicolon is entry 0, the automatic colour, so the document's colours count
        // from 1.
        out += "}\n{\\colortbl;";
        for (const QColor &colour : m_colours)
            out += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green())
                   + "\\blue" + QByteArray::number(colour.blue()) + ";";
        out += "}\n";
        WritePage(out);
        out += body;
        out += "}\n";
        return out;
    }

private:
    void WritePage(QByteArray &out) const
    {
        TReportPrint fallback;
        const TReportPrint &print = m_print ? *m_print : fallback;
        const QSizeF paper = print.PaperMm();
        out += "\\paperw" + QByteArray::number(MmToTwips(paper.width())) + "\\paperh"
               + QByteArray::number(MmToTwips(paper.height())) + "\\margl" + QByteArray::number(MmToTwips(print.MarginL))
               + "\\margr" + QByteArray::number(MmToTwips(print.MarginR)) + "\\margt"
               + QByteArray::number(MmToTwips(print.MarginT)) + "\\margb" + QByteArray::number(MmToTwips(print.MarginB));
        // The word marks the orientation; the width and height above are written as PaperMm gives
        // them and are not swapped here.
        if (print.Printer() && print.Printer()->pageLayout().orientation() == QPageLayout::Landscape)
            out += "\\landscape";
        out += "\n";
    }

    static QString Family(const QTextCharFormat &format)
    {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            return families.first();
        return QStringLiteral("Tahoma");
    }

    int FontIndex(const QString &family)
    {
        const auto found = m_fontIndex.find(family);
        if (found != m_fontIndex.end())
            return found->second;
        m_fonts.push_back(family);
        return m_fontIndex[family] = int(m_fonts.size()) - 1;
    }

    int ColourIndex(const QColor &colour)
    {
        // rgb() leaves out the alpha, which an RTF colour cannot hold, so two colours that differ
        // in alpha alone share an entry.
        const QRgb key = colour.rgb();
        const auto found = m_colourIndex.find(key);
        if (found != m_colourIndex.end())
            return found->second;
        m_colours.push_back(colour);
        return m_colourIndex[key] = int(m_colours.size()); // 0 is the automatic colour
    }

    // Escapes a text so that no character of it can act as RTF. The blank after \tab and \line
    // ends the control word and is not printed; other characters below 0x20 are dropped.
    static void AppendText(QByteArray &out, const QString &text)
    {
        for (const QChar ch : text) {
            const ushort code = ch.unicode();
            if (code == '\\' || code == '{' || code == '}') {
                out += '\\';
                out += char(code);
            } else if (code == '\t') {
                out += "\\tab ";
            } else if (code == QChar::LineSeparator || code == '\n') {
                out += "\\line ";
            } else if (code >= 0x20 && code < 0x7F) {
                out += char(code);
            } else if (code < 0x20) {
                continue;
            } else {
                out += "\\u" + QByteArray::number(int(short(code))) + '?';
            }
        }
    }

    void AppendRunFormat(QByteArray &out, const QTextCharFormat &format)
    {
        out += "\\f" + QByteArray::number(FontIndex(Family(format)));
        // A format sized in pixels, or with no size, reports 0 points and gets 10.
        const qreal points = format.fontPointSize() > 0 ? format.fontPointSize() : 10;
        out += "\\fs" + QByteArray::number(qRound(points * 2));
        if (format.fontWeight() >= QFont::Bold)
            out += "\\b";
        if (format.fontItalic())
            out += "\\i";
        if (format.fontUnderline())
            out += "\\ul";
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            out += "\\cf" + QByteArray::number(ColourIndex(format.foreground().color()));
        // Ends the last control word; without it a text starting with 7 after \fs20 would be read
        // as \fs207.
        out += ' ';
    }

    void AppendParagraphFormat(QByteArray &out, const QTextBlockFormat &format) const
    {
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            out += "\\qc";
        else if (alignment & Qt::AlignRight)
            out += "\\qr";
        else if (alignment & Qt::AlignJustify)
            out += "\\qj";
        else
            out += "\\ql";
        if (format.topMargin() > 0)
            out += "\\sb" + QByteArray::number(PxToTwips(format.topMargin()));
        if (format.bottomMargin() > 0)
            out += "\\sa" + QByteArray::number(PxToTwips(format.bottomMargin()));
        if (format.leftMargin() > 0)
            out += "\\li" + QByteArray::number(PxToTwips(format.leftMargin()));
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\pagebb";
        if (format.nonBreakableLines())
            out += "\\keepn";
    }

    // The image format names its JPEG, which the document keeps as a resource; those bytes are
    // embedded as they are, with no new encoding. An image whose resource is missing or empty
    // writes nothing.
    void AppendPicture(QByteArray &out, const QTextImageFormat &image)
    {
        const QByteArray jpeg =
            m_document.resource(QTextDocument::UserResource, QUrl(image.property(ReportProperty::JpegName).toString()))
                .toByteArray();
        if (jpeg.isEmpty())
            return;
        // The shown size, from the format: a width of 200 pixels gives \picw200 and \picwgoal3000.
        const int width = qRound(image.width());
        const int height = qRound(image.height());
        out += "{\\pict\\jpegblip\\picw" + QByteArray::number(width) + "\\pich" + QByteArray::number(height)
               + "\\picwgoal" + QByteArray::number(PxToTwips(width)) + "\\pichgoal"
               + QByteArray::number(PxToTwips(height)) + "\n";
        const QByteArray hex = jpeg.toHex();
        // 128 digits, 64 bytes, to a line; RTF readers skip line breaks in picture data, and mid()
        // shortens the last piece by itself.
        for (qsizetype at = 0; at < hex.size(); at += 128) {
            out += hex.mid(at, 128);
            out += '\n';
        }
        out += "}";
    }

    // One paragraph; inside a table it ends with the cell mark instead of \par when it is the
    // cell's last one.
    void WriteBlock(QByteArray &out, const QTextBlock &block, int depth, const char *ending)
    {
        // Drops the settings left by the paragraph before, so each one has to state its own in
        // full.
        out += "\\pard\\plain";
        if (depth > 0)
            out += "\\intbl\\itap" + QByteArray::number(depth);
        AppendParagraphFormat(out, block.blockFormat());
        // Stands outside the braces of the runs, so it also holds for the paragraph mark and an
        // empty paragraph keeps the height of its font.
        AppendRunFormat(out, block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                AppendPicture(out, format.toImageFormat());
                continue;
            }
            out += '{';
            AppendRunFormat(out, format);
            AppendText(out, fragment.text());
            out += '}';
        }
        out += ending;
        out += '\n';
    }

    void WriteFrameContent(QByteArray &out, QTextFrame *frame, int depth)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    WriteTable(out, table, depth + 1);
            } else if (IsRuledSlice(it.currentBlock())) {
                // a table cut into page slices is one table here, where the word processor pages it
                const QTextCharFormat slice = it.currentBlock().begin().fragment().charFormat();
                // The slice at row 0, offset 0 writes the whole table; the later ones start
                // further down and are passed over, or the rows would come out again for each
                // page.
                const TRuledSlice part = RuledSliceOf(slice);
                if (part.FirstRow == 0 && part.FirstOffset == 0)
                    if (const auto table = RuledTableOf(m_document, slice))
                        WriteRuledTable(out, *table);
            } else if (it.currentBlock().isValid()
                       && !it.currentBlock().blockFormat().boolProperty(ReportProperty::TableJoint)) {
                WriteBlock(out, it.currentBlock(), depth, "\\par");
            }
        }
    }

    // Looks at the first fragment alone, since a slice is the only text in its paragraph. The
    // atEnd test keeps an empty paragraph from being asked for a fragment.
    static bool IsRuledSlice(const QTextBlock &block)
    {
        return block.isValid() && !block.begin().atEnd()
               && block.begin().fragment().charFormat().objectType() == kRuledSliceObject;
    }

    // Writes a ruled table's font, already scaled to fit. A size of 9.45 points becomes 18 half
    // points, not 19; the added 0.001 keeps a product like 13.9999999 at 14.
    void AppendFont(QByteArray &out, const QFont &font)
    {
        out += "\\f" + QByteArray::number(FontIndex(font.family().isEmpty() ? QStringLiteral("Tahoma") : font.family()));
        // half points, down: never larger than the width was measured for
        out += "\\fs" + QByteArray::number(std::max(2, int(std::floor(font.pointSizeF() * 2 + 0.001))));
        if (font.bold())
            out += "\\b";
        out += ' ';
    }

    // The rows of a list or statistics table with its fitted widths; the cells that draw no
    // border of their own get none here either.
    void WriteRuledTable(QByteArray &out, const TRuledTable &table)
    {
        const QByteArray border = "\\brdrs\\brdrw" + QByteArray::number(kTwipsPerPixel) + "\\brdrcf"
                                  + QByteArray::number(ColourIndex(Qt::black));
        const QByteArray padding = QByteArray::number(PxToTwips(TRuledTable::kPadding));
        for (int row = 0; row < table.RowCount(); ++row) {
            out += "\\trowd\\trgaph" + padding + "\\trpaddl" + padding + "\\trpaddr" + padding
                   + "\\trpaddfl3\\trpaddfr3";
            // \cellx wants the right edge of the cell, not its width: columns of 100 and 60 pixels
            // give 1500 and 2400.
            int right = 0;
            for (int column = 0; column < table.ColumnCount(); ++column) {
                if (!table.Borderless(row, column))
                    out += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
                out += "\\clvertalt";
                right += PxToTwips(table.Widths[size_t(column)]);
                out += "\\cellx" + QByteArray::number(right);
            }
            out += '\n';
            for (int column = 0; column < table.ColumnCount(); ++column) {
                out += "\\pard\\plain\\intbl";
                const Qt::Alignment alignment = table.CellAlignment(row, column);
                out += alignment & Qt::AlignHCenter ? "\\qc" : (alignment & Qt::AlignRight ? "\\qr" : "\\ql");
                // The row's extra space is given to the paragraph of each cell, which moves the
                // texts down within the borders.
                if (table.SpaceBefore(row) > 0)
                    out += "\\sb" + QByteArray::number(PxToTwips(table.SpaceBefore(row)));
                out += '{';
                AppendFont(out, table.CellFont(row, column));
                AppendText(out, table.Cell(row, column));
                out += "}\\cell\n";
            }
            out += "\\row\n";
        }
    }

    void WriteRowDefinition(QByteArray &out, QTextTable *table, int row)
    {
        const QTextTableFormat format = table->format();
        const QList<QTextLength> widths = format.columnWidthConstraints();
        // The padding is a setting of the row here, so the first cell speaks for the others;
        // without a padding of its own the table's counts.
        QTextTableCell first = table->cellAt(row, 0);
        const QTextTableCellFormat firstFormat = first.format().toTableCellFormat();
        const int padding = PxToTwips(firstFormat.hasProperty(QTextFormat::TableCellLeftPadding)
                                          ? firstFormat.leftPadding()
                                          : format.cellPadding());
        out += "\\trowd\\trgaph" + QByteArray::number(padding) + "\\trpaddl" + QByteArray::number(padding)
               + "\\trpaddr" + QByteArray::number(padding) + "\\trpaddfl3\\trpaddfr3";
        if (format.alignment() & Qt::AlignHCenter)
            out += "\\trqc";
        const bool borders = format.border() > 0;
        const QByteArray borderColour =
            borders ? "\\brdrcf" + QByteArray::number(ColourIndex(format.borderBrush().color())) : QByteArray();
        int right = 0;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (borders) {
                const QByteArray border = "\\brdrs\\brdrw" + QByteArray::number(PxToTwips(format.border())) + borderColour;
                out += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
            }
            const auto vertical = cell.format().verticalAlignment();
            out += vertical == QTextCharFormat::AlignMiddle   ? "\\clvertalc"
                   : vertical == QTextCharFormat::AlignBottom ? "\\clvertalb"
                                                              : "\\clvertalt";
            // The number of a fixed length in pixels; a column past the end of the list counts
            // 100.
            const qreal width = column < widths.size() ? widths[column].rawValue() : 100;
            right += PxToTwips(width);
            out += "\\cellx" + QByteArray::number(right);
        }
        out += '\n';
    }

    // An outer row has its definition before its cells, a nested one after them in a
    // \nesttableprops group, as RTF requires. The \nonesttables part gives readers that know no
    // nesting a paragraph end instead.
    void WriteTable(QByteArray &out, QTextTable *table, int depth)
    {
        for (int row = 0; row < table->rows(); ++row) {
            if (depth == 1)
                WriteRowDefinition(out, table, row);
            for (int column = 0; column < table->columns(); ++column)
                WriteCell(out, table->cellAt(row, column), depth);
            if (depth == 1) {
                out += "\\row\n";
            } else {
                out += "{\\*\\nesttableprops";
                WriteRowDefinition(out, table, row);
                out += "\\nestrow}{\\nonesttables\\par}\n";
            }
        }
    }

    void WriteCell(QByteArray &out, const QTextTableCell &cell, int depth)
    {
        const char *cellEnd = depth == 1 ? "\\cell" : "\\nestcell";
        // the items of the cell: paragraphs and nested tables in order
        std::vector<QTextFrame::iterator> items;
        // Collected first, because a paragraph's ending depends on whether it is the last item,
        // and a nested table needs a look one item ahead.
        for (auto it = cell.begin(); !it.atEnd(); ++it)
            items.push_back(it);
        bool ended = false;
        for (size_t i = 0; i < items.size(); ++i) {
            const bool last = i + 1 == items.size();
            if (QTextFrame *child = items[i].currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    WriteTable(out, table, depth + 1);
                continue;
            }
            const QTextBlock block = items[i].currentBlock();
            // the empty paragraph Qt keeps in front of a nested table carries nothing
            if (!last && block.length() <= 1 && items[i + 1].currentFrame())
                continue;
            WriteBlock(out, block, depth, last ? cellEnd : "\\par");
            ended = ended || last;
        }
        // A cell with no items, or with a table as its last one, still needs its mark; otherwise
        // the next cell's text would run into it.
        if (!ended)
            out += "\\pard\\plain\\intbl\\itap" + QByteArray::number(depth) + QByteArray(cellEnd) + "\n";
    }

    const QTextDocument &m_document;
    const TReportPrint *m_print;
    // A font's place in the list is its number after \f; the map finds it again by name.
    std::vector<QString> m_fonts;
    std::map<QString, int> m_fontIndex;
    // Numbered from 1: the place in the list plus one.
    std::vector<QColor> m_colours;
    std::map<QRgb, int> m_colourIndex;
};

} // namespace

QByteArray RtfWriter::Write(const QTextDocument &document, const TReportPrint *print)
{
    return Writer(document, print).Run();
}
