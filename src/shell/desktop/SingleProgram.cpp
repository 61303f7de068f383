/*
 * Lets one program per user and home folder receive start requests from later starts over a local
 * socket. A later start calls serverName and handOver; when the hand-over fails, the program calls
 * listen instead. takeConnection reads each accepted connection until a whole line arrives, and
 * requestFromLine turns that line into the request carried by requested. The listener writes
 * "ok\n" and disconnects before emitting.
 */
#include "desktop/SingleProgram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace gridora::shell {

namespace {

// A request line is short: a path or a link. Anything longer is not read.
constexpr qint64 RequestLimit = 64 * 1024;

} // namespace

SingleProgram::SingleProgram(QObject* parent) : QObject(parent), server(new QLocalServer(this))
{
    // Only this user may hand requests over.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleProgram::takeConnection);
}

QString SingleProgram::serverName()
{
    const QByteArray home = QDir::homePath().toUtf8();
    // Only the first 12 hex digits of the hash are kept. For user id 1000 the name is
    // "gridora-creator-1000-" followed by those digits, so two home folders of one user get
    // different sockets.
    const QByteArray hash = QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("gridora-creator-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool SingleProgram::handOver(const QString& name, const StartRequest& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(requestLine(request));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The reply may arrive in pieces, and each wait gets the whole timeout anew.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readLine().trimmed() == "ok";
}

bool SingleProgram::listen(const QString& name)
{
    if (server->listen(name))
        return true;
    // A socket file without a program behind it (handOver failed before this) is stale.
    QLocalServer::removeServer(name);
    return server->listen(name);
}

QString SingleProgram::errorString() const
{
    return server->errorString();
}

void SingleProgram::takeConnection()
{
    // Several clients may connect before this slot runs, so every pending connection is taken.
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // A sender that never ends its line is cut off once more than RequestLimit bytes
                // are buffered, rather than kept open.
                if (socket->bytesAvailable() > RequestLimit)
                    socket->abort();
                return;
            }
            const StartRequest request = requestFromLine(socket->readLine(RequestLimit));
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            // Emitted last, after the reply is sent, so the handler's work does not keep the
            // sender waiting.
            emit requested(request);
        });
    }
}

} // namespace gridora::shell
