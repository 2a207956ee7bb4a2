#include "process/Combustion.h"

#include "mixture/CorrelationsRange.h"
#include "process/Bracket.h"
#include "process/Equilibrium.h"
#include "process/MessageText.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace process {

namespace {

using runtime::checked;

// Complete oxidation of one kmol of each species: the O2 it takes and the CO2, H2O and SO2 it
// forms [kmol/kmol]. O2 in the fuel is oxygen the fuel brings (-1); a species that takes no O2
// passes through unchanged.
struct TOxidation {
    double O2;
    double CO2;
    double H2O;
    double SO2;
};

constexpr std::array<TOxidation, kSpeciesCount> kOxidation = {{
    //  O2    CO2  H2O  SO2
    {0, 0, 0, 0},   // 0 N2atm
    {-1, 0, 0, 0},  // 1 O2
    {0, 0, 0, 0},   // 2 CO2
    {0, 0, 0, 0},   // 3 H2O
    {0.5, 1, 0, 0}, // 4 CO + 1/2 O2 -> CO2
    {2, 1, 2, 0},   // 5 CH4 + 2 O2 -> CO2 + 2 H2O
    {3, 2, 2, 0},   // 6 C2H4 + 3 O2 -> 2 CO2 + 2 H2O
    {3.5, 2, 3, 0}, // 7 C2H6 + 7/2 O2 -> 2 CO2 + 3 H2O
    {0.5, 0, 1, 0}, // 8 H2 + 1/2 O2 -> H2O
    {0, 0, 0, 0},   // 9 N2
    {1.5, 0, 1, 1}, // 10 H2S + 3/2 O2 -> H2O + SO2
    {5, 3, 4, 0},   // 11 C3H8 + 5 O2 -> 3 CO2 + 4 H2O
    {6.5, 4, 5, 0}, // 12 C4H10 + 13/2 O2 -> 4 CO2 + 5 H2O
    {0, 0, 0, 0},   // 13 NO2
    {0, 0, 0, 0},   // 14 NO
    {2.5, 2, 1, 0}, // 15 C2H2 + 5/2 O2 -> 2 CO2 + H2O
    {0, 0, 0, 0},   // 16 SO2
}};
static_assert(kOxidation.size() == kSpeciesCount);

// A computed amount to six significant digits.
std::string rounded(double value) {
    std::array<char, 32> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6).ptr;
    return std::string(text.data(), end);
}

// A computed temperature [K] to two decimals, as the window shows T.
std::string kelvin(double T) { return runtime::formatFixed(T, 0, 2, ".") + " K"; }

std::string name(std::size_t species) { return std::string(kCatalogue[species].name); }

// Total enthalpy h + hf of an amount of each species at T [kJ].
double totalEnthalpy(const TComposition& amounts, double T) {
    const double h = MixEnthalpy(amounts, T);
    const double hf = MixFormationEnthalpy(amounts);
    return checked(h + hf);
}

// The oxidant brings O2 and nothing that burns.
void checkOxidant(const TComposition& oxidant) {
    checkStream(oxidant, "oxidant");
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        if (isCombustible(i) && oxidant[i] != 0)
            throw ArgumentError("The oxidant holds " + name(i) + ", which burns: give it with the fuel");
    if (oxidant[species::O2] == 0)
        throw ArgumentError("The oxidant holds no O2");
}

// The fuel needs O2 from the oxidant; returns how much [kmol/kmol fuel].
double checkedStoichiometricO2(const TComposition& fuel) {
    checkStream(fuel, "fuel");
    const double O2 = stoichiometricO2(fuel);
    if (O2 > 0)
        return O2;
    bool combustible = false;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        combustible = combustible || (isCombustible(i) && fuel[i] != 0);
    if (!combustible)
        throw ArgumentError("Nothing to burn: the fuel holds none of CO, CH4, C2H4, C2H6, C3H8, C4H10, "
                            "C2H2, H2, H2S");
    throw ArgumentError("Nothing to burn: the fuel holds at least the O2 its combustibles need");
}

