// The slide view of the left panel: the thumbnail of the last painting, or a slide show
// of the pictures in the library "Artwork.dll" beside the program.
#include "MainForm.h"

#include "PaintingView.h"
#include "SlideLibrary.h"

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
}

} // namespace gridora::shell
