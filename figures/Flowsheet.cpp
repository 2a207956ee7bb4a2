#include "figures/PlantFigures.h"

namespace figures {

// Not drawn yet.
TScene flowsheet(const process::TPlantDescription&, const process::TPlantSolution&) { return {}; }

} // namespace figures
