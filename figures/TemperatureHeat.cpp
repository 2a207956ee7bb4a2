#include "figures/PlantFigures.h"

namespace figures {

// Not drawn yet.
TScene temperatureHeat(const process::TPlantDescription&, const process::TPlantSolution&,
                       const std::string&) {
    return {};
}

} // namespace figures
