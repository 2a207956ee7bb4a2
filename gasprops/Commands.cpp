#include "gasprops/Commands.h"

#include "io/Blocks.h"
#include "io/Inputs.h"
#include "io/Text.h"
#include "process/Errors.h"
#include "runtime/NumberText.h"

#include <algorithm>
#include <sstream>
#include <thread>

namespace gasprops {

namespace {

constexpr std::string_view kProgram = "gasprops: ";

void warnAbout(Diagnostics& diagnostics, const TComposition& c, double sum, double T) {
    for (const auto& warning : io::stateWarnings(c, sum, T))
        diagnostics.warn(warning);
}

} // namespace

void Diagnostics::warn(const std::string& text) {
    if (shown_.insert(text).second)
        err_ << kProgram << "warning: " << text << '\n';
}

void Diagnostics::error(std::string_view context, std::string_view message) {
    err_ << kProgram;
    if (!context.empty())
        err_ << context << ": ";
    err_ << message << '\n';
}

void Diagnostics::usage(std::string_view message) {
    err_ << kProgram << message << "\nRun with --help for more information.\n";
}

int runState(std::string_view mix, std::string_view T, std::string_view p, const io::TOutputOptions& options,
             std::ostream& out, std::ostream& err) {
    Diagnostics diagnostics(err);
    return reportingErrors(diagnostics, [&] {
        // The window's order: the fractions, their sum and the molar mass, then T and p.
        const TComposition c = io::parseMix(mix);
        const io::TMixSummary summary = io::summarise(c);
        const double temperature = runtime::parseNumber(T, io::kSeparator);
        const double pressure = runtime::parseNumber(p, io::kSeparator);
        const io::TStateValues values = io::evaluate(c, summary, temperature, pressure, options.breakdown);
        warnAbout(diagnostics, c, summary.sum, temperature);
        io::writeState(out, values, options);
        return kExitSuccess;
    });
}

int runTable(std::string_view mix, std::string_view T, std::string_view p, const io::TOutputOptions& options,
             std::ostream& out, std::ostream& err) {
    Diagnostics diagnostics(err);
    TComposition c;
    std::vector<double> temperatures;
    std::vector<double> pressures;
    io::TMixSummary summary;
    const int read = reportingErrors(diagnostics, [&] {
        c = io::parseMix(mix);
        temperatures = io::parseRange(T, "-T");
        pressures = io::parseRange(p, "-p");
        if (temperatures.size() > io::kMaxRangeValues / pressures.size())
            throw io::UsageError("-T and -p give more than " + std::to_string(io::kMaxRangeValues) +
                                 " states");
        summary = io::summarise(c);
        return kExitSuccess;
    });
    if (read != kExitSuccess)
        return read;

    io::RowWriter writer(out, options, {}, true);
    int status = kExitSuccess;
    for (const double pressure : pressures) {
        for (const double temperature : temperatures) {
            try {
                writer.row({}, io::evaluate(c, summary, temperature, pressure, options.breakdown));
                warnAbout(diagnostics, c, summary.sum, temperature);
            } catch (const std::runtime_error& e) {
                io::TStateValues known{};
                known.props.T = temperature;
                known.props.p = pressure;
                writer.failedRow({}, known, e.what());
                diagnostics.error("T = " + io::shortestText(temperature) +
                                      " K, p = " + io::shortestText(pressure) + " kPa",
                                  e.what());
                status = kExitFailed;
            }
        }
    }
    writer.finish();
    return status;
}

unsigned defaultJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

namespace {

// A warning or an error a batch row drew, kept until the rows before it are written.
struct TRowNotice {
    std::size_t line; // of an error's row; 0 for a warning
    std::string text;
};

// A block of batch rows: its records as read, then the rows as written and what they drew in their
// order. Its buffers are used again by the blocks after it.
struct TBatchBlock {
    io::CsvBlocks::TBlock input;
    std::string text;
    std::size_t rows = 0;
    std::vector<TRowNotice> notices;
    bool failed = false;
};

// What the rows of a batch share, unchanged while they are computed.
struct TBatch {
    const std::vector<std::string>& header;
    const io::TBatchLayout& layout;
    process::TTemperatureRange range;
    bool breakdown;
    const io::RowWriter& writer; // of the whole output, whose rows the blocks' writers write
};

// The rows of one block, computed on any thread: each record written back with its quantities, or
// with its message when it fails; the rows after a failed one go on.
void computeBlock(const TBatch& batch, TBatchBlock& block) {
    const io::TBatchLayout& layout = batch.layout;
    block.text.clear();
    block.notices.clear();
    block.failed = false;
    // The streams take the block's strings and give them back, their buffers with them.
    std::ostringstream text(std::move(block.text));
    io::RowWriter writer = batch.writer.blockWriter(text);
    std::istringstream in(std::move(block.input.text));
    io::CsvReader reader(in, block.input.linesBefore);
    std::set<std::string> warned; // the first of each in the block: Diagnostics shows it once in all
    const auto fail = [&](const std::vector<std::string>& fields, std::string_view message) {
        if (layout.pair)
            writer.failedRow(fields, message);
        else
            writer.failedRow(fields, io::TStateValues{}, message);
        block.notices.push_back({reader.line(), std::string(message)});
        block.failed = true;
    };
    std::vector<std::string> fields;
    while (reader.next(fields)) {
        writer.setLine(reader.line());
        try {
            if (fields.size() != batch.header.size())
                throw io::InputError("the row has " + std::to_string(fields.size()) + " fields, the header " +
                                     std::to_string(batch.header.size()));
            // The window's order: the fractions (here left to right), their sum and the molar
            // mass, then T and p.
            TComposition c{};
            for (std::size_t i = 0; i < layout.speciesColumn.size(); ++i)
                c[layout.speciesIndex[i]] =
                    runtime::parseNumber(fields[layout.speciesColumn[i]], io::kSeparator);
            const io::TMixSummary summary = io::summarise(c);
            double temperature, pressure;
            if (layout.pair) {
                const double first = runtime::parseNumber(fields[layout.firstColumn], io::kSeparator);
                const double second = runtime::parseNumber(fields[layout.secondColumn], io::kSeparator);
                const auto state = io::solvePair(c, layout.pair->pair, first, second, batch.range);
                temperature = state.T;
                pressure = state.p;
            } else {
                temperature = runtime::parseNumber(fields[layout.tColumn], io::kSeparator);
                pressure = runtime::parseNumber(fields[layout.pColumn], io::kSeparator);
            }
            writer.row(fields, io::evaluate(c, summary, temperature, pressure, batch.breakdown));
            for (auto& warning : io::stateWarnings(c, summary.sum, temperature))
                if (warned.insert(warning).second)
                    block.notices.push_back({0, std::move(warning)});
        } catch (const std::runtime_error& e) {
            fail(fields, e.what());
        } catch (const process::ArgumentError& e) {
            fail(fields, e.what());
        }
    }
    block.input.text = std::move(in).str();
    block.text = std::move(text).str();
    block.rows = writer.rows();
}

} // namespace

int runBatch(std::istream& in, const io::TOutputOptions& options, std::ostream& out, std::ostream& err,
             std::string_view temperatureRange, TBatchJobs jobs) {
    Diagnostics diagnostics(err);
    process::TTemperatureRange range;
    const int read = reportingErrors(diagnostics, [&] {
        range = io::parseTemperatureRange(temperatureRange);
        return kExitSuccess;
    });
    if (read != kExitSuccess)
        return read;
    io::CsvReader reader(in);
    std::vector<std::string> header;
    io::TBatchLayout layout;
    try {
        if (!reader.next(header))
            throw io::InputError("no header row: the input is empty");
        layout = io::parseBatchHeader(header);
    } catch (const io::InputError& e) {
        diagnostics.error("line 1", e.what());
        return kExitFailed;
    }

    // With a pair, T and p are written among the quantities, the pair's own left out.
    std::vector<std::string_view> pairKeys;
    if (layout.pair)
        pairKeys = {layout.pair->first, layout.pair->second};
    io::RowWriter writer(out, options, header, layout.pair.has_value(), pairKeys);
    const TBatch batch{header, layout, range, options.breakdown, writer};
    // Blocks of rows computed apart, written in their order with what they drew: the output of one
    // job, whatever the number of jobs.
    io::CsvBlocks blocks(in, jobs.blockBytes, reader.linesRead());
    int status = kExitSuccess;
    io::computeInOrder<TBatchBlock>(
        jobs.jobs, [&](TBatchBlock& block) { return blocks.next(block.input); },
        [&](TBatchBlock& block) { computeBlock(batch, block); },
        [&](const TBatchBlock& block) {
            writer.appendBlock(block.text, block.rows);
            for (const TRowNotice& notice : block.notices) {
                if (notice.line == 0)
                    diagnostics.warn(notice.text);
                else
                    diagnostics.error("line " + std::to_string(notice.line), notice.text);
            }
            if (block.failed)
                status = kExitFailed;
        });
    writer.finish();
    return status;
}

} // namespace gasprops
