/*
 * Turns XML bytes into a form pugixml can read, and turns nodes and values back into XML text. The
 * scanners compare single bytes with ASCII characters and EF sequences, so PrepareUtf8 or MendUtf8
 * has to run before them on anything that is not UTF-8 yet. The Skip helpers share one convention:
 * the position after an item, the same position when the item does not start there, -1 when it
 * does not end in range. TXmlWriter is driven in order, Start, Attr, then children or Content,
 * End, with Finish last, and collects output in one buffer that goes to the device in large
 * blocks.
 */
#include "core/XmlSupport.h"

#include "core/Parallel.h"

#include <QHash>
#include <QIODevice>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <functional>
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
    // The first and last bounds stay where they are, so the pieces together cover exactly [0,
    // size).
    std::vector<size_t> bounds = Parallel::EvenBounds(size, Parallel::PieceCount(size, kScanPieceBytes));
    // The clamp keeps the bounds ascending when a boundary moves past its neighbour; such a piece
    // just becomes empty.
    for (size_t k = 1; k + 1 < bounds.size(); ++k)
        bounds[k] = std::clamp(boundary(bounds[k]), bounds[k - 1], size);
    // Each piece writes only its own slot, so the results need no lock and keep the order of the
    // text.
    std::vector<Result> results(bounds.size() - 1);
    Parallel::RunPieces(bounds, [&](size_t k, size_t begin, size_t end) { results[k] = scan(begin, end); });
    return results;
}

} // namespace

// Checks the pieces separately and joins the answers. This holds only because no piece starts
// inside a character, which the boundary function sees to.
bool IsValidUtf8(const char *data, size_t size)
{
    // UTF-8 splits cleanly before any byte that is not a continuation byte (10xxxxxx), and no
    // character has more than three of them: four in a row make the text invalid on their own.
    bool fourContinuations = false;
    // Moves a split forward past continuation bytes. If it lands on the second byte of the
    // two-byte C5 82, one step brings it to the next character, and C5 82 stays whole in the piece
    // before.
    const auto boundary = [&](size_t at) {
        for (size_t step = 0; step < 4 && at < size; ++step, ++at) {
            if ((static_cast<unsigned char>(data[at]) & 0xC0) != 0x80)
                return at;
        }
        fourContinuations = at < size;
        return at;
    };
    // One char per piece, not bool: std::vector<bool> packs its values into shared bytes, which
    // pieces running side by side could not write independently.
    const std::vector<char> valid = ScanInPieces<char>(size, boundary, [data](size_t begin, size_t end) {
        return char(QByteArrayView(data + begin, qsizetype(end - begin)).isValidUtf8());
    });
    return !fourContinuations && std::all_of(valid.begin(), valid.end(), [](char piece) { return piece != 0; });
}

// Converts UTF-8 and keeps leading byte order marks, which QString::fromUtf8 would drop from the
// front. A negative size means the text ends at its zero byte.
QString Utf8(const char *text, qsizetype size)
{
    if (size < 0)
        size = qsizetype(std::strlen(text));
    // Counts the marks at three bytes each. Two marks followed by "a" are 7 bytes: marks ends at
    // 2, and the result is U+FEFF, U+FEFF, "a".
    qsizetype marks = 0;
    while (size - marks * 3 >= 3 && std::memcmp(text + marks * 3, "\xEF\xBB\xBF", 3) == 0)
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(text, size);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(text + marks * 3, size - marks * 3);
}

// Reads the encoding name from the XML declaration by its bytes, before any conversion. Empty when
// there is no declaration at the very start, when it does not close within 512 bytes, or when no
// quoted name follows "encoding".
QByteArray DeclaredEncoding(const QByteArray &bytes)
{
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.mid(start, 5) != "<?xml")
        return QByteArray();
    const qsizetype close = bytes.indexOf("?>", start);
    if (close < 0 || close - start > 512)
        return QByteArray();
    // Cut off before "?>", so the searches below cannot run on into the document and find an
    // "encoding" there.
    const QByteArray declaration = bytes.mid(start, close - start);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return QByteArray();
    // Past the eight letters of "encoding".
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
    // Either kind of quote may open the value; the same kind has to close it.
    const char quote = declaration[at];
    const qsizetype endQuote = declaration.indexOf(quote, at + 1);
    if (endQuote < 0)
        return QByteArray();
    return declaration.mid(at + 1, endQuote - at - 1).trimmed();
}

