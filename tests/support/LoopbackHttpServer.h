#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of the commands that fetch and upload: each
// path answers through its handler, in the test's own thread (the code under test waits in a
// local event loop, where the server's sockets are served). Every request is kept.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

class LoopbackHttpServer : public QObject
{
public:
    struct Request {
        QByteArray Method;
        QByteArray Target; // path and query as sent
        QHash<QByteArray, QByteArray> Headers; // names in lower case
        QByteArray Body;
    };
    struct Response {
        int Status = 200;
        QByteArray Body;
        QList<QPair<QByteArray, QByteArray>> Headers;
        // no answer at all: the client has to give up
        bool Stall = false;
        // a body without a length, sent in pieces after the headers: Chunk every ChunkIntervalMs,
        // ChunkCount times (-1: until the client goes), then the connection is closed
        QByteArray Chunk;
        int ChunkIntervalMs = 0;
        int ChunkCount = -1;
    };
    using Handler = std::function<Response(const Request &)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    // The handler of a target (path with its query); other targets get a 404.
    void on(const QByteArray &target, Handler handler);
    void serve(const QByteArray &target, const QByteArray &body);
    // "http://127.0.0.1:port" + target.
    QString url(const QString &target) const;
    quint16 port() const { return server_.serverPort(); }

    const QList<Request> &requests() const { return requests_; }
    QList<QByteArray> targets() const;

    // The part of a multipart/form-data body named so: its file name and bytes. False when absent.
    static bool FormPart(const Request &request, const QByteArray &name, QByteArray *fileName, QByteArray *content,
                         int *partCount = nullptr);

private:
    void accept();
    void read(QTcpSocket *socket);
    void stream(QTcpSocket *socket, const Response &response);

    QTcpServer server_;
    QHash<QByteArray, Handler> handlers_;
    QHash<QTcpSocket *, QByteArray> buffers_;
    QList<Request> requests_;
};
