/*
 * Turns the plan's colours and part counts into the text of the cover's parts list, its bead notes
 * and the plate pages' legend entries. Each text has two forms, chosen by whether plan.beadRange
 * is set: bead names and CIEDE2000 differences for peg boards, nearest brick colours otherwise.
 * partsRows walks the classes from 1 up, skipping any with a zero total, and beadFacts reuses it
 * to find the colours with no close bead.
 */
#include "buildsheet/SheetParts.h"

#include "buildsheet/SheetSymbols.h"
#include "plates/BrickColours.h"

namespace gridora::sheet {

namespace {

// The names come as UTF-8 string views; passing the length means they need no terminating zero.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), int(s.size())); }

QString beadName(const BeadColour& bead) { return text(bead.code) + QChar(' ') + text(bead.name); }

} // namespace

std::vector<PartsRow> partsRows(const BuildPlan& plan)
{
    std::vector<PartsRow> rows;
    for (int k = 1; k < PixelClassCount; ++k) {
        const std::int64_t count = plan.parts.total[std::size_t(k)];
        if (count == 0)
            continue;
        PartsRow row;
        row.k = k;
        row.count = count;
        const Colour32 colour = plan.colours[std::size_t(k)];
        row.label = classLabel(k) + QStringLiteral("  ") + hexText(colour);
        if (plan.beadRange) {
            const ColourMatch& match = plan.beads[std::size_t(k)];
            // The difference is shown with one decimal, so 14.43 prints as 14.4.
            row.part = QStringLiteral("%1, \u0394E00 %2").arg(beadName(plan.bead(k))).arg(match.difference, 0, 'f', 1);
            // A non-zero designColour is a class index whose name is appended, as in "the range's
            // own red"; zero adds nothing.
            if (match.designColour != 0)
                row.part += QStringLiteral(", the range's own %1")
                                    .arg(text(PixelClassNames[std::size_t(match.designColour)]));
            row.far = match.far();
            if (row.far)
                row.part += QStringLiteral(": no close bead colour");
        } else {
            // Without a bead range the row names the nearest brick colour and its BrickLink id,
            // with no difference.
            const BrickColour& brick = nearestBrickColour(colour);
            row.part = QStringLiteral("nearest brick colour: %1 (BrickLink colour %2)")
                               .arg(text(brick.name))
                               .arg(brick.brickLinkId);
        }
        rows.push_back(row);
    }
    return rows;
}

QString partDescription(const BuildPlan& plan)
{
    if (plan.beadRange)
        return QStringLiteral("%1 beads, one per peg").arg(text(plan.beadRange->id));
    return QStringLiteral("1 \u00d7 1 round plates (BrickLink part %1)").arg(text(RoundPlateItem));
}

QStringList beadFacts(const BuildPlan& plan)
{
    if (!plan.beadRange)
        return {};
    QStringList facts{QStringLiteral("Beads: %1, the nearest colour of each painting colour by CIEDE2000 (\u0394E00)")
                              .arg(text(plan.beadRange->id))};
    QStringList far;
    // Builds the full rows only to read their far flags; the names come out in class order.
    for (const PartsRow& row : partsRows(plan))
        if (row.far)
            far << text(PixelClassNames[std::size_t(row.k)]);
    if (!far.isEmpty())
        facts << QStringLiteral("No close bead colour (\u0394E00 above %1): %2")
                         .arg(FarColourDifference, 0, 'f', 0)
                         .arg(far.join(QStringLiteral(", ")));
    return facts;
}

QString partsNote(const BuildPlan& plan)
{
    QString note = QStringLiteral("Counts are exact, lines included; order a few spares. Each plate's page repeats its "
                                  "own counts.");
    // Prepended, so for peg boards the bead rule reads before the note on counts.
    if (plan.beadRange)
        note.prepend(QStringLiteral("Pure red, blue, yellow, white and black take the range's own bead; \u0394E00 above "
                                    "%1 means the range has no close colour. ")
                             .arg(FarColourDifference, 0, 'f', 0));
    return note;
}

QString legendText(const BuildPlan& plan, int k, std::int64_t count)
{
    if (plan.beadRange)
        return QStringLiteral("%1 \u00d7 %2").arg(count).arg(beadName(plan.bead(k)));
    // Two spaces part the class label from the hex colour, as in the cover's row labels.
    return QStringLiteral("%1 \u00d7 %2  %3").arg(count).arg(classLabel(k)).arg(hexText(plan.colours[std::size_t(k)]));
}

} // namespace gridora::sheet
