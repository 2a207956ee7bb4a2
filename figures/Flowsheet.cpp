#include "figures/PlantFigures.h"

#include "figures/Chart.h"

#include <graphviz/gvc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <numbers>
#include <stdexcept>

// The flowsheet: Graphviz's dot lays the plant out from left to right, the components as nodes of
// their symbols' size, each stream an edge from the component it leaves to the one it enters (a
// stream entering or leaving the plant from or to a terminal, a small open circle). Graphviz only
// places; everything is drawn here, so that no text is measured by it (its measures would depend on
// the fonts of the machine) and the same plant gives the same scene everywhere:
//   - a stream's name rides on a node of its own between the two ends, sized by textWidth, the
//     stream passing straight through it under the name (as dot does with edge labels itself);
//   - a component's name stands in a strip above its symbol, part of its node;
//   - each edge leaves and enters its components by the sides of their symbols that face where it
//     goes, as a first layout without sides shows (a machine's main path through from side to
//     side, an exchanger's other side across it), and is carried on to the symbol across the
//     strips.
// dot gives the same layout for the same graph, which is built in the plant's order; the points
// are rounded to 1/100 pt.
// Shaft power: every compressor, pump and turbine is joined by a dashed line to one generator,
// "G", which stands for the plant's shafts and its net power: a turbine's line points into it, a
// compressor's or pump's out of it. The plant's compressor and turbine may share a shaft (CGAM's do),
// but the description does not say which, so the bus shows what the plant does in sum.

namespace figures {

namespace {

using process::TComponentType;
using process::TFluid;

// A fluid in the colour of its side in the charts.
constexpr TColour kGasColour = kHotColour;
constexpr TColour kWaterColour = kColdColour;
constexpr TColour kPowerColour = 0x404040;
constexpr TColour kSymbolColour = kInkColour;
constexpr TColour kTableRuleColour = 0x808080;

constexpr double kNameSize = 8;   // a component's name [pt]
constexpr double kStreamSize = 7; // a stream's name
constexpr double kTableSize = 7.5;
constexpr double kStrip = 11;  // the strip above and below a symbol, for its name
constexpr double kMargin = 12; // around the page
constexpr double kSymbolStroke = 1.2;
constexpr double kStreamStroke = 1.1;

struct TSize {
    double width;
    double height;
};

// The symbols' sizes [pt], upright as drawn in a left-to-right flowsheet.
TSize symbolSize(TComponentType type) {
    switch (type) {
    case TComponentType::compressor:
    case TComponentType::gasTurbine:
    case TComponentType::steamTurbine:
        return {34, 40};
    case TComponentType::pump:
        return {24, 26};
    case TComponentType::mixer:
    case TComponentType::splitter:
        return {12, 12};
    case TComponentType::heatExchanger:
        return {34, 34};
    case TComponentType::combustionChamber:
        return {44, 26};
    case TComponentType::economizer:
    case TComponentType::evaporator:
    case TComponentType::superheater:
        return {30, 46};
    case TComponentType::condenser:
        return {38, 34};
    }
    return {30, 30};
}

constexpr TSize kGeneratorSize{26, 26};

bool isMachine(TComponentType type) {
    return type == TComponentType::compressor || type == TComponentType::gasTurbine ||
           type == TComponentType::steamTurbine || type == TComponentType::pump;
}

bool givesPower(TComponentType type) {
    return type == TComponentType::gasTurbine || type == TComponentType::steamTurbine;
}

std::vector<TPoint> ellipse(TPoint c, double rx, double ry, int steps = 48) {
    std::vector<TPoint> points;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * std::numbers::pi * i / steps;
        points.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return points;
}

// A coil from the symbol's bottom to its top, its runs `halfWidth` either side of the centre line.
std::vector<TPoint> verticalCoil(TPoint c, double halfWidth, double halfHeight, int runs) {
    std::vector<TPoint> points{{c.x, c.y + halfHeight}};
    const double inner = 0.75 * halfHeight;
    for (int i = 0; i <= runs; ++i) {
        const double y = c.y + inner - 2 * inner * i / runs;
        points.push_back({c.x + (i % 2 ? halfWidth : -halfWidth), y});
    }
    points.push_back({c.x, c.y - halfHeight});
    return points;
}

// ------------------------------------------------------------------------------------------------
// The scene's pieces.

class TSceneBuilder {
public:
    explicit TSceneBuilder(TScene& scene) : scene_(scene) {}

