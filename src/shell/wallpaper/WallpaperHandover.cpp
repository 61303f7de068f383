/*
 * Hands a finished wallpaper set to the desktop and reports once through finished(). start() calls
 * the wallpaper portal over D-Bus and listens on the request path for its Response. A success, a
 * cancel or an error ends the handover there; a portal error, a refusal or a timeout hands over to
 * portalFailed(). portalFailed() runs the desktops' own tools (gsettings, Plasma's script call,
 * xfconf-query) on the background job. `running` and `requestPath` make sure that only the first
 * answer counts and that the Response listener is dropped before any other path is taken.
 */
#include "wallpaper/WallpaperHandover.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace gridora::shell {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// Each tool's start and its run each get this long, and so does Plasma's D-Bus call.
constexpr int ToolTimeoutMs = 10000;

QString nativeName(const std::filesystem::path& file)
{
    // Used only in messages for the user, so the path shows with the platform's separators.
    return QDir::toNativeSeparators(QString::fromStdString(file.string()));
}

// Runs `program` with `arguments`; empty on success, else the reason.
QString run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    // The tool is started directly with an argument list, so no shell reads the arguments.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(ToolTimeoutMs))
        return program + QStringLiteral(" could not be started");
    // On a timeout the process is killed and given one more second to end, so the QProcess is not
    // destroyed while the tool still runs.
    if (!process.waitForFinished(ToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return program + QStringLiteral(" did not finish");
    }
    // Standard output is read before the exit check, so a caller gets what the tool printed even
    // when it failed.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return program + QStringLiteral(" failed") + (said.isEmpty() ? QString() : QStringLiteral(": ") + said);
    }
    return {};
}

enum class Desktop { Gnome, Plasma, Xfce };

// The desktop settings to try: the running desktop's. GNOME's only when it runs, since
// gsettings without its desktop may write to a store nobody reads and still succeed.
std::vector<Desktop> desktopsToTry()
{
    // The variable may list several names separated by colons, so contains() is used. For example,
    // "ubuntu:GNOME" becomes "UBUNTU:GNOME" and yields {Gnome}.
    const QString current = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    if (current.contains(QLatin1String("GNOME")) || current.contains(QLatin1String("UNITY")) ||
        current.contains(QLatin1String("BUDGIE")) || current.contains(QLatin1String("PANTHEON")))
        return {Desktop::Gnome};
    if (current.contains(QLatin1String("KDE")))
        return {Desktop::Plasma};
    if (current.contains(QLatin1String("XFCE")))
        return {Desktop::Xfce};
    // When the variable is unset or names another desktop, Plasma is tried first and then Xfce,
    // and each fails on its own if its tool or service is absent.
    return {Desktop::Plasma, Desktop::Xfce};
}

} // namespace

QString fileUri(const std::filesystem::path& file)
{
    return QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(file).string()))
        .toString(QUrl::FullyEncoded);
}

QString setGnomeBackground(const std::filesystem::path& whole, int screens)
{
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    const QString uri = fileUri(whole);
    // A failure to set picture-uri ends the call; nothing after it is tried.
    if (QString why = run(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri});
        !why.isEmpty())
        return why;
    // Older GNOME has no dark variant; the light one is then enough.
    run(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri});
    // The result of this last setting is the function's result. For example, screens = 2 gives
    // "spanned" and screens = 1 gives "zoom".
    return run(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-options"),
                                             screens > 1 ? QStringLiteral("spanned") : QStringLiteral("zoom")});
}

QString setPlasmaWallpaper(const std::vector<std::filesystem::path>& perScreen)
{
    if (perScreen.empty())
        return QStringLiteral("no picture");
    // The file names reach the script as JSON, so no name can change what it does.
    QJsonArray uris;
    for (const auto& file : perScreen)
        uris.append(fileUri(file));
    // In the script, desktops with a negative screen are skipped. A desktop whose screen index is
    // past the end of the list takes the last file: with two files, screen 2 gets files[1].
    const QString script =
        QStringLiteral("var files = ") + QString::fromUtf8(QJsonDocument(uris).toJson(QJsonDocument::Compact)) +
        QStringLiteral(";\nvar all = desktops();\nfor (var i = 0; i < all.length; i++) {\n"
                       "  var d = all[i];\n  if (d.screen < 0) continue;\n"
                       "  d.wallpaperPlugin = 'org.kde.image';\n"
                       "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
                       "  d.writeConfig('Image', files[Math.min(d.screen, files.length - 1)]);\n}\n");
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                                       QStringLiteral("org.kde.PlasmaShell"),
                                                       QStringLiteral("evaluateScript"));
    call << script;
    // This blocks for up to ToolTimeoutMs. It is reached from portalFailed's work, so the waiting
    // happens on the job's thread.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, ToolTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return QStringLiteral("KDE Plasma did not take the script: ") + reply.errorMessage();
    return {};
}

