// Tabulated polynomials in t = T/1000 for N2, N2atm, O2, CO2, H2O, CO and H2.
//
// Each table has a column per species (numbers 1..7) and a row per term. An entry of 0 is a coefficient
// like any other and its term is evaluated: the division by t, the reciprocal of t and the logarithm
// are computed for every species. The enthalpy and entropy tables are the integrals of the heat-capacity
// table, each written out in its own right; none is derived from another here, and the small departures
// between them (N2atm's a(7) and b(6), H2O's b(4)) belong to the data.

#include "gases/SharedTerms.h"
#include "gases/TgasesE.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kSpeciesCount = 7;

// clang-format off

// c(k) of t^k, t = T/1000, k = -1..7; cp in kJ/(kmol·K).
// cp = c(-1)/t + c(0) + c(1)·t + c(2)·t^2 + ... + c(7)·t^7
constexpr double kCp[9][kSpeciesCount] = {
    //        N2       N2atm          O2         CO2         H2O          CO           H2
    {         0,          0,          0,          0,   0.731476,          0,   -1.7412059},  // t^-1
    { 28.298404,  28.151964,  33.051759,  17.640049,  27.885805,  29.161791,     40.01059},  // t^0
    { 12.689906,  13.197123, -41.834166,  93.726944,  8.4430197,   4.135004,   -23.707024},  // t^1
    {-72.418092, -74.482113,   148.0241, -130.37466,  11.985297, -43.774782,    19.219936},  // t^2
    {  185.3629,  189.98363, -205.02229,  153.97055, -16.092233,   146.2305,    1.4567966},  // t^3
    {-220.42323,  -226.6168,    145.368, -139.99603,  13.636273, -195.32958,   -8.5065648},  // t^4
    { 137.35517,  142.04175,  -52.29072,  83.151862,    -6.4729,  130.90545,    4.1386238},  // t^5
    {-43.809407, -45.640429,  7.5770768, -27.578508,  1.1891256, -44.090211,  -0.66190591},  // t^6
    { 5.6619528,  5.9487537,          0,  3.8298136,          0,  5.9600455,            0},  // t^7
};

// a(k) of t^k, k = 1..8, the coefficient of ln t, the start value and the reference value; in kJ/kmol.
// h(T) - h(T0) = (a(ln)·ln t + (start + a(1)·t + a(2)·t^2 + ... + a(8)·t^8)) - reference
constexpr int kHLog = 8, kHStart = 9, kHReference = 10;
constexpr double kH[11][kSpeciesCount] = {
    //        N2       N2atm          O2         CO2         H2O          CO          H2
    { 28298.404,  28151.964,  33051.759,  17640.049,  27885.805,  29161.791,    40010.59},  // t^1
    { 6344.9526,  6598.5613, -20917.083,  46863.472,  4221.5098,   2067.502,  -11853.512},  // t^2
    {-24139.364, -24827.371,  49341.367, -43458.218,   3995.099, -14591.594,   6406.6451},  // t^3
    { 46340.725,    47495.9, -51255.572,  38492.636,  -4023.058,  36557.624,   364.19916},  // t^4
    {-44084.647, -45323.358,  29073.599, -27999.206,  2727.2546, -39065.915,   -1701.313},  // t^5
    { 22892.528,  23673.626, -8715.1202,  13858.643, -1078.8167,  21817.574,    689.7705},  // t^6
    {-6258.4868,  -6520.071,  1082.4395, -3939.7868,  169.87509, -6298.6014,  -94.557986},  // t^7
    { 707.74408,  743.59419,          0,  478.72667,          0,  745.00568,           0},  // t^8
    {         0,          0,          0,          0,    731.476,          0,  -1741.2059},  // ln t
    {     25.45,       40.1,     -300.3,      847.4,   2012.947,     -32.54,    -4684.72},  // start value
    {8664.00151636205, 8646.00590448574, 8659.99186864706, 9367.98099063052,
     9896.95947157639, 8669.99962878016, 8467.00673354757},  // reference value
};

