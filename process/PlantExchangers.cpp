// The exchangers of a plant: the heat exchanger between any two streams, the sections of a
// heat-recovery boiler (economizer, evaporator, superheater: gas to water) and the condenser, which
// rejects its steam's heat to a cooling stream or to the surroundings. Each side keeps its flow and
// loses pressure by its ratio; the duty one side gives is the duty the other takes.

#include "process/PlantNetwork.h"
#include "process/WaterLink.h"

#include <cmath>

namespace process::plant {

namespace {

using Type = TComponentType;
using Range = TParameterRange;

constexpr TParameterInfo kDuty{"duty", "kW", "heat passed from the hot to the cold side", Range::positive};

// The rule of a section's own parameter: the state it fixes, and how far the first guess heats.
enum class TRule { none, effectiveness, economizerApproach, evaporatorPinch, superheaterApproach };

class TExchangerModel : public TComponentModel {
public:
    // `hot` and `cold`: the keys of the sides' pressure ratios.
    TExchangerModel(TComponentTypeInfo info, std::string_view hot, std::string_view cold, TRule rule,
                    std::string_view hotName, std::string_view coldName)
        : TComponentModel(std::move(info)), hotRatio_(hot), coldRatio_(cold), rule_(rule), hotName_(hotName),
          coldName_(coldName) {}

    void addEquations(TNetwork& network, TComponentView& c) const override { addExchange(network, c); }

    void guess(TNetwork& network, const TComponentView& c) const override { guessExchange(network, c); }

    TComponentResult result(const TSolvedPlant& solved, const TComponentView& c) const override {
        return exchangeResult(solved, c);
    }

    void diagnose(const TNetwork& network, const TComponentView& c, const TValues& last) const override {
        try {
            requireReachable(network, c, last);
        } catch (const water::RangeError&) {
            // A pressure outside the tables' range at the last step: nothing to say of the section.
        }
    }

    // The hot side's loss is its fuel, the cold side's gain its product; the hot side leaves at its
    // inlet's cost per exergy (F rule), the cold side takes the balance.
    TCostRule costRule(const TComponentView& c) const override {
        const int hotIn = c.inlets[0], coldIn = c.inlets[1], hotOut = c.outlets[0], coldOut = c.outlets[1];
        return {.fuel = {{hotIn, 1}, {hotOut, -1}},
                .product = {{coldOut, 1}, {coldIn, -1}},
                .keeps = {{hotOut, hotIn}},
                .balance = {coldOut}};
    }

    // The counter-current log-mean temperature difference [K]; NaN where an end's difference is
    // not positive.
    void costVariables(const TSolvedPlant& solved, const TComponentView& c,
                       TCostVariables& v) const override {
        const double d1 = solved.result(c.inlets[0]).T - solved.result(c.outlets[1]).T;
        const double d2 = solved.result(c.outlets[0]).T - solved.result(c.inlets[1]).T;
        v["dT_lm"] = !(d1 > 0 && d2 > 0)                             ? NAN
                     : std::fabs(d1 - d2) <= 1e-9 * std::max(d1, d2) ? d1
                                                                     : (d1 - d2) / std::log(d1 / d2);
    }

protected:
    std::string_view hotRatio_, coldRatio_;
    TRule rule_;
    std::string_view hotName_, coldName_; // "hot", "gas"

