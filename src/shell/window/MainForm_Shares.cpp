// The shares each colour and the lines really cover in the current painting, shown
// under the share spins, so the targets can be compared with the result.
#include "window/MainForm.h"

#include "views/PaintingView.h"

#include "painting/ShareCount.h"
#include "session/PaintingSnapshot.h"

#include <QLabel>
#include <QStatusBar>

#include <memory>

namespace gridora::shell {

namespace {

// A table the count cannot take (the generators and edits leave one only on a canvas
// no wider or higher than the pen) is counted pixel by pixel: up to this many pixels at
// once, above it (a 4800 x 4800 painting takes about half a second) beside the window.
constexpr qint64 CountAtOncePixels = qint64(2) << 20;

} // namespace

void TForm1::createShareLabels()
{
    sharesCount = std::make_unique<BackgroundJob<ClassShares>>(
        this,
        [this](const ClassShares& shares) {
            // A newer request counts again; until then the labels show this count.
            if (sharesRequested)
                startSharesCount();
            else if (document.hasPainting())
                controls->showAchievedShares(shares);
        },
        [this](const QString& reason) {
            statusBar()->showMessage(QStringLiteral("The colour shares could not be counted: %1").arg(reason));
            if (sharesRequested)
                startSharesCount();
        });
    showAchievedShares();
}

// Counted from the area table and the line geometry at the painting's own size, with
// the pen width and edge switch the painting was drawn with.
void TForm1::showAchievedShares()
{
    const Painting& shown = document.painting();
    if (!document.hasPainting() || shown.width <= 0 || shown.height <= 0) {
        sharesRequested = false;
        controls->clearAchievedShares();
        return;
    }
    const PaintingValues& made = document.madeWith()->values;
    if (!sharesCount->running()) {
        std::optional<ClassCounts> counts = countClassesFromTables(shown, made.widthBar, made.drawEdge);
        if (!counts && qint64(shown.width) * shown.height <= CountAtOncePixels)
            counts = countPaintedClasses(shown, made.widthBar, made.drawEdge);
        if (counts) {
            controls->showAchievedShares(sharesOf(*counts));
            return;
        }
    }
    sharesRequested = true;
    if (!sharesCount->running())
        startSharesCount();
}

// Counted beside the window from a snapshot; a request while a count runs is counted
// once that one ends.
void TForm1::startSharesCount()
{
    if (!document.hasPainting())
        return;
    sharesRequested = false;
    sharesCount->start([snapshot = snapshotOf(document.core(), readControls())] {
        const PaintingValues& made = snapshot.madeWith->values;
        return sharesOf(countPaintedClasses(*snapshot.tables, made.widthBar, made.drawEdge));
    });
}

} // namespace gridora::shell
