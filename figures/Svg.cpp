/*
 * Turns a scene of paths and texts into one SVG document, built by appending to a single string.
 * svgText walks the shapes in order, puts neighbours that carry the same item into one group, and
 * hands each shape to writePath or writeText, which append their elements to that string.
 * Coordinates and sizes go through number, and texts and names through xmlEscaped, so the order of
 * the shapes alone decides what is painted over what.
 */
#include "figures/Svg.h"

#include "runtime/MarkupText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace figures {

namespace {

// Fixed to 1/100 pt, without the C library's locale, and never "-0.00".
std::string number(double value) {
    double rounded = std::round(value * 100) / 100;
    // Negative zero compares equal to zero, so this drops its sign: -0.001 rounds to -0.0 and is
    // then written as 0.
    if (rounded == 0)
        rounded = 0;
    char buffer[64];
    // Two decimals are asked for even when they are zeros, because the stripping below needs the
    // point to stop at: 100.00 becomes "100." and then 100, not 1.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 2).ptr;
    std::string text(buffer, end);
    // 12.50 -> 12.5, 12.00 -> 12: shorter files, the same value.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// An id is one XML name: what is not a letter, digit or one of "-_.:" is written %XX.
std::string itemId(std::string_view item) {
    std::string id;
    // Unsigned, so that a byte from 0x80 up prints as two hex digits and fits the buffer: é in
    // UTF-8 becomes %C3%A9. The percent sign is itself written as %25, so different items never
    // share an id.
    for (unsigned char c : item) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == ':';
        if (plain) {
            id += static_cast<char>(c);
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            id += buffer;
        }
    }
    return id;
}

// The points (1, 2) and (3.5, 4), closed, give "M1 2 L3.5 4 Z".
std::string pathData(const std::vector<TPoint>& points, bool closed) {
    std::string d;
    for (std::size_t i = 0; i < points.size(); ++i)
        d += (i ? " L" : "M") + number(points[i].x) + " " + number(points[i].y);
    if (closed)
        d += " Z";
    return d;
}

std::string strokeAttributes(const TStroke& stroke) {
    std::string text = " stroke=\"" + colourText(stroke.colour) + "\" stroke-width=\"" +
                       number(stroke.width) + "\" stroke-linejoin=\"round\"";
    const auto dashes = dashPattern(stroke);
    // Without a dash pattern the attribute is left out, and SVG draws a solid line.
    if (!dashes.empty()) {
        text += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < dashes.size(); ++i)
            text += (i ? " " : "") + number(dashes[i]);
        text += "\"";
    }
    return text;
}

void writePath(std::string& out, const TPath& path, const std::string& indent) {
    if (path.points.empty())
        return;
    // The head stays empty for a path without an arrow, and also if arrowHead returns no points;
    // the path's own points are then drawn in full instead of the shaft.
    const auto head = path.arrow ? arrowHead(path) : std::vector<TPoint>{};
    out += indent + "<path d=\"" + pathData(head.empty() ? path.points : arrowShaft(path), path.closed) +
           "\" fill=\"" + (path.fill ? colourText(*path.fill) : "none") + "\"" +
           (path.stroke ? strokeAttributes(*path.stroke) : std::string(" stroke=\"none\"")) + "/>\n";
    // The head is a filled outline of its own in the line's colour, or colour 0 where the path has
    // no stroke.
    if (!head.empty())
        out += indent + "<path d=\"" + pathData(head, true) + "\" fill=\"" +
               colourText(path.stroke ? path.stroke->colour : 0) + "\" stroke=\"none\"/>\n";
}

void writeText(std::string& out, const TText& text, const std::string& indent) {
    out += indent + "<text x=\"" + number(text.at.x) + "\" y=\"" + number(text.at.y) + "\" font-size=\"" +
           number(text.size) + "\" text-anchor=\"" + anchorName(text.anchor) + "\"";
    if (text.bold)
        out += " font-weight=\"bold\"";
    // Colour 0 needs no attribute, since SVG fills text in black by default.
    if (text.colour != 0)
        out += " fill=\"" + colourText(text.colour) + "\"";
    // Anticlockwise on the page is a negative angle with y downwards.
    if (text.angle != 0)
        out += " transform=\"rotate(" + number(-text.angle) + " " + number(text.at.x) + " " +
               number(text.at.y) + ")\"";
    out += ">" + runtime::xmlEscaped(text.text) + "</text>\n";
}

// The lambda's explicit return type matters: with a deduced one it would return a copy, and the
// reference handed back would dangle. Each kind of shape must have an item member.
const TItem& itemOf(const TShape& shape) {
    return std::visit([](const auto& s) -> const TItem& { return s.item; }, shape);
}

} // namespace

std::string svgText(const TScene& scene) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox repeats the width and height, so one unit of the scene's coordinates is 1 pt on
    // the page.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + number(scene.width) +
           "pt\" height=\"" + number(scene.height) + "pt\" viewBox=\"0 0 " + number(scene.width) + " " +
           number(scene.height) + "\" font-family=\"" + kFontFamily + "\">\n";
    if (!scene.title.empty())
        out += "<title>" + runtime::xmlEscaped(scene.title) + "</title>\n";
    // SVG paints in document order, so the white background has to come before the shapes.
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    std::vector<TItem> named; // the items given an id, so that no id is given twice
    for (std::size_t i = 0; i < scene.shapes.size();) {
        const TItem& item = itemOf(scene.shapes[i]);
        std::size_t end = i + 1;
        // Only neighbours are joined. Items A, A, B, A give three groups, and the last one has the
        // class and title but no id, as A's id is already used. Shapes without an item form runs
        // too, written with no group around them.
        while (end < scene.shapes.size() && itemOf(scene.shapes[end]) == item)
            ++end;
        std::string indent;
        if (!item.empty()) {
            // Split at the first colon: "component:AC" gives the class "component" and the title
            // "AC". Without a colon, both are the whole item.
            const auto colon = item.find(':');
            const std::string kind = item.substr(0, colon);
            const std::string name = colon == std::string::npos ? item : item.substr(colon + 1);
            out += "<g class=\"" + runtime::xmlEscaped(kind) + "\"";
            if (std::find(named.begin(), named.end(), item) == named.end()) {
                out += " id=\"" + itemId(item) + "\"";
                named.push_back(item);
            }
            out += "><title>" + runtime::xmlEscaped(name) + "</title>\n";
            indent = "  ";
        }
        for (std::size_t k = i; k < end; ++k) {
            if (const auto* path = std::get_if<TPath>(&scene.shapes[k]))
                writePath(out, *path, indent);
            else
                writeText(out, std::get<TText>(scene.shapes[k]), indent);
        }
        if (!item.empty())
            out += "</g>\n";
        // The loop header has no step of its own; this moves on to the first shape after the run.
        i = end;
    }
    out += "</svg>\n";
    return out;
}

} // namespace figures
