/*
 * Draws print pages in millimetre units: paintPrintPage lays the painting's rectangles into the
 * page's painting area under its clip, then draws marks and labels, and printPages sets each
 * printer sheet to millimetres before calling it. Every drawing step is wrapped in save and
 * restore, so the caller's transform, pen and hints come back unchanged.
 */
#include "printing/PagePainter.h"

#include "print/PageRectangles.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

namespace gridora::shell {

void paintPrintPage(QPainter& painter, const PaintingRectangles& painting, const PrintPage& page)
{
    // Nothing is filled for a painting of zero size, which would also divide by zero below, or for
    // an empty clip.
    if (painting.width > 0 && painting.height > 0 && !page.clip.empty()) {
        painter.save();
        // Neighbouring rectangles meet without a smoothed seam.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRect(QRectF(page.clip.x, page.clip.y, page.clip.width, page.clip.height), Qt::IntersectClip);
        // Painting pixels to millimetres: e.g. 1920 px wide on a 192 mm area gives sx = 0.1.
        const double sx = page.painting.width / painting.width, sy = page.painting.height / painting.height;
        painter.translate(page.painting.x, page.painting.y);
        painter.scale(sx, sy);
        forEachRectOnPage(painting, page, [&painter](const PageRect& r) {
            painter.fillRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), QColor::fromRgb(r.colour));
        });
        painter.restore();
    }
    if (!page.marks.empty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        // A quarter-point line, given in millimetres because the painter's units are millimetres.
        painter.setPen(QPen(Qt::black, 0.25 / PointsPerMillimetre));
        for (const MarkLine& m : page.marks)
            painter.drawLine(QPointF(m.x1, m.y1), QPointF(m.x2, m.y2));
        painter.restore();
    }
    for (const PageLabel& label : page.labels) {
        // Text is set in the device's own units, so its point size holds on any device.
        const QPointF at = painter.transform().map(QPointF(label.x, label.y));
        painter.save();
        // The label's point was mapped before this reset, so the text lands where its millimetre
        // position puts it.
        painter.resetTransform();
        QFont font(QStringLiteral("Helvetica"));
        font.setPointSizeF(label.sizePt);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(at, QString::fromStdString(label.text));
        painter.restore();
    }
}

bool printPages(QPrinter& printer, const PaintingRectangles& painting, const std::vector<PrintPage>& pages)
{
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Device pixels per millimetre: e.g. 1200 dpi gives about 47.2.
    const double perMm = printer.resolution() / MillimetresPerInch;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        // Every page after the first starts a new sheet; a failed new page abandons the job with
        // false.
        if (k > 0 && !printer.newPage())
            return false;
        // Resetting first keeps the scale from compounding from one page to the next.
        painter.resetTransform();
        painter.scale(perMm, perMm);
        paintPrintPage(painter, painting, pages[k]);
    }
    return painter.end();
}

} // namespace gridora::shell
