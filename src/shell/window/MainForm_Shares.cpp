// The shares each colour and the lines really cover in the current painting, shown
// under the share spins, so the targets can be compared with the result.
#include "window/MainForm.h"

#include "document/SharesCount.h"

#include <QStatusBar>

namespace gridora::shell {

void TForm1::createShareLabels()
{
    sharesCount = new SharesCount(document.core(), this);
    connect(sharesCount, &SharesCount::counted, controls, &ControlPanel::showAchievedShares);
    connect(sharesCount, &SharesCount::cleared, controls, &ControlPanel::clearAchievedShares);
    connect(sharesCount, &SharesCount::failed, this, [this](const QString& reason) {
        statusBar()->showMessage(QStringLiteral("The colour shares could not be counted: %1").arg(reason));
    });
    showAchievedShares();
}

void TForm1::showAchievedShares()
{
    sharesCount->recount();
}

} // namespace gridora::shell
