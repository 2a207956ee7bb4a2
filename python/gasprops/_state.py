"""gasprops.state: the quantities of `gasprops state` over arrays of T and p."""

from __future__ import annotations

import warnings
from typing import TYPE_CHECKING, Any, Literal, Mapping, Sequence, Union

import numpy as np
import numpy.typing as npt

from . import _core, _lazy
from ._errors import ArgumentError, PropertyWarning

if TYPE_CHECKING:
    import dask.array

#: A composition: "air", the text of gasprops --mix, {"CH4": 0.1, ...}, 17 fractions in the
#: window's order, or a Composition.
Mix = Union[str, Mapping[str, float], Sequence[float], npt.NDArray[np.float64], _core.Composition]
ArrayLike = Union[float, npt.ArrayLike]
#: The values of a state: numbers, arrays, or Dask arrays (computed lazily, chunk by chunk).
Values = Union[ArrayLike, "dask.array.Array"]

#: Quantity keys of a state, as gasprops state writes them, and their units.
KEYS: tuple[str, ...] = tuple(key for key, _ in _core.state_keys(False))
BREAKDOWN_KEYS: tuple[str, ...] = tuple(key for key, _ in _core.state_keys(True))[len(KEYS):]
UNITS: dict[str, str] = dict(_core.state_keys(True))


def _as_real_array(value: ArrayLike, name: str) -> np.ndarray:
    array = np.asarray(value)
    # Complex numbers would lose their imaginary part, strings and objects are not numbers.
    if array.dtype.kind not in "iuf":
        raise ArgumentError(f"{name} is a real number or an array of real numbers, not {value!r}")
    return array.astype(np.float64, copy=False)


def state(
    mix: Mix,
    T: Values,
    p: Values = 101.325,
    breakdown: bool = False,
    errors: Literal["raise", "nan"] = "raise",
) -> dict[str, Any]:
    """The quantities of `gasprops state` for one composition at T [K] and p [kPa].

    T and p are numbers or arrays that broadcast together; every value in the result has their
    broadcast shape (a NumPy scalar when both are scalars). The keys, in order: sum, M [kg/kmol],
    T [K], p [kPa], v [m3/kmol], u, h, hf, h_total [kJ/kmol], s [kJ/(kmol K)], ex_flow, ex_chem,
    ex_total [kJ/kmol], cp, cv [kJ/(kmol K)], k; with breakdown also ex_chem_species,
    ex_chem_mixing, ex_flow_thermal and ex_flow_mech [kJ/kmol].

    A state that fails raises FloatError naming its index (errors="raise"), or (errors="nan")
    gets NaN in every quantity but T and p, and the result gains "error": an array of the
    messages ("" where the state was computed). Warnings come as PropertyWarning, each text once.

    Given a Dask array for T or p, the result is the same dict with a Dask array under each key,
    nothing computed yet. Each chunk is computed by this function on NumPy arrays, to the same
    bits, in one task for all the keys: compute them together (dask.compute(result)). A failure
    raises when the result is computed, naming its index in the whole array; errors="nan" works
    chunk by chunk. Warnings are raised where a chunk is computed (on a cluster, in the worker's
    log).

    >>> gasprops.state("air", 1200)["h"]
    28376.360213952918
    """
    if errors not in ("raise", "nan"):
        raise ArgumentError(f'errors is "raise" or "nan", not {errors!r}')
    composition = _core.Composition(mix)
    if _lazy.is_dask(T, p):
        return _lazy.chunkwise(state, {"T": T, "p": p}, mix=composition, breakdown=bool(breakdown), errors=errors)
    temperature, pressure = np.broadcast_arrays(_as_real_array(T, "T"), _as_real_array(p, "p"))
    shape = temperature.shape
    found = _core._states(composition, temperature.ravel(), pressure.ravel(), bool(breakdown), errors == "raise")
    return _collect(found, shape, breakdown, errors)


def _collect(found, shape: tuple[int, ...], breakdown: bool, errors: str) -> dict[str, np.ndarray]:
    """The dict of a flat evaluation in the broadcast shape: warnings issued, the first failure
    raised (errors="raise") or its message kept under "error" (errors="nan")."""
    values, failures, texts = found
    for text in texts:
        warnings.warn(text, PropertyWarning, stacklevel=3)
    if failures and errors == "raise":
        flat_index, error_class, message = failures[0]
        index = tuple(int(i) for i in np.unravel_index(flat_index, shape)) if shape else None
        raise error_class(message, index)

    keys = BREAKDOWN_KEYS if breakdown else ()
    result = {key: row.reshape(shape)[()] for key, row in zip(KEYS + keys, values)}
    if errors == "nan":
        messages = np.full(values.shape[1], "", dtype=object)
        for flat_index, _, message in failures:
            messages[flat_index] = message
        result["error"] = messages.reshape(shape)[()]
    return result
