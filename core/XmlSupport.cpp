#include "core/XmlSupport.h"

#include <QIODevice>
#include <QStringDecoder>

#include <charconv>
#include <cstring>
#include <limits>

namespace XmlSupport {

bool IsValidUtf8(const char *data, size_t size)
{
    return QByteArrayView(data, qsizetype(size)).isValidUtf8();
}

QString Utf8(const char *text, qsizetype size)
{
    if (size < 0)
        size = qsizetype(std::strlen(text));
    qsizetype marks = 0;
    while (size - marks * 3 >= 3 && std::memcmp(text + marks * 3, "\xEF\xBB\xBF", 3) == 0)
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(text, size);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(text + marks * 3, size - marks * 3);
}

QByteArray DeclaredEncoding(const QByteArray &bytes)
{
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.mid(start, 5) != "<?xml")
        return QByteArray();
    const qsizetype close = bytes.indexOf("?>", start);
    if (close < 0 || close - start > 512)
        return QByteArray();
    const QByteArray declaration = bytes.mid(start, close - start);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return QByteArray();
    at += 8;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t' || declaration[at] == '\r'
                                       || declaration[at] == '\n'))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return QByteArray();
    ++at;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t'))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return QByteArray();
    const char quote = declaration[at];
    const qsizetype endQuote = declaration.indexOf(quote, at + 1);
    if (endQuote < 0)
        return QByteArray();
    return declaration.mid(at + 1, endQuote - at - 1).trimmed();
}

namespace {
bool IsUtf8Name(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return lower.isEmpty() || lower == "utf-8" || lower == "utf8";
}

bool IsUtf16Name(const QByteArray &name)
{
    return name.toLower().startsWith("utf-16");
}

bool Transcode(QByteArray &bytes, QStringDecoder &decoder, qsizetype skip)
{
    if (!decoder.isValid())
        return false;
    const QString text = decoder(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return false;
    bytes = text.toUtf8();
    return true;
}
} // namespace

bool PrepareUtf8(QByteArray &bytes, bool followDeclaration)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return Transcode(bytes, decoder, 2);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return Transcode(bytes, decoder, 2);
    }
    const QByteArray declared = DeclaredEncoding(bytes);
    const bool otherDeclared = !IsUtf8Name(declared) && !IsUtf16Name(declared);
    const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (followDeclaration && otherDeclared && bom == 0) {
        QStringDecoder decoder(declared.constData());
        QByteArray copy = bytes;
        if (Transcode(copy, decoder, 0)) {
            bytes = std::move(copy);
            return true;
        }
    }
    if (IsValidUtf8(bytes.constData() + bom, size_t(bytes.size() - bom))) {
        if (bom)
            bytes.remove(0, bom);
        return true;
    }
    // Not UTF-8: a file carried over from Windows may still say what it is.
    if (otherDeclared && bom == 0) {
        QStringDecoder decoder(declared.constData());
        return Transcode(bytes, decoder, 0);
    }
    return false;
}

