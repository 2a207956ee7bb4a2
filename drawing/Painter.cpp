#include "drawing/Painter.h"

namespace drawing {

// Not painted yet.
void paintScene(QPainter&, const figures::TScene&) {}

void writeFigure(const figures::TScene&, const std::filesystem::path&) {}

} // namespace drawing
