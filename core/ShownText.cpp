#include "core/ShownText.h"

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