    void addExchange(TNetwork& network, TComponentView& c) const {
        const int hotIn = c.inlets[0], coldIn = c.inlets[1], hotOut = c.outlets[0], coldOut = c.outlets[1];
        network.conserve(c.owner, hotIn, hotOut);
        network.conserve(c.owner, coldIn, coldOut);
        network.pressureRatio(c, hotRatio_, hotIn, hotOut, false);
        network.pressureRatio(c, coldRatio_, coldIn, coldOut, false);
        const int duty = network.addDuty(c);
        network.heatPassed(c.owner, "heat given by the " + std::string(hotName_) + " side", hotIn, hotOut,
                           duty, true);
        network.heatPassed(c.owner, "heat taken by the " + std::string(coldName_) + " side", coldIn, coldOut,
                           duty, false);
        const TNetwork* net = &network;
        if (rule_ == TRule::effectiveness && c.has("effectiveness")) {
            // The largest duty: the hot side cooled to the cold inlet's T, or the cold side heated to
            // the hot inlet's, whichever is less, each at its outlet pressure.
            std::vector<int> all{duty};
            for (const int s : {hotIn, hotOut, coldIn, coldOut})
                for (const int each : network.allOf(s))
                    all.push_back(each);
            const double effectiveness = c.parameter("effectiveness");
            network.add({c.owner, "effectiveness given", all,
                         [=](const TValues& x) {
                             const double largest = largestDuty(*net, hotIn, coldIn, hotOut, coldOut, x);
                             return relative(net->at(duty, x) - effectiveness * largest, net->at(duty, x),
                                             largest, net->powerScale() * 1e-3);
                         },
                         true, c.line()});
        }
        if (rule_ == TRule::economizerApproach && c.has("approach")) {
            const double approach = c.parameter("approach");
            network.add({c.owner, "approach given", network.allOf(coldOut),
                         [=](const TValues& x) {
                             const double p = net->p(coldOut, x);
                             const double h =
                                 water::waterFromTp(water::saturationTemperature(p) - approach, p).h;
                             return relative(net->at(net->stream(coldOut).h, x) - h, h, h, 100);
                         },
                         true, c.line()});
        }
        if (rule_ == TRule::evaporatorPinch && c.has("pinch")) {
            const double pinch = c.parameter("pinch");
            std::vector<int> reads = network.allOf(hotOut);
            reads.push_back(network.stream(coldIn).p);
            network.add({c.owner, "pinch given", reads,
                         [=](const TValues& x) {
                             const double TSat = water::saturationTemperature(net->p(coldIn, x));
                             return (net->T(hotOut, x) - (TSat + pinch)) / TSat;
                         },
                         true, c.line()});
        }
        if (rule_ == TRule::superheaterApproach && c.has("approach")) {
            const double approach = c.parameter("approach");
            std::vector<int> reads = network.allOf(hotIn);
            for (const int each : network.allOf(coldOut))
                reads.push_back(each);
            network.add({c.owner, "approach given", reads,
                         [=](const TValues& x) {
                             const double Tg = net->T(hotIn, x);
                             return (net->T(coldOut, x) - (Tg - approach)) / Tg;
                         },
                         true, c.line()});
        }
    }

    static double largestDuty(const TNetwork& net, int hotIn, int coldIn, int hotOut, int coldOut,
                              const TValues& x) {
        const double Th = net.T(hotIn, x);
        const double Tc = net.T(coldIn, x);
        return std::min(net.sensibleRate(hotIn, x) - net.sensibleRateAt(hotIn, x, Tc, net.p(hotOut, x)),
                        net.sensibleRateAt(coldIn, x, Th, net.p(coldOut, x)) - net.sensibleRate(coldIn, x));
    }

    void guessExchange(TNetwork& network, const TComponentView& c) const {
        const int hotIn = c.inlets[0], coldIn = c.inlets[1], hotOut = c.outlets[0], coldOut = c.outlets[1];
        const TValues& x = network.guess();
        network.keepFlow(hotIn, hotOut);
        network.keepFlow(coldIn, coldOut);
        const TStreamDescription& hotGiven = network.given(hotOut);
        const TStreamDescription& coldGiven = network.given(coldOut);
        if (!hotGiven.p)
            network.guessOf(network.stream(hotOut).p) = network.p(hotIn, x) * c.parameter(hotRatio_, 1);
        if (!coldGiven.p)
            network.guessOf(network.stream(coldOut).p) = network.p(coldIn, x) * c.parameter(coldRatio_, 1);
        TNetwork::guessing([&] {
            const double pHot = network.p(hotOut, x);
            const double pCold = network.p(coldOut, x);
            const double largest = largestDuty(network, hotIn, coldIn, hotOut, coldOut, x);
            // The duty: from an outlet given, the duty given, or a share of the largest.
            double duty = c.parameter("effectiveness", 0.6) * largest;
            if (c.has("duty"))
                duty = c.parameter("duty");
            if (hotGiven.T)
                duty = network.sensibleRate(hotIn, x) - network.sensibleRateAt(hotIn, x, *hotGiven.T, pHot);
            else if (coldGiven.T)
                duty =
                    network.sensibleRateAt(coldIn, x, *coldGiven.T, pCold) - network.sensibleRate(coldIn, x);
            else if (!network.isGas(coldOut) && coldGiven.quality)
                duty = network.at(network.stream(coldOut).m, x) *
                           water::waterFromPx(pCold, *coldGiven.quality).h -
                       network.sensibleRate(coldIn, x);
            else if (rule_ == TRule::evaporatorPinch)
                duty = network.at(network.stream(coldOut).m, x) * water::waterFromPx(pCold, 1).h -
                       network.sensibleRate(coldIn, x);
            else if (rule_ == TRule::economizerApproach)
                duty = network.at(network.stream(coldOut).m, x) *
                           water::waterFromTp(
                               water::saturationTemperature(pCold) - c.parameter("approach", 10), pCold)
                               .h -
                       network.sensibleRate(coldIn, x);
            duty = std::clamp(duty, 0.0, std::max(largest, 0.0) * 0.95);
            setOutlet(network, hotIn, hotOut, network.sensibleRate(hotIn, x) - duty);
            setOutlet(network, coldIn, coldOut, network.sensibleRate(coldIn, x) + duty);
        });
    }

