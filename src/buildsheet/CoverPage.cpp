/*
 * Draws the cover page in millimetres: a title, a subtitle and lines of facts, any bead-range
 * lines, then the painting with plate seams and numbers beside a parts list. In landscape the
 * parts list sits to the right of the painting; in portrait it sits below it. planImage turns the
 * plan's class grid into an image through its colour table, and the drawing helpers draw into the
 * rooms the cover page gives them.
 */
#include "buildsheet/SheetPages.h"
#include "buildsheet/SheetParts.h"
#include "buildsheet/SheetSymbols.h"
#include "buildsheet/SheetText.h"

#include <QLocale>
#include <QPainterPath>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace gridora::sheet {

// Each pixel takes the colour of its class index, made opaque by setting the alpha byte; every
// class index must lie within plan.colours.
QImage planImage(const BuildPlan& plan)
{
    QImage image(plan.classes.width, plan.classes.height, QImage::Format_RGB32);
    for (int y = 0; y < plan.classes.height; ++y) {
        const std::uint8_t* classes = plan.classes.row(y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < plan.classes.width; ++x)
            line[x] = plan.colours[classes[x]] | 0xFF000000u;
    }
    return image;
}

namespace {

// The length is passed explicitly, so the view needs no terminator.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), int(s.size())); }

// The C locale groups thousands with commas, which are then replaced by thin spaces, e.g. 1234567
// becomes "1 234 567" with thin spaces.
QString grouped(std::int64_t n) { return QLocale::c().toString(qlonglong(n)).replace(',', QChar(0x2009)); }

// The painting fitted into `room`, with the plate seams over it and each plate's number.
void drawPainting(QPainter& p, const BuildPlan& plan, const QRectF& room)
{
    const PlateLayout& plates = plan.layout;
    // One scale fits both dimensions; the picture is centred horizontally and aligned to the top
    // of the room.
    const double scale = std::min(room.width() / plates.width(), room.height() / plates.height());
    const QRectF target(room.left() + (room.width() - plates.width() * scale) / 2, room.top(),
                        plates.width() * scale, plates.height() * scale);
    // Enlarged with hard edges first, so a viewer's smoothing cannot blur small paintings.
    QImage image = planImage(plan);
    // Integer division: a painting 50 units on its long side is enlarged 32 times (the cap), 200
    // units 8 times, and more than 1600 units gives 0, which is raised to 1.
    const int factor = std::clamp(1600 / std::max(plates.width(), plates.height()), 1, 32);
    if (factor > 1)
        image = image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    p.drawImage(target, image);

    QVector<QLineF> seams;
    // One plate's size on the page; seams are drawn only between plates, and the outer edge is
    // drawn as the rectangle.
    const double pw = plates.unitWidth * scale, ph = plates.unitHeight * scale;
    for (int c = 1; c < plates.across; ++c)
        seams.append(QLineF(target.left() + c * pw, target.top(), target.left() + c * pw, target.bottom()));
    for (int r = 1; r < plates.down; ++r)
        seams.append(QLineF(target.left(), target.top() + r * ph, target.right(), target.top() + r * ph));
    p.setBrush(Qt::NoBrush);
    // The seam pen is 1/40 of the smaller plate side, kept between 0.12 and 0.4 mm.
    p.setPen(QPen(QColor(214, 0, 127), std::clamp(std::min(pw, ph) / 40, 0.12, 0.4)));
    p.drawLines(seams);
    p.setPen(QPen(Qt::black, 0.3));
    p.drawRect(target);

    // Numbers only where a plate is large enough to hold one legibly, each on a white
    // label so it reads on every colour.
    const double side = std::min(pw, ph);
    if (side < 4.0)
        return;
    // Text of `points` is about 0.6 of its height wide per digit; 0.3528 mm per point.
    const int digits = int(QString::number(plates.plateCount()).size());
    // The smallest of three sizes: a label 28% of the plate side high, a 12 pt cap, and a width
    // that fits the widest number into 85% of the plate. For example, with 20 mm plates and two
    // digits: 15.9, 12 and 25.7, so 12 pt, giving labels 5.29 mm high.
    const double points = std::min({side * 0.28 / 0.3528, 12.0, 0.85 * pw / (1.25 * 0.3528 * (0.3 + 0.6 * digits))});
    const double labelHeight = points * 0.3528 * 1.25;
    for (int i = 0; i < plates.plateCount(); ++i) {
        const QString label = QString::number(i + 1);
        const double labelWidth = labelHeight * (0.3 + 0.6 * label.size());
        // Plate i lies in column i % across and row i / across, which is reading order.
        const QPointF centre(target.left() + (i % plates.across + 0.5) * pw,
                             target.top() + (i / plates.across + 0.5) * ph);
        const QRectF box(centre.x() - labelWidth / 2, centre.y() - labelHeight / 2, labelWidth, labelHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(box);
        drawText(p, box, Qt::AlignCenter, label, points, true);
    }
}

// A heading and a description, then one 10 mm row per parts row starting 14 mm below the top, then
// a rule, the total and a wrapped note under it.
void drawPartsList(QPainter& p, const BuildPlan& plan, const QRectF& room)
{
    const PlateLayout& plates = plan.layout;
    const QString unit = text(plates.unitName(true));
    drawText(p, QRectF(room.left(), room.top(), room.width(), 7), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("Parts list"), 13, true);
    drawText(p, QRectF(room.left(), room.top() + 7, room.width(), 5), Qt::AlignLeft | Qt::AlignTop,
             partDescription(plan), 8.5);

    const double rowHeight = 10.0, swatch = 5.5, beadSwatch = 3.2;
    const QColor grey(70, 70, 70), warning(170, 0, 0);
    double y = room.top() + 14;
    for (const PartsRow& row : partsRows(plan)) {
        const Colour32 colour = plan.colours[std::size_t(row.k)];
        const QRectF sw(room.left(), y, swatch, swatch);
        p.setPen(QPen(Qt::black, 0.2));
        p.setBrush(qColour(colour));
        p.drawRect(sw);
        fillSymbols(p, row.k, {sw}, symbolColour(colour));
        const QRectF line(room.left() + swatch + 2, y - 0.5, room.width() - swatch - 2, swatch + 1);
        drawText(p, line, Qt::AlignLeft | Qt::AlignVCenter, row.label, 9.5);
        drawText(p, line, Qt::AlignRight | Qt::AlignVCenter, grouped(row.count), 9.5, true);
        QRectF detail(line.left(), y + swatch + 0.3, line.width(), 4);
        // With a bead range, the detail line starts with a small swatch of the bead's colour and
        // its text moves right.
        if (plan.beadRange) {
            // The bead's own colour beside its name, so the difference shows.
            p.setPen(QPen(Qt::black, 0.15));
            p.setBrush(qColour(plan.bead(row.k).rgb));
            p.drawRect(QRectF(detail.left(), detail.top() + 0.3, beadSwatch, beadSwatch));
            detail.setLeft(detail.left() + beadSwatch + 1.2);
        }
        // Rows marked far are drawn bold in red; the others are drawn plain in grey.
        drawText(p, detail, Qt::AlignLeft | Qt::AlignTop, row.part, 7.5, row.far, row.far ? warning : grey);
        y += rowHeight;
    }
    p.setPen(QPen(Qt::black, 0.3));
    p.drawLine(QLineF(room.left(), y, room.right(), y));
    const QRectF total(room.left(), y + 1, room.width(), 6);
    drawText(p, total, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Total %1").arg(unit), 9.5, true);
    drawText(p, total, Qt::AlignRight | Qt::AlignVCenter, grouped(totalOf(plan.parts.total)), 9.5, true);
    drawText(p, QRectF(room.left(), y + 9, room.width(), 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             partsNote(plan), 8, false, grey);
}

} // namespace

void drawCoverPage(QPainter& painter, const BuildPlan& plan)
{
    painter.save();
    useMillimetres(painter);
    const bool landscape = coverLandscape(plan);
    const QSizeF page = a4Size(landscape);
    const PlateLayout& plates = plan.layout;
    const double left = PageMargin, width = page.width() - 2 * PageMargin;

    drawText(painter, QRectF(left, PageMargin, width, 10), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Build sheet"),
             22, true);
    drawText(painter, QRectF(left, PageMargin + 10, width, 6), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("Gridora Creator painting \u2014 Type %1, seed %2").arg(plan.paintingType).arg(plan.seed),
             10);
    const QString units = text(plates.unitName(true));
    const double pitch = plates.pitchMillimetres();
    const QStringList facts = {
        QStringLiteral("Size: %1 \u00d7 %2 plates of \u201c%3\u201d = %4 \u00d7 %5 %6")
                .arg(plates.across)
                .arg(plates.down)
                .arg(text(plates.caption()))
                .arg(plates.width())
                .arg(plates.height())
                .arg(units),
        QStringLiteral("Physical size: %1 \u00d7 %2 cm (a %3 every %4 mm)")
                .arg(plates.width() * pitch / 10, 0, 'f', 1)
                .arg(plates.height() * pitch / 10, 0, 'f', 1)
                .arg(text(plates.unitName(false)))
                .arg(pitch, 0, 'f', 0),
        QStringLiteral("Pages 2 to %1: one page per plate in reading order, left to right, then top to bottom.")
                .arg(plates.plateCount() + 1),
    };
    // Fact lines are 5.5 mm apart, starting 18 mm below the margin.
    for (int i = 0; i < facts.size(); ++i)
        drawText(painter, QRectF(left, PageMargin + 18 + i * 5.5, width, 5.5), Qt::AlignLeft | Qt::AlignTop,
                 facts[i], 9.5);
    // Peg boards: the bead range, and a warning in red when a colour has no close bead.
    const QStringList beads = beadFacts(plan);
    // Bead lines continue below the facts; the first is plain black, and any later line is bold
    // red.
    for (int i = 0; i < beads.size(); ++i)
        drawText(painter, QRectF(left, PageMargin + 18 + (facts.size() + i) * 5.5, width, 5.5),
                 Qt::AlignLeft | Qt::AlignTop, beads[i], 9.5, i > 0, i > 0 ? QColor(170, 0, 0) : QColor(Qt::black));

    // With three facts, their lines end at 18 + 3 × 5.5 = 34.5 mm, so the drawing area starts 2.5
    // mm lower, pushed down by every bead line.
    const double top = PageMargin + 37 + beads.size() * 5.5;
    const double bottom = page.height() - PageMargin;
    if (landscape) {
        // Landscape: a 92 mm list at the right, 6 mm from the painting.
        const double listWidth = 92;
        drawPainting(painter, plan, QRectF(left, top, width - listWidth - 6, bottom - top));
        drawPartsList(painter, plan, QRectF(page.width() - PageMargin - listWidth, top, listWidth, bottom - top));
    } else {
        // Portrait: a 106 mm tall list along the bottom, at most 120 mm wide, with a 6 mm gap
        // above it.
        const double listHeight = 106;
        drawPainting(painter, plan, QRectF(left, top, width, bottom - top - listHeight - 6));
        drawPartsList(painter, plan, QRectF(left, bottom - listHeight, std::min(width, 120.0), listHeight));
    }
    // Balances the save, undoing the millimetre transform for the pages that follow.
    painter.restore();
}

} // namespace gridora::sheet
