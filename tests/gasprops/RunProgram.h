#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Runs the gasprops executable built beside the tests with `arguments`, `input` on its standard
// input, and captures what it writes and how it ends.
struct TRun {
    std::string out;
    std::string err;
    int status; // the exit status; -N when ended by signal N
};

TRun runGasprops(const std::vector<std::string>& arguments, std::string_view input = {});

// A command line that fails: the message on standard error and the exit status.
struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string err;
    int status;
};

// A batch input that fails as a whole, with its message.
struct BatchInputCase {
    const char* name;
    const char* input;
    const char* err;
};

void PrintTo(const ErrorCase& error, std::ostream* out);
void PrintTo(const BatchInputCase& input, std::ostream* out);

// Expects the run to have ended with `err` on standard error, the exit status `status` and
// nothing on standard output.
void expectFailed(const TRun& result, std::string_view err, int status);

// The line gasprops adds after a usage error.
inline const std::string kRunHelp = "Run with --help for more information.\n";

// The arguments with `more` after them.
std::vector<std::string> with(std::vector<std::string> arguments, std::initializer_list<std::string> more);

// The lines of a text, without their line ends.
std::vector<std::string> lines(const std::string& text);

// The records of a text in the csv format, as gasprops reads them.
std::vector<std::vector<std::string>> csvRecords(const std::string& text);