    void polygon(std::vector<TPoint> points, const TItem& item, TColour fill = 0xFFFFFF) {
        scene_.shapes.emplace_back(
            TPath{std::move(points), true, fill, TStroke{kSymbolColour, kSymbolStroke}, false, item});
    }
    void line(std::vector<TPoint> points, const TItem& item, TStroke stroke, bool arrow = false) {
        scene_.shapes.emplace_back(TPath{std::move(points), false, std::nullopt, stroke, arrow, item});
    }
    void text(TPoint at, std::string text, double size, TAnchor anchor, const TItem& item, TColour colour = 0,
              bool bold = false) {
        scene_.shapes.emplace_back(TText{at, std::move(text), size, anchor, colour, 0, bold, item});
    }

private:
    TScene& scene_;
};

// `mirrored`: for a main path from right to left.
void drawSymbol(TSceneBuilder& draw, TComponentType type, TPoint c, bool mirrored, const TItem& item) {
    const TSize size = symbolSize(type);
    const double hw = size.width / 2;
    const double along = mirrored ? -hw : hw; // half the width, downstream
    const double hh = size.height / 2;
    const TStroke thin{kSymbolColour, 0.9};
    switch (type) {
    case TComponentType::compressor:
    case TComponentType::pump:
        // Narrowing downstream: the gas or water leaves denser than it came.
        draw.polygon({{c.x - along, c.y - hh},
                      {c.x + along, c.y - 0.45 * hh},
                      {c.x + along, c.y + 0.45 * hh},
                      {c.x - along, c.y + hh}},
                     item);
        break;
    case TComponentType::gasTurbine:
    case TComponentType::steamTurbine:
        draw.polygon({{c.x - along, c.y - 0.45 * hh},
                      {c.x + along, c.y - hh},
                      {c.x + along, c.y + hh},
                      {c.x - along, c.y + 0.45 * hh}},
                     item);
        break;
    case TComponentType::mixer:
        draw.polygon(ellipse(c, hw, hh, 24), item);
        break;
    case TComponentType::splitter:
        draw.polygon(ellipse(c, hw, hh, 24), item, kSymbolColour);
        break;
    case TComponentType::heatExchanger:
        draw.polygon(ellipse(c, hw, hh), item);
        draw.line(verticalCoil(c, 0.45 * hw, hh, 4), item, thin);
        break;
    case TComponentType::combustionChamber: {
        // A capsule with a flame.
        std::vector<TPoint> capsule;
        const double r = hh;
        for (int i = 0; i <= 16; ++i) {
            const double a = std::numbers::pi * (0.5 + static_cast<double>(i) / 16);
            capsule.push_back({c.x - hw + r + r * std::cos(a), c.y - r * std::sin(a)});
        }
        for (int i = 0; i <= 16; ++i) {
            const double a = std::numbers::pi * (1.5 + static_cast<double>(i) / 16);
            capsule.push_back({c.x + hw - r + r * std::cos(a), c.y - r * std::sin(a)});
        }
        draw.polygon(std::move(capsule), item);
        draw.polygon({{c.x, c.y - 0.6 * hh},
                      {c.x + 0.25 * hh, c.y + 0.05 * hh},
                      {c.x + 0.15 * hh, c.y + 0.5 * hh},
                      {c.x - 0.15 * hh, c.y + 0.5 * hh},
                      {c.x - 0.25 * hh, c.y + 0.05 * hh}},
                     item, 0xF2A23C);
        break;
    }
    case TComponentType::economizer:
    case TComponentType::evaporator:
    case TComponentType::superheater:
        draw.polygon({{c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}, {c.x + hw, c.y + hh}, {c.x - hw, c.y + hh}},
                     item);
        draw.line(verticalCoil(c, 0.55 * hw, hh, 6), item, thin);
        break;
    case TComponentType::condenser: {
        // A shell with its hot well below.
        std::vector<TPoint> shell{{c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}};
        for (int i = 0; i <= 16; ++i) {
            const double a = std::numbers::pi * static_cast<double>(i) / 16;
            shell.push_back({c.x + hw * std::cos(a), c.y + 0.1 * hh + 0.9 * hh * std::sin(a)});
        }
        draw.polygon(std::move(shell), item);
        draw.line(verticalCoil(c, 0.5 * hw, hh, 4), item, thin);
        break;
    }
    }
}

// Where a stream meets a symbol on `side`.
TPoint portPoint(TPoint c, TSize size, char side) {
    switch (side) {
    case 'w':
        return {c.x - size.width / 2, c.y};
    case 'e':
        return {c.x + size.width / 2, c.y};
    case 'n':
        return {c.x, c.y - size.height / 2};
    default:
        return {c.x, c.y + size.height / 2};
    }
}

// A table of text, its first row the header; numbers right-aligned.
struct TTableColumn {
    std::string header;
    bool number;
};

struct TTableRow {
    std::vector<std::string> cells;
    TColour colour; // of its first cell
};

TSize tableSize(const std::vector<TTableColumn>& columns, const std::vector<TTableRow>& rows,
                std::vector<double>& widths) {
    widths.assign(columns.size(), 0);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        widths[k] = textWidth(columns[k].header, kTableSize, true);
        for (const auto& row : rows)
            widths[k] = std::max(widths[k], textWidth(row.cells[k], kTableSize));
    }
    double width = 0;
    for (double w : widths)
        width += w;
    width += 10 * static_cast<double>(columns.size() - 1);
    return {width, kTableSize * 1.5 * static_cast<double>(rows.size() + 1) + 4};
}

double drawTable(TSceneBuilder& draw, TPoint at, const std::vector<TTableColumn>& columns,
                 const std::vector<TTableRow>& rows) {
    std::vector<double> widths;
    const TSize size = tableSize(columns, rows, widths);
    const double rowHeight = kTableSize * 1.5;
    std::vector<double> left(columns.size());
    double x = at.x;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        left[k] = x;
        x += widths[k] + 10;
    }
    const auto cellAt = [&](std::size_t k, double y) {
        return columns[k].number ? TPoint{left[k] + widths[k], y} : TPoint{left[k], y};
    };
    double y = at.y + kTableSize;
    for (std::size_t k = 0; k < columns.size(); ++k)
        draw.text(cellAt(k, y), columns[k].header, kTableSize,
                  columns[k].number ? TAnchor::end : TAnchor::start, {}, 0, true);
    const double rule = y + 0.45 * rowHeight;
    draw.line({{at.x, rule}, {at.x + size.width, rule}}, {}, {kTableRuleColour, 0.6});
    y += 4;
    for (const auto& row : rows) {
        y += rowHeight;
        for (std::size_t k = 0; k < columns.size(); ++k)
            draw.text(cellAt(k, y), row.cells[k], kTableSize,
                      columns[k].number ? TAnchor::end : TAnchor::start, {}, k == 0 ? row.colour : 0);
    }
    return size.height;
}

