/*
 * Runs the wallpaper command in three steps: the layout dialog, building the wallpapers, then the
 * handover to the desktop. Every way out ends in `done`.
 */
#include "wallpaper/WallpaperCommand.h"

#include "wallpaper/WallpaperDialog.h"
#include "wallpaper/WallpaperHandover.h"

#include <QGuiApplication>

namespace gridora::shell {

void setAsWallpaper(QWidget* parent, const PaintingValues& values, RandomGenerator& random,
                    const std::filesystem::path& dataDir, std::function<void(bool, const QString&)> done)
{
    // The screens are read once, so the dialog and makeWallpapers work from the same list.
    const std::vector<ScreenPlace> screens = screenPlaces(QGuiApplication::screens());
    WallpaperDialog dialog(screens, parent);
    if (dialog.exec() != QDialog::Accepted) {
        done(false, QString());
        return;
    }
    const WallpaperSet set = makeWallpapers(screens, dialog.layout(), values, random, dataDir / "Wallpapers");
    if (!set.error.empty()) {
        done(false, QStringLiteral("No wallpaper was made: %1.").arg(QString::fromStdString(set.error)));
        return;
    }
    // The handover outlives this function, so it is made on the heap and deleted once its finished
    // signal has called `done`.
    auto* handover = new WallpaperHandover(parent);
    QObject::connect(handover, &WallpaperHandover::finished, handover, [handover, done](bool ok, const QString& message) {
        handover->deleteLater();
        done(ok, message);
    });
    handover->start(set);
}

} // namespace gridora::shell
