// File > Print… and Tools > Set as wallpaper: the window hands the painting, or the
// values for new paintings, to the print folder's commands and shows what came of them.
#include "window/MainForm.h"

#include "printing/PrintCommand.h"
#include "wallpaper/WallpaperCommand.h"

#include <QMessageBox>
#include <QStatusBar>

namespace gridora::shell {

void TForm1::PrintPainting()
{
    if (!document.hasPainting())
        return;
    printPainting(dialogParent(), document.painting(), document.madeWith()->values, printChoice);
}

void TForm1::SetWallpaper()
{
    setAsWallpaper(dialogParent(), controls->values(), document.random(), appFolders.dataDir,
                   [this](bool ok, const QString& message) {
                       if (message.isEmpty())
                           return;
                       if (ok)
                           statusBar()->showMessage(message);
                       else
                           QMessageBox::warning(dialogParent(), QStringLiteral("Set as wallpaper"), message);
                   });
}

} // namespace gridora::shell
