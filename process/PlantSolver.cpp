#include "process/PlantSolver.h"

#include "process/Combustion.h"
#include "process/ComponentSupport.h"
#include "process/PlantNetwork.h"
#include "process/WaterComponents.h"
#include "process/WaterLink.h"
#include "runtime/FloatFaults.h"

#include <cmath>

namespace process {

namespace {

using namespace plant;

// Every scaled residual of the solution is at most this: balances close to well within 1e-9.
constexpr double kTolerance = 1e-11;
constexpr int kMaxIterations = 100;

// A quantity the description gives comes back as given, not as the solution's rounding of it.
double asGiven(const std::optional<double>& given, double solved) { return given ? *given : solved; }

TStreamResult streamResult(const TNetwork& network, const TValues& x, int s) {
    const TStreamUnknowns& u = network.stream(s);
    const TStreamDescription& d = *u.description;
    TStreamResult r{.name = d.name,
                    .fluid = d.fluid,
                    .composition = {},
                    .T = 0,
                    .p = asGiven(d.p, network.p(s, x)),
                    .massFlow = 0,
                    .molarFlow = 0,
                    .h = 0,
                    .s = 0,
                    .quality = {},
                    .HSensible = 0,
                    .HTotal = 0,
                    .exFlow = 0,
                    .exChem = 0,
                    .exTotal = 0};
    if (d.fluid == TFluid::gas) {
        TComposition flows = network.flows(s, x);
        double n = 0;
        for (const double each : flows)
            n += std::fabs(each);
        // A species whose flow is within rounding of 0 (the methane left after combustion, the
        // 0 of a composition given) is 0; one below that is a fault of the description.
        for (const std::size_t i : network.speciesOf(s)) {
            double& flow = flows[i];
            if (std::fabs(flow) <= 1e-12 * n)
                flow = 0;
            if (flow < 0)
                streamFault(d, "",
                            "its flow of " + std::string(kCatalogue[i].name) + " is " + numberText(flow) +
                                " kmol/s, below 0");
        }
        n = 0;
        for (const double each : flows)
            n += each;
        r.T = asGiven(d.T, network.T(s, x));
        if (n > 0)
            for (std::size_t i = 0; i < kSpeciesCount; ++i)
                r.composition[i] = flows[i] / n;
        else if (d.composition)
            r.composition = *d.composition;
        r.molarFlow = asGiven(d.molarFlow, n);
        r.massFlow = asGiven(d.massFlow, n * MixMolarMass(r.composition));
        r.h = MixEnthalpy(r.composition, r.T);
        r.s = MixEntropy(r.composition, r.T, r.p);
        r.HSensible = r.molarFlow * r.h;
        r.HTotal = r.molarFlow * (r.h + MixFormationEnthalpy(r.composition));
        r.exFlow = r.molarFlow * MixFlowExergy(r.composition, r.T, r.p);
        r.exChem = r.molarFlow * MixChemicalExergy(r.composition);
    } else {
        const water::TWaterState w = network.waterState(s, x);
        r.T = asGiven(d.T, w.T);
        r.massFlow = asGiven(d.massFlow, network.at(u.m, x));
        r.molarFlow = asGiven(d.molarFlow, r.massFlow / water::kMolarMass);
        r.h = w.h;
        r.s = w.s;
        // A quality given puts the state on the saturation line, where IF97's state from (p, h)
        // is single-phase: the stream keeps the quality it was given.
        r.quality = d.quality ? d.quality : w.x;
        r.HSensible = r.massFlow * r.h;
        r.HTotal = r.molarFlow * waterTotalEnthalpy(w);
        r.exFlow = r.massFlow * w.exFlow;
        r.exChem = r.massFlow * waterChemicalExergy();
    }
    r.exTotal = r.exFlow + r.exChem;
    return r;
}

// The cause of a failure to solve, where a model can name one from the last iterate.
void diagnose(const TNetwork& network, const TValues& last) {
    network.diagnoseStreams(last);
    for (const TComponentView& c : network.components())
        modelOf(c.description.type).diagnosePressures(network, c, last);
    for (const TComponentView& c : network.components())
        modelOf(c.description.type).diagnose(network, c, last);
}

} // namespace

TPlantSolution solvePlant(const TPlantDescription& plant, const TPlantSolution* start,
                          const std::atomic<bool>* cancel) {
    // Newton's trial steps may overflow where the equations cannot be evaluated, which the
    // solver handles by their non-finite residuals: no fault flag they raise may outlive the solve
    // and end a later calculation, nor one raised before it end this one.
    struct TFaultFlagsCleared {
        TFaultFlagsCleared() { runtime::clearFloatFaults(); }
        ~TFaultFlagsCleared() { runtime::clearFloatFaults(); }
    } cleared;
    if (plant.streams.empty())
        throw PlantError("The plant holds no streams: describe its streams and its components");
    if (plant.components.empty())
        throw PlantError("The plant holds no components: describe the components that join its streams");
    throwIfCancelled(cancel);
    const std::shared_ptr<const TNetwork> built = buildNetwork(plant, cancel);
    const TNetwork& network = *built;
    throwIfCancelled(cancel);
    requireWellPosed(network.system());
    throwIfCancelled(cancel);
    TValues x0 = network.guess();
    if (start && start->unknowns.size() == x0.size())
        x0 = start->unknowns;
    TValues last;
    TNewtonResult newton;
    try {
        newton = solveNewton(network.system(), x0, kTolerance, kMaxIterations, &last, cancel);
    } catch (const PlantError&) {
        diagnose(network, last.empty() ? x0 : last);
        throw;
    }

    // A cause a model can name comes before what it led to.
    throwIfCancelled(cancel);
    diagnose(network, newton.x);
    throwIfCancelled(cancel);

    // The results of the streams in the plant; one that no component touches is left out, and said.
    TPlantSolution solution{};
    TSolvedPlant solved{network, newton.x, {}};
    std::vector<std::string> stray;
    for (std::size_t s = 0; s < network.streamCount(); ++s) {
        const int index = static_cast<int>(s);
        if (network.inPlant(index)) {
            solved.streams.push_back(streamResult(network, newton.x, index));
            continue;
        }
        solved.streams.push_back({});
        stray.push_back("stream " + plant.streams[s].name + lineText(plant.streams[s].line));
    }
    if (stray.size() == 1)
        solution.warnings.push_back(
            stray[0] + ": no component takes it in or gives it out; it is left out of the plant");
    else if (!stray.empty())
        solution.warnings.push_back(
            std::to_string(stray.size()) +
            " streams that no component takes in or gives out are left out of the plant: " +
            listedText(stray));
    for (std::size_t s = 0; s < network.streamCount(); ++s)
        if (network.inPlant(static_cast<int>(s)))
            solution.streams.push_back(solved.streams[s]);
    solution.iterations = newton.iterations;
    solution.residual = newton.residual;
    solution.unknowns = newton.x;

    std::vector<TNamedBalance> balances;
    std::vector<std::string> burnt;
    double netPower = 0;
    double heatOut = 0; // heat the plant gives its surroundings
    throwIfCancelled(cancel);
    for (const TComponentView& c : network.components()) {
        const TComponentModel& model = modelOf(c.description.type);
        TComponentResult r;
        try {
            r = model.result(solved, c);
        } catch (const PlantError&) {
            throw;
        } catch (const std::exception& e) {
            c.fail(continued(e.what()));
        }
        if (r.power)
            netPower += netPowerSign(model.power) * *r.power;
        if (r.heat && model.heatLeavesPlant(c))
            heatOut += *r.heat;
        for (std::string& fuel : model.fuelStreams(c))
            burnt.push_back(std::move(fuel));
        balances.push_back({r.name, r.exergy});
        solution.components.push_back(std::move(r));
    }
    // The net power given comes back as given, the powers' sum its rounding.
    solution.netPower = plant.netPower ? *plant.netPower : netPower;

    // The fuels burnt and the heat they bring by their lower heating value.
    for (const std::string& name : burnt) {
        const TStreamResult& fuel = solved.result(network.streamNamed(name));
        TComposition amounts = fuel.composition;
        for (double& amount : amounts)
            amount *= fuel.molarFlow;
        solution.fuels.push_back({name, lowerHeatingValue(amounts)});
        solution.heatInput += solution.fuels.back().heat;
    }
    if (solution.heatInput > 0)
        solution.firstLawEfficiency = netPower / solution.heatInput;

    // The plant's fuel (by default every combustion chamber's fuel stream) and product.
    const std::vector<std::string>& fuelStreams =
        plant.exergy.fuelStreams.empty() ? burnt : plant.exergy.fuelStreams;
    double exF = 0;
    for (const std::string& name : fuelStreams) {
        const int s = network.streamNamed(name);
        if (s < 0)
            throw PlantError("The plant's fuel: the stream '" + name + "' is not described");
        exF += solved.result(s).exTotal;
    }
    double exP = plant.exergy.netPowerIsProduct ? netPower : 0;
    for (const TStreamGain& gain : plant.exergy.productGains) {
        const int to = network.streamNamed(gain.to), from = network.streamNamed(gain.from);
        for (const auto& [index, name] : {std::pair{to, gain.to}, std::pair{from, gain.from}})
            if (index < 0)
                throw PlantError("The plant's product: the stream '" + name + "' is not described");
        exP += solved.result(to).exTotal - solved.result(from).exTotal;
    }
    if (!(exF > 0))
        throw PlantError("The plant's exergy fuel is " + numberText(exF) +
                         " kW: name the streams that are its fuel in [plant] fuel");
    try {
        solution.table = plantTable(balances, exF, exP);
    } catch (const ArgumentError& e) {
        throw PlantError(prefixed("The plant's exergy table", e.what()));
    }

    // The balances of the plant as a whole, from the streams that enter and leave it.
    double energyIn = 0, energyOut = 0, exergyIn = 0, exergyOut = 0;
    for (std::size_t i = 0; i < solved.streams.size(); ++i) {
        const TStreamResult& s = solved.streams[i];
        if (network.entersPlant(static_cast<int>(i))) {
            energyIn += s.HTotal;
            exergyIn += s.exTotal;
        }
        if (network.leavesPlant(static_cast<int>(i))) {
            energyOut += s.HTotal;
            exergyOut += s.exTotal;
        }
    }
    solution.energyResidual = (energyIn - energyOut - netPower - heatOut) / exF;
    solution.exergyResidual = (exergyIn - exergyOut - netPower - solution.table.exD) / exF;
    if (plant.economics)
        solution.costs = costPlant(solved, solution.components);
    return solution;
}

} // namespace process