void requireEnoughOxygen(double lambda, double oxidantO2, double O2Stoich) {
    if (!(lambda >= 1))
        throw ArgumentError("Not enough oxygen for complete combustion: λ = " + numberText(lambda) +
                            " (the oxidant brings " + rounded(oxidantO2) +
                            " kmol O2 per kmol of fuel, the fuel needs " + rounded(O2Stoich) + ")");
}

// The products of the fuel with `oxidantMoles` of the oxidant, which bring λ times the
// stoichiometric O2 [kmol/kmol fuel]. The O2 left is written (λ - 1)·O2 so that λ = 1 leaves none.
TComposition products(const TComposition& fuel, const TComposition& oxidant, double O2Stoich, double lambda,
                      double oxidantMoles) {
    TComposition n{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        n[i] = isCombustible(i) ? 0 : checked(fuel[i] + checked(oxidantMoles * oxidant[i]));
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        if (!isCombustible(i))
            continue;
        n[species::CO2] = checked(n[species::CO2] + fuel[i] * kOxidation[i].CO2);
        n[species::H2O] = checked(n[species::H2O] + fuel[i] * kOxidation[i].H2O);
        n[species::SO2] = checked(n[species::SO2] + fuel[i] * kOxidation[i].SO2);
    }
    n[species::O2] = checked(checked(lambda - 1) * O2Stoich);
    return n;
}

void checkTemperature(double T, std::string_view what, const TTemperatureRange& range) {
    if (!(T >= range.low && T <= range.high))
        throw ArgumentError("The " + std::string(what) + " " + numberText(T) + " K lies outside " +
                            numberText(range.low) + " K to " + numberText(range.high) + " K");
}

void warnOutsideCorrelations(std::vector<std::string>& warnings, double T, std::string_view what) {
    if (outsideCorrelations(T))
        warnings.push_back(
            outsideCorrelationsWarning("the " + std::string(what) + " " + numberText(T) + " K"));
}

const char* amountName(TOxidantAmount::Kind kind) {
    switch (kind) {
    case TOxidantAmount::Kind::Lambda:
        return "λ";
    case TOxidantAmount::Kind::ExcessAir:
        return "excess air";
    case TOxidantAmount::Kind::MolesPerFuel:
    case TOxidantAmount::Kind::MassPerFuel:
        return "oxidant per fuel";
    case TOxidantAmount::Kind::ProductsTemperature:
        return "products' temperature";
    }
    return "oxidant amount";
}

void checkInputs(const TCombustionInputs& in) {
    const TTemperatureRange& range = in.range;
    if (!(range.low > 0 && range.low < range.high && std::isfinite(range.high)))
        throw ArgumentError("The temperature range " + numberText(range.low) + " K to " +
                            numberText(range.high) + " K does not run upward from above 0 K");
    checkTemperature(in.fuelT, "fuel's temperature", range);
    checkTemperature(in.oxidantT, "oxidant's temperature", range);
    if (!(in.p > 0 && std::isfinite(in.p)))
        throw ArgumentError("The pressure " + numberText(in.p) + " kPa is not above 0 kPa");
    if (!(in.heatLoss >= 0 && in.heatLoss <= 1))
        throw ArgumentError("The heat loss " + numberText(in.heatLoss) +
                            " is not a fraction of the LHV from 0 to 1");
    if (!std::isfinite(in.amount.value))
        throw ArgumentError("The " + std::string(amountName(in.amount.kind)) + " " +
                            numberText(in.amount.value) + " is not a finite number");
}

// How far below 1 a λ solved from a products' temperature may fall and still be taken as 1: the
// rounding of the energy balance, far below any difference a temperature can make.
constexpr double kLambdaRounding = 1e-9;

// λ and the oxidant's amount for the products' temperature `T`: the energy balance
//   Hfuel + n·hOxidant(Toxidant) - Q = H(base, T) + n·hOxidant(T),
// base being the products without the oxidant (O2 at -O2Stoich), is linear in n.
struct TAmount {
    double lambda;
    double oxidantMoles;
};

