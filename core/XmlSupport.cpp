#include "core/XmlSupport.h"

#include "core/Parallel.h"

#include <QIODevice>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace XmlSupport {

namespace {

// Runs scan(begin, end) over pieces of [0, size) and returns the results in piece order. One pass
// over the 50 MB of a catalogue of 100,000 objects costs tens of milliseconds, split among a few
// cores a few.
// boundary(position) moves a piece's start to where a scan may begin.
template <typename Result, typename Scan, typename Boundary>
std::vector<Result> ScanInPieces(size_t size, Boundary boundary, Scan scan)
{
    std::vector<size_t> bounds = Parallel::EvenBounds(size, Parallel::PieceCount(size, kScanPieceBytes));
    for (size_t k = 1; k + 1 < bounds.size(); ++k)
        bounds[k] = std::clamp(boundary(bounds[k]), bounds[k - 1], size);
    std::vector<Result> results(bounds.size() - 1);
    Parallel::RunPieces(bounds, [&](size_t k, size_t begin, size_t end) { results[k] = scan(begin, end); });
    return results;
}

} // namespace

bool IsValidUtf8(const char *data, size_t size)
{
    // UTF-8 splits cleanly before any byte that is not a continuation byte (10xxxxxx), and no
    // character has more than three of them: four in a row make the text invalid on their own.
    bool fourContinuations = false;
    const auto boundary = [&](size_t at) {
        for (size_t step = 0; step < 4 && at < size; ++step, ++at) {
            if ((static_cast<unsigned char>(data[at]) & 0xC0) != 0x80)
                return at;
        }
        fourContinuations = at < size;
        return at;
    };
    const std::vector<char> valid = ScanInPieces<char>(size, boundary, [data](size_t begin, size_t end) {
        return char(QByteArrayView(data + begin, qsizetype(end - begin)).isValidUtf8());
    });
    return !fourContinuations && std::all_of(valid.begin(), valid.end(), [](char piece) { return piece != 0; });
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

int MendUtf8(QByteArray &bytes)
{
    if (IsValidUtf8(bytes.constData(), size_t(bytes.size())))
        return 0;
    const qsizetype before = bytes.count("\xEF\xBF\xBD");
    QString text = QString::fromUtf8(bytes);
    bytes = text.toUtf8();
    return int(bytes.count("\xEF\xBF\xBD") - before);
}

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// A byte below 0x20, an '&' or a 0xEF lead byte somewhere in the eight: worth a closer look.
inline bool Suspicious(uint64_t word)
{
    const uint64_t amp = word ^ (kOnes * 0x26);
    const uint64_t ef = word ^ (kOnes * 0xEF);
    return (((word - kOnes * 0x20) & ~word) | ((amp - kOnes) & ~amp) | ((ef - kOnes) & ~ef)) & kHighs;
}

bool AllowedCode(uint32_t code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    return !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

// How many bytes from data[at] make a forbidden character (0: none starts there).
size_t ForbiddenAt(const char *data, size_t size, size_t at)
{
    const auto c = static_cast<unsigned char>(data[at]);
    if (c < 0x20)
        return AllowedCode(c) ? 0 : 1;
    if (c == 0xEF)
        return (at + 2 < size && static_cast<unsigned char>(data[at + 1]) == 0xBF
                && (static_cast<unsigned char>(data[at + 2]) & 0xFE) == 0xBE)
                   ? 3
                   : 0;
    if (c != '&' || at + 1 >= size || data[at + 1] != '#')
        return 0;
    size_t i = at + 2;
    const bool hex = i < size && data[i] == 'x';
    if (hex)
        ++i;
    uint64_t code = 0;
    const size_t digitsStart = i;
    for (; i < size && i - digitsStart < 12; ++i) {
        const char d = data[i];
        int value = -1;
        if (d >= '0' && d <= '9')
            value = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            value = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            value = d - 'A' + 10;
        if (value < 0)
            break;
        code = code * (hex ? 16 : 10) + uint64_t(value);
    }
    // a reference the parser takes: digits and ';'
    if (i == digitsStart || i >= size || data[i] != ';')
        return 0;
    return (code > 0x10FFFF || !AllowedCode(uint32_t(code))) ? i + 1 - at : 0;
}

// The first position in [begin, end) where a forbidden character starts, or end. What starts
// there may reach past end.
size_t FirstForbidden(const char *data, size_t size, size_t begin, size_t end)
{
    size_t at = begin;
    for (;;) {
        while (at + 8 <= end) {
            uint64_t word;
            std::memcpy(&word, data + at, 8);
            if (Suspicious(word))
                break;
            at += 8;
        }
        const size_t stop = std::min(end, at + 8);
        for (; at < stop; ++at) {
            if (ForbiddenAt(data, size, at) != 0)
                return at;
        }
        if (at >= end)
            return end;
    }
}

} // namespace

int RemoveForbiddenCharacters(QByteArray &bytes)
{
    const size_t size = size_t(bytes.size());
    const char *data = bytes.constData();
    // the common case: nothing to remove, nothing copied; any position can start a piece
    const std::vector<size_t> firsts = ScanInPieces<size_t>(
        size, [](size_t position) { return position; }, [data, size](size_t begin, size_t end) {
            const size_t first = FirstForbidden(data, size, begin, end);
            return first < end ? first : size;
        });
    size_t at = *std::min_element(firsts.begin(), firsts.end());
    if (at >= size)
        return 0;
    size_t length = 0;
    char *out = bytes.data();
    data = out;
    size_t write = at;
    int removed = 0;
    while (at < size) {
        length = ForbiddenAt(data, size, at);
        if (length != 0) {
            ++removed;
            at += length;
        } else {
            out[write++] = data[at++];
        }
    }
    bytes.truncate(qsizetype(write));
    return removed;
}

namespace {

void AppendEscaped(std::string &out, const char *text, bool attribute)
{
    for (const char *s = text; *s; ++s) {
        switch (*s) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += '"';
            break;
        case '\r': out += "&#13;"; break;
        case '\t':
        case '\n':
            if (attribute)
                out += *s == '\t' ? "&#9;" : "&#10;";
            else
                out += *s;
            break;
        default: out += *s; break;
        }
    }
}

void OpenTag(std::string &out, pugi::xml_node node)
{
    out += '<';
    out += node.name();
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        out += ' ';
        out += attr.name();
        out += "=\"";
        AppendEscaped(out, attr.value(), true);
        out += '"';
    }
}

} // namespace

