#pragma once

#include "update/UpdateInfo.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QTimer;

namespace gridora::shell {

// Reads the update information page and downloads the update over HTTP or HTTPS,
// without blocking: every step runs from the event loop, so the windows keep
// responding during a transfer. Transfers are bounded in size and time out when the
// server sends nothing for `stallTimeoutMs`.
class WebUpdate : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString pageAddress;
        QString publicKey;  // base64 Ed25519 key the update file must be signed with
        QString ownVersion;
        int stallTimeoutMs = 30000;
        qint64 maxPageBytes = qint64(MaxInfoPageBytes);
        qint64 maxFileBytes = qint64(MaxUpdateFileBytes);
    };

    explicit WebUpdate(Options options, QObject* parent = nullptr);
    ~WebUpdate() override;

    // Reads the information page (and, when it names a redirection address, the page
    // there in its place, once). Ends in checkFailed, or in afterGetInfo followed by
    // updateAvailable when the web version is newer and the page offers a signed download.
    void checkForUpdate();
    // Downloads the update the last check found into `targetPath`. The file is written
    // there only when its signature is the maker's: a file already there is replaced
    // then, and left alone otherwise. Ends in downloadFailed, verificationFailed or
    // verified.
    void downloadUpdate(const QString& targetPath);
    // Stops a running transfer without any further signal.
    void abort();

    // The data of the last page read.
    const UpdateInfo& info() const { return pageInfo; }
    bool transferRunning() const { return reply != nullptr; }

signals:
    void afterGetInfo();
    void updateAvailable(const QString& actualVersion, const QString& newVersion);
    void checkFailed(const QString& reason);
    void beforeDownload(const QString& fileName);
    void download(qint64 total, qint64 downloaded);
    void afterDownload(const QString& fileName);
    // The file is in place and carries the maker's signature.
    void verified(const QString& fileName);
    void downloadFailed(const QString& reason);
    // The file arrived but is not signed by the maker; it was neither saved nor opened.
    void verificationFailed(const QString& reason);

private:
    using Finished = std::function<void(const QByteArray& body)>;
    using Failed = std::function<void(const QString& reason)>;

    void fetch(const QUrl& url, qint64 maxBytes, Finished finished, Failed failed);
    void onReadyRead();
    void onFinished();
    void onStalled();
    QString tooLarge() const;
    void pageRead(const QByteArray& body, bool mayRedirect);
    void fileReceived(const QByteArray& body);

    Options options;
    QNetworkAccessManager* network;
    QTimer* stallTimer;
    QPointer<QNetworkReply> reply;
    QByteArray received;
    qint64 byteLimit = 0;
    QString stopReason;
    Finished onSuccess;
    Failed onFailure;

    UpdateInfo pageInfo;
    QUrl pageUrl;
    QString targetPath;
};

// The address as a URL when it is an absolute http or https address; empty otherwise.
QUrl webAddress(const QString& address, const QUrl& base = {});

} // namespace gridora::shell
