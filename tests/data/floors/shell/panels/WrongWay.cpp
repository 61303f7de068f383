// A fixture of the floors check: a panel that reaches up into the views, and a header
// named without its folder. The check must name both.
#include "panels/ControlPanel.h"
#include "views/PaintingView.h"
#include "ShapeBar.h"
