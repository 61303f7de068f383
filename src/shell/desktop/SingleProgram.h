#pragma once

#include "desktop/StartRequest.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace gridora::shell {

// One running program per user and home: the first start listens on a local socket named
// after both, and a later start hands its file or link to it instead of opening a second
// window. A request is one line (requestLine); the listener answers "ok" once it has it.
class SingleProgram : public QObject
{
    Q_OBJECT
public:
    explicit SingleProgram(QObject* parent = nullptr);

    // The socket's name for this user and home folder.
    static QString serverName();

    // Hands `request` to the program listening on `name`; true when it answered within
    // `timeoutMs`. False when none listens (the socket is missing or stale).
    static bool handOver(const QString& name, const StartRequest& request, int timeoutMs = 2000);

    // Starts listening on `name`, replacing a stale socket left by a program that ended
    // abruptly. False (with the reason in errorString()) when it cannot.
    bool listen(const QString& name);
    QString errorString() const;

signals:
    // A later start's request, on the program's own thread.
    void requested(const gridora::shell::StartRequest& request);

private:
    void takeConnection();

    QLocalServer* server;
};

} // namespace gridora::shell
