#pragma once

// The plant as a network of equations: the streams' unknowns and given quantities, the components'
// views that their models fill with unknowns and equations, the equations the models share, the
// net power, the circuits and the first guesses. Nothing here knows a component type by name: the
// models (PlantModel.h) do. Include only from the process library.

#include "process/Errors.h"
#include "process/PlantDescription.h"
#include "process/PlantModel.h"
#include "process/PlantSystem.h"
#include "process/WaterComponents.h"
#include "runtime/FloatFaults.h"
#include "water/Water.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace process::plant {

// The unknowns of one stream: a gas's flow of each species its part of the plant holds [kmol/s],
// T [K] and p [kPa]; water's mass flow [kg/s], h [kJ/kg] and p [kPa].
struct TStreamUnknowns {
    const TStreamDescription* description;
    int part = 0;             // the streams its components join it to carry the same species
    std::vector<int> species; // parallel to the part's species
    int T = -1;
    int p = -1;
    int m = -1;
    int h = -1;
};

// Bounds of the iterates: the gas correlations' solver range, IF97's pressures.
constexpr double kTLow = 200;
constexpr double kTHigh = 3000;
constexpr double kPLow = 1e-3;
constexpr double kPHigh = 1e5;

// PlantError naming the stream (and its line) and the key concerned, if any.
[[noreturn]] void streamFault(const TStreamDescription& d, const std::string& key, const std::string& what);

// A residual relative to the larger of the magnitudes it compares, never to less than `floor`.
double relative(double difference, double a, double b, double floor);
double total(const TComposition& amounts);
// A gas's mole fractions from its species flows; PlantError for a gas without flow.
TComposition fractionsOf(const TComposition& amounts);

class TNetwork {
public:
    // `cancel`: read between the building's steps and the first guesses' sweeps (process/Cancel.h).
    explicit TNetwork(const TPlantDescription& plant, const std::atomic<bool>* cancel = nullptr);

    const TPlantDescription& plant() const { return plant_; }
    const TSystem& system() const { return system_; }
    const std::vector<TComponentView>& components() const { return components_; }
    const TComponentView& component(std::size_t i) const { return components_[i]; }
    std::size_t streamCount() const { return streams_.size(); }
    const TValues& guess() const { return guess_; }
    // The stream of a name, or -1.
    int streamNamed(std::string_view name) const;

    // --- The streams ---
    const TStreamUnknowns& stream(int s) const { return streams_[static_cast<std::size_t>(s)]; }
    const TStreamDescription& given(int s) const { return *stream(s).description; }
    bool isGas(int s) const { return given(s).fluid == TFluid::gas; }
    const std::vector<std::size_t>& speciesOf(int s) const {
        return partSpecies_[static_cast<std::size_t>(stream(s).part)];
    }
    // Every unknown of a stream.
    std::vector<int> allOf(int s) const;
    // Whether a component takes it in, or gives it out.
    bool entersAComponent(int s) const { return enters_[static_cast<std::size_t>(s)]; }
    bool leavesAComponent(int s) const { return leaves_[static_cast<std::size_t>(s)]; }
    // A stream no component touches is no part of the plant: it has no unknowns.
    bool inPlant(int s) const { return entersAComponent(s) || leavesAComponent(s); }
    // A stream that enters the plant from its surroundings, or leaves the plant to them.
    bool entersPlant(int s) const { return entersAComponent(s) && !leavesAComponent(s); }
    bool leavesPlant(int s) const { return leavesAComponent(s) && !entersAComponent(s); }

    // --- Values at x ---
    double at(int unknown, const TValues& x) const { return x[static_cast<std::size_t>(unknown)]; }
    TComposition flows(int s, const TValues& x) const; // a gas's species flows [kmol/s]
    water::TWaterState waterState(int s, const TValues& x) const;
    double T(int s, const TValues& x) const;
    double p(int s, const TValues& x) const { return at(stream(s).p, x); }
    double sensibleRate(int s, const TValues& x) const;                       // [kW]: gas h·n, water m·h
    double sensibleRateAt(int s, const TValues& x, double T, double p) const; // the same at another T, p
    double flowScale() const { return flowScale_; }                           // a typical molar flow [kmol/s]
    double powerScale() const { return powerScale_; }                         // a typical power or duty [kW]

