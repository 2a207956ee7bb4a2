// Rows as the batch writes them: a column's text is reused from the row before only for the very
// same double, so values that differ in the sign of a zero or in the last bit are written anew.

#include "io/Output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(RowWriter, RepeatedValuesKeepTheirOwnText) {
    std::ostringstream out;
    io::RowWriter writer(out, {.format = io::Format::Csv}, {"x"}, false);
    const double sums[] = {0.0, -0.0, -0.0, 1.5, std::nextafter(1.5, 2.0), 1.5};
    for (double sum : sums) {
        io::TStateValues values{};
        values.summary.sum = sum;
        writer.row({"a"}, values);
    }
    writer.finish();
    std::istringstream rows(out.str());
    std::string line;
    std::getline(rows, line); // the header
    std::vector<std::string> written;
    while (std::getline(rows, line))
        written.push_back(line.substr(2, line.find(',', 2) - 2)); // after "a,"
    EXPECT_EQ(written, (std::vector<std::string>{"0", "-0", "-0", "1.5", "1.5000000000000002", "1.5"}));
}

// Rows written a block at a time, each block by a writer of its own, then joined in order, are the
// rows one writer writes: the json commas between blocks, empty blocks and failed rows included.
TEST(RowWriter, BlocksJoinedAsOneWriterWritesThem) {
    const auto writeRows = [](io::RowWriter& writer, int first, int last) {
        for (int i = first; i < last; ++i) {
            io::TStateValues values{};
            values.props.T = 300 + i;
            writer.setLine(static_cast<std::size_t>(i) + 2);
            if (i % 3 == 1)
                writer.failedRow({std::to_string(i)}, values, "failed");
            else
                writer.row({std::to_string(i)}, values);
        }
    };
    for (const io::Format format : {io::Format::Table, io::Format::Csv, io::Format::Json}) {
        const io::TOutputOptions options{.format = format};
        std::ostringstream whole;
        io::RowWriter one(whole, options, {"x"}, true);
        writeRows(one, 0, 7);
        one.finish();

        std::ostringstream joined;
        io::RowWriter writer(joined, options, {"x"}, true);
        for (const auto& [first, last] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 4}, {4, 7}}) {
            std::ostringstream text;
            io::RowWriter block = writer.blockWriter(text);
            writeRows(block, first, last);
            writer.appendBlock(text.str(), block.rows());
        }
        writer.finish();
        EXPECT_EQ(joined.str(), whole.str()) << static_cast<int>(format);
    }
}

} // namespace