namespace {
// No declared name counts as UTF-8, which is what XML assumes without one.
bool IsUtf8Name(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return lower.isEmpty() || lower == "utf-8" || lower == "utf8";
}

// A declaration that could be read byte by byte as "<?xml" cannot stand in UTF-16 text, so
// PrepareUtf8 disregards such a name instead of decoding by it.
bool IsUtf16Name(const QByteArray &name)
{
    return name.toLower().startsWith("utf-16");
}

// Replaces bytes with their UTF-8 form, starting after skip bytes of byte order mark. On an
// unknown encoding or a decoding error it returns false and leaves bytes as they were, which lets
// the caller try something else.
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

// Brings bytes to UTF-8 without a byte order mark. The order decides: a UTF-16 mark first, then
// the declared encoding if followDeclaration asks for it, then a check for valid UTF-8, and the
// declared encoding again as the last resort. False means that nothing fitted and bytes are
// unchanged.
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
    // Only a name that is neither UTF-8 nor UTF-16 calls for a decoder of its own.
    const bool otherDeclared = !IsUtf8Name(declared) && !IsUtf16Name(declared);
    const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // A UTF-8 mark outweighs a declaration that names something else. The declaration has to be
    // tried before the UTF-8 check here, since text in another encoding can happen to be valid
    // UTF-8 too.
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

// Replaces malformed sequences by U+FFFD and returns how many were added. Valid input is left
// alone and gives 0.
int MendUtf8(QByteArray &bytes)
{
    if (IsValidUtf8(bytes.constData(), size_t(bytes.size())))
        return 0;
    // Replacement characters already in the text are not damage found now, so they are subtracted
    // from the count below.
    const qsizetype before = bytes.count("\xEF\xBF\xBD");
    QString text = QString::fromUtf8(bytes);
    bytes = text.toUtf8();
    return int(bytes.count("\xEF\xBF\xBD") - before);
}

namespace {

// Multiplying kOnes by a byte value repeats that byte in all eight places; kHighs picks the top
// bit of each.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// A byte below 0x20, an '&' or a 0xEF lead byte somewhere in the eight: worth a closer look.
inline bool Suspicious(uint64_t word)
{
    // The xor turns a matching byte into zero. Subtracting one from a zero byte borrows and sets
    // its top bit, while the complement keeps bytes whose top bit was set already from counting.
    const uint64_t amp = word ^ (kOnes * 0x26);
    const uint64_t ef = word ^ (kOnes * 0xEF);
    return (((word - kOnes * 0x20) & ~word) | ((amp - kOnes) & ~amp) | ((ef - kOnes) & ~ef)) & kHighs;
}

// The characters XML 1.0 allows: below 0x20 just tab, line feed and carriage return; above that
// everything but the surrogates, U+FFFE, U+FFFF and codes past 0x10FFFF.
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
    // U+FFFE is EF BF BE and U+FFFF is EF BF BF. Masking the lowest bit of the third byte catches
    // both with one comparison.
    if (c == 0xEF)
        return (at + 2 < size && static_cast<unsigned char>(data[at + 1]) == 0xBF
                && (static_cast<unsigned char>(data[at + 2]) & 0xFE) == 0xBE)
                   ? 3
                   : 0;
    // What is left is a numeric reference, which can name a forbidden character without containing
    // one. For "&#1;" the code is 1 and the result 4, the length of the whole reference.
    if (c != '&' || at + 1 >= size || data[at + 1] != '#')
        return 0;
    size_t i = at + 2;
    const bool hex = i < size && data[i] == 'x';
    if (hex)
        ++i;
    uint64_t code = 0;
    const size_t digitsStart = i;
    // Twelve digits at most keep the code within 48 bits, far from overflow. They also make the
    // longest reference 16 bytes, "&#x" plus 12 digits plus ";", and RemoveForbiddenCharacters
    // looks back exactly that far; change the two together.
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
    // The range is tested before the cast, because narrowing to 32 bits could turn a huge code
    // into an allowed one.
    return (code > 0x10FFFF || !AllowedCode(uint32_t(code))) ? i + 1 - at : 0;
}

// The first position in [begin, end) where a forbidden character starts, or end. What starts
// there may reach past end.
size_t FirstForbidden(const char *data, size_t size, size_t begin, size_t end)
{
    size_t at = begin;
    for (;;) {
        // Eight bytes at a time while nothing in them needs a look. memcpy reads the word without
        // asking for alignment.
        while (at + 8 <= end) {
            uint64_t word;
            std::memcpy(&word, data + at, 8);
            if (Suspicious(word))
                break;
            at += 8;
        }
        // Checks the suspicious eight, or the tail shorter than eight, byte by byte, then goes
        // back to whole words. An ordinary "&amp;" costs just this one slower round.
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

// Removes forbidden characters and numeric references to them in place, and returns how many were
// taken out. A parallel pass finds the first one; the rewriting from there on is sequential, as
// each removal shifts what follows.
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
    // A piece that found nothing reports size, so the minimum is the first hit in the whole text,
    // or size when there is none.
    size_t at = *std::min_element(firsts.begin(), firsts.end());
    if (at >= size)
        return 0;
    size_t length = 0;
    // data() detaches an array that is shared, which may move the bytes; the reading pointer has
    // to follow.
    char *out = bytes.data();
    data = out;
    // Everything before the first hit is in place already. From here write never passes at, so
    // bytes still to be read are not overwritten.
    size_t write = at;
    int removed = 0;
    while (at < size) {
        length = ForbiddenAt(data, size, at);
        if (length != 0) {
            ++removed;
            at += length;
            continue;
        }
        const char c = data[at++];
        out[write++] = c;
        if (c != ';')
            continue;
        // what was removed may have joined a reference together ("&#1" + byte + ";"): the
        // nearest '&' before the ';' starts the only reference that can end here
        const size_t from = write > 16 ? write - 16 : 0;
        // For "&#1", a byte 0x01 and ";" the byte goes first, and the ";" then completes "&#1;" in
        // the output. The search finds the "&" four bytes back, ForbiddenAt gives 4, and write
        // returns to it: two removals in all.
        for (size_t amp = write - 1; amp-- > from;) {
            if (out[amp] != '&')
                continue;
            // The reference has to end exactly at the ";" just written; one that ended earlier was
            // judged when its own ";" came.
            if (ForbiddenAt(out, write, amp) == write - amp) {
                ++removed;
                write = amp;
            }
            break;
        }
    }
    bytes.truncate(qsizetype(write));
    return removed;
}

// parse_default leaves comments and instructions out of the tree; they are added so that KeepAsXml
// can write them back. Text of nothing but blanks is still dropped, which IsBlank relies on.
unsigned KeepingParseOptions()
{
    return pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
}

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Accepts every byte past ASCII, so a UTF-8 name passes whole without decoding. IsWritableName is
// the stricter test for output.
bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// at may equal the size, which gives false for a non-empty text, but must not lie beyond it.
bool StartsAt(const QByteArray &bytes, qsizetype at, const char *text)
{
    return QByteArrayView(bytes).sliced(at).startsWith(QByteArrayView(text));
}

// The end of what starts at at with opening and ends with closing, before end; -1 when it does
// not end there.
qsizetype SkipPast(const QByteArray &bytes, qsizetype at, qsizetype end, const char *opening, const char *closing)
{
    // The search starts after the opening, so "<!-->" is not taken for a complete comment whose
    // dashes serve twice.
    const qsizetype found = bytes.indexOf(closing, at + qsizetype(std::strlen(opening)));
    const qsizetype after = found < 0 ? -1 : found + qsizetype(std::strlen(closing));
    return (after < 0 || after > end) ? -1 : after;
}

// Comments, instructions and CDATA sections starting at at: the position after them, -1 when one
// starts there but does not end before end, at itself when none starts there.
qsizetype SkipSpecial(const QByteArray &bytes, qsizetype at, qsizetype end)
{
    if (StartsAt(bytes, at, "<!--"))
        return SkipPast(bytes, at, end, "<!--", "-->");
    if (StartsAt(bytes, at, "<![CDATA["))
        return SkipPast(bytes, at, end, "<![CDATA[", "]]>");
    if (StartsAt(bytes, at, "<?"))
        return SkipPast(bytes, at, end, "<?", "?>");
    return at;
}

// A quoted literal at at: the position after its closing quote, -1 when it does not close.
qsizetype SkipQuoted(const QByteArray &bytes, qsizetype at, qsizetype end)
{
    const char quote = bytes[at];
    const qsizetype close = bytes.indexOf(quote, at + 1);
    return (close < 0 || close >= end) ? -1 : close + 1;
}

// A declaration inside the internal subset ("<!ENTITY ...>"): the position after its '>', -1 when
// it does not end before end.
qsizetype SkipMarkupDeclaration(const QByteArray &bytes, qsizetype at, qsizetype end)
{
    // Quoted values are jumped over whole, so the '>' in <!ENTITY a "x>y"> does not end the
    // declaration.
    for (qsizetype p = at + 2; p < end;) {
        const char c = bytes[p];
        if (c == '"' || c == '\'') {
            p = SkipQuoted(bytes, p, end);
            if (p < 0)
                return -1;
        } else if (c == '>') {
            return p + 1;
        } else {
            ++p;
        }
    }
    return -1;
}

// "<!DOCTYPE ...>" at at, with its internal subset; the position after it, -1 when it does not
// end before end. Each declaration of the subset is given to each, when there is one.
qsizetype SkipDocumentType(const QByteArray &bytes, qsizetype at, qsizetype end,
                           const std::function<void(qsizetype, qsizetype)> &each = {})
{
    qsizetype p = at + 2;
    while (p < end) {
        const char c = bytes[p];
        // Public and system identifiers are quoted and may hold '>' or '['.
        if (c == '"' || c == '\'') {
            p = SkipQuoted(bytes, p, end);
            if (p < 0)
                return -1;
        } else if (c == '>') {
            return p + 1;
        } else if (c == '[') {
            // the internal subset: declarations, comments, instructions, references
            ++p;
            while (p < end && bytes[p] != ']') {
                if (bytes[p] != '<') {
                    ++p;
                    continue;
                }
                // Comments and instructions go first: a quote, ']' or '>' inside them means
                // nothing to the subset.
                const qsizetype after = SkipSpecial(bytes, p, end);
                if (after < 0)
                    return -1;
                if (after != p) {
                    p = after;
                    continue;
                }
                // Any other '<' cannot stand in a subset, so the DOCTYPE counts as not ending.
                if (!StartsAt(bytes, p, "<!"))
                    return -1;
                const qsizetype start = p;
                p = SkipMarkupDeclaration(bytes, p, end);
                if (p < 0)
                    return -1;
                if (each)
                    each(start, p);
            }
            if (p >= end)
                return -1;
            ++p;
        } else {
            ++p;
        }
    }
    return -1;
}

// What the internal subset gives for one entity name.
struct TEntity {
    QByteArray Text;
    // True when the text can be put in place of a reference as it is: a quoted value without '&',
    // '<' or '%'. It therefore brings in neither markup nor further references.
    bool Plain = false;
};

// "<!ENTITY name "text">" between start and end, into the table (the first one of a name counts;
// parameter entities and the five predefined ones are not for the content).
void ReadEntity(const QByteArray &bytes, qsizetype start, qsizetype end, QHash<QByteArray, TEntity> &entities)
{
    if (!StartsAt(bytes, start, "<!ENTITY"))
        return;
    qsizetype p = start + 8;
    while (p < end && IsSpace(bytes[p]))
        ++p;
    // A '%' here marks a parameter entity.
    if (p >= end || bytes[p] == '%')
        return;
    const qsizetype nameStart = p;
    while (p < end && IsNameChar(bytes[p]))
        ++p;
    const QByteArray name = bytes.mid(nameStart, p - nameStart);
    static const QByteArrayList predefined{"lt", "gt", "amp", "apos", "quot"};
    if (name.isEmpty() || predefined.contains(name) || entities.contains(name))
        return;
    while (p < end && IsSpace(bytes[p]))
        ++p;
    TEntity entity;
    if (p < end && (bytes[p] == '"' || bytes[p] == '\'')) {
        // SkipQuoted returns the position after the closing quote. For "abc" with its quotes that
        // is p + 5, so after - p - 2 gives the 3 characters between them.
        const qsizetype after = SkipQuoted(bytes, p, end);
        if (after > 0) {
            entity.Text = bytes.mid(p + 1, after - p - 2);
            entity.Plain = !entity.Text.contains('&') && !entity.Text.contains('<') && !entity.Text.contains('%');
        }
    }
    entities.insert(name, entity); // an external or unreadable one stands as not plain
}

} // namespace

// Takes the DOCTYPE out and puts the plain entities it declares in place of their references.
// Returns how many things were lost: 0 without a DOCTYPE, otherwise 1 for the DOCTYPE itself plus
// one for each reference to a declared entity that could not be filled in.
int ApplyDocumentType(QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    qsizetype p = 0;
    // the prolog: blanks, the declaration, comments, instructions, then the DOCTYPE or the root
    for (;;) {
        while (p < size && IsSpace(bytes[p]))
            ++p;
        if (p >= size || bytes[p] != '<' || StartsAt(bytes, p, "<!DOCTYPE"))
            break;
        const qsizetype after = SkipSpecial(bytes, p, size);
        // Covers both -1, an unfinished item, and p itself, the start of the root.
        if (after <= p)
            break;
        p = after;
    }
    if (p >= size || !StartsAt(bytes, p, "<!DOCTYPE"))
        return 0;
    const qsizetype start = p;
    QHash<QByteArray, TEntity> entities;
    const qsizetype end = SkipDocumentType(bytes, start, size, [&](qsizetype from, qsizetype to) {
        ReadEntity(bytes, from, to, entities);
    });
    if (end < 0)
        return 1; // the parser decides what it is; it is not kept either way

    int leftOut = 1;
    QByteArray out;
    out.reserve(size);
    // The prolog before the DOCTYPE is kept; copying resumes at its end, which drops the DOCTYPE
    // from the output.
    out.append(bytes.constData(), start);
    // Counted in bytes of entity text, before quotes are escaped. With a document of 1000 bytes
    // and an entity of 400, two references are filled in and the third stays, so a long text
    // referred to many times cannot swell the result without limit.
    qsizetype budget = size; // what the references may add
    // A reference at p ("&name;"): its entity's text in place, or the reference as it stands.
    const auto reference = [&](qsizetype at, qsizetype limit) {
        qsizetype q = at + 1;
        while (q < limit && q - at < 256 && IsNameChar(bytes[q]))
            ++q;
        const auto found = (q < limit && bytes[q] == ';') ? entities.constFind(bytes.mid(at + 1, q - at - 1))
                                                           : entities.constEnd();
        // References outside the table, "&amp;" and the other predefined ones among them, are kept
        // and not counted. Only the '&' is written here; the caller copies the name after it as
        // ordinary characters.
        if (found == entities.constEnd()) {
            out += '&';
            return at + 1;
        }
        if (!found->Plain || found->Text.size() > budget) {
            ++leftOut;
            out += '&';
            return at + 1;
        }
        budget -= found->Text.size();
        // Quotes are written as references because the text may land inside an attribute value,
        // where a raw one could end it.
        for (const char c : found->Text) {
            if (c == '"')
                out += "&quot;";
            else if (c == '\'')
                out += "&apos;";
            else
                out += c;
        }
        return q + 1;
    };
    p = end;
    while (p < size) {
        const char c = bytes[p];
        if (c == '&') {
            p = reference(p, size);
        } else if (c != '<') {
            out += c;
            ++p;
        } else {
            // Comments, CDATA and instructions are copied untouched, since an '&' in them is not a
            // reference. One that does not close takes the rest of the document with it.
            qsizetype after = SkipSpecial(bytes, p, size);
            if (after < 0)
                after = size;
            if (after != p) {
                out.append(bytes.constData() + p, after - p);
                p = after;
                continue;
            }
            // a tag: references stand only inside its quoted values
            char quote = 0;
            // The body runs at least once, for the '<' itself. The tag ends after a '>' outside
            // quotes, so a '>' in a value does not stop it.
            do {
                const char t = bytes[p];
                if (quote && t == '&') {
                    p = reference(p, size);
                    continue;
                }
                // The same quote closes, the other kind inside a value is plain text, and outside
                // a value either opens one. In a="it's" the apostrophe leaves the double quote in
                // force.
                if (t == '"' || t == '\'')
                    quote = quote == t ? 0 : (quote ? quote : t);
                out += t;
                ++p;
            } while (p < size && (quote || bytes[p - 1] != '>'));
        }
    }
    bytes = std::move(out);
    return leftOut;
}

// Returns 1 when text stands before the root element or at the end of the document, otherwise 0.
// The prolog is walked item by item; the end is judged from its last byte that is not blank.
int TextOutsideRoot(const QByteArray &bytes)
{
    qsizetype p = 0;
    const qsizetype size = bytes.size();
    for (;;) {
        while (p < size && IsSpace(bytes[p]))
            ++p;
        if (p >= size)
            return 0;
        if (bytes[p] != '<')
            return 1;
        const qsizetype after = SkipSpecial(bytes, p, size);
        // With an item that does not close there is no telling where the root starts, so nothing
        // is reported.
        if (after < 0)
            return 0;
        if (after != p) {
            p = after;
            continue;
        }
        if (StartsAt(bytes, p, "<!DOCTYPE")) {
            p = SkipDocumentType(bytes, p, size);
            if (p < 0)
                return 0;
            continue;
        }
        break;
    }
    // after the root: what follows the last '>' (comments and instructions end with one too)
    qsizetype q = size;
    // p is the start of the root, and the search back stops there. In "<a/> x" it stops after "x",
    // which is not '>', so the answer is 1.
    while (q > p && IsSpace(bytes[q - 1]))
        --q;
    return (q > p && bytes[q - 1] != '>') ? 1 : 0;
}

// Finds where a damaged document can be cut and which elements are open there. It walks from the
// start up to errorOffset and takes as unfinished whatever does not end before it. For
// "<a><b>x</b><c d=" with the error at 16, At is 11, Open holds "a" and PartialStartTag is set.
TCut FindCut(const QByteArray &bytes, qsizetype errorOffset)
{
    const qsizetype end = std::clamp<qsizetype>(errorOffset, 0, bytes.size());
    TCut cut;
    // Positions instead of copies, as most large documents open and close many elements; names are
    // copied below for those still open.
    std::vector<std::pair<qsizetype, qsizetype>> open; // name start and size
    qsizetype p = 0;
    for (;;) {
        // Set at the start of every item, so a break further down leaves the cut before the item
        // that did not end, even where p has become -1.
        cut.At = p;
        if (p >= end) {
            cut.At = end;
            break;
        }
        if (bytes[p] != '<') {
            const qsizetype next = bytes.indexOf('<', p);
            if (next >= 0 && next < end) {
                p = next;
                continue;
            }
            // text that runs into the damage is cut off with it; blanks do not matter
            qsizetype q = p;
            while (q < end && IsSpace(bytes[q]))
                ++q;
            // Blanks up to the error are kept; other text is dropped from its first byte, as its
            // end is unknown.
            cut.At = q == end ? end : p;
            break;
        }
        const qsizetype special = SkipSpecial(bytes, p, end);
        if (special < 0)
            break;
        if (special != p) {
            p = special;
            continue;
        }
        if (StartsAt(bytes, p, "<!DOCTYPE")) {
            p = SkipDocumentType(bytes, p, end);
            if (p < 0)
                break;
            continue;
        }
        if (StartsAt(bytes, p, "</")) {
            const qsizetype close = bytes.indexOf('>', p);
            if (close < 0 || close >= end)
                break;
            // The name in the end tag is not compared with the open one; an end tag with nothing
            // open is passed over.
            if (!open.empty())
                open.pop_back();
            p = close + 1;
            continue;
        }
        // a start tag: its name, then attributes with quoted values, up to "/>" or ">"
        qsizetype q = p + 1;
        // A '<' that starts no name is cut off here, without counting as a partial start tag.
        if (q >= end || !IsNameStart(bytes[q]))
            break;
        while (q < end && IsNameChar(bytes[q]))
            ++q;
        const std::pair<qsizetype, qsizetype> name{p + 1, q - p - 1};
        bool whole = false;
        bool empty = false;
        while (q < end) {
            const char c = bytes[q];
            if (IsSpace(c)) {
                ++q;
            } else if (c == '>') {
                whole = true;
                break;
            } else if (c == '/') {
                // A '/' ends the tag only together with '>'. The step after it puts q on the '>',
                // so both kinds of tag continue at q + 1.
                whole = empty = q + 1 < end && bytes[q + 1] == '>';
                ++q;
                break;
            } else if (c == '"' || c == '\'') {
                q = SkipQuoted(bytes, q, end);
                if (q < 0)
                    break;
            } else if (IsNameChar(c) || c == '=') {
                ++q;
            } else {
                break;
            }
        }
        if (!whole) {
            cut.PartialStartTag = true;
            break;
        }
        if (!empty)
            open.push_back(name);
        p = q + 1;
    }
    cut.Open.reserve(open.size());
    for (const auto &[start, size] : open)
        cut.Open.push_back(bytes.mid(start, size));
    return cut;
}

// Keeps the text up to the cut and closes what is open there, innermost first: with "a" and "b" in
// Open the result ends in "</b></a>".
QByteArray CloseAtCut(const QByteArray &bytes, const TCut &cut)
{
    QByteArray closed = bytes.left(cut.At);
    for (auto name = cut.Open.rbegin(); name != cut.Open.rend(); ++name)
        closed += "</" + *name + '>';
    return closed;
}

namespace {

// Bytes of a character XML forbids at s (a control character, U+FFFE, U+FFFF), 0 for others.
size_t ForbiddenBytes(const char *s)
{
    const auto u = static_cast<unsigned char>(*s);
    if (u < 0x20 && *s != '\t' && *s != '\n' && *s != '\r')
        return 1;
    // The tests stop at the first mismatch, so a text that ends after 0xEF is not read past its
    // zero byte.
    if (u == 0xEF && static_cast<unsigned char>(s[1]) == 0xBF && (static_cast<unsigned char>(s[2]) & 0xFE) == 0xBE)
        return 3;
    return 0;
}

// What XML forbids never reaches the file, whatever the reader let through.
void AppendAllowed(std::string &out, const char *text)
{
    for (const char *s = text; *s;) {
        const size_t forbidden = ForbiddenBytes(s);
        if (forbidden == 0)
            out += *s++;
        else
            s += forbidden;
    }
}

// Escapes text for an element or, with attribute set, for a value in double quotes, leaving out
// forbidden characters on the way.
void AppendEscaped(std::string &out, const char *text, bool attribute)
{
    for (const char *s = text; *s; ++s) {
        if (const size_t forbidden = ForbiddenBytes(s)) {
            // One less than the length, as the loop adds the last step itself.
            s += forbidden - 1;
            continue;
        }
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
        // Written as a reference in text too: a parser turns a raw carriage return into a line
        // feed.
        case '\r': out += "&#13;"; break;
        case '\t':
        case '\n':
            // In a value, raw tabs and line feeds would be read back as spaces; in text they
            // survive as they are.
            if (attribute)
                out += *s == '\t' ? "&#9;" : "&#10;";
            else
                out += *s;
            break;
        default: out += *s; break;
        }
    }
}

// Only the blanks that the reader drops as text between elements.
bool IsBlank(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// A name a strict parser takes as an element or attribute name (the parser we read with takes
// any byte past ASCII in one).
bool IsWritableName(const char *name)
{
    bool ascii = true;
    for (const char *s = name; *s && ascii; ++s)
        ascii = static_cast<unsigned char>(*s) < 0x80;
    if (!ascii) {
        QString text = Utf8(name);
        // IsSimpleName refuses ':', which a prefixed name may hold, so it is checked with '_' in
        // its place.
        return IsSimpleName(text.replace(u':', u'_'));
    }
    if (!*name || !(IsNameStart(*name)))
        return false;
    for (const char *s = name + 1; *s; ++s) {
        if (!IsNameChar(*s))
            return false;
    }
    return true;
}

// Writes the start tag up to its last attribute, without the closing '>', since the caller knows
// whether "/>" or content follows. Attributes with unusable names are skipped and counted when
// leftOut is given.
void OpenTag(std::string &out, pugi::xml_node node, int *leftOut)
{
    out += '<';
    out += node.name();
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        if (!IsWritableName(attr.name())) {
            if (leftOut)
                ++*leftOut;
            continue;
        }
        out += ' ';
        out += attr.name();
        out += "=\"";
        AppendEscaped(out, attr.value(), true);
        out += '"';
    }
}

} // namespace

