/*
 * Draws one plate's page of the build sheet in millimetres: a header with the plate's number, its
 * cell range and a small map of all plates, then the plate's cells as colour runs, class symbols
 * over them, grid lines and rulers over those, and last a legend of the plate's counts.
 * drawPlatePage fixes that order, so each layer paints over the one before, and brackets all of it
 * in save and restore. The helpers share only the plan, the layout from platePageLayout and the
 * plate rectangle, whose left and top are inclusive and whose right and bottom are exclusive.
 */
#include "buildsheet/SheetPages.h"
#include "buildsheet/SheetParts.h"
#include "buildsheet/SheetSymbols.h"
#include "buildsheet/SheetText.h"

#include <QLineF>
#include <QPainterPath>
#include <QVector>

#include <array>

namespace gridora::sheet {

namespace {

// Shared by the heavy grid lines and the ruler marks, so every labelled count except the plate's
// end falls on a heavy line.
constexpr int RulerStep = 8;

// Fills every cell with its class colour, one rectangle per run of equal cells in a row.
void drawCells(QPainter& p, const BuildPlan& plan, const PlatePageLayout& page, const AreaRect& plate)
{
    // No pen, so neighbouring runs meet without outlines; the grid lines are drawn over them
    // later.
    p.setPen(Qt::NoPen);
    for (int y = plate.top; y < plate.bottom; ++y) {
        const std::uint8_t* row = plan.classes.row(y);
        int start = plate.left;
        // x runs one past the last cell, so x == plate.right flushes the final run. Example:
        // classes 2,2,3,3,3 in a 5-cell row give a rectangle 2 cells wide at x = left+2 and one 3
        // cells wide at x = right.
        for (int x = plate.left + 1; x <= plate.right; ++x) {
            if (x < plate.right && row[x] == row[start])
                continue;
            // Only the run's first cell is looked up; its top left plus the run length times the
            // cell side gives the whole rectangle.
            const QRectF first = page.cellRect(start - plate.left, y - plate.top);
            p.setBrush(qColour(plan.colours[row[start]]));
            p.drawRect(QRectF(first.topLeft(), QSizeF(page.cell * (x - start), page.cell)));
            start = x;
        }
    }
}

// One path per class keeps the page to six fills, whatever the number of cells.
void drawSymbols(QPainter& p, const BuildPlan& plan, const PlatePageLayout& page, const AreaRect& plate)
{
    // Indexed by class value, so every byte of plan.classes in the plate must be below
    // PixelClassCount.
    std::array<QVector<QRectF>, PixelClassCount> cells;
    for (int y = plate.top; y < plate.bottom; ++y) {
        const std::uint8_t* row = plan.classes.row(y);
        for (int x = plate.left; x < plate.right; ++x)
            cells[row[x]].append(page.cellRect(x - plate.left, y - plate.top));
    }
    // Class 0 gets no symbol, and classes absent from this plate are skipped.
    for (int k = 1; k < PixelClassCount; ++k)
        if (!cells[std::size_t(k)].isEmpty())
            fillSymbols(p, k, cells[std::size_t(k)], symbolColour(plan.colours[std::size_t(k)]));
}

// Thin lines between cells, heavier ones every 8 cells, and the plate seam around all.
void drawGridLines(QPainter& p, const PlatePageLayout& page, int columns, int rows)
{
    QVector<QLineF> thin, heavy;
    const QRectF g = page.grid;
    for (int c = 1; c < columns; ++c) {
        const double x = g.left() + c * page.cell;
        (c % RulerStep == 0 ? heavy : thin).append(QLineF(x, g.top(), x, g.bottom()));
    }
    for (int r = 1; r < rows; ++r) {
        const double y = g.top() + r * page.cell;
        (r % RulerStep == 0 ? heavy : thin).append(QLineF(g.left(), y, g.right(), y));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(128, 128, 128), 0.1));
    p.drawLines(thin);
    // A dark line in a white casing shows on light and on dark cells alike.
    p.setPen(QPen(Qt::white, 0.55));
    p.drawLines(heavy);
    p.setPen(QPen(QColor(30, 30, 30), 0.25));
    p.drawLines(heavy);
    p.setPen(QPen(Qt::black, 0.7));
    // The seam rectangle goes last, at the widest pen, over the ends of every inner line.
    p.drawRect(g);
}

// Cell counts at every 8th boundary and at the plate's end: 8, 16, ..., n. A mark
// closer than 3 cells to the end gives way to the end's, so labels never collide.
QVector<int> rulerMarks(int n)
{
    QVector<int> marks;
    // Example: n = 26 gives 8, 16 and 26, since 24 lies only 2 cells from the end; n = 5 gives
    // just 5.
    for (int c = RulerStep; c <= n - 3; c += RulerStep)
        marks.append(c);
    marks.append(n);
    return marks;
}

// Cell counts along the top and the left of the grid, with a tick at each.
void drawRulers(QPainter& p, const PlatePageLayout& page, int columns, int rows)
{
    const QRectF g = page.grid;
    const double labelWidth = 8.0;
    p.setPen(QPen(Qt::black, 0.2));
    // Column labels sit in an 8 mm box centred on the boundary, ending at the top of the 1.5 mm
    // tick.
    for (int c : rulerMarks(columns)) {
        const double x = g.left() + c * page.cell;
        p.drawLine(QLineF(x, g.top() - 1.5, x, g.top()));
        drawText(p, QRectF(x - labelWidth / 2, g.top() - RulerDepth, labelWidth, RulerDepth - 1.5),
                 Qt::AlignHCenter | Qt::AlignBottom, QString::number(c), 6.5);
    }
    for (int r : rulerMarks(rows)) {
        const double y = g.top() + r * page.cell;
        p.drawLine(QLineF(g.left() - 1.5, y, g.left(), y));
        // Row labels end 1.8 mm left of the grid, just past the tick, and are centred in a 4 mm
        // band on the boundary.
        drawText(p, QRectF(g.left() - RulerDepth, y - 2, RulerDepth - 1.8, 4), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(r), 6.5);
    }
}

// The plates as a small grid with this one filled, so a builder sees where it goes.
void drawPlateMap(QPainter& p, const PlateLayout& plates, int index, const QRectF& room)
{
    const double cellW = room.width() / plates.across;
    const double cellH = room.height() / plates.down;
    // Each plate in the map keeps the plate's shape, unitHeight over unitWidth; plateSide is the
    // plate width that fits both the room's width and its height. Example: a 45 × 16 room and 3 ×
    // 2 plates of 32 × 32 give cellW 15, cellH 8, plateSide 8 and a 24 × 16 map.
    const double plateSide = std::min(cellW, cellH * plates.unitHeight / plates.unitWidth);
    const double w = plateSide * plates.across;
    const double h = plateSide * plates.unitHeight / plates.unitWidth * plates.down;
    // Right-aligned in the room and centred vertically.
    const QRectF map(room.right() - w, room.top() + (room.height() - h) / 2, w, h);
    const double pw = w / plates.across, ph = h / plates.down;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    // Plates count in reading order, so the column is index % across and the row index / across.
    p.drawRect(QRectF(map.left() + (index % plates.across) * pw, map.top() + (index / plates.across) * ph, pw, ph));
    QVector<QLineF> seams;
    for (int c = 1; c < plates.across; ++c)
        seams.append(QLineF(map.left() + c * pw, map.top(), map.left() + c * pw, map.bottom()));
    for (int r = 1; r < plates.down; ++r)
        seams.append(QLineF(map.left(), map.top() + r * ph, map.right(), map.top() + r * ph));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(190, 190, 190), 0.05));
    // The seams and outline are drawn after the filled plate so they stay visible across it.
    p.drawLines(seams);
    p.setPen(QPen(Qt::black, 0.3));
    p.drawRect(map);
}