TAmount lambdaForProductsTemperature(const TCombustionInputs& in, double O2Stoich, double fuelEnthalpy,
                                     double heatLost) {
    const double T = in.amount.value;
    checkTemperature(T, "products' temperature", in.range);
    const TComposition base = products(in.fuel, in.oxidant, O2Stoich, 0, 0);
    const double baseEnthalpy = totalEnthalpy(base, T);
    const double need = checked(checked(baseEnthalpy - fuelEnthalpy) + heatLost);
    const double hOxidantIn = MixEnthalpy(in.oxidant, in.oxidantT);
    const double hOxidantOut = MixEnthalpy(in.oxidant, T);
    const double givesUp = checked(hOxidantIn - hOxidantOut);
    double lambda = -1;
    double oxidantMoles = 0;
    if (givesUp != 0) {
        oxidantMoles = checked(need / givesUp);
        lambda = checked(checked(oxidantMoles * in.oxidant[species::O2]) / O2Stoich);
    }
    if (lambda >= 1)
        return {lambda, oxidantMoles};
    // The temperature λ = 1 gives, typed back, may solve to a hair below 1.
    if (lambda >= 1 - kLambdaRounding)
        return {1, checked(O2Stoich / in.oxidant[species::O2])};
    std::string message = "No λ ≥ 1 can reach the products' temperature " + numberText(T) + " K";
    try {
        TCombustionInputs stoichiometric = in;
        stoichiometric.amount = {TOxidantAmount::Kind::Lambda, 1};
        message += " (λ = 1 gives " + kelvin(burn(stoichiometric).productsT) + ")";
    } catch (const std::exception&) {
        // The message goes without the stoichiometric temperature.
    }
    throw NoSolutionError(message);
}

// ---- Below λ = 1: the water-gas shift -----------------------------------------------------------

// The products' temperature of a rich combustion within this share of the range's top [K], and
// its λ for a given products' temperature within this.
constexpr double kRichTemperatureTolerance = 1e-12;
constexpr double kRichLambdaTolerance = 1e-15;
// How far, as a share of the fuel's LHV, the energy balance at an end of the rich branch may miss
// a products' temperature and still give that end: the rounding of a temperature typed back.
constexpr double kRichEndRounding = 1e-9;
// The O2 missing may pass the soot limit by this share of the C and H2 that take it up, the
// rounding of a λ typed at the limit.
constexpr double kSootRounding = 1e-12;

// The CO that the shift CO + H2O ⇌ CO2 + H2 leaves at the constant K, of the carbon C and the
// hydrogen H2 [kmol H2] when `unburnt` kmol of CO and H2 together stay unburnt:
//   (C − z)·(unburnt − z) = K·z·(H2 − unburnt + z),
// whose left side falls and right side rises over low <= z <= high, where no amount is negative.
// Newton's method kept inside that bracket.
double shiftedCO(double C, double H2, double unburnt, double K) {
    double low = std::fmax(0, unburnt - H2);
    double high = std::fmin(C, unburnt);
    if (!(high > low))
        return high;
    double z = low + (high - low) / 2;
    for (int step = 0; step < 200; ++step) {
        const double f = (C - z) * (unburnt - z) - K * z * (H2 - unburnt + z);
        if (f == 0)
            return z;
        (f > 0 ? low : high) = z;
        const double slope = -(unburnt - z) - (C - z) - K * (H2 - unburnt + z) - K * z;
        double next = z - f / slope;
        if (!(next > low && next < high))
            next = low + (high - low) / 2;
        if (std::fabs(next - z) <= 1e-16 * high || high - low <= 1e-16 * high)
            return next;
        z = next;
    }
    return z;
}

// Complete combustion's products short of O2 (O2 below 0) with the shift at the constant K: the
// O2 missing leaves twice its amount of CO and H2 together, the carbon and hydrogen brought by
// the fuel and the oxidant (their CO2 and H2O included) shared between the four.
TComposition shifted(TComposition n, double K) {
    using namespace species;
    const double C = n[CO2];
    const double H2total = n[H2O];
    const double unburnt = std::fmin(checked(-2 * n[O2]), C + H2total);
    const double z = checked(shiftedCO(C, H2total, unburnt, K));
    n[CO2] = std::fmax(0, C - z);
    n[CO] = z;
    n[H2] = std::fmax(0, unburnt - z);
    n[H2O] = std::fmax(0, checked(H2total - unburnt) + z);
    n[O2] = 0;
    return n;
}

