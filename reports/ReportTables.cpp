/*
 * Helpers for the report builders: an index from id to object, a limit on the characters of a list
 * cell, and the formats of tables and cells. The index holds plain pointers to objects that the
 * catalogue goes on owning.
 */
#include "reports/ReportTables.h"

#include "core/Bazaunit.h"
#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"

#include <QFontMetricsF>

#include <unordered_set>

std::unordered_map<int, TObiektSK *> IndexReportObjects(const std::vector<int> &ids)
{
    std::unordered_map<int, TObiektSK *> index;
    if (!gCatalogue || !gCatalogue->Objects)
        return index;
    std::unordered_set<int> wanted(ids.begin(), ids.end());
    for (const auto &object : gCatalogue->Objects->Items) {
        // emplace leaves an entry that is there already, so a later object with the same id
        // changes nothing.
        if (wanted.count(object->ID))
            index.emplace(object->ID, object.get());
    }
    return index;
}

qsizetype ListCellLimit(const QFontMetricsF &metrics, const QSizeF &box)
{
    // the narrowest of the characters a text is made of: blanks, stops, thin letters
    double narrowest = metrics.horizontalAdvance(QLatin1Char(' '));
    for (QChar c : QStringLiteral(".,:;'!|ijlItf"))
        narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    return ShownPageLimit(box.width(), box.height(), metrics.height(), narrowest);
}

void SetReportCellPadding(QTextTableCell cell, int horizontal, int vertical)
{
    // format() gives a copy, so it is changed and set back; the cell's other properties stay as
    // they were.
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setLeftPadding(horizontal);
    format.setRightPadding(horizontal);
    format.setTopPadding(vertical);
    format.setBottomPadding(vertical);
    cell.setFormat(format);
}

QTextTableFormat RuledReportTable(const QVector<QTextLength> &widths)
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setColumnWidthConstraints(widths);
    return format;
}