// ------------------------------------------------------------------------------------------------
// Graphviz: one layout at a time (its state is global), everything freed whatever happens.

std::mutex graphvizMutex;

struct TGraphviz {
    GVC_t* context = gvContext();
    Agraph_t* graph = nullptr;

    TGraphviz() {
        char name[] = "plant";
        graph = agopen(name, Agdirected, nullptr);
    }
    ~TGraphviz() {
        if (laidOut)
            gvFreeLayout(context, graph);
        agclose(graph);
        gvFreeContext(context);
    }
    TGraphviz(const TGraphviz&) = delete;
    TGraphviz& operator=(const TGraphviz&) = delete;

    bool laidOut = false;
};

void set(void* object, const char* key, const std::string& value) {
    std::string k(key);
    std::string v(value);
    std::string none;
    agsafeset(object, k.data(), v.data(), none.data());
}

std::string inches(double points) { return fixedText(points / 72, 4); }

Agnode_t* addNode(Agraph_t* graph, const std::string& name, TSize size) {
    std::string key(name);
    Agnode_t* node = agnode(graph, key.data(), 1);
    set(node, "width", inches(size.width));
    set(node, "height", inches(size.height));
    return node;
}

Agedge_t* addEdge(Agraph_t* graph, Agnode_t* tail, Agnode_t* head, const std::string& name, char tailPort,
                  char headPort) {
    std::string key(name);
    Agedge_t* edge = agedge(graph, tail, head, key.data(), 1);
    if (tailPort)
        set(edge, "tailport", std::string(1, tailPort));
    if (headPort)
        set(edge, "headport", std::string(1, headPort));
    return edge;
}

