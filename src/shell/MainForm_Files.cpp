// The file commands: "File" > "Save" (the picture) and "Project" > "Save" / "Read".
// The final file name is settled before the user is asked about replacing a file, so
// the question always concerns the file that is written.
#include "MainForm.h"

#include "FileNames.h"
#include "PaintingView.h"
#include "ScopedFlag.h"


#include <QDir>
#include <QLabel>
#include <QRadioButton>

namespace gridora::shell {

namespace {

const QString SaveTitle = QStringLiteral("Save file");
const QString OpenTitle = QStringLiteral("Open file");
const QString PictureFilter = QStringLiteral("Bitmap files (*.bmp)");
const QString ProjectFilter = QStringLiteral("Project files (*.xml)");

} // namespace

void TForm1::showFileError(const std::string& message)
{
    dialogs->showError(this, QString::fromStdString(message));
}

// True when `file` does not exist yet or the user agrees to replace it.
bool TForm1::confirmReplace(const std::filesystem::path& file)
{
    std::error_code error;
    return !std::filesystem::exists(file, error) || dialogs->confirmOverwrite(this, nativePath(file));
}

void TForm1::SaveGridora()
{
    const QString chosen = dialogs->askSaveFileName(this, SaveTitle, toQString(PictureDir), PictureFilter);
    if (chosen.isEmpty())
        return;
    DialogFileName = chosen;
    const std::filesystem::path file = pictureFileName(toPath(DialogFileName));
    if (!confirmReplace(file))
        return;
    if (const FileResult result = document.writePicture(file); !result)
        showFileError(result.message);
}

void TForm1::SaveProject()
{
    std::error_code error;
    std::filesystem::create_directories(appFolders.projectsDir, error);
    const QString chosen =
        dialogs->askSaveFileName(this, SaveTitle, toQString(appFolders.projectsDir), ProjectFilter);
    if (chosen.isEmpty())
        return;
    DialogFileName = chosen;
    WriteProject();
}

void TForm1::OpenProject()
{
    const QString chosen =
        dialogs->askOpenFileName(this, OpenTitle, toQString(appFolders.projectsDir), ProjectFilter);
    if (chosen.isEmpty())
        return;
    DialogFileName = chosen;
    ReadProject();
}

void TForm1::WriteProject()
{
    const std::filesystem::path file = projectFileName(toPath(DialogFileName));
    if (!confirmReplace(file))
        return;
    if (const FileResult result = document.writeProject(file, readControls()); !result)
        showFileError(result.message);
}

// Reads the project into the painting and the controls. A file that cannot be read
// changes nothing; a read one replaces the painting, its size and the parameters, and
// its picture is shown in both views.
void TForm1::ReadProject()
{
    const std::filesystem::path file = projectFileName(toPath(DialogFileName));
    ControlValues values = readControls();
    if (const FileResult result = document.readProject(file, values); !result) {
        showFileError(result.message);
        return;
    }
    // The controls take the file's values without starting a painting or recomputing
    // the size: the size is the painting's own.
    {
        const ScopedFlag loading(ControlsReady, false);
        {
            const ScopedFlag lock(SizeLock);
            controls->show(values);
            controls->setPaintSize(document.painting().width, document.painting().height);
            showSizeLabels();
        }
        SetType();
        ColourSpinChange();
    }
    showPainting();
}

} // namespace gridora::shell
