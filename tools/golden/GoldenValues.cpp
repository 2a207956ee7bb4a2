#include "tools/golden/GoldenValues.h"

#include "gases/TgasesE.h"
#include "runtime/FloatFaults.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace golden {
namespace {

// Every species function by its name, independent of the binding of the correlations to the
// composition indices: the file records what each named function gives.
struct SpeciesFunction {
    std::string_view name;
    double (*f)(double T);
};

// clang-format off
constexpr auto kSpeciesFunctions = std::to_array<SpeciesFunction>({
    {"Cp_N2atm", Cp_N2atm}, {"H_N2atm", H_N2atm}, {"S_N2atm", S_N2atm},
    {"Cp_O2", Cp_O2},       {"H_O2", H_O2},       {"S_O2", S_O2},
    {"Cp_CO2", Cp_CO2},     {"H_CO2", H_CO2},     {"S_CO2", S_CO2},
    {"Cp_H2O", Cp_H2O},     {"H_H2O", H_H2O},     {"S_H2O", S_H2O},
    {"Cp_CO", Cp_CO},       {"H_CO", H_CO},       {"S_CO", S_CO},
    {"Cp_CH4", Cp_CH4},     {"H_CH4", H_CH4},     {"S_CH4", S_CH4},
    {"Cp_C2H4", Cp_C2H4},   {"H_C2H4", H_C2H4},   {"S_C2H4", S_C2H4},
    {"Cp_C2H6", Cp_C2H6},   {"H_C2H6", H_C2H6},   {"S_C2H6", S_C2H6},
    {"Cp_H2", Cp_H2},       {"H_H2", H_H2},       {"S_H2", S_H2},
    {"Cp_N2", Cp_N2},       {"H_N2", H_N2},       {"S_N2", S_N2},
    {"Cp_H2S", Cp_H2S},     {"H_H2S", H_H2S},     {"S_H2S", S_H2S},
    {"Cp_C3H8", Cp_C3H8},   {"H_C3H8", H_C3H8},   {"S_C3H8", S_C3H8},
    {"Cp_C4H10", Cp_C4H10}, {"H_C4H10", H_C4H10}, {"S_C4H10", S_C4H10},
    {"Cp_NO2", Cp_NO2},     {"H_NO2", H_NO2},     {"S_NO2", S_NO2},
    {"Cp_NO", Cp_NO},       {"H_NO", H_NO},       {"S_NO", S_NO},
    {"Cp_C2H2", Cp_C2H2},   {"H_C2H2", H_C2H2},   {"S_C2H2", S_C2H2},
    {"Cp_SO2", Cp_SO2},     {"H_SO2", H_SO2},     {"S_SO2", S_SO2},
});
// clang-format on
static_assert(kSpeciesFunctions.size() == 3 * kSpeciesCount, "cp, h and s of every species");

// Every mixture operation by its name, with the number of state arguments it takes (0: none,
// 1: T, 2: T and p).
struct MixtureOperation {
    std::string_view name;
    int stateArguments;
    double (*f)(const TComposition& c, double T, double p);
};
constexpr auto kMixtureOperations = std::to_array<MixtureOperation>({
    {"FractionSum", 0, [](const TComposition& c, double, double) { return FractionSum(c); }},
    {"MixMolarMass", 0, [](const TComposition& c, double, double) { return MixMolarMass(c); }},
    {"MixFormationEnthalpy", 0,
     [](const TComposition& c, double, double) { return MixFormationEnthalpy(c); }},
    {"MixSpeciesExergy", 0, [](const TComposition& c, double, double) { return MixSpeciesExergy(c); }},
    {"MixMixingExergy", 0, [](const TComposition& c, double, double) { return MixMixingExergy(c); }},
    {"MixChemicalExergy", 0, [](const TComposition& c, double, double) { return MixChemicalExergy(c); }},
    {"MixCp", 1, [](const TComposition& c, double T, double) { return MixCp(c, T); }},
    {"MixEnthalpy", 1, [](const TComposition& c, double T, double) { return MixEnthalpy(c, T); }},
    {"MixEntropy", 2, [](const TComposition& c, double T, double p) { return MixEntropy(c, T, p); }},
    {"MixFlowExergy", 2, [](const TComposition& c, double T, double p) { return MixFlowExergy(c, T, p); }},
    {"MixTotalExergy", 2, [](const TComposition& c, double T, double p) { return MixTotalExergy(c, T, p); }},
});

constexpr std::string_view kPropertySet = "MixProperties";

struct PropertyField {
    std::string_view name;
    double TPropertySet::*value;
};
constexpr auto kPropertyFields = std::to_array<PropertyField>({
    {"T", &TPropertySet::T},
    {"p", &TPropertySet::p},
    {"cp", &TPropertySet::cp},
    {"cv", &TPropertySet::cv},
    {"k", &TPropertySet::k},
    {"h", &TPropertySet::h},
    {"hf", &TPropertySet::hf},
    {"totalEnthalpy", &TPropertySet::totalEnthalpy},
    {"s", &TPropertySet::s},
    {"flowExergy", &TPropertySet::flowExergy},
    {"chemicalExergy", &TPropertySet::chemicalExergy},
    {"totalExergy", &TPropertySet::totalExergy},
    {"v", &TPropertySet::v},
    {"u", &TPropertySet::u},
});
static_assert(kPropertyFields.size() * sizeof(double) == sizeof(TPropertySet), "every field of the set");

template <class Row, std::size_t n>
const Row* findNamed(const std::array<Row, n>& rows, std::string_view name) {
    const auto row = std::find_if(rows.begin(), rows.end(), [name](const Row& r) { return r.name == name; });
    return row == rows.end() ? nullptr : &*row;
}

template <class Row, std::size_t n> std::vector<std::string_view> namesOf(const std::array<Row, n>& rows) {
    std::vector<std::string_view> names;
    for (const Row& row : rows)
        names.push_back(row.name);
    return names;
}

std::vector<std::string_view> operationsTaking(int stateArguments) {
    std::vector<std::string_view> names;
    for (const MixtureOperation& operation : kMixtureOperations)
        if (operation.stateArguments == stateArguments)
            names.push_back(operation.name);
    return names;
}

// The arguments after the composition that a mixture operation's line shows.
int stateArgumentsOf(const Call& call) {
    if (call.function == kPropertySet)
        return 2;
    const MixtureOperation* operation = findNamed(kMixtureOperations, call.function);
    if (!operation)
        throw std::invalid_argument("no mixture operation is named " + call.function);
    return operation->stateArguments;
}

std::string numberText(double x) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, x); // shortest round trip
    if (error != std::errc())
        throw std::logic_error("a double that has no text");
    return std::string(text, end);
}

