// The flowsheets of the example plants: a symbol per component and an arrow per stream, each arrow
// running from the symbol of the component it leaves to the symbol of the one it enters, the gas
// and the water apart by colour, a shaft line per machine, the stream table's values those of the
// solution; and the SVG text of it well formed, a group per component and per stream.

#include "figures/PlantFigures.h"
#include "figures/Svg.h"
#include "io/PlantFile.h"
#include "process/PlantSolver.h"

#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using figures::TPath;
using figures::TPoint;
using figures::TText;

// A bounding box that starts inverted, so the first point added sets all four sides. A box with no
// points holds nothing, so a component without a recorded symbol fails the check instead of
// passing by accident.
struct TBox {
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;

    void add(TPoint p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // `slack` widens the box on every side, in scene units. y grows downwards, so `top` is the
    // smallest y.
    bool holds(TPoint p, double slack) const {
        return p.x >= left - slack && p.x <= right + slack && p.y >= top - slack && p.y <= bottom + slack;
    }
};

// `name` becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores; `file` is looked up in the examples directory.
struct TPlantCase {
    const char* name;
    const char* file;
};

// Reads, solves and draws the plant afresh for every test, each step feeding the next; the tests
// then compare `scene_` with `solution_`.
class Flowsheet : public testing::TestWithParam<TPlantCase> {
protected:
    void SetUp() override {
        plant_ = io::readPlantFile(std::string(ZANDRIL_EXAMPLES_DIR) + "/" + GetParam().file);
        solution_ = process::solvePlant(plant_);
        scene_ = figures::flowsheet(plant_, solution_);
    }

    // The paths tagged with exactly this item, in drawing order. The pointers lead into
    // `scene_.shapes`, so they hold only while the scene is left unchanged.
    std::vector<const TPath*> paths(const std::string& item) const {
        std::vector<const TPath*> found;
        for (const auto& shape : scene_.shapes) {
            if (const auto* path = std::get_if<TPath>(&shape); path && path->item == item)
                found.push_back(path);
        }
        return found;
    }
    std::vector<const TText*> texts(const std::string& item) const {
        std::vector<const TText*> found;
        for (const auto& shape : scene_.shapes) {
            if (const auto* text = std::get_if<TText>(&shape); text && text->item == item)
                found.push_back(text);
        }
        return found;
    }

    process::TPlantDescription plant_;
    process::TPlantSolution solution_;
    figures::TScene scene_;
};

// Boxes the components' symbols first, since the arrows' ends are then tested against those boxes;
// colours are gathered per fluid on the way and compared once every stream has been seen.
TEST_P(Flowsheet, ArrowsRunFromSymbolToSymbol) {
    std::map<std::string, TBox> symbols;
    for (const auto& component : solution_.components) {
        const auto outlines = paths("component:" + component.name);
        ASSERT_FALSE(outlines.empty()) << component.name << " has no symbol";
        // One symbol may be several outlines: its box is the union of them all.
        for (const TPath* path : outlines)
            for (TPoint p : path->points)
                symbols[component.name].add(p);
        // The first text tagged with the component must be its name; `at` throws if there is none,
        // which fails the test.
        EXPECT_EQ(texts("component:" + component.name).at(0)->text, component.name);
    }
    std::map<process::TFluid, std::set<figures::TColour>> colours;
    for (const auto& stream : solution_.streams) {
        SCOPED_TRACE(stream.name);
        std::vector<const TPath*> arrows;
        // A stream's item may tag other paths too; only the one carrying an arrowhead gives the
        // direction, its points running from source to destination.
        for (const TPath* path : paths("stream:" + stream.name))
            if (path->arrow)
                arrows.push_back(path);
        ASSERT_EQ(arrows.size(), 1u);
        const auto& points = arrows[0]->points;
        ASSERT_GE(points.size(), 2u);
        colours[stream.fluid].insert(arrows[0]->stroke->colour);
        // A stream that no component feeds, or none takes in, matches just one of the two
        // conditions, so its free end is not checked.
        for (const auto& component : solution_.components) {
            const auto& in = component.inlets;
            const auto& out = component.outlets;
            if (std::find(in.begin(), in.end(), stream.name) != in.end()) {
                // The test is against the box, not the outline: an end anywhere inside it, or up
                // to 0.5 outside, passes.
                EXPECT_TRUE(symbols[component.name].holds(points.back(), 0.5))
                    << "does not end on " << component.name;
            }
            if (std::find(out.begin(), out.end(), stream.name) != out.end()) {
                EXPECT_TRUE(symbols[component.name].holds(points.front(), 0.5))
                    << "does not start on " << component.name;
            }
        }
        // Its name once on the diagram, once in the table.
        const auto labels = texts("stream:" + stream.name);
        // The table's copy of the name has an empty item, so this finds the diagram's label alone;
        // the table's is counted in StreamTableHoldsTheSolution.
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->text, stream.name);
    }
    for (const auto& [fluid, used] : colours)
        EXPECT_EQ(used.size(), 1u) << "one colour per fluid";
    // With a single fluid, `operator[]` would add an empty set for the other, and its `begin()`
    // could not be dereferenced.
    if (colours.size() == 2) {
        EXPECT_NE(*colours[process::TFluid::gas].begin(), *colours[process::TFluid::water].begin());
    }

