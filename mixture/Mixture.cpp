#include "mixture/MixtureOperations.h"

// Every public operation starts from clear status flags, so a fault left by earlier unrelated
// arithmetic is never blamed on it.
namespace {
using Checked = mixture_detail::FaultChecks;

template <class Operation> double run(Operation operation) {
    Checked::start();
    return operation();
}
} // namespace

using namespace mixture_detail;

double MixMolarMass(const TComposition& c) {
    return run([&] { return molarMass<Checked>(c); });
}
double MixFormationEnthalpy(const TComposition& c) {
    return run([&] { return formationEnthalpy<Checked>(c); });
}
double MixChemicalExergy(const TComposition& c) {
    return run([&] { return chemicalExergy<Checked>(c); });
}
double MixSpeciesExergy(const TComposition& c) {
    return run([&] { return speciesExergy<Checked>(c); });
}
double MixMixingExergy(const TComposition& c) {
    return run([&] { return mixingExergy<Checked>(c); });
}

double MixCp(const TComposition& c, double T) {
    return run([&] { return cp<Checked>(c, T); });
}
double MixEnthalpy(const TComposition& c, double T) {
    return run([&] { return enthalpy<Checked>(c, T); });
}
double MixEntropy(const TComposition& c, double T, double p) {
    return run([&] { return entropy<Checked>(c, T, p); });
}
double MixFlowExergy(const TComposition& c, double T, double p) {
    return run([&] { return flowExergy<Checked>(c, T, p); });
}
double MixTotalExergy(const TComposition& c, double T, double p) {
    return run([&] { return totalExergy<Checked>(c, T, p); });
}

double FractionSum(const TComposition& c) {
    return run([&] { return fractionSum<Checked>(c); });
}

TPropertySet MixProperties(const TComposition& c, double T, double p) {
    Checked::start();
    return properties<Checked>(c, T, p);
}