namespace {
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

bool ParseInt(const char *text, int &value)
{
    if (!text)
        return false;
    const char *s = text;
    while (IsBlank(*s))
        ++s;
    bool negative = false;
    if (*s == '-' || *s == '+') {
        negative = *s == '-';
        ++s;
    }
    if (*s < '0' || *s > '9')
        return false;
    long long number = 0;
    while (*s >= '0' && *s <= '9') {
        number = number * 10 + (*s - '0');
        if (number > 2147483648LL)
            return false;
        ++s;
    }
    while (IsBlank(*s))
        ++s;
    if (*s != '\0')
        return false;
    if (negative)
        number = -number;
    if (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
        return false;
    value = int(number);
    return true;
}

bool ParseYesNo(const char *text, bool &value)
{
    if (!text)
        return false;
    QByteArray word(text);
    word = word.trimmed().toLower();
    if (word == "true") {
        value = true;
        return true;
    }
    if (word == "false") {
        value = false;
        return true;
    }
    int number = 0;
    if (!ParseInt(text, number))
        return false;
    value = number != 0;
    return true;
}

bool ParseCanonicalInt(const char *text, size_t size, int &value)
{
    if (size == 0 || size > 11)
        return false;
    const char *begin = text;
    const char *end = text + size;
    if (*begin == '-') {
        ++begin;
        if (begin == end || *begin == '0')
            return false;
    } else if (*begin == '0' && size > 1) {
        return false;
    }
    if (*begin < '0' || *begin > '9')
        return false;
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool IsSimpleName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.front();
    if (!(first.isLetter() || first == u'_'))
        return false;
    for (QChar c : name) {
        if (c.isSurrogate())
            return false;
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

// ---------------------------------------------------------------------------------------------

TXmlWriter::TXmlWriter(QIODevice *device)
    : Device(device)
{
    Buffer.reserve(1 << 21);
    Buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

void TXmlWriter::NewLine()
{
    Buffer += '\n';
    Buffer.append(Open.size(), '\t');
}

void TXmlWriter::CloseStartTag()
{
    if (StartTagOpen) {
        Buffer += '>';
        StartTagOpen = false;
    }
}

void TXmlWriter::Start(const char *name)
{
    CloseStartTag();
    NewLine();
    Buffer += '<';
    Buffer += name;
    Open.push_back(name);
    StartTagOpen = true;
}

void TXmlWriter::Attr(const char *name, const QString &value)
{
    Buffer += ' ';
    Buffer += name;
    Buffer += "=\"";
    AppendText(value);
    Buffer += '"';
}

void TXmlWriter::Attr(const char *name, int value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    Buffer += ' ';
    Buffer += name;
    Buffer += "=\"";
    Buffer.append(digits, result.ptr);
    Buffer += '"';
}

void TXmlWriter::Attr(const char *name, const char *value)
{
    Attr(name, QString::fromLatin1(value));
}

void TXmlWriter::AttrNumbered(const char *prefix, int number, const QString &value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    Buffer += ' ';
    Buffer += prefix;
    Buffer.append(digits, result.ptr);
    Buffer += "=\"";
    AppendText(value);
    Buffer += '"';
}

void TXmlWriter::AttrNumbered(const char *prefix, int number, int value)
{
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    Buffer += ' ';
    Buffer += prefix;
    Buffer.append(digits, result.ptr);
    Buffer += "=\"";
    result = std::to_chars(digits, digits + sizeof digits, value);
    Buffer.append(digits, result.ptr);
    Buffer += '"';
}

void TXmlWriter::AttrNamed(const QString &name, const QString &value)
{
    Buffer += ' ';
    AppendText(name);
    Buffer += "=\"";
    AppendText(value);
    Buffer += '"';
}

void TXmlWriter::End()
{
    if (Open.empty())
        return;
    const char *name = Open.back();
    Open.pop_back();
    if (StartTagOpen) {
        Buffer += "/>";
        StartTagOpen = false;
    } else {
        NewLine();
        Buffer += "</";
        Buffer += name;
        Buffer += '>';
    }
    FlushIfLarge();
}

bool TXmlWriter::Finish()
{
    while (!Open.empty())
        End();
    Buffer += '\n';
    if (Device && !Buffer.empty()) {
        if (Device->write(Buffer.data(), qint64(Buffer.size())) != qint64(Buffer.size()))
            Failed = true;
    }
    Buffer.clear();
    return !Failed;
}

void TXmlWriter::FlushIfLarge()
{
    if (Buffer.size() < (1u << 20) || !Device)
        return;
    if (Device->write(Buffer.data(), qint64(Buffer.size())) != qint64(Buffer.size()))
        Failed = true;
    Buffer.clear();
}

void TXmlWriter::AppendText(const QString &text)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && c != u'"') {
                Buffer += char(c);
                continue;
            }
            switch (c) {
            case u'&': Buffer += "&amp;"; break;
            case u'<': Buffer += "&lt;"; break;
            case u'>': Buffer += "&gt;"; break;
            case u'"': Buffer += "&quot;"; break;
            // kept as references: a parser turns raw ones into blanks
            case u'\t': Buffer += "&#9;"; break;
            case u'\n': Buffer += "&#10;"; break;
            case u'\r': Buffer += "&#13;"; break;
            default: break; // forbidden in XML 1.0
            }
        } else if (c < 0x800) {
            Buffer += char(0xC0 | (c >> 6));
            Buffer += char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < size && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
                Buffer += char(0xF0 | (code >> 18));
                Buffer += char(0x80 | ((code >> 12) & 0x3F));
                Buffer += char(0x80 | ((code >> 6) & 0x3F));
                Buffer += char(0x80 | (code & 0x3F));
                ++i;
            }
            // a lone high surrogate is left out
        } else if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            // forbidden
        } else {
            Buffer += char(0xE0 | (c >> 12));
            Buffer += char(0x80 | ((c >> 6) & 0x3F));
            Buffer += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace XmlSupport