// The products' temperature below λ = 1 and the products there [kmol/kmol fuel]: the shift and the
// energy balance (the products' total enthalpy equals `streams`, the streams' less the heat lost)
// solved together. The shift keeps the amount of gas, so the products' amount does not depend on T
// and their total enthalpy rises with T: the shift's heat only adds to the heat capacity.
struct TRichProducts {
    double T;
    TComposition amounts;
};

TRichProducts richProducts(const TCombustionInputs& in, const TComposition& complete, double streams) {
    const auto at = [&](double T) { return shifted(complete, waterGasShiftConstant(T)); };
    const auto excess = [&](double T) { return checked(totalEnthalpy(at(T), T) - streams); };
    const TTemperatureRange range = in.range;
    const double atLow = excess(range.low);
    const double atHigh = excess(range.high);
    if (!(atLow <= 0 && atHigh >= 0)) {
        const double moles = checked(FractionSum(complete) - complete[species::O2]); // the shifted products'
        const auto perKmol = [&](double value) { return numberText(checked(value / moles)); };
        throw NoSolutionError("No products' temperature closes the energy balance: no temperature from " +
                              numberText(range.low) + " K to " + numberText(range.high) +
                              " K gives h + hf = " + perKmol(streams) + " kJ/kmol: h + hf runs from " +
                              perKmol(atLow + streams) + " kJ/kmol at " + numberText(range.low) + " K to " +
                              perKmol(atHigh + streams) + " kJ/kmol at " + numberText(range.high) + " K");
    }
    const double T = detail::rootInBracket(excess, range.low, atLow, range.high, atHigh,
                                           kRichTemperatureTolerance * range.high, 200);
    return {T, at(T)};
}

// Whether λ lets the carbon burn at least to CO; ArgumentError naming λ and the limit otherwise.
void requireAboveSootLimit(const TCombustionInputs& in, double lambda, const TComposition& complete) {
    if (!(lambda > 0))
        throw ArgumentError("The λ " + numberText(lambda) + " is not above 0: the oxidant brings no O2");
    const double takers = complete[species::CO2] + complete[species::H2O];
    if (-2 * complete[species::O2] > takers * (1 + kSootRounding))
        throw ArgumentError("The λ " + numberText(lambda) + " lies below the soot limit " +
                            rounded(sootLimit(in.fuel, in.oxidant)) +
                            ": after the sulphur's SO2 the oxygen cannot turn all the carbon into CO");
}

// λ below 1 for the products' temperature `T`: the excess of the streams' enthalpy over the
// products' at T rises with λ from the soot limit to 1; bracketed there.
TAmount richLambdaForProductsTemperature(const TCombustionInputs& in, double O2Stoich, double fuelEnthalpy,
                                         double oxidantEnthalpy, double heatLost) {
    const double T = in.amount.value;
    checkTemperature(T, "products' temperature", in.range);
    const double K = waterGasShiftConstant(T);
    const double oxidantO2 = in.oxidant[species::O2];
    const auto oxidantMoles = [&](double lambda) { return checked(checked(lambda * O2Stoich) / oxidantO2); };
    const auto excess = [&](double lambda) {
        const double n = oxidantMoles(lambda);
        const double streams = checked(checked(fuelEnthalpy + checked(n * oxidantEnthalpy)) - heatLost);
        const TComposition amounts = shifted(products(in.fuel, in.oxidant, O2Stoich, lambda, n), K);
        return checked(streams - totalEnthalpy(amounts, T));
    };
    const double limit = sootLimit(in.fuel, in.oxidant);
    const double atLimit = excess(limit);
    const double atOne = excess(1);
    // The temperature an end gives, typed back, may miss that end by the rounding of the balance.
    const double rounding = kRichEndRounding * lowerHeatingValue(in.fuel);
    if (atLimit > 0 && atLimit <= rounding && limit > 0)
        return {limit, oxidantMoles(limit)};
    if (atOne < 0 && atOne >= -rounding)
        return {1, oxidantMoles(1)};
    if (atLimit <= 0 && atOne >= 0) {
        const double lambda =
            detail::rootInBracket(excess, limit, atLimit, 1, atOne, kRichLambdaTolerance, 200);
        if (lambda > 0)
            return {lambda, oxidantMoles(lambda)};
    }
    // A fuel that could never leave carbon short of oxygen has no soot limit: its branch starts at 0.
    const std::string from = limit > 0 ? rounded(limit) + " (the soot limit)" : "0";
    std::string message =
        "No λ from " + from + " to 1 can reach the products' temperature " + numberText(T) + " K";
    try {
        const auto reached = [&](double lambda) {
            const double n = oxidantMoles(lambda);
            const double streams = checked(checked(fuelEnthalpy + checked(n * oxidantEnthalpy)) - heatLost);
            return kelvin(richProducts(in, products(in.fuel, in.oxidant, O2Stoich, lambda, n), streams).T);
        };
        message += ": they give " + reached(limit) + " to " + reached(1);
    } catch (const std::exception&) {
        // The message goes without the temperatures the ends give.
    }
    throw NoSolutionError(message);
}

} // namespace

