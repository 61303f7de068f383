#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace helptest {

// A small HTTP/1.1 server on 127.0.0.1 for the update tests: each path answers with
// a fixed response, or never answers at all.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray extraHeaders;  // complete header lines, each ending in "\r\n"
        bool stall = false;       // accept the request and send nothing
        bool omitLength = false;  // send no Content-Length and end by closing
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    void serve(const QString& path, Response response);
    void serve(const QString& path, const QByteArray& body) { serve(path, Response{200, body, {}, false, false}); }
    // The absolute address of a path on this server.
    QUrl url(const QString& path) const;
    // How often a path was asked for.
    int requests(const QString& path) const { return requestCount.value(path); }

private:
    void onConnection();
    void onData(QTcpSocket* socket);

    QTcpServer server;
    QHash<QString, Response> responses;
    QHash<QString, int> requestCount;
    QHash<QTcpSocket*, QByteArray> pending;
};

} // namespace helptest