    static void setOutlet(TNetwork& network, int in, int out, double rate) {
        const TValues& x = network.guess();
        const TStreamDescription& given = network.given(out);
        if (network.isGas(out)) {
            const TComposition flows = network.flows(in, x);
            const double n = total(flows);
            if (!given.T && n > 0)
                network.setGasState(out, temperatureFromEnthalpy(fractionsOf(flows), rate / n), NAN);
        } else {
            const double m = network.at(network.stream(in).m, x);
            if (!given.T && !given.quality && m > 0)
                network.guessOf(network.stream(out).h) = rate / m;
        }
    }

    // The state a section's own parameter fixes must lie between its inlets: an approach or pinch
    // that no plant can meet is named as such, not by the failure it leads to.
    void requireReachable(const TNetwork& network, const TComponentView& c, const TValues& x) const {
        if (rule_ != TRule::economizerApproach && rule_ != TRule::evaporatorPinch)
            return;
        const int hotIn = c.inlets[0], coldIn = c.inlets[1];
        if (rule_ == TRule::economizerApproach && c.has("approach")) {
            const double TSat = water::saturationTemperature(network.p(c.outlets[1], x));
            const double Tout = TSat - c.parameter("approach");
            const double Tin = network.T(coldIn, x);
            if (!(Tout > Tin))
                c.fail("its approach " + numberText(c.parameter("approach")) +
                       " K puts the water outlet at " + numberText(Tout) + " K (saturation " +
                       numberText(TSat) + " K less the approach), not above " + "its water inlet's " +
                       numberText(Tin) + " K: no heat could pass");
        }
        if (rule_ == TRule::evaporatorPinch && c.has("pinch")) {
            const double TSat = water::saturationTemperature(network.p(coldIn, x));
            const double Tout = TSat + c.parameter("pinch");
            const double Tin = network.T(hotIn, x);
            if (!(Tout < Tin))
                c.fail("its pinch " + numberText(c.parameter("pinch")) + " K puts the gas outlet at " +
                       numberText(Tout) + " K (the water's saturation " + numberText(TSat) +
                       " K and the pinch), not below its gas inlet's " + numberText(Tin) +
                       " K: no heat could pass");
        }
    }

