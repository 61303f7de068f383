#include "document/SharesCount.h"

#include "session/PaintingSnapshot.h"

namespace gridora::shell {

namespace {

// A table the count cannot take (the generators and edits leave one only on a canvas
// no wider or higher than the pen) is counted pixel by pixel: up to this many pixels at
// once, above it (a 4800 x 4800 painting takes about half a second) beside the window.
constexpr qint64 CountAtOncePixels = qint64(2) << 20;

} // namespace

SharesCount::SharesCount(const PaintingDocument& document, QObject* parent) : QObject(parent), document(document)
{
    job = std::make_unique<BackgroundJob<ClassShares>>(
        this,
        [this](const ClassShares& shares) {
            // The painting may have gone meanwhile; a newer request's result is not this one.
            if (this->document.hasPainting())
                emit counted(shares);
        },
        [this](const QString& reason) { emit failed(reason); });
}

void SharesCount::recount()
{
    const Painting& shown = document.painting();
    if (!document.hasPainting() || shown.width <= 0 || shown.height <= 0) {
        job->dropRequest();
        emit cleared();
        return;
    }
    const PaintingValues& made = document.madeWith()->values;
    if (!job->running()) {
        std::optional<ClassCounts> counts = countClassesFromTables(shown, made.widthBar, made.drawEdge);
        if (!counts && qint64(shown.width) * shown.height <= CountAtOncePixels)
            counts = countPaintedClasses(shown, made.widthBar, made.drawEdge);
        if (counts) {
            emit counted(sharesOf(*counts));
            return;
        }
    }
    // Counted beside the window from a snapshot taken now.
    job->request([snapshot = snapshotOf(document, ControlValues{})] {
        const PaintingValues& values = snapshot.madeWith->values;
        return sharesOf(countPaintedClasses(*snapshot.tables, values.widthBar, values.drawEdge));
    });
}

} // namespace gridora::shell
