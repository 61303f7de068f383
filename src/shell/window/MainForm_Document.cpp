// What each change of the painting document refreshes. The window subscribes once to
// what the document announces, so no command picks by hand what to show: every replaced
// painting refreshes the same things, and so does every edit.
#include "window/MainForm.h"

#include "document/PaintingKeeper.h"

#include "views/PaintingView.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

namespace gridora::shell {

void TForm1::subscribeToDocument()
{
    const ObservedDocument* observed = &document;
    connect(observed, &ObservedDocument::paintingValuesTaken, this, &TForm1::takePaintingValues);

    // A replaced painting: the views first, since the thumbnail is taken from the result
    // view, and the result view painted at once last, once its labels are set.
    connect(observed, &ObservedDocument::paintingReplaced, this, &TForm1::showReplacedPainting);
    // A painting shown or an edit made is the next action's result: a message about an
    // earlier action is done.
    connect(observed, &ObservedDocument::paintingReplaced, statusBar(), &QStatusBar::clearMessage);
    connect(observed, &ObservedDocument::paintingReplaced, this, [this] {
        // The slide show, where its library is there, has the thumbnail's place.
        std::error_code error;
        if (!std::filesystem::exists(slideLibraryFile(), error))
            ShowThumbnail(ResultView);
    });
    connect(observed, &ObservedDocument::paintingReplaced, this, &TForm1::showSizeLabel);
    connect(observed, &ObservedDocument::paintingReplaced, this, &TForm1::showPaintingSize);
    connect(observed, &ObservedDocument::paintingReplaced, this, &TForm1::showSeed);
    connect(observed, &ObservedDocument::paintingReplaced, this, &TForm1::showAchievedShares);
    // The actions' enabling, and with it the plate seams of the painting's own plates.
    connect(observed, &ObservedDocument::paintingReplaced, this, &TForm1::updateActions);
    connect(observed, &ObservedDocument::paintingReplaced, keeping.get(), &PaintingKeeper::scheduleSave);
    connect(observed, &ObservedDocument::paintingReplaced, this, [this] { ResultView->repaint(); });

    connect(observed, &ObservedDocument::edited, statusBar(), &QStatusBar::clearMessage);
    connect(observed, &ObservedDocument::edited, this, &TForm1::showEditedBlocks);
    connect(observed, &ObservedDocument::edited, this, &TForm1::showAchievedShares);
    connect(observed, &ObservedDocument::edited, keeping.get(), &PaintingKeeper::scheduleSave);
    connect(observed, &ObservedDocument::historyChanged, this, &TForm1::updateActions);

    connect(observed, &ObservedDocument::recentChanged, this, &TForm1::recentListChanged);
    connect(observed, &ObservedDocument::recentKeepFailed, this, [this](const QString& reason) {
        statusBar()->showMessage(QStringLiteral("Recent paintings: %1").arg(reason), 10000);
    });
}

// The result view takes the painting, the edit view shares it, and the result tab comes
// to the front.
void TForm1::showReplacedPainting()
{
    Bitmap32ToImageEn(document.painting().WorkBitmap, *ResultView);
    PostView->copyPictureFrom(*ResultView);
    PageControl1->setCurrentWidget(TabResult);
}

// The edit view takes only the blocks of WorkBitmap the edit changed.
void TForm1::showEditedBlocks(const EditResult& result)
{
    if (!result.dirty.empty())
        PostView->takeBitmapBlocks(document.painting().WorkBitmap, result.dirty);
}

// The status bar's size of the painting on screen.
void TForm1::showPaintingSize()
{
    PaintingSizeLabel->setText(
        QStringLiteral("%1 × %2 pixels").arg(document.painting().width).arg(document.painting().height));
}

} // namespace gridora::shell
