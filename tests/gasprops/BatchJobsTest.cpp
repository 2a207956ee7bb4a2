// gasprops batch on several threads: the rows computed a block at a time, up to `jobs` blocks at
// once, give the output of one job byte for byte (rows, warnings and errors in their order, exit
// status), in every format, for T and p and for every pair, whatever the size of the blocks.

#include "gasprops/Commands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TBatchRun {
    std::string out;
    std::string err;
    int status;
};

TBatchRun runBatch(const std::string& input, const io::TOutputOptions& options, gasprops::TBatchJobs jobs) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = gasprops::runBatch(in, options, out, err, io::kDefaultTemperatureRange, jobs);
    return {out.str(), err.str(), status};
}

// A header and its rows: computed ones, ones that draw warnings (fractions that do not sum to 1, a
// temperature outside the correlations' range, a species above its cp limit) and failed ones (a bad
// number, a floating-point fault, a missing field, a pair with no state), with blank lines, CR LF
// line ends and quoted fields, one of them across a line break.
struct BatchJobsCase {
    const char* name;
    std::string header;
    std::vector<std::string> rows;
};

void PrintTo(const BatchJobsCase& batch, std::ostream* out) { *out << batch.name; }

const BatchJobsCase kCases[] = {
    {"T_and_p",
     "N2atm,O2,CO2,H2O,C2H2,T,p\r\n",
     {"0.7901,0.2099,0,0,0,298.15,101.325\r\n", "abc,0.2099,0,0,0,300,101.325\r\n",
      "1.5802,0.4198,0,0,0,240,101.325\r\n", "\r\n", "0.72,0.03,0.1,0.15,0,1500,101.325\r\n",
      "0.7901,0.2099,0,0,0,0,101.325\r\n", "0,0,0,0,1,2600,101.325\r\n", "0.7901,0.2099,0,0,0,300\r\n",
      "\"0.7901\",\" 0.2099 \",0,0,0,1e400,101.325\r\n", "\"0.79\",\"0.21\",0,0,0,\"4\r\n00\",200\r\n",
      "0.7901,0.2099,0,0,0,300,0\r\n", "\"0.79\",\"0.21\",0,0,0,400,200\r\n"}},
    {"h_and_p",
     "N2atm,O2,h,p\n",
     {"0.7901,0.2099,28376.4,101.325\n", "1.5802,0.4198,28376.4,101.325\n", "0.7901,0.2099,1e9,101.325\n",
      "0.7901,0.2099,-2500,101.325\n", "0.7901,0.2099,x,101.325\n"}},
    {"h_total_and_p",
     "CO2,H2O,N2atm,h_total,p\n",
     {"0.1,0.2,0.7,-50000,101.325\n", "0.1,0.2,0.7,-1e7,101.325\n", "0.2,0.4,1.4,-50000,101.325\n",
      "0.1,0.2,0.7,-50000\n"}},
    {"s_and_p",
     "N2atm,O2,s,p\n",
     {"0.7901,0.2099,0.0020516,1013\n", "0.7901,0.2099,200,101.325\n", "0.7901,0.2099,-10,101.325\n",
      "0.7901,0.2099,5,0\n"}},
    {"u_and_v",
     "N2atm,O2,u,v\n",
     {"0.7901,0.2099,18399.3,98.466\n", "0.7901,0.2099,18399.3,0\n", "1.5802,0.4198,18399.3,98.466\n",
      "0.7901,0.2099,-1e8,98.466\n"}},
    {"h_and_s",
     "N2atm,O2,h,s\n",
     {"0.7901,0.2099,28376.4,42.97\n", "0.7901,0.2099,28376.4,1e300\n", "0,1,-2000,10\n",
      "0.7901,0.2099,,42.97\n"}},
};

class BatchJobs : public testing::TestWithParam<BatchJobsCase> {};

TEST_P(BatchJobs, OutputOfOneJobWhateverTheJobsAndBlocks) {
    // The rows three times over, so that a warning recurs in later blocks and a run of one-record
    // blocks keeps every thread busy.
    std::string input = GetParam().header;
    for (int copy = 0; copy < 3; ++copy)
        for (const std::string& row : GetParam().rows)
            input += row;
    const io::TOutputOptions formats[] = {
        {.format = io::Format::Csv},
        {.format = io::Format::Json, .digits = io::Digits::Window, .breakdown = true},
        {.format = io::Format::Table},
    };
    for (const io::TOutputOptions& options : formats) {
        const TBatchRun one = runBatch(input, options, {.jobs = 1});
        // The fixture draws what the comparison is about.
        ASSERT_EQ(one.status, gasprops::kExitFailed);
        ASSERT_NE(one.err.find("gasprops: warning: "), std::string::npos) << one.err;
        ASSERT_NE(one.err.find("gasprops: line "), std::string::npos) << one.err;
        for (const gasprops::TBatchJobs jobs :
             {gasprops::TBatchJobs{.jobs = 1, .blockBytes = 1},
              gasprops::TBatchJobs{.jobs = 2, .blockBytes = 1},
              gasprops::TBatchJobs{.jobs = 7, .blockBytes = 1},
              gasprops::TBatchJobs{.jobs = 2, .blockBytes = 60},
              gasprops::TBatchJobs{.jobs = 7, .blockBytes = 150}, gasprops::TBatchJobs{.jobs = 7}}) {
            const TBatchRun many = runBatch(input, options, jobs);
            const std::string what = std::to_string(jobs.jobs) + " jobs, blocks of " +
                                     std::to_string(jobs.blockBytes) + " bytes, format " +
                                     std::to_string(static_cast<int>(options.format));
            EXPECT_EQ(many.out, one.out) << what;
            EXPECT_EQ(many.err, one.err) << what;
            EXPECT_EQ(many.status, one.status) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchJobs, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
