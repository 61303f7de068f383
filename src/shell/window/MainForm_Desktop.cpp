// What the desktop hands the window: a project file or a painting's link from the
// command line, from a later start of the program or dropped on the window, and
// "Project" > "Paint from link…" and "Recent projects".
#include "window/MainForm.h"

#include "desktop/DropOpener.h"
#include "desktop/RecentProjectsMenu.h"
#include "files/FileNames.h"
#include "window/BusyCursor.h"

#include <QFile>
#include <QInputDialog>
#include <QStatusBar>

namespace gridora::shell {

namespace {

// The picture format whose signature begins `head`, or nothing: the program's pictures
// hold only pixels, never the areas and parameters of a project.
QString pictureFormatOf(const QByteArray& head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("PNG");
    if (head.startsWith("BM"))
        return QStringLiteral("BMP");
    if (head.contains("<svg"))
        return QStringLiteral("SVG");
    return {};
}

} // namespace

void TForm1::createDesktopHooks()
{
    connect(new DropOpener(this), &DropOpener::dropped, this, [this](const StartRequest& request) {
        activateWindow();
        openRequest(request);
    });
}

QMenu* TForm1::createRecentProjects()
{
    recentProjects = new RecentProjectsMenu(appFolders.dataDir / "Recent projects.txt", this);
    connect(recentProjects, &RecentProjectsMenu::chosen, this, [this](const QString& file) { openFile(file); });
    return recentProjects;
}

void TForm1::noteRecentProject(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    recentProjects->note(toQString(error ? file : absolute));
}

bool TForm1::openRequest(const StartRequest& request)
{
    switch (request.kind) {
    case StartRequest::Kind::File:
        return openFile(request.value);
    case StartRequest::Kind::Link:
        return paintFromLink(request.value);
    case StartRequest::Kind::Usage:
        dialogs->showError(dialogParent(), request.value + QStringLiteral("\n\n") + startUsage());
        return false;
    case StartRequest::Kind::None:
        break;
    }
    return false;
}

bool TForm1::openFile(const QString& name)
{
    if (commandsHeld) {
        statusBar()->showMessage(QStringLiteral("Busy: %1 was not opened").arg(name), 8000);
        return false;
    }
    const std::filesystem::path file = toPath(name);
    QFile probe(name);
    if (probe.open(QIODevice::ReadOnly)) {
        const QString format = pictureFormatOf(probe.peek(512));
        if (!format.isEmpty()) {
            dialogs->showError(dialogParent(),
                               QStringLiteral("%1 is a %2 picture. A picture holds only the painting's pixels, not "
                                              "its project (areas and parameters), so it cannot be read back as a "
                                              "painting: open the project (.xml) saved with \"Project\" > \"Save\".")
                                   .arg(nativePath(file), format));
            return false;
        }
    }
    ControlValues values = readControls();
    const BusyCursor busy;
    if (const FileResult result = document.readProject(file, values); !result) {
        showFileError(result.message);
        return false;
    }
    noteRecentProject(file);
    statusBar()->showMessage(QStringLiteral("Read project %1, %2 × %3")
                                 .arg(toQString(file.filename()))
                                 .arg(document.painting().width)
                                 .arg(document.painting().height),
                             8000);
    return true;
}

// The painting the link names: its settings over the delivered defaults, as the page and
// the renderer paint it; the window's preferences stay. A link without a seed paints a
// new painting of those settings.
bool TForm1::paintFromLink(const QString& address)
{
    if (commandsHeld) {
        statusBar()->showMessage(QStringLiteral("Busy: the link was not painted"), 8000);
        return false;
    }
    const PaintingLinkResult link = parsePaintingLink(linkQuery(address));
    if (!link.error.empty()) {
        dialogs->showError(dialogParent(), QStringLiteral("The link cannot be painted: %1.\n\n%2")
                                               .arg(QString::fromStdString(link.error), address));
        return false;
    }
    ControlValues values = readControls();
    static_cast<PaintingValues&>(values) = linkPaintingValues(link.link);
    const PaintStatus status = link.link.seed ? document.repaintFromSeed(values, *link.link.seed)
                                              : document.create(values, Reseed::FromClock);
    if (status != PaintStatus::Painted) {
        dialogs->showError(dialogParent(), QStringLiteral("No painting: the canvas of %1 × %2 pixels is too small for "
                                                          "this painting type.")
                                               .arg(values.paintWidth)
                                               .arg(values.paintHeight));
        return false;
    }
    controls->show(values);
    statusBar()->showMessage(QStringLiteral("Painted from the link, %1 × %2")
                                 .arg(document.painting().width)
                                 .arg(document.painting().height),
                             8000);
    return true;
}

// The dialog offers the clipboard's link when it holds one.
void TForm1::PaintFromLink()
{
    bool ok = false;
    const QString link = QInputDialog::getText(dialogParent(), QStringLiteral("Paint from link"),
                                               QStringLiteral("A painting's link (gridora:… or the page's share link):"),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    if (ok && !link.isEmpty())
        paintFromLink(link);
}

} // namespace gridora::shell
