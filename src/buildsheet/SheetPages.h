#pragma once

#include "plates/BuildPlan.h"
#include "buildsheet/SheetLayout.h"

#include <QImage>
#include <QPainter>

namespace gridora::sheet {

// The cover page lies the way the painting does.
inline bool coverLandscape(const BuildPlan& plan) { return plan.layout.width() > plan.layout.height(); }

// Draws the cover: title, size in plates and in studs or pegs, physical size, the
// painting with its plate seams and plate numbers, and the parts list. The painter's
// device is one page of a4Size(coverLandscape(plan)); its resolution sets the scale.
void drawCoverPage(QPainter& painter, const BuildPlan& plan);

// Draws the page of plate `index` (0-based, reading order) with layout `page`: a cell
// per stud or peg filled with its colour and marked with its class symbol, plate seams,
// rulers every 8 cells, a map of where the plate lies and the legend with its counts.
void drawPlatePage(QPainter& painter, const BuildPlan& plan, const PlatePageLayout& page, int index);

// The painting as the plan sees it: each pixel in the colour of its class.
QImage planImage(const BuildPlan& plan);

} // namespace gridora::sheet