void checkStream(const TComposition& c, std::string_view stream) {
    const std::string whose = "The " + std::string(stream) + "'s ";
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        if (std::isnan(c[i]))
            throw ArgumentError(whose + "fraction of " + name(i) + " is not a number");
        if (c[i] < 0)
            throw ArgumentError(whose + "fraction of " + name(i) + " is negative (" + numberText(c[i]) + ")");
    }
    const double sum = FractionSum(c);
    if (!(std::fabs(sum - 1) <= kFractionSumTolerance))
        throw ArgumentError(whose + "fractions sum to " + numberText(sum) + ", not 1");
}

bool isCombustible(std::size_t species) { return kOxidation.at(species).O2 > 0; }

double stoichiometricO2(const TComposition& fuel) {
    double O2 = 0;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        O2 = checked(O2 + checked(fuel[i] * kOxidation[i].O2));
    return O2;
}

TComposition oxidised(const TComposition& amounts) {
    TComposition products = amounts;
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        if (!isCombustible(i))
            continue;
        const TOxidation& r = kOxidation[i];
        products[i] = 0;
        products[species::O2] = checked(products[species::O2] - checked(amounts[i] * r.O2));
        products[species::CO2] = checked(products[species::CO2] + checked(amounts[i] * r.CO2));
        products[species::H2O] = checked(products[species::H2O] + checked(amounts[i] * r.H2O));
        products[species::SO2] = checked(products[species::SO2] + checked(amounts[i] * r.SO2));
    }
    return products;
}

double waterFormed(const TComposition& fuel) {
    double H2O = 0;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        if (isCombustible(i))
            H2O = checked(H2O + checked(fuel[i] * kOxidation[i].H2O));
    return H2O;
}

// The enthalpy of reaction of each combustible at T0, hf of what burns minus hf of what forms.
double lowerHeatingValue(const TComposition& fuel) {
    const auto hf = [](std::size_t species) { return kCatalogue[species].formationEnthalpy; };
    double LHV = 0;
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        if (!isCombustible(i))
            continue;
        const TOxidation& r = kOxidation[i];
        const double reactants = hf(i) + r.O2 * hf(species::O2);
        const double formed = r.CO2 * hf(species::CO2) + r.H2O * hf(species::H2O) + r.SO2 * hf(species::SO2);
        LHV = checked(LHV + checked(fuel[i] * (reactants - formed)));
    }
    return LHV;
}

double higherHeatingValue(const TComposition& fuel) {
    const double LHV = lowerHeatingValue(fuel);
    return checked(LHV + checked(waterFormed(fuel) * kWaterCondensationEnthalpy));
}

double lambdaOf(const TComposition& fuel, const TComposition& oxidant, double oxidantMoles) {
    const double O2Stoich = checkedStoichiometricO2(fuel);
    checkOxidant(oxidant);
    return checked(checked(oxidantMoles * oxidant[species::O2]) / O2Stoich);
}

double oxidantMolesOf(const TComposition& fuel, const TComposition& oxidant, double lambda) {
    const double O2Stoich = checkedStoichiometricO2(fuel);
    checkOxidant(oxidant);
    return checked(checked(lambda * O2Stoich) / oxidant[species::O2]);
}

