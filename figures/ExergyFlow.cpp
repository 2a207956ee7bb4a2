// The Grassmann diagram: the plant's fuel exergy as a band from the left, each component's
// destruction peeling off its lower edge in the plant's order (a plant file lists its components
// along the flow, and a plant with a cycle has no other order to follow), then the exergy lost with
// the streams that leave, the products going on to the right. Every band is the same number of
// points per kW wide, so the picture is the exergy table to scale.

#include "figures/Chart.h"
#include "figures/PlantFigures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace figures {

namespace {

constexpr TColour kFuelColour = 0xF2B36B;
constexpr TColour kDestructionColour = kHotColour;
constexpr TColour kLossColour = 0xA6A6A6;
constexpr TColour kProductColour = 0x5B9B45;

constexpr double kFuelWidth = 200; // the fuel band [pt]; it sets the scale
constexpr double kMargin = 24;     // around the page
constexpr double kTop = 56;        // the band's upper edge
constexpr double kGap = 14;        // between side bands, and their labels
constexpr double kDrop = 28;       // the side bands' run below the fuel band
constexpr double kProductRun = 56; // the products' band beyond the last side band
constexpr double kLabelSize = 8.5;
constexpr double kLine = 11; // between label lines

// An arrowhead's length for a band `width` wide: a wide band's no longer than a narrow one's.
double tipOf(double width) { return std::min(0.5 * width, 10.0) + 3; }
// Where the side bands' labels begin, below the longest arrowhead.
constexpr double kLabelDrop = 13 + 3 + 14;

// A band leaving downwards from the trunk's lower edge at x, `width` wide: a quarter turn about
// the trunk's corner, a run down to `end`, an arrowhead. Its horizontal extent is its width.
TPath sideBand(double x, double yTop, double width, double end, TColour fill, TItem item) {
    TPath band;
    band.closed = true;
    band.fill = fill;
    band.item = std::move(item);
    const double yCorner = yTop + width;
    constexpr int kArc = 16;
    for (int i = 0; i <= kArc; ++i) {
        const double angle = std::numbers::pi / 2 * i / kArc;
        band.points.push_back({x + width * std::sin(angle), yCorner - width * std::cos(angle)});
    }
    const double tip = tipOf(width);
    band.points.push_back({x + width, end});
    band.points.push_back({x + width / 2, end + tip});
    band.points.push_back({x, end});
    return band;
}

struct TSideBand {
    std::string name;
    double exergy; // [kW]
    double share;  // of the fuel
    TColour colour;
    TItem item;
};

std::string kilowatts(double value) { return fixedText(value, 1) + " kW"; }
std::string percent(double share) { return fixedText(100 * share, 1) + " %"; }

double widest(const std::vector<std::string>& lines, double size) {
    double width = 0;
    for (const std::string& line : lines)
        width = std::max(width, textWidth(line, size));
    return width;
}

} // namespace

