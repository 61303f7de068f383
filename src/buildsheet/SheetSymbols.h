#pragma once

#include "painting/PaintingModel.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QPainter>
#include <QString>
#include <QVector>

namespace gridora::sheet {

// The colour of a palette entry (0xAARRGGBB) as Qt's colour.
QColor qColour(Colour32 colour);

// Black on light fills, white on dark ones, so a symbol stays visible on its cell.
QColor symbolColour(Colour32 fill);

// Adds the symbol of pixel class `k` (1..6) centred in `cell`, as filled polygons whose
// corners are rounded to whole units: given device coordinates, a page of thousands
// of symbols stays small. Each class has its own shape so a black-and-white print
// still tells them apart: red a disc, blue a square, yellow a triangle, white none,
// black a cross, line a bar. Fill the path with the winding rule.
void addSymbol(QPainterPath& path, int k, const QRectF& cell);

// Fills the symbols of class `k` for every cell in `cells` (millimetres, mapped through
// the painter's transform) in one path.
void fillSymbols(QPainter& painter, int k, const QVector<QRectF>& cells, const QColor& colour);

// "Red areas" ... "Black areas", "Lines".
QString classLabel(int k);

// The colour as "#RRGGBB".
QString hexText(Colour32 colour);

} // namespace gridora::sheet
