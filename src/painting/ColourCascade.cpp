#include "painting/ColourCascade.h"

namespace gridora {

ShareTargets shareTargets(const PaintingValues& values, int width, int height, TargetProduct product)
{
    const float shares[] = {float(values.redShare), float(values.blueShare), float(values.yellowShare),
                            float(values.whiteShare)};
    const double canvas = double(std::int64_t(width) * height);
    ShareTargets targets{};
    for (int s = Red; s <= White; ++s) {
        const double part = double(shares[s - Red]) / 100;
        targets[std::size_t(s)] = product == TargetProduct::WidthThenHeight ? part * width * height : part * canvas;
    }
    return targets;
}

void ColourCascade(const std::int32_t* sizes, int count, const ShareTargets& targets, std::int32_t* colours)
{
    int state = Red;
    // 64 bits: a running total never wraps, whatever the sizes add up to.
    std::int64_t sum = 0;
    for (int i = 1; i <= count; ++i) {
        // The target is tested before the area is added, and a met target moves on to the
        // next colour at once, within the same area.
        for (int s = Red; s <= White; ++s) {
            if (state != s)
                continue;
            if (targets[std::size_t(s)] > double(sum)) {
                sum += sizes[i];
            } else {
                sum = 0;
                state = s + 1;
            }
        }
        colours[i] = state;
    }
}

} // namespace gridora
