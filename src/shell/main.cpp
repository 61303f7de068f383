// The desktop program: the application object, the main window and the event loop; the
// command line's file or link, handed to the program already running when there is one.
#include "window/MainForm.h"
#include "desktop/SingleProgram.h"
#include "desktop/StartRequest.h"
#include "dialogs/ShellDialogs.h"
#include "window/ShellIcons.h"
#include "styles/VisualStyles.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    // The usage needs no display.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(qPrintable(gridora::shell::startUsage()), stdout);
        return 0;
    }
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

    using gridora::shell::StartRequest;
    using gridora::shell::SingleProgram;
    const StartRequest request = gridora::shell::parseStartArguments(app.arguments().mid(1), QDir::currentPath());
    if (request.kind == StartRequest::Kind::Usage) {
        if (!request.value.isEmpty())
            std::fprintf(stderr, "gridora-creator: %s\n\n", qPrintable(request.value));
        std::fputs(qPrintable(gridora::shell::startUsage()), request.value.isEmpty() ? stdout : stderr);
        return request.value.isEmpty() ? 0 : 2;
    }
    // One program per user and home: a later start hands its file or link over and ends.
    // --new-window runs beside it and leaves the socket to the program that has it.
    const QString serverName = SingleProgram::serverName();
    if (!request.newProgram && SingleProgram::handOver(serverName, request)) {
        if (request.kind != StartRequest::Kind::None)
            std::fprintf(stderr, "gridora-creator: handed to the running Gridora Creator\n");
        return 0;
    }
    SingleProgram single;
    if (!request.newProgram && !single.listen(serverName))
        std::fprintf(stderr, "gridora-creator: later starts will open windows of their own (%s)\n",
                     qPrintable(single.errorString()));

    // The look comes from the settings file before any window exists. A first start
    // writes the delivered settings before that, so a new user gets the default style.
    const gridora::shell::AppFolders folders = gridora::shell::AppFolders::fromSystem();
    gridora::shell::TForm1::writeTemplateOnFirstStart(folders);
    gridora::shell::applyStartupStyle(styles, folders.settingsFile(), [](const QString& message) {
        gridora::shell::makeStandardDialogs()->showError(nullptr, message);
    });

    gridora::shell::TForm1 form(folders);
    form.show();
    QObject::connect(&single, &SingleProgram::requested, &form, [&form](const StartRequest& later) {
        form.raise();
        form.activateWindow();
        form.openRequest(later);
    });
    // Once the window is up, after the question about a recovered painting.
    if (request.kind != StartRequest::Kind::None)
        QTimer::singleShot(0, &form, [&form, request] { form.openRequest(request); });
    return app.exec();
}
