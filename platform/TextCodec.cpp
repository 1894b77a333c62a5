#include "platform/TextCodec.h"

#include <QHash>
#include <QStringDecoder>

namespace TextCodec {
namespace {
bool startsWith(const QByteArray &bytes, const char *mark, qsizetype length)
{
    return bytes.size() >= length && std::equal(mark, mark + length, bytes.constData());
}

// A surrogate without its other half is no character: it becomes U+FFFD, as bytes that are not
// UTF-8 do, so that what is read is what a write puts back (UTF-8 has no way to write it).
QString withoutLoneSurrogates(QString text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    Q_UNUSED(text);
    return !utf8.hasError();
}
} // namespace

Encoding detect(const QByteArray &bytes)
{
    if (startsWith(bytes, "\xFF\xFE", 2))
        return Encoding::Utf16LE;
    if (startsWith(bytes, "\xFE\xFF", 2))
        return Encoding::Utf16BE;
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return Encoding::Utf8Bom;
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1250;
}

QString decode(const QByteArray &bytes)
{
    switch (detect(bytes)) {
    case Encoding::Utf16LE:
        return withoutLoneSurrogates(QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(bytes).sliced(2)));
    case Encoding::Utf16BE:
        return withoutLoneSurrogates(QStringDecoder(QStringDecoder::Utf16BE)(QByteArrayView(bytes).sliced(2)));
    case Encoding::Utf8Bom:
        return QStringDecoder(QStringDecoder::Utf8)(QByteArrayView(bytes).sliced(3));
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Windows1250:
        break;
    }
    // Qt reaches the code page through ICU; the tests pin that it decodes Polish letters.
    QStringDecoder ansi("windows-1250");
    return ansi.isValid() ? QString(ansi(bytes)) : QString::fromLatin1(bytes);
}

QByteArray encodeWindows1250(const QString &text, bool *replaced)
{
    // the code page's table, from its decoder: every byte that stands for a character
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        QStringDecoder ansi("windows-1250");
        for (int byte = 1; byte < 256; ++byte) {
            const char c = char(byte);
            const QString decoded = ansi.isValid() ? QString(ansi(QByteArray(1, c))) : QString(QChar(byte));
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter && !map.contains(decoded[0].unicode()))
                map.insert(decoded[0].unicode(), c);
        }
        return map;
    }();
    QByteArray bytes;
    bytes.reserve(text.size());
    bool any = false;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
            continue;
        }
        const auto found = table.constFind(c.unicode());
        if (found != table.constEnd()) {
            bytes.append(found.value());
        } else {
            bytes.append('?');
            any = true;
        }
    }
    if (replaced)
        *replaced = any;
    return bytes;
}
} // namespace TextCodec
