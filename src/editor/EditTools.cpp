#include "editor/EditTools.h"

#include <algorithm>

namespace gridora {

int AreaAt(const Painting& p, int x, int y)
{
    for (int k = 1; k <= p.AreaCount; ++k) {
        const AreaRect& r = p.AreaTable[std::size_t(k)];
        if (r.left < x && x < r.right && r.top < y && y < r.bottom)
            return k;
    }
    return 0;
}

int SnapToGrid(int v, int gridUnit)
{
    if (gridUnit <= 0)
        return v;
    v = (v / gridUnit) * gridUnit;
    return (v / 2) * 2;
}

EditResult Recolor(Painting& p, const PaintingValues& values, int x, int y, int editColour, EditHistory& history)
{
    EditResult result;
    if (editColour < Red || editColour > Black)
        return result;
    const int k = AreaAt(p, x, y);
    if (k == 0)
        return result;
    history.CreateHistory(p, k, k);
    p.AreaColour[std::size_t(k)] = editColour;
    drawFilledEdit(p, values, k, result);
    result.changed = true;
    return result;
}

EditResult MergeAreas(Painting& p, const PaintingValues& values, int downX, int downY, int upX, int upY,
                      EditHistory& history)
{
    EditResult result;
    const int ia = AreaAt(p, downX, downY);
    const int ib = AreaAt(p, upX, upY);
    if (ia == 0 || ib == 0 || ia == ib || p.AreaColour[std::size_t(ia)] == 0)
        return result;
    AreaRect& a = p.AreaTable[std::size_t(ia)];
    AreaRect& b = p.AreaTable[std::size_t(ib)];
    if (a.left < 0 || a.top < 0 || b.left < 0 || b.top < 0)
        return result;

    const bool sameColumns = a.left == b.left && a.right == b.right;
    const bool sameRows = a.top == b.top && a.bottom == b.bottom;
    enum class Side { None, Below, Above, Right, Left };
    Side side = Side::None;
    if (sameColumns && a.bottom == b.top)
        side = Side::Below;
    else if (sameColumns && a.top == b.bottom)
        side = Side::Above;
    else if (sameRows && a.right == b.left)
        side = Side::Right;
    else if (sameRows && a.left == b.right)
        side = Side::Left;
    if (side == Side::None)
        return result;

    history.CreateHistory(p, ia, ib);
    switch (side) {
    case Side::Below: a.bottom = b.bottom; break;
    case Side::Above: a.top = b.top; break;
    case Side::Right: a.right = b.right; break;
    case Side::Left: a.left = b.left; break;
    case Side::None: break;
    }
    b = FreeSlot;
    // The fill of the widened interior paints over the line the two areas shared.
    drawFilledEdit(p, values, ia, result);
    result.changed = true;
    return result;
}

EditResult CutCell(Painting& p, const ControlValues& values, int x, int y, bool ctrl, EditHistory& history)
{
    EditResult result;
    // The appended half needs a slot of its own; a full table is left as it is.
    if (p.AreaCount >= AreaCapacity) {
        result.refusal = EditRefusal::TableFull;
        return result;
    }
    if (values.cutToGrid) {
        x = SnapToGrid(x, values.gridUnit());
        y = SnapToGrid(y, values.gridUnit());
    }
    const int k = AreaAt(p, x, y);
    if (k == 0)
        return result;
    // An area's lines take the pen width inside its edges, so a part no larger than that
    // would be all line: it would thicken the line beside it and show nothing of itself.
    const AreaRect& hit = p.AreaTable[std::size_t(k)];
    const int first = ctrl ? x - hit.left : y - hit.top;
    const int second = ctrl ? hit.right - x : hit.bottom - y;
    if (std::min(first, second) <= values.widthBar) {
        result.refusal = EditRefusal::HiddenPart;
        return result;
    }

    const int n = ++p.AreaCount;
    p.AreaTable[std::size_t(n)] = p.AreaTable[std::size_t(k)];
    p.AreaColour[std::size_t(n)] = p.AreaColour[std::size_t(k)];
    history.CreateHistory(p, k, k, n);

    AreaRect& kept = p.AreaTable[std::size_t(k)];
    AreaRect& added = p.AreaTable[std::size_t(n)];
    if (ctrl) {
        kept.right = x;
        added.left = x;
    } else {
        kept.bottom = y;
        added.top = y;
    }

    // The cut line comes out at the full pen width, as the generator draws it.
    drawCutEdit(p, values, k, n, result);
    result.changed = true;
    return result;
}

} // namespace gridora
