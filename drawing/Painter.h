#pragma once

// Scenes (figures/Scene.h) painted by Qt: on any QPainter (the plant window's view, an image, a
// PDF page) and into files. Needs a QGuiApplication for the fonts.

#include "figures/Scene.h"

#include <filesystem>

class QPainter;

namespace drawing {

// Paints the scene's shapes in order, in the scene's points, on whatever `painter` is set up for.
void paintScene(QPainter& painter, const figures::TScene& scene);

// Writes the scene as an SVG, PNG or PDF file, by the path's extension; the same scene gives the same
// bytes. Throws std::runtime_error naming the file when it cannot be written.
void writeFigure(const figures::TScene& scene, const std::filesystem::path& path);

} // namespace drawing