TComposition productsPerFuel(const TComposition& fuel, const TComposition& oxidant, double lambda) {
    const double oxidantMoles = oxidantMolesOf(fuel, oxidant, lambda);
    const double O2Stoich = stoichiometricO2(fuel);
    requireEnoughOxygen(lambda, checked(oxidantMoles * oxidant[species::O2]), O2Stoich);
    return products(fuel, oxidant, O2Stoich, lambda, oxidantMoles);
}

double sootLimit(const TComposition& fuel, const TComposition& oxidant) {
    using namespace species;
    const double O2Stoich = checkedStoichiometricO2(fuel);
    checkOxidant(oxidant);
    // Per kmol of fuel with n kmol of oxidant, the CO and H2 left unburnt, 2·(O2Stoich − n·O2),
    // may not exceed the carbon and hydrogen that take them up, the fuel's and the oxidant's.
    const TComposition fuelAlone = products(fuel, oxidant, O2Stoich, 0, 0);
    const double fuelTakers = checked(fuelAlone[CO2] + fuelAlone[H2O]);
    const double perOxidant = checked(checked(2 * oxidant[O2]) + checked(oxidant[CO2] + oxidant[H2O]));
    const double n = checked(checked(checked(2 * O2Stoich) - fuelTakers) / perOxidant);
    return std::fmax(0, checked(checked(n * oxidant[O2]) / O2Stoich));
}

void requireCompleteCombustion(const TComposition& fuel, const TComposition& oxidant, double oxidantMoles) {
    const double lambda = lambdaOf(fuel, oxidant, oxidantMoles);
    requireEnoughOxygen(lambda, checked(oxidantMoles * oxidant[species::O2]), stoichiometricO2(fuel));
}

