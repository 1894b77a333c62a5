/*
 * Keeps an INI file in memory as sections of raw lines, so comments, blank lines and unknown text
 * survive a rewrite. The constructor parses the file and the read methods answer from that copy
 * without touching the disk. Each accepted edit is applied to the copy and also queued as a
 * Change. UpdateFile reads the disk again, replays the queue on the fresh text, writes it and
 * adopts it as the new copy, so edits made elsewhere in the meantime are kept unless the same
 * entries were changed here. A failed update leaves the queue in place for another try.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QList>
#include "platform/SafeFile.h"
#include "platform/TextCodec.h"

namespace {
// Settings files are small; anything this big is not one of ours and is not read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
constexpr qint64 kReadPiece = 64 * 1024;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Only blanks and tabs: a value may end in a no-break space that belongs to it.
QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Names match without regard to case, for sections and keys alike, so [Main] and [MAIN] are one
// section to a lookup.
bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Writing the file uses text, lookups use key and value; whoever changes a value must therefore
// set both.
struct Line
{
    QString text;  // as it stands in the file
    QString key;   // empty for blank lines, comments and anything else that is no key
    QString value;
};

struct Section
{
    QString name;
    QString header;          // the header line as it stands in the file
    bool hasHeader = true;   // false only for the lines before the first section
    QList<Line> lines;
};

// Splits at the first equals sign, so "a = b=c" gives key "a" and value "b=c". A line starting
// with ";" or "=" keeps an empty key and is only carried along as text.
Line parseLine(const QString &text)
{
    Line line{text, {}, {}};
    const QStringView trimmed = trimBlanks(text);
    if (trimmed.startsWith(u';'))
        return line;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals <= 0)
        return line;
    line.key = trimBlanks(trimmed.first(equals)).toString();
    line.value = trimBlanks(trimmed.sliced(equals + 1)).toString();
    return line;
}

// A number as the Windows profile functions read one, for files carried over from Windows: blanks,
// an optional sign, then the digits up to the first other character, decimal or after "0x"
// hexadecimal ("12abc" reads 12, "1.5" 1, "true" 0, "0x1F" 31); past 32 bits the value wraps as
// theirs does. An empty value reads as missing.
std::optional<int> parseInteger(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    // Nothing but blanks counts as missing, so the caller's default applies; text without digits
    // gives 0 instead.
    if (at == text.size())
        return std::nullopt;
    bool negative = false;
    if (text[at] == u'+' || text[at] == u'-')
        negative = text[at++] == u'-';
    quint32 base = 10;
    // The prefix is recognised after the sign, so "-0x10" reads -16.
    if (at + 1 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X')) {
        base = 16;
        at += 2;
    }
    const auto digit = [base](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (base == 16 && u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (base == 16 && u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    // Unsigned arithmetic makes overflow wrap in a defined way: "4294967297" gives 1. Negation
    // wraps too, so "-5" becomes 4294967291 and the cast turns it back into -5.
    quint32 value = 0;
    for (; at < text.size() && digit(text[at]) >= 0; ++at)
        value = value * base + quint32(digit(text[at]));
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

} // namespace

struct IniFile::Document
{
    // The headerless first section is there from the start. Lines before any header go into it,
    // and sections.last() is valid even for an empty file.
    QList<Section> sections{Section{{}, {}, false, {}}};

    static Document parse(QStringView text)
    {
        Document document;
        qsizetype pos = 0;
        while (pos < text.size()) {
            qsizetype end = pos;
            while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            const QString line = text.sliced(pos, end - pos).toString();
            // Steps over CR LF as one break and over a lone CR or LF as one. A final line without
            // a break is still taken, since pos then merely passes the end.
            pos = end + ((end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ? 2 : 1);

            const QStringView trimmed = trimBlanks(line);
            if (trimmed.startsWith(u'[')) {
                QStringView name = trimmed.sliced(1);
                const qsizetype close = name.indexOf(u']');
                // A header without its closing bracket still opens a section: "[abc" is named
                // "abc". Text after the bracket is not part of the name but stays in the stored
                // header line.
                if (close >= 0)
                    name = name.first(close);
                document.sections.append(Section{trimBlanks(name).toString(), line, true, {}});
            } else {
                document.sections.last().lines.append(parseLine(line));
            }
        }
        return document;
    }

    // Every line ends in LF and the text is UTF-8, whatever line ends or encoding the file had
    // when read.
    QByteArray serialize() const
    {
        QString out;
        for (const Section &section : sections) {
            if (section.hasHeader)
                out += section.header + u'\n';
            for (const Line &line : section.lines)
                out += line.text + u'\n';
        }
        return out.toUtf8();
    }

    // The first section of that name wins; a second one with the same name is kept in the file but
    // not searched. The lines before the first header cannot be reached by name, not even by an
    // empty one.
    const Section *find(QStringView name) const
    {
        for (const Section &section : sections)
            if (section.hasHeader && sameName(section.name, name))
                return &section;
        return nullptr;
    }

    Section *find(QStringView name)
    {
        return const_cast<Section *>(std::as_const(*this).find(name));
    }

    const Line *findKey(QStringView section, QStringView key) const
    {
        // Lines without a key are skipped, or an empty key name would match comments and blank
        // lines.
        if (const Section *found = find(section))
            for (const Line &line : found->lines)
                if (!line.key.isEmpty() && sameName(line.key, key))
                    return &line;
        return nullptr;
    }
};

// One edit in a form that can be repeated: it runs once on the copy in memory and again on the
// freshly read document in UpdateFile. It therefore holds names and values, never pointers into a
// document.
struct IniFile::Change
{
    enum Kind { Write, DeleteKey, EraseSection };
    Kind kind;
    QString section;
    QString key;
    QString value;

    void applyTo(Document &document) const
    {
        switch (kind) {
        case Write: {
            Section *section = document.find(this->section);
            if (!section) {
                document.sections.append(Section{this->section, u'[' + this->section + u']', true, {}});
                // Fetched after the append, which may move the sections and so invalidate earlier
                // pointers.
                section = &document.sections.last();
            }
            // Only the first matching key is changed, the same one findKey returns. Its spelling
            // in the file is kept, while blanks around the equals sign are dropped: writing 2 over
            // "Size = 1" gives "Size=2".
            for (Line &line : section->lines) {
                if (!line.key.isEmpty() && sameName(line.key, key)) {
                    line.value = value;
                    line.text = line.key + u'=' + value;
                    return;
                }
            }
            // After the section's last line that is not blank, so the gap before the next section stays.
            qsizetype at = section->lines.size();
            // With the lines "a=1", "", "" the index goes from 3 down to 1, and the new key lands
            // directly under "a=1".
            while (at > 0 && trimBlanks(section->lines[at - 1].text).isEmpty())
                --at;
            section->lines.insert(at, Line{key + u'=' + value, key, value});
            return;
        }
        case DeleteKey:
            // Removes every duplicate of the key in that section, since a remaining one would
            // become the value that is read. A missing section or key is no error.
            if (Section *section = document.find(this->section))
                section->lines.removeIf([this](const Line &line) { return !line.key.isEmpty() && sameName(line.key, key); });
            return;
        case EraseSection:
            // Takes out each section of that name together with its comments. The headerless first
            // section is spared, which keeps the list from becoming empty.
            document.sections.removeIf(
                [this](const Section &section) { return section.hasHeader && sameName(section.name, this->section); });
            return;
        }
    }
};

struct IniFile::Private
{
    QString fileName;
    WriteMode mode;
    bool readFailed = false;
    QString error;
    Document document;
    QList<Change> pending;

    // Returns false so that a caller can record the reason and leave in one statement.
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }

    // Reads the file as it is on disk now; a missing file is an empty document.
    bool read(Document &into)
    {
        // Cleared first, so a failed read leaves an empty document and not a partial one.
        into = Document();
        const QFileInfo info(fileName);
        if (!info.exists())
            return true;
        if (info.isDir())
            return fail(QStringLiteral("W miejscu pliku %1 jest folder.").arg(fileName));
        if (info.size() > kMaxFileSize)
            return fail(QStringLiteral("Plik %1 jest za duży.").arg(fileName));
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        // in pieces: a read of the whole limit at once would reserve the limit for every small file
        QByteArray bytes;
        bytes.reserve(qsizetype(std::min(info.size(), kMaxFileSize)) + 1);
        while (bytes.size() <= kMaxFileSize) {
            // Asks for at most one byte beyond the limit. That extra byte is enough to show that
            // the file grew after its size was checked, without reading the rest.
            const QByteArray piece = file.read(std::min<qint64>(kReadPiece, kMaxFileSize + 1 - bytes.size()));
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
        // An empty piece means either the end or an error, and only the file's error state tells
        // them apart. Without this check a truncated read could be parsed as the whole file, then
        // written back.
        if (file.error() != QFileDevice::NoError)
            return fail(file.errorString());
        if (bytes.size() > kMaxFileSize)
            return fail(QStringLiteral("Plik %1 jest za duży.").arg(fileName));
        into = Document::parse(TextCodec::decode(bytes));
        return true;
    }
};

IniFile::IniFile(const QString &fileName, WriteMode mode)
    : d(std::make_unique<Private>())
{
    d->fileName = fileName;
    d->mode = mode;
    // After a failed read the object stays usable: lookups give their defaults and ErrorString
    // holds the reason. UpdateFile tries the read again before writing.
    d->readFailed = !d->read(d->document);
}

// Destruction writes nothing; edits still pending are lost unless UpdateFile ran before.
IniFile::~IniFile() = default;

QString IniFile::FileName() const
{
    return d->fileName;
}

bool IniFile::ReadFailed() const
{
    return d->readFailed;
}

QString IniFile::ErrorString() const
{
    return d->error;
}

bool IniFile::IsModified() const
{
    return !d->pending.isEmpty();
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *line = d->document.findKey(trimBlanks(section), trimBlanks(key));
    return line ? line->value : defaultValue;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Line *line = d->document.findKey(trimBlanks(section), trimBlanks(key));
    if (!line)
        return defaultValue;
    // A key that is present but empty also gives the default, unlike ReadString, which returns the
    // empty text.
    return parseInteger(line->value).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Goes by the number, so "1" and "-1" are true, while "yes" and "true" read as false because
    // they have no leading digits.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section).toString();
    const QString keyName = trimBlanks(key).toString();
    // These names would not survive being read back: a "]" ends the name early and a line break
    // splits the header. A refused call changes and queues nothing.
    if (sectionName.isEmpty() || sectionName.contains(u']') || hasLineBreak(sectionName))
        return d->fail(QStringLiteral("Niedozwolona nazwa sekcji: %1").arg(section));
    // An equals sign would cut the key short, a leading ";" would make the line a comment and a
    // leading "[" a new section.
    if (keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';')
        || hasLineBreak(keyName))
        return d->fail(QStringLiteral("Niedozwolona nazwa klucza: %1").arg(key));
    if (hasLineBreak(value))
        return d->fail(QStringLiteral("Wartość klucza %1 zawiera znak nowego wiersza.").arg(key));
    return apply(Change{Change::Write, sectionName, keyName, value});
}

bool IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::DeleteKey(const QString &section, const QString &key)
{
    return apply(Change{Change::DeleteKey, trimBlanks(section).toString(), trimBlanks(key).toString(), {}});
}

bool IniFile::EraseSection(const QString &section)
{
    return apply(Change{Change::EraseSection, trimBlanks(section).toString(), {}, {}});
}

bool IniFile::apply(const Change &change)
{
    change.applyTo(d->document);
    d->pending.append(change);
    d->error.clear();
    // In immediate mode false means the disk was not updated. The edit still counts in memory and
    // stays queued, so the next edit or UpdateFile tries it again.
    return d->mode == WriteMode::Immediate ? UpdateFile() : true;
}

QStringList IniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    // Repeated keys are listed once, in the spelling of their first occurrence.
    if (const Section *found = d->document.find(trimBlanks(section)))
        for (const Line &line : found->lines)
            if (!line.key.isEmpty() && !keys.contains(line.key, Qt::CaseInsensitive))
                keys.append(line.key);
    return keys;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Section &section : d->document.sections)
        if (section.hasHeader && !names.contains(section.name, Qt::CaseInsensitive))
            names.append(section.name);
    return names;
}

QStringList IniFile::ReadSectionValues(const QString &section) const
{
    QStringList pairs;
    // Looks each key up by name, so a repeated key is paired with its first value.
    for (const QString &key : ReadSection(section))
        pairs.append(key + u'=' + ReadString(section, key));
    return pairs;
}

bool IniFile::SectionExists(const QString &section) const
{
    return d->document.find(trimBlanks(section)) != nullptr;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return d->document.findKey(trimBlanks(section), trimBlanks(key)) != nullptr;
}

bool IniFile::UpdateFile()
{
    if (d->pending.isEmpty()) {
        d->error.clear();
        return true;
    }
    Document current;
    // Read into a separate document, so a failure here leaves both the copy in memory and the
    // queue as they were.
    if (!d->read(current))
        return false;
    // The order matters: erasing a section and then writing a key leaves just that key, while the
    // reverse would leave nothing.
    for (const Change &change : std::as_const(d->pending))
        change.applyTo(current);

    // A file marked read-only is not replaced, as on Windows (even for a user who could).
    const QFileInfo info(d->fileName);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return d->fail(QStringLiteral("Plik %1 jest tylko do odczytu.").arg(d->fileName));

    QString why;
    if (!SafeFile::WriteAll(d->fileName, current.serialize(), &why))
        return d->fail(why);

    // Reached only after a successful write. Taking over the merged document makes changes from
    // other programs visible to later reads, and clearing the queue keeps old edits from
    // overwriting newer ones next time.
    d->document = std::move(current);
    d->pending.clear();
    d->readFailed = false;
    d->error.clear();
    return true;
}
