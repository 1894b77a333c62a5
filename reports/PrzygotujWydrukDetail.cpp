// The detail report: per object a title, a subtitle, its main pictures beside or above the table
// of its values, its documents and the rest of its pictures.
#include "reports/PrzygotujWydruk.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTables.h"
#include "widgets/WaitCursor.h"

#include <QPrinter>
#include <QTextDocument>
#include <QTextTable>

namespace {

struct TDetailWidths {
    int Text = 0;        // W
    int Table = 0;       // T
    int PictureColumn = 0; // P
    int TwoColLabel = 0;
    int TwoColValue = 0;
    int OneColLabel = 0;
    int OneColValue = 0;
};

constexpr int kLabelWidth = 150;
// A memo longer than a page is printed whole, but only its first piece in its cell: a table is laid
// out all at once before any of its pages shows, so the rest follows the table as paragraphs of
// its own, which are laid out as their pages are wanted.
constexpr qsizetype kLongMemo = kShownTextLimit;
// The pieces of a long memo: each laid out in a few milliseconds; the first, in its cell, smaller.
constexpr qsizetype kMemoPiece = 4000;
constexpr qsizetype kMemoInCell = 1000;
// From a cell's edge to its text: the cell's padding and border.
constexpr int kValueInset = 3;
constexpr int kListPictureCell = 200;
constexpr int kListPictureWidth = 150;
constexpr int kListPicturesPerRow = 3;

bool IsZeroOrEmpty(const QString &value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("0") || trimmed == QLatin1String("0,00");
}

QTextTableFormat PlainTable(const QVector<QTextLength> &widths, int horizontalPadding)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(horizontalPadding);
    format.setColumnWidthConstraints(widths);
    return format;
}

struct TPrintedValue {
    QString Caption;
    QString Value;
    bool LongMemo = false;
};

