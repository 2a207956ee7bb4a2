#include "tools/accuracy/MarkdownReport.h"

#include "tools/accuracy/Figures.h"
#include "tools/accuracy/Format.h"
#include "tools/accuracy/ReadingGuide.h"

#include "gases/TgasesE.h"

#include <vector>

namespace accuracy {

namespace {

std::string row(const std::vector<std::string>& cells) {
    std::string text = "|";
    for (const std::string& cell : cells)
        text += " " + cell + " |";
    return text + "\n";
}

// A header row and its rule: the first `textColumns` columns left-aligned, the numbers right-aligned.
std::string header(const std::vector<std::string>& cells, std::size_t textColumns = 1) {
    std::vector<std::string> rule(cells.size(), "---:");
    for (std::size_t i = 0; i < textColumns; ++i)
        rule[i] = "---";
    return row(cells) + row(rule);
}

std::string name(const SpeciesComparison& comparison) {
    return std::string(kCatalogue[comparison.species].name);
}

std::string familyOf(species::Index species) {
    for (const Family& family : families())
        for (species::Index member : family.members)
            if (member == species)
                return std::string(family.slug);
    return "";
}

std::string introduction(std::span<const ReferenceSet> sets) {
    std::string text =
        "# Accuracy of the correlations\n\n"
        "How closely the calculator's 17 heat-capacity correlations, and the sensible enthalpy "
        "and entropy integrated from them, follow two standard references:\n\n";
    for (const ReferenceSet& set : sets)
        text += "- **" + set.name + "**: " + set.citation + ".\n";
    text += R"(
Their coefficients, with their sources, are in `data/reference/`. Atmospheric nitrogen (N2atm) is not a
NASA species: it is compared with the blend 0.988347 N2 + 0.011253 Ar + 0.0004 CO2 (mole fractions), which
reproduces its own molar mass (28.1541 kg/kmol) and enthalpy of formation (-157.408 kJ/kmol).

The calculator's values are those it shows for the pure gas (the species alone at fraction 1, at 101.325 kPa).
Every deviation is the calculator's value minus the reference's:

- cp: relative, cp/cp_ref - 1, in %;
- sensible enthalpy: (h - h(298.15 K)) - (h_ref - h_ref(298.15 K)), in kJ/kmol;
- entropy: (s - s(298.15 K)) - (s_ref - s_ref(298.15 K)), in kJ/(kmol·K).

The references give absolute enthalpies (including the enthalpy of formation) and absolute entropies at 1 bar;
only their differences from 298.15 K compare with the calculator's sensible values, and in those differences
the reference pressure cancels. The references' cp/R is multiplied by R = 8.31446261815324 kJ/(kmol·K).

This file and the figures `accuracy-*.svg` are written by `tools/accuracy`; regenerate them with
`cmake --build build --target accuracy_report`. A test fails when they are out of date.

)";
    return text;
}

std::string exitTable(std::span<const SpeciesComparison> comparisons, std::span<const ReferenceSet> sets) {
    std::string text = R"(## Where cp leaves 1 % and 5 % of the references

The scan starts at 298.15 K and goes up through every whole kelvin from 299 K to 1800 K. Each entry is the
first temperature of the scan at which |cp/cp_ref - 1| exceeds the band, so the band is crossed within the
kelvin below it; 298.15 means the correlation is outside the band already at 298.15 K, and "none" that it
stays inside up to 1800 K. The 5 % column against NASA 9 holds the temperatures from which gasprops warns
(`kCpValidityLimit`, which `tools/accuracy` writes into the build tree at every build).

)";
    std::vector<std::string> cells{"Species", "Family"};
    for (const ReferenceSet& set : sets)
        for (double band : kBands)
            cells.push_back(fixed(100 * band, 0) + " % of " + set.name + " [K]");
    text += header(cells, 2);
    for (const SpeciesComparison& comparison : comparisons) {
        cells = {name(comparison), familyOf(comparison.species)};
        for (const ReferenceComparison& against : comparison.against)
            for (const std::optional<double>& exit : against.exits)
                cells.push_back(temperatureOrNone(exit));
        text += row(cells);
    }
    return text + "\n";
}

std::string extreme(const Extreme& e, double scale, int decimals) {
    return signedFixed(scale * e.value, decimals) + " at " + temperature(e.T);
}

