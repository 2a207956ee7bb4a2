// The T-s diagram: IF97's saturation dome, the water streams' states as dots with their names, and
// the components' processes joining them.

#include "figures/Chart.h"
#include "figures/PlantFigures.h"
#include "process/PlantProfiles.h"

#include <algorithm>
#include <cmath>

namespace figures {

namespace {

constexpr double kMargin = 24;
constexpr double kPlotWidth = 460;
constexpr double kPlotHeight = 340;
constexpr double kLabelSize = 8;

// A rectangle in page coordinates, where y grows downwards, so top is the smaller number.
struct TBox {
    double left, top, right, bottom;
    // The comparisons are strict, so boxes that only share an edge do not overlap. The placing of
    // the names below relies on this.
    bool overlaps(const TBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

} // namespace

// Uses the solution alone, not the plant's description. Both curves of the dome must have points,
// as their ends are read without a check.
TScene temperatureEntropy(const process::TPlantDescription&, const process::TPlantSolution& solution) {
    const process::TWaterCycle cycle = process::waterCycle(solution);
    const process::TSaturationDome dome = process::saturationDome();

    // The ranges start from the ends of the dome and grow to take in the states; entropy starts
    // from 0, so that axis is asked to cover zero even when all states lie above it.
    double sLow = 0, sHigh = dome.vapour.front().s, TLow = dome.liquid.front().T,
           THigh = dome.liquid.back().T;
    for (const process::TWaterStatePoint& state : cycle.states) {
        sLow = std::min(sLow, state.s);
        sHigh = std::max(sHigh, state.s);
        TLow = std::min(TLow, state.T);
        THigh = std::max(THigh, state.T);
    }
    const TChart chart{.left = kMargin + kChartMargin.left,
                       .top = kMargin + 28,
                       .width = kPlotWidth,
                       .height = kPlotHeight,
                       .x = niceAxis(sLow, sHigh, "s [kJ/(kg·K)]"),
                       .y = niceAxis(TLow, THigh, "T [K]", 9)};
    TScene scene;
    scene.title = "Temperature against entropy";
    scene.width = chart.right() + kMargin;
    scene.height = chart.bottom() + kChartMargin.bottom + kMargin;
    scene.shapes.push_back(
        text({chart.left, kMargin + 10}, "Water on the T-s plane", 12, TAnchor::start, kInkColour, true));
    drawAxes(scene, chart);

    // The dome, the liquid's line up to the critical point and the vapour's down from it.
    std::vector<TPoint> line;
    for (const process::TStatePoint& point : dome.liquid)
        line.push_back(chart.at(point.s, point.T));
    // Walks the vapour's points backwards and skips the last one, the critical point, where the
    // liquid's line has already ended.
    for (auto point = dome.vapour.rbegin() + 1; point != dome.vapour.rend(); ++point)
        line.push_back(chart.at(point->s, point->T));
    scene.shapes.push_back(polyline(std::move(line), {kMutedColour, 1.2}));
    const TPoint critical = chart.at(dome.liquid.back().s, dome.liquid.back().T);
    scene.shapes.push_back(
        text({critical.x, critical.y - 5}, "critical point", kLabelSize, TAnchor::middle, kMutedColour));

    for (const process::TWaterProcess& process : cycle.processes) {
        std::vector<TPoint> points;
        // Although the loop variable is also called process, a name before :: is looked up among
        // namespaces and types only, so this still means the namespace.
        for (const process::TStatePoint& point : process.points)
            points.push_back(chart.at(point.s, point.T));
        // The item lets svgText put neighbouring processes of one component into a single group.
        scene.shapes.push_back(
            polyline(std::move(points), {kColdColour, 1.6}, "component:" + process.component));
    }

    // The states over the lines, each name right of its dot, moved down until it clears the
    // names before it.
    std::vector<TBox> taken;
    for (const process::TWaterStatePoint& state : cycle.states) {
        const TItem item = "stream:" + state.stream;
        const TPoint at = chart.at(state.s, state.T);
        scene.shapes.push_back(dot(at, 2.6, kInkColour, item));
        const double width = textWidth(state.stream, kLabelSize);
        // The box is 10 high, the same as one step down. Two states at y = 100 both start with a
        // box from 86 to 96; the second moves to 96 to 106, which touches the first but does not
        // overlap it.
        TBox box{at.x + 5, at.y - 14, at.x + 5 + width, at.y - 4};
        // Each step checks all the earlier names again, since moving clear of one can run into
        // another. After eight steps, 80 pt down, the name stays where it is, overlapping or not.
        for (int tries = 0;
             tries < 8 && std::ranges::any_of(taken, [&](const TBox& t) { return t.overlaps(box); });
             ++tries) {
            box.top += 10;
            box.bottom += 10;
        }
        taken.push_back(box);
        TText name = text({box.left, box.bottom - 2}, state.stream, kLabelSize);
        // The same item as the dot pushed just before, so that svgText groups the two.
        name.item = item;
        scene.shapes.push_back(name);
    }
    return scene;
}

} // namespace figures
