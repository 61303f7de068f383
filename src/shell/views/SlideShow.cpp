#include "views/SlideShow.h"

#include "views/PaintingView.h"
#include "views/SlideLibrary.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace gridora::shell {

namespace {

const QString PausedText = QStringLiteral("Slide show paused — click the picture to go on");

} // namespace

SlideShow::SlideShow(PaintingView* view, std::filesystem::path library, Place place, QStatusBar* status,
                     QObject* parent)
    : QObject(parent), view(view), library(std::move(library)), place(place), status(status),
      SlideTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("SlideShow"));
    // Off until the window's first activation finds the library.
    SlideTimer->setObjectName(QStringLiteral("SlideTimer"));
    SlideTimer->setInterval(10000);
    connect(SlideTimer, &QTimer::timeout, this, &SlideShow::showNext);
    connect(view, &PaintingView::mousePressed, this, &SlideShow::toggle);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    createPausedLabel();
}

bool SlideShow::libraryExists() const
{
    std::error_code error;
    return std::filesystem::exists(library, error);
}

void SlideShow::showNext()
{
    SlideIndex = SlideIndex >= SlideLibrary::PictureCount ? 1 : SlideIndex + 1;
    const QImage picture = SlideLibrary(library).picture(SlideIndex);
    if (!picture.isNull())
        showThumbnail(picture);
}

void SlideShow::toggle()
{
    if (SlideTimer->isActive())
        SlideTimer->stop();
    else
        SlideTimer->start();
    showPaused(!SlideTimer->isActive());
}

void SlideShow::startWhenLibraryExists()
{
    if (libraryExists())
        SlideTimer->start();
    showPaused(false);
}

void SlideShow::showThumbnail(const QImage& picture)
{
    view->setUpdatesEnabled(false);
    view->setPicture(picture);
    if (const auto at = thumbnailGeometry(picture.size(), view->parentWidget()->width(), place.longSide,
                                          place.bandHeight))
        view->setGeometry(*at);
    if (pausedLabel->isVisible())
        placePausedLabel();
    view->setUpdatesEnabled(true);
}

void SlideShow::createPausedLabel()
{
    pausedLabel = new QLabel(QStringLiteral("Paused"), view->viewport());
    pausedLabel->setObjectName(QStringLiteral("SlidePausedLabel"));
    // Tooltip colours: the styles keep their text readable on their ground.
    pausedLabel->setAutoFillBackground(true);
    pausedLabel->setBackgroundRole(QPalette::ToolTipBase);
    pausedLabel->setForegroundRole(QPalette::ToolTipText);
    pausedLabel->setMargin(2);
    // A click on the caption goes on with the show like a click on the picture.
    pausedLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    pausedLabel->hide();
}

// In the bottom-left corner of the picture, or of the view when it shows none.
void SlideShow::placePausedLabel()
{
    pausedLabel->adjustSize();
    const QRect viewArea = view->viewport()->rect();
    const QRect picture = view->pictureRect() & viewArea;
    const QRect corner = picture.height() > pausedLabel->height() ? picture : viewArea;
    pausedLabel->move(corner.left() + 3, corner.bottom() - pausedLabel->height() - 2);
}

// Only a slide show can be paused: without the library the view shows the thumbnail of
// the last painting, and a stopped timer there says nothing.
void SlideShow::showPaused(bool paused)
{
    const bool slideShow = libraryExists();
    if (paused && slideShow) {
        placePausedLabel();
        pausedLabel->show();
        view->setToolTip(PausedText);
        status->showMessage(PausedText);
        return;
    }
    pausedLabel->hide();
    if (status->currentMessage() == PausedText)
        status->clearMessage();
    view->setToolTip(slideShow ? QStringLiteral("Click the picture to pause the slide show") : QString());
}

} // namespace gridora::shell
