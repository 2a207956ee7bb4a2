#include "Errors.h"

#include "io/Inputs.h"
#include "io/PlantValues.h"
#include "process/Errors.h"
#include "process/PlantDescription.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"
#include "water/Water.h"

namespace pybinding {

namespace {

// Set once at import by gasprops/__init__.py; held for the life of the interpreter.
struct TErrorClasses {
    py::handle error;
    py::handle floatError;
    py::handle convertError;
    py::handle noSolution;
    py::handle argument;
    py::handle range;
    py::handle plant;
    py::handle plantType;
};
TErrorClasses classes;

py::handle kept(const py::object& cls) { return cls.inc_ref(); }

// A PlantError with the site of its fault as attributes: stream, component, key, line (None
// where the fault does not concern one).
void raisePlantError(const process::PlantError& e) {
    using Kind = process::TPlantSite::Kind;
    const auto& site = e.site();
    const auto orNone = [](bool given, const auto& value) { return given ? py::cast(value) : py::none(); };
    const py::handle cls = dynamic_cast<const io::PlantTypeError*>(&e) ? classes.plantType : classes.plant;
    const py::object error =
        cls(e.what(), py::none(), py::arg("stream") = orNone(site.kind == Kind::stream, site.name),
            py::arg("component") = orNone(site.kind == Kind::component, site.name),
            py::arg("key") = orNone(!site.key.empty(), site.key),
            py::arg("line") = orNone(site.line > 0, site.line));
    PyErr_SetObject(cls.ptr(), error.ptr());
}

} // namespace

py::handle errorClass(const std::exception& error) {
    if (dynamic_cast<const runtime::FloatError*>(&error))
        return classes.floatError;
    if (dynamic_cast<const runtime::ConvertError*>(&error))
        return classes.convertError;
    if (dynamic_cast<const process::NoSolutionError*>(&error))
        return classes.noSolution;
    if (dynamic_cast<const water::RangeError*>(&error))
        return classes.range;
    if (dynamic_cast<const io::PlantTypeError*>(&error))
        return classes.plantType;
    if (dynamic_cast<const process::PlantError*>(&error))
        return classes.plant;
    if (dynamic_cast<const io::UsageError*>(&error) || dynamic_cast<const std::invalid_argument*>(&error))
        return classes.argument;
    return classes.error;
}

void bindErrors(py::module_& m) {
    m.def(
        "_set_error_classes",
        [](py::object error, py::object floatError, py::object convertError, py::object noSolution,
           py::object argument, py::object range, py::object plant, py::object plantType) {
            classes = {kept(error),    kept(floatError), kept(convertError), kept(noSolution),
                       kept(argument), kept(range),      kept(plant),        kept(plantType)};
        },
        "Registers the Python classes the core's errors are raised as (called once by gasprops).");

    // Only the core's own errors: pybind11's (a failed cast, a stopped iteration) keep their meaning.
    py::register_exception_translator([](std::exception_ptr caught) {
        if (!caught || !classes.error)
            return;
        try {
            std::rethrow_exception(caught);
        } catch (const runtime::FloatError& e) {
            PyErr_SetString(classes.floatError.ptr(), e.what());
        } catch (const runtime::ConvertError& e) {
            PyErr_SetString(classes.convertError.ptr(), e.what());
        } catch (const process::NoSolutionError& e) {
            PyErr_SetString(classes.noSolution.ptr(), e.what());
        } catch (const water::RangeError& e) {
            PyErr_SetString(classes.range.ptr(), e.what());
        } catch (const process::PlantError& e) {
            raisePlantError(e);
        } catch (const process::ArgumentError& e) {
            PyErr_SetString(classes.argument.ptr(), e.what());
        } catch (const io::UsageError& e) {
            PyErr_SetString(classes.argument.ptr(), e.what());
        } catch (const ArgumentError& e) {
            PyErr_SetString(classes.argument.ptr(), e.what());
        }
    });
}

py::list failureList(const std::vector<TFailure>& failures) {
    py::list failed;
    for (const TFailure& failure : failures) {
        try {
            std::rethrow_exception(failure.error);
        } catch (const std::exception& e) {
            failed.append(py::make_tuple(failure.index, errorClass(e), std::string(e.what())));
        }
    }
    return failed;
}

} // namespace pybinding
