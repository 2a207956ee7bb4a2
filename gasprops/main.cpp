// gasprops: the calculator's properties of ideal-gas mixtures from the command line.

#include "gases/TgasesE.h"
#include "gasprops/Commands.h"
#include "gasprops/Equilibrate.h"
#include "gasprops/Machines.h"
#include "gasprops/Plant.h"
#include "gasprops/Solve.h"
#include "gasprops/Water.h"
#include "io/Inputs.h"
#include "io/Pairs.h"
#include "io/State.h"
#include "mixture/CorrelationsRange.h"
#include "mixture/TgmistE.h"
#include "process/Combustion.h"
#include "process/InverseStates.h"
#include "runtime/NumberText.h"
#include "water/Water.h"

#include <CLI/CLI.hpp>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace gasprops;

// "sum, M [kg/kmol], T [K], ...": the keys and units as every format writes them.
std::string keysAndUnits() {
    std::string text;
    for (const io::TColumn& column : io::outputColumns(true, true)) {
        if (!text.empty())
            text += ", ";
        text += column.key;
        if (!column.unit.empty())
            ((text += " [") += column.unit) += ']';
    }
    return text;
}

// "T [K], p [kPa], region, ...": the keys and units of gasprops water.
std::string waterKeysAndUnits() {
    std::string text;
    for (const io::TWaterColumn& column : io::waterColumns()) {
        if (!text.empty())
            text += ", ";
        text += column.key;
        if (!column.unit.empty())
            ((text += " [") += column.unit) += ']';
    }
    return text;
}

// A constant as the help writes it: as messages write numbers ("298.15", "101.325"), tolerances as
// powers of ten ("1e-6"), a computed bound to the digits that say enough of it.
std::string number(double value) { return runtime::numberText(value); }
std::string powerOfTen(double value) { return "1e" + std::to_string(std::lround(std::log10(value))); }
// To `digits` significant digits, as printf's %g: "0.611213".
std::string significant(double value, int digits) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr};
}
constexpr double kPerMPa = 1000; // the help gives the range of water in MPa

// A paragraph of the help with its numbers, named in it between braces, taken from the constants
// that hold them (before it is broken into lines, which their lengths move).
std::string withConstants(std::string text) {
    const process::TTemperatureRange machines;
    const std::vector<std::pair<std::string_view, std::string>> constants = {
        {"{T0}", number(T0)},
        {"{p0}", number(p0)},
        {"{searchRange}", std::string(io::kDefaultTemperatureRange)},
        {"{searchLimits}",
         number(process::kSearchLimits.low) + " K to " + number(process::kSearchLimits.high)},
        {"{machineRange}", number(machines.low) + " K to " + number(machines.high)},
        {"{streamSum}", powerOfTen(process::kFractionSumTolerance)},
        {"{stateSum}", powerOfTen(io::kSumTolerance)},
        {"{trace}", powerOfTen(io::kTraceFraction)},
        {"{condensation}", number(process::kWaterCondensationEnthalpy)},
        {"{correlations}", number(kCorrelationsLow) + " K to " + number(kCorrelationsHigh)},
        {"{correlationsHigh}", number(kCorrelationsHigh)},
        {"{waterT0}", number(water::kT0)},
        {"{waterP0}", number(water::kP0)},
        {"{waterTMin}", number(water::kRange.TMin)},
        {"{waterT25}", number(water::kRange.T25)},
        {"{waterTMax}", number(water::kRange.TMax)},
        {"{waterPMax}", number(water::kRange.pMax / kPerMPa)},
        {"{waterPMax5}", number(water::kRange.pMax5 / kPerMPa)},
        {"{waterPMin}", significant(water::saturationPressure(water::kRange.TMin), 6)},
        {"{waterTc}", number(water::kCriticalTemperature)},
        {"{waterPc}", number(water::kCriticalPressure)},
    };
    for (const auto& [name, value] : constants)
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    return text;
}

// A paragraph broken into lines of at most 92 characters at its blanks, each line indented by
// two: a topic of the help reads as a sub-section of the manual page.
std::string indented(std::string_view paragraph) {
    constexpr std::size_t kLineWidth = 92;
    std::string text = "  ";
    std::size_t lineStart = 0;
    for (std::size_t start = 0; start < paragraph.size();) {
        const auto end = std::min(paragraph.find(' ', start), paragraph.size());
        if (start > 0) {
            if (text.size() - lineStart + 1 + (end - start) > kLineWidth) {
                lineStart = text.size() + 1;
                text += "\n  ";
            } else {
                text += ' ';
            }
        }
        text += paragraph.substr(start, end - start);
        start = end + 1;
    }
    return text + "\n";
}

// The paragraphs name their numbers between braces (withConstants). `separated`: a blank line
// between the paragraphs, so the manual page keeps them apart.
std::string topic(std::string_view title, std::initializer_list<std::string> paragraphs,
                  bool separated = false) {
    std::string text = std::string(title) + ":\n";
    for (const auto& paragraph : paragraphs) {
        if (separated && &paragraph != paragraphs.begin())
            text += '\n';
        text += indented(withConstants(paragraph));
    }
    return text + "\n";
}

