#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace gridora::shell {

// For each row of a picture, whether it repeats the row above (row 0 never does). A
// painting of a few hundred areas has only a few hundred rows that differ from the one
// above, so a reduction that knows them reads little more than those rows.
using RowRepeats = std::vector<std::uint8_t>;

// The repeats noted for `picture` as it is now, or null. A write into a picture changes
// its cache key, so what was noted before no longer answers for it.
std::shared_ptr<const RowRepeats> repeatedRows(const QImage& picture);

// Notes `rows` for `picture` as it is now. Only the few last pictures are remembered.
void noteRepeatedRows(const QImage& picture, std::shared_ptr<const RowRepeats> rows);

// Whether rows `a` and `b` of the Format_RGB32 `picture` hold the same pixels.
bool sameRows(const QImage& picture, int a, int b);

} // namespace gridora::shell
