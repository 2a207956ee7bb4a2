/*
 * Gathers the exergy balances of a plant's components into one table. The plant's fuel and product
 * are checked first, since the fuel divides the shares and the efficiency; then the components'
 * destruction is summed, and the loss is what remains of the fuel. The rows keep the order of the
 * components given.
 */
#include "process/ComponentSupport.h"

#include <cmath>

namespace process {

using namespace detail;

TPlantTable plantTable(const std::vector<TNamedBalance>& components, double exF, double exP) {
    if (!(std::isfinite(exF) && exF > 0))
        throw ArgumentError("The plant's fuel exergy is " + numberText(exF) + " kW; it must be above 0");
    if (!(std::isfinite(exP) && exP >= 0))
        throw ArgumentError("The plant's product exergy is " + numberText(exP) +
                            " kW; it must be 0 or above");
    double exD = 0;
    for (const TNamedBalance& component : components) {
        for (const double value :
             {component.exergy.exF, component.exergy.exP, component.exergy.exD, component.exergy.epsilon})
            if (!std::isfinite(value))
                throw ArgumentError("The balance of '" + component.name + "' holds " + numberText(value));
        exD += component.exergy.exD;
    }
    requireFinite(exD);
    const double exL = exF - exP - exD;
    // The balances come from separate calculations, each closed to within rounding.
    constexpr double kTolerance = 1e-9;
    // With a fuel of 100 kW, a product of 50 kW and a destruction of 45 kW the loss is 5 kW. A
    // remainder of -1e-8 kW would pass as rounding and stay in the table as it is.
    if (exL < -kTolerance * exF)
        throw ArgumentError("The plant's product " + numberText(exP) + " kW and destruction " +
                            numberText(exD) + " kW exceed its fuel " + numberText(exF) + " kW");

    TPlantTable table{.rows = {}, .exF = exF, .exP = exP, .exD = exD, .exL = exL, .epsilon = exP / exF};
    for (const TNamedBalance& component : components)
        table.rows.push_back({.name = component.name,
                              .exergy = component.exergy,
                              .yD = component.exergy.exD / exF,
                              .yDStar = exD > 0 ? component.exergy.exD / exD : 0});
    return table;
}

} // namespace process
