// The desktop program: the application object, the main window and the event loop.
#include "window/MainForm.h"
#include "dialogs/ShellDialogs.h"
#include "window/ShellIcons.h"
#include "styles/VisualStyles.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt ends the process when it finds no display; say what to do instead.
bool displayAvailable()
{
    if (std::getenv("QT_QPA_PLATFORM"))
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "gridora-creator: no display found; the desktop program needs a graphical session.\n"
                             "Paint from the command line instead:  gridora-cli --out painting.png\n");
        return 1;
    }
    QApplication app(argc, argv);
    // The style manager is made before any style is set, so "Windows" is the platform's look.
    gridora::shell::VisualStyleManager& styles = gridora::shell::applicationStyles();
    QApplication::setApplicationName(QStringLiteral("Gridora Creator"));
    QApplication::setOrganizationName(QStringLiteral("Korvex"));
    QApplication::setApplicationVersion(QStringLiteral(GRIDORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("gridora-creator"));
    QApplication::setWindowIcon(gridora::shell::applicationIcon());

    // The look comes from the settings file before any window exists. A first start
    // writes the delivered settings before that, so a new user gets the default style.
    const gridora::shell::AppFolders folders = gridora::shell::AppFolders::fromSystem();
    gridora::shell::TForm1::writeTemplateOnFirstStart(folders);
    gridora::shell::applyStartupStyle(styles, folders.settingsFile(), [](const QString& message) {
        gridora::shell::makeStandardDialogs()->showError(nullptr, message);
    });

    gridora::shell::TForm1 form(folders);
    form.show();
    return app.exec();
}
