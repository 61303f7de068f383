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
    result.plan = std::move(plan);
    return result;
}

} // namespace gridora
