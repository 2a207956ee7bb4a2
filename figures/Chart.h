#pragma once

// What the charts of a plant share: their colours, numbers as they write them, and axes with
// ticks at round values and titles with units.

#include "figures/Scene.h"

#include <string>
#include <vector>

namespace figures {

inline constexpr TColour kHotColour = 0xC0504D;  // a gas, a hot side
inline constexpr TColour kColdColour = 0x1F77B4; // water, a cold side
inline constexpr TColour kInkColour = 0x262626;  // frames, ticks, texts
inline constexpr TColour kMutedColour = 0x7F7F7F;
inline constexpr TColour kGridColour = 0xE3E3E3;

// `value` with `decimals` digits after the point, whatever the locale: "12.3", "-0.25".
std::string fixedText(double value, int decimals);

// An axis: the range shown, from one tick to another, the step between ticks and its title.
struct TAxis {
    double low = 0;
    double high = 1;
    double step = 0.2;
    std::string title; // "T [K]"

    // The digits after the point its tick labels need.
    int decimals() const;
};

// The axis over [low, high] with about `ticks` ticks a round step apart (1, 2, 2.5 or 5 times a
// power of ten), its ends on ticks.
TAxis niceAxis(double low, double high, std::string title, int ticks = 6);

// A chart's plotting area on the page [pt] and its axes.
struct TChart {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    TAxis x;
    TAxis y;

    // The point of a value pair on the page.
    TPoint at(double xValue, double yValue) const;
    double bottom() const { return top + height; }
    double right() const { return left + width; }
};

// The grid, the frame, the ticks with their labels and both axes' titles. What a chart's frame
// needs around its area: kChartMargin.left on the left (tick labels and the turned title),
// kChartMargin.bottom below.
void drawAxes(TScene& scene, const TChart& chart);

struct TChartMargin {
    double left;
    double bottom;
};
inline constexpr TChartMargin kChartMargin = {58, 40};

// A stroked polyline.
TPath polyline(std::vector<TPoint> points, TStroke stroke, TItem item = {});
// A filled circle of `radius` [pt] as a closed polygon.
TPath dot(TPoint centre, double radius, TColour fill, TItem item = {});
TText text(TPoint at, std::string line, double size, TAnchor anchor = TAnchor::start,
           TColour colour = kInkColour, bool bold = false);

} // namespace figures
