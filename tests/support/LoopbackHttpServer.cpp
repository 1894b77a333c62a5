/*
 * Answers HTTP requests over loopback sockets, driven by Qt signals in the thread that runs the
 * event loop. Bytes gather in a buffer for each socket until a whole request is there; it is then
 * recorded, handed to the handler of its exact target, and answered in one write, in timed chunks
 * or not at all. Handlers should be registered before the client asks, since an unknown target
 * gets a 404. A connection carries one answer and is then closed.
 */
#include "support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

LoopbackHttpServer::LoopbackHttpServer()
{
    // Port 0 lets the system pick a free port, which port() reports, so servers running side by
    // side do not collide.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::on(const QByteArray &target, Handler handler)
{
    // A second handler for the same target replaces the first.
    handlers_.insert(target, std::move(handler));
}

void LoopbackHttpServer::serve(const QByteArray &target, const QByteArray &body)
{
    on(target, [body](const Request &) {
        Response response;
        response.Body = body;
        return response;
    });
}

QString LoopbackHttpServer::url(const QString &target) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(target);
}

QList<QByteArray> LoopbackHttpServer::targets() const
{
    QList<QByteArray> seen;
    for (const Request &request : requests_)
        seen.append(request.Target);
    return seen;
}

void LoopbackHttpServer::accept()
{
    // One newConnection signal may stand for several waiting sockets, so all are taken.
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The buffer is keyed by the socket's address, so it goes before the socket does; a
            // later socket at that address starts empty.
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

// Runs at every arrival of data, which may end anywhere in a request. An incomplete request stays
// in the buffer and is parsed again from its start next time.
void LoopbackHttpServer::read(QTcpSocket *socket)
{
    QByteArray &buffer = buffers_[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        // Splitting at the line feed leaves a carriage return that trimmed() takes off: "GET
        // /a?b=1 HTTP/1.1" gives the method GET and the target /a?b=1.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.Method = first.value(0);
        request.Target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Without the header the body counts as empty.
        const qsizetype length = request.Headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n": with headerEnd at 100 and a length of 50, 154
        // bytes are needed.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.Body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recorded before the handler is looked up, so requests answered with a 404 or stalled are
        // listed too.
        requests_.append(request);

        const auto handler = handlers_.constFind(request.Target);
        Response response;
        if (handler != handlers_.constEnd()) {
            response = (*handler)(request);
        } else {
            response.Status = 404;
            response.Body = "Not found";
        }
        // The socket stays open with nothing written, so the client waits until its own timeout.
        if (response.Stall)
            return;
        if (!response.Chunk.isEmpty()) {
            stream(socket, response);
            return;
        }
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.Status) + " Status\r\n";
        reply += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\nConnection: close\r\n";
        for (const auto &[name, value] : response.Headers)
            reply += name + ": " + value + "\r\n";
        reply += "\r\n" + response.Body;
        socket->write(reply);
        // Closes only after the bytes still waiting have been sent.
        socket->disconnectFromHost();
        return;
    }
}

// No Content-Length is sent, so the client knows the end of the body only by the connection
// closing.
void LoopbackHttpServer::stream(QTcpSocket *socket, const Response &response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.Status) + " Status\r\nConnection: close\r\n";
    for (const auto &[name, value] : response.Headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    // A child of the socket, so it cannot outlive it.
    auto *timer = new QTimer(socket);
    timer->setInterval(response.ChunkIntervalMs);
    // Kept across ticks and lowered only when a chunk is written: 3 goes to 2, 1, 0 and closes. A
    // negative count is never lowered, so sending goes on.
    auto left = std::make_shared<int>(response.ChunkCount);
    const QByteArray chunk = response.Chunk;
    connect(timer, &QTimer::timeout, socket, [socket, timer, left, chunk] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        // as fast as the client takes it, never piling up here
        if (socket->bytesToWrite() > 4 * chunk.size())
            return;
        socket->write(chunk);
        if (*left > 0 && --*left == 0) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start();
}

// Walks the body from delimiter to delimiter. It does not stop at a match, so that partCount
// covers the parts after it; if a name comes twice, the last one's content is kept.
bool LoopbackHttpServer::FormPart(const Request &request, const QByteArray &name, QByteArray *fileName,
                                  QByteArray *content, int *partCount)
{
    const QByteArray type = request.Headers.value("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return false;
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    int parts = 0;
    bool found = false;
    qsizetype from = request.Body.indexOf(delimiter);
    while (from >= 0) {
        const qsizetype start = from + delimiter.size();
        // Two dashes after the delimiter mark the end of the body.
        if (request.Body.mid(start, 2) == "--")
            break;
        const qsizetype next = request.Body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        // Leaves out the line break after the delimiter and the one before the next, which are not
        // part of the content.
        const QByteArray part = request.Body.mid(start + 2, next - start - 2);
        ++parts;
        const qsizetype headerEnd = part.indexOf("\r\n\r\n");
        const QByteArray headers = part.left(headerEnd);
        if (headers.contains("name=\"" + name + "\"")) {
            found = true;
            const qsizetype f = headers.indexOf("filename=\"");
            if (fileName && f >= 0)
                *fileName = headers.mid(f + 10, headers.indexOf('"', f + 10) - f - 10);
            if (content)
                *content = part.mid(headerEnd + 4);
        }
        // Steps over the line break onto the delimiter itself, where the loop expects to start.
        from = next + 2;
    }
    if (partCount)
        *partCount = parts;
    return found;
}
