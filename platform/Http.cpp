/*
 * Runs HTTP requests on Qt's asynchronous network classes but returns only when the transfer has
 * ended, by spinning a local event loop. Requests share one application-owned manager, so a
 * QCoreApplication has to exist first, and the program version belongs in place before the first
 * request if it is to appear in the User-Agent. A GET streams through GetInto, whose slots count
 * bytes, enforce the limits and record the first failure; Get merely collects those pieces. An
 * upload goes through PostFile and Finish, which rely on Qt's own transfer timeout instead.
 */
#include "platform/Http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace Http {

namespace {

QString gProgramVersion;

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kReadBufferBytes = kMegabyte;
constexpr qint64 kErrorBodyBytes = kMegabyte;

// Why a reply that was not aborted failed.
QString StatusError(const QNetworkReply &reply, int status)
{
    // Status 0 (no answer) and a 2xx whose transfer broke later both fall through to Qt's error
    // text. The trim drops the trailing blank when the server sends no reason phrase, as with
    // HTTP/2.
    if (status != 0 && (status < 200 || status >= 300)) {
        const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return QStringLiteral("Serwer odpowiedział kodem %1 %2").arg(status).arg(reason).trimmed();
    }
    return reply.errorString();
}

// The timeout set here is what ends a stalled upload; GetInto switches it off and keeps its own
// watch.
QNetworkRequest MakeRequest(const QString &url, const Options &options)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", AcceptHeader().toLatin1());
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setTransferTimeout(options.TransferTimeoutMs);
    return request;
}

// Waits for the reply in a local loop and reads what it brought.
Result Finish(QNetworkReply *reply, const Options &options)
{
    // The reply is deleted on return, so status, body and error must be read before that.
    std::unique_ptr<QNetworkReply> owner(reply);
    if (options.Progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, options.Progress);
    // A reply that has already finished will not emit finished again, and the loop would then wait
    // forever.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(options.ExcludeUserInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    }
    Result result;
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.Body = reply->readAll();
    // Qt reports its transfer timeout as a cancelled operation. This is tested before the status,
    // since a stall can follow a 200 header.
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        result.Failed = Failure::Stalled;
        result.Error = QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera.");
    } else if (result.Status >= 200 && result.Status < 300) {
        result.Ok = true;
    } else {
        result.Failed = Failure::Network;
        result.Error = StatusError(*reply, result.Status);
    }
    return result;
}

QNetworkAccessManager &Manager()
{
    // owned by the application, so it goes before Qt does
    static QPointer<QNetworkAccessManager> manager;
    // The QPointer turns null when the application deletes the manager, so a later application
    // object gets a new one.
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

} // namespace

void SetProgramVersion(const QString &version)
{
    gProgramVersion = version;
}

QString UserAgent()
{
    return gProgramVersion.isEmpty() ? QStringLiteral("Trovanta") : QStringLiteral("Trovanta/") + gProgramVersion;
}

QString AcceptHeader()
{
    return QStringLiteral("text/html, */*");
}

Result Get(const QString &url, const Options &options)
{
    QByteArray body;
    Result result = GetInto(
        url,
        [&body](const QByteArray &bytes) {
            body += bytes;
            return true;
        },
        options);
    // GetInto fills Body only for a status outside 2xx. Otherwise the collected pieces are the
    // body, including the part that arrived before a transfer was cut short.
    if (result.Body.isEmpty())
        result.Body = body;
    return result;
}