double readNumber(std::string_view text) {
    double x = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a number: '" + std::string(text) + "'");
    return x;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(trimmed(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

constexpr std::string_view kErrorPrefix = "FloatError: ";
constexpr std::string_view kCompositionPrefix = "composition ";

Outcome readOutcome(std::string_view text) {
    if (text.starts_with(kErrorPrefix))
        return std::string(text.substr(kErrorPrefix.size()));
    return readNumber(text);
}

// "MixProperties(air, 1000, 250).cp" and the like.
Call readCall(std::string_view text) {
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        throw std::invalid_argument("not a call: '" + std::string(text) + "'");
    Call call;
    call.function = text.substr(0, open);
    const std::vector<std::string_view> arguments = split(text.substr(open + 1, close - open - 1), ',');
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
        if (!rest.starts_with('.') || call.function != kPropertySet)
            throw std::invalid_argument("only a field of " + std::string(kPropertySet) + " follows a call");
        call.field = rest.substr(1);
    }
    if (findNamed(kSpeciesFunctions, call.function)) {
        if (arguments.size() != 1)
            throw std::invalid_argument(call.function + " takes T only");
        call.T = readNumber(arguments[0]);
        return call;
    }
    const int stateArguments = stateArgumentsOf(call);
    if (arguments.size() != std::size_t(1 + stateArguments))
        throw std::invalid_argument(call.function + " takes the composition and " +
                                    std::to_string(stateArguments) + " more arguments");
    call.composition = arguments[0];
    if (stateArguments >= 1)
        call.T = readNumber(arguments[1]);
    if (stateArguments == 2)
        call.p = readNumber(arguments[2]);
    return call;
}

} // namespace

std::vector<std::string_view> speciesFunctionNames() { return namesOf(kSpeciesFunctions); }
std::vector<std::string_view> compositionOperations() { return operationsTaking(0); }
std::vector<std::string_view> temperatureOperations() { return operationsTaking(1); }
std::vector<std::string_view> stateOperations() { return operationsTaking(2); }
std::vector<std::string_view> propertyFields() { return namesOf(kPropertyFields); }

Outcome evaluate(const Call& call, const TComposition& composition) {
    if (const SpeciesFunction* species = findNamed(kSpeciesFunctions, call.function))
        return species->f(call.T); // the species functions raise flags but never throw
    try {
        if (call.function == kPropertySet) {
            const PropertyField* field = findNamed(kPropertyFields, call.field);
            if (!field)
                throw std::invalid_argument("TPropertySet has no field " + call.field);
            return MixProperties(composition, call.T, call.p).*field->value;
        }
        const MixtureOperation* operation = findNamed(kMixtureOperations, call.function);
        if (!operation)
            throw std::invalid_argument("no function is named " + call.function);
        return operation->f(composition, call.T, call.p);
    } catch (const runtime::FloatError& error) {
        return std::string(error.what());
    }
}

bool sameOutcome(const Outcome& a, const Outcome& b) {
    if (a.index() != b.index())
        return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        if (std::isnan(*x) && std::isnan(y))
            return std::signbit(*x) == std::signbit(y);
        return std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(y);
    }
    return std::get<std::string>(a) == std::get<std::string>(b);
}