// b(k) of t^k, k = -1..7, the coefficient of ln t, the start value and the reference value; in kJ/(kmol·K).
// s(T) - s(T0) = (b(ln)·ln t + (start + b(-1)/t + b(0) + b(1)·t + ... + b(7)·t^7)) - reference
constexpr int kSLog = 9, kSStart = 10, kSReference = 11;
constexpr double kS[12][kSpeciesCount] = {
    //        N2       N2atm          O2         CO2         H2O          CO           H2
    {         0,          0,          0,          0,  -0.731476,          0,    1.7412059},  // t^-1
    { 195.47844,  194.46687,  228.31345,  121.85313,  192.62831,   201.4425,    276.38334},  // t^0
    { 12.689906,  13.197123, -41.834166,  93.726944,  8.4430197,   4.135004,   -23.707024},  // t^1
    {-36.209046, -37.241056,  74.012048, -65.187329,  5.9926485, -21.887391,    9.6099679},  // t^2
    { 61.787635,  63.327875, -68.340764,  51.323515, -5.3640779,  48.743499,   0.48559888},  // t^3
    {-55.105807, -56.654199,     36.342, -34.999006,  3.4089868, -48.832394,   -2.1266412},  // t^4
    { 27.471033,  28.408351, -10.458144,  16.630372,   -1.29458,   26.18109,   0.82772475},  // t^5
    {-7.3015678, -7.6067499,  1.2628462, -4.5964181,  0.1981876, -7.3483687,  -0.11031765},  // t^6
    { 0.8088504, 0.84982197,          0,  0.5471162,          0, 0.85143506,            0},  // t^7
    { 28.298404,  28.151964,  33.051759,  17.640049,  27.885805,  29.161791,     40.01059},  // ln t
    {   28.4405,     28.755,     24.186,     89.864,      29.35,     31.498,      -96.998},  // start value
    {191.500040409793, 191.07026280956, 205.060057692984, 213.639597152305,
     188.710535024275, 197.900015623659, 130.590166743561},  // reference value
};

// clang-format on

// The reference value is the start value plus the rest of the expression at T0 to all its digits, so
// h and s vanish at T0; the start value only moves the rounding.

bool isTabulated(int species) { return species >= 1 && species <= kSpeciesCount; }

// What an unknown species number gives: a quiet NaN, without raising any floating-point flag.
constexpr double kNoSpecies = std::numeric_limits<double>::quiet_NaN();

// The three sums from t = T/1000 and, for h and s, ln t; s is the 0-based column.
double cpTab(int s, double t) {
    double cp = kCp[0][s] / t;
    double p = 1.0;
    for (int k = 1; k <= 8; ++k) { // t^0 .. t^7
        cp = cp + kCp[k][s] * p;
        p = p * t;
    }
    return cp;
}

double hTab(int s, double t, double lnT) {
    double sum = kH[kHStart][s];
    double p = t;
    for (int k = 0; k < 8; ++k) { // t^1 .. t^8
        sum = sum + kH[k][s] * p;
        p = p * t;
    }
    return (kH[kHLog][s] * lnT + sum) - kH[kHReference][s];
}

double sTab(int s, double t, double lnT) {
    double sum = kS[kSStart][s];
    double p = 1.0 / t;
    for (int k = 0; k < 9; ++k) { // t^-1 .. t^7
        sum = sum + kS[k][s] * p;
        p = p * t;
    }
    return (kS[kSLog][s] * lnT + sum) - kS[kSReference][s];
}

// The seven columns side by side for tabulatedValues, in lanes: an eighth lane repeats H2's column
// so that the lanes fill four SSE2 registers.
constexpr int kLanes = 8;
template <std::size_t rows> using TLanes = std::array<std::array<double, kLanes>, rows>;

template <std::size_t rows> constexpr TLanes<rows> inLanes(const double (&table)[rows][kSpeciesCount]) {
    TLanes<rows> r{};
    for (std::size_t k = 0; k < rows; ++k)
        for (int j = 0; j < kLanes; ++j)
            r[k][j] = table[k][std::min(j, kSpeciesCount - 1)];
    return r;
}

constexpr TLanes<9> kCpLanes = inLanes(kCp);
constexpr TLanes<11> kHLanes = inLanes(kH);
constexpr TLanes<12> kSLanes = inLanes(kS);

// Two neighbouring lanes of a row, from `first` on.
using TPair = double __attribute__((vector_size(16)));
TPair pairAt(const std::array<double, kLanes>& row, int first) {
    TPair pair;
    std::memcpy(&pair, &row[first], sizeof pair);
    return pair;
}

} // namespace

