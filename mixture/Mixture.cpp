#include "mixture/FastOperations.h"

// Every operation runs first without looking at the status flags (FastOperations.h), then looks
// once. Only when a fault was raised does it run again from clear flags with a check after every
// step, which stops at the first fault in evaluation order: the operations are pure and the fast
// run raises the flags the unchecked operations would, so the second run meets the same faults in
// the same order. A fault left by earlier unrelated arithmetic is cleared first and never blamed
// on the operation.
namespace {

template <class Fast, class Checked> auto run(Fast fast, Checked checked) {
    runtime::clearFloatFaults();
    const auto result = fast();
    // Every value in memory before the flag test: none of its arithmetic can be moved past it.
    asm volatile("" : : "m"(result) : "memory");
    if (!runtime::floatFaultRaised()) [[likely]]
        return result;
    runtime::clearFloatFaults();
    return checked();
}

} // namespace

using namespace mixture_detail;
using Checks = FaultChecks;

double MixMolarMass(const TComposition& c) {
    return run([&] { return fast::molarMass(c); }, [&] { return molarMass<Checks>(c); });
}
double MixFormationEnthalpy(const TComposition& c) {
    return run([&] { return fast::formationEnthalpy(c); }, [&] { return formationEnthalpy<Checks>(c); });
}
double MixChemicalExergy(const TComposition& c) {
    return run([&] { return fast::chemicalExergy(c); }, [&] { return chemicalExergy<Checks>(c); });
}
double MixSpeciesExergy(const TComposition& c) {
    return run([&] { return fast::speciesExergy(c); }, [&] { return speciesExergy<Checks>(c); });
}
double MixMixingExergy(const TComposition& c) {
    return run([&] { return mixingExergy<NoFaultChecks>(c); }, [&] { return mixingExergy<Checks>(c); });
}

double MixCp(const TComposition& c, double T) {
    return run([&] { return fast::cp(c, T); }, [&] { return cp<Checks>(c, T); });
}
double MixEnthalpy(const TComposition& c, double T) {
    return run([&] { return fast::enthalpy(c, T); }, [&] { return enthalpy<Checks>(c, T); });
}
double MixEntropy(const TComposition& c, double T, double p) {
    return run([&] { return fast::entropy(c, T, p); }, [&] { return entropy<Checks>(c, T, p); });
}
double MixFlowExergy(const TComposition& c, double T, double p) {
    return run([&] { return fast::flowExergy(c, T, p); }, [&] { return flowExergy<Checks>(c, T, p); });
}
double MixThermalExergy(const TComposition& c, double T) {
    return run([&] { return fast::flowExergy(c, T, p0); }, [&] { return thermalExergy<Checks>(c, T); });
}
double MixMechanicalExergy(const TComposition& c, double T, double p) {
    return run(
        [&] {
            const double atP0 = fast::entropy(c, T, p0);
            return T0 * (atP0 - fast::entropy(c, T, p));
        },
        [&] { return mechanicalExergy<Checks>(c, T, p); });
}
double MixTotalExergy(const TComposition& c, double T, double p) {
    return run([&] { return fast::totalExergy(c, T, p); }, [&] { return totalExergy<Checks>(c, T, p); });
}

TEnthalpyCp MixEnthalpyAndCp(const TComposition& c, double T) {
    return run(
        [&] {
            const fast::TWeighted w = fast::weighted<fast::kEnthalpy | fast::kCp>(c, T);
            return TEnthalpyCp{w.h, w.cp};
        },
        [&] {
            const double h = enthalpy<Checks>(c, T);
            return TEnthalpyCp{h, cp<Checks>(c, T)};
        });
}
TEntropyCp MixEntropyAndCp(const TComposition& c, double T, double p) {
    return run(
        [&] {
            const fast::TWeighted w = fast::weighted<fast::kEntropy | fast::kCp>(c, T, fast::pressureTerm(p));
            return TEntropyCp{w.s, w.cp};
        },
        [&] {
            const double s = entropy<Checks>(c, T, p);
            return TEntropyCp{s, cp<Checks>(c, T)};
        });
}

double FractionSum(const TComposition& c) {
    return run([&] { return fractionSum<NoFaultChecks>(c); }, [&] { return fractionSum<Checks>(c); });
}

TPropertySet MixProperties(const TComposition& c, double T, double p) {
    return run([&] { return fast::properties(c, T, p); }, [&] { return properties<Checks>(c, T, p); });
}

// The fast run does what the fast runs of the five operations do, on the same values (where it
// evaluates a species the thermal part's run would leave out, that species raises nothing), so
// without a fault flag its results are theirs. On a fault, the five run one after another, each
// with its own replay, so that the error is the one the first of them to meet a fault reports.
TPropertiesAndExergyParts MixPropertiesAndExergyParts(const TComposition& c, double T, double p) {
    return run([&] { return fast::propertiesAndExergyParts(c, T, p); },
               [&] {
                   TPropertiesAndExergyParts r{};
                   r.properties = MixProperties(c, T, p);
                   r.parts.species = MixSpeciesExergy(c);
                   r.parts.mixing = MixMixingExergy(c);
                   r.parts.thermal = MixThermalExergy(c, T);
                   r.parts.mechanical = MixMechanicalExergy(c, T, p);
                   return r;
               });
}
