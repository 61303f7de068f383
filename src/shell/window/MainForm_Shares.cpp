// The shares each colour and the lines really cover in the current painting, shown
// under the share spins, so the targets can be compared with the result.
#include "window/MainForm.h"

#include "views/PaintingView.h"

#include "painting/ShareCount.h"

#include <QLabel>
#include <QtConcurrent/QtConcurrentRun>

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
    sharesCount = new QFutureWatcher<ClassShares>(this);
    connect(sharesCount, &QFutureWatcher<ClassShares>::finished, this, [this] {
        // A newer request counts again; until then the labels show this count.
        if (sharesRequested)
            startSharesCount();
        else if (document.hasPainting())
            controls->showAchievedShares(sharesCount->result());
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
    if (!sharesCount->isRunning()) {
        std::optional<ClassCounts> counts = countClassesFromTables(shown, made.widthBar, made.drawEdge);
        if (!counts && qint64(shown.width) * shown.height <= CountAtOncePixels)
            counts = countPaintedClasses(shown, made.widthBar, made.drawEdge);
        if (counts) {
            controls->showAchievedShares(sharesOf(*counts));
            return;
        }
    }
    sharesRequested = true;
    if (!sharesCount->isRunning())
        startSharesCount();
}

void TForm1::startSharesCount()
{
    sharesRequested = false;
    const PaintingValues& made = document.madeWith()->values;
    sharesCount->setFuture(QtConcurrent::run(
        [tables = std::shared_ptr<const Painting>(tablesCopy(document.painting())), pen = made.widthBar,
         edge = made.drawEdge] {
            return sharesOf(countPaintedClasses(*tables, pen, edge));
        }));
}

} // namespace gridora::shell
