// The desktop program: the application object, the main window and the event loop.
#include "MainForm.h"
#include "ShellIcons.h"

#include <QApplication>
#include <QStyleFactory>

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
    QApplication::setApplicationName(QStringLiteral("Gridora Creator"));
    QApplication::setOrganizationName(QStringLiteral("Korvex"));
    QApplication::setApplicationVersion(QStringLiteral(GRIDORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("gridora-creator"));
    QApplication::setWindowIcon(gridora::shell::applicationIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    gridora::shell::TForm1 form(gridora::shell::AppFolders::fromSystem());
    form.show();
    return app.exec();
}