std::string outcomeText(const Outcome& outcome) {
    if (const double* x = std::get_if<double>(&outcome))
        return numberText(*x);
    return std::string(kErrorPrefix) + std::get<std::string>(outcome);
}

std::string describe(const Outcome& outcome) {
    const double* x = std::get_if<double>(&outcome);
    if (!x)
        return outcomeText(outcome);
    char hex[64];
    std::snprintf(hex, sizeof hex, "%a", *x);
    return numberText(*x) + " (" + hex + ")";
}

std::string callText(const Call& call) {
    if (findNamed(kSpeciesFunctions, call.function))
        return call.function + "(" + numberText(call.T) + ")";
    std::string text = call.function + "(" + call.composition;
    const int stateArguments = stateArgumentsOf(call);
    if (stateArguments >= 1)
        text += ", " + numberText(call.T);
    if (stateArguments == 2)
        text += ", " + numberText(call.p);
    text += ")";
    if (!call.field.empty())
        text += "." + call.field;
    return text;
}

void write(std::ostream& out, const std::vector<std::string>& header, const GoldenFile& file) {
    for (const std::string& line : header)
        out << (line.empty() ? "#" : "# " + line) << '\n';
    for (const auto& [name, fractions] : file.compositions) {
        out << kCompositionPrefix << name << " =";
        for (double x : fractions)
            out << ' ' << numberText(x);
        out << '\n';
    }
    for (const Record& record : file.records)
        out << callText(record.call) << " = " << outcomeText(record.outcome) << '\n';
}

GoldenFile read(std::istream& in) {
    GoldenFile file;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        try {
            if (line.empty() || line.starts_with('#'))
                continue;
            const std::size_t equals = line.find(" = ");
            if (equals == std::string::npos)
                throw std::invalid_argument("no ' = '");
            const std::string_view left = std::string_view(line).substr(0, equals);
            const std::string_view right = std::string_view(line).substr(equals + 3);
            if (left.starts_with(kCompositionPrefix)) {
                const std::vector<std::string_view> fractions = split(right, ' ');
                if (fractions.size() != kSpeciesCount)
                    throw std::invalid_argument("a composition has 17 fractions");
                TComposition c{};
                for (std::size_t i = 0; i < kSpeciesCount; ++i)
                    c[i] = readNumber(fractions[i]);
                file.compositions.emplace_back(left.substr(kCompositionPrefix.size()), c);
                continue;
            }
            Record record{readCall(left), readOutcome(right), number};
            if (!record.call.composition.empty())
                compositionNamed(file, record.call.composition);
            file.records.push_back(std::move(record));
        } catch (const std::exception& error) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + error.what() + ": " + line);
        }
    }
    return file;
}

const TComposition& compositionNamed(const GoldenFile& file, std::string_view name) {
    for (const auto& [declared, fractions] : file.compositions)
        if (declared == name)
            return fractions;
    throw std::out_of_range("no composition is named " + std::string(name));
}

} // namespace golden