    TComponentResult exchangeResult(const TSolvedPlant& solved, const TComponentView& c) const {
        TComponentResult r = resultOf(c);
        const double duty = solved.unknown(c.duty);
        r.heat = duty;
        const TStreamResult& hotIn = solved.result(c.inlets[0]);
        const TStreamResult& coldIn = solved.result(c.inlets[1]);
        const TStreamResult& hotOut = solved.result(c.outlets[0]);
        const TStreamResult& coldOut = solved.result(c.outlets[1]);
        const std::string hot(hotName_), cold(coldName_);
        if (!(duty > 0))
            c.fail("it passes " + numberText(duty) + " kW from the " + hot + " side to the " + cold +
                   " side; heat flows only from hot to cold");
        if (hotOut.T < coldIn.T)
            c.fail("the pinch is crossed: the " + hot + " outlet at " + numberText(hotOut.T) +
                   " K lies below the " + cold + " inlet at " + numberText(coldIn.T) + " K");
        if (coldOut.T > hotIn.T)
            c.fail("the pinch is crossed: the " + cold + " outlet at " + numberText(coldOut.T) +
                   " K lies above the " + hot + " inlet at " + numberText(hotIn.T) + " K");
        if (rule_ == TRule::evaporatorPinch) {
            const double TSat = water::saturationTemperature(coldIn.p);
            if (hotOut.T < TSat)
                c.fail("the pinch is crossed: the gas leaves at " + numberText(hotOut.T) +
                       " K, below the water's saturation at " + numberText(TSat) + " K");
        }
        r.exergy = exchangeHeatBetween({.hot = solved.fluid(c.inlets[0]),
                                        .cold = solved.fluid(c.inlets[1]),
                                        .setting = {THeatExchangerSetting::Kind::Duty, duty},
                                        .hotPressureRatio = c.parameter(hotRatio_, 1),
                                        .coldPressureRatio = c.parameter(coldRatio_, 1)})
                       .exergy;
        return r;
    }
};

TComponentTypeInfo sectionInfo(Type type, std::string_view name, TParameterInfo own) {
    return {type,
            name,
            "sections of a heat-recovery boiler, gas to water",
            {{"gas_inlet", TPortSide::inlet, 0, TPortFluid::gas},
             {"water_inlet", TPortSide::inlet, 1, TPortFluid::water},
             {"gas_outlet", TPortSide::outlet, 0, TPortFluid::gas},
             {"water_outlet", TPortSide::outlet, 1, TPortFluid::water}},
            {{"gas_pressure_ratio", "", "gas outlet over gas inlet pressure", Range::positive, 1.0},
             {"water_pressure_ratio", "", "water outlet over water inlet pressure", Range::positive, 1.0},
             {"duty", "kW", "heat passed from the gas to the water", Range::positive},
             own}};
}

class TSectionModel : public TExchangerModel {
public:
    TSectionModel(Type type, std::string_view name, TRule rule, TParameterInfo own)
        : TExchangerModel(sectionInfo(type, name, own), "gas_pressure_ratio", "water_pressure_ratio", rule,
                          "gas", "water") {}
};

// A condenser cools its steam to the surroundings, or (with a cooling stream) as an exchanger whose
// hot side is the steam.
class TCondenserModel : public TExchangerModel {
public:
    TCondenserModel()
        : TExchangerModel({Type::condenser,
                           "condenser",
                           "water",
                           {{"inlet", TPortSide::inlet, 0, TPortFluid::water},
                            {"cooling_inlet", TPortSide::inlet, 1, TPortFluid::any, false, true},
                            {"outlet", TPortSide::outlet, 0, TPortFluid::water},
                            {"cooling_outlet", TPortSide::outlet, 1, TPortFluid::any, false, true}},
                           {{"pressure_ratio", "", "outlet over inlet pressure", Range::positive, 1.0},
                            {"cooling_pressure_ratio", "", "cooling outlet over cooling inlet pressure",
                             Range::positive, 1.0},
                            {"duty", "kW", "heat taken from the steam", Range::positive}}},
                          "pressure_ratio", "cooling_pressure_ratio", TRule::none, "hot", "cold") {}

    void addEquations(TNetwork& network, TComponentView& c) const override {
        if (cooled(c))
            return addExchange(network, c);
        const int in = c.inlets[0], out = c.outlets[0];
        network.conserve(c.owner, in, out);
        network.pressureRatio(c, "pressure_ratio", in, out, false);
        network.heatPassed(c.owner, "heat taken from the steam", in, out, network.addDuty(c), true);
    }

    void guess(TNetwork& network, const TComponentView& c) const override {
        if (cooled(c))
            return guessExchange(network, c);
        const int in = c.inlets[0], out = c.outlets[0];
        const TValues& x = network.guess();
        network.keepFlow(in, out);
        const TStreamDescription& given = network.given(out);
        if (!given.p)
            network.guessOf(network.stream(out).p) = network.p(in, x) * c.parameter("pressure_ratio", 1);
        if (!given.T && !given.quality)
            TNetwork::guessing(
                [&] { network.guessOf(network.stream(out).h) = water::waterFromPx(network.p(out, x), 0).h; });
    }

