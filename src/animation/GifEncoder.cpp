#include "animation/FrameEncoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace gridora {

namespace {

// Nothing is written once the file is let go (a GIF closed after a failure).
int toFile(GifFileType* gif, const GifByteType* data, int size)
{
    auto* file = static_cast<AtomicFile*>(gif->UserData);
    return file && file->write(data, std::size_t(size)) ? size : 0;
}

// A GIF through giflib: each frame is its rectangle with a colour map of its own, shown
// for its time in hundredths of a second and left in place for the next.
class GifEncoder final : public FrameEncoder
{
public:
    // A GIF left unfinished (a failure, a cancel) is closed without writing its end.
    ~GifEncoder() override
    {
        if (gif) {
            gif->UserData = nullptr;
            EGifCloseFile(gif, nullptr);
        }
    }

    bool begin(AtomicFile& file, int width, int height, int, bool loop) override
    {
        int error = 0;
        gif = EGifOpen(&file, toFile, &error);
        if (!gif)
            return failed(file, error);
        EGifSetGifVersion(gif, true);
        if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_ERROR)
            return failed(file, gif->Error);
        if (loop) {
            // The application extension that makes players repeat: 0 repeats forever.
            static const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
            static const GifByteType forever[] = {1, 0, 0};
            if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
                EGifPutExtensionBlock(gif, sizeof name, name) == GIF_ERROR ||
                EGifPutExtensionBlock(gif, sizeof forever, forever) == GIF_ERROR ||
                EGifPutExtensionTrailer(gif) == GIF_ERROR)
                return failed(file, gif->Error);
        }
        return true;
    }

    bool frame(AtomicFile& file, const FrameRect& rect, const PictureRows& pixels, const ScheduledFrame& time) override
    {
        // The frame as colour indices, one row per run of equal rows.
        std::vector<Colour32> colours;
        struct IndexRun
        {
            int count;
            std::vector<GifByteType> indices;
        };
        std::vector<IndexRun> runs;
        const int w = rect.width();
        const bool few = pixels.bands(RowOrder::TopDown, [&](std::span<const RowRun> band) {
            for (const RowRun& run : band) {
                IndexRun row{run.count, std::vector<GifByteType>(std::size_t(w))};
                for (int x = 0; x < w; ++x) {
                    const Colour32 c = run.pixels[x];
                    auto at = std::find(colours.begin(), colours.end(), c);
                    if (at == colours.end()) {
                        if (colours.size() == 256)
                            return false;
                        at = colours.insert(colours.end(), c);
                    }
                    row.indices[std::size_t(x)] = GifByteType(at - colours.begin());
                }
                runs.push_back(std::move(row));
            }
            return true;
        });
        if (!few) {
            file.fail("a GIF frame holds at most 256 colours, and this animation's frame has more");
            return false;
        }
        // A colour map holds a power of two colours, two at least.
        int mapSize = 2;
        while (mapSize < int(colours.size()))
            mapSize *= 2;
        std::vector<GifColorType> entries(std::size_t(mapSize), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); ++i)
            entries[i] = {GifByteType(colours[i] >> 16), GifByteType(colours[i] >> 8), GifByteType(colours[i])};
        ColorMapObject* map = GifMakeMapObject(mapSize, entries.data());
        if (!map) {
            file.fail("not enough memory for a GIF colour map");
            return false;
        }

        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = frameDuration(time, 100);
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_ERROR &&
                  EGifPutImageDesc(gif, rect.left, rect.top, rect.width(), rect.height(), false, map) != GIF_ERROR;
        for (IndexRun& run : runs)
            for (int k = 0; ok && k < run.count; ++k)
                ok = EGifPutLine(gif, run.indices.data(), w) != GIF_ERROR;
        GifFreeMapObject(map);
        return ok || failed(file, gif->Error);
    }

    bool finish(AtomicFile& file) override
    {
        int error = 0;
        const int closed = EGifCloseFile(gif, &error);
        gif = nullptr;
        return closed != GIF_ERROR || failed(file, error);
    }

private:
    bool failed(AtomicFile& file, int error)
    {
        const char* text = GifErrorString(error);
        file.fail(std::string("the GIF could not be written: ") + (text ? text : "unknown error"));
        return false;
    }

    GifFileType* gif = nullptr;
};

} // namespace

std::unique_ptr<FrameEncoder> makeGifEncoder()
{
    return std::make_unique<GifEncoder>();
}

} // namespace gridora