std::string footer() {
    return topic("Mixtures",
                 {"The option --mix takes SPECIES=FRACTION pairs separated by commas, for example "
                  "\"N2atm=0.7901,O2=0.2099\", or \"air\" for exactly that composition, the calculator's "
                  "opening one, or a species alone by its formula (\"CH4\" is CH4=1). The species are the 17 "
                  "formulas as the calculator writes them: " +
                  io::speciesList() +
                  "; N2atm is atmospheric nitrogen. A species not named has fraction 0. The fractions "
                  "are used as typed, never normalised."}) +
           topic("Numbers",
                 {"Fractions, T, p, the ends and the step of a range and the cells of a batch are read as "
                  "the calculator reads its fields, with a point as the decimal separator: optional blanks, "
                  "an optional sign, digits with an optional point and more digits (a lone point reads 0), "
                  "an optional exponent (E or e, an optional sign, digits), optional blanks. No digit "
                  "grouping. T is in K, p in kPa. A range START:STOP:STEP runs from START by STEP up to "
                  "STOP; a table gives, for each pressure, a row per temperature."}) +
           topic(
               "Pairs",
               {"gasprops solve finds the state at which the mixture has two given quantities: the "
                "temperature in the search range (--T-range LO:HI, default {searchRange} K) whose "
                "property equals the target to within 1e-9 of T, and the pressure where it is free. It "
                "writes that state as state does, so state run on the T and p it writes gives the same "
                "texts. The pairs, with one example each:",
                "Enthalpy and pressure, --h H -p P: the sensible enthalpy h [kJ/kmol] at the pressure P "
                "[kPa]. Example: gasprops solve --mix air --h 28376.4 -p 101.325 gives T = 1200.00 K.",
                "Total enthalpy and pressure, --h-total H -p P: the total enthalpy h + hf [kJ/kmol], as "
                "after an energy balance with reaction. Example: gasprops solve --mix "
                "\"CO2=0.1,H2O=0.2,N2atm=0.7\" --h-total -50000 -p 101.325 gives T = 1378.50 K.",
                "Entropy and pressure, --s S -p P: the entropy [kJ/kmolK] at P, the end of an isentropic "
                "step. Example: gasprops solve --mix air --s 0.0020516 -p 1013 gives T = 570.69 K, the end "
                "of compressing air from 298.15 K and 101.3 kPa (where s = 0.0020516) to 1013 kPa.",
                "Internal energy and volume, --u U -v V: the internal energy u = h - p*v [kJ/kmol] at the "
                "molar volume V [m3/kmol], then p = R*T/V. Example: gasprops solve --mix air --u 18399.3 "
                "-v 98.466 gives T = 1200.00 K, p = 101.325 kPa.",
                "Enthalpy and entropy, --h H --s S: T from h, then p from s = s(T, p0) - R*ln(p/p0)*sum. "
                "Example: gasprops solve --mix air --h 28376.4 --s 42.97 gives T = 1200.00 K, p = 101.302 "
                "kPa.",
                "A missing, partial or doubled pair is a usage error (status 2). A target beyond the "
                "property's values at the ends of the range, or a property that does not rise steadily with "
                "T over the range (the mixture cp, or cp - R for u, not positive throughout: a negative "
                "fraction, C2H2 above about 2281 K, H2S above about 2538 K), is an error with status 1 whose "
                "message names the property, the target, the range and the values at its ends."},
               true) +
           topic("Batch files",
                 {"A header row names species, T and p, each once (T and p required); then a record per "
                  "state. Fields may be quoted; a species without a column is 0. Each record is written back "
                  "with the quantities from sum to k appended (its T and p stand in it already) and an error "
                  "column, empty unless the state failed.",
                  "In place of T, a header may name a pair: h, h_total or s with p, u with v, or h with s. "
                  "Each row's state is then found as solve finds it (--T-range sets the search range) and "
                  "written with T and p among the quantities, the pair's own left out; a row with no state "
                  "carries its message in the error column.",
                  "The rows are computed in blocks on --jobs N threads at once (default: the machine's "
                  "cores) and written in their input order: the output, the warnings and errors and the exit "
                  "status are those of --jobs 1, byte for byte, and only a few blocks are held in memory "
                  "at a time, however long the file."}) +
           topic(
               "Combustion",
               {"The command burn burns one kmol of the fuel (--fuel, a mixture) in the oxidant (--oxidant, "
                "default air). From lambda = 1 up the combustion is complete: each of CO, CH4, C2H4, "
                "C2H6, C3H8, C4H10, C2H2, H2 and H2S to CO2, H2O and SO2, every other species passing "
                "through; O2 is consumed. Below lambda = 1 the sulphur still burns to SO2 and the oxygen "
                "missing leaves CO and H2, their split with CO2 and H2O (those the fuel and the oxidant "
                "bring included) set by the water-gas shift CO + H2O = CO2 + H2 in equilibrium at the "
                "products' temperature, solved with the energy balance; no O2 and no other combustible "
                "remain. Below the soot limit, where the oxygen left after the sulphur's SO2 holds fewer "
                "atoms than the carbon, not all the carbon could become CO: an error. Both compositions "
                "must have fractions >= 0 summing to 1 within {streamSum}, the fuel something to burn, "
                "the oxidant O2 and nothing that burns. The amount of oxidant is exactly one of --lambda "
                "(the O2 brought over the stoichiometric O2, above 0), --excess-air, --oxidant-per-fuel "
                "(kmol/kmol, or kg/kg with --by-mass) or --T-products (lambda is then what the energy "
                "balance needs: the temperature is highest at lambda = 1, so one below it is reached on a "
                "lean and on a rich branch; lambda >= 1 unless --rich asks for the one below 1).",
                "The energy balance on total enthalpy h + hf: the fuel at --T-fuel plus the oxidant at "
                "--T-oxidant, less --heat-loss times the LHV, equals the products at their temperature, "
                "all at one pressure. The heating values are at {T0} K from the enthalpies of formation; "
                "the HHV adds {condensation} kJ/kmol per kmol of water formed. The exergies are each "
                "stream's total exergy times its amount; ex_destroyed = ex_fuel + ex_oxidant - "
                "ex_products = ex_F - ex_P, where ex_F is the decrease of chemical exergy and ex_P the "
                "increase of flow exergy, and epsilon = ex_P / ex_F. LHV, HHV and the heat lost are the "
                "fuel's own whatever lambda. Products above {correlationsHigh} K draw a warning: complete "
                "combustion and the shift ignore dissociation, so their temperature is an upper bound.",
                "Per kmol of fuel: lambda, O2_stoich, n_oxidant, n_products [kmol/kmol fuel], products "
                "(the non-zero mole fractions), LHV, HHV [kJ/kmol fuel], LHV_mass, HHV_mass [kJ/kg fuel], "
                "T_products [K], ex_fuel, ex_oxidant, ex_products, ex_destroyed, ex_F, ex_P [kJ/kmol fuel], "
                "epsilon; then state, the products' quantities as state writes them. The table and csv "
                "formats write the keys of the groups as products.SPECIES and state.KEY. A fuel or oxidant "
                "that cannot burn, lambda below the soot limit or a products' temperature the branch asked "
                "for does not reach ends with status 1."}) +
           topic("Equilibrium",
                 {"The command equilibrate finds the composition of least Gibbs energy among the 17 species "
                  "with the atoms of C, H, O, N and S of the mixture (--mix) kept, at the temperature -T "
                  "and the pressure -p (default {p0} kPa), or adiabatic: with --h-total H the temperature "
                  "(sought in --T-range, default {searchRange} K) at which that composition has the total "
                  "enthalpy h + hf = H per kmol of the given mixture. It writes composition, the mole "
                  "fractions above 0, then state, that composition's quantities as state writes them "
                  "(table and csv: composition.SPECIES and state.KEY). Each species' Gibbs function comes "
                  "from the catalogue alone, g = hf + h(T) - T*((hf - ex)/T0 + s(T)), so that g(T0) is "
                  "its chemical exergy ex. N2atm, the nitrogen of air with its argon, stays inert: NO and "
                  "NO2 form from N2 only. No soot forms: the 17 species hold any mixture's carbon as gas. "
                  "Dissociation into atoms and radicals (H, O, OH) is not modelled. The warnings are "
                  "those of state, a species below {trace} drawing none for its heat capacity. Fractions "
                  "that do not sum to 1 within {streamSum}, a temperature outside {searchLimits} K and an "
                  "enthalpy no temperature of the range reaches end with status 1; neither or both of -T "
                  "and --h-total is a usage error."}) +
           topic("Output",
                 {"The table format, the default of state and table, writes every value with the "
                  "calculator's own format. The csv format, the default of batch, and json write the "
                  "shortest text that reads back to the same double or, with --digits window, the "
                  "calculator's text without its leading blanks (a string in json). The option "
                  "--breakdown adds the chemical exergy split into the species sum and the mixing term, "
                  "and the flow exergy split into a thermal part (the flow exergy at p0 = {p0} kPa) and a "
                  "mechanical part.",
                  "The keys and units: " + keysAndUnits() +
                      ". The properties are molar; the enthalpy is measured from {T0} K, the entropy and "
                      "the flow exergy from the dead state {T0} K, {p0} kPa of the same mixture."}) +
           topic(
               "Compressor and turbine",
               {"compress and expand take one kmol of the mixture from T1 and P1 to the pressure P2 with the "
                "isentropic efficiency ETA, in (0, 1]: the isentropic end state has the inlet's entropy, "
                "the actual one the enthalpy h1 + (h2s - h1)/ETA (compressor) or h1 - ETA·(h1 - h2s) "
                "(turbine). They write T_out and T_out_isentropic [K], the work w taken or given, the "
                "exergy balance ex_fuel, ex_product and ex_destroyed [kJ/kmol] and epsilon = "
                "ex_product/ex_fuel, then the inlet and outlet states with the keys of state (json: the "
                "objects inlet and outlet; table and csv: inlet.T, outlet.T, ...). A compressor's fuel is "
                "its work and its product the flow exergy gained; a turbine's fuel the flow exergy spent "
                "and its product its work. Below {T0} K the cold a compressor spends counts as fuel and "
                "the cold a turbine makes as product. Temperatures are sought from {machineRange} K."}) +
           topic(
               "Water and steam",
               {"gasprops water writes one state of water or steam by IAPWS-IF97, per kg, found from "
                "exactly one pair of quantities; gasprops water-table a row per state over ranges of T and "
                "p, as table does. T is in K, p in kPa, h in kJ/kg, s in kJ/kgK; the numbers are read by the "
                "rules above. The pairs, with one example each:",
                "Temperature and pressure, -T T -p P: a single-phase state; on the saturation line itself "
                "the "
                "liquid. Example: gasprops water -T 300 -p 3000 gives v = 0.0010022 m3/kg, h = 115.331 kJ/kg "
                "(region 1, liquid).",
                "Pressure and enthalpy, -p P --h H: single-phase, or saturated below the critical pressure "
                "when h lies between the saturated liquid's and vapour's. Example: gasprops water -p 3000 "
                "--h "
                "3292.46 gives T = 700.00 K (region 2, vapour).",
                "Pressure and entropy, -p P --s S: the end of an isentropic step. Example: gasprops water -p "
                "10 --s 7 gives T = 318.96 K, x = 0.8468 (region 4, two-phase).",
                "Pressure and quality, -p P -x X: a saturated state, 0 <= X <= 1, from {waterPMin} kPa to "
                "the critical {waterPc} kPa. Example: gasprops water -p 101.325 -x 1 gives T = 373.12 K, "
                "h = 2675.531 kJ/kg.",
                "Temperature and quality, -T T -x X: a saturated state from {waterTMin} K to the critical "
                "{waterTc} K. Example: gasprops water -T 373.15 -x 0.5 gives p = 101.418 kPa, h = "
                "1547.336 kJ/kg.",
                "Enthalpy and entropy, --h H --s S: in regions 1 to 4 (p up to {waterPMax} MPa, T up to "
                "{waterT25} K). Example: gasprops water --h 3000 --s 6.5 gives T = 579.97 K, p = 3384.155 "
                "kPa.",
                "The keys and units: " + waterKeysAndUnits() +
                    ". The region is IF97's, 1 to 5, and 4 for a saturated state; the phase liquid, "
                    "vapour, supercritical or two-phase; x the quality of a saturated state. ex_flow is "
                    "the flow exergy (h - h0) - T0*(s - s0) from the dead state, liquid water at "
                    "{waterT0} K and {waterP0} kPa. x outside the dome, and cp, cv and w inside it, have "
                    "no value: - in the table, an empty field in csv, null in json. The table writes "
                    "fixed decimals, csv and json the shortest text that reads back to the same double.",
                "The range is IAPWS-IF97's: {waterTMin} K to {waterT25} K up to {waterPMax} MPa, and "
                "{waterT25} K to {waterTMax} K up to {waterPMax5} MPa. A state outside it, or a pair no "
                "state has, ends with the library's message naming the quantity, its value and the valid "
                "range (status 1; in water-table the row keeps T, p and the message). A missing, partial "
                "or doubled pair is a usage error (status 2)."},
               true) +
           topic("Plants",
                 {"gasprops plant FILE solves the plant a plant file describes (TOML: its streams, its "
                  "components and what counts as its exergy fuel and product; see docs/plant-file.md) as a "
                  "network: every stream's state and flow, every component's power or heat and exergy "
                  "balance, and the plant's exergy table, all at once by Newton's method. FILE - reads the "
                  "plant from standard input. The output, in every format: the streams (fluid, T [K], p "
                  "[kPa], m [kg/s], n [kmol/s], h and s as state writes a gas's, per kmol, and water writes "
                  "water's, per kg, x for water in the dome, the enthalpy rates H, sensible, and H_total, "
                  "formation included, ex_flow, ex_chem and ex_total [kW]); the components (type, power or "
                  "heat [kW], ex_F, ex_P, ex_D [kW], epsilon, y_D = ex_D over the plant's ex_F, y_D_star = "
                  "ex_D over the plant's ex_D); the fuels burnt (LHV [kJ/kmol], heat_input = n LHV [kW]); "
                  "the plant's ex_F, ex_P, ex_D, ex_L [kW], epsilon, net power and heat input [kW], "
                  "first_law_efficiency = net power over heat input, with the residuals of its energy and "
                  "exergy balances; the solver's iterations and final residual; and with an [economics] "
                  "table the exergy costs of the streams, components and products and the plant's. Json "
                  "also gives each "
                  "gas stream's composition and each component's inlets and outlets; markdown writes a "
                  "table per part. --table writes one part alone; csv always writes one, the streams by "
                  "default, its header naming each column's unit (h [kJ/kmol] for the gas streams, h "
                  "[kJ/kg] for water). "
                  "A plant file that cannot be read, or a plant that cannot be solved (a quantity that "
                  "nothing fixes or that is given twice, a physical impossibility, no convergence), ends "
                  "with status 1 and a message that names the stream or component, and the file's line "
                  "where there is one.",
                  "gasprops optimise FILE works the file's [optimise] table (docs/guide/optimise.md): its "
                  "decision variables, each a component's parameter or a stream's given quantity within "
                  "bounds, chosen for the least or most of one reported quantity under constraints on "
                  "others, each evaluation the plant solved from the last. It writes the optimum (the "
                  "objective, the method, the plants solved, why the search stopped), the variables "
                  "(those at a bound marked), the constraints (the active marked), then the plant's whole "
                  "report there. On a terminal, standard error shows a line per improvement."}) +
           topic("Figures",
                 {"gasprops plant FILE --figure KIND --output FILE draws the solved plant in place of its "
                  "report (docs/guide/figures.md): flowsheet, the components as their symbols and the "
                  "streams as arrows with their names (gas red, water blue), the machines' shaft power "
                  "dashed to a generator G, beside a table of the streams' T [K], p [kPa], m [kg/s] and "
                  "total exergy E [kW] and of the components' power W and heat Q [kW]; exergy, the "
                  "Grassmann diagram of the plant's exergy; tq, the temperatures against the heat passed "
                  "in each heat exchanger, or with --component NAME in that exchanger or the whole boiler "
                  "of that section; ts, the water's states on the T-s plane with the saturation dome. The "
                  "extension chooses the format: .svg, .png (2 pixels per point) or .pdf; the same plant "
                  "gives the same bytes. Warnings are printed as for the report; nothing is written on "
                  "standard output."}) +
           topic("Warnings",
                 {"On standard error, never changing a result: fractions that do not sum to 1 to within "
                  "{stateSum}; a temperature outside {correlations} K, the range the correlations were "
                  "made for; a species with a non-zero fraction evaluated at or above the temperature "
                  "where its heat capacity leaves 5 % of the NASA 9-coefficient reference (see "
                  "docs/accuracy.md)."}) +
           topic("Errors",
                 {"The calculator's messages (\"'abc' is not a valid floating point value\", \"Invalid "
                  "floating point operation\", \"Floating point division by zero\", \"Floating point "
                  "overflow\") on standard error. In a table or a batch a failed state keeps its row, with "
                  "the message in the error column, and the other states go on."}) +
           topic("Exit status",
                 {"0 when every state was computed; 1 when a state, a row, the input or a plant failed; 2 "
                  "for a "
                  "command line that cannot be understood (an unknown option, a malformed, unknown or "
                  "repeated species pair, a malformed range)."}) +
           "Examples:\n"
           "  $ gasprops state --mix air -T 1200\n"
           "  $ gasprops table --mix \"N2atm=0.72,O2=0.03,CO2=0.1,H2O=0.15\" -T 300:1800:100 --format csv\n"
           "  $ gasprops solve --mix air --s 0.0020516 -p 1013\n"
           "  $ gasprops batch states.csv --breakdown > results.csv\n"
           "  $ gasprops compress --mix air -T 288.15 --to 1500 --efficiency 0.86\n"
           "  $ gasprops burn --fuel \"CH4=0.9,C2H6=0.05,CO2=0.05\" --excess-air 15 --format json\n"
           "  $ gasprops burn --fuel CH4=1 --T-products 1900 --rich\n"
           "  $ gasprops equilibrate --mix \"CO=0.3,H2O=0.3,N2=0.4\" -T 1100\n"
           "  $ gasprops water -p 10 --s 7\n"
           "  $ gasprops water-table -T 300:800:100 -p 3000 --format csv\n"
           "  $ gasprops plant examples/cgam.toml --format markdown\n"
           "  $ gasprops plant examples/cgam.toml --figure flowsheet --output cgam.svg\n"
           "  $ gasprops optimise examples/cgam-optimum.toml";
}