    TComponentResult result(const TSolvedPlant& solved, const TComponentView& c) const override {
        if (cooled(c))
            return exchangeResult(solved, c);
        TComponentResult r = resultOf(c);
        const double duty = solved.unknown(c.duty);
        r.heat = duty;
        const TStreamResult& out = solved.result(c.outlets[0]);
        if (!(duty > 0))
            c.fail("it takes " + numberText(duty) + " kW from the steam; a condenser cools it");
        // A condensate on the saturation line (a state on it is single-phase) is given by its
        // quality, so that its temperature may equal the steam's.
        TCondenserSetting setting{TCondenserSetting::Kind::OutletT, out.T};
        if (out.quality) {
            setting = {TCondenserSetting::Kind::OutletQuality, *out.quality};
        } else if (out.p < water::kCriticalPressure) {
            const double liquid = water::waterFromPx(out.p, 0).h;
            if (std::fabs(out.h - liquid) <= 1e-9 * std::fabs(liquid))
                setting = {TCondenserSetting::Kind::OutletQuality, 0};
        }
        r.exergy = condense({.steam = solved.waterStream(c.inlets[0]),
                             .setting = setting,
                             .pressureRatio = c.parameter("pressure_ratio", 1)})
                       .exergy;
        return r;
    }

    bool heatLeavesPlant(const TComponentView& c) const override { return !cooled(c); }

    // A dissipative component: its inlets are its fuel, its outlets its product. The cooling
    // stream leaves at its inlet's cost per exergy (0 when it leaves the plant); the condensate
    // takes the balance.
    TCostRule costRule(const TComponentView& c) const override {
        TCostRule rule = TComponentModel::costRule(c);
        if (cooled(c)) {
            rule.keeps = {{c.outlets[1], c.inlets[1]}};
            rule.balance = {c.outlets[0]};
        }
        return rule;
    }

    void costVariables(const TSolvedPlant& solved, const TComponentView& c,
                       TCostVariables& v) const override {
        if (cooled(c))
            TExchangerModel::costVariables(solved, c, v);
    }

private:
    static bool cooled(const TComponentView& c) { return c.inlets.size() > 1; }
};

} // namespace

// Made on first use, so that no other initialisation can meet them unmade.
std::vector<const TComponentModel*> exchangerModels() {
    static const TExchangerModel kHeatExchanger{
        {Type::heatExchanger,
         "heat_exchanger",
         "any two streams",
         {{"hot_inlet", TPortSide::inlet, 0},
          {"cold_inlet", TPortSide::inlet, 1},
          {"hot_outlet", TPortSide::outlet, 0},
          {"cold_outlet", TPortSide::outlet, 1}},
         {{"hot_pressure_ratio", "", "hot outlet over hot inlet pressure", Range::positive, 1.0},
          {"cold_pressure_ratio", "", "cold outlet over cold inlet pressure", Range::positive, 1.0},
          kDuty,
          {"effectiveness", "", "the duty over the largest the two inlets allow", Range::efficiency}}},
        "hot_pressure_ratio",
        "cold_pressure_ratio",
        TRule::effectiveness,
        "hot",
        "cold"};
    static const TSectionModel kEconomizer{
        Type::economizer,
        "economizer",
        TRule::economizerApproach,
        {"approach", "K", "the water outlet's temperature below saturation", Range::nonNegative}};
    static const TSectionModel kEvaporator{
        Type::evaporator,
        "evaporator",
        TRule::evaporatorPinch,
        {"pinch", "K", "the gas outlet's temperature above the water's saturation", Range::nonNegative}};
    static const TSectionModel kSuperheater{
        Type::superheater,
        "superheater",
        TRule::superheaterApproach,
        {"approach", "K", "the gas inlet's temperature above the steam outlet's", Range::nonNegative}};
    static const TCondenserModel kCondenser;
    return {&kHeatExchanger, &kCondenser, &kEconomizer, &kEvaporator, &kSuperheater};
}

} // namespace process::plant
