// The commands of the hidden tab: the Truchet-line painting and the Triangles command.
#include "window/MainForm.h"

namespace gridora::shell {

void TForm1::CreateTruchetLines()
{
    document.createTruchet(readControls());
}

// Triangles paintings are not made: the command has no effect.
void TForm1::CreateTriangles()
{
    document.createTriangles(readControls());
}

} // namespace gridora::shell
