#pragma once

#include <QImage>
#include <QObject>

#include <filesystem>

class QLabel;
class QStatusBar;
class QTimer;

namespace gridora::shell {

class PaintingView;

// The slide view of the left panel: the thumbnail of the last painting, or a slide show
// of the pictures in the library "Artwork.dll" beside the program, one every 10 seconds
// while the timer runs. A click on the view stops or restarts the show; a paused show
// says so on the picture, in its tooltip and in the status bar.
class SlideShow : public QObject
{
    Q_OBJECT
public:
    // Where the thumbnail goes: `longSide` pixels along the picture's longer side,
    // centred in the width of the view's parent and in its top `bandHeight` pixels.
    struct Place
    {
        int longSide;
        int bandHeight;
    };

    SlideShow(PaintingView* view, std::filesystem::path library, Place place, QStatusBar* status, QObject* parent);

    // Number 1..28 of the picture shown last; the next picture is the one after it.
    int index() const { return SlideIndex; }
    void setIndex(int index) { SlideIndex = index; }
    bool libraryExists() const;

    // The next picture of the library, 28 followed by 1. A missing library or picture
    // shows nothing new and says nothing.
    void showNext();
    // Stops a running show, starts a stopped one.
    void toggle();
    // Starts the timer when the library exists (the window's first activation).
    void startWhenLibraryExists();
    // Shows `picture` sized and placed as a thumbnail. An empty picture leaves size and
    // place as they are.
    void showThumbnail(const QImage& picture);

    QTimer* timer() const { return SlideTimer; }

private:
    void createPausedLabel();
    void showPaused(bool paused);
    void placePausedLabel();

    PaintingView* view;
    std::filesystem::path library;
    Place place;
    QStatusBar* status;
    QTimer* SlideTimer;
    QLabel* pausedLabel = nullptr;  // over the view while a click has paused the show
    int SlideIndex = 0;
};

} // namespace gridora::shell
