#pragma once

#include "gases/TgasesE.h"
#include "process/InverseStates.h"
#include "process/Stream.h"

#include <optional>
#include <string>
#include <vector>

// The components of gas-turbine, boiler and cogeneration plants: each takes its inlet streams and
// settings and returns its outlet stream(s) and its exergy balance. Rates are in kW for flows in
// kmol/s. Every input is checked first (process::ArgumentError, naming the input); an outlet that
// no temperature of the solvers' range answers ends with process::NoSolutionError, a floating-point
// fault with runtime::FloatError. No result is NaN or infinite.
//
// The balance has the fuel-product form of exergy analysis: E_F, the exergy spent to drive the
// component; E_P, the exergy gained for its purpose; E_D = E_F − E_P, the exergy destroyed (the
// heat a combustion chamber loses to the surroundings at T0 carries no exergy, so its loss is part
// of E_D); ε = E_P / E_F. Where a stream lies below T0, its flow exergy is split into the thermal
// part (MixThermalExergy), which grows as the gas is cooled further below T0, and the mechanical
// part (MixMechanicalExergy), and the parts are counted as fuel where they are spent and as
// product where they are gained (Bejan, Tsatsaronis and Moran, Thermal Design and Optimization,
// 1996): cold spent to warm a gas towards T0 is fuel, cold made by cooling a gas below T0 is
// product. Mechanical exergy lost to friction (a pressure drop) is always spent, so fuel. At or
// above T0 and without pressure drops the definitions are the plain ones given with each
// component. So E_P >= 0, E_F > 0 (but for a mixer of inlets in one state, which spends nothing)
// and, E_D being >= 0, 0 <= ε <= 1.

