// The painting views on a 4800 x 4800 painting: the transfer of the working bitmap into
// a view and the reduction of the fitted view and the thumbnail by area averaging,
// against the floor of one plain copy of that bitmap; a new painting reaching all three
// views; an edit shown in the edit view by its dirty blocks against the same edit shown
// by a full transfer.
#include "../BenchSupport.h"

#include "views/PaintingView.h"
#include "views/ViewImages.h"

#include "editor/EditHistory.h"
#include "editor/EditTools.h"
#include "painting/TypeOne.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QThread>
#include <QWindow>

#include <memory>
#include <random>

namespace {

using namespace gridora;
using gridora::shell::PaintingView;

constexpr int Side = 4800;

// Shows `widget` and waits until its window can be painted, so repaint() draws.
void showExposed(QWidget& widget)
{
    widget.show();
    for (int i = 0; i < 100 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

struct Fixture
{
    ControlValues values = bench::deepValues(Side, false);
    Painting painting;
    EditHistory history;
    PaintingView view;  // the edit view, at a usual window size
    int medianSlot = 0;

    Fixture()
    {
        RandomGenerator random;
        random.setState(7);
        MakeGridora(painting, values, random);
        medianSlot = painting.AreaCount / 2;
        view.resize(800, 600);
        showExposed(view);
        Bitmap32ToImageEn(painting.WorkBitmap, view);
        view.viewport()->repaint();
    }
};

Fixture& fixture()
{
    static const std::unique_ptr<Fixture> f = std::make_unique<Fixture>();
    return *f;
}

// One copy of the bitmap into another of the same size: the floor of a transfer.
void ViewCopyFloor(benchmark::State& state)
{
    const Bitmap32& from = fixture().painting.WorkBitmap;
    Bitmap32 to(from.width(), from.height());
    for (auto _ : state) {
        std::copy(from.pixels().begin(), from.pixels().end(), to.row(0));
        benchmark::DoNotOptimize(to.row(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(from.pixels().size()) * 4);
}

// The transfer into a view that holds the last picture of this size alone.
void ViewTransfer(benchmark::State& state)
{
    Fixture& f = fixture();
    PaintingView view;
    for (auto _ : state)
        shell::Bitmap32ToImageEn(f.painting.WorkBitmap, view);
    state.SetBytesProcessed(state.iterations() * std::int64_t(f.painting.WorkBitmap.pixels().size()) * 4);
}

// The transfer while the old picture is still shown elsewhere (the thumbnail holds it):
// the view takes a spare buffer instead of writing in place.
void ViewTransferWhileShown(benchmark::State& state)
{
    Fixture& f = fixture();
    PaintingView view;
    QImage thumbnail;
    for (auto _ : state) {
        shell::Bitmap32ToImageEn(f.painting.WorkBitmap, view);
        state.PauseTiming();
        thumbnail = view.picture();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(f.painting.WorkBitmap.pixels().size()) * 4);
}

// A picture of 4800 x 4800 pixels: the painting, or noise in which no two neighbours
// agree (the worst case for the averaging, which takes runs of equal pixels at once).
const QImage& benchPicture(bool noise)
{
    static const QImage painting = [] {
        PaintingView view;
        shell::Bitmap32ToImageEn(fixture().painting.WorkBitmap, view);
        return view.picture();
    }();
    static const QImage scattered = [] {
        QImage image(Side, Side, QImage::Format_RGB32);
        std::mt19937 random(7);
        for (int y = 0; y < Side; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < Side; ++x)
                row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
        return image;
    }();
    return noise ? scattered : painting;
}

// The whole picture reduced by area averaging, as a view fitted to a window shows it
// (600 x 600 pixels in a view of 800 x 600) or as the thumbnail does (150 x 150).
// Arg 0: the shown side; arg 1: 1 for the noise picture.
void ViewReduction(benchmark::State& state)
{
    const QImage& picture = benchPicture(state.range(1) != 0);
    const QSize shown(int(state.range(0)), int(state.range(0)));
    QImage target(shown, QImage::Format_RGB32);
    for (auto _ : state) {
        shell::renderAveragedInto(picture, shown, QRect(QPoint(0, 0), shown), target, {0, 0});
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(picture.sizeInBytes()));
}

// A new painting reaching the views as the window shows it: the result view takes the
// bitmap and is repainted fitted, the edit view (on a hidden tab) and the thumbnail
// take the same picture, and the thumbnail is repainted.
void ViewNewPainting(benchmark::State& state)
{
    Fixture& f = fixture();
    PaintingView result, post, slide;
    result.resize(800, 600);
    showExposed(result);
    slide.resize(150, 150);
    slide.setEnlargeSmallPictures(false);
    slide.setScaling(PaintingView::Scaling::Smooth);
    showExposed(slide);
    for (auto _ : state) {
        shell::Bitmap32ToImageEn(f.painting.WorkBitmap, result);
        post.copyPictureFrom(result);
        slide.setPicture(result.picture());
        result.viewport()->repaint();
        slide.viewport()->repaint();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(f.painting.WorkBitmap.pixels().size()) * 4);
}

// Recolouring the median area, shown by its dirty blocks and repainted.
void ViewEditShowBlocks(benchmark::State& state)
{
    Fixture& f = fixture();
    const AreaRect area = f.painting.AreaTable[std::size_t(f.medianSlot)];
    int colour = Red;
    for (auto _ : state) {
        const EditResult r = Recolor(f.painting, f.values, (area.left + area.right) / 2, (area.top + area.bottom) / 2,
                                     colour, f.history);
        if (!r.changed) {
            state.SkipWithError("the press hit no area");
            break;
        }
        f.view.takeBitmapBlocks(f.painting.WorkBitmap, r.dirty);
        f.view.viewport()->repaint();
        colour = colour % Black + 1;
    }
    f.history.clear();
}

// The same edit shown by a full transfer and repaint.
void ViewEditShowAll(benchmark::State& state)
{
    Fixture& f = fixture();
    const AreaRect area = f.painting.AreaTable[std::size_t(f.medianSlot)];
    int colour = Red;
    for (auto _ : state) {
        Recolor(f.painting, f.values, (area.left + area.right) / 2, (area.top + area.bottom) / 2, colour, f.history);
        shell::Bitmap32ToImageEn(f.painting.WorkBitmap, f.view);
        f.view.viewport()->repaint();
        colour = colour % Black + 1;
    }
    f.history.clear();
}

BENCHMARK(ViewCopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewTransfer)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewTransferWhileShown)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewReduction)->ArgNames({"side", "noise"})->Args({600, 0})->Args({150, 0})->Args({600, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(ViewNewPainting)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewEditShowBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(ViewEditShowAll)->Unit(benchmark::kMillisecond);

} // namespace
