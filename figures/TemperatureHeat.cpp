// The T-Q diagrams: a panel per exchanger (a boiler's sections side by side on one axis), the hot
// side's temperature and the cold side's against the heat passed, the pinch and the approaches
// marked.

#include "figures/Chart.h"
#include "figures/PlantFigures.h"
#include "process/PlantProfiles.h"

#include <algorithm>
#include <cmath>

namespace figures {

namespace {

constexpr double kMargin = 24;
constexpr double kPlotWidth = 440;
constexpr double kPlotHeight = 220;
constexpr double kTitleSpace = 34; // above a panel's plot: its title and the legend
constexpr double kMarkSize = 8;
constexpr double kStreamSize = 7.5;

// A gap between the sides at Q, from the cold side's T up to the hot side's, with its name and
// value beside it: right of the line, or left where the line stands at the panel's right edge.
void markGap(TScene& scene, const TChart& chart, const process::TProfileMark& mark, const std::string& name,
             TDash dash, double raise) {
    const TPoint low = chart.at(mark.Q, mark.TCold), high = chart.at(mark.Q, mark.THot);
    scene.shapes.push_back(polyline({low, high}, {kInkColour, 1, dash}));
    const bool atRight = low.x > chart.left + 0.8 * chart.width;
    scene.shapes.push_back(text({low.x + (atRight ? -4 : 4), (low.y + high.y) / 2 + 3 - raise},
                                name + " " + fixedText(mark.gap(), 1) + " K", kMarkSize,
                                atRight ? TAnchor::end : TAnchor::start));
}

void drawPanel(TScene& scene, const process::TExchangerProfile& profile, double top) {
    double TLow = profile.sections.front().points.front().TCold, THigh = TLow;
    for (const process::TSectionProfile& section : profile.sections)
        for (const process::TProfilePoint& point : section.points) {
            TLow = std::min({TLow, point.TCold, point.THot});
            THigh = std::max({THigh, point.TCold, point.THot});
        }
    // Room above and below the curves for the streams' names.
    const TChart chart{.left = kMargin + kChartMargin.left,
                       .top = top + kTitleSpace,
                       .width = kPlotWidth,
                       .height = kPlotHeight,
                       .x = niceAxis(0, profile.heat, "Q [kW]"),
                       .y =
                           niceAxis(TLow - 0.06 * (THigh - TLow), THigh + 0.08 * (THigh - TLow), "T [K]", 6)};
    scene.shapes.push_back(text({chart.left, top + 14}, profile.name, 11, TAnchor::start, kInkColour, true));
    // The legend, right-aligned on the title's line.
    double x = chart.right();
    for (const auto& [name, colour] :
         {std::pair{"cold side", kColdColour}, std::pair{"hot side", kHotColour}}) {
        x -= textWidth(name, kMarkSize);
        scene.shapes.push_back(text({x, top + 14}, name, kMarkSize));
        scene.shapes.push_back(polyline({{x - 22, top + 11}, {x - 4, top + 11}}, {colour, 2}));
        x -= 34;
    }
    drawAxes(scene, chart);

    // The streams at the panel's ends named, inside it: between a boiler's sections the gas is
    // one stream and the names would crowd.
    const auto streamName = [&](const std::string& stream, TPoint at, double below) {
        if (stream.empty())
            return;
        const bool atLeft = at.x < chart.left + 0.5 * chart.width;
        TText name = text({at.x + (atLeft ? 2 : -2), at.y + below}, stream, kStreamSize,
                          atLeft ? TAnchor::start : TAnchor::end, kMutedColour);
        name.item = "stream:" + stream;
        scene.shapes.push_back(name);
    };

    for (const process::TSectionProfile& section : profile.sections) {
        const TItem item = "component:" + section.component;
        if (section.QStart > 0) {
            const double px = chart.at(section.QStart, chart.y.low).x;
            scene.shapes.push_back(
                polyline({{px, chart.top}, {px, chart.bottom()}}, {kMutedColour, 0.8, TDash::dotted}));
        }
        if (profile.sections.size() > 1) {
            TText name = text({chart.at((section.QStart + section.QEnd) / 2, chart.y.high).x, chart.top + 12},
                              section.component, kMarkSize, TAnchor::middle, kMutedColour);
            name.item = item;
            scene.shapes.push_back(name);
        }
        std::vector<TPoint> hot, cold;
        for (const process::TProfilePoint& point : section.points) {
            hot.push_back(chart.at(point.Q, point.THot));
            cold.push_back(chart.at(point.Q, point.TCold));
        }
        const TPoint coldStart = cold.front();
        // The hot side's name above its curve, the cold side's below.
        if (&section == &profile.sections.front()) {
            streamName(section.hotOutlet, hot.front(), -5);
            streamName(section.coldInlet, cold.front(), 11);
        }
        if (&section == &profile.sections.back()) {
            streamName(section.hotInlet, hot.back(), -5);
            streamName(section.coldOutlet, cold.back(), 11);
        }
        const TDash coldDash = section.coldInlet.empty() ? TDash::dashed : TDash::solid; // the surroundings
        scene.shapes.push_back(polyline(std::move(hot), {kHotColour, 1.8}, item));
        scene.shapes.push_back(polyline(std::move(cold), {kColdColour, 1.8, coldDash}, item));
        if (section.coldInlet.empty())
            scene.shapes.push_back(text({coldStart.x + 4, coldStart.y - 4}, "surroundings", kMarkSize,
                                        TAnchor::start, kColdColour));
    }
    // An approach that is the pinch too (an exchanger's hot end) is marked once, as both.
    std::string pinchName = "pinch";
    for (const process::TSectionProfile& section : profile.sections) {
        if (!section.approach)
            continue;
        if (std::fabs(section.approach->Q - profile.pinch.Q) <= 1e-9 * profile.heat &&
            std::fabs(section.approach->gap() - profile.pinch.gap()) <= 1e-9 * profile.pinch.THot)
            pinchName = "pinch and " + section.approachName;
        else
            markGap(scene, chart, *section.approach, section.approachName, TDash::dotted, -6);
    }
    markGap(scene, chart, profile.pinch, pinchName, TDash::dashed, 6);
}

} // namespace

TScene temperatureHeat(const process::TPlantDescription& plant, const process::TPlantSolution& solution,
                       const std::string& component) {
    const std::vector<process::TExchangerProfile> profiles =
        process::exchangerProfiles(plant, solution, component);
    TScene scene;
    scene.title = "Temperature against heat";
    const double panel = kTitleSpace + kPlotHeight + kChartMargin.bottom + 16;
    for (std::size_t i = 0; i < profiles.size(); ++i)
        drawPanel(scene, profiles[i], kMargin + i * panel);
    scene.width = kMargin + kChartMargin.left + kPlotWidth + kMargin;
    scene.height = kMargin + profiles.size() * panel + kMargin - 16;
    return scene;
}

} // namespace figures