// The help as the manual page wants it: a usage line per command, and each command's options
// under a heading of its own.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string name) const override {
        if (app->get_parent() != nullptr)
            return CLI::Formatter::make_usage(app, std::move(name));
        return "Usage: gasprops state --mix MIX -T T [-p P] [OPTIONS]\n"
               "  or:  gasprops table --mix MIX -T RANGE [-p RANGE] [OPTIONS]\n"
               "  or:  gasprops solve --mix MIX PAIR [--T-range LO:HI] [OPTIONS]\n"
               "  or:  gasprops batch FILE [--jobs N] [OPTIONS]\n"
               "  or:  gasprops compress --mix MIX -T T1 [-p P1] --to P2 --efficiency ETA [OPTIONS]\n"
               "  or:  gasprops expand --mix MIX -T T1 [-p P1] --to P2 --efficiency ETA [OPTIONS]\n"
               "  or:  gasprops burn --fuel MIX (--lambda L | --excess-air PCT | --oxidant-per-fuel R | "
               "--T-products T [--rich]) [OPTIONS]\n"
               "  or:  gasprops equilibrate --mix MIX (-T T | --h-total H) [-p P] [OPTIONS]\n"
               "  or:  gasprops water PAIR [--format FORMAT]\n"
               "  or:  gasprops water-table -T RANGE [-p RANGE] [--format FORMAT]\n"
               "  or:  gasprops plant FILE [--format FORMAT] [--table TABLE]\n"
               "  or:  gasprops plant FILE --figure KIND --output FILE [--component NAME]\n"
               "  or:  gasprops optimise FILE [--format FORMAT]\n";
    }
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
        if (mode != CLI::AppFormatMode::All)
            return CLI::Formatter::make_subcommands(app, mode);
        std::string text;
        for (const CLI::App* command : app->get_subcommands({}))
            text += "\nCommand " + command->get_name() + ":\n  " + command->get_description() + ".\n" +
                    make_positionals(command) + make_groups(command, CLI::AppFormatMode::Sub);
        return text;
    }
};

