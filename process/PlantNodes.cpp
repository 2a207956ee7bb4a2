// The nodes of a plant: the mixer, whose gas inlets join into one outlet, and the splitter, whose
// inlet (gas or water) parts into two or more outlets in its own state.

#include "process/PlantNetwork.h"

#include <cmath>
#include <limits>

namespace process::plant {

namespace {

using Type = TComponentType;
using Range = TParameterRange;

// Starting value for the running minimum of pressures, so that the first inlet compared replaces
// it; the splitter also uses it for the open limits of its shares.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Gives its outlet one balance per species, one energy balance and one pressure equation. The
// pressure equation comes in two forms, and a plant gets exactly one of them.
class TMixerModel : public TComponentModel {
public:
    TMixerModel()
        : TComponentModel({Type::mixer,
                           "mixer",
                           "gas",
                           {{"inlets", TPortSide::inlet, 0, TPortFluid::gas, true},
                            {"outlet", TPortSide::outlet, 0, TPortFluid::gas}},
                           {{"outlet_pressure", "kPa", "the outlet's pressure", Range::positive}}}) {}

    // The equations hold their index lists by value but the network by address, so the network
    // must stay where it is for as long as they are evaluated.
    void addEquations(TNetwork& network, TComponentView& c) const override {
        const int out = c.outlets[0];
        const std::vector<int>& ins = c.inlets;
        std::vector<int> reads = network.allOf(out);
        // The energy balance depends on the unknowns of the outlet and of every inlet, so all of
        // them are gathered into the list it declares.
        for (const int s : ins)
            for (const int each : network.allOf(s))
                reads.push_back(each);
        const std::vector<std::size_t>& species = network.speciesOf(out);
        const TNetwork* net = &network;
        for (std::size_t k = 0; k < species.size(); ++k) {
            // Position 0 is the outlet and the inlets follow from 1, which is why the sum below
            // starts at 1. The outlet's species order also indexes the inlets, so position k must
            // mean the same species in all these streams.
            std::vector<int> flows{network.stream(out).species[k]};
            for (const int s : ins)
                flows.push_back(network.stream(s).species[k]);
            network.add({c.owner, "balance of " + std::string(kCatalogue[species[k]].name), flows,
                         [net, flows](const TValues& x) {
                             double sum = 0;
                             for (std::size_t i = 1; i < flows.size(); ++i)
                                 sum += x[static_cast<std::size_t>(flows[i])];
                             // With inlets of 2 and 3 and an outlet of 5.5 this is 0.5 over the
                             // flow scale; it reaches zero when the outlet carries exactly what
                             // comes in.
                             return (x[static_cast<std::size_t>(flows[0])] - sum) / net->flowScale();
                         }});
        }
        network.add({c.owner, "energy balance", reads, [net, ins, out](const TValues& x) {
                         double in = 0;
                         for (const int s : ins)
                             in += net->sensibleRate(s, x);
                         // The outlet's temperature is never set directly: it is whatever makes
                         // this rate equal the sum of the inlets' rates.
                         const double outflow = net->sensibleRate(out, x);
                         return relative(outflow - in, outflow, in, net->powerScale() * 1e-3);
                     }});
        // The outlet at the given pressure, or at the lowest of the inlets'.
        const int pOut = network.stream(out).p;
        if (c.has("outlet_pressure")) {
            const double p = c.parameter("outlet_pressure");
            network.add({c.owner,
                         "outlet pressure given",
                         {pOut},
                         [p, pOut](const TValues& x) {
                             return relative(x[static_cast<std::size_t>(pOut)] - p, p, p, 1);
                         },
                         true,
                         c.line()});
            // Going on would add the lowest-inlet equation as well, and the outlet's pressure
            // would then be fixed twice.
            return;
        }
        // The same layout as for the flows: the outlet first, the inlets from position 1.
        std::vector<int> pressures{pOut};
        for (const int s : ins)
            pressures.push_back(network.stream(s).p);
        network.add(
            {c.owner, "outlet at the lowest inlet pressure", pressures, [pressures](const TValues& x) {
                 double lowest = kInfinity;
                 // Inlets at 300 and 310 kPa with an outlet at 305 give a lowest of 300 and a
                 // difference of 5. The inlet at 310 has no influence until it falls below the
                 // other.
                 for (std::size_t i = 1; i < pressures.size(); ++i)
                     lowest = std::min(lowest, x[static_cast<std::size_t>(pressures[i])]);
                 return relative(x[static_cast<std::size_t>(pressures[0])] - lowest, lowest, lowest, 1);
             }});
    }

