#include "painting/Bitmap32.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace gridora {

namespace {

using Pixels = std::vector<Colour32>;

// Pixel buffers of released large bitmaps and pictures, kept for the next one of the same size:
// fresh memory costs more than painting into it, and a new painting usually has the
// size of the last one. The last holder of a buffer may release it on any thread.
struct SparePixels
{
    std::mutex lock;
    std::vector<Pixels*> spares;
};

// Below this a fresh buffer is cheap enough.
constexpr std::size_t PooledMinimum = (std::size_t(4) << 20) / sizeof(Colour32);
// Two spares cover a new painting while the last one is still shown.
constexpr std::size_t SpareLimit = 2;

// Never destroyed: a bitmap may outlive every other static object.
SparePixels& sparePixels()
{
    static auto* pool = new SparePixels;
    return *pool;
}

// A fresh large buffer, asked to sit on large pages where the system offers them on
// request: first touching fresh memory page by page costs far more than painting it.
Pixels* freshPixels(std::size_t count)
{
    auto* pixels = new Pixels();
    pixels->reserve(count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (count >= PooledMinimum) {
        const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        const auto begin = (std::uintptr_t(pixels->data()) + page - 1) / page * page;
        const auto end = (std::uintptr_t(pixels->data() + count)) / page * page;
        if (page > 0 && end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint: failure is harmless
    }
#endif
    pixels->resize(count);
    return pixels;
}

void releasePixels(Pixels* pixels)
{
    if (pixels->size() < PooledMinimum) {
        delete pixels;
        return;
    }
    SparePixels& pool = sparePixels();
    Pixels* dropped = nullptr;
    {
        const std::lock_guard guard(pool.lock);
        pool.spares.push_back(pixels);
        if (pool.spares.size() > SpareLimit) {
            dropped = pool.spares.front();
            pool.spares.erase(pool.spares.begin());
        }
    }
    delete dropped;
}

} // namespace

std::shared_ptr<Pixels> newPixelBuffer(std::size_t count)
{
    if (count >= PooledMinimum) {
        SparePixels& pool = sparePixels();
        const std::lock_guard guard(pool.lock);
        // The same size first; else one at most twice as large, whose memory has been
        // touched already as far as the new size needs.
        auto found =
            std::find_if(pool.spares.begin(), pool.spares.end(), [count](const Pixels* p) { return p->size() == count; });
        if (found == pool.spares.end())
            found = std::find_if(pool.spares.begin(), pool.spares.end(), [count](const Pixels* p) {
                return p->size() >= count && p->size() / 2 <= count;
            });
        if (found != pool.spares.end()) {
            Pixels* spare = *found;
            pool.spares.erase(found);
            spare->resize(count);
            return std::shared_ptr<Pixels>(spare, releasePixels);
        }
    }
    return std::shared_ptr<Pixels>(freshPixels(count), releasePixels);
}

Bitmap32::Bitmap32(int width, int height, Colour32 fill)
{
    resize(width, height);
    clear(fill);
}

namespace {

// Whether no other bitmap (a copy a worker thread read from, say) shares these pixels.
// use_count() is a relaxed read; the acquire fence orders the other holder's last reads
// before the writes that follow, so pixels a worker has just let go are not drawn into
// under it.
bool soleOwner(const std::shared_ptr<std::vector<Colour32>>& pixels)
{
    if (pixels.use_count() != 1)
        return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

} // namespace

const std::vector<Colour32>& Bitmap32::noPixels()
{
    static const Pixels none;
    return none;
}

std::vector<Colour32>& Bitmap32::own()
{
    if (!data)
        data = newPixelBuffer(0);
    else if (!soleOwner(data)) {
        std::shared_ptr<Pixels> copy = newPixelBuffer(data->size());
        std::copy(data->begin(), data->end(), copy->begin());
        data = std::move(copy);
    }
    return *data;
}

void Bitmap32::resize(int width, int height)
{
    w = std::max(width, 0);
    h = std::max(height, 0);
    if (w == 0 || h == 0)
        w = h = 0;
    const std::size_t count = std::size_t(w) * std::size_t(h);
    // The contents are undefined afterwards, so pixels another holder still has are not
    // copied, nor are old pixels carried into a larger buffer.
    if (data && soleOwner(data) && count <= data->capacity())
        data->resize(count);
    else
        data = newPixelBuffer(count);
}

void Bitmap32::clear(Colour32 c)
{
    if (data && !soleOwner(data))
        data = newPixelBuffer(data->size());  // every pixel is written: nothing to copy
    Pixels& pixels = own();
    std::fill(pixels.begin(), pixels.end(), c);
}

void Bitmap32::fillRect(int left, int top, int right, int bottom, Colour32 c)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, w);
    bottom = std::min(bottom, h);
    if (right <= left || bottom <= top)
        return;
    Colour32* const first = own().data() + std::size_t(top) * std::size_t(w);  // made our own once, not per row
    for (int y = top; y < bottom; ++y) {
        Colour32* const r = first + std::size_t(y - top) * std::size_t(w);
        std::fill(r + left, r + right, c);
    }
}

void Bitmap32::setPenColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    pen = OpaqueAlpha | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
}

void Bitmap32::outline(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    line(x1, y1, x2, y1, pen);
    line(x1, y2 - 1, x2, y2 - 1, pen);
    line(x1, y1, x1, y2, pen);
    line(x2 - 1, y1, x2 - 1, y2, pen);
}

void Bitmap32::line(int x1, int y1, int x2, int y2, Colour32 c)
{
    if (y1 == y2)
        fillRect(x1, y1, x2, y1 + 1, c);
    else if (x1 == x2)
        fillRect(x1, y1, x1 + 1, y2, c);
}

} // namespace gridora
