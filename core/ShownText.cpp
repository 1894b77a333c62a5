/*
 * Cuts long values to a limit, works out that limit from the size of a text box, and words
 * character counts in Polish.
 */
#include "core/ShownText.h"

#include "core/Bazaunit.h"

#include <algorithm>
#include <cmath>

QString ShownText(const QString &value, qsizetype limit)
{
    if (value.size() <= limit)
        return value;
    // One place goes to the mark: limit 1000 keeps 999 units, limit 1 none.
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
    // Written negated so that NaN fails too.
    if (!(lineHeight > 0) || !(narrowestAdvance > 0) || !(width > 0) || !(height > 0))
        return kShownTextLimit;
    // Height 100 with lines of 30 gives 3 + 1.
    const double lines = std::floor(height / lineHeight) + 1;
    const double columns = std::floor(width / narrowestAdvance) + 1;
    // far beyond any page, and far within the sizes a text can have
    return qsizetype(std::min(lines * columns, 1e9));
}

QString CharacterCountText(qsizetype count)
{
    const QString number = KWBaza::FormatThousands(true, QString::number(count));
    if (count == 1)
        return number + QStringLiteral(" znak");
    const qsizetype last = count % 10;
    const qsizetype lastTwo = count % 100;
    // 22 takes this form, 12 and 112 do not.
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return number + QStringLiteral(" znaki");
    return number + QStringLiteral(" znaków");
}
