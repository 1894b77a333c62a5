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
#include <QUrl>

#include <memory>

namespace Http {

namespace {

QString gProgramVersion;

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
    std::unique_ptr<QNetworkReply> owner(reply);
    if (options.Progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, options.Progress);
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(options.ExcludeUserInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    }
    Result result;
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.Body = reply->readAll();
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        result.Error = QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera.");
    } else if (result.Status >= 200 && result.Status < 300) {
        result.Ok = true;
    } else if (result.Status != 0) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        result.Error = QStringLiteral("Serwer odpowiedział kodem %1 %2").arg(result.Status).arg(reason).trimmed();
    } else {
        result.Error = reply->errorString();
    }
    return result;
}

QNetworkAccessManager &Manager()
{
    // owned by the application, so it goes before Qt does
    static QPointer<QNetworkAccessManager> manager;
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
    return Finish(Manager().get(MakeRequest(url, options)), options);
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
    part.setBody(file.readAll());
    multipart->append(part);
    QNetworkReply *reply = Manager().post(MakeRequest(url, options), multipart.get());
    multipart->setParent(reply);
    multipart.release();
    return Finish(reply, options);
}

} // namespace Http