// cpTab, hTab and sTab for the wanted columns, two lanes in each SSE2 register, at a temperature
// where none raises a flag (SpeciesValues); a register none of whose lanes is wanted is left out,
// and so is each sum not asked for. The powers of t are the ones their loops form, one
// multiplication after another (t^0·t = t exactly): t^k for cp (k = 0..7) and h (k = 1..8), and
// (1/t)·t^k for s. Every lane does its column's arithmetic in the written order with the same
// operations, so it gives the bits of the scalar functions.
void tabulatedValues(double T, TGasSet wanted, TQuantities quantities, TSpeciesValues* values) {
    static_assert(gas::N2 == 0 && gas::N2atm == 1 && gas::O2 == 2 && gas::CO2 == 3 && gas::H2O == 4 &&
                      gas::CO == 5 && gas::H2 == 6,
                  "the columns are the gas indices");
    const bool wantCp = quantities & quantity::cp;
    const bool wantH = quantities & quantity::h;
    const bool wantS = quantities & quantity::s;
    const double t = T / 1000.0;
    const double lnT = wantH || wantS ? std::log(t) : 0.0;
    double up[9];   // t^0 .. t^8
    double down[9]; // (1/t)·t^k, k = 0..8
    up[0] = 1.0;
    for (int k = 1; k < 9; ++k)
        up[k] = up[k - 1] * t;
    if (wantS) {
        down[0] = 1.0 / t;
        for (int k = 1; k < 9; ++k)
            down[k] = down[k - 1] * t;
    }

    for (int pair = 0; pair < kLanes / 2; ++pair) {
        const int first = 2 * pair;
        const TGasSet inPair = wanted & (3u << first) & ((1u << kSpeciesCount) - 1);
        if (inPair == 0)
            continue;

        TPair cp{}, h{}, s{};
        if (wantCp) {
            cp = pairAt(kCpLanes[0], first) / t;
#pragma GCC unroll 8
            for (int k = 1; k <= 8; ++k)
                cp = cp + pairAt(kCpLanes[k], first) * up[k - 1];
        }
        if (wantH) {
            h = pairAt(kHLanes[kHStart], first);
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k)
                h = h + pairAt(kHLanes[k], first) * up[k + 1];
            h = (pairAt(kHLanes[kHLog], first) * lnT + h) - pairAt(kHLanes[kHReference], first);
        }
        if (wantS) {
            s = pairAt(kSLanes[kSStart], first);
#pragma GCC unroll 9
            for (int k = 0; k < 9; ++k)
                s = s + pairAt(kSLanes[k], first) * down[k];
            s = (pairAt(kSLanes[kSLog], first) * lnT + s) - pairAt(kSLanes[kSReference], first);
        }

        for (int lane = 0; lane < 2; ++lane)
            if (inPair & (1u << (first + lane)))
                setValues(
                    values[first + lane], quantities, [&] { return cp[lane]; }, [&] { return h[lane]; },
                    [&] { return s[lane]; });
    }
}

double CpTab(int species, double T) {
    if (!isTabulated(species))
        return kNoSpecies;
    return cpTab(species - 1, T / 1000.0);
}

double HTab(int species, double T) {
    if (!isTabulated(species))
        return kNoSpecies;
    const double t = T / 1000.0;
    return hTab(species - 1, t, std::log(t));
}

double STab(int species, double T) {
    if (!isTabulated(species))
        return kNoSpecies;
    const double t = T / 1000.0;
    return sTab(species - 1, t, std::log(t));
}

double Cp_N2(double T) { return CpTab(1, T); }
double H_N2(double T) { return HTab(1, T); }
double S_N2(double T) { return STab(1, T); }
double Cp_N2atm(double T) { return CpTab(2, T); }
double H_N2atm(double T) { return HTab(2, T); }
double S_N2atm(double T) { return STab(2, T); }
double Cp_O2(double T) { return CpTab(3, T); }
double H_O2(double T) { return HTab(3, T); }
double S_O2(double T) { return STab(3, T); }
double Cp_CO2(double T) { return CpTab(4, T); }
double H_CO2(double T) { return HTab(4, T); }
double S_CO2(double T) { return STab(4, T); }
double Cp_H2O(double T) { return CpTab(5, T); }
double H_H2O(double T) { return HTab(5, T); }
double S_H2O(double T) { return STab(5, T); }
double Cp_CO(double T) { return CpTab(6, T); }
double H_CO(double T) { return HTab(6, T); }
double S_CO(double T) { return STab(6, T); }
double Cp_H2(double T) { return CpTab(7, T); }
double H_H2(double T) { return HTab(7, T); }
double S_H2(double T) { return STab(7, T); }
