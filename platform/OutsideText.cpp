/*
 * Rebuilds a text one character at a time, joining surrogate pairs first, testing each code by its
 * Unicode category and putting a mark in place of the hidden ones.
 */
#include "platform/OutsideText.h"

namespace {

bool Hidden(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

QString VisibleMark(char32_t code)
{
    if (code < 0x20)
        return QChar(char16_t(0x2400 + code));
    if (code == 0x7F)
        return QChar(char16_t(0x2421));
    // Pads the hexadecimal code to at least four digits: 0x85 gives "<U+0085>", 0xE0001 keeps its
    // five.
    return QStringLiteral("<U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0') + u'>';
}

} // namespace

QString OutsideText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        qsizetype units = 1;
        // a pair of surrogates is one character; a lone half is shown as a mark
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        if (Hidden(code))
            shown += VisibleMark(code);
        else
            shown += QStringView(text).mid(i, units);
        // The loop's own ++i makes the other step, so a surrogate pair moves on by two.
        i += units - 1;
    }
    return shown;
}