namespace process {

// [kW]; epsilon is a ratio.
struct TExergyBalance {
    double exF;     // fuel E_F
    double exP;     // product E_P
    double exD;     // destruction E_D = E_F − E_P
    double epsilon; // ε = E_P / E_F
};

// Compressor and turbine: the isentropic end state at the outlet pressure has the inlet's entropy;
// the actual one has h2 = h1 + (h2s − h1)/η (compressor) or h2 = h1 − η·(h1 − h2s) (turbine).
// The efficiency lies in (0, 1]; a compressor's outlet pressure lies above its inlet's, a
// turbine's below. Compressor: E_F = power, E_P = the increase of flow exergy. Turbine: E_F = the
// decrease of flow exergy, E_P = power. Below T0: a compressor's E_F adds the cold it spends, a
// turbine's E_P the cold it makes.
struct TMachine {
    TStream outlet;
    double TIsentropic; // outlet temperature of the isentropic process [K]
    double power;       // taken by the compressor, given by the turbine [kW], never negative
    TExergyBalance exergy;
};

TMachine compress(const TStream& inlet, double pOut, double efficiency, TTemperatureRange range = {});
TMachine expand(const TStream& inlet, double pOut, double efficiency, TTemperatureRange range = {});

// Adiabatic mixer: two or more inlets into one outlet at `pOut` (default, and at most, the lowest
// inlet pressure). The outlet's composition is the inlets' by their molar flows, its temperature
// from the balance of total enthalpies (formation included). Each inlet is followed to the
// outlet's T and p with its own composition: E_P = the thermal exergy the inlets gain (heated above
// T0, cooled below T0); E_F = the thermal exergy they lose, the mechanical exergy lost to the
// pressure drop, and the chemical exergy the mixing of different compositions destroys. So
// E_D = the total exergies in minus out (chemical included). Inlets in one state spend nothing:
// an E_F within 1e-9 of the exergy the streams carry is rounding, and E_F = E_P = E_D = 0, ε = 1.
struct TMixer {
    TStream outlet;
    TExergyBalance exergy;
};

TMixer mix(const std::vector<TStream>& inlets, std::optional<double> pOut = std::nullopt,
           TTemperatureRange range = {});

// Heat exchanger between a hot and a cold stream, counterflow: each side keeps its composition
// and flow, its outlet pressure is the inlet's times the side's pressure ratio (in (0, 1]). One
// setting fixes the duty; the other outlet follows from the energy balance. The hot stream may
// be cooled no further than the cold inlet's temperature, the cold one heated no further than the
// hot inlet's. E_P = the thermal exergy gained: by the cold stream above T0, by the hot stream
// below T0. E_F = the thermal exergy spent (by the hot stream above T0, by the cold stream below
// T0) and the mechanical exergy both sides lose to friction. At or above T0 without pressure
// drops: E_F = the hot stream's decrease of flow exergy, E_P = the cold stream's increase.
struct THeatExchangerSetting {
    enum class Kind {
        HotOutletT,  // [K]
        ColdOutletT, // [K]
        Duty,        // heat passed from the hot to the cold stream [kW], above 0
    };
    Kind kind;
    double value;
};

struct THeatExchangerInputs {
    TStream hot;
    TStream cold;
    THeatExchangerSetting setting;
    double hotPressureRatio = 1;
    double coldPressureRatio = 1;
    TTemperatureRange range = {};
};

struct THeatExchanger {
    TStream hotOutlet;
    TStream coldOutlet;
    double duty; // [kW]
    TExergyBalance exergy;
};

THeatExchanger exchangeHeat(const THeatExchangerInputs& inputs);

// Combustion chamber: a fuel burnt completely in an oxidant stream (burn's model), the products
// leaving at the oxidant's pressure times the pressure ratio (in (0, 1]), a heat loss as a fraction
// of the fuel's LHV (0 to 1). Either the fuel flow is given and the outlet temperature follows, or
// the outlet temperature and the fuel flow follows. The fuel enters at its own temperature and at a
// pressure not below the oxidant's (default the oxidant's). The combustion runs at the oxidant's
// pressure, and as for burn: E_P = the increase of flow exergy from the inlets to the products
// there; E_F = the decrease of chemical exergy, plus the flow exergy lost to friction (the fuel's
// throttling to the oxidant's pressure, the products' pressure drop). Of the flow exergy, taken
// as thermal above T0, thermal below T0 and mechanical, a part that falls counts as fuel (a cold
// oxidant's cold warmed away, say). E_D = the total exergy in minus out, the heat lost included.
struct TChamberSetting {
    enum class Kind {
        FuelFlow, // [kmol/s], above 0
        OutletT,  // [K]
    };
    Kind kind;
    double value;
};

struct TChamberInputs {
    TStream oxidant;
    TComposition fuel;
    double fuelT = T0;           // [K]
    std::optional<double> fuelP; // [kPa]; the oxidant's pressure when not given
    TChamberSetting setting;
    double pressureRatio = 1;
    double heatLoss = 0;
    TTemperatureRange range = {};
};

struct TChamber {
    TStream fuel;   // with the fuel flow, given or found
    TStream outlet; // the products
    double lambda;
    double heatLost; // [kW]
    TExergyBalance exergy;
    std::vector<std::string> warnings; // burn's, none of which changes a result
};

TChamber burnInChamber(const TChamberInputs& inputs);

// A component's balance under a name, and the plant's table of them: each component's share of
// the plant's fuel destroyed in it, y_D = E_D / E_F,plant, and its share of all the destruction,
// y*_D = E_D / Σ E_D (0 for every component when nothing is destroyed). The exergy lost with the
// streams leaving the plant is E_L = E_F − E_P − Σ E_D; ε = E_P / E_F of the plant.
struct TNamedBalance {
    std::string name;
    TExergyBalance exergy;
};

struct TPlantRow {
    std::string name;
    TExergyBalance exergy;
    double yD;
    double yDStar;
};

struct TPlantTable {
    std::vector<TPlantRow> rows;
    double exF;     // the plant's fuel [kW]
    double exP;     // the plant's product [kW]
    double exD;     // Σ E_D [kW]
    double exL;     // E_F − E_P − Σ E_D [kW]
    double epsilon; // E_P / E_F
};

// `exF` above 0, `exP` 0 or above; ArgumentError when E_P and Σ E_D exceed E_F by more than
// rounding.
TPlantTable plantTable(const std::vector<TNamedBalance>& components, double exF, double exP);

} // namespace process
