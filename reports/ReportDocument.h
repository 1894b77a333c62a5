#pragma once
// The report document: laid out in 96-dpi pixels whatever the screen or the printer, with the
// builder's text and paragraph styles, and a cursor that adds paragraphs, tables and pictures
// the way the report builders think of them.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFormat>

#include <vector>

class QPaintDevice;
class QTextDocument;
class QTextTable;
class QTextTableFormat;

// Report sizes are pixels at 96 per inch.
constexpr int kReportDpi = 96;
// The paint device every report document is laid out on, so widths and page breaks agree in
// preview, print and PDF.
QPaintDevice *ReportLayoutDevice();
// A new report document on that device, with no margin of its own.
void PrepareReportDocument(QTextDocument &document);
// Millimetres to report pixels, rounded.
int MmToReportPx(double mm);

// Properties the builder leaves on the document for its readers (tests, the RTF writer).
namespace ReportProperty {
constexpr int ItemName = QTextFormat::UserProperty + 1;   // tables: "tabZdj", "tabAtr", "ss", "podtabela"
constexpr int TextStyle = QTextFormat::UserProperty + 2;  // char formats: number of the text style
constexpr int ParaStyle = QTextFormat::UserProperty + 3;  // block formats: number of the paragraph style
constexpr int JpegName = QTextFormat::UserProperty + 4;   // pictures: resource holding the JPEG bytes
constexpr int TableJoint = QTextFormat::UserProperty + 5; // block formats: the paragraph joining two tables of one
} // namespace ReportProperty

struct TReportTextStyle {
    QString Name;
    QTextCharFormat Format;
};

struct TReportParaStyle {
    QString Name;
    QTextBlockFormat Format;
};

// The style sheet: text styles 0 to 12 and paragraph styles 0 to 14 by number.
class TReportStyles {
public:
    TReportStyles();
    std::vector<TReportTextStyle> TextStyles;
    std::vector<TReportParaStyle> ParaStyles;

    QTextCharFormat Text(int number) const;
    QTextBlockFormat Para(int number) const;
    // The style's font sized for the 96-dpi layout.
    QFont Font(int number) const;
};

// A picture ready for the document: its JPEG bytes and their decoded image.
struct TReportPicture {
    QByteArray Jpeg;
    QImage Image;
    bool IsNull() const { return Image.isNull(); }
};

// Appends to the end of the document or of one table cell. Paragraph number -1 continues the
// open paragraph; the first item of a cell, or after a table, goes into the paragraph that is
// already there.
class TReportCursor {
public:
    TReportCursor(QTextDocument &document, const TReportStyles &styles);
    TReportCursor(QTextTable *table, int row, int column, const TReportStyles &styles);

    void AddNL(const QString &text, int textStyle, int paraNo, bool pageBreakBefore = false);
    // An empty paragraph in the given styles (its height follows the text style).
    void AddEmptyLine(int textStyle, int paraNo);
    // A table appended as an item in the given paragraph style, named for its readers.
    QTextTable *AddTable(int rows, int columns, QTextTableFormat format, const QString &itemName, int paraNo);
    // A picture under its own resource name (the document caches images by name).
    void AddPicture(const TReportPicture &picture, const QString &resourceName, int paraNo);
    // The untouched paragraph at the end (behind a table) made a joint: a pixel high, and read
    // as no paragraph at all by the exports, so that the tables on both sides read as one.
    void MarkTableJoint();
    QTextDocument *Document() const { return m_document; }

private:
    void OpenParagraph(int paraNo, const QTextCharFormat &format, bool pageBreakBefore = false);

    QTextDocument *m_document;
    const TReportStyles &m_styles;
    QTextTable *m_table = nullptr;
    int m_row = 0;
    int m_column = 0;
    QTextCursor m_cursor;
    bool m_fresh = true; // the paragraph at the end is untouched
};

// The JPEG bytes of a picture of the document, kept beside its image under "jpeg:" + name.
QByteArray ReportPictureJpeg(const QTextDocument &document, const QString &resourceName);
