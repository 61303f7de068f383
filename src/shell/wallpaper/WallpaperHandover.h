#pragma once

#include "wallpaper/WallpaperPictures.h"

#include "jobs/BackgroundJob.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <memory>

namespace gridora::shell {

// A file as a URI a desktop reads: file:// with every character that needs it encoded.
QString fileUri(const std::filesystem::path& file);

// The desktops' own settings, tried when no portal answers. Each runs its tool with an
// argument list (never through a shell) and returns an empty text on success, else the
// reason.
// GNOME: org.gnome.desktop.background picture-uri and picture-uri-dark, and
// picture-options "spanned" for a picture across several screens ("zoom" for one).
QString setGnomeBackground(const std::filesystem::path& whole, int screens);
// KDE Plasma: each desktop's image through the shell's scripting call, screen by screen.
QString setPlasmaWallpaper(const std::vector<std::filesystem::path>& perScreen);
// Xfce: every monitor's last-image in xfce4-desktop, the monitor named like a screen
// taking that screen's picture, any other the first.
QString setXfceBackdrop(const std::vector<std::filesystem::path>& perScreen, const std::vector<QString>& names);

// Hands wallpapers to the desktop: first the wallpaper portal
// (org.freedesktop.portal.Wallpaper.SetWallpaperFile with a handle_token, so its
// Response cannot be missed), then the setting of the desktop XDG_CURRENT_DESKTOP names
// (KDE Plasma's and Xfce's when it names none of the three). On GNOME, a picture of
// several screens the portal took is set to span them. finished() comes once per start(), on this thread; nothing waits in a
// nested event loop, and the desktops' tools run beside this thread.
class WallpaperHandover : public QObject
{
    Q_OBJECT
public:
    explicit WallpaperHandover(QObject* parent = nullptr);
    ~WallpaperHandover() override;

    // How long the portal may take to answer before the desktop's setting is tried.
    void setPortalTimeout(int milliseconds) { timeout.setInterval(milliseconds); }
    void start(const WallpaperSet& set);

signals:
    // ok: the desktop took the picture; message: what happened, for the user.
    void finished(bool ok, const QString& message);

private slots:
    void portalResponse(uint response, const QVariantMap& results);

private:
    void callPortal();
    void portalFailed(const QString& why);
    void finish(bool ok, const QString& message);
    void disconnectRequest();
    void runTools(std::function<std::pair<bool, QString>()> tools);

    WallpaperSet wallpapers;
    QString requestPath;
    QTimer timeout;
    bool running = false;
    // The desktops' tools, which may each take seconds, on a thread of their own.
    std::unique_ptr<BackgroundJob<std::pair<bool, QString>>> tools;
};

} // namespace gridora::shell
