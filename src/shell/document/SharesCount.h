#pragma once

#include "jobs/BackgroundJob.h"

#include "painting/ShareCount.h"
#include "session/PaintingDocument.h"

#include <QObject>
#include <QString>

#include <memory>

namespace gridora::shell {

// The shares each colour and the lines really cover in the painting of a document,
// counted at the painting's own size with the pen width and edge switch it was drawn
// with. A small table is counted at once; a large one beside the window, where the
// latest request wins: a recount asked for while one runs replaces it once it ends.
class SharesCount : public QObject
{
    Q_OBJECT
public:
    // `document` outlives the count (both belong to the window).
    explicit SharesCount(const PaintingDocument& document, QObject* parent = nullptr);

    // Counts the painting on screen now (announced at once or when the count ends);
    // without a painting, announces cleared().
    void recount();

signals:
    void counted(const gridora::ClassShares& shares);
    void cleared();
    void failed(const QString& reason);

private:
    const PaintingDocument& document;
    std::unique_ptr<BackgroundJob<ClassShares>> job;
};

} // namespace gridora::shell
