#include "reports/ReportTables.h"

#include "core/Bazaunit.h"
#include "core/Zmienneglobalne.h"

#include <unordered_set>

std::unordered_map<int, TObiektSK *> IndexReportObjects(const std::vector<int> &ids)
{
    std::unordered_map<int, TObiektSK *> index;
    if (!gCatalogue || !gCatalogue->Objects)
        return index;
    std::unordered_set<int> wanted(ids.begin(), ids.end());
    for (const auto &object : gCatalogue->Objects->Items) {
        if (wanted.count(object->ID))
            index.emplace(object->ID, object.get());
    }
    return index;
}

void SetReportCellPadding(QTextTableCell cell, int horizontal, int vertical)
{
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
