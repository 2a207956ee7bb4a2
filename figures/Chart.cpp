/*
 * Turns data ranges into axes with round ticks and draws them as shapes of a scene. A range goes
 * through niceAxis to become a TAxis; a TChart holding two of these maps value pairs to page
 * points, and drawAxes uses that mapping to append grid, ticks, labels, frame and titles. The
 * small builders return paths and texts by value, and nothing here keeps state between calls. As
 * shapes are painted in order, whatever should lie over the grid has to be appended after
 * drawAxes.
 */
#include "figures/Chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace figures {

std::string fixedText(double value, int decimals) {
    // Below half a unit of the last digit the value would round to zero but keep its sign: with
    // one decimal, -0.04 is under 0.05 and gives "0.0".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0; // no "-0.0"
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
    // to_chars writes no terminating null, so its end pointer sets the length.
    return {buffer, end};
}

// Needs a positive step. The 1e-9 keeps a power of ten whose logarithm comes out a hair low from
// dropping to the next power. For 0.25 the power is -1 and the mantissa 2.5, giving 2 digits; for
// 20 the result is 0.
int TAxis::decimals() const {
    // The step is m·10^e with m in {1, 2, 2.5, 5}: 2.5 needs one digit more than its power.
    const int power = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / std::pow(10.0, power);
    return std::max(0, -power + (std::fabs(mantissa - 2.5) < 1e-6 ? 1 : 0));
}

TAxis niceAxis(double low, double high, std::string title, int ticks) {
    // Equal bounds would give a zero step, so they are spread first: 300 to 300 becomes 285 to
    // 315.
    if (!(high > low)) {
        const double half = std::max(1.0, 0.05 * std::fabs(low));
        low -= half;
        high += half;
    }
    // For 0 to 95 with 6 ticks, raw is 15.8 and fraction 1.58, so the step is 20 and the axis runs
    // from 0 to 100.
    const double raw = (high - low) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    const double mantissa = fraction < 1.5    ? 1
                            : fraction < 2.25 ? 2
                            : fraction < 3.5  ? 2.5
                            : fraction < 7.5  ? 5
                                              : 10;
    const double step = mantissa * power;
    // A bound within rounding of a tick is that tick.
    return {.low = std::floor(low / step + 1e-9) * step,
            .high = std::ceil(high / step - 1e-9) * step,
            .step = step,
            .title = std::move(title)};
}

// Linear and unclamped: values beyond the axis land outside the area. Page y grows downwards,
// hence the subtraction from bottom(). Both axes need high different from low.
TPoint TChart::at(double xValue, double yValue) const {
    return {left + (xValue - x.low) / (x.high - x.low) * width,
            bottom() - (yValue - y.low) / (y.high - y.low) * height};
}

TPath polyline(std::vector<TPoint> points, TStroke stroke, TItem item) {
    TPath path;
    path.points = std::move(points);
    path.stroke = stroke;
    path.item = std::move(item);
    return path;
}

TPath dot(TPoint centre, double radius, TColour fill, TItem item) {
    TPath path;
    path.closed = true;
    path.fill = fill;
    path.item = std::move(item);
    constexpr int kSides = 16;
    for (int i = 0; i < kSides; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSides;
        path.points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return path;
}

TText text(TPoint at, std::string line, double size, TAnchor anchor, TColour colour, bool bold) {
    TText shape;
    shape.at = at;
    shape.text = std::move(line);
    shape.size = size;
    shape.anchor = anchor;
    shape.colour = colour;
    shape.bold = bold;
    return shape;
}

namespace {

// The ticks of an axis, counted from its low end so that no sum of steps drifts.
std::vector<double> ticksOf(const TAxis& axis) {
    std::vector<double> ticks;
    // Rounded, not truncated, since the quotient may fall just short of a whole number. The loop
    // includes both ends: 0 to 1 by 0.2 counts 5 steps and gives six ticks.
    const int count = static_cast<int>(std::lround((axis.high - axis.low) / axis.step));
    for (int i = 0; i <= count; ++i)
        ticks.push_back(axis.low + i * axis.step);
    return ticks;
}

} // namespace

void drawAxes(TScene& scene, const TChart& chart) {
    constexpr double kTick = 4, kLabelSize = 8, kTitleSize = 9;
    const TStroke grid{kGridColour, 0.6};
    const TStroke ink{kInkColour, 0.8};
    for (const double x : ticksOf(chart.x)) {
        const double px = chart.at(x, chart.y.low).x;
        scene.shapes.push_back(polyline({{px, chart.top}, {px, chart.bottom()}}, grid));
        scene.shapes.push_back(polyline({{px, chart.bottom()}, {px, chart.bottom() + kTick}}, ink));
        scene.shapes.push_back(text({px, chart.bottom() + kTick + 10}, fixedText(x, chart.x.decimals()),
                                    kLabelSize, TAnchor::middle));
    }
    for (const double y : ticksOf(chart.y)) {
        const double py = chart.at(chart.x.low, y).y;
        scene.shapes.push_back(polyline({{chart.left, py}, {chart.right(), py}}, grid));
        scene.shapes.push_back(polyline({{chart.left - kTick, py}, {chart.left, py}}, ink));
        scene.shapes.push_back(text({chart.left - kTick - 3, py + 3}, fixedText(y, chart.y.decimals()),
                                    kLabelSize, TAnchor::end));
    }
    TPath frame = polyline({{chart.left, chart.top},
                            {chart.right(), chart.top},
                            {chart.right(), chart.bottom()},
                            {chart.left, chart.bottom()}},
                           ink);
    // polyline leaves the path open; closing it adds the left side.
    frame.closed = true;
    scene.shapes.push_back(frame);
    scene.shapes.push_back(text({chart.left + chart.width / 2, chart.bottom() + kTick + 28}, chart.x.title,
                                kTitleSize, TAnchor::middle));
    // Placed 12 pt inside the left edge of the margin, clear of the tick labels.
    TText yTitle = text({chart.left - kChartMargin.left + 12, chart.top + chart.height / 2}, chart.y.title,
                        kTitleSize, TAnchor::middle);
    yTitle.angle = 90;
    scene.shapes.push_back(yTitle);
}

} // namespace figures
