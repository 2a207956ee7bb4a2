// The combustion chamber of a plant: its fuel burnt completely in its oxidant, the products leaving
// at the oxidant's pressure times the ratio, a share of the fuel's LHV lost as heat.

#include "process/Combustion.h"
#include "process/PlantNetwork.h"

#include <cmath>

namespace process::plant {

namespace {

using Type = TComponentType;
using Range = TParameterRange;

// The port order in the constructor is what the methods index by: inlets[0] is the oxidant,
// inlets[1] the fuel, outlets[0] the products. Reordering the ports there means changing each of
// those reads.
class TChamberModel : public TComponentModel {
public:
    TChamberModel()
        : TComponentModel(
              {Type::combustionChamber,
               "combustion_chamber",
               "gas",
               {{"oxidant", TPortSide::inlet, 0, TPortFluid::gas},
                {"fuel", TPortSide::inlet, 0, TPortFluid::gas},
                {"outlet", TPortSide::outlet, 0, TPortFluid::gas}},
               {{"pressure_ratio", "", "outlet over inlet pressure", Range::positive, 1.0},
                {"heat_loss", "", "the heat lost, as a fraction of the fuel's LHV", Range::share, 0.0}}}) {}

    // The products of whatever burns, and the oxygen left.
    void formSpecies(TComposition& present) const override {
        // The magnitude is added because oxidised() can give a negative amount for O2 where oxygen
        // runs short; a plain sum could cancel a species that is present. O2 is then marked in any
        // case, so the outlet has a place for the excess.
        const TComposition formed = oxidised(present);
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            present[i] += std::fabs(formed[i]);
        present[species::O2] += 1;
    }

    void checkDescription(const TNetwork&, const TComponentView& c) const override {
        if (c.has("pressure_ratio") && c.parameter("pressure_ratio") > 1)
            c.fail("pressure_ratio is " + numberText(c.parameter("pressure_ratio")) +
                   "; the products leave at no more than the oxidant's pressure, so it must be 1 or below");
    }

    // Adds one balance per species of the outlet, the pressure equation and the energy balance.
    // The residuals run after this method returns: they hold the stream numbers by value but the
    // network by pointer, so it must stay at its address while they are in use.
    void addEquations(TNetwork& network, TComponentView& c) const override {
        const int oxidant = c.inlets[0], fuel = c.inlets[1], out = c.outlets[0];
        const TNetwork* net = &network;
        // Complete combustion: the products are the oxidised species of both inlets.
        const std::vector<std::size_t>& species = network.speciesOf(out);
        for (std::size_t k = 0; k < species.size(); ++k) {
            // The unknowns this residual depends on: the flows of all species in both inlets,
            // since a product such as CO2 can come from several of them, and the one outlet flow
            // it balances. The list has to match what the lambda reads.
            std::vector<int> reads = network.stream(oxidant).species;
            reads.insert(reads.end(), network.stream(fuel).species.begin(),
                         network.stream(fuel).species.end());
            const int b = network.stream(out).species[k];
            reads.push_back(b);
            const std::size_t each = species[k];
            network.add({c.owner, "balance of " + std::string(kCatalogue[each].name), reads,
                         [net, oxidant, fuel, b, each](const TValues& x) {
                             TComposition reactants = net->flows(oxidant, x);
                             const TComposition fuelFlows = net->flows(fuel, x);
                             for (std::size_t i = 0; i < kSpeciesCount; ++i)
                                 reactants[i] += fuelFlows[i];
                             // Too little oxygen raises no error here. The O2 balance simply asks
                             // for a negative flow, which lets the equations be evaluated at trial
                             // values; result() reports the shortage once the plant is solved.
                             return (net->at(b, x) - oxidised(reactants)[each]) / net->flowScale();
                         }});
        }
        network.pressureRatio(c, "pressure_ratio", oxidant, out, false);
        // The energy balance on total enthalpy (formation included), less the heat lost as a
        // fraction of the fuel's LHV.
        const double heatLoss = c.parameter("heat_loss");
        std::vector<int> reads = network.allOf(oxidant);
        for (const int s : {fuel, out})
            for (const int each : network.allOf(s))
                reads.push_back(each);
        network.add({c.owner, "energy balance", reads, [net, oxidant, fuel, out, heatLoss](const TValues& x) {
                         // The enthalpy functions get flows instead of fractions, so they give the
                         // stream's whole rate in kW and no molar flow has to be multiplied in.
                         const auto totalRate = [&](int s) {
                             const TComposition flows = net->flows(s, x);
                             return MixEnthalpy(flows, net->T(s, x)) + MixFormationEnthalpy(flows);
                         };
                         const double LHV = lowerHeatingValue(net->flows(fuel, x));
                         const double in = totalRate(oxidant) + totalRate(fuel) - heatLoss * LHV;
                         // The residual is relative to the fuel's heat rate. A thousandth of the
                         // power scale is the lower limit of that divisor, so that a trial fuel
                         // flow near 0 does not blow the residual up.
                         return (totalRate(out) - in) / std::max({std::fabs(LHV), net->powerScale() * 1e-3});
                     }});
    }

