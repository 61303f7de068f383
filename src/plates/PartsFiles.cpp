/*
 * Turns counted parts into files: a CSV parts list, per class or per bead, and a BrickLink wanted
 * list in XML, each written through writeFileAtomically. Both CSV builders share one shape. Each
 * has a header, one line per plate with its number, row and column derived from layout.across, and
 * an "all" line of totals. The bead variant first groups classes by the bead object they map to,
 * and the wanted list groups classes by their nearest brick colour and sums their counts.
 */
#include "plates/PartsFiles.h"

#include "plates/BrickColours.h"
#include "storage/AtomicFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace gridora {

namespace {

// Writes classes 1..PixelClassCount-1, each after a comma, then the total, and ends the line.
void writeCounts(std::ostream& out, const ClassCounts& counts)
{
    for (int k = 1; k < PixelClassCount; ++k)
        out << ',' << counts[std::size_t(k)];
    out << ',' << totalOf(counts) << '\n';
}

} // namespace

std::string partsCsvText(const PartsList& parts, const PlateLayout& layout)
{
    std::ostringstream out;
    out << "plate,row,column";
    for (int k = 1; k < PixelClassCount; ++k)
        out << ',' << PixelClassNames[std::size_t(k)];
    out << ",total\n";
    for (std::size_t i = 0; i < parts.perPlate.size(); ++i) {
        // Plates are in reading order, so with across = 4 the index 5 is written as plate 6, row
        // 2, column 2.
        out << i + 1 << ',' << int(i) / layout.across + 1 << ',' << int(i) % layout.across + 1;
        writeCounts(out, parts.perPlate[i]);
    }
    // The two empty fields fill the row and column columns on the totals line.
    out << "all,,";
    writeCounts(out, parts.total);
    return out.str();
}

FileResult writePartsCsv(const PartsList& parts, const PlateLayout& layout, const std::filesystem::path& path)
{
    return writeFileAtomically(path, partsCsvText(parts, layout));
}

std::vector<BeadItem> beadItems(const BuildPlan& plan)
{
    std::vector<BeadItem> items;
    for (int k = 1; k < PixelClassCount; ++k) {
        // Beads are compared by address, so two classes share a column only when plan.bead returns
        // the same object for both.
        const BeadColour* bead = &plan.bead(k);
        auto same = std::find_if(items.begin(), items.end(), [&](const BeadItem& b) { return b.bead == bead; });
        if (same == items.end())
            same = items.insert(items.end(), BeadItem{bead, {}});
        same->classes.push_back(k);
    }
    return items;
}

std::string partsCsvText(const BuildPlan& plan)
{
    // Without a bead range this is the plain per-class CSV.
    if (!plan.beadRange)
        return partsCsvText(plan.parts, plan.layout);
    const std::vector<BeadItem> items = beadItems(plan);
    std::ostringstream out;
    out << "plate,row,column";
    for (const BeadItem& item : items) {
        out << ',' << item.bead->code << ' ' << item.bead->name << " (";
        for (std::size_t i = 0; i < item.classes.size(); ++i)
            out << (i ? " " : "") << PixelClassNames[std::size_t(item.classes[i])];
        out << ')';
    }
    out << ",total\n";
    // Sums the classes of each bead. The total column is still the sum of all classes, so it
    // equals the per-class file's total.
    auto writeBeads = [&](const ClassCounts& counts) {
        for (const BeadItem& item : items) {
            std::int64_t n = 0;
            for (int k : item.classes)
                n += counts[std::size_t(k)];
            out << ',' << n;
        }
        out << ',' << totalOf(counts) << '\n';
    };
    const PlateLayout& layout = plan.layout;
    for (std::size_t i = 0; i < plan.parts.perPlate.size(); ++i) {
        out << i + 1 << ',' << int(i) / layout.across + 1 << ',' << int(i) % layout.across + 1;
        writeBeads(plan.parts.perPlate[i]);
    }
    out << "all,,";
    writeBeads(plan.parts.total);
    return out.str();
}

FileResult writePartsCsv(const BuildPlan& plan, const std::filesystem::path& path)
{
    return writeFileAtomically(path, partsCsvText(plan));
}

std::vector<WantedItem> wantedItems(const ClassCounts& total, const Palette& colours)
{
    std::vector<WantedItem> items;
    for (int k = 1; k < PixelClassCount; ++k) {
        // Classes with no plates are skipped before the lookup, so a brick colour appears only if
        // some class using it has plates.
        if (total[std::size_t(k)] == 0)
            continue;
        // Grouping is by the address of the returned BrickColour. Classes whose palette colours
        // map to the same brick colour become one item with their quantities summed.
        const BrickColour& brick = nearestBrickColour(colours[std::size_t(k)]);
        auto same = std::find_if(items.begin(), items.end(), [&](const WantedItem& w) { return w.colour == &brick; });
        if (same == items.end())
            same = items.insert(items.end(), WantedItem{&brick, 0, {}});
        same->quantity += total[std::size_t(k)];
        same->classes.push_back(k);
    }
    return items;
}

std::string wantedListXml(const ClassCounts& total, const Palette& colours)
{
    pugi::xml_document doc;
    pugi::xml_node inventory = doc.append_child("INVENTORY");
    for (const WantedItem& item : wantedItems(total, colours)) {
        pugi::xml_node node = inventory.append_child("ITEM");
        node.append_child("ITEMTYPE").text().set("P");
        node.append_child("ITEMID").text().set(std::string(RoundPlateItem).c_str());
        node.append_child("COLOR").text().set(item.colour->brickLinkId);
        node.append_child("MINQTY").text().set(static_cast<long long>(item.quantity));
        // The remarks name every class behind the item, each after a space.
        std::string remarks = "Gridora:";
        for (int k : item.classes)
            remarks.append(" ").append(PixelClassNames[std::size_t(k)]);
        node.append_child("REMARKS").text().set(remarks.c_str());
    }
    std::ostringstream out;
    // format_no_declaration leaves out the XML declaration line; nodes are indented by two spaces.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

FileResult writeWantedList(const ClassCounts& total, const Palette& colours, const std::filesystem::path& path)
{
    return writeFileAtomically(path, wantedListXml(total, colours));
}

} // namespace gridora