struct TStateArguments {
    std::string mix;
    std::string T;
    std::string p = number(p0);
};

// The output options of one command, as typed; read into io::TOutputOptions once parsed.
struct TOutputArguments {
    std::string format;
    std::string digits = "shortest";
    bool breakdown = false;

    io::TOutputOptions options() const {
        return {.format = format == "csv"        ? io::Format::Csv
                          : format == "json"     ? io::Format::Json
                          : format == "markdown" ? io::Format::Markdown
                                                 : io::Format::Table,
                .digits = digits == "window" ? io::Digits::Window : io::Digits::Shortest,
                .breakdown = breakdown};
    }
};

// At most this many threads for a batch: a slip of the keyboard cannot start a million.
constexpr unsigned kMaxJobs = 1024;

// N of --jobs: digits alone, 1 to kMaxJobs.
std::optional<unsigned> jobsCount(std::string_view text) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > kMaxJobs)
        return std::nullopt;
    return count;
}

void addFormatOption(CLI::App& command, TOutputArguments& arguments, std::string defaultFormat) {
    arguments.format = defaultFormat;
    command.add_option("--format", arguments.format, "table, csv or json; default " + defaultFormat)
        ->check(CLI::IsMember({"table", "csv", "json"}))
        ->option_text("FORMAT");
}

