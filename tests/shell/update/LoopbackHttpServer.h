#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <memory>

class QTcpSocket;

namespace helptest {

// A small HTTP/1.1 server on 127.0.0.1 for the update tests, plain or over TLS: each
// path answers with a fixed response, never answers at all, or sends its body a little
// at a time.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        Response(int status = 200, QByteArray body = {}, QByteArray extraHeaders = {}, bool stall = false,
                 bool omitLength = false)
            : status(status), body(std::move(body)), extraHeaders(std::move(extraHeaders)), stall(stall),
              omitLength(omitLength)
        {
        }
        // `body` sent `bytes` at a time, one part every `intervalMs`.
        static Response dripping(const QByteArray& body, int intervalMs, int bytes = 1);

        int status = 200;
        QByteArray body;
        QByteArray extraHeaders;  // complete header lines, each ending in "\r\n"
        bool stall = false;       // accept the request and send nothing
        bool omitLength = false;  // send no Content-Length and end by closing
        int dripIntervalMs = 0;   // above 0: the body goes out a part at a time (see dripping)
        int dripBytes = 1;
    };

    enum class Scheme { Http, Https };
    // An https server shows a certificate for 127.0.0.1 that only a TrustLoopbackServers
    // object makes the program trust.
    explicit LoopbackHttpServer(Scheme scheme = Scheme::Http);
    ~LoopbackHttpServer() override;

    void serve(const QString& path, Response response);
    void serve(const QString& path, const QByteArray& body) { serve(path, Response(200, body)); }
    // The absolute address of a path on this server.
    QUrl url(const QString& path) const;
    // How often a path was asked for.
    int requests(const QString& path) const { return requestCount.value(path); }

private:
    void onConnection();
    void onData(QTcpSocket* socket);
    static void drip(QTcpSocket* socket, const Response& response);

    Scheme scheme;
    std::unique_ptr<QTcpServer> server;
    QHash<QString, Response> responses;
    QHash<QString, int> requestCount;
    QHash<QTcpSocket*, QByteArray> pending;
};

// While it lives, the certificate of the https loopback servers is trusted.
class TrustLoopbackServers
{
public:
    TrustLoopbackServers();
    ~TrustLoopbackServers();

private:
    QSslConfiguration before;
};

} // namespace helptest
