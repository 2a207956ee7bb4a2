// gasprops: the calculator's properties of ideal-gas mixtures from the command line.

#include "gasprops/Commands.h"
#include "gasprops/Inputs.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>

namespace {

using namespace gasprops;

// "sum, M [kg/kmol], T [K], ...": the keys and units as every format writes them.
std::string keysAndUnits() {
    std::string text;
    for (const TColumn& column : outputColumns(true, true)) {
        if (!text.empty())
            text += ", ";
        text += column.key;
        if (!column.unit.empty())
            ((text += " [") += column.unit) += ']';
    }
    return text;
}

std::string footer() {
    return R"(Mixtures (--mix): SPECIES=FRACTION pairs separated by commas, for example
"N2atm=0.7901,O2=0.2099", or "air" for exactly that composition (the calculator's
opening one). The species are the 17 formulas as the calculator writes them:
)" + speciesList() +
           R"(; N2atm is atmospheric nitrogen.
A species not named has fraction 0. The fractions are used as typed, never normalised.

Numbers (fractions, T, p, the ends and the step of a range, the cells of a batch) are read as
the calculator reads its fields, with a point as the decimal separator: optional blanks, an
optional sign, digits with an optional point and more digits (a lone point reads 0), an
optional exponent (E or e, an optional sign, digits), optional blanks. No digit grouping.
T is in K, p in kPa.

Output: --format table (the default of state and table) writes every value with the
calculator's own format; csv (the default of batch) and json write the shortest text that
reads back to the same double, or with --digits window the calculator's text without its
leading blanks (a string in json). --breakdown adds the chemical exergy split into the
species sum and the mixing term, and the flow exergy split into a thermal part (the flow
exergy at p0 = 101.325 kPa) and a mechanical part. The keys and units:
)" + keysAndUnits() +
           R"(.
The energies are molar, the enthalpy measured from 298.15 K, the entropy and the flow exergy
from the dead state 298.15 K, 101.325 kPa of the same mixture.

Warnings (on standard error, never changing a result): fractions that do not sum to 1 (to
within 1e-6); a temperature outside 250 K to 1773.15 K, the range the correlations were made
for; a species with a non-zero fraction evaluated above the temperature where its heat
capacity leaves 5 % of the NASA 9-coefficient reference (see docs/accuracy.md).

Errors are the calculator's messages ("'abc' is not a valid floating point value", "Invalid
floating point operation", "Floating point division by zero", "Floating point overflow") on
standard error. In a table or a batch a failed state keeps its row, with the message in the
error column, and the others go on.

Exit status: 0 when every state was computed, 1 when a state, a row or the input failed, 2 for
a command line that cannot be understood (an unknown option, a malformed, unknown or repeated
species pair, a malformed range).

Examples:
  gasprops state --mix air -T 1200
  gasprops table --mix "N2atm=0.72,O2=0.03,CO2=0.1,H2O=0.15" -T 300:1800:100 --format csv
  gasprops batch states.csv --breakdown > results.csv)";
}

struct TStateArguments {
    std::string mix;
    std::string T;
    std::string p = "101.325";
};

void addOutputOptions(CLI::App& command, TOutputOptions& options, Format defaultFormat) {
    options.format = defaultFormat;
    const std::map<std::string, Format> formats = {
        {"table", Format::Table}, {"csv", Format::Csv}, {"json", Format::Json}};
    const std::map<std::string, Digits> digits = {{"shortest", Digits::Shortest}, {"window", Digits::Window}};
    command.add_option("--format", options.format, "Output format: table, csv or json")
        ->transform(CLI::CheckedTransformer(formats))
        ->option_text(defaultFormat == Format::Table ? "table|csv|json (default table)"
                                                     : "table|csv|json (default csv)");
    command.add_option("--digits", options.digits, "Numbers in csv and json: shortest or window")
        ->transform(CLI::CheckedTransformer(digits))
        ->option_text("shortest|window (default shortest)");
    command.add_flag("--breakdown", options.breakdown, "Add the parts of the chemical and the flow exergy");
}

void addStateOptions(CLI::App& command, TStateArguments& arguments, std::string_view what) {
    command.add_option("--mix", arguments.mix, "Mole fractions: SPECIES=FRACTION,... or air")
        ->required()
        ->option_text("MIX");
    command.add_option("-T,--temperature", arguments.T, "Temperature [K]" + std::string(what))
        ->required()
        ->option_text(what.empty() ? "T" : "RANGE");
    command
        .add_option("-p,--pressure", arguments.p, "Pressure [kPa]" + std::string(what) + "; default 101.325")
        ->option_text(what.empty() ? "P" : "RANGE");
}

int run(int argc, char** argv) {
    CLI::App app("gasprops: the calculator's molar properties of ideal-gas mixtures of 17 species "
                 "(enthalpies, entropy, flow, chemical and total exergy, heat capacities) for scripts, "
                 "property tables and batches.",
                 "gasprops");
    app.set_help_flag();
    app.set_help_all_flag("-h,--help", "Print this help message and exit");
    app.set_version_flag("--version", "gasprops " ZANDRIL_VERSION);
    app.footer(footer());
    app.require_subcommand(1);

    TOutputOptions stateOptions;
    TOutputOptions tableOptions;
    TOutputOptions batchOptions;
    TStateArguments arguments;
    std::string file;

    CLI::App* state =
        app.add_subcommand("state", "One state: the 16 quantities the calculator shows, one per line");
    addStateOptions(*state, arguments, "");
    addOutputOptions(*state, stateOptions, Format::Table);

    CLI::App* table =
        app.add_subcommand("table", "A row per state over ranges of T and p (VALUE or START:STOP:STEP)");
    addStateOptions(*table, arguments, ": VALUE or START:STOP:STEP");
    addOutputOptions(*table, tableOptions, Format::Table);

    CLI::App* batch =
        app.add_subcommand("batch", "A row per record of a CSV file whose header names species, T and p");
    batch->add_option("FILE", file, "CSV file, - for standard input")->required();
    addOutputOptions(*batch, batchOptions, Format::Csv);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? kExitSuccess : kExitUsage;
    }

    if (state->parsed())
        return runState(arguments.mix, arguments.T, arguments.p, stateOptions, std::cout, std::cerr);
    if (table->parsed())
        return runTable(arguments.mix, arguments.T, arguments.p, tableOptions, std::cout, std::cerr);
    if (file == "-")
        return runBatch(std::cin, batchOptions, std::cout, std::cerr);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Diagnostics(std::cerr).error("cannot open '" + file + "'", std::strerror(errno));
        return kExitFailed;
    }
    return runBatch(in, batchOptions, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        Diagnostics(std::cerr).error("", e.what());
        return kExitFailed;
    }
}
