#include "figures/Scene.h"

#include <algorithm>
#include <cmath>

namespace figures {

std::vector<TPoint> arrowHead(const TPath& path) {
    const double width = path.stroke ? path.stroke->width : 1;
    const double length = std::max(6.0, 4 * width);
    const double half = 0.4 * length;
    const TPoint tip = path.points.back();
    // The last point that differs from the tip gives the direction.
    for (auto from = path.points.rbegin() + 1; from < path.points.rend(); ++from) {
        const double dx = tip.x - from->x;
        const double dy = tip.y - from->y;
        const double d = std::hypot(dx, dy);
        if (d == 0)
            continue;
        const double ux = dx / d;
        const double uy = dy / d;
        const TPoint base{tip.x - length * ux, tip.y - length * uy};
        return {tip, {base.x - half * uy, base.y + half * ux}, {base.x + half * uy, base.y - half * ux}};
    }
    return {};
}

} // namespace figures
