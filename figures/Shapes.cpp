/*
 * Turns scene values into what a painter needs: colour and anchor names, arrow geometry and dash
 * lengths. The shaft is derived from the head, so both follow the same direction and size.
 */
#include "figures/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace figures {

std::string colourText(TColour colour) {
    // Exactly '#', six digits and the terminating null; the mask below keeps higher bits from
    // adding digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

const char* anchorName(TAnchor anchor) {
    // Indexed by the enumerator's value, so the order must follow TAnchor.
    static constexpr const char* kNames[] = {"start", "middle", "end"};
    return kNames[static_cast<int>(anchor)];
}

std::vector<TPoint> arrowHead(const TPath& path) {
    if (path.points.size() < 2)
        return {};
    const double width = path.stroke ? path.stroke->width : 1;
    // Width 1 gives the minimum length 6 and half-width 2.4; width 2 gives 8 and 3.2.
    const double length = std::max(6.0, 4 * width);
    const double half = 0.4 * length;
    const TPoint tip = path.points.back();
    // The last point that differs from the tip gives the direction.
    for (auto from = path.points.rbegin() + 1; from < path.points.rend(); ++from) {
        const double dx = tip.x - from->x;
        const double dy = tip.y - from->y;
        const double d = std::hypot(dx, dy);
        // Skips repeats of the tip, which would divide by zero below.
        if (d == 0)
            continue;
        const double ux = dx / d;
        const double uy = dy / d;
        const TPoint base{tip.x - length * ux, tip.y - length * uy};
        return {tip, {base.x - half * uy, base.y + half * ux}, {base.x + half * uy, base.y - half * ux}};
    }
    return {};
}

std::vector<TPoint> arrowShaft(const TPath& path) {
    std::vector<TPoint> shaft = path.points;
    const std::vector<TPoint> head = arrowHead(path);
    if (head.empty())
        return shaft;
    // The two rear corners average to the base's centre. With the tip at (10, 0), pointing right
    // at width 1, that is (4, 0), and the shaft ends at (7, 0).
    const TPoint base{(head[1].x + head[2].x) / 2, (head[1].y + head[2].y) / 2};
    shaft.back() = {(head[0].x + base.x) / 2, (head[0].y + base.y) / 2};
    return shaft;
}

std::vector<double> dashPattern(const TStroke& stroke) {
    switch (stroke.dash) {
    case TDash::solid:
        return {};
    case TDash::dashed:
        return {4 * stroke.width, 3 * stroke.width};
    case TDash::dotted:
        return {1 * stroke.width, 2 * stroke.width};
    }
    return {};
}

} // namespace figures
