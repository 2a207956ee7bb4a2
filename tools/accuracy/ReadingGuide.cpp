#include "tools/accuracy/ReadingGuide.h"

#include "tools/accuracy/Format.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace accuracy {

namespace {

constexpr std::size_t kNasa9 = 0; // the comparisons' first reference set
constexpr std::size_t kNasa7 = 1;
constexpr std::size_t kOnePercent = 0; // index in kBands
constexpr std::size_t kFivePercent = 1;

class Numbers {
public:
    explicit Numbers(std::span<const SpeciesComparison> comparisons) : comparisons_(comparisons) {}

    const SpeciesComparison& of(species::Index species) const {
        for (const SpeciesComparison& comparison : comparisons_)
            if (comparison.species == species)
                return comparison;
        throw std::out_of_range("no comparison of " + std::string(kCatalogue[species].name));
    }
    // Where cp leaves a band of a set [K], or "none".
    std::string exit(species::Index species, std::size_t set, std::size_t band) const {
        return temperatureOrNone(of(species).against[set].exits[band]);
    }
    // The largest deviation from NASA 9 over the working range, "-5.9 % at 1773.15 K".
    std::string largestCp(species::Index species) const {
        const Extreme& e = of(species).against[kNasa9].cp;
        return signedFixed(100 * e.value, 1) + " % at " + temperature(e.T) + " K";
    }
    // The same for the sensible enthalpy, with its share of the reference's value:
    // "-3448 kJ/kmol (-3.3 %) at 1773.15 K".
    std::string largestH(species::Index species) const {
        const Extreme& e = of(species).against[kNasa9].h;
        const double reference = calculatorEnthalpy(species, e.T) - e.value;
        return signedFixed(e.value, 0) + " kJ/kmol (" + signedFixed(100 * e.value / reference, 1) +
               " %) at " + temperature(e.T) + " K";
    }
    // The species for which `keep` holds, in report order, "N2, O2, ...".
    std::string names(const std::function<bool(const SpeciesComparison&)>& keep) const {
        std::string list;
        for (const SpeciesComparison& comparison : comparisons_)
            if (keep(comparison))
                list += (list.empty() ? "" : ", ") + std::string(kCatalogue[comparison.species].name);
        return list.empty() ? "none" : list;
    }

private:
    std::span<const SpeciesComparison> comparisons_;
};

bool staysIn(const SpeciesComparison& comparison, std::size_t band) {
    return std::all_of(comparison.against.begin(), comparison.against.end(),
                       [band](const ReferenceComparison& against) { return !against.exits[band]; });
}

} // namespace