    // Works from the inlets' own guesses, so these must be in place before the mixer is guessed.
    // The outlet's pressure and temperature are left alone where the plant gives them.
    void guess(TNetwork& network, const TComponentView& c) const override {
        const TValues& x = network.guess();
        const int out = c.outlets[0];
        TComposition amounts{};
        double enthalpy = 0, pLowest = kInfinity;
        for (const int s : c.inlets) {
            pLowest = std::min(pLowest, network.p(s, x));
            const TComposition flows = network.flows(s, x);
            for (std::size_t i = 0; i < kSpeciesCount; ++i)
                amounts[i] += flows[i];
            // Enthalpy is summed over whole flows and divided by the total amount further down.
            // The guessed temperature is therefore that of the mixed gas at its own composition,
            // not an average of the inlets' temperatures.
            enthalpy += MixEnthalpy(flows, network.T(s, x));
        }
        if (!network.given(out).p)
            network.guessOf(network.stream(out).p) = c.parameter("outlet_pressure", pLowest);
        network.setGasFlows(out, amounts);
        if (!network.given(out).T)
            TNetwork::guessing([&] {
                network.setGasState(
                    out, temperatureFromEnthalpy(fractionsOf(amounts), enthalpy / total(amounts)), NAN);
            });
    }

    TComponentResult result(const TSolvedPlant& solved, const TComponentView& c) const override {
        TComponentResult r = resultOf(c);
        std::vector<TStream> inlets;
        for (const int s : c.inlets)
            inlets.push_back(solved.gas(s));
        // The balance is worked out again from the solved inlets, mixed at the solved outlet
        // pressure, so a pressure drop imposed by outlet_pressure enters the exergy figures too.
        r.exergy = mix(inlets, solved.result(c.outlets[0]).p).exergy;
        return r;
    }
};

// Each outlet gets a share of the inlet's flow as an extra unknown and copies the inlet's state.
// With n outlets the sum of shares leaves n - 1 of them open.
class TSplitterModel : public TComponentModel {
public:
    TSplitterModel()
        : TComponentModel(
              {Type::splitter,
               "splitter",
               "gas or water",
               {{"inlet", TPortSide::inlet}, {"outlets", TPortSide::outlet, 0, TPortFluid::any, true}},
               {{"fraction", "", "the share of the inlet's flow that leaves by the first outlet",
                 Range::share}}}) {}

