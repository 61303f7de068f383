/*
 * Runs the update check and download as a chain of asynchronous HTTP requests. fetch runs one
 * transfer at a time and keeps its success and failure handlers. onReadyRead, onStalled and
 * onFinished watch the transfer's size and silence, then hand either the body or a reason to one
 * of those handlers. checkForUpdate leads through pageRead, which may follow one redirection, to
 * the update signals. downloadUpdate reuses the page data and address of the last check and ends
 * in fileReceived, which checks the signature before writing.
 */
#include "WebUpdate.h"

#include "update/UpdateSignature.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <span>

namespace gridora::shell {
namespace {

QString fromPage(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QUrl webAddress(const QString& address, const QUrl& base)
{
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (url.isRelative() && base.isValid())
        url = base.resolved(url);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

WebUpdate::WebUpdate(Options options, QObject* parent)
    : QObject(parent)
    , options(std::move(options))
    , network(new QNetworkAccessManager(this))
    , stallTimer(new QTimer(this))
{
    stallTimer->setSingleShot(true);
    connect(stallTimer, &QTimer::timeout, this, &WebUpdate::onStalled);
}

WebUpdate::~WebUpdate()
{
    // The reply's connections call back into this object, so they are cut before it is destroyed.
    abort();
}

void WebUpdate::abort()
{
    if (!reply)
        return;
    QNetworkReply* running = reply;
    // The reply is detached and disconnected before abort, because abort emits finished and
    // onFinished would otherwise call a handler.
    reply = nullptr;
    running->disconnect(this);
    running->abort();
    running->deleteLater();
    stallTimer->stop();
}

void WebUpdate::fetch(const QUrl& url, qint64 maxBytes, Finished finished, Failed failed)
{
    abort();
    QNetworkRequest request(url);
    // Redirects may not go from https to http and at most five are followed. Bypassing the cache
    // makes each check read the server's current page.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    received.clear();
    byteLimit = maxBytes;
    stopReason.clear();
    onSuccess = std::move(finished);
    onFailure = std::move(failed);
    reply = network->get(request);
    connect(reply, &QNetworkReply::readyRead, this, &WebUpdate::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &WebUpdate::onFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 got, qint64 total) {
        stallTimer->start(options.stallTimeoutMs);
        // Every progress report restarts the one-shot stall timer. The download signal goes out
        // only while a target path is set, never for page reads.
        if (targetPath.isEmpty())
            return;
        emit download(total, got);
    });
    stallTimer->start(options.stallTimeoutMs);
}

void WebUpdate::onReadyRead()
{
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // Either the announced length, or the bytes held plus those waiting, may exceed the limit:
    // with a limit of 1000, 900 held and 200 waiting, the transfer stops. stopReason is set before
    // abort, so onFinished reports the size rather than the cancellation.
    if (announced > byteLimit || received.size() + reply->bytesAvailable() > byteLimit) {
        stopReason = tooLarge();
        reply->abort();
        return;
    }
    received += reply->readAll();
}

QString WebUpdate::tooLarge() const
{
    return tr("The server sent more than %1 bytes.").arg(byteLimit);
}

void WebUpdate::onStalled()
{
    if (!reply)
        return;
    // With 'g' and three digits, 30000 ms reads as 30 seconds and 2500 ms as 2.5.
    stopReason = tr("The server did not answer for %1 seconds.").arg(options.stallTimeoutMs / 1000.0, 0, 'g', 3);
    reply->abort();
}

void WebUpdate::onFinished()
{
    QNetworkReply* done = reply;
    reply = nullptr;
    stallTimer->stop();
    done->deleteLater();
    done->disconnect(this);

    // An HTTP answer other than 200 is reported by its status; a failure without an
    // answer (refused, unknown host, TLS) by the network's own words.
    const QVariant status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString failure = stopReason;
    // The first reason found wins: a stop set by this class, then a status other than 200 (404
    // gives "status 404"), then the network error, then a missing status.
    if (failure.isEmpty() && status.isValid() && status.toInt() != 200)
        failure = tr("The server answered with status %1.").arg(status.toInt());
    if (failure.isEmpty() && done->error() != QNetworkReply::NoError)
        failure = done->errorString();
    if (failure.isEmpty() && !status.isValid())
        failure = tr("The server sent no HTTP answer.");
    if (failure.isEmpty()) {
        // Bytes still buffered at the end are checked against the same limit before they join the
        // body.
        const QByteArray rest = done->readAll();
        if (received.size() + rest.size() > byteLimit)
            failure = tooLarge();
        else
            received += rest;
    }

    // The handlers may start the next transfer, which replaces these.
    const Finished success = std::move(onSuccess);
    const Failed fail = std::move(onFailure);
    const QByteArray body = std::exchange(received, {});
    if (failure.isEmpty())
        success(body);
    else
        fail(failure);
}

void WebUpdate::checkForUpdate()
{
    // Old page data and the old target are dropped, so after a failed check downloadUpdate finds
    // no address and no progress signals go out.
    pageInfo = {};
    targetPath.clear();
    pageUrl = webAddress(options.pageAddress);
    if (pageUrl.isEmpty()) {
        emit checkFailed(tr("The update address \"%1\" is no http or https address.").arg(options.pageAddress));
        return;
    }
    fetch(pageUrl, options.maxPageBytes, [this](const QByteArray& body) { pageRead(body, true); },
          [this](const QString& reason) { emit checkFailed(reason); });
}

void WebUpdate::pageRead(const QByteArray& body, bool mayRedirect)
{
    pageInfo = parseUpdateInfo(std::string_view(body.constData(), std::size_t(body.size())));
    // mayRedirect is true only for the first page, so a redirection named on the second page is
    // ignored and that page is read as it stands. The new address resolves against the current
    // page.
    if (mayRedirect && !pageInfo.redirection.empty()) {
        const QUrl next = webAddress(fromPage(pageInfo.redirection), pageUrl);
        if (next.isEmpty()) {
            emit checkFailed(tr("The redirection address is no http or https address."));
            return;
        }
        pageUrl = next;
        fetch(pageUrl, options.maxPageBytes, [this](const QByteArray& page) { pageRead(page, false); },
              [this](const QString& reason) { emit checkFailed(reason); });
        return;
    }
    if (!pageInfo.isComplete()) {
        emit checkFailed(tr("The page names no product or no version."));
        return;
    }
    emit afterGetInfo();
    // When the web version is not newer, the check ends after afterGetInfo with no further signal.
    if (!isNewerVersion(options.ownVersion.toStdString(), pageInfo.version))
        return;
    // An update is announced only when its download address resolves and its signature decodes.
    if (webAddress(fromPage(pageInfo.download), pageUrl).isEmpty() || !decodeSignature(pageInfo.signature)) {
        emit checkFailed(tr("Version %1 is listed, but without a valid download address or signature.")
                             .arg(fromPage(pageInfo.version)));
        return;
    }
    emit updateAvailable(options.ownVersion, fromPage(pageInfo.version));
}

void WebUpdate::downloadUpdate(const QString& path)
{
    const QUrl url = webAddress(fromPage(pageInfo.download), pageUrl);
    if (url.isEmpty()) {
        emit downloadFailed(tr("No update has been found to download."));
        return;
    }
    // The target is set before fetch so that progress reports for this transfer emit download
    // signals. The failure handler clears it again.
    targetPath = path;
    emit beforeDownload(targetPath);
    fetch(url, options.maxFileBytes, [this](const QByteArray& body) { fileReceived(body); },
          [this](const QString& reason) {
              targetPath.clear();
              emit downloadFailed(reason);
          });
}

void WebUpdate::fileReceived(const QByteArray& body)
{
    // Taking the path clears targetPath, which stops further progress signals. afterDownload goes
    // out before the check, whatever its outcome.
    const QString path = std::exchange(targetPath, {});
    emit afterDownload(path);
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.constData()), std::size_t(body.size()));
    const SignatureCheck check = verifyUpdateSignature(bytes, pageInfo.signature, options.publicKey.toStdString());
    if (!check.ok) {
        emit verificationFailed(QString::fromStdString(check.reason));
        return;
    }
    // Only a file that passed the check replaces what is at the chosen place.
    QSaveFile file(path);
    // QSaveFile writes into a temporary file, and only commit puts it at the path, so a failed
    // write leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        emit downloadFailed(tr("Unable to write to %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    emit verified(path);
}

} // namespace gridora::shell
