#include "tools/accuracy/SvgChart.h"

#include "runtime/MarkupText.h"
#include "tools/accuracy/Format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace accuracy {

namespace {

constexpr double kWidth = 760;
constexpr double kHeight = 460;
constexpr double kLeft = 70;   // plot area, in SVG units
constexpr double kRight = 570; // the legend stands to its right
constexpr double kTop = 40;
constexpr double kBottom = 400;

std::string coordinate(double v) { return fixed(v, 1); }

// A tick spacing of 1, 2 or 5 times a power of ten giving about six intervals over span.
double niceStep(double span) {
    const double raw = span / 6;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

std::string strokeAttributes(const LineStyle& style, double width) {
    std::string text =
        "fill=\"none\" stroke=\"" + style.colour + "\" stroke-width=\"" + fixed(width, 1) + "\"";
    if (!style.dash.empty())
        text += " stroke-dasharray=\"" + style.dash + "\"";
    return text;
}

std::string line(double x1, double y1, double x2, double y2, const std::string& attributes) {
    return "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" + coordinate(x2) +
           "\" y2=\"" + coordinate(y2) + "\" " + attributes + "/>\n";
}

std::string text(double x, double y, const std::string& anchor, const std::string& content,
                 const std::string& extra = "") {
    return "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + runtime::xmlEscaped(content) + "</text>\n";
}

} // namespace

std::string lineChart(const Chart& chart) {
    double yLow = std::numeric_limits<double>::infinity();
    double yHigh = -yLow;
    for (const Series& series : chart.series)
        for (const auto& [x, y] : series.points) {
            yLow = std::min(yLow, y);
            yHigh = std::max(yHigh, y);
        }
    const double yTick = niceStep(yHigh - yLow);
    const double yMin = std::floor(yLow / yTick) * yTick;
    const double yMax = std::ceil(yHigh / yTick) * yTick;
    const auto px = [&](double x) {
        return kLeft + (x - chart.xMin) / (chart.xMax - chart.xMin) * (kRight - kLeft);
    };
    const auto py = [&](double y) { return kBottom - (y - yMin) / (yMax - yMin) * (kBottom - kTop); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fixed(kWidth, 0) +
                      "\" height=\"" + fixed(kHeight, 0) + "\" viewBox=\"0 0 " + fixed(kWidth, 0) + " " +
                      fixed(kHeight, 0) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += text(kWidth / 2, 22, "middle", chart.title, " font-size=\"15\"");

    const std::string grid = "stroke=\"#dddddd\" stroke-width=\"1\"";
    for (int i = 0; chart.xMin + i * chart.xTick <= chart.xMax + 1e-9; ++i) {
        const double x = chart.xMin + i * chart.xTick;
        svg += line(px(x), kTop, px(x), kBottom, grid);
        svg += text(px(x), kBottom + 16, "middle", fixed(x, 0));
    }
    const int yDecimals = std::max(0, -static_cast<int>(std::floor(std::log10(yTick))));
    for (int i = 0; yMin + i * yTick <= yMax + yTick * 1e-9; ++i) {
        const double y = yMin + i * yTick;
        svg += line(kLeft, py(y), kRight, py(y), grid);
        svg += text(kLeft - 6, py(y) + 4, "end", fixed(y, yDecimals));
    }
    svg += "<rect x=\"" + coordinate(kLeft) + "\" y=\"" + coordinate(kTop) + "\" width=\"" +
           coordinate(kRight - kLeft) + "\" height=\"" + coordinate(kBottom - kTop) +
           "\" fill=\"none\" stroke=\"black\" stroke-width=\"1\"/>\n";
    svg += text((kLeft + kRight) / 2, kBottom + 36, "middle", chart.xLabel);
    svg += text(18, (kTop + kBottom) / 2, "middle", chart.yLabel,
                " transform=\"rotate(-90 18 " + coordinate((kTop + kBottom) / 2) + ")\"");

    if (chart.marker) {
        const double x = px(chart.marker->first);
        svg += line(x, kTop, x, kBottom, "stroke=\"#555555\" stroke-width=\"1\" stroke-dasharray=\"4 4\"");
        svg += text(x - 4, kBottom - 8, "end", chart.marker->second, " fill=\"#555555\"");
    }

    for (const Series& series : chart.series) {
        svg += "<polyline " + strokeAttributes(series.style, 1.6) + " points=\"";
        for (std::size_t i = 0; i < series.points.size(); ++i) {
            svg += (i ? " " : "") + coordinate(px(series.points[i].first)) + "," +
                   coordinate(py(series.points[i].second));
        }
        svg += "\"/>\n";
    }

    double legendY = kTop + 8;
    for (const LegendEntry& entry : chart.legend) {
        svg += line(kRight + 20, legendY, kRight + 56, legendY, strokeAttributes(entry.style, 2.0));
        svg += text(kRight + 64, legendY + 4, "start", entry.label);
        legendY += 20;
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace accuracy