// The edge's spline as a polyline from its tail to its head, in Graphviz's points (y upwards).
std::vector<TPoint> edgePoints(Agedge_t* edge) {
    std::vector<TPoint> points;
    const splines* spline = ED_spl(edge);
    if (!spline)
        return points;
    constexpr int kSteps = 8; // per cubic piece
    for (int b = 0; b < spline->size; ++b) {
        const bezier& curve = spline->list[b];
        for (int i = 0; i + 3 < curve.size; i += 3) {
            const pointf* p = curve.list + i;
            for (int s = (points.empty() ? 0 : 1); s <= kSteps; ++s) {
                const double t = static_cast<double>(s) / kSteps;
                const double u = 1 - t;
                points.push_back({u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x +
                                      t * t * t * p[3].x,
                                  u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y +
                                      t * t * t * p[3].y});
            }
        }
    }
    // dot turns the edges of a cycle round to rank them; their splines are meant to run from tail to
    // head, but make sure.
    if (points.size() >= 2) {
        const pointf tail = ND_coord(agtail(edge));
        const auto distance = [&](TPoint p) { return std::hypot(p.x - tail.x, p.y - tail.y); };
        if (distance(points.back()) < distance(points.front()))
            std::reverse(points.begin(), points.end());
    }
    return points;
}

// Where a stream runs: the component it leaves and the one it enters (-1: the surroundings), and
// the sides of their symbols it leaves and enters by (0: as
// Graphviz likes).
struct TStreamEnds {
    int from = -1;
    int to = -1;
    char fromSide = 0;
    char toSide = 0;
    char labelIn = 0; // the sides of its name's node
    char labelOut = 0;
};

struct TLaidOut {
    std::vector<TPoint> componentCentres;
    TPoint generatorCentre{};
    std::vector<std::vector<TPoint>> streamPaths; // tail to head, through the name's node
    std::vector<TPoint> labelCentres;
    std::vector<std::vector<TPoint>> powerPaths; // machine to generator
    double width = 0;
    double height = 0;
};

// What Graphviz is given: the nodes' sizes and the edges' sides.
struct TLayoutInput {
    const std::vector<process::TComponentResult>& components;
    const std::vector<process::TStreamResult>& streams;
    const std::vector<TStreamEnds>& ends; // by stream
    const std::vector<TSize>& nodeSizes;  // by component
    const std::vector<char>& powerSides;  // by component: 0 for no shaft
    bool hasGenerator;
};

constexpr TSize kGeneratorNode{kGeneratorSize.width + 40, kGeneratorSize.height + 2 * kStrip};
constexpr TSize kTerminal{4, 4};

TSize labelSize(const std::string& name) {
    return {std::ceil(textWidth(name, kStreamSize)) + 6, 2 * (kStreamSize + 3)};
}