// A plant's report is written as markdown too.
void addReportFormatOption(CLI::App& command, TOutputArguments& arguments) {
    arguments.format = "table";
    command.add_option("--format", arguments.format, "table, csv, json or markdown; default table")
        ->check(CLI::IsMember({"table", "csv", "json", "markdown"}))
        ->option_text("FORMAT");
}

void addOutputOptions(CLI::App& command, TOutputArguments& arguments, std::string defaultFormat) {
    addFormatOption(command, arguments, defaultFormat);
    command.add_option("--digits", arguments.digits, "Numbers in csv and json: shortest (default) or window")
        ->check(CLI::IsMember({"shortest", "window"}))
        ->option_text("DIGITS");
    command.add_flag("--breakdown", arguments.breakdown, "Add the parts of the chemical and the flow exergy");
}

void addStateOptions(CLI::App& command, TStateArguments& arguments, std::string_view what) {
    command.add_option("--mix", arguments.mix, "Mole fractions: SPECIES=FRACTION,... or air")
        ->required()
        ->option_text("MIX");
    command.add_option("-T,--temperature", arguments.T, "Temperature [K]" + std::string(what))
        ->required()
        ->option_text(what.empty() ? "T" : "RANGE");
    command
        .add_option("-p,--pressure", arguments.p,
                    "Pressure [kPa]" + std::string(what) + "; default " + number(p0))
        ->option_text(what.empty() ? "P" : "RANGE");
}