TScene exergyFlow(const process::TPlantDescription& plant, const process::TPlantSolution& solution) {
    const process::TPlantTable& table = solution.table;
    const double scale = kFuelWidth / table.exF; // [pt/kW]

    std::vector<TSideBand> sides;
    for (const process::TPlantRow& row : table.rows)
        sides.push_back({row.name, row.exergy.exD, row.yD, kDestructionColour, "component:" + row.name});
    sides.push_back({"losses", table.exL, table.exL / table.exF, kLossColour, {}});

    TScene scene;
    scene.title = "Exergy flow";
    std::vector<TShape> labels;
    labels.push_back(text({kMargin, 26},
                          "Exergy flow: fuel " + kilowatts(table.exF) + ", products " + kilowatts(table.exP) +
                              ", ε " + percent(table.epsilon),
                          12, TAnchor::start, kInkColour, true));

    // The fuel's label left of the band, which begins after it.
    const std::vector<std::string> fuelLines{"fuel", kilowatts(table.exF), "100.0 %"};
    const double x0 = kMargin + widest(fuelLines, kLabelSize) + 8;
    const double yFuel = kTop + kFuelWidth / 2 - kLine;
    for (std::size_t i = 0; i < fuelLines.size(); ++i)
        labels.push_back(
            text({x0 - 8, yFuel + i * kLine}, fuelLines[i], kLabelSize, TAnchor::end, kInkColour, i == 0));

    // The side bands, each as far right as its band and its label clear the last's.
    const double end = kTop + kFuelWidth + kDrop; // where the side bands' arrows begin
    double remaining = table.exF;
    double x = x0 + 2 * kGap;
    double lastLabelRight = x0;
    std::vector<TPoint> lowerEdge{{x0, kTop + kFuelWidth}};
    std::vector<TShape> bands;
    for (const TSideBand& side : sides) {
        const double width = scale * std::max(side.exergy, 0.0);
        const std::vector<std::string> lines{side.name, kilowatts(side.exergy), percent(side.share)};
        const double labelWidth = widest(lines, kLabelSize);
        x = std::max(x, lastLabelRight + kGap + labelWidth / 2 - width / 2);
        const double yBottom = kTop + scale * remaining;
        remaining -= std::max(side.exergy, 0.0);
        const double yTop = kTop + scale * remaining;
        lowerEdge.push_back({x, yBottom});
        lowerEdge.push_back({x, yTop});
        bands.push_back(sideBand(x, yTop, width, end, side.colour, side.item));
        const double centre = x + width / 2;
        const double yLabel = end + kLabelDrop;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            TText label =
                text({centre, yLabel + i * kLine}, lines[i], kLabelSize, TAnchor::middle, kInkColour, i == 0);
            if (i == 0)
                label.item = side.item;
            labels.push_back(label);
        }
        lastLabelRight = centre + labelWidth / 2;
        x += width + kGap;
    }

    // The trunk, from the fuel's edge to where the products go on; the products' band; its label.
    const double xProducts = std::max(x, lastLabelRight) + kGap;
    const double productWidth = scale * remaining;
    TPath trunk;
    trunk.closed = true;
    trunk.fill = kFuelColour;
    trunk.points = {{x0, kTop}, {xProducts, kTop}, {xProducts, kTop + productWidth}};
    trunk.points.insert(trunk.points.end(), lowerEdge.rbegin(), lowerEdge.rend());
    TPath products;
    products.closed = true;
    products.fill = kProductColour;
    const double xTip = xProducts + kProductRun;
    products.points = {{xProducts, kTop},
                       {xTip, kTop},
                       {xTip + tipOf(productWidth), kTop + productWidth / 2},
                       {xTip, kTop + productWidth},
                       {xProducts, kTop + productWidth}};
    // The bands under their labels.
    scene.shapes.push_back(std::move(trunk));
    scene.shapes.push_back(std::move(products));
    std::ranges::move(bands, std::back_inserter(scene.shapes));

    std::vector<std::string> productLines{"products", kilowatts(table.exP), percent(table.epsilon)};
    if (plant.exergy.netPowerIsProduct)
        productLines.push_back("net power: " + kilowatts(solution.netPower));
    const auto exergyOf = [&](const std::string& name) {
        const auto s = std::ranges::find(solution.streams, name, &process::TStreamResult::name);
        return s == solution.streams.end() ? 0.0 : s->exTotal;
    };
    for (const process::TStreamGain& gain : plant.exergy.productGains)
        productLines.push_back(gain.to + " less " + gain.from + ": " +
                               kilowatts(exergyOf(gain.to) - exergyOf(gain.from)));
    const double xLabel = xTip + tipOf(productWidth) + 8;
    const double yProducts = kTop + productWidth / 2 - kLine;
    for (std::size_t i = 0; i < productLines.size(); ++i)
        labels.push_back(text({xLabel, yProducts + i * kLine}, productLines[i], kLabelSize, TAnchor::start,
                              kInkColour, i == 0));

    std::ranges::move(labels, std::back_inserter(scene.shapes));

    scene.width = xLabel + widest(productLines, kLabelSize) + kMargin;
    scene.height = std::max(end + kLabelDrop + 2 * kLine, yProducts + productLines.size() * kLine) + kMargin;
    return scene;
}

} // namespace figures
