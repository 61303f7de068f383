#pragma once

#include "update/SignedRelease.h"
#include "update/UpdateInfo.h"
#include "update/UpdateSettings.h"

#include <QByteArray>
#include <QElapsedTimer>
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
// responding during a transfer. Transfers are bounded in size and in time: a transfer
// ends when the server sends nothing for `stallTimeoutMs`, and when it is not complete
// by its deadline (the page: `pageDeadlineMs`; the file: `fileDeadlineFloorMs` plus one
// second for every `fileBytesPerSecond` bytes of its announced or received size).
// Nothing ever leads from https to plain http.
class WebUpdate : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString pageAddress;
        // The base64 Ed25519 key releases must be signed with: the key built into the
        // program. Tests that sign releases of their own put their key here.
        QString publicKey = QString::fromLatin1(builtInUpdatePublicKey().data(),
                                                qsizetype(builtInUpdatePublicKey().size()));
        // The PublicKey of the settings file; it replaces `publicKey` only when
        // `acceptSettingsKey`, which only a build for testing update servers turns on.
        QString settingsPublicKey;
        bool acceptSettingsKey = settingsUpdateKeyAccepted();
        QString ownVersion;
        int stallTimeoutMs = 30000;
        int pageDeadlineMs = 20000;
        int fileDeadlineFloorMs = 60000;
        qint64 fileBytesPerSecond = 64 * 1024;
        qint64 maxPageBytes = qint64(MaxInfoPageBytes);
        qint64 maxFileBytes = qint64(MaxUpdateFileBytes);
    };

    explicit WebUpdate(Options options, QObject* parent = nullptr);
    ~WebUpdate() override;

    // Reads the information page (and, when it names a redirection address, the page
    // there in its place, once). Ends in checkFailed; or in afterGetInfo, followed,
    // when the web version is newer, by updateAvailable when the page offers a download
    // that can be verified and by notVerifiable when it does not.
    void checkForUpdate();
    // Downloads the update the last check offered into `targetPath`. The file is
    // written there only when the maker's signature of the release (product, version
    // and file name as shown, and the file's SHA-256) checks out: a file already there
    // is replaced then, and left alone otherwise. Ends in downloadFailed,
    // verificationFailed or verified.
    void downloadUpdate(const QString& targetPath);
    // Stops a running transfer without any further signal.
    void abort();

    // The data of the last page read.
    const UpdateInfo& info() const { return pageInfo; }
    // What the last page offers, as the window shows it: product, version and the
    // proposed file name (only its base name; empty when the page names none).
    const ReleaseData& offer() const { return offered; }
    // Says that the settings file's PublicKey is ignored; empty when it is not.
    QString keyNote() const { return trustNote; }
    bool transferRunning() const { return reply != nullptr; }
    // Bytes taken from the network by the last transfer (its redirects included): what
    // the limits bound, counted rather than guessed from what a server managed to send.
    qint64 bytesTaken() const { return taken; }

signals:
    void afterGetInfo();
    void updateAvailable(const QString& actualVersion, const QString& newVersion);
    // The web version is newer, but the page offers no download that can be verified.
    void notVerifiable(const QString& reason);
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
    // How much a transfer may bring and for how long it may run: `floorMs`, plus one
    // second per `bytesPerSecond` bytes of its size when that is above 0.
    struct Limits
    {
        qint64 maxBytes = 0;
        int floorMs = 0;
        qint64 bytesPerSecond = 0;
    };
    using Finished = std::function<void(const QByteArray& body, const QUrl& finalUrl)>;
    using Failed = std::function<void(const QString& reason)>;

    void fetch(const QUrl& url, Limits limits, Finished finished, Failed failed);
    void request(const QUrl& url);
    void onReadyRead();
    void onFinished();
    void onStalled();
    void onDeadline();
    void moveDeadline(qint64 size);
    QString tooLarge() const;
    // Asks for the address a redirect names; what stops it, in words, when it may not
    // be followed.
    QString followRedirect(const QNetworkReply& done);
    void fetchPage(const QUrl& url, bool mayRedirect);
    void pageRead(const QByteArray& body, const QUrl& finalUrl, bool mayRedirect);
    QString offerProblem() const;
    void fileReceived(const QByteArray& body);

    Options options;
    QString trustedKey;
    QString trustNote;
    QNetworkAccessManager* network;
    QTimer* stallTimer;
    QTimer* deadlineTimer;
    QElapsedTimer transferClock;
    qint64 allowedMs = 0;
    QPointer<QNetworkReply> reply;
    QUrl currentUrl;
    int redirects = 0;  // followed in this transfer
    QByteArray received;
    qint64 taken = 0;
    Limits limits;
    QString stopReason;
    Finished onSuccess;
    Failed onFailure;

    UpdateInfo pageInfo;
    ReleaseData offered;
    bool offerReady = false;
    QUrl pageUrl;
    QString targetPath;
};

// The address as a URL when it is an absolute http or https address; empty otherwise.
QUrl webAddress(const QString& address, const QUrl& base = {});

// Whether the update check may go on from `from` to `to` (see mayFollowAddress).
bool mayFollow(const QUrl& from, const QUrl& to);

} // namespace gridora::shell