TLaidOut layOut(const TLayoutInput& input) {
    const auto& components = input.components;
    const auto& streams = input.streams;
    TLaidOut laid;
    const std::lock_guard lock(graphvizMutex);
    const auto errorLevel = agseterr(AGERR); // its warnings are no user's business
    TGraphviz gv;
    Agraph_t* g = gv.graph;
    const auto attribute = [&](int kind, const char* key, const char* value) {
        std::string k(key), v(value);
        agattr(g, kind, k.data(), v.data());
    };
    attribute(AGRAPH, "rankdir", "LR");
    attribute(AGRAPH, "nodesep", "0.25");
    attribute(AGRAPH, "ranksep", "0.2");
    attribute(AGNODE, "shape", "box");
    attribute(AGNODE, "fixedsize", "true");
    attribute(AGNODE, "label", "");
    attribute(AGNODE, "width", "0.5");
    attribute(AGNODE, "height", "0.5");
    attribute(AGEDGE, "dir", "none");
    attribute(AGEDGE, "tailport", "");
    attribute(AGEDGE, "headport", "");
    attribute(AGEDGE, "weight", "1");

    std::vector<Agnode_t*> componentNodes;
    for (std::size_t c = 0; c < components.size(); ++c)
        componentNodes.push_back(addNode(g, "component:" + components[c].name, input.nodeSizes[c]));
    Agnode_t* generator = input.hasGenerator ? addNode(g, "generator", kGeneratorNode) : nullptr;

    struct TStreamEdges {
        Agedge_t* toLabel;
        Agedge_t* fromLabel;
        Agnode_t* label;
    };
    std::vector<TStreamEdges> streamEdges;
    for (std::size_t s = 0; s < streams.size(); ++s) {
        const std::string& name = streams[s].name;
        const TStreamEnds& e = input.ends[s];
        Agnode_t* tail = e.from >= 0 ? componentNodes[static_cast<std::size_t>(e.from)]
                                     : addNode(g, "from:" + name, kTerminal);
        Agnode_t* head =
            e.to >= 0 ? componentNodes[static_cast<std::size_t>(e.to)] : addNode(g, "to:" + name, kTerminal);
        Agnode_t* label = addNode(g, "stream:" + name, labelSize(name));
        Agedge_t* toLabel = addEdge(g, tail, label, "stream:" + name, e.fromSide, e.labelIn);
        Agedge_t* fromLabel = addEdge(g, label, head, "stream:" + name, e.labelOut, e.toSide);
        streamEdges.push_back({toLabel, fromLabel, label});
    }
    // The shafts after the streams, and weightless: they rank the generator after the machines but
    // pull nothing.
    std::vector<Agedge_t*> powerEdges;
    for (std::size_t c = 0; c < components.size(); ++c) {
        if (!isMachine(components[c].type))
            continue;
        Agedge_t* edge =
            addEdge(g, componentNodes[c], generator, "power:" + components[c].name, input.powerSides[c], 0);
        set(edge, "weight", "0");
        powerEdges.push_back(edge);
    }

    if (gvLayout(gv.context, g, "dot") != 0) {
        agseterr(errorLevel);
        throw std::runtime_error("the flowsheet's layout failed (Graphviz)");
    }
    gv.laidOut = true;
    agseterr(errorLevel);

    // From Graphviz's points, y upwards from the bounding box's corner, to the page's, to 1/100 pt.
    const boxf box = GD_bb(g);
    const auto page = [&](double x, double y) {
        return TPoint{std::round((x - box.LL.x) * 100) / 100 + kMargin,
                      std::round((box.UR.y - y) * 100) / 100 + kMargin};
    };
    const auto centre = [&](Agnode_t* node) { return page(ND_coord(node).x, ND_coord(node).y); };
    const auto onPage = [&](std::vector<TPoint> points) {
        for (auto& p : points)
            p = page(p.x, p.y);
        return points;
    };
    for (Agnode_t* node : componentNodes)
        laid.componentCentres.push_back(centre(node));
    if (generator)
        laid.generatorCentre = centre(generator);
    for (const auto& edges : streamEdges) {
        auto path = onPage(edgePoints(edges.toLabel));
        const auto rest = onPage(edgePoints(edges.fromLabel));
        path.insert(path.end(), rest.begin(), rest.end());
        laid.streamPaths.push_back(std::move(path));
        laid.labelCentres.push_back(centre(edges.label));
    }
    for (Agedge_t* edge : powerEdges)
        laid.powerPaths.push_back(onPage(edgePoints(edge)));
    laid.width = box.UR.x - box.LL.x;
    laid.height = box.UR.y - box.LL.y;
    return laid;
}

// A way through a symbol: the sides a path enters and leaves by.
struct TOrientation {
    char in;
    char out;
};

