#include "Composition.h"

#include "Errors.h"

#include "io/Inputs.h"
#include "io/Text.h"
#include "runtime/NumberText.h"

#include <string>

namespace pybinding {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A fraction given as a number, or as a text read by the calculator's number rules.
double fractionOf(const py::handle& value, std::string_view species) {
    if (py::isinstance<py::str>(value))
        return runtime::parseNumber(value.cast<std::string>(), io::kSeparator);
    // A bool is an int to Python, but True for a fraction is a slip, not a 1.
    if (py::isinstance<py::bool_>(value) || !PyNumber_Check(value.ptr()) || PyComplex_Check(value.ptr()))
        throw ArgumentError("the fraction of " + std::string(species) +
                            " is not a number: " + py::repr(value).cast<std::string>());
    return value.cast<double>();
}

TComposition fromMapping(const py::dict& fractions, std::string_view argument) {
    TComposition c{};
    for (const auto& [key, value] : fractions) {
        if (!py::isinstance<py::str>(key))
            throw ArgumentError("a species name is a str, not " + py::repr(key).cast<std::string>());
        const auto name = key.cast<std::string>();
        const auto index = io::speciesIndex(name);
        if (!index)
            throw ArgumentError("unknown species " + quoted(name) + " in " + std::string(argument) +
                                " (the species are " + io::speciesList() + ")");
        c[*index] = fractionOf(value, name);
    }
    return c;
}

TComposition fromSequence(const py::sequence& fractions) {
    if (fractions.size() != kSpeciesCount)
        throw ArgumentError("a sequence of fractions holds the " + std::to_string(kSpeciesCount) +
                            " species in the window's order, not " + std::to_string(fractions.size()));
    TComposition c{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        c[kWindowOrder[i]] = fractionOf(fractions[i], kCatalogue[kWindowOrder[i]].name);
    return c;
}

// A text as gasprops --mix reads it (a bare species name, "CH4", is that species alone).
TComposition fromText(const std::string& text, std::string_view argument) {
    return io::parseMix(text, argument);
}

py::dict fractionsOf(const TMix& mix) {
    py::dict fractions;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        fractions[py::str(std::string(kCatalogue[i].name))] = mix.c[i];
    return fractions;
}

} // namespace

TMix summarised(const TComposition& c) { return {c, io::summarise(c)}; }

TMix toMix(const py::handle& mix, std::string_view argument) {
    if (py::isinstance<TMix>(mix))
        return mix.cast<TMix>();
    if (py::isinstance<py::str>(mix))
        return summarised(fromText(mix.cast<std::string>(), argument));
    if (py::isinstance(mix, py::module_::import("collections.abc").attr("Mapping")))
        return summarised(fromMapping(py::dict(py::reinterpret_borrow<py::object>(mix)), argument));
    if (py::isinstance<py::sequence>(mix) && !py::isinstance<py::bytes>(mix))
        return summarised(fromSequence(mix.cast<py::sequence>()));
    // A NumPy array is a sequence only to the buffer protocol: take it as a list.
    if (py::hasattr(mix, "tolist") && py::hasattr(mix, "ndim") && mix.attr("ndim").cast<int>() == 1)
        return summarised(fromSequence(mix.attr("tolist")().cast<py::sequence>()));
    throw ArgumentError(std::string(argument) +
                        " is \"air\", a species, a text SPECIES=FRACTION,..., a dict of species and "
                        "fractions or a sequence of 17 fractions, not " +
                        py::repr(mix).cast<std::string>());
}

void bindComposition(py::module_& m) {
    py::class_<TMix>(m, "Composition", R"(A mixture of the 17 species, read once and reused.

Composition(mix) takes "air", a species alone ("CH4"), the text of gasprops --mix
("CH4=0.1,O2=0.2,N2atm=0.7"), a dict {"CH4": 0.1, ...} or a sequence of the 17 fractions in the
window's order. Fractions are used as given, never normalised; a species not named is 0. A
Composition pickles as its fractions, so it travels to the worker processes of a cluster.

>>> gasprops.Composition("CH4").M
16.04303)")
        .def(py::init([](const py::handle& mix) { return toMix(mix); }), py::arg("mix"))
        .def_property_readonly("fractions", &fractionsOf,
                               "The 17 mole fractions by species, in the composition order.")
        .def_property_readonly(
            "sum", [](const TMix& mix) { return mix.summary.sum; }, "The sum of the fractions.")
        .def_property_readonly(
            "M", [](const TMix& mix) { return mix.summary.molarMass; }, "The molar mass [kg/kmol].")
        // A Composition travels to the worker processes of a cluster as its fractions, in the
        // composition order; the sum and molar mass are computed again from them, to the same bits.
        .def(py::pickle(
            [](const TMix& mix) {
                py::tuple fractions(kSpeciesCount);
                for (std::size_t i = 0; i < kSpeciesCount; ++i)
                    fractions[i] = mix.c[i];
                return fractions;
            },
            [](const py::tuple& fractions) {
                if (fractions.size() != kSpeciesCount)
                    throw ArgumentError("a pickled Composition holds " + std::to_string(kSpeciesCount) +
                                        " fractions, not " + std::to_string(fractions.size()));
                TComposition c{};
                for (std::size_t i = 0; i < kSpeciesCount; ++i)
                    c[i] = fractions[i].cast<double>();
                return summarised(c);
            }))
        .def("__repr__", [](const TMix& mix) {
            std::string text;
            for (std::size_t i = 0; i < kSpeciesCount; ++i)
                if (mix.c[i] != 0)
                    text += (text.empty() ? "" : ", ") + quoted(kCatalogue[i].name) + ": " +
                            io::shortestText(mix.c[i]);
            return "Composition({" + text + "})";
        });

    py::list speciesNames;
    for (const auto& species : kCatalogue)
        speciesNames.append(std::string(species.name));
    m.attr("SPECIES") = py::tuple(speciesNames);
    py::list windowNames;
    for (const auto index : kWindowOrder)
        windowNames.append(std::string(kCatalogue[index].name));
    m.attr("WINDOW_ORDER") = py::tuple(windowNames);
}

} // namespace pybinding
