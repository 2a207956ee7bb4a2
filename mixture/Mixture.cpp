#include "mixture/MixtureOperations.h"

// Every operation runs first without looking at the status flags, then looks once. Only when a
// fault was raised does it run again from clear flags with a check after every step, which
// stops at the first fault in evaluation order: the operations are pure, so the second run
// meets the same faults in the same order. A fault left by earlier unrelated arithmetic is
// cleared first and never blamed on the operation.
namespace {

// `operation` is called with the fault policy of the run as its argument.
template <class Operation> auto run(Operation operation) {
    runtime::clearFloatFaults();
    const auto result = operation(mixture_detail::NoFaultChecks{});
    if (!runtime::floatFaultRaised()) [[likely]]
        return result;
    runtime::clearFloatFaults();
    return operation(mixture_detail::FaultChecks{});
}

} // namespace

using namespace mixture_detail;

double MixMolarMass(const TComposition& c) {
    return run([&]<class Check>(Check) { return molarMass<Check>(c); });
}
double MixFormationEnthalpy(const TComposition& c) {
    return run([&]<class Check>(Check) { return formationEnthalpy<Check>(c); });
}
double MixChemicalExergy(const TComposition& c) {
    return run([&]<class Check>(Check) { return chemicalExergy<Check>(c); });
}
double MixSpeciesExergy(const TComposition& c) {
    return run([&]<class Check>(Check) { return speciesExergy<Check>(c); });
}
double MixMixingExergy(const TComposition& c) {
    return run([&]<class Check>(Check) { return mixingExergy<Check>(c); });
}

double MixCp(const TComposition& c, double T) {
    return run([&]<class Check>(Check) { return cp<Check>(c, T); });
}
double MixEnthalpy(const TComposition& c, double T) {
    return run([&]<class Check>(Check) { return enthalpy<Check>(c, T); });
}
double MixEntropy(const TComposition& c, double T, double p) {
    return run([&]<class Check>(Check) { return entropy<Check>(c, T, p); });
}
double MixFlowExergy(const TComposition& c, double T, double p) {
    return run([&]<class Check>(Check) { return flowExergy<Check>(c, T, p); });
}
double MixThermalExergy(const TComposition& c, double T) {
    return run([&]<class Check>(Check) { return thermalExergy<Check>(c, T); });
}
double MixMechanicalExergy(const TComposition& c, double T, double p) {
    return run([&]<class Check>(Check) { return mechanicalExergy<Check>(c, T, p); });
}
double MixTotalExergy(const TComposition& c, double T, double p) {
    return run([&]<class Check>(Check) { return totalExergy<Check>(c, T, p); });
}

double FractionSum(const TComposition& c) {
    return run([&]<class Check>(Check) { return fractionSum<Check>(c); });
}

TPropertySet MixProperties(const TComposition& c, double T, double p) {
    return run([&]<class Check>(Check) { return properties<Check>(c, T, p); });
}
