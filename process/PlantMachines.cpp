// The machines of a plant: compressor and gas turbine (gas), pump and steam turbine (water). Each
// keeps its flow, changes its pressure by a ratio or to an outlet pressure, and takes or gives
// the power its stream's enthalpy changes by; an isentropic efficiency given fixes the outlet.

#include "process/ComponentSupport.h"
#include "process/PlantNetwork.h"
#include "process/WaterLink.h"

#include <cmath>

namespace process::plant {

namespace {

using detail::machineEfficiency;
using detail::machineOutletEnthalpy;
using Type = TComponentType;
using Range = TParameterRange;

constexpr TPortInfo kInlet{"inlet", TPortSide::inlet};
constexpr TPortInfo kOutlet{"outlet", TPortSide::outlet};

class TMachineModel : public TComponentModel {
public:
    TMachineModel(Type type, std::string_view name, TFluid fluid, bool takesPower,
                  std::vector<TParameterInfo> extra = {})
        : TComponentModel(describe(type, name, fluid, std::move(extra)),
                          takesPower ? TPowerRole::takes : TPowerRole::gives),
          gas_(fluid == TFluid::gas), takes_(takesPower) {}

    void addEquations(TNetwork& network, TComponentView& c) const override {
        const int in = c.inlets[0];
        const int out = c.outlets[0];
        checkGivenPressures(network, c);
        network.conserve(c.owner, in, out);
        network.pressureRatio(c, "pressure_ratio", in, out, true);
        network.addPower(c, in, out, takes_);
        if (!c.has("efficiency"))
            return;
        std::vector<int> reads = network.allOf(in);
        for (const int each : network.allOf(out))
            reads.push_back(each);
        const double eta = c.parameter("efficiency");
        const TNetwork* net = &network;
        if (!gas_) {
            network.add({c.owner, "isentropic efficiency given", reads,
                         [net, in, out, eta, this](const TValues& x) {
                             const water::TWaterState w1 = net->waterState(in, x);
                             const double h2s = water::waterFromPs(net->p(out, x), w1.s).h;
                             const double h2 = net->at(net->stream(out).h, x);
                             return relative(h2 - machineOutletEnthalpy(w1.h, h2s, eta, takes_), h2s - w1.h,
                                             0, 1);
                         },
                         true, c.line()});
            return;
        }
        // A gas's isentropic outlet temperature is an unknown of its own, with the equation of its
        // entropy: the efficiency's equation then holds to rounding however little the stage
        // changes the pressure, where a temperature found by a search to a tolerance would not.
        const int T2s =
            network.addUnknown({c.owner, "isentropic outlet T", 1000, kTLow, kTHigh, c.line(), false});
        c.internal = {T2s};
        std::vector<int> entropyReads = network.allOf(in);
        entropyReads.push_back(network.stream(out).p);
        entropyReads.push_back(T2s);
        network.add({c.owner, "isentropic outlet", entropyReads, [net, in, out, T2s](const TValues& x) {
                         const TComposition c1 = fractionsOf(net->flows(in, x));
                         return (MixEntropy(c1, net->at(T2s, x), net->p(out, x)) -
                                 MixEntropy(c1, net->T(in, x), net->p(in, x))) /
                                kGasConstant;
                     }});
        reads.push_back(T2s);
        network.add({c.owner, "isentropic efficiency given", reads,
                     [net, in, out, T2s, eta, this](const TValues& x) {
                         const TComposition c1 = fractionsOf(net->flows(in, x));
                         const double h1 = MixEnthalpy(c1, net->T(in, x));
                         const double h2s = MixEnthalpy(c1, net->at(T2s, x));
                         const double h2 = MixEnthalpy(c1, net->T(out, x));
                         // Relative to the isentropic work, or for a stage that does almost none to
                         // a thousandth of R·T, where the rounding of h itself would show.
                         return relative(h2 - machineOutletEnthalpy(h1, h2s, eta, takes_), h2s - h1, 0,
                                         1e-3 * kGasConstant * net->T(in, x));
                     },
                     true, c.line()});
    }

