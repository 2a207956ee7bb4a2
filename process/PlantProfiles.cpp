/*
 * Turns a solved plant into point lists for the T-Q and T-s diagrams, without solving the plant
 * again. Streams are looked up by name, and TSide interpolates enthalpy and pressure between two
 * of them and inverts these to temperatures; both diagrams use it. For T-Q, exchangerProfiles
 * picks the components, boilerOf gathers the sections on one gas path, and profileOf stacks their
 * curves on a single heat axis. For T-s, waterCycle traces the water through the components, and
 * saturationDome depends on no plant. TSide and the section lists point into the solution, which
 * must outlive them; the returned results hold copies.
 */
#include "process/PlantProfiles.h"

#include "process/InverseStates.h"
#include "process/MessageText.h"
#include "process/PlantSystem.h"
#include "water/Water.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace process {

namespace {

using Type = TComponentType;

// Uniform steps per section; a gas's T(h) bends little over one step.
constexpr int kSteps = 48;

// The reference is into `solution` itself, so the pointers TSide takes from it hold only as long
// as that solution does.
const TStreamResult& streamNamed(const TPlantSolution& solution, const std::string& name) {
    const auto at = std::ranges::find(solution.streams, name, &TStreamResult::name);
    if (at == solution.streams.end())
        throw PlantError("The plant's diagrams: the stream " + inQuotes(name) + " is not in the solution");
    return *at;
}

// One side of an exchange, from its state at f = 0 to that at f = 1, its enthalpy (and pressure)
// linear in f; no stream: the surroundings, at a fixed T.
struct TSide {
    const TStreamResult* a = nullptr;
    const TStreamResult* b = nullptr;
    double ambientT = 0;

    bool isWater() const { return a && a->fluid == TFluid::water; }
    // Needs both streams: on a side that is the surroundings `a` and `b` are null, so callers test
    // isWater() or `a` first.
    double h(double f) const { return a->h + f * (b->h - a->h); }
    double p(double f) const { return a->p + f * (b->p - a->p); }

    double T(double f) const {
        // Must come before the end tests below, which read the streams the surroundings do not
        // have.
        if (!a)
            return ambientT;
        // The ends return the solved temperatures instead of inverting h, so a curve meets its
        // streams' values exactly.
        if (f <= 0)
            return a->T;
        if (f >= 1)
            return b->T;
        // Inverting from p and h, not p and T, keeps the state defined inside the dome, where T
        // stands still while h changes.
        if (isWater())
            return water::waterFromPh(p(f), h(f)).T;
        // A gas's T(h) is searched for in a bracket around the end temperatures, whichever end is
        // hotter: ends at 400 K and 800 K give 200 K to 1600 K, cut to kSearchLimits.
        const double low = std::min(a->T, b->T), high = std::max(a->T, b->T);
        return temperatureFromEnthalpy(
            a->composition, h(f),
            {std::max(kSearchLimits.low, 0.5 * low), std::min(kSearchLimits.high, 2 * high)});
    }

