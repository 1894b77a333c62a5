#pragma once
#include <memory>

#include <QString>
#include <QStringList>

// An INI file as the Windows profile functions see it.
//
// Sections and keys match ignoring letter case; the file order of sections, keys, comments and
// blank lines is kept; when a key appears twice in a section the first one counts. Values are raw
// text: no quoting and no escapes, so commas, backslashes and '=' stay as they stand (only the
// blanks around a key and its value are dropped, as Windows does).
//
// Reading: the whole file is read when the object is made. UTF-16 with a byte-order mark, UTF-8
// with or without one, else Windows-1250. A missing file reads as empty.
//
// Writing: every Write/Delete/Erase changes the text held in memory at once, so reads see it, and
// is remembered until UpdateFile() puts it on disk. UpdateFile() reads the file again, replays the
// remembered changes on what is there now (so two objects on one file do not undo each other's
// keys), and replaces the file atomically as UTF-8 without a byte-order mark with LF line ends.
// It returns false when the file could not be written; the old file then stays as it was, and the
// changes stay remembered for a later try. In WriteMode::Immediate every change calls UpdateFile()
// itself, like the profile functions, and the change's result is UpdateFile()'s.
// Nothing is written by the destructor: a caller that wants the file must call UpdateFile().
class IniFile
{
public:
    enum class WriteMode { Buffered, Immediate };

    explicit IniFile(const QString &fileName, WriteMode mode = WriteMode::Buffered);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString FileName() const;

    // The file exists but could not be read (a folder, no permission, too large). Such a file
    // reads as empty and is never overwritten, since what it holds is unknown.
    bool ReadFailed() const;
    // Why the last read, change or UpdateFile() failed; empty after a success.
    QString ErrorString() const;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // As the Windows profile functions read it (files come over from Windows): an optional sign and
    // the leading digits, decimal or after "0x" hexadecimal, so "12abc" is 12, "0x1F" 31 and "true"
    // 0; past 32 bits the value wraps. A missing key or an empty value gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // ReadInteger() is not 0: "true" reads as 0, so false.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    // False when the text cannot be stored as one line of the file (empty section or key, a line
    // break anywhere, ']' in a section, '=' in a key, a key starting with '[' or ';'); nothing is
    // changed then. Otherwise true in Buffered mode, UpdateFile()'s result in Immediate mode.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    // Written as "1" or "0".
    bool WriteBool(const QString &section, const QString &key, bool value);
    // Removes every line of the key in the section.
    bool DeleteKey(const QString &section, const QString &key);
    // Removes the section (every section of that name) with its lines.
    bool EraseSection(const QString &section);

    // Keys of the section in file order, each once, spelt as in the file.
    QStringList ReadSection(const QString &section) const;
    // Section names in file order, each once, spelt as in the file.
    QStringList ReadSections() const;
    // "key=value" per key of the section, in file order, each key once with its first value.
    QStringList ReadSectionValues(const QString &section) const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    // Changes not yet on disk.
    bool IsModified() const;
    // Puts the changes on disk (see above). True when there was nothing to write.
    bool UpdateFile();

private:
    struct Document;
    struct Change;
    struct Private;

    bool apply(const Change &change);

    std::unique_ptr<Private> d;
};
