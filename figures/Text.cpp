#include "figures/Scene.h"

namespace figures {

// Not measured yet: an average glyph.
double textWidth(std::string_view text, double size) {
    return 0.55 * size * static_cast<double>(text.size());
}

} // namespace figures