    // Where the water starts or ends boiling or condensing: h(f) crosses the saturated liquid's
    // or vapour's enthalpy at p(f), found between two steps by bisection.
    void phaseChanges(std::vector<double>& fs) const {
        if (!isWater())
            return;
        // x is the steam quality: 0 tests against the saturated liquid, 1 against the saturated
        // vapour.
        for (const double x : {0.0, 1.0}) {
            const auto offset = [&](double f) {
                const double pf = p(f);
                // At or above the critical pressure there is no saturation line to cross; NaN
                // makes the sign test below fail, so no point is added.
                return pf < water::kCriticalPressure ? h(f) - water::waterFromPx(pf, x).h : NAN;
            };
            for (int i = 0; i < kSteps; ++i) {
                double lo = double(i) / kSteps, hi = double(i + 1) / kSteps;
                double gLo = offset(lo);
                const double gHi = offset(hi);
                // Written as a negation so that NaN skips the step too. A crossing exactly on a
                // step's end gives a product of 0 and is skipped as well, that f being one of the
                // uniform steps already.
                if (!(gLo * gHi < 0))
                    continue;
                // Sixty halvings of a step of 1/48 go below the resolution of a double, so no
                // tolerance test is needed.
                for (int k = 0; k < 60; ++k) {
                    const double mid = 0.5 * (lo + hi);
                    const double g = offset(mid);
                    // Keeps the half whose ends still differ in sign: lo moves while g has gLo's
                    // sign, hi otherwise.
                    if ((g < 0) == (gLo < 0))
                        lo = mid, gLo = g;
                    else
                        hi = mid;
                }
                fs.push_back(0.5 * (lo + hi));
            }
        }
    }
};

// Tells the two kinds of condenser apart by the missing second inlet. Code that reads inlets[1] or
// outlets[1] must ask this first.
bool cooledToSurroundings(const TComponentResult& c) {
    return c.type == Type::condenser && c.inlets.size() < 2;
}

// Both sides are read at the same f, the share of the section's heat passed from its cold end.
// That works because each side's enthalpy is linear in f, so equal f means equal Q in counterflow.
TSectionProfile sectionProfile(const TPlantDescription& plant, const TPlantSolution& solution,
                               const TComponentResult& c, double QStart) {
    TSectionProfile section;
    section.component = c.name;
    section.type = c.type;
    section.QStart = QStart;
    // A component without a reported heat counts as 0: its points then all lie at QStart and the
    // next section starts there too.
    const double heat = c.heat.value_or(0);
    section.QEnd = QStart + heat;
    section.hotInlet = c.inlets[0];
    section.hotOutlet = c.outlets[0];
    // The hot side from its outlet (f = 0) to its inlet, the cold from its inlet to its outlet.
    const TSide hot{&streamNamed(solution, c.outlets[0]), &streamNamed(solution, c.inlets[0])};
    TSide cold{.ambientT = plant.ambientT};
    if (!cooledToSurroundings(c)) {
        section.coldInlet = c.inlets[1];
        section.coldOutlet = c.outlets[1];
        cold.a = &streamNamed(solution, c.inlets[1]);
        cold.b = &streamNamed(solution, c.outlets[1]);
    }

    std::vector<double> fs;
    // With 48 steps a section of 960 kW gets a point every 20 kW, and the phase changes of either
    // side are added between them.
    for (int i = 0; i <= kSteps; ++i)
        fs.push_back(double(i) / kSteps);
    hot.phaseChanges(fs);
    cold.phaseChanges(fs);
    std::sort(fs.begin(), fs.end());
    // A phase change within 1e-12 of its neighbour would give a doubled point. unique compares
    // neighbours, so the sort has to come first.
    fs.erase(std::unique(fs.begin(), fs.end(), [](double x, double y) { return y - x < 1e-12; }), fs.end());
    for (const double f : fs)
        section.points.push_back({QStart + f * heat, hot.T(f), cold.T(f)});

    const TProfilePoint& end = section.points.back();
    if (c.type == Type::economizer) {
        // The upper end of this gap is not the gas but the water's boiling temperature at its
        // outlet pressure: boiling at 453 K and leaving at 445 K, the water has an approach of 8
        // K.
        section.approach = {section.QEnd, water::saturationTemperature(cold.b->p), end.TCold};
        section.approachName = "approach to saturation";
    } else if (c.type != Type::evaporator && !cooledToSurroundings(c)) {
        section.approach = {section.QEnd, end.THot, end.TCold};
        section.approachName = "approach";
    }
    return section;
}

// The boiler sections that share `start`'s gas path, in gas-flow order: back up to the first
// section (the one whose gas comes from no section), then on along the gas.
std::vector<const TComponentResult*> boilerOf(const TPlantSolution& solution, const TComponentResult& start) {
    // Sections are linked through stream names alone: one section's gas outlet is the next one's
    // gas inlet, always index 0.
    const auto byGasInlet = [&](const std::string& gas) -> const TComponentResult* {
        for (const TComponentResult& c : solution.components)
            if (isBoilerSection(c.type) && c.inlets[0] == gas)
                return &c;
        return nullptr;
    };
    const auto byGasOutlet = [&](const std::string& gas) -> const TComponentResult* {
        for (const TComponentResult& c : solution.components)
            if (isBoilerSection(c.type) && c.outlets[0] == gas)
                return &c;
        return nullptr;
    };
    std::set<const TComponentResult*> seen{&start};
    const TComponentResult* first = &start;
    // Started from EV in a path SH, EV, EC, this steps back to SH and stops, as no section gives
    // off SH's gas; the loop below then collects SH, EV, EC.
    while (const TComponentResult* before = byGasOutlet(first->inlets[0])) {
        if (!seen.insert(before).second)
            break; // a gas path in a ring: begin anywhere
        first = before;
    }
    std::vector<const TComponentResult*> sections{first};
    // In a ring this walk would come round again, so it ends at the first section already listed.
    while (const TComponentResult* after = byGasInlet(sections.back()->outlets[0])) {
        if (std::ranges::find(sections, after) != sections.end())
            break;
        sections.push_back(after);
    }
    return sections;
}

// `gasOrder` must hold at least one component; a single one keeps its own name.
TExchangerProfile profileOf(const TPlantDescription& plant, const TPlantSolution& solution,
                            const std::vector<const TComponentResult*>& gasOrder) {
    TExchangerProfile profile;
    profile.name = gasOrder.front()->name;
    if (gasOrder.size() > 1) {
        profile.name = "boiler:";
        for (const TComponentResult* c : gasOrder)
            profile.name += (c == gasOrder.front() ? " " : ", ") + c->name;
    }
    // Stacked from the stack end: the last section in the gas's path first.
    for (auto c = gasOrder.rbegin(); c != gasOrder.rend(); ++c) {
        // The heat summed so far is the section's start, so this call comes before the update.
        // Sections of 10, 30 and 8 kW from the stack end span 0 to 10, 10 to 40 and 40 to 48 kW.
        profile.sections.push_back(sectionProfile(plant, solution, **c, profile.heat));
        profile.heat = profile.sections.back().QEnd;
    }
    // The default pinch has a gap of 0, which no positive gap would undercut, so the first point
    // is taken unconditionally. On a tie the point nearer the stack end stays, and a negative gap,
    // where the curves cross, is kept as it is.
    bool found = false;
    for (const TSectionProfile& section : profile.sections)
        for (const TProfilePoint& point : section.points)
            if (!found || point.THot - point.TCold < profile.pinch.gap()) {
                profile.pinch = {point.Q, point.THot, point.TCold};
                profile.pinchComponent = section.component;
                found = true;
            }
    return profile;
}

void requireExchanger(const TPlantDescription& plant, const TComponentResult& c) {
    if (isExchanger(c.type))
        return;
    // The solution's component is looked up in the description for its line in the input; 0 stands
    // for a component not found there.
    const auto d = std::ranges::find(plant.components, c.name, &TComponentDescription::name);
    const int line = d == plant.components.end() ? 0 : d->line;
    const std::string what = "the T-Q diagram shows an exchanger, a boiler section or a condenser, not a " +
                             std::string(componentTypeName(c.type));
    throw PlantError({TPlantSite::Kind::component, c.name, "", line, ""}, what,
                     std::string(componentTypeName(c.type)) + " " + c.name + plant::lineText(line) + ": " +
                         what);
}

} // namespace

