#include "Figures.h"

#include "figures/PlantFigures.h"

#include <pybind11/stl.h>

#include <string>

namespace pybinding {

namespace py = pybind11;
using namespace figures;

namespace {

py::list pointsOf(const std::vector<TPoint>& points) {
    py::list list;
    for (const TPoint& p : points)
        list.append(py::make_tuple(p.x, p.y));
    return list;
}

py::dict shapeOf(const TPath& path) {
    py::dict shape;
    shape["shape"] = "path";
    // An arrow's line stops inside its head, as every face draws it.
    shape["points"] = pointsOf(path.arrow ? arrowShaft(path) : path.points);
    shape["closed"] = path.closed;
    shape["fill"] = path.fill ? py::object(py::str(colourText(*path.fill))) : py::object(py::none());
    if (path.stroke) {
        py::dict stroke;
        stroke["colour"] = colourText(path.stroke->colour);
        stroke["width"] = path.stroke->width;
        stroke["dashes"] = dashPattern(*path.stroke);
        shape["stroke"] = stroke;
    } else {
        shape["stroke"] = py::none();
    }
    shape["head"] = path.arrow ? py::object(pointsOf(arrowHead(path))) : py::object(py::none());
    shape["item"] = path.item;
    return shape;
}

py::dict shapeOf(const TText& text) {
    py::dict shape;
    shape["shape"] = "text";
    shape["at"] = py::make_tuple(text.at.x, text.at.y);
    shape["text"] = text.text;
    shape["size"] = text.size;
    shape["anchor"] = anchorName(text.anchor);
    shape["colour"] = colourText(text.colour);
    shape["angle"] = text.angle;
    shape["bold"] = text.bold;
    shape["item"] = text.item;
    return shape;
}

py::dict sceneOf(const TScene& scene) {
    py::list shapes;
    for (const TShape& shape : scene.shapes)
        shapes.append(std::visit([](const auto& s) { return shapeOf(s); }, shape));
    py::dict values;
    values["width"] = scene.width;
    values["height"] = scene.height;
    values["title"] = scene.title;
    values["font"] = kFontFamily;
    values["shapes"] = shapes;
    return values;
}

} // namespace

void bindFigures(py::module_& m) {
    m.def(
        "_plant_figure",
        [](const process::TPlantDescription& plant, const process::TPlantSolution& solution,
           const std::string& kind, const std::string& component) {
            const std::optional<TFigureKind> figure = figureKind(kind);
            if (!figure)
                throw py::value_error("'" + kind + "' is not a kind of figure (flowsheet, exergy, tq, ts)");
            TScene scene;
            {
                py::gil_scoped_release unlocked;
                scene = plantFigure(*figure, plant, solution, component);
            }
            return sceneOf(scene);
        },
        py::arg("plant"), py::arg("solution"), py::arg("kind"), py::arg("component"),
        "The figure of that kind of a solved plant as a scene: {width, height (in points, y "
        "downwards), title, font, shapes}, each shape a dict (path: points, closed, fill, stroke "
        "{colour, width, dashes: on and off lengths in points, empty for a solid line}, head; text: at, "
        "text, size, anchor, colour, angle, bold; both: item).");
}

} // namespace pybinding