constexpr std::array<TOrientation, 4> kWays{{{'w', 'e'}, {'e', 'w'}, {'s', 'n'}, {'n', 's'}}};

bool isAcross(const TOrientation& way) { return way.in == 'w' || way.in == 'e'; }

bool hasSecondPath(const process::TComponentResult& component) {
    switch (component.type) {
    case TComponentType::heatExchanger:
    case TComponentType::economizer:
    case TComponentType::evaporator:
    case TComponentType::superheater:
    case TComponentType::condenser:
        return component.inlets.size() > 1 && component.outlets.size() > 1;
    default:
        return false;
    }
}

} // namespace

TScene flowsheet(const process::TPlantDescription&, const process::TPlantSolution& solution) {
    const auto& components = solution.components;
    const auto& streams = solution.streams;

    // Which component each stream leaves and enters.
    std::map<std::string, std::size_t, std::less<>> streamIndex;
    for (std::size_t s = 0; s < streams.size(); ++s)
        streamIndex[streams[s].name] = s;
    std::vector<TStreamEnds> ends(streams.size());
    for (std::size_t c = 0; c < components.size(); ++c) {
        for (const auto& name : components[c].inlets)
            ends[streamIndex.at(name)].to = static_cast<int>(c);
        for (const auto& name : components[c].outlets)
            ends[streamIndex.at(name)].from = static_cast<int>(c);
    }
    const bool hasGenerator =
        std::any_of(components.begin(), components.end(), [](const auto& c) { return isMachine(c.type); });

    // A component's node: its symbol, widened for its name, and a strip above and below.
    std::vector<TSize> nodeSizes;
    for (const auto& component : components) {
        const TSize symbol = symbolSize(component.type);
        nodeSizes.push_back(
            {std::max(symbol.width, std::ceil(textWidth(component.name, kNameSize, true)) + 4),
             symbol.height + 2 * kStrip});
    }
    std::vector<char> powerSides(components.size(), 0);

    // Laid out first as Graphviz likes, to see which way each path runs; then again with each
    // stream meeting its symbols at the sides that face that way (a machine's main path through
    // from left to right, or from right to left where the plant turns back, an exchanger's other
    // side across it from below or from above) and the shafts leaving towards the generator;
    // until the sides stay, four times at most.
    const TLayoutInput input{components, streams, ends, nodeSizes, powerSides, hasGenerator};
    std::vector<bool> mirrored(components.size(), false);
    const auto choose = [&](const TLaidOut& first) {
        for (std::size_t c = 0; c < components.size(); ++c) {
            const auto& component = components[c];
            if (component.inlets.empty() || component.outlets.empty())
                continue;
            const TPoint centre = first.componentCentres[c];
            const TSize symbol = symbolSize(component.type);
            // The paths through the symbol: the main one (a mixer's inlets or a splitter's outlets all
            // on one side), then an exchanger's other side or a chamber's fuel.
            const std::vector<std::string> mainIn =
                component.type == TComponentType::mixer ? component.inlets : std::vector{component.inlets[0]};
            const std::vector<std::string> mainOut = component.type == TComponentType::splitter
                                                         ? component.outlets
                                                         : std::vector{component.outlets[0]};
            const bool second = hasSecondPath(component);
            const bool fuel =
                component.type == TComponentType::combustionChamber && component.inlets.size() > 1;
            // The ways each may run, as the sides it enters and leaves by: the main path across the
            // page (a heat exchanger's also up or down), the other at right angles to it.
            const std::vector<TOrientation> mainWays = component.type == TComponentType::heatExchanger
                                                           ? std::vector(kWays.begin(), kWays.end())
                                                           : std::vector(kWays.begin(), kWays.begin() + 2);
            // The choice whose sides lie nearest the streams' names where Graphviz put them.
            const auto distance = [&](const std::string& name, char side) {
                const TPoint port = portPoint(centre, symbol, side);
                const TPoint label = first.labelCentres[streamIndex.at(name)];
                return std::hypot(port.x - label.x, port.y - label.y);
            };
            double best = std::numeric_limits<double>::infinity();
            TOrientation bestMain{}, bestOther{};
            for (const TOrientation& way : mainWays) {
                double cost = 0;
                for (const auto& name : mainIn)
                    cost += distance(name, way.in);
                for (const auto& name : mainOut)
                    cost += distance(name, way.out);
                for (const TOrientation& other : kWays) {
                    if (isAcross(other) == isAcross(way))
                        continue;
                    double total = cost;
                    if (second)
                        total += distance(component.inlets[1], other.in) +
                                 distance(component.outlets[1], other.out);
                    else if (fuel)
                        total += distance(component.inlets[1], other.in);
                    if (total < best) {
                        best = total;
                        bestMain = way;
                        bestOther = other;
                    }
                }
            }
            mirrored[c] = bestMain.in == 'e';
            for (const auto& name : mainIn)
                ends[streamIndex.at(name)].toSide = bestMain.in;
            for (const auto& name : mainOut)
                ends[streamIndex.at(name)].fromSide = bestMain.out;
            if (second || fuel)
                ends[streamIndex.at(component.inlets[1])].toSide = bestOther.in;
            if (second)
                ends[streamIndex.at(component.outlets[1])].fromSide = bestOther.out;
            // The shaft towards the generator as first placed, and then kept: where it leaves a
            // machine moves the generator, which would move it back.
            if (isMachine(component.type) && powerSides[c] == 0)
                powerSides[c] = first.generatorCentre.y < centre.y ? 'n' : 's';
        }
        // A name's node entered from the side of the stream's tail, left by the side of its head.
        for (std::size_t s = 0; s < streams.size(); ++s) {
            const auto& path = first.streamPaths[s];
            const TPoint label = first.labelCentres[s];
            ends[s].labelIn = path.empty() || path.front().x <= label.x ? 'w' : 'e';
            ends[s].labelOut = path.empty() || path.back().x >= label.x ? 'e' : 'w';
        }
    };
    const auto sides = [&] {
        std::string all;
        for (const auto& e : ends)
            all += {e.fromSide, e.toSide, e.labelIn, e.labelOut};
        all.append(powerSides.begin(), powerSides.end());
        return all;
    };
    TLaidOut laid = layOut(input);
    for (int round = 0; round < 4; ++round) {
        const std::string before = sides();
        choose(laid);
        if (sides() == before)
            break;
        laid = layOut(input);
    }

    TScene scene;
    scene.title = "flowsheet";
    TSceneBuilder draw(scene);

    // The streams first, so that the symbols cover their ends; each carried from its node's edge
    // onto the symbol.
    const auto carryOn = [&](std::vector<TPoint>& path, int component, char side, bool atEnd) {
        if (component < 0 || side == 0 || path.empty())
            return;
        const auto c = static_cast<std::size_t>(component);
        const TPoint onSymbol = portPoint(laid.componentCentres[c], symbolSize(components[c].type), side);
        if (atEnd)
            path.push_back(onSymbol);
        else
            path.insert(path.begin(), onSymbol);
    };
    for (std::size_t s = 0; s < streams.size(); ++s) {
        const auto& stream = streams[s];
        const TStreamEnds& e = ends[s];
        const TColour colour = stream.fluid == TFluid::water ? kWaterColour : kGasColour;
        const TItem item = "stream:" + stream.name;
        auto path = laid.streamPaths[s];
        carryOn(path, e.from, e.fromSide, false);
        carryOn(path, e.to, e.toSide, true);
        if (e.from < 0 && !path.empty())
            draw.polygon(ellipse(path.front(), 2.2, 2.2, 16), item);
        if (e.to < 0 && !path.empty())
            draw.polygon(ellipse(path.back(), 2.2, 2.2, 16), item);
        draw.line(std::move(path), item, {colour, kStreamStroke}, true);
        const TPoint label = laid.labelCentres[s];
        draw.text({label.x, label.y - 3}, stream.name, kStreamSize, TAnchor::middle, item, colour);
    }
    for (std::size_t k = 0, c = 0; c < components.size(); ++c) {
        if (!isMachine(components[c].type))
            continue;
        auto path = laid.powerPaths[k++];
        carryOn(path, static_cast<int>(c), powerSides[c], false);
        if (!givesPower(components[c].type))
            std::reverse(path.begin(), path.end());
        draw.line(std::move(path), "power:" + components[c].name, {kPowerColour, 0.9, TDash::dashed}, true);
    }

    for (std::size_t c = 0; c < components.size(); ++c) {
        const auto& component = components[c];
        const TItem item = "component:" + component.name;
        const TPoint centre = laid.componentCentres[c];
        drawSymbol(draw, component.type, centre, mirrored[c], item);
        // Above the symbol; beside the line of a stream or shaft that meets its top.
        const auto atTop = [&](const std::vector<std::string>& names, bool inlets) {
            return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                const TStreamEnds& e = ends[streamIndex.at(name)];
                return (inlets ? e.toSide : e.fromSide) == 'n';
            });
        };
        const bool topTaken =
            atTop(component.inlets, true) || atTop(component.outlets, false) || powerSides[c] == 'n';
        const double baseline = centre.y - symbolSize(component.type).height / 2 - 3;
        draw.text({topTaken ? centre.x + 3 : centre.x, baseline}, component.name, kNameSize,
                  topTaken ? TAnchor::start : TAnchor::middle, item, 0, true);
    }
    if (hasGenerator) {
        const TPoint c = laid.generatorCentre;
        draw.polygon(ellipse(c, kGeneratorSize.width / 2, kGeneratorSize.height / 2), "generator");
        draw.text({c.x, c.y + 4}, "G", 11, TAnchor::middle, "generator", kSymbolColour, true);
        draw.text({c.x, c.y + kGeneratorSize.height / 2 + 9},
                  "net " + fixedText(solution.netPower, 0) + " kW", kNameSize, TAnchor::middle, "generator");
    }

    // The stream table and the components' power and heat: beside the diagram, one above the
    // other; under a diagram more than twice as wide as it is high, side by side, so that the
    // page keeps a shape that a page of the manual shows whole.
    std::vector<TTableRow> streamRows;
    for (const auto& stream : streams)
        streamRows.push_back({{stream.name, fixedText(stream.T, 2), fixedText(stream.p, 2),
                               fixedText(stream.massFlow, 3), fixedText(stream.exTotal, 1)},
                              stream.fluid == TFluid::water ? kWaterColour : kGasColour});
    const std::vector<TTableColumn> streamColumns{
        {"stream", false}, {"T [K]", true}, {"p [kPa]", true}, {"m [kg/s]", true}, {"E [kW]", true}};
    std::vector<TTableRow> componentRows;
    for (const auto& component : components) {
        if (!component.power && !component.heat)
            continue;
        componentRows.push_back({{component.name, component.power ? fixedText(*component.power, 1) : "",
                                  component.heat ? fixedText(*component.heat, 1) : ""},
                                 0});
    }
    const std::vector<TTableColumn> componentColumns{
        {"component", false}, {"W [kW]", true}, {"Q [kW]", true}};
    std::vector<double> widths;
    const TSize streamTable = tableSize(streamColumns, streamRows, widths);
    const TSize componentTable =
        componentRows.empty() ? TSize{0, 0} : tableSize(componentColumns, componentRows, widths);
    constexpr double kGap = 24;
    const bool below = laid.width > 2 * laid.height;
    const TPoint streamsAt =
        below ? TPoint{kMargin, kMargin + laid.height + kGap} : TPoint{kMargin + laid.width + kGap, kMargin};
    const TPoint componentsAt = below ? TPoint{streamsAt.x + streamTable.width + kGap, streamsAt.y}
                                      : TPoint{streamsAt.x, streamsAt.y + streamTable.height + kGap / 2};
    drawTable(draw, streamsAt, streamColumns, streamRows);
    if (!componentRows.empty())
        drawTable(draw, componentsAt, componentColumns, componentRows);
    const double right = std::max(
        {kMargin + laid.width, streamsAt.x + streamTable.width, componentsAt.x + componentTable.width});
    const double bottom = std::max(
        {kMargin + laid.height, streamsAt.y + streamTable.height, componentsAt.y + componentTable.height});
    scene.width = std::ceil(right + kMargin);
    scene.height = std::ceil(bottom + kMargin);
    return scene;
}

} // namespace figures