    void guess(TNetwork& network, const TComponentView& c) const override {
        const int oxidant = c.inlets[0], fuel = c.inlets[1], out = c.outlets[0];
        const TValues& x = network.guess();
        const TStreamDescription& outGiven = network.given(out);
        const TStreamDescription& fuelGiven = network.given(fuel);
        // A pressure given for the outlet is left alone; otherwise the guess follows from the
        // oxidant's pressure, which must have its own guess by now.
        if (!outGiven.p)
            network.guessOf(network.stream(out).p) = network.p(oxidant, x) * c.parameter("pressure_ratio");
        TNetwork::guessing([&] {
            const TComposition oxidantFlows = network.flows(oxidant, x);
            const TComposition fuelFlows = network.flows(fuel, x);
            const TComposition fuelComposition = fractionsOf(fuelFlows);
            // The guess keeps to the limits the model sets elsewhere: the fuel enters at no less
            // than the oxidant's pressure and the ratio is at most 1, even where the values so far
            // say otherwise.
            TChamberInputs in{.oxidant = {fractionsOf(oxidantFlows), total(oxidantFlows),
                                          network.T(oxidant, x), network.p(oxidant, x)},
                              .fuel = fuelComposition,
                              .fuelT = network.T(fuel, x),
                              .fuelP = std::max(network.p(fuel, x), network.p(oxidant, x)),
                              .setting = {TChamberSetting::Kind::FuelFlow, total(fuelFlows)},
                              .pressureRatio = std::min(c.parameter("pressure_ratio"), 1.0),
                              .heatLoss = c.parameter("heat_loss")};
            const bool fuelFlowGiven = fuelGiven.molarFlow || fuelGiven.massFlow;
            // A given fuel flow goes first and keeps the setting above. Failing that, a given
            // outlet temperature determines the fuel. With neither, the oxygen does: 0.6 kmol/s of
            // O2 and methane, which needs 2 O2 each, give 0.6 / (3·2) = 0.1 kmol/s of fuel.
            if (outGiven.T && !fuelFlowGiven)
                in.setting = {TChamberSetting::Kind::OutletT, *outGiven.T};
            else if (!fuelFlowGiven)
                // Three times the air the fuel needs, a gas turbine's usual amount.
                in.setting = {TChamberSetting::Kind::FuelFlow,
                              oxidantFlows[species::O2] / (3 * stoichiometricO2(fuelComposition))};
            const TChamber r = burnInChamber(in);
            TComposition fuelAmounts = fuelComposition;
            for (double& amount : fuelAmounts)
                amount *= r.fuel.molarFlow;
            // The chamber may have found the fuel flow itself, so its result is written back to
            // the fuel stream as well as to the outlet; the two guesses then agree with the
            // species balances.
            network.setGasFlows(fuel, fuelAmounts);
            TComposition products = r.outlet.composition;
            for (double& amount : products)
                amount *= r.outlet.molarFlow;
            network.setGasFlows(out, products);
            if (!outGiven.T)
                network.setGasState(out, r.outlet.T, NAN);
        });
    }

    TComponentResult result(const TSolvedPlant& solved, const TComponentView& c) const override {
        TComponentResult r = resultOf(c);
        const TStreamResult& oxidant = solved.result(c.inlets[0]);
        const TStreamResult& fuel = solved.result(c.inlets[1]);
        TComposition reactants{};
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            reactants[i] = oxidant.molarFlow * oxidant.composition[i] + fuel.molarFlow * fuel.composition[i];
        // Tested before the chamber is calculated, so that the message can speak of the plant's
        // own streams. With 0.15 kmol/s of O2 and 0.1 kmol/s of methane, 0.05 kmol/s is lacking
        // and the O2 left is -0.05.
        if (oxidised(reactants)[species::O2] < 0)
            c.fail("not enough oxygen for complete combustion: the oxidant brings " +
                   numberText(oxidant.molarFlow * oxidant.composition[species::O2]) +
                   " kmol/s of O2, the fuel needs " +
                   numberText(fuel.molarFlow * stoichiometricO2(fuel.composition)));
        if (fuel.p < oxidant.p)
            c.fail("the fuel's pressure " + numberText(fuel.p) + " kPa lies below the oxidant's " +
                   numberText(oxidant.p) + " kPa: the fuel could not enter");
        // The solved streams go through the chamber calculation once more, now with the fuel flow
        // fixed, to obtain the heat lost and the exergy balance, which the equations do not yield.
        const TChamber chamber = burnInChamber({.oxidant = solved.gas(c.inlets[0]),
                                                .fuel = fuel.composition,
                                                .fuelT = fuel.T,
                                                .fuelP = fuel.p,
                                                .setting = {TChamberSetting::Kind::FuelFlow, fuel.molarFlow},
                                                .pressureRatio = c.parameter("pressure_ratio"),
                                                .heatLoss = c.parameter("heat_loss")});
        r.heat = chamber.heatLost;
        r.exergy = chamber.exergy;
        return r;
    }

    std::vector<std::string> fuelStreams(const TComponentView& c) const override {
        return {c.description.inlets[1]};
    }

    bool heatLeavesPlant(const TComponentView&) const override { return true; }

    // The fuel is its fuel, the gas's gain over the oxidant its product; the products take the
    // balance.
    TCostRule costRule(const TComponentView& c) const override {
        // With an oxidant at 20 per h, fuel at 100 and a component cost of 10, the outlet carries
        // 130, and the product's cost is 130 - 20 = 110. The single outlet takes the balance, so
        // no further rule is needed to fix it.
        const int oxidant = c.inlets[0], fuel = c.inlets[1], out = c.outlets[0];
        return {.fuel = {{fuel, 1}}, .product = {{out, 1}, {oxidant, -1}}, .keeps = {}, .balance = {out}};
    }

    void costVariables(const TSolvedPlant& solved, const TComponentView& c,
                       TCostVariables& v) const override {
        // Taken from the solved pressures, so a cost formula sees the ratio the plant runs at.
        v["pressure_ratio"] = solved.result(c.outlets[0]).p / solved.result(c.inlets[0]).p;
    }
};

} // namespace

// Made on first use, so that no other initialisation can meet them unmade.
std::vector<const TComponentModel*> chamberModels() {
    // The static object lives until the program ends, so the pointer handed out stays valid.
    static const TChamberModel kChamber;
    return {&kChamber};
}

} // namespace process::plant
