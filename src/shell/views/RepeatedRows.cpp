/*
 * Keeps a small process-wide list of row-repeat tables keyed by QImage::cacheKey(), with a mutex
 * around every read and write of the list. noteRepeatedRows replaces any entry for the same key
 * and drops the oldest once six are held. repeatedRows answers only when the table's length
 * matches the picture's height.
 */
#include "views/RepeatedRows.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

namespace gridora::shell {

namespace {

// The result view, the edit view and a spare or two: more pictures are never shown at once.
constexpr std::size_t Remembered = 6;

struct Notes
{
    std::mutex lock;
    std::vector<std::pair<qint64, std::shared_ptr<const RowRepeats>>> entries;  // oldest first
};

Notes& notes()
{
    static Notes all;
    return all;
}

} // namespace

std::shared_ptr<const RowRepeats> repeatedRows(const QImage& picture)
{
    if (picture.isNull())
        return nullptr;
    const qint64 key = picture.cacheKey();
    Notes& all = notes();
    const std::lock_guard guard(all.lock);
    for (const auto& [noted, rows] : all.entries)
        if (noted == key && rows->size() == std::size_t(picture.height()))
            return rows;
    return nullptr;
}

void noteRepeatedRows(const QImage& picture, std::shared_ptr<const RowRepeats> rows)
{
    if (picture.isNull() || !rows || rows->size() != std::size_t(picture.height()))
        return;
    const qint64 key = picture.cacheKey();
    Notes& all = notes();
    const std::lock_guard guard(all.lock);
    std::erase_if(all.entries, [key](const auto& entry) { return entry.first == key; });
    // With six entries held, a seventh key evicts the front one, the oldest noted.
    if (all.entries.size() >= Remembered)
        all.entries.erase(all.entries.begin());
    all.entries.emplace_back(key, std::move(rows));
}

bool sameRows(const QImage& picture, int a, int b)
{
    // Format_RGB32 stores 4 bytes per pixel, so a row of width 300 compares 1200 bytes.
    return std::memcmp(picture.constScanLine(a), picture.constScanLine(b), std::size_t(picture.width()) * 4) == 0;
}

} // namespace gridora::shell