bool KeepAsXml(pugi::xml_node node, bool keepSelf, QString &xml)
{
    xml.clear();
    std::string out;
    const pugi::xml_node top = node;
    pugi::xml_node current = keepSelf ? node : node.first_child();
    int depth = keepSelf ? 0 : 1;
    // walk in document order: open on the way down, close on the way up
    while (current) {
        if (current.type() == pugi::node_element) {
            if (depth > kMaxElementDepth)
                return false;
            OpenTag(out, current);
            if (current.first_child()) {
                out += '>';
                current = current.first_child();
                ++depth;
                continue;
            }
            out += "/>";
        } else if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) {
            AppendEscaped(out, current.value(), false);
        }
        // up until a sibling follows
        while (current != top && !current.next_sibling()) {
            current = current.parent();
            --depth;
            if (current == top && !keepSelf)
                break;
            out += "</";
            out += current.name();
            out += '>';
        }
        if (current == top)
            break;
        current = current.next_sibling();
    }
    xml = QString::fromUtf8(out.data(), qsizetype(out.size()));
    return true;
}

void RemoveChildrenFlat(pugi::xml_node node)
{
    pugi::xml_node current = node;
    for (;;) {
        while (current.first_child())
            current = current.first_child();
        if (current == node)
            return;
        pugi::xml_node parent = current.parent();
        parent.remove_child(current);
        current = parent;
    }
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

void TXmlWriter::Content(const QString &xml)
{
    if (xml.isEmpty())
        return;
    CloseStartTag();
    Buffer += xml.toUtf8().toStdString();
    ContentWritten = true;
}

void TXmlWriter::Raw(const QString &xml)
{
    if (xml.isEmpty())
        return;
    CloseStartTag();
    NewLine();
    Buffer += xml.toUtf8().toStdString();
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
    } else if (ContentWritten) {
        ContentWritten = false;
        Buffer += "</";
        Buffer += name;
        Buffer += '>';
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