// The end of the piece of a memo that starts at start: at most length long, after its last line
// break, else after its last blank, else never between the halves of a surrogate pair.
qsizetype MemoPieceEnd(QStringView text, qsizetype start, qsizetype length = kMemoPiece)
{
    const qsizetype limit = start + length;
    if (limit >= text.size())
        return text.size();
    for (const QChar breakAt : {QChar(QLatin1Char('\n')), QChar(QLatin1Char(' '))}) {
        const qsizetype at = text.lastIndexOf(breakAt, limit - 1);
        if (at >= start + length / 4)
            return at + 1;
    }
    return text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

// A piece of a memo as one paragraph: its own line breaks kept as breaks within it, the break it
// ends on left to the paragraph's end.
QString MemoPieceText(QStringView piece)
{
    if (piece.endsWith(QLatin1Char('\n')))
        piece.chop(1);
    QString text = piece.toString();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

void SetCellTopAligned(QTextTableCell cell)
{
    QTextCharFormat format = cell.format();
    format.setVerticalAlignment(QTextCharFormat::AlignTop);
    cell.setFormat(format);
}

} // namespace

void TFormCreateWydruk::BuildDetailReport(TObiektSK *fallback, const RaportStatystyka &request,
                                          const TReportGroupList &groups, bool singleObject)
{
    TWaitCursor wait;
    const bool twoColumns = request.TwoColumns && request.MainPictureLayout != 1;
    const bool subtitleOn = request.AutoSubtitle;
    PictureMaxHeight = request.PictureMaxHeight;

    ClearDocument();
    ApplyMargins();
    TDetailWidths widths;
    widths.Text = PrintableWidth();
    widths.Table = widths.Text * 95 / 100;
    widths.PictureColumn = Printer().pageLayout().orientation() == QPageLayout::Landscape ? 300 : 150;
    widths.TwoColLabel = int(widths.Table * 0.35 * 0.5);
    widths.TwoColValue = int(widths.Table * 0.65 * 0.5);
    widths.OneColLabel = int(widths.Table * 0.4);
    widths.OneColValue = int(widths.Table * 0.6);
    const int T = widths.Table;
    const int P = widths.PictureColumn;

    m_cursor = std::make_unique<TReportCursor>(*RichViewEdit1, RVStyle1);
    TReportCursor &out = *m_cursor;
    // one edit block: the layout follows once at the end, not after every insertion
    QTextCursor editBlock(RichViewEdit1.get());
    editBlock.beginEditBlock();
    const TObStat *row = groups.empty() ? nullptr : groups.front().Row;
    const std::vector<int> ids = row ? row->ObjectIds : std::vector<int>();
    const auto objects = IndexReportObjects(ids);
    TReportProgress progress(int(ids.size()));
    // stopped by the user: nothing half made to show
    auto abandon = [&] {
        editBlock.endEditBlock();
        m_cursor.reset();
        ClearDocument();
    };

    int n = 1;
    bool first = true;
    int done = 0;
    for (int id : ids) {
        if (!progress.Step(++done)) {
            abandon();
            return;
        }
        const auto found = objects.find(id);
        TObiektSK *object = found != objects.end() ? found->second : nullptr;
        if (!object && singleObject)
            object = fallback;
        if (!object)
            continue;
        // an object of an unknown module still prints its title, pictures, documents and the
        // request's lines
        const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(object->KOD) : nullptr;

        const int pictureTotal = int(object->Pictures.size());
        int c = 0;
        if ((request.ListPictures || request.MainPictureLayout > 0) && pictureTotal > 0) {
            c = pictureTotal;
            if (!request.ListPictures)
                c = qMin(c, request.TwoMainPictures ? 2 : 1);
        }

        // the title and every one-line place show a value's beginning, as everywhere else
        QString title = ShownText(object->GetValueText(singleObject ? 1 : request.TitleAttributeId, nullptr, 0));
        QString subtitle;
        if (subtitleOn && module) {
            for (int k = 0; k < module->AttrCount(); ++k) {
                const TOpisAtr *attribute = module->GetAttr(k);
                if (!attribute->IsSubTitle() || attribute->ID == 1 || (attribute->ID == 13 && !module->IsMarkable()))
                    continue;
                subtitle = AppendWithSeparator(subtitle, false, QStringLiteral(" | "), QString(),
                                               object->GetValueText(attribute->ID, attribute, 0).trimmed());
            }
        }
        if (request.NumberInTitle && row->IdCount() > 1)
            title = QString::number(n) + QStringLiteral(") ") + title;

        if (first)
            out.AddNL(title, 1, 2);
        else if (request.PagePerObject)
            out.AddNL(title, 1, 2, true);
        else
            out.AddNL(title, 1, 9);
        first = false;
        if (subtitleOn && !subtitle.isEmpty())
            out.AddNL(ShownText(subtitle), 0, 2);
        out.AddEmptyLine(2, 2);

        // the values to print, in order
        const int attributeCount = request.AllAttributes && module ? module->AttrCount() : request.ItemCount();
        std::vector<TPrintedValue> printed;
        for (int k = 0; k < attributeCount; ++k) {
            QString caption;
            int attributeId = 0;
            if (request.AllAttributes && module) {
                const TOpisAtr *attribute = module->GetAttr(k);
                caption = attribute->DisplayName();
                attributeId = attribute->ID;
            } else {
                const StatystykaItem &item = request.Items[size_t(k)];
                caption = item.Caption;
                attributeId = item.AttributeId;
            }
            if (attributeId == request.TitleAttributeId)
                continue;
            const TOpisAtr *attribute = module ? module->FindAttr(attributeId) : nullptr;
            if (subtitleOn && attribute && attribute->IsSubTitle())
                continue;
            const QString value = object->GetValueText(attributeId, nullptr, 0);
            if (IsZeroOrEmpty(value))
                continue;
            // a memo prints whole; any other value is one line
            if (attribute && attribute->IsMemo())
                printed.push_back({ShownText(caption), value, value.size() > kLongMemo});
            else
                printed.push_back({ShownText(caption), ShownText(value)});
        }

        const bool picturesTableOn = c > 0 && request.MainPictureLayout > 0;
        const bool twoMainAbove = request.MainPictureLayout == 2 && request.TwoMainPictures && c > 1;
        QVector<QTextLength> attributeWidths;
        if (twoColumns)
            attributeWidths = {FixedReportWidth(widths.TwoColLabel), FixedReportWidth(widths.TwoColValue), FixedReportWidth(widths.TwoColLabel),
                               FixedReportWidth(widths.TwoColValue)};
        else if (picturesTableOn && request.MainPictureLayout == 1)
            attributeWidths = {FixedReportWidth(kLabelWidth), FixedReportWidth(T - kLabelWidth - P)};
        else
            attributeWidths = {FixedReportWidth(widths.OneColLabel), FixedReportWidth(widths.OneColValue)};
        QTextTableFormat attributeFormat = PlainTable(attributeWidths, 2);
        if (request.TableBorders) {
            attributeFormat.setBorder(1);
            attributeFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            attributeFormat.setBorderBrush(QColor(192, 192, 192));
            attributeFormat.setBorderCollapse(true);
        }

        // the tables as items
        QTextTable *picturesTable = nullptr;
        QTextTable *attributeTable = nullptr;
        if (picturesTableOn && request.MainPictureLayout == 2) {
            const QVector<QTextLength> pictureWidths =
                twoMainAbove ? QVector<QTextLength>{FixedReportWidth(T / 2), FixedReportWidth(T / 2)} : QVector<QTextLength>{FixedReportWidth(T)};
            picturesTable = out.AddTable(1, int(pictureWidths.size()), PlainTable(pictureWidths, 1),
                                         QStringLiteral("tabZdj"), 1);
            attributeTable = out.AddTable(1, int(attributeWidths.size()), attributeFormat, QStringLiteral("tabAtr"), 1);
        } else if (picturesTableOn) {
            picturesTable =
                out.AddTable(1, 2, PlainTable({FixedReportWidth(P), FixedReportWidth(T - P)}, 1), QStringLiteral("ss"), 1);
            QTextTableCell holder = picturesTable->cellAt(0, 1);
            QTextCursor(holder.firstCursorPosition()).setBlockFormat(RVStyle1.Para(1));
            SetCellTopAligned(holder);
            attributeTable = TReportCursor(picturesTable, 0, 1, RVStyle1)
                                 .AddTable(1, int(attributeWidths.size()), attributeFormat, QStringLiteral("podtabela"), 1);
        } else {
            attributeTable = out.AddTable(1, int(attributeWidths.size()), attributeFormat, QStringLiteral("ss"), 1);
        }

        // the values: label and value pairs, two to a row in two-column mode
        const int verticalPadding = twoColumns ? 1 : 2;
        auto padCells = [&](int row) {
            for (int k = 0; k < attributeTable->columns(); ++k)
                SetReportCellPadding(attributeTable->cellAt(row, k), 2, verticalPadding);
        };
        for (int r = 0; r < attributeTable->rows(); ++r)
            padCells(r);
        const QString attributeTableName = attributeTable->format().property(ReportProperty::ItemName).toString();
        // where the table's columns start on the page, for what follows a long memo's row
        const int tableLeft = picturesTableOn && request.MainPictureLayout == 1 ? P : 0;
        int col = 0;
        int tableRow = 0;
        bool firstPlaced = true;
        for (size_t v = 0; v < printed.size(); ++v) {
            const TPrintedValue &value = printed[v];
            // a long memo starts a row of its own, so that its rest has the width of the table
            if (col > 2 || !twoColumns || (value.LongMemo && col > 0))
                col = 0;
            if (col == 0 && !firstPlaced) {
                attributeTable->appendRows(1);
                tableRow = attributeTable->rows() - 1;
                padCells(tableRow);
            }
            firstPlaced = false;
            TReportCursor(attributeTable, tableRow, col, RVStyle1).AddNL(value.Caption + QStringLiteral(":"), 11, 14);
            TReportCursor valueCell(attributeTable, tableRow, col + 1, RVStyle1);
            const QString text = QString(value.Value).replace(QLatin1String("\r\n"), QLatin1String("\n"));
            const qsizetype inCell = value.LongMemo ? MemoPieceEnd(text, 0, kMemoInCell) : text.size();
            const QStringList lines = QStringView(text).left(inCell).toString().split(QLatin1Char('\n'));
            for (qsizetype k = 0; k < lines.size(); ++k) {
                // the break a long memo's first piece ends on is the one before its rest
                if (k + 1 < lines.size() || !lines[k].isEmpty() || inCell == text.size())
                    valueCell.AddNL(lines[k], 12, 13);
            }
            if (!value.LongMemo) {
                col += 2;
                continue;
            }
            // its beginning has the rest of its row (merged once written: a cell's first paragraph
            // takes the cell's format)
            if (twoColumns)
                attributeTable->mergeCells(tableRow, col + 1, 1, attributeTable->columns() - col - 1);
            // the rest of a long memo under the table, from where its value column starts to
            // where the table ends, a piece to a paragraph
            // (the tables stand in the middle of the page)
            const int tableMargin = (widths.Text - T) / 2;
            int valueLeft = tableMargin + tableLeft + kValueInset;
            for (int k = 0; k <= col; ++k)
                valueLeft += int(attributeWidths[k].rawValue());
            QTextBlockFormat margins;
            margins.setLeftMargin(valueLeft);
            margins.setRightMargin(tableMargin + kValueInset);
            QTextCursor end(RichViewEdit1.get());
            for (qsizetype start = inCell; start < text.size();) {
                const qsizetype stop = MemoPieceEnd(text, start);
                out.AddNL(MemoPieceText(QStringView(text).mid(start, stop - start)), 12, 13);
                end.movePosition(QTextCursor::End);
                end.mergeBlockFormat(margins);
                start = stop;
                if (!progress.Step(done - 1, double(start) / double(text.size()))) {
                    abandon();
                    return;
                }
            }
            // the values after it in a table of their own, as the one before
            if (v + 1 < printed.size()) {
                QTextTableFormat rest = attributeFormat;
                rest.setLeftMargin(tableLeft);
                attributeTable = out.AddTable(1, int(attributeWidths.size()), rest, attributeTableName, 1);
                padCells(0);
                col = 0;
                tableRow = 0;
                firstPlaced = true;
            }
        }

        out.AddEmptyLine(3, 3);

        if (request.ListDocuments && !object->Documents.empty()) {
            out.AddNL(QStringLiteral("Dokumenty:"), 2, 6);
            for (size_t k = 0; k < object->Documents.size(); ++k) {
                const TPlikM &document = object->Documents[k];
                out.AddNL(QString::number(k + 1) + QStringLiteral(") ") + ShownText(document.Name) + QStringLiteral("  [")
                              + ShownText(ResolveMediaPath(document.Path, true)) + QStringLiteral("]"),
                          0, 2);
            }
        }

        int s = 0;
        if (picturesTable) {
            const int maxWidth = request.MainPictureLayout == 1 ? P - 5 : (twoMainAbove ? T / 2 - 5 : int(T * 0.95));
            auto placeMain = [&](int index, int column) {
                QTextTableCell cell = picturesTable->cellAt(0, column);
                QTextCursor(cell.firstCursorPosition()).setBlockFormat(RVStyle1.Para(1));
                SetCellTopAligned(cell);
                InsertPicture(object->GetPictureInfo(index, 2), -1, maxWidth, picturesTable, 0, column);
                ++s;
            };
            placeMain(0, 0);
            if (c > 1 && request.TwoMainPictures)
                placeMain(1, request.MainPictureLayout == 2 ? 1 : 0);
        }
        if (!request.ListPictures)
            s = c;
        if (c - s > 0) {
            out.AddNL(QStringLiteral("Zdjęcia:"), 2, 6);
            const QVector<QTextLength> cells(kListPicturesPerRow, FixedReportWidth(kListPictureCell));
            QTextTable *table = nullptr;
            int cell = 0;
            for (int index = s; index < c; ++index) {
                if (!table) {
                    table = out.AddTable(1, kListPicturesPerRow, PlainTable(cells, 1), QStringLiteral("ss"), 1);
                    cell = 0;
                }
                InsertPicture(object->GetPictureInfo(index, 2), -1, kListPictureWidth, table, 0, cell);
                if (++cell == kListPicturesPerRow)
                    table = nullptr;
            }
        }
        ++n;
    }
    editBlock.endEditBlock();
    m_cursor.reset();
    WriteLastPicture();
}
