#include "tools/accuracy/Figures.h"

#include "tools/accuracy/SvgChart.h"

#include <array>

namespace accuracy {

namespace {

constexpr double kFirst = 300;
constexpr double kLast = 1800;
constexpr double kStep = 10; // [K] between the points of a curve

constexpr std::array<const char*, 7> kColours = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                                 "#9467bd", "#8c564b", "#17becf"};
// The correlation solid; the reference sets, in order, dashed and dotted.
struct Dash {
    const char* pattern; // stroke-dasharray
    const char* name;
};
constexpr std::array<Dash, 3> kDashes = {{{"", "solid"}, {"7 4", "dashed"}, {"2 3", "dotted"}}};

template <class Cp> std::vector<std::pair<double, double>> curve(Cp cp) {
    std::vector<std::pair<double, double>> points;
    for (double T = kFirst; T <= kLast; T += kStep)
        points.emplace_back(T, cp(T));
    return points;
}

} // namespace

std::string figureFileName(const Family& family) { return "accuracy-" + std::string(family.slug) + ".svg"; }

std::string figureKey(std::span<const ReferenceSet> sets) {
    std::string key = std::string("the correlation ") + kDashes[0].name;
    for (std::size_t r = 0; r < sets.size(); ++r)
        key += ", " + sets[r].name + " " + kDashes[r + 1].name;
    return key + "; the dashed vertical line is 1500 °C";
}

std::string cpFigure(const Family& family, std::span<const ReferenceSet> sets) {
    Chart chart{std::string(family.title) + ": cp against T",
                "T [K]",
                "cp [kJ/(kmol·K)]",
                kFirst,
                kLast,
                300,
                {},
                {},
                std::pair{kWorkingLimit, std::string("1500 °C")}};
    for (std::size_t k = 0; k < family.members.size(); ++k) {
        const species::Index species = family.members[k];
        const std::string_view name = kCatalogue[species].name;
        const std::string colour = kColours[k];
        chart.series.push_back(
            {{colour, kDashes[0].pattern}, curve([&](double T) { return calculatorCp(species, T); })});
        for (std::size_t r = 0; r < sets.size(); ++r)
            chart.series.push_back({{colour, kDashes[r + 1].pattern},
                                    curve([&](double T) { return referenceState(sets[r], name, T).cp; })});
        chart.legend.push_back({std::string(name), {colour, ""}});
    }
    const std::string grey = "#444444";
    chart.legend.push_back({"correlation", {grey, kDashes[0].pattern}});
    for (std::size_t r = 0; r < sets.size(); ++r)
        chart.legend.push_back({sets[r].name, {grey, kDashes[r + 1].pattern}});
    return lineChart(chart);
}

} // namespace accuracy
