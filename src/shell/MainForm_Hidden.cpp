// The commands of the hidden tab: the Truchet-line painting and the Triangles command.
#include "MainForm.h"

#include "PaintingView.h"

#include "painting/Truchet.h"

namespace gridora::shell {

void TForm1::CreateTruchetLines()
{
    history.clear();  // the Truchet painting empties the area table
    MakeTruchetGridora(*paintingModel, readControls(), generator);
    showPainting();
}

// Triangles paintings are not made: the command has no effect.
void TForm1::CreateTriangles()
{
    MakeTriangleGridora(*paintingModel, readControls(), generator);
}

} // namespace gridora::shell