QString setXfceBackdrop(const std::vector<std::filesystem::path>& perScreen, const std::vector<QString>& names)
{
    if (perScreen.empty())
        return QStringLiteral("no picture");
    QString listed;
    const QString channel = QStringLiteral("xfce4-desktop");
    // `listed` holds one property path per line, for example
    // "/backdrop/screen0/monitorHDMI-1/workspace0/last-image".
    if (QString why = run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), channel, QStringLiteral("-l")}, &listed);
        !why.isEmpty())
        return why;
    int set = 0;
    for (const QString& property : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!property.endsWith(QLatin1String("/last-image")))
            continue;
        // With names {"eDP-1", "HDMI-1"}, the property above contains "/monitorHDMI-1/" and picks
        // 1. A property that matches no name keeps 0, the first screen's picture. When several
        // names match, the last one wins.
        std::size_t pick = 0;
        for (std::size_t i = 0; i < names.size() && i < perScreen.size(); ++i)
            if (!names[i].isEmpty() && property.contains(QStringLiteral("/monitor") + names[i] + QLatin1Char('/')))
                pick = i;
        // Xfce is given the plain file path, not a URI. The first failed write ends the loop, so
        // properties after it stay as they were.
        if (QString why = run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), channel, QStringLiteral("-p"), property,
                                                               QStringLiteral("-s"), QString::fromStdString(perScreen[pick].string())});
            !why.isEmpty())
            return why;
        ++set;
    }
    // An empty listing, or one without any last-image property, counts as a failure, so the next
    // desktop or the error message follows.
    return set > 0 ? QString() : QStringLiteral("Xfce lists no monitor's last-image");
}

WallpaperHandover::WallpaperHandover(QObject* parent) : QObject(parent)
{
    // 120 seconds unless setPortalTimeout() changes it. The timer only starts once the portal has
    // accepted the call.
    timeout.setSingleShot(true);
    timeout.setInterval(120000);
    connect(&timeout, &QTimer::timeout, this,
            [this] { portalFailed(QStringLiteral("the wallpaper portal did not answer")); });
    // A normal result from the tools goes straight to finish(). An exception thrown by the work
    // arrives as `reason` and ends as a failure.
    tools = std::make_unique<BackgroundJob<std::pair<bool, QString>>>(
        this, [this](const std::pair<bool, QString>& outcome) { finish(outcome.first, outcome.second); },
        [this](const QString& reason) { finish(false, QStringLiteral("The wallpaper could not be set: %1").arg(reason)); });
}

WallpaperHandover::~WallpaperHandover() = default;

// The tools run on a thread of their own; what they hand back is finished on this one.
void WallpaperHandover::runTools(std::function<std::pair<bool, QString>()> work)
{
    tools->start(std::move(work));
}

void WallpaperHandover::start(const WallpaperSet& set)
{
    // The set is copied, because the portal's answer and the tools' work come later and read it
    // then.
    wallpapers = set;
    running = true;
    callPortal();
}

void WallpaperHandover::callPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        portalFailed(QStringLiteral("there is no session bus"));
        return;
    }
    // The request's path follows from our bus name and the token, so the Response is
    // listened for before the call is made and cannot slip past.
    const QString token = QStringLiteral("gridora%1").arg(QRandomGenerator::global()->generate());
    // The request path is built from the unique bus name without its leading ':' and with dots as
    // underscores. For example, ":1.42" becomes "1_42", giving ".../request/1_42/gridora<token>".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    requestPath = PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    // The listener is connected before the call is sent, so a Response that arrives quickly still
    // lands in portalResponse().
    bus.connect(QString(), requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                this, SLOT(portalResponse(uint, QVariantMap)));

    // The portal is handed an open descriptor, not a path. O_CLOEXEC keeps the descriptor out of
    // any process started later, such as the tools.
    const int fd = ::open(wallpapers.whole.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        portalFailed(QStringLiteral("the picture cannot be opened"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, QStringLiteral("org.freedesktop.portal.Wallpaper"),
                                                       QStringLiteral("SetWallpaperFile"));
    // With show-preview false the portal is asked to set the picture without a preview; set-on
    // limits it to the background.
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("show-preview"), false},
                              {QStringLiteral("set-on"), QStringLiteral("background")}};
    call << QString() << QVariant::fromValue(QDBusUnixFileDescriptor(fd)) << options;
    ::close(fd);  // the descriptor object holds its own copy
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // A D-Bus error here means the portal, or its Wallpaper interface, is missing or refused
        // the call, so the desktops' settings are tried next.
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            portalFailed(reply.error().message());
            return;
        }
        // An older portal may answer on a path of its own making.
        if (const QString handle = reply.value().path(); handle != requestPath) {
            disconnectRequest();
            requestPath = handle;
            QDBusConnection::sessionBus().connect(QString(), requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                                                  QStringLiteral("Response"), this,
                                                  SLOT(portalResponse(uint, QVariantMap)));
        }
        // The timeout counts from the portal's acknowledgement, since the user may take time to
        // answer any dialog it shows.
        timeout.start();
    });
}