    for (const auto& component : solution_.components) {
        const auto shaft = paths("power:" + component.name);
        // Exactly one shaft line where the solution gives the component a power, and none
        // elsewhere.
        ASSERT_EQ(shaft.size(), component.power ? 1u : 0u) << component.name;
        if (!shaft.empty()) {
            EXPECT_EQ(shaft[0]->stroke->dash, figures::TDash::dashed);
        }
    }
    for (const auto& shape : scene_.shapes)
        std::visit(
            [&](const auto& s) {
                // Shapes without points are dropped at compile time, so only paths are held to the
                // page; a text running over the edge is not noticed.
                if constexpr (std::is_same_v<std::decay_t<decltype(s)>, TPath>) {
                    for (TPoint p : s.points)
                        EXPECT_TRUE(p.x >= 0 && p.x <= scene_.width && p.y >= 0 && p.y <= scene_.height)
                            << s.item << " leaves the page";
                }
            },
            shape);
}

// The table's row of each stream: its name, then T, p, m and E as the solution has them, to the
// decimals written.
TEST_P(Flowsheet, StreamTableHoldsTheSolution) {
    for (const auto& stream : solution_.streams) {
        SCOPED_TRACE(stream.name);
        std::vector<const TText*> row;
        for (const auto& shape : scene_.shapes)
            if (const auto* text = std::get_if<TText>(&shape);
                text && text->item.empty() && text->text == stream.name)
                row.push_back(text);
        ASSERT_EQ(row.size(), 1u) << "one row";
        // The cells to its right on its line, nearest first (another table may go on beyond).
        std::vector<std::pair<double, std::string>> cells;
        for (const auto& shape : scene_.shapes) {
            // Cells belong to a row by exactly equal y, so the layout must give a whole row the
            // same baseline value.
            if (const auto* text = std::get_if<TText>(&shape);
                text && text->item.empty() && text->at.y == row[0]->at.y && text->at.x > row[0]->at.x)
                cells.emplace_back(text->at.x, text->text);
        }
        // Pairs sort by x first, which puts the cells in column order whatever order they were
        // drawn in.
        std::sort(cells.begin(), cells.end());
        ASSERT_GE(cells.size(), 4u);
        std::vector<double> values;
        for (std::size_t k = 0; k < 4; ++k)
            values.push_back(std::stod(cells[k].second));
        // Each tolerance is half a unit of the last decimal: 0.005 for two decimals, 0.0005 for
        // three, 0.05 for one. A T of 300.004 written as 300.00 is off by 0.004 and passes.
        EXPECT_NEAR(values[0], stream.T, 0.005);
        EXPECT_NEAR(values[1], stream.p, 0.005);
        EXPECT_NEAR(values[2], stream.massFlow, 0.0005);
        EXPECT_NEAR(values[3], stream.exTotal, 0.05);
    }
}