bool isBoilerSection(TComponentType type) {
    return type == Type::economizer || type == Type::evaporator || type == Type::superheater;
}

bool isExchanger(TComponentType type) {
    return type == Type::heatExchanger || type == Type::condenser || isBoilerSection(type);
}

std::vector<TExchangerProfile> exchangerProfiles(const TPlantDescription& plant,
                                                 const TPlantSolution& solution,
                                                 const std::string& component) {
    const auto profileFrom = [&](const TComponentResult& c) {
        return profileOf(plant, solution,
                         isBoilerSection(c.type) ? boilerOf(solution, c)
                                                 : std::vector<const TComponentResult*>{&c});
    };
    if (!component.empty()) {
        const auto c = std::ranges::find(solution.components, component, &TComponentResult::name);
        if (c == solution.components.end())
            throw PlantError({TPlantSite::Kind::component, component, "", 0, ""}, "no component is named so",
                             "The T-Q diagram: no component is named " + inQuotes(component));
        requireExchanger(plant, *c);
        return {profileFrom(*c)};
    }
    std::vector<TExchangerProfile> profiles;
    // Names of the sections already on a panel. A boiler is drawn when its first section in
    // component order comes up, and its other sections are then passed over.
    std::set<std::string> drawn;
    for (const TComponentResult& c : solution.components) {
        if (!isExchanger(c.type) || drawn.contains(c.name))
            continue;
        profiles.push_back(profileFrom(c));
        for (const TSectionProfile& section : profiles.back().sections)
            drawn.insert(section.component);
    }
    if (profiles.empty())
        throw PlantError("The T-Q diagram: the plant has no heat exchanger, boiler section or condenser");
    return profiles;
}