// Data flows from readyRead through take to receive, while end is the single way to stop early.
// Slots use loop as their context; it is declared after the reply and the counters, so it is
// destroyed first and no slot can run on dead locals.
Result GetInto(const QString &url, const std::function<bool(const QByteArray &bytes)> &receive, const Options &options)
{
    QNetworkRequest request = MakeRequest(url, options);
    // the watch below ends a stall, taking too little for nothing
    request.setTransferTimeout(0);
    std::unique_ptr<QNetworkReply> reply(Manager().get(request));
    // what is not yet taken stays small, however fast the server sends
    reply->setReadBufferSize(kReadBufferBytes);
    Result result;
    QString why;
    qint64 received = 0;       // every byte, for the stall watch
    qint64 bodyBytes = 0;      // the successful body's bytes, for the limit
    qint64 receivedAtTick = 0;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The first failure wins. It is recorded before abort, because abort emits finished and sets a
    // cancelled error that would otherwise read as a stall.
    const auto end = [&](Failure failure, const QString &text) {
        if (result.Failed == Failure::None) {
            result.Failed = failure;
            why = text;
        }
        if (!reply->isFinished())
            reply->abort();
    };
    const auto successful = [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    };
    const auto tooLarge = [&] {
        // Rounds up to whole megabytes: a limit of 1.5 MB is reported as 2, and one byte as 1.
        end(Failure::TooLarge, QStringLiteral("Plik jest większy niż %1 MB.").arg((options.MaxBodyBytes + kMegabyte - 1) / kMegabyte));
    };
    // Reads even after a failure or for an error page, so the buffer drains and the stall watch
    // sees the bytes.
    const auto take = [&] {
        const QByteArray bytes = reply->readAll();
        received += bytes.size();
        if (result.Failed != Failure::None || bytes.isEmpty())
            return;
        if (!successful()) {
            // an error page is kept for the caller, as far as it is small
            result.Body += bytes.left(std::max<qint64>(0, kErrorBodyBytes - result.Body.size()));
            return;
        }
        // Checked before handing on, so the receiver never gets more than the limit: with a limit
        // of 100 and 90 taken, a piece of 20 is dropped whole.
        if (options.MaxBodyBytes >= 0 && bodyBytes + bytes.size() > options.MaxBodyBytes) {
            tooLarge();
            return;
        }
        bodyBytes += bytes.size();
        // The text stays empty here, so a caller recognises a refused write by Failed, not by
        // Error.
        if (!receive(bytes))
            end(Failure::Write, QString());
    };
    // An announced length over the limit ends the transfer before its body is taken. The header
    // may be absent, so take still counts.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (successful() && options.MaxBodyBytes >= 0 && length.isValid() && length.toLongLong() > options.MaxBodyBytes)
            tooLarge();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    if (options.Progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, options.Progress);
    QTimer watch;
    watch.setInterval(std::max(1, options.TransferTimeoutMs));
    // Compares each interval with the one before: with a minimum of 1024, going from 5000 to 5800
    // bytes is a stall. A minimum of 0 never triggers it.
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (received - receivedAtTick < options.MinBytesPerTimeout)
            end(Failure::Stalled, QStringLiteral("Serwer przesyła dane zbyt wolno albo przestał je przesyłać."));
        receivedAtTick = received;
    });
    watch.start();
    if (options.Started)
        options.Started([&] { end(Failure::Cancelled, QStringLiteral("Pobieranie przerwano.")); });
    // Started may already have called the abort, which finishes the reply before the loop begins.
    if (!reply->isFinished())
        loop.exec(options.ExcludeUserInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    watch.stop();
    // Bytes can still be buffered when finished arrives. This last take may itself fail, so it
    // comes before the result is judged.
    if (result.Failed == Failure::None)
        take();

    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.Failed != Failure::None) {
        result.Error = why;
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        result.Failed = Failure::Stalled;
        result.Error = QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera.");
    } else if (result.Status >= 200 && result.Status < 300 && reply->error() == QNetworkReply::NoError) {
        result.Ok = true;
    } else {
        result.Failed = Failure::Network;
        result.Error = StatusError(*reply, result.Status);
    }
    return result;
}

Result PostFile(const QString &url, const QString &fieldName, const QString &filePath, const Options &options)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        Result failed;
        failed.Error = QStringLiteral("Nie można odczytać pliku [%1].").arg(filePath);
        return failed;
    }
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    QHttpPart part;
    const QString fileName = QFileInfo(filePath).fileName();
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(fieldName, fileName));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    // The part holds the whole file in memory, so the upload does not depend on the file staying
    // open.
    part.setBody(file.readAll());
    multipart->append(part);
    QNetworkReply *reply = Manager().post(MakeRequest(url, options), multipart.get());
    // The multipart must live as long as the reply that sends from it. The reply becomes its
    // parent, and only then does the unique_ptr let go.
    multipart->setParent(reply);
    multipart.release();
    return Finish(reply, options);
}

} // namespace Http