// The ids as svgText writes them: %XX for what an XML name cannot hold.
std::string decoded(const QString& id) {
    std::string text = id.toStdString();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two characters after it is copied as it stands. Escapes are undone byte by
        // byte: "%20" gives 0x20, a space, and a UTF-8 letter of two bytes comes back from two
        // escapes.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST_P(Flowsheet, SvgHasAGroupPerComponentAndStream) {
    const std::string svg = figures::svgText(scene_);
    QXmlStreamReader xml(QString::fromStdString(svg));
    std::map<std::string, int> groups;                      // by id
    std::map<std::string, std::string> classes;             // by id
    std::map<std::string, std::vector<std::string>> inside; // the elements' names and texts
    std::string group;
    // A syntax error also ends this loop, hence the `hasError` check before anything gathered is
    // relied on.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const std::string name = xml.name().toString().toStdString();
            if (name == "g" && xml.attributes().hasAttribute("id")) {
                group = decoded(xml.attributes().value("id").toString());
                ++groups[group];
                classes[group] = xml.attributes().value("class").toString().toStdString();
            } else if (!group.empty()) {
                // `readElementText` reads on past the element's end tag. Other elements are
                // recorded by name alone, so a title repeating the stream's name does not count as
                // its label.
                inside[group].push_back(name == "text" ? "text:" + xml.readElementText().toStdString()
                                                       : name);
            }
        } else if (xml.isEndElement() && xml.name() == QStringLiteral("g")) {
            // Closing any group ends the current one, so the count relies on the identified groups
            // not being nested.
            group.clear();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (const auto& component : solution_.components) {
        const std::string id = "component:" + component.name;
        // An id that never appeared reads as 0 here, so a missing group fails just as a repeated
        // one does.
        EXPECT_EQ(groups[id], 1) << id;
        EXPECT_EQ(classes[id], "component");
        EXPECT_NE(std::count(inside[id].begin(), inside[id].end(), "path"), 0) << id;
    }
    for (const auto& stream : solution_.streams) {
        const std::string id = "stream:" + stream.name;
        EXPECT_EQ(groups[id], 1) << id;
        EXPECT_EQ(classes[id], "stream");
        // The arrow's shaft and head, and the name.
        EXPECT_GE(std::count(inside[id].begin(), inside[id].end(), "path"), 2) << id;
        EXPECT_EQ(std::count(inside[id].begin(), inside[id].end(), "text:" + stream.name), 1) << id;
    }
}

const TPlantCase kPlants[] = {
    {"cgam", "cgam.toml"},
    {"rankine", "steam-boiler-rankine.toml"},
};

// Names the instances by `name`, as the dots and hyphens of the file names are not allowed in a
// test name.
INSTANTIATE_TEST_SUITE_P(Figures, Flowsheet, testing::ValuesIn(kPlants),
                         [](const auto& info) { return std::string(info.param.name); });

// What a name may hold comes back as it was: XML's own characters escaped, an id one XML name.
TEST(Svg, EscapesTextAndIds) {
    figures::TScene scene{100, 50, "a <scene> & \"more\"", {}};
    scene.shapes.emplace_back(TText{{10, 20},
                                    "T < 300 & p > 1 \"bar\" η",
                                    9,
                                    figures::TAnchor::start,
                                    0,
                                    0,
                                    false,
                                    "stream:flue & <ash>"});
    QXmlStreamReader xml(QString::fromStdString(figures::svgText(scene)));
    std::vector<std::string> texts, ids;
    while (!xml.atEnd()) {
        xml.readNext();
        // Every group is listed, even one without an id, which would add an empty string and fail
        // the comparison below.
        if (xml.isStartElement() && xml.name() == QStringLiteral("g"))
            ids.push_back(decoded(xml.attributes().value("id").toString()));
        if (xml.isStartElement() &&
            (xml.name() == QStringLiteral("text") || xml.name() == QStringLiteral("title")))
            texts.push_back(xml.readElementText().toStdString());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(ids, std::vector<std::string>{"stream:flue & <ash>"});
    // In document order: the scene's title, the group's title, which is the item without its
    // "stream:" prefix, then the text itself.
    EXPECT_EQ(texts, (std::vector<std::string>{"a <scene> & \"more\"", "flue & <ash>",
                                               "T < 300 & p > 1 \"bar\" η"}));
}

} // namespace