void drawHeader(QPainter& p, const BuildPlan& plan, const PlatePageLayout& page, int index)
{
    const PlateLayout& plates = plan.layout;
    const AreaRect r = plates.plateRect(index);
    const QRectF h = page.header;
    // The map takes at most 45 mm or a third of the header, and the text keeps 4 mm clear of it.
    const double mapWidth = std::min(45.0, h.width() / 3);
    const QRectF textBox(h.left(), h.top(), h.width() - mapWidth - 4, h.height());
    // Shown 1-based, as are the row and column below.
    drawText(p, QRectF(textBox.left(), textBox.top(), textBox.width(), 8), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("Plate %1 of %2").arg(index + 1).arg(plates.plateCount()), 15, true);
    const QString unit = QString::fromUtf8(plates.unitName(true).data(), int(plates.unitName(true).size()));
    // plateRect is 0-based with exclusive right and bottom, so left + 1 to right is the 1-based
    // inclusive range: the second column of 32-wide plates reads 33–64.
    drawText(p, QRectF(textBox.left(), textBox.top() + 8.5, textBox.width(), 9), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("Row %1, column %2 of %3 \u00d7 %4 plates \u2014 %5 %6\u2013%7 across, %8\u2013%9 down")
                     .arg(index / plates.across + 1)
                     .arg(index % plates.across + 1)
                     .arg(plates.across)
                     .arg(plates.down)
                     .arg(unit)
                     .arg(r.left + 1)
                     .arg(r.right)
                     .arg(r.top + 1)
                     .arg(r.bottom),
             8.5);
    drawPlateMap(p, plates, index, QRectF(h.right() - mapWidth, h.top(), mapWidth, h.height() - 2));
}

