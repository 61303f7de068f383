// The file commands: "File" > "Save" (the picture) and "Project" > "Save" / "Read".
// The final file name is settled before the user is asked about replacing a file, so
// the question always concerns the file that is written.
#include "window/MainForm.h"

#include "window/BusyCursor.h"
#include "files/FileNames.h"
#include "views/PaintingView.h"
#include "panels/ScopedFlag.h"


#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>

namespace gridora::shell {

namespace {

const QString PictureTitle = QStringLiteral("Save picture");
const QString ProjectTitle = QStringLiteral("Save project");
const QString OpenTitle = QStringLiteral("Open file");
// BMP first; the filter chosen gives a name without a picture extension its format.
const QString PictureFilter =
    QStringLiteral("Bitmap files (*.bmp);;PNG pictures (*.png);;SVG pictures (*.svg)");

const char* extensionOfFilter(const QString& filter)
{
    if (filter.contains(QLatin1String("*.png")))
        return ".png";
    if (filter.contains(QLatin1String("*.svg")))
        return ".svg";
    return ".bmp";
}

// The folder a save dialog opens in: created when it is missing, or the home folder when
// it cannot be, so the dialog never proposes a missing folder's name as the file name.
QString dialogFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::is_directory(folder, error))
        return toQString(folder);
    return QDir::homePath();
}
const QString ProjectFilter = QStringLiteral("Project files (*.xml)");

} // namespace

void TForm1::showFileError(const std::string& message)
{
    dialogs->showError(dialogParent(), QString::fromStdString(message));
}

// True when `file` does not exist yet or the user agrees to replace it.
bool TForm1::confirmReplace(const std::filesystem::path& file)
{
    std::error_code error;
    return !std::filesystem::exists(file, error) || dialogs->confirmOverwrite(dialogParent(), nativePath(file));
}

void TForm1::SaveGridora()
{
    QString filter;
    const QString chosen = dialogs->askSaveFileName(dialogParent(), PictureTitle, dialogFolder(PictureDir), PictureFilter, &filter);
    if (chosen.isEmpty())
        return;
    const std::filesystem::path file = pictureFileName(toPath(chosen), extensionOfFilter(filter));
    if (!confirmReplace(file))
        return;
    const QString shown = QStringLiteral("%1, %2 × %3")
                              .arg(toQString(file.filename()))
                              .arg(document.painting().width)
                              .arg(document.painting().height);
    // A large picture takes a while: the busy cursor and the message show until the write
    // is done (the status bar is painted at once, since no event loop runs meanwhile), and
    // are gone before an error is shown.
    FileResult result;
    {
        const BusyCursor busy;
        statusBar()->showMessage(QStringLiteral("Saving %1…").arg(shown));
        statusBar()->repaint();
        result = document.writePicture(file);
        statusBar()->clearMessage();
    }
    if (!result) {
        showFileError(result.message);
        return;
    }
    // The next picture dialog of the run opens where this one was saved; a folder that
    // refused the picture is not offered again.
    PictureDir = file.parent_path();
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(shown), 8000);
}

void TForm1::SaveProject()
{
    const QString chosen = dialogs->askSaveFileName(dialogParent(), ProjectTitle, dialogFolder(appFolders.projectsDir), ProjectFilter);
    if (chosen.isEmpty())
        return;
    WriteProject(chosen);
}

void TForm1::OpenProject()
{
    const QString chosen = dialogs->askOpenFileName(dialogParent(), OpenTitle, dialogFolder(appFolders.projectsDir), ProjectFilter);
    if (chosen.isEmpty())
        return;
    ReadProject(chosen);
}

void TForm1::WriteProject(const QString& chosen)
{
    const std::filesystem::path file = projectFileName(toPath(chosen));
    if (!confirmReplace(file))
        return;
    if (const FileResult result = document.writeProject(file, readControls()); !result) {
        showFileError(result.message);
        return;
    }
    noteRecentProject(file);
    statusBar()->showMessage(QStringLiteral("Saved project %1").arg(toQString(file.filename())), 8000);
}

// Reads the project into the painting and the controls. A file that cannot be read
// changes nothing; a read one replaces the painting, its size and the parameters (the
// document announces both).
void TForm1::ReadProject(const QString& chosen)
{
    const std::filesystem::path file = projectFileName(toPath(chosen));
    ControlValues values = readControls();
    const BusyCursor busy;
    if (const FileResult result = document.readProject(file, values); !result) {
        showFileError(result.message);
        return;
    }
    noteRecentProject(file);
    statusBar()->showMessage(QStringLiteral("Read project %1, %2 × %3")
                                 .arg(toQString(file.filename()))
                                 .arg(document.painting().width)
                                 .arg(document.painting().height),
                             8000);
}

// The controls take the values of a painting that was read or brought back, without
// starting a painting or recomputing the size: the size is the painting's own. The size
// label follows with the rest of what a replaced painting refreshes.
void TForm1::takePaintingValues(const ControlValues& values)
{
    ControlValues shown = values;
    shown.paintWidth = document.painting().width;
    shown.paintHeight = document.painting().height;
    controls->show(shown);
}

} // namespace gridora::shell
