/*
 * Builds a plan in a fixed order: plate layout, bead range (peg boards only), pixel classes, shown
 * colours, parts, then one bead per class. A failing step returns its reason and no plan.
 */
#include "plates/BuildPlan.h"

namespace gridora {

BuildPlanResult makeBuildPlan(const Painting& painting, const ControlValues& values)
{
    BuildPlanResult result;
    PlateLayoutResult layout = plateLayoutFor(values, painting.width, painting.height);
    if (!layout.layout) {
        result.error = std::move(layout.error);
        return result;
    }
    const BeadRange* beads = nullptr;
    // LEGO layouts need no beads, so an unknown beadRange value does not matter for them.
    if (!layout.layout->lego()) {
        beads = findBeadRange(values.beadRange);
        if (!beads) {
            result.error = "unknown bead range \"" + values.beadRange + "\": choose one of " + beadRangeList();
            return result;
        }
    }
    auto plan = std::make_unique<BuildPlan>();
    plan->layout = *layout.layout;
    plan->classes = classifyPixels(painting, values.widthBar, values.drawEdge);
    ShownColours shown = coloursShown(plan->classes, painting.WorkBitmap, values.palette());
    if (!shown.error.empty()) {
        result.error = std::move(shown.error);
        return result;
    }
    plan->colours = shown.colours;
    plan->parts = countParts(plan->classes, plan->layout);
    plan->paintingType = painting.type;
    plan->seed = painting.seed;
    if (beads) {
        plan->beadRange = beads;
        // Class 0 is skipped; each class from 1 on gets the bead nearest to the colour it shows in
        // the picture.
        for (int k = 1; k < PixelClassCount; ++k)
            plan->beads[std::size_t(k)] = beads->match(plan->colours[std::size_t(k)]);
    }
    result.plan = std::move(plan);
    return result;
}

} // namespace gridora
