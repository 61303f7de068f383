#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "plates/PartsCount.h"
#include "painting/PixelClasses.h"
#include "plates/PlateLayout.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gridora {

// Everything a build sheet, a parts list or a wanted list needs of one baseplate
// painting, taken at one moment; later changes of the painting do not reach it.
struct BuildPlan
{
    PlateLayout layout;
    PixelClassMap classes;  // layout.width() x layout.height()
    Palette colours{};      // the colour each class shows in the picture
    PartsList parts;
    int paintingType = 1;
    std::uint32_t seed = 0;
};

struct BuildPlanResult
{
    std::unique_ptr<BuildPlan> plan;
    std::string error;  // why there is no plan
};

// The plan of `painting` with the plates, pen width and edge switch of `values`. Fails
// with a reason when the size does not come from a baseplate or the picture does not
// match the area table drawn with that pen width.
BuildPlanResult makeBuildPlan(const Painting& painting, const ControlValues& values);

} // namespace gridora
