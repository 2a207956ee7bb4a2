#include "figures/Scene.h"

#include <algorithm>
#include <cmath>

namespace figures {

TArrow arrowShape(const TPath& path) {
    TArrow arrow{path.points, {}};
    if (path.points.size() < 2)
        return arrow;
    const double width = path.stroke ? path.stroke->width : 1;
    // A head that stays readable on a hairline and in proportion on a thick line.
    const double length = std::max(6.0, 4 * width);
    const double halfWidth = 0.4 * length;
    const TPoint tip = path.points.back();
    // The direction from the last point that differs from the tip: a spline may end in a repeat.
    TPoint from = path.points[path.points.size() - 2];
    for (auto k = path.points.size() - 1; k-- > 0;) {
        from = path.points[k];
        if (std::hypot(tip.x - from.x, tip.y - from.y) > 1e-9)
            break;
    }
    const double dx = tip.x - from.x;
    const double dy = tip.y - from.y;
    const double norm = std::hypot(dx, dy);
    if (norm <= 1e-9)
        return arrow;
    const double ux = dx / norm;
    const double uy = dy / norm;
    const TPoint base{tip.x - length * ux, tip.y - length * uy};
    arrow.head = {tip,
                  {base.x - halfWidth * uy, base.y + halfWidth * ux},
                  {base.x + halfWidth * uy, base.y - halfWidth * ux}};
    // Stop the shaft inside the head, so that its end never shows beside the tip.
    arrow.shaft.back() = {tip.x - 0.5 * length * ux, tip.y - 0.5 * length * uy};
    return arrow;
}

std::vector<double> dashPattern(const TStroke& stroke) {
    const double w = std::max(stroke.width, 0.5);
    switch (stroke.dash) {
    case TDash::solid:
        return {};
    case TDash::dashed:
        return {5 * w, 3 * w};
    case TDash::dotted:
        return {1 * w, 2 * w};
    }
    return {};
}

} // namespace figures