void WallpaperHandover::portalResponse(uint response, const QVariantMap&)
{
    // A Response that arrives after a timeout or an error has already moved on to the tools is
    // ignored here.
    if (!running)
        return;
    timeout.stop();
    disconnectRequest();
    // Portal response codes: 0 means success, 1 means the user cancelled, anything else means
    // another failure and leads to the fallback.
    if (response == 0) {
        const QString message = QStringLiteral("The wallpaper is set: %1").arg(nativeName(wallpapers.whole));
        // GNOME's portal sets the picture but keeps how it is laid out; a picture of
        // several screens has to span them.
        if (wallpapers.perScreen.size() > 1 && desktopsToTry() == std::vector<Desktop>{Desktop::Gnome}) {
            // gsettings runs on the job's thread. Its result is not checked, so the portal's
            // success is reported even if the span setting fails.
            runTools([message] {
                run(QStringLiteral("gsettings"), {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                                                  QStringLiteral("picture-options"), QStringLiteral("spanned")});
                return std::pair{true, message};
            });
            return;
        }
        finish(true, message);
    }
    else if (response == 1)
        finish(false, QStringLiteral("Setting the wallpaper was cancelled."));
    else
        portalFailed(QStringLiteral("the wallpaper portal could not set it"));
}

void WallpaperHandover::portalFailed(const QString& why)
{
    // Only the first failure counts; later failures, such as a late D-Bus error, are dropped while
    // the tools run or once finished() has come.
    if (!running)
        return;
    timeout.stop();
    disconnectRequest();
    // The set, the reason and the desktop list are captured by value here on this thread. The work
    // then runs on the job's thread and reads nothing of this object.
    runTools([set = wallpapers, why, desktops = desktopsToTry()]() -> std::pair<bool, QString> {
        QStringList reasons{QStringLiteral("portal: ") + why};
        // Desktops are tried in the order desktopsToTry() gives, and the first success returns at
        // once. Each failure adds "<desktop>: <reason>" to the message.
        for (const Desktop desktop : desktops) {
            QString failed;
            switch (desktop) {
            case Desktop::Gnome:
                failed = setGnomeBackground(set.whole, int(set.perScreen.size()));
                if (failed.isEmpty())
                    return {true, QStringLiteral("The wallpaper is set in GNOME's settings: %1").arg(nativeName(set.whole))};
                reasons << QStringLiteral("GNOME: ") + failed;
                break;
            case Desktop::Plasma:
                failed = setPlasmaWallpaper(set.perScreen);
                if (failed.isEmpty())
                    return {true, QStringLiteral("The wallpaper is set in KDE Plasma.")};
                reasons << QStringLiteral("KDE Plasma: ") + failed;
                break;
            case Desktop::Xfce:
                failed = setXfceBackdrop(set.perScreen, set.screenNames);
                if (failed.isEmpty())
                    return {true, QStringLiteral("The wallpaper is set in Xfce.")};
                reasons << QStringLiteral("Xfce: ") + failed;
                break;
            }
        }
        // The portal's reason comes first in the joined list, and the saved file is named so the
        // user can set it by hand.
        return {false, QStringLiteral("The wallpaper could not be set: neither the desktop's wallpaper portal nor the "
                                      "settings of GNOME, KDE Plasma or Xfce took it (%1). The picture is saved as %2.")
                           .arg(reasons.join(QStringLiteral("; ")), nativeName(set.whole))};
    });
}

void WallpaperHandover::finish(bool ok, const QString& message)
{
    // `running` is cleared before the signal, so a slot connected to finished() may call start()
    // again.
    running = false;
    emit finished(ok, message);
}

void WallpaperHandover::disconnectRequest()
{
    // An empty path means no listener is connected, which makes a second call, from a timeout
    // after a response, harmless.
    if (requestPath.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(QString(), requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                                             QStringLiteral("Response"), this, SLOT(portalResponse(uint, QVariantMap)));
    // The path is cleared so that the listener is never disconnected twice.
    requestPath.clear();
}

} // namespace gridora::shell
