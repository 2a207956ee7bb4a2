#pragma once

#include <string>
#include <vector>

// The plant's exergy costs (specific exergy costing, SPECO), for a plant with economics
// (TEconomics in PlantDescription.h). The unknowns are the cost rate Ċ of every stream and of every
// component's power; the equations are
//   - each component's cost balance: Σ Ċ in + Ċ of power taken + Ż = Σ Ċ out + Ċ of power given;
//   - each stream entering the plant: Ċ = its cost × its total exergy rate (or its LHV rate), 0 for
//     one from the surroundings with no cost;
//   - each stream leaving the plant that is not a product (one named `to` in the plant's product
//     gains): Ċ = 0, so that the products bear its cost;
//   - the components' auxiliary rules (TCostRule in PlantModel.h): an outlet at its inlet's cost
//     per exergy (a turbine's working fluid, an exchanger's hot side), a node's outlets at one;
//   - the power: the turbines' power is pooled at the average cost per exergy of the turbines; each
//     consumer pays it, and the net power leaves the plant at it.
// Ż = Z·CRF·φ/(hours·3600) of each component's purchase cost Z, a number or a formula in the
// component's variables: m_<port> [kg/s], T_<port> [K], p_<port> [kPa] for each of its ports (a
// list's streams as <port>_1, <port>_2, ...), power and heat [kW], and what its type adds
// (pressure_ratio, efficiency, dT_lm [K]). Costs per exergy c are per GJ, cost rates per hour.
//
// Errors: PlantError for a formula that does not parse, names an unknown variable or gives a value
// that is not finite or is negative, for costs no equation fixes (naming the components
// concerned), and for a negative cost.

namespace process {

struct TStreamCost {
    std::string name;
    double c; // per GJ of total exergy; NaN for a stream without exergy
    double C; // per h
};

struct TComponentCost {
    std::string name;
    double Z;      // Ż per h
    double cF, cP; // per GJ; NaN where its fuel or product has no exergy
    double CF, CP; // per h
    double CD;     // c_F·E_D per h
    double r;      // (c_P − c_F)/c_F
    double f;      // Ż/(Ż + Ċ_D); NaN where both are 0
};

struct TProductCost {
    std::string name; // a stream's, or "net power"
    double c;         // per GJ
    double C;         // per h
};

struct TPlantCosts {
    std::string currency; // "units" when the plant names none
    std::vector<TStreamCost> streams;
    std::vector<TComponentCost> components;
    std::vector<TProductCost> products;
    double CFuel = 0;     // what the streams entering the plant cost, per h
    double Z = 0;         // Σ Ż per h
    double CProducts = 0; // per h
    double residual = 0;  // (C_fuel + Z − C_products)/(C_fuel + Z)
};

} // namespace process
