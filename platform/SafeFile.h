#pragma once
#include <memory>

#include <QByteArray>
#include <QString>

class QIODevice;

// The one way the program writes a file. Everything goes to a temporary file beside the target;
// Commit() flushes Qt's buffer, checks the device for an error, makes the data durable (fsync),
// and only then renames the temporary file over the target. Any failure on the way, or a
// SafeFile dropped without Commit(), removes the temporary file and leaves the old target
// byte-identical. (QSaveFile alone renames even when its last buffered flush failed.)
class SafeFile
{
public:
    explicit SafeFile(const QString &fileName);
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Creates the temporary file; false (with ErrorString()) when it cannot.
    bool Open();
    // Where to write between Open() and Commit(); nullptr before a successful Open().
    QIODevice *Device();
    // Appends bytes; false once any write has failed (later writes are skipped).
    bool Write(const QByteArray &bytes);
    // Puts the file in place (see above). False, with the old file untouched, on any failure.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Cancel();

    // Why the last step failed, in Polish, naming the file; empty after a success.
    QString ErrorString() const;
    QString FileName() const;

    // The whole file in one call.
    static bool WriteAll(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);
    // A copy of source under target through the same path (backups, copied attachments).
    static bool Copy(const QString &source, const QString &target, QString *error = nullptr);

    // Removes what a write of the file cut short by a kill left beside it: the temporary files
    // that Open() names fileName + "." + six letters or digits. Nothing else is touched. False,
    // with the leftover that stays in error, when one cannot be removed.
    static bool RemoveLeftovers(const QString &fileName, QString *error = nullptr);

    // The program ignores SIGXFSZ, so a file-size limit makes a write fail (EFBIG) instead of
    // ending the process. main() and the test runner call this once.
    static void IgnoreFileSizeSignal();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
