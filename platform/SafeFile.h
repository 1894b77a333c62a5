#pragma once
#include <memory>

#include <QByteArray>
#include <QString>

class QIODevice;

// The one way the program writes a file. Everything goes to a temporary file beside the target;
// Commit() writes out what is buffered, checks every write for an error, makes the data durable
// (fsync), and only then renames the temporary file over the target. Any failure on the way, or a
// SafeFile dropped without Commit(), removes the temporary file and leaves the old target
// byte-identical. The temporary file is hidden and named so that nothing but this class makes
// such a name: "." + target name + "." + eight random letters or digits + ".zapis.tmp".
// A replaced file keeps its mode, and its owner and group where the process may set them.
class SafeFile
{
public:
    explicit SafeFile(const QString &fileName);
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Creates the temporary file; false (with ErrorString()) when it cannot.
    bool Open();
    // Where to write between Open() and Commit(); nullptr before a successful Open(). A failed
    // write through it fails Commit() with its cause.
    QIODevice *Device();
    // Appends bytes; false once any write has failed (later writes are skipped).
    bool Write(const QByteArray &bytes);
    // Puts the file in place (see above). False, with the old file untouched, on any failure.
    bool Commit();
    // Drops what was written; the target stays as it was. After a failed write through Device()
    // ErrorString() then says why.
    void Cancel();

    // Why the last step failed, in Polish, naming the file and ending with Reason(); empty after
    // a success.
    QString ErrorString() const;
    // The cause alone ("Brak wolnego miejsca na urządzeniu"); empty after a success.
    QString Reason() const;
    QString FileName() const;

    // The whole file in one call.
    static bool WriteAll(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);
    // A copy of source under target through the same path (backups, copied attachments). It has
    // the source's read and write bits narrowed by the umask, and no execute or set-id bit,
    // whether or not target was there before.
    static bool Copy(const QString &source, const QString &target, QString *error = nullptr);

    // What a write cut short by a kill leaves behind: a temporary file of this class.
    static bool IsLeftoverName(const QString &fileName);
    // Removes every such leftover directly inside the folder; nothing else is touched, and a
    // file that a write in progress (of any process) still holds is left to it, and so is one
    // that cannot be opened to tell. False, with the leftover that stays in error, when one
    // cannot be removed.
    static bool RemoveLeftovers(const QString &folder, QString *error = nullptr);

    // The cause of a failed system call, in Polish.
    static QString ReasonFor(int errorNumber);

    // The program ignores SIGXFSZ, so a file-size limit makes a write fail (EFBIG) instead of
    // ending the process. main() and the test runner call this once.
    static void IgnoreFileSizeSignal();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The message of a write that failed, as every writer shows it: what could not be done, then,
// after a blank line, the cause (an ErrorString() of the write path).
QString WriteFailureMessage(const QString &what, const QString &cause);
