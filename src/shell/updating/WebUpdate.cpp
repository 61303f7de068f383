/*
 * Runs the update check and the download as a chain of asynchronous transfers. fetch resets the
 * per-transfer state and request sends one GET; the progress handler and onReadyRead enforce the
 * size bound, the two single-shot timers end silent or overlong transfers by setting stopReason
 * and aborting, and onFinished either follows a redirect or ends the transfer in one call of the
 * stored success or failure handler. checkForUpdate leads through fetchPage and pageRead (with at
 * most one page redirection) to offerProblem. downloadUpdate leads to fileReceived, which checks
 * the signature before anything is written.
 */
#include "updating/WebUpdate.h"

#include "storage/ValueText.h"
#include "update/UpdateSignature.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <span>

namespace gridora::shell {
namespace {

// The page text is taken as UTF-8 with its size passed explicitly, so a zero byte inside it does
// not cut the text short.
QString fromPage(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Redirects of the server followed for one transfer.
constexpr int MaxRedirects = 5;
// How far the network may read ahead of what the transfer has taken: the size bound is
// checked as the bytes arrive, so no more than this can pile up beyond it.
constexpr qint64 ReadAheadBytes = 256 * 1024;

// Only these statuses are followed; any other non-200 status, 304 included, becomes a failure in
// onFinished.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Three significant digits: 30000 gives "30" and 1500 gives "1.5".
QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'g', 3);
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

bool mayFollow(const QUrl& from, const QUrl& to)
{
    return mayFollowAddress(from.toString().toStdString(), to.toString().toStdString());
}

WebUpdate::WebUpdate(Options options, QObject* parent)
    : QObject(parent)
    , options(std::move(options))
    , network(new QNetworkAccessManager(this))
    , stallTimer(new QTimer(this))
    , deadlineTimer(new QTimer(this))
{
    // The key is chosen once, so every signature check of this object uses the same trustedKey.
    const UpdateKeyChoice choice = chooseUpdateKey(this->options.publicKey.toStdString(),
                                                   this->options.settingsPublicKey.toStdString(),
                                                   this->options.acceptSettingsKey);
    trustedKey = QString::fromStdString(choice.publicKey);
    trustNote = QString::fromStdString(choice.note);
    // Both timers are single-shot and are restarted as the transfer moves on.
    stallTimer->setSingleShot(true);
    connect(stallTimer, &QTimer::timeout, this, &WebUpdate::onStalled);
    deadlineTimer->setSingleShot(true);
    connect(deadlineTimer, &QTimer::timeout, this, &WebUpdate::onDeadline);
}

WebUpdate::~WebUpdate()
{
    // Aborting here keeps a running reply from calling back into a destroyed object.
    abort();
}

void WebUpdate::abort()
{
    if (!reply)
        return;
    QNetworkReply* running = reply;
    reply = nullptr;
    // Disconnecting before abort keeps the finished signal that QNetworkReply::abort emits from
    // reaching onFinished, so neither handler runs.
    running->disconnect(this);
    running->abort();
    // deleteLater rather than delete, since this can run while the reply is still emitting a
    // signal.
    running->deleteLater();
    stallTimer->stop();
    deadlineTimer->stop();
}

void WebUpdate::fetch(const QUrl& url, Limits transferLimits, Finished finished, Failed failed)
{
    abort();
    // The redirect count and the clock are reset per fetch, not per request, so MaxRedirects and
    // the deadline cover the whole redirect chain.
    redirects = 0;
    limits = transferLimits;
    stopReason.clear();
    onSuccess = std::move(finished);
    onFailure = std::move(failed);
    // One deadline for the whole transfer, redirects included.
    transferClock.start();
    // With allowedMs at 0, the first moveDeadline always starts the deadline timer.
    allowedMs = 0;
    taken = 0;
    request(url);
}

void WebUpdate::request(const QUrl& url)
{
    QNetworkRequest request(url);
    // The transfer follows the server's redirects itself (see followRedirect): one
    // request per step, each address checked by the same rule as the addresses a page
    // names. The network's own following may send a step on several connections at once.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // AlwaysNetwork keeps a cached copy from answering in place of the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Each redirect step drops the body of the previous answer, while taken keeps counting across
    // all steps.
    received.clear();
    currentUrl = url;
    reply = network->get(request);
    // The read buffer cap bounds how much the reply holds beyond what onReadyRead has taken.
    reply->setReadBufferSize(ReadAheadBytes);
    connect(reply, &QNetworkReply::readyRead, this, &WebUpdate::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &WebUpdate::onFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 got, qint64 total) {
        // A stream without a length stops at the bound, not at its end.
        if (got > limits.maxBytes || total > limits.maxBytes) {
            stopReason = tooLarge();
            reply->abort();
            return;
        }
        stallTimer->start(options.stallTimeoutMs);
        // total can be -1 when no length is known; the max then uses the bytes received so far.
        moveDeadline(std::max(got, total));
        // targetPath is set only by downloadUpdate, so page transfers emit no download progress.
        if (targetPath.isEmpty())
            return;
        emit download(total, got);
    });
    stallTimer->start(options.stallTimeoutMs);
    moveDeadline(0);
}

// For a file with floorMs 60000 and bytesPerSecond 65536, a size of 655360 allows 60000 + 10000 =
// 70000 ms. If 5000 ms have already passed, the timer is set to 65000. For a page, bytesPerSecond
// is 0, so only the floor counts.
void WebUpdate::moveDeadline(qint64 size)
{
    // The deadline only ever moves later: a shrinking size never shortens it.
    const qint64 counted = std::clamp<qint64>(size, 0, limits.maxBytes);
    qint64 allowed = limits.floorMs;
    if (limits.bytesPerSecond > 0)
        allowed += counted * 1000 / limits.bytesPerSecond;
    // A redirect's request finds the timer stopped by onFinished and restarts it from the same
    // transferClock, so the redirect does not add time.
    if (allowed <= allowedMs && deadlineTimer->isActive())
        return;
    allowedMs = std::max(allowed, allowedMs);
    // A deadline already passed clamps to 0, and the timer fires at once.
    const qint64 left = std::clamp<qint64>(allowedMs - transferClock.elapsed(), 0, std::numeric_limits<int>::max());
    deadlineTimer->start(int(left));
}

void WebUpdate::onReadyRead()
{
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // The announced length and the bytes waiting are checked before anything is read, so an
    // oversized body is refused without being taken.
    if (announced > limits.maxBytes || received.size() + reply->bytesAvailable() > limits.maxBytes) {
        stopReason = tooLarge();
        reply->abort();
        return;
    }
    // Reads no more than the room left under maxBytes.
    const QByteArray part = reply->read(limits.maxBytes - received.size());
    taken += part.size();
    received += part;
}

QString WebUpdate::tooLarge() const
{
    return tr("The server sent more than %1 bytes.").arg(limits.maxBytes);
}

void WebUpdate::onStalled()
{
    if (!reply)
        return;
    // stopReason is set before abort so onFinished reports it instead of the network's cancel
    // error.
    stopReason = tr("The server did not answer for %1 seconds.").arg(seconds(options.stallTimeoutMs));
    reply->abort();
}

void WebUpdate::onDeadline()
{
    if (!reply)
        return;
    stopReason = tr("The transfer was stopped: it was not complete after %1 seconds.").arg(seconds(allowedMs));
    reply->abort();
}

void WebUpdate::onFinished()
{
    QNetworkReply* done = reply;
    reply = nullptr;
    stallTimer->stop();
    deadlineTimer->stop();
    done->deleteLater();
    done->disconnect(this);

    // An HTTP answer other than 200 is reported by its status; a failure without an
    // answer (refused, unknown host, TLS) by the network's own words.
    const QVariant status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reason set by a timer or a size check comes before anything the reply itself says.
    QString failure = stopReason;
    // A redirect status without a Location header is not followed and is reported as its status.
    if (failure.isEmpty() && isRedirect(status.toInt()) && done->hasRawHeader("Location")) {
        failure = followRedirect(*done);
        if (failure.isEmpty())
            return;
    }
    // When no HTTP answer came, the status is invalid and this check is skipped.
    if (failure.isEmpty() && status.isValid() && status.toInt() != 200)
        failure = tr("The server answered with status %1.").arg(status.toInt());
    if (failure.isEmpty() && done->error() != QNetworkReply::NoError)
        failure = done->errorString();
    if (failure.isEmpty() && !status.isValid())
        failure = tr("The server sent no HTTP answer.");
    if (failure.isEmpty()) {
        // The rest is whatever onReadyRead had not taken yet, and it is checked against the same
        // bound.
        const QByteArray rest = done->readAll();
        if (received.size() + rest.size() > limits.maxBytes)
            failure = tooLarge();
        else {
            received += rest;
            taken += rest.size();
        }
    }

    // The handlers may start the next transfer, which replaces these.
    const Finished success = std::move(onSuccess);
    const Failed fail = std::move(onFailure);
    // The exchange leaves received empty for the next transfer.
    const QByteArray body = std::exchange(received, {});
    if (failure.isEmpty())
        success(body, currentUrl);
    else
        fail(failure);
}

QString WebUpdate::followRedirect(const QNetworkReply& done)
{
    // Location is resolved against the current step's address, so a relative Location works.
    const QUrl target = currentUrl.resolved(QUrl::fromEncoded(done.rawHeader("Location")));
    // The count is raised before the test, so five redirects are followed and the sixth fails.
    if (++redirects > MaxRedirects)
        return tr("The server redirected more than %1 times in a row without reaching a page; the update check "
                  "stops there.")
            .arg(MaxRedirects);
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return tr("The server redirected to \"%1\", which is no http or https address.").arg(target.toString());
    if (!mayFollow(currentUrl, target))
        return tr("The server redirected from https to plain http, which the update check never follows.");
    // The new request keeps the limits, clock and handlers of the fetch.
    request(target);
    return {};
}

void WebUpdate::checkForUpdate()
{
    // Clearing the offer means downloadUpdate refuses until a new check has found a verifiable
    // update.
    pageInfo = {};
    offered = {};
    offerReady = false;
    targetPath.clear();
    // No base is passed, so pageAddress must be absolute.
    const QUrl url = webAddress(options.pageAddress);
    if (url.isEmpty()) {
        emit checkFailed(tr("The update address \"%1\" is no http or https address.").arg(options.pageAddress));
        return;
    }
    pageUrl = url;
    fetchPage(url, true);
}

void WebUpdate::fetchPage(const QUrl& url, bool mayRedirect)
{
    fetch(url, {options.maxPageBytes, options.pageDeadlineMs, 0},
          [this, mayRedirect](const QByteArray& body, const QUrl& finalUrl) { pageRead(body, finalUrl, mayRedirect); },
          [this](const QString& reason) { emit checkFailed(reason); });
}

void WebUpdate::pageRead(const QByteArray& body, const QUrl& finalUrl, bool mayRedirect)
{
    // Addresses on the page are read from where the page really came from.
    pageUrl = finalUrl;
    pageInfo = parseUpdateInfo(std::string_view(body.constData(), std::size_t(body.size())));
    // On the page reached by redirection, mayRedirect is false, so a further redirection it names
    // is ignored and the page is read as it is.
    if (mayRedirect && !pageInfo.redirection.empty()) {
        const QUrl next = webAddress(fromPage(pageInfo.redirection), pageUrl);
        if (next.isEmpty()) {
            emit checkFailed(tr("The redirection address is no http or https address."));
            return;
        }
        if (!mayFollow(pageUrl, next)) {
            emit checkFailed(tr("The page redirects from https to plain http, which the update check never follows."));
            return;
        }
        fetchPage(next, false);
        return;
    }
    if (!pageInfo.isComplete()) {
        emit checkFailed(tr("The page names no product or no version."));
        return;
    }
    // The hash stays empty here and is filled in by fileReceived from the downloaded bytes.
    offered = {pageInfo.product, pageInfo.version, safeDownloadName(pageInfo.clientSideName, {}), {}};
    // afterGetInfo comes even when the web version is not newer; the check then ends here.
    emit afterGetInfo();
    if (!isNewerVersion(options.ownVersion.toStdString(), pageInfo.version))
        return;
    if (const QString problem = offerProblem(); !problem.isEmpty()) {
        emit notVerifiable(problem);
        return;
    }
    offerReady = true;
    emit updateAvailable(options.ownVersion, fromPage(pageInfo.version));
}

// The checks run in order, and only the first problem found is reported.
QString WebUpdate::offerProblem() const
{
    const QString version = fromPage(pageInfo.version);
    if (trimBlanks(pageInfo.download).empty())
        return tr("The page names no download address for version %1.").arg(version);
    const QUrl url = webAddress(fromPage(pageInfo.download), pageUrl);
    if (url.isEmpty())
        return tr("The download address for version %1 is no http or https address.").arg(version);
    if (!mayFollow(pageUrl, url))
        return tr("The download address for version %1 leads from https to plain http.").arg(version);
    if (trimBlanks(pageInfo.signature).empty())
        return tr("The page carries no signature for version %1.").arg(version);
    if (!decodeSignature(pageInfo.signature))
        return tr("The signature for version %1 is not 64 bytes in base64 or hex.").arg(version);
    if (!releaseText(offered))
        return tr("The product name, version or file name holds a control character.");
    return {};
}

void WebUpdate::downloadUpdate(const QString& path)
{
    // The address is derived again from the page and pageUrl, in the same way offerProblem checked
    // it.
    const QUrl url = webAddress(fromPage(pageInfo.download), pageUrl);
    if (!offerReady || url.isEmpty()) {
        emit downloadFailed(tr("No update has been found to download."));
        return;
    }
    // Setting targetPath before the fetch turns on the download progress signal.
    targetPath = path;
    emit beforeDownload(targetPath);
    fetch(url, {options.maxFileBytes, options.fileDeadlineFloorMs, options.fileBytesPerSecond},
          [this](const QByteArray& body, const QUrl&) { fileReceived(body); },
          [this](const QString& reason) {
              targetPath.clear();
              emit downloadFailed(reason);
          });
}

void WebUpdate::fileReceived(const QByteArray& body)
{
    // targetPath is emptied before verification, so a later page transfer emits no progress.
    // afterDownload comes before the result of the check.
    const QString path = std::exchange(targetPath, {});
    emit afterDownload(path);
    // The signature covers the product, version and file name as offered, together with the
    // SHA-256 of the received bytes.
    ReleaseData release = offered;
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.constData()), std::size_t(body.size()));
    release.sha256 = sha256Of(bytes);
    const SignatureCheck check = verifyReleaseSignature(release, pageInfo.signature, trustedKey.toStdString());
    if (!check.ok) {
        emit verificationFailed(QString::fromStdString(check.reason));
        return;
    }
    // Only a file that passed the check replaces what is at the chosen place.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        emit downloadFailed(tr("Unable to write to %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    emit verified(path);
}

} // namespace gridora::shell
