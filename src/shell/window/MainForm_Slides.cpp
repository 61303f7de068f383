// The slide view of the left panel (the SlideShow): the window's handlers hand on to it.
#include "window/MainForm.h"

#include "views/PaintingView.h"
#include "views/SlideShow.h"

#include <QStatusBar>

namespace gridora::shell {

void TForm1::createSlideShow()
{
    slides = new SlideShow(SlideView, slideLibraryFile(), {ScaledDim(150), ScaledDim(204)}, statusBar(), this);
}

std::filesystem::path TForm1::slideLibraryFile() const
{
    return appFolders.exeDir / "Artwork.dll";
}

void TForm1::ShowThumbnail(PaintingView* view)
{
    ShowThumbnail(view->picture());
}

void TForm1::ShowThumbnail(const QImage& picture)
{
    slides->showThumbnail(picture);
}

void TForm1::ShowNextImage()
{
    slides->showNext();
}

void TForm1::StopStartSlideShow()
{
    slides->toggle();
}

int TForm1::slideIndex() const
{
    return slides->index();
}

} // namespace gridora::shell
