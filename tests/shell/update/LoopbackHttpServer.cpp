#include "LoopbackHttpServer.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

namespace helptest {
namespace {

// A self-signed certificate for 127.0.0.1 and its key, made for these tests with
// openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 36500
//   -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1"
const char* const LoopbackCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUYiSIDu2SPy4Lm82bWP5GE0DbiI4wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNjE4MTg0OVoYDzIxMjYxMTIy
MTgxODQ5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAARkThgsi8z5XxesM45h9+EKB8K6Fax8zTvudjILlH82/U0dmxiO/vFg
jaSd6/2j3tz59rqWk2p2yFUvpK+yW+Ujo2QwYjAdBgNVHQ4EFgQUeaujRIXk57iU
T4l137EZ9jXpwNswHwYDVR0jBBgwFoAUeaujRIXk57iUT4l137EZ9jXpwNswDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IETs2LNAS6Yrq7R6Lz4UfQQiYeIN1guMKOvoJVOm3KaDAiAuIx21LY7y3aAtF0CS
in//L0lISfxqkIiby+8jwCWGig==
-----END CERTIFICATE-----
)";
const char* const LoopbackKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgBG5FyJdxdqU10wSx
muj2KLjKGn4MLq9J+EcTZIhWbZehRANCAARkThgsi8z5XxesM45h9+EKB8K6Fax8
zTvudjILlH82/U0dmxiO/vFgjaSd6/2j3tz59rqWk2p2yFUvpK+yW+Uj
-----END PRIVATE KEY-----
)";

QSslCertificate loopbackCertificate()
{
    return QSslCertificate(QByteArray(LoopbackCertificate), QSsl::Pem);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Scheme serverScheme)
    : scheme(serverScheme)
{
    if (scheme == Scheme::Https) {
        auto tls = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(loopbackCertificate());
        configuration.setPrivateKey(QSslKey(QByteArray(LoopbackKey), QSsl::Ec, QSsl::Pem));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->setSslConfiguration(configuration);
        server = std::move(tls);
    } else {
        server = std::make_unique<QTcpServer>();
    }
    server->listen(QHostAddress::LocalHost, 0);
    // A TLS connection is handed over once its handshake is done, and announced only so.
    connect(server.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::onConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The server deletes its sockets after this object's members are gone: they must
    // not report their disconnection here any more.
    for (QTcpSocket* socket : server->findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

void LoopbackHttpServer::serve(const QString& path, Response response)
{
    responses.insert(path, std::move(response));
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    const QString prefix = scheme == Scheme::Https ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(prefix).arg(server->serverPort()).arg(path));
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onData(QTcpSocket* socket)
{
    QByteArray& request = pending[socket];
    request += socket->readAll();
    while (true) {
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
        request.remove(0, end + 4);
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        ++requestCount[path];
        const Response response = responses.value(path, Response{404, "not found"});
        if (response.stall)
            return;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
        answer += "Content-Type: text/html\r\n";
        answer += response.extraHeaders;
        if (response.omitLength)
            answer += "Connection: close\r\n\r\n";
        else
            answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
        if (response.dripIntervalMs > 0) {
            socket->write(answer);
            drip(socket, response);
            continue;
        }
        answer += response.body;
        socket->write(answer);
        if (response.omitLength)
            socket->disconnectFromHost();
    }
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::dripping(const QByteArray& body, int intervalMs, int bytes)
{
    Response response(200, body);
    response.dripIntervalMs = intervalMs;
    response.dripBytes = bytes;
    return response;
}

void LoopbackHttpServer::drip(QTcpSocket* socket, const Response& response)
{
    // The timer belongs to the socket and ends with it when the client hangs up.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = response.body, part = response.dripBytes] {
        if (*sent >= body.size()) {
            timer->stop();
            return;
        }
        socket->write(body.mid(*sent, part));
        *sent += part;
    });
    timer->start(response.dripIntervalMs);
}

} // namespace helptest

namespace helptest {

TrustLoopbackServers::TrustLoopbackServers()
    : before(QSslConfiguration::defaultConfiguration())
{
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(loopbackCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TrustLoopbackServers::~TrustLoopbackServers()
{
    QSslConfiguration::setDefaultConfiguration(before);
}

} // namespace helptest
