#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace TextCodec {
namespace {
bool startsWith(const QByteArray &bytes, const char *mark, qsizetype length)
{
    return bytes.size() >= length && std::equal(mark, mark + length, bytes.constData());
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
        return QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(bytes).sliced(2));
    case Encoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE)(QByteArrayView(bytes).sliced(2));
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
} // namespace TextCodec
