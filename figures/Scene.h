#pragma once

// A figure as what is drawn: filled or stroked paths and texts, in points (1/72 in) on a page of
// width × height, y downwards. Each kind of figure of a plant is built once as a scene; the faces
// only paint it: Qt's painter for the command line's files and the plant window, matplotlib for
// Python. A scene is plain data, so the same plant gives the same scene, bit for bit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace figures {

struct TPoint {
    double x;
    double y;
};

// 0xRRGGBB.
using TColour = std::uint32_t;

// "#rrggbb", as SVG and matplotlib write a colour.
std::string colourText(TColour colour);

enum class TDash { solid, dashed, dotted };

struct TStroke {
    TColour colour = 0x000000;
    double width = 1; // [pt]
    TDash dash = TDash::solid;
};

// What a shape shows, for a face that lets the user pick it: "stream:air", "component:AC";
// empty for axes, frames and the like.
using TItem = std::string;

// A polyline, or a polygon when closed; an arrowhead at its last point when `arrow`.
struct TPath {
    std::vector<TPoint> points;
    bool closed = false;
    std::optional<TColour> fill;
    std::optional<TStroke> stroke;
    bool arrow = false;
    TItem item;
};

enum class TAnchor { start, middle, end };

// "start", "middle" or "end", as SVG names a text's anchor.
const char* anchorName(TAnchor anchor);

// One line of text, its baseline's `anchor` point at `at`, turned by `angle` degrees
// anticlockwise about it.
struct TText {
    TPoint at;
    std::string text; // UTF-8
    double size = 9;  // [pt]
    TAnchor anchor = TAnchor::start;
    TColour colour = 0x000000;
    double angle = 0;
    bool bold = false;
    TItem item;
};

using TShape = std::variant<TPath, TText>;

struct TScene {
    double width = 0;  // [pt]
    double height = 0; // [pt]
    std::string title;
    std::vector<TShape> shapes; // painted in order
};

// The head of an arrow `path` (none for a path without two distinct points): a triangle filled in the
// stroke's colour, its tip at the last point, pointing along the last segment, sized with the
// stroke. Every face draws the same head.
std::vector<TPoint> arrowHead(const TPath& path);

// The line of an arrow `path` under its head: the points, the last moved back to the middle of the
// head, so that the end of a thick line never shows beside the tip.
std::vector<TPoint> arrowShaft(const TPath& path);

// A stroke's dashes, on and off lengths [pt], in proportion to its width (as matplotlib scales
// them); empty for a solid line.
std::vector<double> dashPattern(const TStroke& stroke);

// The font every face paints in (the Liberation fonts are installed with the product).
inline constexpr const char* kFontFamily = "Liberation Sans";

// The width of `text` at `size` in kFontFamily (its bold face when `bold`), from its glyphs' advance
// widths [pt]: what the layouts use to size boxes and columns, so that no face has to measure text.
double textWidth(std::string_view text, double size, bool bold = false);

} // namespace figures