TSaturationDome saturationDome(int points) {
    TSaturationDome dome;
    const double TLow = water::kRange.TMin, TCritical = water::kCriticalTemperature;
    for (int i = 0; i <= points; ++i) {
        // Steps that shrink toward the critical point, where s(T) turns vertical.
        const double u = double(i) / points;
        // The share of the range covered is 1 - (1 - u)², so with 120 points the first step is
        // about 6.2 K and the last about 0.03 K. The last point takes the critical temperature
        // itself, so rounding cannot carry it past the end of the saturation line.
        const double T = i == points ? TCritical : TLow + (TCritical - TLow) * (1 - (1 - u) * (1 - u));
        dome.liquid.push_back({water::waterFromTx(T, 0).s, T});
        dome.vapour.push_back({water::waterFromTx(T, 1).s, T});
    }
    return dome;
}

TWaterCycle waterCycle(const TPlantSolution& solution) {
    TWaterCycle cycle;
    for (const TStreamResult& s : solution.streams)
        if (s.fluid == TFluid::water)
            cycle.states.push_back({s.name, s.s, s.T, s.p});
    if (cycle.states.empty())
        throw PlantError("The T-s diagram: the plant has no water stream");

    for (const TComponentResult& c : solution.components) {
        // The paths that carry water from an inlet to an outlet: both sides of an exchanger, the
        // one of a pump or a turbine; a splitter's outlets are its inlet's state.
        std::vector<std::pair<std::string, std::string>> paths;
        if (isExchanger(c.type)) {
            // Inlet and outlet of the same index belong to the same side; a condenser cooled by
            // the surroundings yields just its one side.
            for (std::size_t side = 0; side < std::min(c.inlets.size(), c.outlets.size()); ++side)
                paths.emplace_back(c.inlets[side], c.outlets[side]);
        } else if (c.type == Type::pump || c.type == Type::steamTurbine) {
            paths.emplace_back(c.inlets[0], c.outlets[0]);
        }
        for (const auto& [in, out] : paths) {
            const TStreamResult& a = streamNamed(solution, in);
            const TStreamResult& b = streamNamed(solution, out);
            // Drops the gas sides of exchangers, judged by the inlet stream.
            if (a.fluid != TFluid::water)
                continue;
            TWaterProcess process{c.name, in, out, {{a.s, a.T}}};
            if (isExchanger(c.type)) {
                // Here f runs from inlet to outlet on either side, in the direction of flow,
                // unlike the hot side of a T-Q section.
                const TSide side{&a, &b};
                std::vector<double> fs;
                // Leaves out f = 0 and f = 1, whose points come from the solved streams before and
                // after this loop. Without a phase change an exchanger's path has 49 points, a
                // pump's or turbine's 2.
                for (int i = 1; i < kSteps; ++i)
                    fs.push_back(double(i) / kSteps);
                // Puts a point on the dome's edge itself, so the path's corner there is not cut
                // off between two steps.
                side.phaseChanges(fs);
                std::ranges::sort(fs);
                for (const double f : fs) {
                    const water::TWaterState state = water::waterFromPh(side.p(f), side.h(f));
                    process.points.push_back({state.s, state.T});
                }
            }
            process.points.push_back({b.s, b.T});
            cycle.processes.push_back(std::move(process));
        }
    }
    return cycle;
}

} // namespace process