std::string largestTable(std::span<const SpeciesComparison> comparisons, std::span<const ReferenceSet> sets) {
    std::string text = R"(## Largest deviations from 300 K to 1773.15 K

The deviation of largest magnitude, with its sign and where it occurs [K], sought at every whole kelvin from
300 K to 1773 K and at 1773.15 K (1500 °C), the top of the calculator's working range.

)";
    std::vector<std::string> cells{"Species"};
    for (const char* quantity : {"cp [%]", "h - h(298.15 K) [kJ/kmol]", "s - s(298.15 K) [kJ/(kmol·K)]"})
        for (const ReferenceSet& set : sets)
            cells.push_back(std::string(quantity) + ", " + set.name);
    text += header(cells);
    for (const SpeciesComparison& comparison : comparisons) {
        cells = {name(comparison)};
        for (const ReferenceComparison& against : comparison.against)
            cells.push_back(extreme(against.cp, 100, 2));
        for (const ReferenceComparison& against : comparison.against)
            cells.push_back(extreme(against.h, 1, 1));
        for (const ReferenceComparison& against : comparison.against)
            cells.push_back(extreme(against.s, 1, 3));
        text += row(cells);
    }
    return text + "\n";
}

// One quantity at 300, 350, ..., 1800 K: a row per temperature, a column per species, each cell
// the deviation from every reference set in order.
std::string quantityTable(const std::string& title, std::span<const SpeciesComparison> comparisons,
                          std::span<const ReferenceSet> sets, double Deviation::*quantity, double scale,
                          int decimals) {
    std::string order;
    for (const ReferenceSet& set : sets)
        order += (order.empty() ? "" : " / ") + set.name;
    std::string text = "## " + title + "\n\nEach cell: deviation from " + order + ".\n\n";
    std::vector<std::string> cells{"T [K]"};
    for (const SpeciesComparison& comparison : comparisons)
        cells.push_back(name(comparison));
    text += header(cells);
    const std::vector<double> temperatures = tableTemperatures();
    for (std::size_t t = 0; t < temperatures.size(); ++t) {
        cells = {temperature(temperatures[t])};
        for (const SpeciesComparison& comparison : comparisons) {
            std::string cell;
            for (const ReferenceComparison& against : comparison.against)
                cell += (cell.empty() ? "" : " / ") +
                        signedFixed(scale * (against.table[t].deviation.*quantity), decimals);
            cells.push_back(cell);
        }
        text += row(cells);
    }
    return text + "\n";
}

std::string formationTable(std::span<const SpeciesComparison> comparisons,
                           std::span<const ReferenceSet> sets) {
    std::string text = R"(## Enthalpies of formation

The catalogue's enthalpy of formation hf of each species against the references' absolute enthalpy at
298.15 K [kJ/kmol]. The catalogue's SO2 value is -297095.3: the original data printed +297095.3, a sign error
of about 594000 kJ/kmol that the catalogue corrects; with the corrected sign SO2 agrees with the references
like the other species.

)";
    std::vector<std::string> cells{"Species", "catalogue hf"};
    for (const ReferenceSet& set : sets)
        cells.push_back(set.name + " h(298.15 K)");
    for (const ReferenceSet& set : sets)
        cells.push_back("catalogue - " + set.name);
    text += header(cells);
    for (const SpeciesComparison& comparison : comparisons) {
        const double hf = kCatalogue[comparison.species].formationEnthalpy;
        cells = {name(comparison), shortest(hf)};
        std::vector<std::string> differences;
        for (const ReferenceSet& set : sets) {
            const double reference = referenceState(set, kCatalogue[comparison.species].name, T0).h;
            cells.push_back(fixed(reference, 1));
            differences.push_back(signedFixed(hf - reference, 1));
        }
        cells.insert(cells.end(), differences.begin(), differences.end());
        text += row(cells);
    }
    return text + "\n";
}

std::string figures(std::span<const ReferenceSet> sets) {
    std::string text =
        "## Figures\n\ncp against T from 300 K to 1800 K, one figure per family of correlation: " +
        figureKey(sets) + ".\n\n";
    for (const Family& family : families())
        text += "![" + std::string(family.title) + "](" + figureFileName(family) + ")\n\n";
    return text;
}

} // namespace

std::string accuracyReport(std::span<const SpeciesComparison> comparisons,
                           std::span<const ReferenceSet> sets) {
    return introduction(sets) + exitTable(comparisons, sets) + largestTable(comparisons, sets) +
           quantityTable("cp: relative deviation [%]", comparisons, sets, &Deviation::cp, 100, 2) +
           quantityTable("h - h(298.15 K): deviation [kJ/kmol]", comparisons, sets, &Deviation::h, 1, 1) +
           quantityTable("s - s(298.15 K): deviation [kJ/(kmol·K)]", comparisons, sets, &Deviation::s, 1, 3) +
           formationTable(comparisons, sets) + figures(sets) + readingGuide(comparisons);
}

} // namespace accuracy
