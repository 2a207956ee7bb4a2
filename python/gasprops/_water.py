"""gasprops.water: the states of `gasprops water` over arrays of a pair's values."""

from __future__ import annotations

from typing import Any, Literal, Optional

import numpy as np

from . import _core, _lazy
from ._errors import ArgumentError
from ._state import Values, _as_real_array

#: Quantity keys of a state of water, as gasprops water writes them, and their units.
WATER_KEYS: tuple[str, ...] = tuple(key for key, _ in _core.water_keys())
WATER_UNITS: dict[str, str] = dict(_core.water_keys())

#: The pairs a state of water is found from: (first, second) keys, in the order the library takes them.
WATER_PAIRS: tuple[tuple[str, str], ...] = tuple(tuple(pair) for pair in _core.WATER_PAIRS)
_PAIRS = {frozenset(pair): pair for pair in WATER_PAIRS}

# The phase of each code _core._water gives, the last one ("") for a failed state (code -1).
_PHASES = np.array(list(_core.WATER_PHASES) + [""])


def water(
    *,
    T: Optional[Values] = None,
    p: Optional[Values] = None,
    h: Optional[Values] = None,
    s: Optional[Values] = None,
    x: Optional[Values] = None,
    errors: Literal["raise", "nan"] = "raise",
) -> dict[str, Any]:
    """The state of water or steam by IAPWS-IF97, per kg, as `gasprops water` gives it.

    Give exactly one pair, as keyword arguments: T and p, p and h, p and s, p and x, T and x, or h
    and s (T [K], p [kPa], h [kJ/kg], s [kJ/(kg K)], x the quality of a saturated state, 0 to 1).
    The two values are numbers or arrays that broadcast together; every value in the result has
    their broadcast shape (NumPy scalars when both are scalars).

    The keys, in order (gasprops.WATER_KEYS): T [K], p [kPa], region (int: 1 to 5, 4 for a
    saturated state), phase (str: "liquid", "vapour", "supercritical" or "two-phase"), x, v
    [m3/kg], u, h [kJ/kg], s, cp, cv [kJ/(kg K)], w [m/s], ex_flow [kJ/kg]. x is NaN in a
    single-phase state, and cp, cv and w inside the dome, where the library gives none. Every number
    equals, bit for bit, what `gasprops water ... --format csv` writes.

    A state outside the range of IAPWS-IF97, or a pair no state has, raises RangeError naming its
    index (errors="raise"), or (errors="nan") gets NaN in every number but the T and p the pair
    gives, region 0 and phase "", and the result gains "error": an array of the messages ("" where
    the state was found).

    Given a Dask array for either value, the result is a dict of Dask arrays, computed chunk by
    chunk when asked for, as gasprops.state() does.

    >>> gasprops.water(T=300, p=3000)["h"]
    115.33127302143839
    >>> gasprops.water(p=10, s=[6.5, 7.0])["x"]
    array([0.78013804, 0.84680759])
    """
    given = {name: value for name, value in (("T", T), ("p", p), ("h", h), ("s", s), ("x", x)) if value is not None}
    if frozenset(given) not in _PAIRS:
        raise ArgumentError(
            "give one pair: T and p, p and h, p and s, p and x, T and x, or h and s; not "
            + (" and ".join(given) if given else "none")
        )
    if errors not in ("raise", "nan"):
        raise ArgumentError(f'errors is "raise" or "nan", not {errors!r}')
    if _lazy.is_dask(*given.values()):
        return _lazy.chunkwise(water, given, errors=errors)
    first_name, second_name = _PAIRS[frozenset(given)]
    first, second = np.broadcast_arrays(
        _as_real_array(given[first_name], first_name), _as_real_array(given[second_name], second_name)
    )
    shape = first.shape
    numbers, regions, phases, failures = _core._water(
        first_name, second_name, first.ravel(), second.ravel(), errors == "raise"
    )
    if failures and errors == "raise":
        flat_index, error_class, message = failures[0]
        index = tuple(int(i) for i in np.unravel_index(flat_index, shape)) if shape else None
        raise error_class(message, index)

    rows = iter(numbers)
    result: dict[str, Any] = {}
    for key in WATER_KEYS:
        if key == "region":
            result[key] = regions.reshape(shape)[()]
        elif key == "phase":
            result[key] = _PHASES[phases].reshape(shape)[()]
        else:
            result[key] = next(rows).reshape(shape)[()]
    if errors == "nan":
        messages = np.full(numbers.shape[1], "", dtype=object)
        for flat_index, _, message in failures:
            messages[flat_index] = message
        result["error"] = messages.reshape(shape)[()]
    return result


__all__ = ["WATER_KEYS", "WATER_PAIRS", "WATER_UNITS", "water"]
