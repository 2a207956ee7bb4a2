#pragma once

// The library's mixture operations against the reference: the unchecked operations of
// MixtureOperations.h run as the library ran them before its fast run (one look at the flags at
// the end, a replay with every step checked after a fault). Each side is written out as text, one
// line per operation with every result's bits or the error message, so a difference shows exactly.
//
// A NaN is written "nan" whatever its sign and payload: when an addition meets two NaNs (a NaN
// argument and a NaN from an invalid operation, or two NaN arguments), which one it passes on
// depends on the operand order the compiler picks for the commutative operation, in the reference
// as much as in the fast run. A NaN result without a fault flag needs a NaN argument.

#include "mixture/FastOperations.h"
#include "runtime/FloatFaults.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fast_reference {

using namespace mixture_detail;

template <class Operation> auto referenceRun(Operation operation) {
    runtime::clearFloatFaults();
    const auto result = operation(NoFaultChecks{});
    asm volatile("" : : "m"(result) : "memory"); // computed before the flag test
    if (!runtime::floatFaultRaised())
        return result;
    runtime::clearFloatFaults();
    return operation(FaultChecks{});
}

inline void appendBits(std::string& text, double value) {
    if (std::isnan(value)) {
        text += " nan";
        return;
    }
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, " %016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    text += buffer;
}

inline void append(std::string& text, double value) { appendBits(text, value); }
inline void append(std::string& text, const TEnthalpyCp& r) {
    appendBits(text, r.h);
    appendBits(text, r.cp);
}
inline void append(std::string& text, const TEntropyCp& r) {
    appendBits(text, r.s);
    appendBits(text, r.cp);
}
inline void append(std::string& text, const TPropertySet& r) {
    for (double value : {r.T, r.p, r.cp, r.cv, r.k, r.h, r.hf, r.totalEnthalpy, r.s, r.flowExergy,
                         r.chemicalExergy, r.totalExergy, r.v, r.u})
        appendBits(text, value);
}
inline void append(std::string& text, const TPropertiesAndExergyParts& r) {
    append(text, r.properties);
    for (double value : {r.parts.species, r.parts.mixing, r.parts.thermal, r.parts.mechanical})
        appendBits(text, value);
}

// "name: bits..." or "name: message".
template <class Call> void record(std::string& text, const char* name, Call call) {
    text += name;
    text += ":";
    try {
        append(text, call());
    } catch (const runtime::FloatError& e) {
        text += " ";
        text += e.what();
    }
    text += "\n";
}

// The fault flags raised.
inline std::string faultFlags() {
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    std::string text = " flags";
    if (raised & FE_DIVBYZERO)
        text += " division";
    if (raised & FE_OVERFLOW)
        text += " overflow";
    if (raised & FE_INVALID)
        text += " invalid";
    return text + "\n";
}

// The fault flags an unchecked run leaves; its results count only when there are none, as a
// raised flag sends the operation to the checked replay.
template <class Call> void recordUnchecked(std::string& text, const char* name, Call call) {
    runtime::clearFloatFaults();
    const auto r = call();
    asm volatile("" : : "m"(r) : "memory"); // computed before the flag test
    const std::string flags = faultFlags();
    text += "unchecked ";
    text += name;
    text += ":";
    if (flags == " flags\n")
        append(text, r);
    text += "\n" + flags;
    runtime::clearFloatFaults();
}

// Every operation as the library computes it, and the flags of the fast unchecked runs that take
// the species' values (the property set and each combination of cp, h and s).
inline std::string library(const TComposition& c, double T, double p) {
    std::string text;
    record(text, "properties", [&] { return MixProperties(c, T, p); });
    record(text, "cp", [&] { return MixCp(c, T); });
    record(text, "h", [&] { return MixEnthalpy(c, T); });
    record(text, "s", [&] { return MixEntropy(c, T, p); });
    record(text, "flow exergy", [&] { return MixFlowExergy(c, T, p); });
    record(text, "total exergy", [&] { return MixTotalExergy(c, T, p); });
    record(text, "thermal exergy", [&] { return MixThermalExergy(c, T); });
    record(text, "mechanical exergy", [&] { return MixMechanicalExergy(c, T, p); });
    record(text, "properties and exergy parts", [&] { return MixPropertiesAndExergyParts(c, T, p); });
    record(text, "h and cp", [&] { return MixEnthalpyAndCp(c, T); });
    record(text, "s and cp", [&] { return MixEntropyAndCp(c, T, p); });
    record(text, "molar mass", [&] { return MixMolarMass(c); });
    record(text, "hf", [&] { return MixFormationEnthalpy(c); });
    record(text, "chemical exergy", [&] { return MixChemicalExergy(c); });
    record(text, "species exergy", [&] { return MixSpeciesExergy(c); });
    record(text, "mixing exergy", [&] { return MixMixingExergy(c); });
    record(text, "fraction sum", [&] { return FractionSum(c); });
    recordUnchecked(text, "properties", [&] { return fast::properties(c, T, p); });
    recordUnchecked(text, "cp", [&] { return fast::cp(c, T); });
    recordUnchecked(text, "h", [&] { return fast::enthalpy(c, T); });
    recordUnchecked(text, "s", [&] { return fast::entropy(c, T, p); });
    recordUnchecked(text, "flow exergy", [&] { return fast::flowExergy(c, T, p); });
    recordUnchecked(text, "h and cp", [&] {
        const fast::TWeighted w = fast::weighted<fast::kEnthalpy | fast::kCp>(c, T);
        return TEnthalpyCp{w.h, w.cp};
    });
    recordUnchecked(text, "s and cp", [&] {
        const fast::TWeighted w = fast::weighted<fast::kEntropy | fast::kCp>(c, T, fast::pressureTerm(p));
        return TEntropyCp{w.s, w.cp};
    });
    return text;
}

