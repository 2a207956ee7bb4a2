#include "figures/PlantFigures.h"

namespace figures {

// Not drawn yet.
TScene exergyFlow(const process::TPlantDescription&, const process::TPlantSolution&) { return {}; }

} // namespace figures
