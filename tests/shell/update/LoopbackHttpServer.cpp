#include "LoopbackHttpServer.h"

#include <QTcpSocket>

namespace helptest {

LoopbackHttpServer::LoopbackHttpServer()
{
    server.listen(QHostAddress::LocalHost, 0);
    connect(&server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The server deletes its sockets after this object's members are gone: they must
    // not report their disconnection here any more.
    for (QTcpSocket* socket : server.findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

void LoopbackHttpServer::serve(const QString& path, Response response)
{
    responses.insert(path, std::move(response));
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket* socket = server.nextPendingConnection()) {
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
        const Response response = responses.value(path, Response{404, "not found", {}, false, false});
        if (response.stall)
            return;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
        answer += "Content-Type: text/html\r\n";
        answer += response.extraHeaders;
        if (response.omitLength)
            answer += "Connection: close\r\n\r\n";
        else
            answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
        answer += response.body;
        socket->write(answer);
        if (response.omitLength)
            socket->disconnectFromHost();
    }
}

} // namespace helptest
