#pragma once

#include "io/Output.h"
#include "io/Pairs.h"
#include "mixture/TgmistE.h"
#include "runtime/NumberText.h"

#include <optional>
#include <ostream>
#include <string>

// gasprops equilibrate: the composition of least Gibbs energy of a mixture's atoms, at a given
// temperature or adiabatic at a given total enthalpy, and the state of that composition as
// gasprops state writes it.

namespace gasprops {

// What equilibrate was given, as typed; exactly one of T and hTotal.
struct TEquilibrateArguments {
    std::string mix;
    std::optional<std::string> T;            // [K]
    std::optional<std::string> hTotal;       // h + hf per kmol of the given mixture [kJ/kmol]
    std::string p = runtime::numberText(p0); // [kPa]
    std::string temperatureRange{io::kDefaultTemperatureRange};
};

// Neither or both of -T and --h-total is a usage error (exit status 2); an input no equilibrium
// can use, or an enthalpy no temperature of the range reaches, exit status 1 with the message on
// `err`. Writes `composition` (the fractions above 0) and `state`.
int runEquilibrate(const TEquilibrateArguments& arguments, const io::TOutputOptions& options,
                   std::ostream& out, std::ostream& err);

} // namespace gasprops
