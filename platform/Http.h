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
    // A transfer that receives or sends nothing for this long is aborted. A GET also counts as
    // stalled when fewer than MinBytesPerTimeout arrive in any such stretch: a server that sends
    // a byte every few seconds never goes quiet for long.
    int TransferTimeoutMs = 30000;
    qint64 MinBytesPerTimeout = 1024;
    // A GET whose body grows beyond this many bytes is ended (-1: no limit).
    qint64 MaxBodyBytes = -1;
    // The wait lets painting and timers through but no keys or clicks.
    bool ExcludeUserInput = false;
    // Bytes received so far and the expected total (-1 while unknown).
    std::function<void(qint64 received, qint64 total)> Progress;
    // Called as a GET starts with the function that ends it at once (Failure::Cancelled); the
    // function must not be called once the GET has returned.
    std::function<void(const std::function<void()> &abort)> Started;
};

enum class Failure {
    None,
    Network,   // no connection, a refused one, an error status
    Stalled,   // nothing, or too little, for TransferTimeoutMs
    TooLarge,  // beyond MaxBodyBytes
    Cancelled, // the abort handed out by Started
    Write,     // the receiver of a streamed body refused its bytes
};

struct Result {
    bool Ok = false;
    Failure Failed = Failure::None;
    int Status = 0;     // the HTTP status, 0 when none arrived
    QByteArray Body;    // what the server sent, also for an error status (not for GetInto)
    QString Error;      // why it failed; empty on success
};

// "Trovanta/" + the version; set once at start-up.
void SetProgramVersion(const QString &version);
QString UserAgent();
// The Accept header every request sends.
QString AcceptHeader();

Result Get(const QString &url, const Options &options = Options());
// A GET whose successful body is handed to receive piece by piece as it arrives, never held
// whole; receive returns false to end the transfer (Failure::Write). An error status's body is
// not handed on.
Result GetInto(const QString &url, const std::function<bool(const QByteArray &bytes)> &receive,
               const Options &options = Options());
// A multipart/form-data POST with one file field holding the file's bytes under its own name.
Result PostFile(const QString &url, const QString &fieldName, const QString &filePath,
                const Options &options = Options());

} // namespace Http