    // Appends the new shares to c.fractions, which guess() reads back by position, so this has to
    // run before guess().
    void addEquations(TNetwork& network, TComponentView& c) const override {
        const int in = c.inlets[0];
        const TNetwork* net = &network;
        const std::string owner = c.owner;
        const TComponentDescription& d = c.description;
        for (std::size_t j = 0; j < c.outlets.size(); ++j) {
            const int out = c.outlets[j];
            const int f =
                network.addUnknown({owner, "share of " + d.outlets[j], 1, -kInfinity, kInfinity, c.line()});
            c.fractions.push_back(f);
            // The inlet alone decides the branch: gas is described by species flows and a
            // temperature, water by one mass flow and an enthalpy.
            if (network.isGas(in)) {
                const std::vector<std::size_t>& species = network.speciesOf(in);
                for (std::size_t k = 0; k < species.size(); ++k) {
                    const int a = network.stream(in).species[k];
                    const int b = network.stream(out).species[k];
                    network.add(
                        {owner,
                         "share of " + std::string(kCatalogue[species[k]].name) + " to " + d.outlets[j],
                         {a, b, f},
                         [net, a, b, f](const TValues& x) {
                             // A share of 0.25 and an inlet flow of 8 ask for 2 at the outlet.
                             // Share and flow are both unknowns, so the equation is not linear.
                             return (net->at(b, x) - net->at(f, x) * net->at(a, x)) / net->flowScale();
                         }});
                }
                const int Ta = network.stream(in).T;
                const int Tb = network.stream(out).T;
                network.add({owner, "T kept to " + d.outlets[j], {Ta, Tb}, [net, Ta, Tb](const TValues& x) {
                                 // Divided by the inlet's temperature, which must therefore not be
                                 // zero.
                                 return (net->at(Tb, x) - net->at(Ta, x)) / net->at(Ta, x);
                             }});
            } else {
                const int a = network.stream(in).m;
                const int b = network.stream(out).m;
                network.add({owner,
                             "share of the flow to " + d.outlets[j],
                             {a, b, f},
                             [net, a, b, f](const TValues& x) {
                                 return (net->at(b, x) - net->at(f, x) * net->at(a, x)) /
                                        (20 * net->flowScale());
                             }});
                // Enthalpy is carried over rather than temperature, because temperature and
                // pressure do not fix the state of boiling water.
                const int ha = network.stream(in).h;
                const int hb = network.stream(out).h;
                network.add({owner, "h kept to " + d.outlets[j], {ha, hb}, [net, ha, hb](const TValues& x) {
                                 return relative(net->at(hb, x) - net->at(ha, x), net->at(ha, x),
                                                 net->at(hb, x), 100);
                             }});
            }
            // Pressure is handled the same way for gas and water, so it stands outside the branch.
            const int pa = network.stream(in).p;
            const int pb = network.stream(out).p;
            network.add({owner, "p kept to " + d.outlets[j], {pa, pb}, [net, pa, pb](const TValues& x) {
                             return relative(net->at(pb, x) - net->at(pa, x), net->at(pa, x), net->at(pb, x),
                                             1);
                         }});
        }
        const std::vector<int> fractions = c.fractions;
        network.add({owner, "shares sum to 1", fractions, [net, fractions](const TValues& x) {
                         double sum = 0;
                         for (const int f : fractions)
                             sum += net->at(f, x);
                         return sum - 1;
                     }});
        if (c.has("fraction")) {
            const double value = c.parameter("fraction");
            // The parameter speaks of the first outlet, hence position 0. With two outlets this
            // settles the split; with three, one share stays open and has to come from elsewhere
            // in the plant.
            const int f = fractions[0];
            network.add({owner,
                         "fraction given",
                         {f},
                         [net, value, f](const TValues& x) { return net->at(f, x) - value; },
                         true,
                         c.line()});
        }
    }

    void guess(TNetwork& network, const TComponentView& c) const override {
        const TValues& x = network.guess();
        const int in = c.inlets[0];
        const std::size_t outlets = c.outlets.size();
        for (std::size_t j = 0; j < outlets; ++j) {
            const int out = c.outlets[j];
            // Without a fraction, four outlets get 0.25 each. With a fraction of 0.4 and three
            // outlets the shares are 0.4, 0.3 and 0.3. A single outlet takes the j == 0 case, so
            // the division by outlets - 1 never meets zero.
            const double f = !c.has("fraction") ? 1.0 / static_cast<double>(outlets)
                             : j == 0           ? c.parameter("fraction")
                                      : (1 - c.parameter("fraction")) / static_cast<double>(outlets - 1);
            network.guessOf(c.fractions[j]) = f;
            if (!network.given(out).p)
                network.guessOf(network.stream(out).p) = network.p(in, x);
            if (network.isGas(in)) {
                TComposition amounts = network.flows(in, x);
                for (double& amount : amounts)
                    amount *= f;
                network.setGasFlows(out, amounts);
                if (!network.given(out).T)
                    network.setGasState(out, network.T(in, x), NAN);
            } else {
                network.guessOf(network.stream(out).m) = f * network.at(network.stream(in).m, x);
                network.guessOf(network.stream(out).h) = network.at(network.stream(in).h, x);
            }
        }
    }

    // One state split in parts: nothing spent, nothing destroyed.
    TComponentResult result(const TSolvedPlant&, const TComponentView& c) const override {
        TComponentResult r = resultOf(c);
        // The efficiency is written in by hand, since the quotient of product and fuel would be 0
        // / 0 here.
        r.exergy = {.exF = 0, .exP = 0, .exD = 0, .epsilon = 1};
        return r;
    }
};

} // namespace

// Made on first use, so that no other initialisation can meet them unmade.
std::vector<const TComponentModel*> nodeModels() {
    // The callers get pointers to these statics and do not own them; they stay valid until the
    // program ends, and every plant shares the same two objects.
    static const TMixerModel kMixer;
    static const TSplitterModel kSplitter;
    return {&kMixer, &kSplitter};
}

} // namespace process::plant
