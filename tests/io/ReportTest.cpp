// A report's tables as the formats write them: in csv a column per unit, named with it, whatever the
// rows hold.

#include "io/Report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace {

using io::TEntry;

TEntry number(std::string unit, double value) { return {.unit = std::move(unit), .value = value}; }
TEntry text(std::string value) { return {.value = std::move(value)}; }

// A table of two fluids: h in two units, a flow in one, a heat that no row has.
io::TReport fluids(bool withWater) {
    io::TReportPart part{.key = "streams", .title = "Streams", .isTable = true};
    part.table.columns = {{"stream"}, {"h", {"kJ/kmol", "kJ/kg"}}, {"m", {"kg/s"}}, {"heat", {"kW"}}, {"x"}};
    part.table.rows.push_back({text("air"), number("kJ/kmol", 9345.5), number("kg/s", 2), {}, {}});
    if (withWater)
        part.table.rows.push_back(
            {text("steam"), number("kJ/kg", 2798.25), number("kg/s", 1.5), {}, number("", 1)});
    return {.parts = {part}};
}

std::string written(const io::TReport& report, io::Format format) {
    std::ostringstream out;
    io::writeReport(out, report, format);
    return out.str();
}

TEST(ReportCsv, EachColumnHoldsOneUnitWhateverTheRows) {
    EXPECT_EQ(written(fluids(true), io::Format::Csv), "stream,h [kJ/kmol],h [kJ/kg],m [kg/s],heat [kW],x\n"
                                                      "air,9345.5,,2,,\n"
                                                      "steam,,2798.25,1.5,,1\n");
    EXPECT_EQ(written(fluids(false), io::Format::Csv), "stream,h [kJ/kmol],h [kJ/kg],m [kg/s],heat [kW],x\n"
                                                       "air,9345.5,,2,,\n");
}

// The table format keeps a column of several units as one, each value with its unit, and heads
// a column with the unit its values share, or that it declares where none has a value.
TEST(ReportTable, AColumnOfSeveralUnitsWritesEachValuesOwn) {
    const std::string table = written(fluids(true), io::Format::Table);
    EXPECT_NE(table.find("9345.5000 kJ/kmol"), std::string::npos) << table;
    EXPECT_NE(table.find("2798.2500 kJ/kg"), std::string::npos) << table;
    const std::string gasOnly = written(fluids(false), io::Format::Table);
    EXPECT_EQ(gasOnly.find("9345.5000 kJ/kmol"), std::string::npos) << gasOnly;
    EXPECT_NE(gasOnly.find("kJ/kmol"), std::string::npos) << gasOnly;
    EXPECT_NE(gasOnly.find("kW"), std::string::npos) << gasOnly;
}

} // namespace
