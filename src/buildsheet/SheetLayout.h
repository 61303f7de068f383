#pragma once

#include "plates/PlateLayout.h"

#include <QRectF>
#include <QSizeF>

namespace gridora::sheet {

// Every length on a sheet page is in millimetres; the page is A4.
inline constexpr double PageMargin = 10.0;
inline QSizeF a4Size(bool landscape) { return landscape ? QSizeF(297.0, 210.0) : QSizeF(210.0, 297.0); }

// Where the parts of a plate page go. All plate pages of one sheet share it.
struct PlatePageLayout
{
    bool landscape = false;
    bool legendRight = false;  // the legend beside the grid instead of below it
    QRectF header;             // title, position and the map of plates
    QRectF grid;               // the cells: unitWidth x unitHeight squares of `cell` mm
    double cell = 0.0;         // side of one cell
    QRectF legend;

    QSizeF page() const { return a4Size(landscape); }
    // The square of cell (column, row) of the plate, counted from 0 at the top left.
    QRectF cellRect(int column, int row) const
    {
        return {grid.left() + column * cell, grid.top() + row * cell, cell, cell};
    }
};

// Depth of the coordinate rulers along the top and the left of the grid.
inline constexpr double RulerDepth = 6.0;

// The orientation and legend place that give the largest cells for this plate size.
PlatePageLayout platePageLayout(const PlateLayout& plates);

} // namespace gridora::sheet