TCombustion burn(const TCombustionInputs& in) {
    TCombustion r{};
    r.O2Stoich = checkedStoichiometricO2(in.fuel);
    checkOxidant(in.oxidant);
    checkInputs(in);

    r.LHV = lowerHeatingValue(in.fuel);
    r.HHV = higherHeatingValue(in.fuel);
    const double fuelMass = MixMolarMass(in.fuel);
    r.LHVMass = checked(r.LHV / fuelMass);
    r.HHVMass = checked(r.HHV / fuelMass);

    const double fuelEnthalpy = totalEnthalpy(in.fuel, in.fuelT);
    const double oxidantEnthalpy = totalEnthalpy(in.oxidant, in.oxidantT);
    const double heatLost = checked(in.heatLoss * r.LHV);
    const double oxidantO2 = in.oxidant[species::O2];

    const double value = in.amount.value;
    switch (in.amount.kind) {
    case TOxidantAmount::Kind::Lambda:
        r.lambda = value;
        break;
    case TOxidantAmount::Kind::ExcessAir:
        r.lambda = checked(1 + checked(value / 100));
        break;
    case TOxidantAmount::Kind::MolesPerFuel:
        r.oxidantMoles = value;
        break;
    case TOxidantAmount::Kind::MassPerFuel: {
        const double oxidantMass = MixMolarMass(in.oxidant);
        r.oxidantMoles = checked(checked(value * fuelMass) / oxidantMass);
        break;
    }
    case TOxidantAmount::Kind::ProductsTemperature: {
        const TAmount amount = in.rich ? richLambdaForProductsTemperature(in, r.O2Stoich, fuelEnthalpy,
                                                                          oxidantEnthalpy, heatLost)
                                       : lambdaForProductsTemperature(in, r.O2Stoich, fuelEnthalpy, heatLost);
        r.lambda = amount.lambda;
        r.oxidantMoles = amount.oxidantMoles;
        r.productsT = value;
        break;
    }
    }
    switch (in.amount.kind) {
    case TOxidantAmount::Kind::Lambda:
    case TOxidantAmount::Kind::ExcessAir:
        r.oxidantMoles = checked(checked(r.lambda * r.O2Stoich) / oxidantO2);
        break;
    case TOxidantAmount::Kind::MolesPerFuel:
    case TOxidantAmount::Kind::MassPerFuel:
        r.lambda = checked(checked(r.oxidantMoles * oxidantO2) / r.O2Stoich);
        break;
    case TOxidantAmount::Kind::ProductsTemperature:
        break;
    }
    const bool temperatureGiven = in.amount.kind == TOxidantAmount::Kind::ProductsTemperature;
    const bool rich = r.lambda < 1;
    TComposition amounts;
    if (!rich) {
        requireEnoughOxygen(r.lambda, checked(r.oxidantMoles * oxidantO2), r.O2Stoich);
        amounts = products(in.fuel, in.oxidant, r.O2Stoich, r.lambda, r.oxidantMoles);
    } else {
        const TComposition complete = products(in.fuel, in.oxidant, r.O2Stoich, r.lambda, r.oxidantMoles);
        requireAboveSootLimit(in, r.lambda, complete);
        if (temperatureGiven) {
            amounts = shifted(complete, waterGasShiftConstant(r.productsT));
        } else {
            const double streamsIn = checked(fuelEnthalpy + checked(r.oxidantMoles * oxidantEnthalpy));
            const TRichProducts richOnes = richProducts(in, complete, checked(streamsIn - heatLost));
            amounts = richOnes.amounts;
            r.productsT = richOnes.T;
        }
    }
    r.productMoles = FractionSum(amounts);
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        r.products[i] = checked(amounts[i] / r.productMoles);

    // The energy balance on total enthalpy, per kmol of products (solved with the shift below λ = 1).
    if (!temperatureGiven && !rich) {
        const double streamsIn = checked(fuelEnthalpy + checked(r.oxidantMoles * oxidantEnthalpy));
        const double productsEnthalpy = checked(checked(streamsIn - heatLost) / r.productMoles);
        try {
            r.productsT = temperatureFromTotalEnthalpy(r.products, productsEnthalpy, in.range);
        } catch (const NoSolutionError& e) {
            throw NoSolutionError(prefixed("No products' temperature closes the energy balance", e.what()));
        }
    }

    // Each stream's exergy at its own state, per kmol of fuel.
    const TPropertySet fuel = MixProperties(in.fuel, in.fuelT, in.p);
    const TPropertySet oxidant = MixProperties(in.oxidant, in.oxidantT, in.p);
    const TPropertySet products = MixProperties(r.products, r.productsT, in.p);
    r.exFuel = fuel.totalExergy;
    r.exOxidant = checked(r.oxidantMoles * oxidant.totalExergy);
    r.exProducts = checked(r.productMoles * products.totalExergy);
    r.exDestroyed = checked(checked(r.exFuel + r.exOxidant) - r.exProducts);
    const double chemicalIn = checked(fuel.chemicalExergy + checked(r.oxidantMoles * oxidant.chemicalExergy));
    r.exF = checked(chemicalIn - checked(r.productMoles * products.chemicalExergy));
    const double flowIn = checked(fuel.flowExergy + checked(r.oxidantMoles * oxidant.flowExergy));
    r.exP = checked(checked(r.productMoles * products.flowExergy) - flowIn);
    // So much oxidant that the fuel's share is lost in the rounding of the streams' exergies
    // leaves nothing for the efficiency to measure.
    if (!(r.exF > 0))
        throw ArgumentError("So much oxidant (λ = " + numberText(r.lambda) +
                            ") that the fuel's chemical exergy is lost in the rounding of the streams'");
    r.epsilon = checked(r.exP / r.exF);

    warnOutsideCorrelations(r.warnings, in.fuelT, "fuel's temperature");
    warnOutsideCorrelations(r.warnings, in.oxidantT, "oxidant's temperature");
    if (r.productsT > kCorrelationsHigh)
        r.warnings.push_back("the products' temperature " + kelvin(r.productsT) + " lies above " +
                             numberText(kCorrelationsHigh) + " K, beyond the correlations' range; " +
                             (rich ? "the water-gas shift" : "complete combustion") +
                             " ignores dissociation, so it is an upper bound");
    else if (r.productsT < kCorrelationsLow)
        warnOutsideCorrelations(r.warnings, r.productsT, "products' temperature");
    return r;
}

} // namespace process