// -T and -p as ranges, without a mixture: the states of water-table.
void addStateRanges(CLI::App& command, TStateArguments& arguments) {
    constexpr std::string_view what = ": VALUE or START:STOP:STEP";
    command.add_option("-T,--temperature", arguments.T, "Temperature [K]" + std::string(what))
        ->required()
        ->option_text("RANGE");
    command
        .add_option("-p,--pressure", arguments.p,
                    "Pressure [kPa]" + std::string(what) + "; default " + number(p0))
        ->option_text("RANGE");
}

// An option of a pair: set when given, so that a missing or doubled pair can be named.
void addPairOption(CLI::App& command, const std::string& name, std::optional<std::string>& target,
                   const std::string& description, const std::string& text) {
    command
        .add_option_function<std::string>(
            name, [&target](const std::string& value) { target = value; }, description)
        ->option_text(text);
}

// The pair options of solve.
void addSolveOptions(CLI::App& command, TSolveArguments& arguments) {
    command.add_option("--mix", arguments.mix, "Mole fractions: SPECIES=FRACTION,... or air")
        ->required()
        ->option_text("MIX");
    const auto add = [&](std::string name, std::optional<std::string>& target, std::string description,
                         std::string text) { addPairOption(command, name, target, description, text); };
    add("--h", arguments.h, "Sensible enthalpy h [kJ/kmol], with -p or --s", "H");
    add("--h-total", arguments.hTotal, "Total enthalpy h + hf [kJ/kmol], with -p", "H");
    add("--s", arguments.s, "Entropy [kJ/kmolK], with -p or --h", "S");
    add("--u", arguments.u, "Internal energy [kJ/kmol], with -v", "U");
    add("-p,--pressure", arguments.p, "Pressure [kPa]", "P");
    add("-v,--volume", arguments.v, "Molar volume [m3/kmol]", "V");
    command
        .add_option("--T-range", arguments.temperatureRange,
                    "Temperatures searched [K]; default " + std::string(io::kDefaultTemperatureRange))
        ->option_text("LO:HI");
}

// The pair options of water, as those of solve: each one given is set.
void addWaterOptions(CLI::App& command, TWaterArguments& arguments) {
    const auto add = [&](std::string name, std::optional<std::string>& target, std::string description,
                         std::string text) { addPairOption(command, name, target, description, text); };
    add("-T,--temperature", arguments.T, "Temperature [K], with -p or -x", "T");
    add("-p,--pressure", arguments.p, "Pressure [kPa], with -T, --h, --s or -x", "P");
    add("--h", arguments.h, "Enthalpy [kJ/kg], with -p or --s", "H");
    add("--s", arguments.s, "Entropy [kJ/kgK], with -p or --h", "S");
    add("-x,--quality", arguments.x, "Quality of a saturated state, 0 to 1, with -p or -T", "X");
}

void addBurnOptions(CLI::App& command, TBurnArguments& arguments) {
    command.add_option("--fuel", arguments.fuel, "Fuel's mole fractions: SPECIES=FRACTION,...")
        ->required()
        ->option_text("MIX");
    command.add_option("--oxidant", arguments.oxidant, "Oxidant's mole fractions; default air")
        ->option_text("MIX");
    // Each amount given is kept; gasprops burn accepts exactly one.
    const auto amount = [&](std::string option, std::string description, std::string text) {
        command
            .add_option_function<std::string>(
                option,
                [&arguments, option](const std::string& value) {
                    arguments.amounts.emplace_back(option, value);
                },
                description)
            ->option_text(text);
    };
    amount("--lambda", "O2 the oxidant brings / stoichiometric O2", "L");
    amount("--excess-air", "Excess oxidant [%]: lambda = 1 + PCT/100", "PCT");
    amount("--oxidant-per-fuel", "Oxidant per fuel [kmol/kmol], or [kg/kg] with --by-mass", "R");
    command.add_flag("--by-mass", arguments.byMass, "--oxidant-per-fuel is in kg/kg");
    amount("--T-products", "Products' temperature [K]: lambda is what the energy balance needs", "T");
    command.add_flag("--rich", arguments.rich, "--T-products on the rich branch: lambda below 1");
    command.add_option("--T-fuel", arguments.TFuel, "Fuel's temperature [K]; default " + number(T0))
        ->option_text("T");
    command.add_option("--T-oxidant", arguments.TOxidant, "Oxidant's temperature [K]; default " + number(T0))
        ->option_text("T");
    command.add_option("-p,--pressure", arguments.p, "Pressure of every stream [kPa]; default " + number(p0))
        ->option_text("P");
    command.add_option("--heat-loss", arguments.heatLoss, "Heat lost, as a fraction of the LHV; default 0")
        ->option_text("F");
}

