// The slide view of the left panel: the thumbnail of the last painting, or a slide show
// of the pictures in the library "Artwork.dll" beside the program.
#include "window/MainForm.h"

#include "views/PaintingView.h"
#include "views/SlideLibrary.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace gridora::shell {

std::filesystem::path TForm1::slideLibraryFile() const
{
    return appFolders.exeDir / "Artwork.dll";
}

void TForm1::ShowThumbnail(PaintingView* view)
{
    ShowThumbnail(view->picture());
}

// 150 scaled pixels along the picture's longer side, centred in the panel's width and
// in its top 204 scaled pixels. An empty picture leaves size and place as they are.
void TForm1::ShowThumbnail(const QImage& picture)
{
    SlideView->setUpdatesEnabled(false);
    SlideView->setPicture(picture);
    if (const auto place = thumbnailGeometry(picture.size(), Panel1->width(), ScaledDim(150), ScaledDim(204)))
        SlideView->setGeometry(*place);
    if (SlidePausedLabel->isVisible())
        placeSlidePausedLabel();
    SlideView->setUpdatesEnabled(true);
}

// The next picture of the library, 28 followed by 1. A missing library or picture shows
// nothing new and says nothing.
void TForm1::ShowNextImage()
{
    SlideIndex = SlideIndex >= SlideLibrary::PictureCount ? 1 : SlideIndex + 1;
    const QImage picture = SlideLibrary(slideLibraryFile()).picture(SlideIndex);
    if (!picture.isNull())
        ShowThumbnail(picture);
}

void TForm1::StopStartSlideShow()
{
    if (SlideTimer->isActive())
        SlideTimer->stop();
    else
        SlideTimer->start();
    showSlideShowPaused(!SlideTimer->isActive());
}

void TForm1::createSlidePausedLabel()
{
    SlidePausedLabel = new QLabel(QStringLiteral("Paused"), SlideView->viewport());
    SlidePausedLabel->setObjectName(QStringLiteral("SlidePausedLabel"));
    // Tooltip colours: the styles keep their text readable on their ground.
    SlidePausedLabel->setAutoFillBackground(true);
    SlidePausedLabel->setBackgroundRole(QPalette::ToolTipBase);
    SlidePausedLabel->setForegroundRole(QPalette::ToolTipText);
    SlidePausedLabel->setMargin(2);
    // A click on the caption goes on with the show like a click on the picture.
    SlidePausedLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    SlidePausedLabel->hide();
}

// In the bottom-left corner of the picture, or of the view when it shows none.
void TForm1::placeSlidePausedLabel()
{
    SlidePausedLabel->adjustSize();
    const QRect viewArea = SlideView->viewport()->rect();
    const QRect picture = SlideView->pictureRect() & viewArea;
    const QRect corner = picture.height() > SlidePausedLabel->height() ? picture : viewArea;
    SlidePausedLabel->move(corner.left() + 3, corner.bottom() - SlidePausedLabel->height() - 2);
}

// Only a slide show can be paused: without the library the view shows the thumbnail of
// the last painting, and a stopped timer there says nothing.
void TForm1::showSlideShowPaused(bool paused)
{
    std::error_code error;
    const bool slideShow = std::filesystem::exists(slideLibraryFile(), error);
    const QString pausedText = QStringLiteral("Slide show paused — click the picture to go on");
    if (paused && slideShow) {
        placeSlidePausedLabel();
        SlidePausedLabel->show();
        SlideView->setToolTip(pausedText);
        statusBar()->showMessage(pausedText);
        return;
    }
    SlidePausedLabel->hide();
    if (statusBar()->currentMessage() == pausedText)
        statusBar()->clearMessage();
    SlideView->setToolTip(slideShow ? QStringLiteral("Click the picture to pause the slide show") : QString());
}

} // namespace gridora::shell