std::string readingGuide(std::span<const SpeciesComparison> comparisons) {
    using namespace species;
    const Numbers n(comparisons);

    std::string text = "## Reading guide\n\n";
    text += "- Within 1 % of both references from 298.15 K to 1800 K: " +
            n.names([](const SpeciesComparison& c) { return staysIn(c, kOnePercent); }) + ".\n";
    text += "- Within 5 % of both, but not everywhere within 1 %: " + n.names([](const SpeciesComparison& c) {
        return !staysIn(c, kOnePercent) && staysIn(c, kFivePercent);
    }) + ".\n";
    text += "- Leaving 5 % below 1800 K: " +
            n.names([](const SpeciesComparison& c) { return !staysIn(c, kFivePercent); }) +
            "; `gasprops` warns when one of them is evaluated above the temperature where it leaves 5 % of "
            "NASA 9.\n\n";

    text +=
        "**Tabulated polynomials (N2, N2atm, O2, CO2, H2O, CO, H2): trust them over the whole range.** "
        "Their eighth-degree fits in T/1000 follow both references to a few tenths of a per cent, and their "
        "sensible enthalpies stay within about 230 kJ/kmol of the references at 1500 °C (0.3 % of the "
        "value or less). H2O is the weakest of them: it drifts low above 1200 K, to " +
        n.largestCp(H2O) +
        ". N2atm follows the N2-Ar-CO2 blend as closely as N2 follows pure nitrogen, which confirms "
        "both the blend and the lumped species.\n\n";

    text += "**Power laws (CH4, C2H4, NO, NO2): good except methane at high temperature.** C2H4 and NO stay "
            "within 1 %. NO2 reads 1 to 2.5 % low above about 330 K, a bias that grows slowly with T: " +
            n.largestCp(NO2) + ", its enthalpy " + n.largestH(NO2) +
            ". Methane is the correlation to watch: 1 % high at 298.15 K, within 1 % from about 305 K to "
            "625 K, then steadily lower than both references, down to " +
            n.largestCp(CH4) + "; its sensible enthalpy is off by as much as " + n.largestH(CH4) +
            ". It leaves 5 % of NASA 9 at " + n.exit(CH4, kNasa9, kFivePercent) +
            " K but 5 % of NASA 7 only at " + n.exit(CH4, kNasa7, kFivePercent) +
            " K: the two references differ by 0.8 % for methane at 1500 °C (the newer NASA 9 fit is the "
            "higher), and the correlation follows the older one more closely. Use it freely to about 1000 K "
            "(within 3 %), with care to 1500 K.\n\n";

    text +=
        "**Cubics (C2H6, H2S, C3H8, C4H10): good, except hydrogen sulphide above 1200 K.** C2H6, C3H8 "
        "and C4H10 stay within 2 % over the whole range; a cubic in T cannot follow the curvature of "
        "cp near room temperature, hence a hump of up to 1.7 % between 300 K and 450 K, and C3H8 climbs to "
        "1.4 % at 1500 °C. H2S is within 0.3 % up to about 1000 K, but its cubic reaches a maximum near "
        "1410 K and falls after it while the true cp keeps rising: it leaves 1 % of NASA 9 at " +
        n.exit(H2S, kNasa9, kOnePercent) + " K and 5 % at " + n.exit(H2S, kNasa9, kFivePercent) +
        " K, down to " + n.largestCp(H2S) + ". Trust H2S to about 1200 K.\n\n";

    text += "**Acetylene and sulphur dioxide: C2H2 to about 1100 K, SO2 within 5 %.** The C2H2 quartic in "
            "cp/R also peaks (near 1530 K) and falls: it leaves 1 % of NASA 9 at " +
            n.exit(C2H2, kNasa9, kOnePercent) + " K, is up to 2 % high around 1350 K, then drops to " +
            n.largestCp(C2H2) + "; it leaves 5 % at " + n.exit(C2H2, kNasa9, kFivePercent) +
            " K. Its enthalpy, the integral of cp, stays within about 1 %: at most " + n.largestH(C2H2) +
            ", because the high and the low parts partly cancel. The three-term SO2 correlation wanders "
            "between 2.6 % high near 400 K and 2 % low near 900 K, then rises to " +
            n.largestCp(SO2) +
            ": it stays inside 5 %, but it is the least accurate of the species that do.\n\n";

    text +=
        "**Enthalpy and entropy** carry the error of cp integrated from 298.15 K: near room temperature "
        "they are exact by construction, and at high temperature their relative error is smaller than that "
        "of cp at the same temperature, because the better low-temperature part of the integral dilutes "
        "it. The entropy errors follow the enthalpy errors.\n\n";

    text +=
        "**Enthalpies of formation.** The tabulated species agree with the references to within 13 kJ/kmol. "
        "The hydrocarbons, NO, NO2 and H2S carry older table values, 200 to 1500 kJ/kmol from the "
        "references (C2H2 the most, 0.6 %): small against heats of combustion, but visible in a careful "
        "energy balance. SO2, with its corrected negative sign, is within 300 kJ/kmol; the positive value "
        "of the original data was off by about 594000 kJ/kmol and would have wrecked any energy balance "
        "with sulphur.\n";
    return text;
}

} // namespace accuracy
