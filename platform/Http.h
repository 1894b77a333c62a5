#pragma once
// HTTP for the commands that fetch documents and upload a page: one request at a time, waited
// for in a local event loop on the calling thread, so the window keeps painting (and, unless the
// caller excludes user input, its buttons keep working) while the transfer runs.
//
// Success is a 2xx status after the redirects Qt follows by default; any other status, a network
// error or a stalled transfer is a failure with a Polish-readable error text.

#include <QByteArray>
#include <QString>

#include <functional>

namespace Http {

struct Options {
    // A transfer that receives or sends nothing for this long is aborted.
    int TransferTimeoutMs = 30000;
    // The wait lets painting and timers through but no keys or clicks.
    bool ExcludeUserInput = false;
    // Bytes received so far and the expected total (-1 while unknown).
    std::function<void(qint64 received, qint64 total)> Progress;
};

struct Result {
    bool Ok = false;
    int Status = 0;     // the HTTP status, 0 when none arrived
    QByteArray Body;    // what the server sent, also for an error status
    QString Error;      // why it failed; empty on success
};

// "Trovanta/" + the version; set once at start-up.
void SetProgramVersion(const QString &version);
QString UserAgent();
// The Accept header every request sends.
QString AcceptHeader();

Result Get(const QString &url, const Options &options = Options());
// A multipart/form-data POST with one file field holding the file's bytes under its own name.
Result PostFile(const QString &url, const QString &fieldName, const QString &filePath,
                const Options &options = Options());

} // namespace Http
