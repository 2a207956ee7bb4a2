#include "States.h"

#include "Composition.h"
#include "Errors.h"

#include "gasprops/Output.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pybinding {

namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A state that failed: its place in the flat input, and the error as it was thrown.
struct TFailure {
    std::size_t index;
    std::exception_ptr error;
};

py::list keysAndUnits(bool breakdown) {
    py::list keys;
    for (const auto& column : gasprops::outputColumns(true, breakdown))
        keys.append(py::make_tuple(std::string(column.key), std::string(column.unit)));
    return keys;
}

// The states of one composition at T[i], p[i], a row of `values` per quantity in the order of
// `gasprops state`. With `stopAtFailure` the first failing state ends the loop; otherwise every
// failed state gets NaN in each quantity but T and p, as the command line keeps those in its row.
py::tuple states(const py::handle& mix, const Array& T, const Array& p, bool breakdown, bool stopAtFailure) {
    const TMix m = toMix(mix);
    if (T.ndim() != 1 || p.ndim() != 1 || T.size() != p.size())
        throw ArgumentError("T and p are flat arrays of one length");
    const auto count = static_cast<std::size_t>(T.size());
    const auto columns = gasprops::outputColumns(true, breakdown);
    Array values({columns.size(), count});

    const double* temperature = T.data();
    const double* pressure = p.data();
    double* out = values.mutable_data();
    std::vector<TFailure> failures;
    std::vector<std::string> warnings;
    {
        py::gil_scoped_release unlocked;
        std::set<std::string> warned;
        for (std::size_t i = 0; i < count; ++i) {
            try {
                const gasprops::TStateValues state =
                    gasprops::evaluate(m.c, m.summary, temperature[i], pressure[i], breakdown);
                for (std::size_t k = 0; k < columns.size(); ++k)
                    out[k * count + i] = columns[k].of(state);
                for (auto& warning : gasprops::stateWarnings(m.c, m.summary.sum, temperature[i]))
                    if (warned.insert(warning).second)
                        warnings.push_back(std::move(warning));
            } catch (const std::runtime_error&) {
                failures.push_back({i, std::current_exception()});
                if (stopAtFailure)
                    break;
                gasprops::TStateValues known{};
                known.props.T = temperature[i];
                known.props.p = pressure[i];
                for (std::size_t k = 0; k < columns.size(); ++k)
                    out[k * count + i] = columns[k].isState() ? columns[k].of(known)
                                                              : std::numeric_limits<double>::quiet_NaN();
            }
        }
    }

    py::list failed;
    for (const auto& failure : failures) {
        try {
            std::rethrow_exception(failure.error);
        } catch (const std::exception& e) {
            failed.append(py::make_tuple(failure.index, errorClass(e), std::string(e.what())));
        }
    }
    return py::make_tuple(values, failed, warnings);
}

} // namespace

void bindStates(py::module_& m) {
    m.def("state_keys", &keysAndUnits, py::arg("breakdown") = false,
          "The (key, unit) of each quantity of a state, in the order of gasprops state.");
    m.def("_states", &states, py::arg("mix"), py::arg("T"), py::arg("p"), py::arg("breakdown"),
          py::arg("stop_at_failure"),
          "The quantities of one composition at flat arrays T, p: (values[quantity, state], "
          "[(index, error class, message) per failed state], [distinct warnings]).");
}

} // namespace pybinding
