#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A small line-chart writer: axes with ticks, polylines, a vertical marker and a legend, as a
// standalone SVG document. Coordinates are written with one decimal, so the text is reproducible.

namespace accuracy {

struct LineStyle {
    std::string colour; // "#1f77b4"
    std::string dash;   // stroke-dasharray, "" for a solid line
};

struct Series {
    LineStyle style;
    std::vector<std::pair<double, double>> points; // (x, y) in data units
};

struct LegendEntry {
    std::string label;
    LineStyle style;
};

struct Chart {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    double xMin;
    double xMax;
    double xTick; // spacing of the x ticks; the y axis is fitted to the data
    std::vector<Series> series;
    std::vector<LegendEntry> legend;
    std::optional<std::pair<double, std::string>> marker; // a dotted vertical line at x, labelled
};

std::string lineChart(const Chart& chart);

} // namespace accuracy