    void guess(TNetwork& network, const TComponentView& c) const override {
        const int in = c.inlets[0];
        const int out = c.outlets[0];
        const TValues& x = network.guess();
        network.keepFlow(in, out);
        const TStreamDescription& given = network.given(out);
        const double pIn = network.p(in, x);
        double pOut = network.p(out, x);
        if (!given.p)
            pOut = network.guessOf(network.stream(out).p) =
                c.has("outlet_pressure")  ? c.parameter("outlet_pressure")
                : c.has("pressure_ratio") ? pIn * c.parameter("pressure_ratio")
                : takes_                  ? pIn * 10
                                          : std::min(pIn, network.plant().ambientP * 1.05);
        const double eta = c.parameter("efficiency", 0.85);
        TNetwork::guessing([&] {
            if (gas_) {
                for (const int T2s : c.internal)
                    network.guessOf(T2s) = network.T(in, x);
                if (given.T || pOut == pIn)
                    return;
                const TStream inlet{fractionsOf(network.flows(in, x)), 1, network.T(in, x), pIn};
                const TMachine machine = takes_ ? compress(inlet, pOut, eta) : expand(inlet, pOut, eta);
                network.setGasState(out, machine.outlet.T, pOut);
                for (const int T2s : c.internal)
                    network.guessOf(T2s) = machine.TIsentropic;
            } else if (!given.T && !given.quality) {
                const water::TWaterState w1 = network.waterState(in, x);
                network.guessOf(network.stream(out).h) =
                    machineOutletEnthalpy(w1.h, water::waterFromPs(pOut, w1.s).h, eta, takes_);
            }
        });
    }

    TComponentResult result(const TSolvedPlant& solved, const TComponentView& c) const override {
        const TStreamResult& in = solved.result(c.inlets[0]);
        const TStreamResult& out = solved.result(c.outlets[0]);
        const double eta = efficiencyOf(c, in, out);
        TComponentResult r = resultOf(c);
        r.power = solved.unknown(c.power);
        if (gas_)
            r.exergy = (takes_ ? compress(solved.gas(c.inlets[0]), out.p, eta)
                               : expand(solved.gas(c.inlets[0]), out.p, eta))
                           .exergy;
        else
            r.exergy = (takes_ ? pumpWater(solved.waterStream(c.inlets[0]), out.p, eta)
                               : expandSteam(solved.waterStream(c.inlets[0]), out.p, eta))
                           .exergy;
        if (c.has("min_quality") && out.quality && *out.quality < c.parameter("min_quality"))
            c.fail("the steam leaves at quality " + numberText(*out.quality) +
                   ", wetter than its min_quality " + numberText(c.parameter("min_quality")));
        return r;
    }

    // A compressor's or pump's power is its fuel, its fluid's gain its product, its outlet takes
    // the balance; a turbine's fluid's loss is its fuel, its outlet leaves at its inlet's cost per
    // exergy (F rule) and its power takes the balance.
    TCostRule costRule(const TComponentView& c) const override {
        const int in = c.inlets[0], out = c.outlets[0];
        const std::vector<TCostTerm> power{{-1, 1}}, change{{out, 1}, {in, -1}}, loss{{in, 1}, {out, -1}};
        if (takes_)
            return {.fuel = power, .product = change, .keeps = {}, .balance = {out}};
        return {.fuel = loss, .product = power, .keeps = {{out, in}}, .balance = {}};
    }

    void costVariables(const TSolvedPlant& solved, const TComponentView& c,
                       TCostVariables& v) const override {
        const TStreamResult& in = solved.result(c.inlets[0]);
        const TStreamResult& out = solved.result(c.outlets[0]);
        v["pressure_ratio"] = out.p / in.p;
        v["efficiency"] = c.has("efficiency") ? c.parameter("efficiency") : efficiencyOf(c, in, out);
    }

    // A machine driven against its pressures (a turbine to a higher one) has no solution, and
    // Newton's method fails on it or ends in a state no machine reaches. The pressures at x, whose
    // equations (given values and ratios) are linear and so met first, show such a machine: the
    // cause to name in place of the failure or of what it led to downstream.
    void diagnosePressures(const TNetwork& network, const TComponentView& c,
                           const TValues& x) const override {
        requireDirection(c, network.p(c.inlets[0], x), network.p(c.outlets[0], x));
    }

private:
    bool gas_;
    bool takes_;

