#pragma once

#include "process/PlantDescription.h"
#include "process/PlantSolver.h"

#include <optional>
#include <string>
#include <vector>

// What the diagrams of a solved plant show, as numbers: the temperatures along each exchanger
// against the heat it has passed (T-Q), and the water streams on the T-s plane with IF97's
// saturation dome. Each face draws them its own way; none computes them.
//
// Errors: PlantError for a plant that has none of what is asked (no exchanger, no water stream)
// or a component named that is not there or not an exchanger, naming it.

namespace process {

// --- Temperature against heat --------------------------------------------------------------------

// One point of a counterflow exchange: Q, the heat passed counted from the end where the hot side
// leaves and the cold side enters, and both sides' temperatures there.
struct TProfilePoint {
    double Q;     // [kW]
    double THot;  // [K]
    double TCold; // [K]
};

// A mark on an exchanger's profile: the gap between the sides, or to saturation, at Q.
struct TProfileMark {
    double Q = 0;     // [kW]
    double THot = 0;  // [K], the upper end of the gap
    double TCold = 0; // [K], its lower end
    double gap() const { return THot - TCold; }
};

// One exchanger, or one section of a boiler, on the shared Q axis of its panel.
struct TSectionProfile {
    std::string component;
    TComponentType type = TComponentType::heatExchanger;
    std::string hotInlet, hotOutlet, coldInlet, coldOutlet; // coldInlet/Outlet empty: the surroundings
    double QStart = 0;                                      // [kW], where its cold end lies
    double QEnd = 0;                                        // [kW], QStart + its heat
    // From QStart to QEnd, enough points to follow a gas's curvature and with a point where the
    // water starts and ends boiling or condensing.
    std::vector<TProfilePoint> points;
    // The approach its rule measures: an economizer's water outlet below saturation, a
    // superheater's steam outlet below its gas inlet, an exchanger's terminal difference at the hot
    // end (hot inlet over cold outlet); none for an evaporator, whose rule is the pinch, and for a
    // condenser cooled by the surroundings.
    std::optional<TProfileMark> approach = std::nullopt;
    std::string approachName = {}; // "approach to saturation", "approach"
};

// A panel: one exchanger, or the sections of a boiler that share a gas path, stacked from the
// stack end (Q = 0) to the gas inlet.
struct TExchangerProfile {
    std::string name;                      // the component's, or "boiler: SH, EV, EC" in gas-flow order
    std::vector<TSectionProfile> sections; // by QStart
    double heat = 0;                       // Σ of the sections' heat [kW]
    // The smallest hot less cold over every section's points, and the section where it lies.
    TProfileMark pinch = {};
    std::string pinchComponent = {};
};

// Whether a component type is drawn on a T-Q panel.
bool isExchanger(TComponentType type);
// Whether it is a heat-recovery boiler's section, joined with the others of its gas path.
bool isBoilerSection(TComponentType type);

// Every exchanger of the plant in the components' order, a boiler as one profile where its first
// section stands; or, with `component`, that exchanger's profile (a section's: its boiler's).
// A condenser that rejects its heat to the surroundings has a cold side at the ambient T.
std::vector<TExchangerProfile> exchangerProfiles(const TPlantDescription& plant,
                                                 const TPlantSolution& solution,
                                                 const std::string& component = {});

// --- Temperature against entropy -----------------------------------------------------------------

struct TStatePoint {
    double s; // [kJ/(kg·K)]
    double T; // [K]
};

// IF97's saturation line, the liquid's and the vapour's, from the lowest temperature of the
// formulation (273.15 K) up to and ending at the critical point, denser near it where the lines
// turn.
struct TSaturationDome {
    std::vector<TStatePoint> liquid;
    std::vector<TStatePoint> vapour;
};

TSaturationDome saturationDome(int points = 120);

struct TWaterStatePoint {
    std::string stream;
    double s; // [kJ/(kg·K)]
    double T; // [K]
    double p; // [kPa]
};

// A component's process from one water stream to another: along the isobar through the dome for
// an exchange of heat (the pressure falling linearly with the enthalpy where the side loses
// some), a straight line between the ends for a pump or a turbine.
struct TWaterProcess {
    std::string component;
    std::string from, to;
    std::vector<TStatePoint> points;
};

struct TWaterCycle {
    std::vector<TWaterStatePoint> states; // the water streams, in the streams' order
    std::vector<TWaterProcess> processes; // in the components' order
};

TWaterCycle waterCycle(const TPlantSolution& solution);

} // namespace process
