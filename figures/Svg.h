#pragma once

// A scene as SVG text, written here rather than by a toolkit so that the command line, the
// manual's figures and the tests get the same bytes on every machine: numbers to 1/100 pt, the
// shapes in the scene's order, the shapes of one item (a component, a stream) in a group
// <g class="component" id="component:AC"> with the item's name as its title, for a browser to
// show and a test to find.

#include "figures/Scene.h"

#include <string>

namespace figures {

std::string svgText(const TScene& scene);

} // namespace figures