namespace {

// Whether the comment or instruction can be written back as it was read.
bool CommentCanStand(const char *text)
{
    const size_t size = std::strlen(text);
    // XML allows no "--" inside a comment, and a '-' at the end would make one with the closing
    // "-->".
    return std::strstr(text, "--") == nullptr && (size == 0 || text[size - 1] != '-');
}

bool InstructionCanStand(const char *name)
{
    // The target "xml", in any case of letters, is reserved for the declaration.
    return IsSimpleName(Utf8(name)) && QByteArray(name).toLower() != "xml";
}

} // namespace

// Tells kept text from kept markup by the first character. That is enough because KeepAsXml writes
// a '<' belonging to text as "&lt;".
bool IsKeptText(const QString &xml)
{
    return !xml.isEmpty() && xml.front() != u'<';
}

// Writes a node, or with keepSelf false just its children, as XML text. The walk uses a loop and
// not recursion, so its depth costs no stack. It returns false, with xml empty, when elements nest
// deeper than kMaxElementDepth. What cannot be written is skipped and, except for text, counted in
// leftOut when given.
bool KeepAsXml(pugi::xml_node node, bool keepSelf, QString &xml, int *leftOut)
{
    xml.clear();
    std::string out;
    const pugi::xml_node top = node;
    pugi::xml_node current = keepSelf ? node : node.first_child();
    int depth = keepSelf ? 0 : 1;
    // where the content of each open element starts: one left with nothing written inside is
    // closed as "<name/>", as it reads back
    std::vector<size_t> contentStarts;
    std::string text;
    // walk in document order: open on the way down, close on the way up
    while (current) {
        if (current.type() == pugi::node_element) {
            if (depth > kMaxElementDepth)
                return false;
            if (!IsWritableName(current.name())) {
                // left out with everything inside it
                if (leftOut)
                    ++*leftOut;
            } else {
                OpenTag(out, current, leftOut);
                if (current.first_child()) {
                    out += '>';
                    // The position just after the '>', compared with the size of out when the
                    // element is closed.
                    contentStarts.push_back(out.size());
                    current = current.first_child();
                    ++depth;
                    continue;
                }
                out += "/>";
            }
        } else if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) {
            // text that is only blanks once the forbidden characters are gone is not read back
            text.clear();
            AppendEscaped(text, current.value(), false);
            if (!IsBlank(text))
                out += text;
        } else if (current.type() == pugi::node_comment && CommentCanStand(current.value())) {
            // no references inside a comment or an instruction: the text goes as it stands
            out += "<!--";
            AppendAllowed(out, current.value());
            out += "-->";
        } else if (current.type() == pugi::node_pi && InstructionCanStand(current.name())) {
            out += "<?";
            out += current.name();
            if (*current.value()) {
                out += ' ';
                AppendAllowed(out, current.value());
            }
            out += "?>";
        } else if (leftOut && (current.type() == pugi::node_comment || current.type() == pugi::node_pi)) {
            ++*leftOut;
        }
        // up until a sibling follows
        while (current != top && !current.next_sibling()) {
            current = current.parent();
            --depth;
            // Without keepSelf top was not opened, so it has no entry in contentStarts and gets no
            // end tag.
            if (current == top && !keepSelf)
                break;
            const size_t contentStart = contentStarts.back();
            contentStarts.pop_back();
            // Nothing was written since the '>', for instance when the only child was a comment
            // that could not stand. The last character of "<a>" becomes '/', and one more '>'
            // makes "<a/>".
            if (out.size() == contentStart) {
                out.back() = '/';
                out += '>';
                continue;
            }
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

// Removes everything below node, one leaf at a time: down to the first childless descendant,
// remove it, go on from its parent. No call has a deep subtree to free, so stack use does not grow
// with depth.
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
bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

// Reads a whole decimal int with an optional sign and spaces or tabs around it. Anything else,
// null and empty text included, gives false and leaves value alone.
bool ParseInt(const char *text, int &value)
{
    if (!text)
        return false;
    const char *s = text;
    while (IsSpaceOrTab(*s))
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
        // Stops long before long long could overflow. 2147483648 itself passes here because with a
        // minus it is the smallest int; without one the range check below refuses it.
        if (number > 2147483648LL)
            return false;
        ++s;
    }
    while (IsSpaceOrTab(*s))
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

// Takes "true" and "false" in any case of letters, and otherwise a number, where all but 0 mean
// true. Other words fail and leave value alone.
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

// Accepts only the form in which an int is printed, so the number gives back the same text: "7"
// and "-12" pass, while "07", "+7", "-0" and " 7" do not. The text needs no zero byte at its end.
// Use value only after true: "12x" sets it to 12 before the "x" fails the call.
bool ParseCanonicalInt(const char *text, size_t size, int &value)
{
    // Eleven characters is the length of "-2147483648", the longest int.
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
    // from_chars reports a number outside int as an error, and ptr short of end shows characters
    // left over.
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// A letter or '_' first, then letters, digits, '_', '-' and '.'. There is no ':' among them, and
// characters outside the basic plane are refused because they come as surrogates.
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

// Splits at CR, LF or CR LF. A break at the end adds no empty last line, but empty lines in
// between are kept: "a\r\n\nb" gives "a", "" and "b".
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
    // Twice the size at which FlushIfLarge writes, so the buffer seldom has to grow between
    // writes.
    Buffer.reserve(1 << 21);
    Buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

// Indents by the number of open elements. Start calls it before adding its element and End after
// removing it, which puts both tags of an element at the same depth.
void TXmlWriter::NewLine()
{
    Buffer += '\n';
    Buffer.append(Open.size(), '\t');
}

// The '>' is held back until something follows inside, so that End can still close an element
// without content as "/>".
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
    // The pointer is kept and End writes the name from it, so the string has to live until the
    // element is closed.
    Open.push_back(name);
    StartTagOpen = true;
}

// Attributes may be written only between Start and the first child, Content or Raw, while the
// start tag lacks its '>'. The name goes out unescaped.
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
    // The bytes are read as Latin-1, so UTF-8 text past ASCII belongs in the QString overload.
    Attr(name, QString::fromLatin1(value));
}

// Builds the attribute name from prefix and number without a temporary string: "x" and 3 give
// x3="...".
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
    // The name is a QString here, so it goes through AppendText to reach the buffer as UTF-8.
    AppendText(name);
    Buffer += "=\"";
    AppendText(value);
    Buffer += '"';
}

