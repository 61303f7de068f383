// The visual style list of the general options and the change of style.
#include "window/MainForm.h"

#include "views/PaintingView.h"
#include "styles/VisualStyles.h"

#include "storage/Settings.h"

#include <QComboBox>
#include <QGroupBox>

namespace gridora::shell {

void TForm1::fillStyleList()
{
    // No entry is selected until the window's first activation shows the active style.
    controls->setStyleNames(applicationStyles().names());
}

void TForm1::selectActiveStyle()
{
    controls->selectStyle(applicationStyles().activeName());
}

void TForm1::showFaceColour()
{
    for (PaintingView* view : {ResultView, SlideView, PostView})
        view->setBackground(FaceColour);
}

// The user picked a style: it takes effect at once and is stored. The views keep their
// pictures and take the new button face as the ground around them.
void TForm1::SetVisualStyle()
{
    if (!Activated || !applicationStyles().setStyle(controls->styleName()))
        return;
    FaceColour = applicationStyles().faceColour();
    showFaceColour();
    // The option panels' group boxes carry a style sheet for their caption image; widgets
    // under a style sheet keep the colours they were polished with until it is set anew.
    for (QGroupBox* box : helpGroups) {
        const QString sheet = box->styleSheet();
        box->setStyleSheet(QString());
        box->setStyleSheet(sheet);
    }

    const FileResult stored = writeSettingsText(appFolders.settingsFile(), SettingsSection, "VisualStyle",
                                                applicationStyles().activeName().toStdString());
    if (!stored)
        dialogs->showError(dialogParent(), QString::fromStdString(stored.message));
}

} // namespace gridora::shell