// The same from the reference operations.
inline std::string reference(const TComposition& c, double T, double p) {
    std::string text;
    record(text, "properties",
           [&] { return referenceRun([&]<class C>(C) { return properties<C>(c, T, p); }); });
    record(text, "cp", [&] { return referenceRun([&]<class C>(C) { return cp<C>(c, T); }); });
    record(text, "h", [&] { return referenceRun([&]<class C>(C) { return enthalpy<C>(c, T); }); });
    record(text, "s", [&] { return referenceRun([&]<class C>(C) { return entropy<C>(c, T, p); }); });
    record(text, "flow exergy",
           [&] { return referenceRun([&]<class C>(C) { return flowExergy<C>(c, T, p); }); });
    record(text, "total exergy",
           [&] { return referenceRun([&]<class C>(C) { return totalExergy<C>(c, T, p); }); });
    record(text, "thermal exergy",
           [&] { return referenceRun([&]<class C>(C) { return thermalExergy<C>(c, T); }); });
    record(text, "mechanical exergy",
           [&] { return referenceRun([&]<class C>(C) { return mechanicalExergy<C>(c, T, p); }); });
    // The sequence a breakdown ran before: the property set, then the four parts, each on its own.
    record(text, "properties and exergy parts", [&] {
        TPropertiesAndExergyParts r{};
        r.properties = referenceRun([&]<class C>(C) { return properties<C>(c, T, p); });
        r.parts.species = referenceRun([&]<class C>(C) { return speciesExergy<C>(c); });
        r.parts.mixing = referenceRun([&]<class C>(C) { return mixingExergy<C>(c); });
        r.parts.thermal = referenceRun([&]<class C>(C) { return thermalExergy<C>(c, T); });
        r.parts.mechanical = referenceRun([&]<class C>(C) { return mechanicalExergy<C>(c, T, p); });
        return r;
    });
    record(text, "h and cp", [&] {
        const double h = referenceRun([&]<class C>(C) { return enthalpy<C>(c, T); });
        return TEnthalpyCp{h, referenceRun([&]<class C>(C) { return cp<C>(c, T); })};
    });
    record(text, "s and cp", [&] {
        const double s = referenceRun([&]<class C>(C) { return entropy<C>(c, T, p); });
        return TEntropyCp{s, referenceRun([&]<class C>(C) { return cp<C>(c, T); })};
    });
    record(text, "molar mass", [&] { return referenceRun([&]<class C>(C) { return molarMass<C>(c); }); });
    record(text, "hf", [&] { return referenceRun([&]<class C>(C) { return formationEnthalpy<C>(c); }); });
    record(text, "chemical exergy",
           [&] { return referenceRun([&]<class C>(C) { return chemicalExergy<C>(c); }); });
    record(text, "species exergy",
           [&] { return referenceRun([&]<class C>(C) { return speciesExergy<C>(c); }); });
    record(text, "mixing exergy",
           [&] { return referenceRun([&]<class C>(C) { return mixingExergy<C>(c); }); });
    record(text, "fraction sum", [&] { return referenceRun([&]<class C>(C) { return fractionSum<C>(c); }); });
    recordUnchecked(text, "properties", [&] { return properties<NoFaultChecks>(c, T, p); });
    recordUnchecked(text, "cp", [&] { return cp<NoFaultChecks>(c, T); });
    recordUnchecked(text, "h", [&] { return enthalpy<NoFaultChecks>(c, T); });
    recordUnchecked(text, "s", [&] { return entropy<NoFaultChecks>(c, T, p); });
    recordUnchecked(text, "flow exergy", [&] { return flowExergy<NoFaultChecks>(c, T, p); });
    recordUnchecked(text, "h and cp", [&] {
        const double h = enthalpy<NoFaultChecks>(c, T);
        return TEnthalpyCp{h, cp<NoFaultChecks>(c, T)};
    });
    recordUnchecked(text, "s and cp", [&] {
        const double s = entropy<NoFaultChecks>(c, T, p);
        return TEntropyCp{s, cp<NoFaultChecks>(c, T)};
    });
    return text;
}

} // namespace fast_reference
