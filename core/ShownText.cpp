#include "core/ShownText.h"

#include <algorithm>
#include <cmath>

QString ShownText(const QString &value, qsizetype limit)
{
    if (value.size() <= limit)
        return value;
    qsizetype keep = limit > 1 ? limit - 1 : 0;
    if (keep > 0 && value.at(keep - 1).isHighSurrogate())
        --keep;
    QString shown;
    shown.reserve(keep + 1);
    shown.append(QStringView(value).left(keep));
    shown.append(QChar(kShownTextCutMark));
    return shown;
}

qsizetype ShownPageLimit(double width, double height, double lineHeight, double narrowestAdvance)
{
    if (!(lineHeight > 0) || !(narrowestAdvance > 0) || !(width > 0) || !(height > 0))
        return kShownTextLimit;
    const double lines = std::floor(height / lineHeight) + 1;
    const double columns = std::floor(width / narrowestAdvance) + 1;
    // far beyond any page, and far within the sizes a text can have
    return qsizetype(std::min(lines * columns, 1e9));
}
