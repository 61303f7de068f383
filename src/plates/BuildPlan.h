#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/PixelClasses.h"
#include "plates/BeadColours.h"
#include "plates/PartsCount.h"
#include "plates/PlateLayout.h"

#include <array>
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
    // Peg boards only: the bead range and the bead chosen for each class 1..6 (index
    // into beadRange->colours). nullptr for LEGO plates.
    const BeadRange* beadRange = nullptr;
    std::array<ColourMatch, PixelClassCount> beads{};

    // The bead of class k (1..6); only with a bead range.
    const BeadColour& bead(int k) const { return beadRange->colour(beads[std::size_t(k)]); }
};

struct BuildPlanResult
{
    std::unique_ptr<BuildPlan> plan;
    std::string error;  // why there is no plan
};

// The plan of `painting` with the plates, pen width and edge switch of `values`, and for
// peg boards the beads of the range `values.beadRange`. Fails with a reason when the size
// does not come from a baseplate, the picture does not match the area table drawn with
// that pen width, or the bead range is unknown.
BuildPlanResult makeBuildPlan(const Painting& painting, const ControlValues& values);

} // namespace gridora