void drawLegend(QPainter& p, const BuildPlan& plan, const PlatePageLayout& page, int index)
{
    const ClassCounts& counts = plan.parts.perPlate[std::size_t(index)];
    const QString unit = QString::fromUtf8(plan.layout.unitName(true).data(), int(plan.layout.unitName(true).size()));
    const QRectF box = page.legend;
    drawText(p, QRectF(box.left(), box.top(), box.width(), 5), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("This plate: %1 %2").arg(totalOf(counts)).arg(unit), 9, true);
    const double rowHeight = 7.0, swatch = 5.0;
    // Beside the grid the legend is one narrow column; below it, three columns across the page.
    const int columns = page.legendRight ? 1 : 3;
    const double columnWidth = box.width() / columns;
    int slot = 0;
    // Only classes present on the plate take a slot, so entries pack without gaps: with three
    // columns the fourth present class goes to column 0 of the second row, 13 mm below the box
    // top.
    for (int k = 1; k < PixelClassCount; ++k) {
        if (counts[std::size_t(k)] == 0)
            continue;
        const double x = box.left() + (slot % columns) * columnWidth;
        const double y = box.top() + 6 + (slot / columns) * rowHeight;
        const QRectF sw(x, y, swatch, swatch);
        p.setPen(QPen(Qt::black, 0.2));
        p.setBrush(qColour(plan.colours[std::size_t(k)]));
        p.drawRect(sw);
        // The swatch repeats the grid's fill and symbol so a cell can be matched to its entry.
        fillSymbols(p, k, {sw}, symbolColour(plan.colours[std::size_t(k)]));
        // The text box starts 0.5 mm above the swatch and is 1 mm taller, so its vertical centre
        // matches the swatch's.
        drawText(p, QRectF(x + swatch + 1.5, y - 0.5, columnWidth - swatch - 2, swatch + 1),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 legendText(plan, k, counts[std::size_t(k)]), 8);
        ++slot;
    }
}

} // namespace

void drawPlatePage(QPainter& painter, const BuildPlan& plan, const PlatePageLayout& page, int index)
{
    painter.save();
    useMillimetres(painter);
    const AreaRect plate = plan.layout.plateRect(index);
    drawHeader(painter, plan, page, index);
    drawCells(painter, plan, page, plate);
    drawSymbols(painter, plan, page, plate);
    drawGridLines(painter, page, plan.layout.unitWidth, plan.layout.unitHeight);
    drawRulers(painter, page, plan.layout.unitWidth, plan.layout.unitHeight);
    drawLegend(painter, plan, page, index);
    painter.restore();
}

} // namespace gridora::sheet