    // --- Building: what the models add ---
    int addUnknown(TUnknown unknown) { return system_.addUnknown(std::move(unknown)); }
    void add(TEquation equation) { system_.equations.push_back(std::move(equation)); }
    // Nothing is made or lost between an inlet and an outlet: each species' flow (gas) or the
    // mass flow (water).
    void conserve(const std::string& owner, int in, int out);
    // The outlet's pressure: the outlet pressure given, and the ratio given (or, unless `machine`
    // or the outlet pressure is given, a ratio of 1).
    void pressureRatio(const TComponentView& c, std::string_view key, int in, int out, bool machine);
    // A quantity the component's parameter `key` gives to `unknown`, on the scale of a power.
    void rateGiven(const TComponentView& c, std::string_view key, int unknown);
    // The component's power [kW], an unknown: taken (`takes`) or given as the change of its
    // stream's sensible enthalpy rate from `in` to `out`.
    int addPower(TComponentView& c, int in, int out, bool takes);
    // The component's duty [kW], an unknown, and the duty given.
    int addDuty(TComponentView& c);
    // The heat a side passes from `in` to `out` is the duty (`gives`: the side cools).
    void heatPassed(const std::string& owner, std::string what, int in, int out, int duty, bool gives);

    // PlantError naming a stream whose given quantity x cannot hold: the cause of a failure to
    // solve that the streams show at x.
    void diagnoseStreams(const TValues& x) const;

    // --- First guesses: what the models set ---
    TValues& guessValues() { return guess_; }
    double& guessOf(int unknown) { return guess_[static_cast<std::size_t>(unknown)]; }
    void setGasFlows(int s, const TComposition& amounts);
    void setGasState(int s, double T, double p); // NaN leaves one as it is
    // The flow of `from` kept in `to`: species flows or mass flow.
    void keepFlow(int from, int to);
    // Runs a guess that may meet a state outside the properties' range (a gas or water state, a
    // combustion the first values cannot close): such a guess is left as it was, for the
    // equations to say what is wrong. Any other fault passes.
    template <class Guess> static void guessing(Guess guess) {
        try {
            guess();
        } catch (const water::RangeError&) {
        } catch (const ArgumentError&) {
        } catch (const NoSolutionError&) {
        } catch (const runtime::FloatError&) {
        } catch (const PlantError&) {
        }
    }

private:
    const TPlantDescription& plant_;
    TSystem system_;
    std::vector<std::vector<std::size_t>> partSpecies_; // per part, in composition order
    std::vector<TStreamUnknowns> streams_;
    std::vector<TComponentView> components_;
    std::map<std::string, int, std::less<>> streamIndex_;
    std::vector<bool> enters_, leaves_;
    TValues guess_;
    double flowScale_ = 1;
    double powerScale_ = 1;

    // The equations that keep a flow from one stream to the next, for the closed circuits.
    struct TKept {
        std::size_t equation;
        int stream;
        int species; // -1: water's mass flow
    };
    std::vector<TKept> kept_;

    void indexStreams();
    void viewComponents();
    void chooseSpecies();
    void chooseScales();
    void addStreamUnknowns();
    void addStreamSpecifications();
    void addNetPower();
    void dropRedundantFlows();
    void guessAll(const std::atomic<bool>* cancel);
    void guessStreamSpecifications();
};

// The network of the plant, its equations and first guesses. PlantError for a description that
// names what does not exist, joins streams of different fluids or gives a parameter out of its
// range. The equations read `plant` and the network, which must outlive them.
// `cancel`, when set, ends the building with PlantCancelled (process/Cancel.h).
std::shared_ptr<const TNetwork> buildNetwork(const TPlantDescription& plant,
                                             const std::atomic<bool>* cancel = nullptr);

// The solved streams, for the models' results.
struct TSolvedPlant {
    const TNetwork& network;
    const TValues& x;
    std::vector<TStreamResult> streams;

    const TStreamResult& result(int s) const { return streams[static_cast<std::size_t>(s)]; }
    TStream gas(int s) const;
    TWaterStream waterStream(int s) const;
    TFluidStream fluid(int s) const;
    double unknown(int i) const { return x[static_cast<std::size_t>(i)]; }
};

// The plant's exergy costs (PlantCosts.h) from its solution and its components' results, in the
// components' order; for a plant with economics.
TPlantCosts costPlant(const TSolvedPlant& solved, const std::vector<TComponentResult>& results);

} // namespace process::plant