    static TComponentTypeInfo describe(Type type, std::string_view name, TFluid fluid,
                                       std::vector<TParameterInfo> extra) {
        const TPortFluid ports = fluid == TFluid::gas ? TPortFluid::gas : TPortFluid::water;
        TPortInfo inlet = kInlet, outlet = kOutlet;
        inlet.fluid = outlet.fluid = ports;
        std::vector<TParameterInfo> parameters{
            {"pressure_ratio", "", "outlet over inlet pressure", Range::positive},
            {"outlet_pressure", "kPa", "the outlet's pressure", Range::positive},
            {"efficiency", "", "isentropic efficiency, in (0, 1]", Range::efficiency},
            {"power", "kW", "power taken (compressor, pump) or given (turbine)", Range::positive},
        };
        parameters.insert(parameters.end(), extra.begin(), extra.end());
        return {type, name, fluid == TFluid::gas ? "gas" : "water", {inlet, outlet}, std::move(parameters)};
    }

    // "a compressor raises", "a turbine lowers".
    std::string what() const {
        return info.type == Type::compressor ? "a compressor raises"
               : info.type == Type::pump     ? "a pump raises"
                                             : "a turbine lowers";
    }

    // A compressor or pump raises the pressure, a turbine lowers it.
    void requireDirection(const TComponentView& c, double in, double out) const {
        if (takes_ ? out > in : out < in)
            return;
        c.fail("its outlet pressure " + numberText(out) + " kPa does not lie " +
               (takes_ ? "above" : "below") + " its inlet's " + numberText(in) + " kPa; " + what() +
               " the pressure");
    }

    // The pressures the description fixes by themselves: a ratio, or both ends' pressures.
    void checkGivenPressures(const TNetwork& network, const TComponentView& c) const {
        if (c.has("pressure_ratio")) {
            const double ratio = c.parameter("pressure_ratio");
            if (takes_ ? !(ratio > 1) : !(ratio < 1))
                c.fail("pressure_ratio is " + numberText(ratio) + "; " + what() +
                       " the pressure, so it must be " + (takes_ ? "above 1" : "below 1"));
        }
        const std::optional<double> in = network.given(c.inlets[0]).p;
        const std::optional<double> out =
            c.has("outlet_pressure") ? c.parameter("outlet_pressure") : network.given(c.outlets[0]).p;
        if (in && out)
            requireDirection(c, *in, *out);
    }

    // The isentropic efficiency of the solved states, for a machine whose outlet was given in its
    // place; impossible outside (0, 1].
    double efficiencyOf(const TComponentView& c, const TStreamResult& in, const TStreamResult& out) const {
        double h2s;
        if (gas_)
            h2s = MixEnthalpy(in.composition, temperatureFromEntropy(in.composition, in.s, out.p));
        else
            h2s = water::waterFromPs(out.p, in.s).h;
        const double h2 = gas_ ? MixEnthalpy(in.composition, out.T) : out.h;
        const double eta = machineEfficiency(in.h, h2s, h2, takes_);
        if (!(eta > 0 && eta <= 1 + 1e-9))
            c.fail("its outlet makes its isentropic efficiency " + numberText(eta) + ", outside (0, 1]");
        return std::min(eta, 1.0);
    }
};

} // namespace

// Made on first use, so that no other initialisation can meet them unmade.
std::vector<const TComponentModel*> machineModels() {
    static const TMachineModel kCompressor{Type::compressor, "compressor", TFluid::gas, true};
    static const TMachineModel kGasTurbine{Type::gasTurbine, "gas_turbine", TFluid::gas, false};
    static const TMachineModel kPump{Type::pump, "pump", TFluid::water, true};
    static const TMachineModel kSteamTurbine{
        Type::steamTurbine,
        "steam_turbine",
        TFluid::water,
        false,
        {{"min_quality", "", "the lowest steam quality allowed at the outlet", Range::share}}};
    return {&kCompressor, &kGasTurbine, &kPump, &kSteamTurbine};
}

} // namespace process::plant
