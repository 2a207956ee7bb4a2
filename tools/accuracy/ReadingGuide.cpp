#include "tools/accuracy/ReadingGuide.h"

namespace accuracy {

std::string readingGuide(std::span<const SpeciesComparison>) { return "## Reading guide\n\nTODO\n"; }

} // namespace accuracy