// Writes ready XML directly behind the start tag, without escaping or indentation. An empty text
// does nothing, which leaves the "/>" form open to End.
void TXmlWriter::Content(const QString &xml)
{
    if (xml.isEmpty())
        return;
    CloseStartTag();
    Buffer += xml.toUtf8().toStdString();
    // Makes End put the end tag right behind the content; a line break and tabs there would be
    // read back as part of the text.
    ContentWritten = true;
}

// Writes ready XML as a child on a line of its own. Unlike Content it does not set ContentWritten,
// so the end tag of the parent goes on a new line.
void TXmlWriter::Raw(const QString &xml)
{
    if (xml.isEmpty())
        return;
    CloseStartTag();
    NewLine();
    Buffer += xml.toUtf8().toStdString();
}

// Closes the innermost element in one of three forms: "/>" when nothing came after the attributes,
// the end tag directly behind Content, or the end tag on its own indented line. With nothing open
// it does nothing.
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
    // The buffer is checked here alone, so everything added between two End calls stays in memory
    // until then.
    FlushIfLarge();
}

// Closes what is still open, writes the rest and returns false if this or an earlier write fell
// short. Without a device nothing is written and no failure arises.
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
    // A short write is only remembered; writing goes on, and the caller learns of it from Finish.
    if (Device->write(Buffer.data(), qint64(Buffer.size())) != qint64(Buffer.size()))
        Failed = true;
    Buffer.clear();
}

// Escapes and converts UTF-16 to UTF-8 in one pass, straight into the buffer. Characters XML
// forbids are left out without notice.
void TXmlWriter::AppendText(const QString &text)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            // The common case, plain ASCII that needs no escaping.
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
            // Two bytes: U+0142 gives 0xC0 | 5 and 0x80 | 2, that is C5 82.
            Buffer += char(0xC0 | (c >> 6));
            Buffer += char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < size && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                // Joins the two halves: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600,
                // written as F0 9F 98 80.
                const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
                Buffer += char(0xF0 | (code >> 18));
                Buffer += char(0x80 | ((code >> 12) & 0x3F));
                Buffer += char(0x80 | ((code >> 6) & 0x3F));
                Buffer += char(0x80 | (code & 0x3F));
                // The low half is used up; without this step the loop would meet it again as a
                // lone surrogate.
                ++i;
            }
            // a lone high surrogate is left out
        } else if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            // forbidden
        } else {
            // Three bytes for the rest of the basic plane: U+20AC gives E2 82 AC.
            Buffer += char(0xE0 | (c >> 12));
            Buffer += char(0x80 | ((c >> 6) & 0x3F));
            Buffer += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace XmlSupport