// The options of equilibrate: the mixture, one of -T and --h-total, the pressure and the range.
void addEquilibrateOptions(CLI::App& command, TEquilibrateArguments& arguments) {
    command.add_option("--mix", arguments.mix, "Mole fractions: SPECIES=FRACTION,... or air")
        ->required()
        ->option_text("MIX");
    const auto add = [&](std::string name, std::optional<std::string>& target, std::string description,
                         std::string text) { addPairOption(command, name, target, description, text); };
    add("-T,--temperature", arguments.T, "Temperature [K]", "T");
    add("--h-total", arguments.hTotal, "Total enthalpy h + hf per kmol of the mixture [kJ/kmol]: adiabatic",
        "H");
    command.add_option("-p,--pressure", arguments.p, "Pressure [kPa]; default " + number(p0))
        ->option_text("P");
    command
        .add_option("--T-range", arguments.temperatureRange,
                    "Temperatures searched with --h-total [K]; default " +
                        std::string(io::kDefaultTemperatureRange))
        ->option_text("LO:HI");
}

int run(int argc, char** argv) {
    CLI::App app("gasprops: the calculator's molar properties of ideal-gas mixtures of 17 species "
                 "(enthalpies, entropy, flow, chemical and total exergy, heat capacities) for scripts, "
                 "property tables and batches; and water and steam by IAPWS-IF97.",
                 "gasprops");
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_help_flag();
    app.set_help_all_flag("-h,--help", "Print this help message and exit");
    app.set_version_flag("--version", "gasprops " ZANDRIL_VERSION);
    app.footer(footer());
    app.require_subcommand(1);

    TOutputArguments stateOutput;
    TOutputArguments tableOutput;
    TOutputArguments batchOutput;
    TOutputArguments machineOutput;
    TStateArguments arguments;
    std::string to;
    std::string efficiency;
    std::string file;
    std::string batchTemperatureRange{io::kDefaultTemperatureRange};

    CLI::App* state =
        app.add_subcommand("state", "One state: the 16 quantities the calculator shows, one per line");
    addStateOptions(*state, arguments, "");
    addOutputOptions(*state, stateOutput, "table");

    CLI::App* table =
        app.add_subcommand("table", "A row per state over ranges of T and p (VALUE or START:STOP:STEP)");
    addStateOptions(*table, arguments, ": VALUE or START:STOP:STEP");
    addOutputOptions(*table, tableOutput, "table");

    TOutputArguments solveOutput;
    TSolveArguments solveArguments;
    CLI::App* solve = app.add_subcommand(
        "solve", "The state with a given pair: h and p, h_total and p, s and p, u and v, or h and s");
    addSolveOptions(*solve, solveArguments);
    addOutputOptions(*solve, solveOutput, "table");

    CLI::App* batch =
        app.add_subcommand("batch", "A row per record of a CSV file whose header names species, T and p");
    batch->add_option("FILE", file, "CSV file, - for standard input")->required()->type_name("");
    addOutputOptions(*batch, batchOutput, "csv");

    batch
        ->add_option("--T-range", batchTemperatureRange,
                     "Temperatures searched for a pair's state [K]; default " +
                         std::string(io::kDefaultTemperatureRange))
        ->option_text("LO:HI");
    TBatchJobs batchJobs{.jobs = std::min(defaultJobs(), kMaxJobs)};
    batch
        ->add_option_function<std::string>(
            "--jobs", [&batchJobs](const std::string& text) { batchJobs.jobs = *jobsCount(text); },
            "Threads computing the rows, 1 to " + std::to_string(kMaxJobs) + "; default the machine's cores")
        ->check(CLI::Validator(
            [](std::string& text) {
                return jobsCount(text)
                           ? std::string()
                           : "'" + text + "' is not a whole number from 1 to " + std::to_string(kMaxJobs);
            },
            "N"))
        ->option_text("N");

    CLI::App* compress =
        app.add_subcommand("compress", "One kmol of gas through a compressor: outlet, work and "
                                       "exergy balance");
    CLI::App* expand =
        app.add_subcommand("expand", "One kmol of gas through a turbine: outlet, work and exergy balance");
    for (CLI::App* command : {compress, expand}) {
        addStateOptions(*command, arguments, "");
        command->add_option("--to", to, "Outlet pressure [kPa]")->required()->option_text("P2");
        command->add_option("--efficiency", efficiency, "Isentropic efficiency, in (0, 1]")
            ->required()
            ->option_text("ETA");
        addOutputOptions(*command, machineOutput, "table");
    }

    TOutputArguments burnOutput;
    TBurnArguments burnArguments;
    CLI::App* burn = app.add_subcommand(
        "burn",
        "Combustion of a fuel in an oxidant, complete from lambda = 1, with the water-gas shift below: the "
        "products, the heating values, the products' temperature and the exergy balance, per kmol of fuel");
    addBurnOptions(*burn, burnArguments);
    addOutputOptions(*burn, burnOutput, "table");

    TOutputArguments equilibrateOutput;
    TEquilibrateArguments equilibrateArguments;
    CLI::App* equilibrate = app.add_subcommand(
        "equilibrate", "The chemical equilibrium of a mixture's atoms at T and p, or adiabatic at h + hf "
                       "and p: its composition and its state");
    addEquilibrateOptions(*equilibrate, equilibrateArguments);
    addOutputOptions(*equilibrate, equilibrateOutput, "table");

    TOutputArguments waterOutput;
    TWaterArguments waterArguments;
    CLI::App* waterCommand = app.add_subcommand(
        "water", "One state of water or steam by IAPWS-IF97, per kg, from a pair: T and p, p and h, p and "
                 "s, p and x, T and x, or h and s");
    addWaterOptions(*waterCommand, waterArguments);
    addFormatOption(*waterCommand, waterOutput, "table");

    TOutputArguments waterTableOutput;
    CLI::App* waterTable = app.add_subcommand(
        "water-table", "A row per state of water or steam over ranges of T and p (VALUE or START:STOP:STEP)");
    addStateRanges(*waterTable, arguments);
    addFormatOption(*waterTable, waterTableOutput, "table");

    TOutputArguments plantOutput;
    std::string plantFile;
    CLI::App* plant = app.add_subcommand(
        "plant", "A plant file solved as a network: its streams, its components' power, heat and exergy "
                 "balances, its fuels' heat input, and the plant's first-law efficiency and exergy table");
    plant->add_option("FILE", plantFile, "Plant file (TOML), - for standard input")
        ->required()
        ->type_name("");
    addReportFormatOption(*plant, plantOutput);
    std::string plantTable;
    std::vector<std::string> plantParts;
    for (const auto& [name, part] : io::kPlantParts)
        plantParts.emplace_back(name);
    plant
        ->add_option("--table", plantTable,
                     "streams, components, fuels or plant, or with the plant's economics stream_costs, "
                     "component_costs, product_costs or plant_costs: that part of the report alone; "
                     "default all, in csv streams")
        ->check(CLI::IsMember(plantParts))
        ->option_text("TABLE");
    TFigureRequest figure;
    CLI::Option* figureOption =
        plant
            ->add_option("--figure", figure.kind,
                         "flowsheet, exergy, tq or ts: the plant drawn, into the --output file, in place of "
                         "the report")
            ->option_text("KIND");
    CLI::Option* figureOutput =
        plant->add_option("--output", figure.output, "The figure's file: .svg, .png or .pdf")
            ->option_text("FILE");
    CLI::Option* figureComponent =
        plant
            ->add_option("--component", figure.component,
                         "With --figure tq: the heat exchanger, or a section of the boiler to draw whole; "
                         "default every exchanger, a panel each")
            ->option_text("NAME");
    figureOption->excludes("--format")->excludes("--table");

    TOutputArguments optimiseOutput;
    std::string optimiseFile;
    CLI::App* optimise = app.add_subcommand(
        "optimise", "A plant file's [optimise] worked: its decision variables within their bounds for the "
                    "least (or most) of a reported quantity, under its constraints; the optimum, then the "
                    "plant's report there");
    optimise->add_option("FILE", optimiseFile, "Plant file (TOML) with [optimise], - for standard input")
        ->required()
        ->type_name("");
    addReportFormatOption(*optimise, optimiseOutput);

    for (CLI::App* command : {state, table, solve, batch, burn, equilibrate, compress, expand, waterCommand,
                              waterTable, plant, optimise})
        command->footer(
            "See gasprops --help for the mixtures, the number rules, the outputs, the warnings and "
            "the exit status.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with status 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e);
        Diagnostics(std::cerr).usage(e.what());
        return kExitUsage;
    }

    if (state->parsed())
        return runState(arguments.mix, arguments.T, arguments.p, stateOutput.options(), std::cout, std::cerr);
    if (table->parsed())
        return runTable(arguments.mix, arguments.T, arguments.p, tableOutput.options(), std::cout, std::cerr);
    if (solve->parsed())
        return runSolve(solveArguments, solveOutput.options(), std::cout, std::cerr);
    if (compress->parsed() || expand->parsed())
        return runMachine(compress->parsed() ? Machine::Compressor : Machine::Turbine,
                          {arguments.mix, arguments.T, arguments.p, to, efficiency}, machineOutput.options(),
                          std::cout, std::cerr);
    if (burn->parsed())
        return runBurn(burnArguments, burnOutput.options(), std::cout, std::cerr);
    if (equilibrate->parsed())
        return runEquilibrate(equilibrateArguments, equilibrateOutput.options(), std::cout, std::cerr);
    if (waterCommand->parsed())
        return runWater(waterArguments, waterOutput.options(), std::cout, std::cerr);
    if (waterTable->parsed())
        return runWaterTable(arguments.T, arguments.p, waterTableOutput.options(), std::cout, std::cerr);
    if (plant->parsed() && figureOption->count() == 0 &&
        (figureOutput->count() || figureComponent->count())) {
        Diagnostics(std::cerr).usage("--output and --component are for --figure");
        return kExitUsage;
    }
    if (plant->parsed() && figureOption->count()) {
        // Qt's fonts for PNG and PDF; on a machine without a display too.
        std::unique_ptr<QGuiApplication> gui;
        if (figureNeedsGui(figure.output)) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int guiArgc = 1;
            static char guiName[] = "gasprops";
            static char* guiArgv[] = {guiName, nullptr};
            // Qt's notes on its set-up (no XDG_RUNTIME_DIR, say) are for no user of gasprops.
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtCriticalMsg || type == QtFatalMsg)
                    std::cerr << "gasprops: " << message.toStdString() << '\n';
            });
            gui = std::make_unique<QGuiApplication>(guiArgc, guiArgv);
        }
        return runPlantFigure(plantFile, figure, std::cin, std::cerr);
    }
    if (plant->parsed())
        return runPlant(plantFile, plantOutput.options().format, io::plantPartNamed(plantTable), std::cin,
                        std::cout, std::cerr);
    if (optimise->parsed())
        return runOptimise(optimiseFile, optimiseOutput.options().format, std::cin, std::cout, std::cerr,
                           isatty(fileno(stderr)) ? &std::cerr : nullptr);
    if (file == "-")
        return runBatch(std::cin, batchOutput.options(), std::cout, std::cerr, batchTemperatureRange,
                        batchJobs);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Diagnostics(std::cerr).error("cannot open '" + file + "'", std::strerror(errno));
        return kExitFailed;
    }
    return runBatch(in, batchOutput.options(), std::cout, std::cerr, batchTemperatureRange, batchJobs);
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
