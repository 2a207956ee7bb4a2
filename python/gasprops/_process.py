"""gasprops.solve, gasprops.burn and gasprops.equilibrate: the inverse states, combustion and chemical
equilibrium of the command line."""

from __future__ import annotations

import warnings
from typing import Any, Literal, Optional

import numpy as np

from . import _core, _lazy
from ._errors import ArgumentError, PropertyWarning
from ._state import BREAKDOWN_KEYS, KEYS, Mix, Values, _as_real_array, _collect, state

#: The solver's temperature range [K].
T_RANGE: tuple[float, float] = (200.0, 3000.0)

#: The pairs of gasprops solve: (first, second) keys, in the order the values are taken.
PAIRS: tuple[tuple[str, str], ...] = tuple(tuple(pair) for pair in _core.PAIRS)
_PAIRS = {frozenset(pair): pair for pair in PAIRS}


def solve(
    mix: Mix,
    *,
    h: Optional[Values] = None,
    h_total: Optional[Values] = None,
    s: Optional[Values] = None,
    u: Optional[Values] = None,
    v: Optional[Values] = None,
    p: Optional[Values] = None,
    T_range: tuple[float, float] = T_RANGE,
    breakdown: bool = False,
    errors: Literal["raise", "nan"] = "raise",
) -> dict[str, Any]:
    """The state of a composition that has the given pair of values, as `gasprops solve` finds it.

    The pairs: h and p, h_total and p, s and p (T found at p), u and v (T and p = R T / v), h and s
    (T from h, then p from s); h, h_total, u in kJ/kmol, s in kJ/(kmol K), v in m3/kmol, p in kPa.
    T_range [K] bounds the search. The two values broadcast like T and p of state(), and the result
    is state()'s dict at the states found. A target no temperature of the range reaches raises
    NoSolutionError (errors="nan": NaN and its message, as in state()).

    Given a Dask array for either value, the result is a dict of Dask arrays, computed chunk by
    chunk when asked for, as state() does.

    >>> gasprops.solve("air", h=28376.360213952918, p=101.325)["T"]
    1200.0
    """
    given = {name: value for name, value in (("h", h), ("h_total", h_total), ("s", s), ("u", u), ("v", v), ("p", p)) if value is not None}
    if frozenset(given) not in _PAIRS:
        raise ArgumentError(
            "give one pair: h and p, h_total and p, s and p, u and v, or h and s; not "
            + (" and ".join(given) if given else "none")
        )
    if errors not in ("raise", "nan"):
        raise ArgumentError(f'errors is "raise" or "nan", not {errors!r}')
    first_name, second_name = _PAIRS[frozenset(given)]
    low, high = (float(x) for x in T_range)
    if _lazy.is_dask(*given.values()):
        return _lazy.chunkwise(
            solve, given, mix=_core.Composition(mix), T_range=(low, high), breakdown=bool(breakdown), errors=errors
        )
    first, second = np.broadcast_arrays(
        _as_real_array(given[first_name], first_name), _as_real_array(given[second_name], second_name)
    )
    found = _core._solve(
        _core.Composition(mix), first_name, second_name, first.ravel(), second.ravel(), low, high,
        bool(breakdown), errors == "raise",
    )  # fmt: skip
    return _collect(found, first.shape, breakdown, errors)


def burn(
    fuel: Mix,
    oxidant: Mix = "air",
    *,
    lambda_: Optional[float] = None,
    excess_air: Optional[float] = None,
    oxidant_per_fuel: Optional[float] = None,
    by_mass: bool = False,
    T_products: Optional[float] = None,
    rich: bool = False,
    T_fuel: float = 298.15,
    T_oxidant: float = 298.15,
    p: float = 101.325,
    heat_loss: float = 0.0,
    T_range: tuple[float, float] = T_RANGE,
    breakdown: bool = False,
) -> dict[str, Any]:
    """Combustion of one kmol of fuel in the oxidant, as `gasprops burn` computes it: complete from
    lambda = 1 up; below, the O2 missing leaves CO and H2, split with CO2 and H2O by the water-gas
    shift in equilibrium at the products' temperature, down to the soot limit (an ArgumentError
    below it, naming lambda and the limit).

    The amount of oxidant is exactly one of lambda_ (O2 brought / stoichiometric O2, above 0),
    excess_air [%], oxidant_per_fuel [kmol/kmol, or kg/kg with by_mass] or T_products [K] (lambda is
    then what the energy balance needs: lambda >= 1, or with rich the lambda below 1 that reaches
    it). The fuel enters at T_fuel, the oxidant at T_oxidant [K], all at p [kPa]; heat_loss is the
    fraction of the LHV lost.

    Returns gasprops burn's keys: lambda, O2_stoich, n_oxidant, n_products [kmol/kmol fuel],
    products (the non-zero mole fractions, a dict), LHV, HHV [kJ/kmol fuel], LHV_mass, HHV_mass
    [kJ/kg fuel], T_products [K], ex_fuel, ex_oxidant, ex_products, ex_destroyed, ex_F, ex_P
    [kJ/kmol fuel], epsilon; and state, state()'s dict of the products. Warnings come as
    PropertyWarning.
    """
    values, products, texts = _core._burn(
        fuel, oxidant, lambda_, excess_air, oxidant_per_fuel, bool(by_mass), T_products, bool(rich),
        T_fuel, T_oxidant, p, heat_loss, tuple(float(x) for x in T_range),
    )  # fmt: skip
    for text in texts:
        warnings.warn(text, PropertyWarning, stacklevel=2)
    # The products' state as gasprops burn writes it: burn's warnings stand for its own.
    found = _core._states(products, np.array([values["T_products"]]), np.array([float(p)]), bool(breakdown), True)
    values["state"] = _collect((found[0], found[1], []), (), breakdown, "raise")
    return values


def equilibrate(
    mix: Mix,
    *,
    T: Optional[float] = None,
    p: float = 101.325,
    h_total: Optional[float] = None,
    T_range: tuple[float, float] = T_RANGE,
    breakdown: bool = False,
) -> dict[str, Any]:
    """The chemical equilibrium of the mixture's atoms, as `gasprops equilibrate` finds it.

    The composition of least Gibbs energy among the 17 species with the mixture's C, H, O, N and S
    kept, at T [K] and p [kPa], or adiabatic: with h_total (h + hf per kmol of the given mixture
    [kJ/kmol]) in place of T, the temperature within T_range at which it has that enthalpy. The
    Gibbs functions come from the catalogue alone; N2atm stays inert, so NO and NO2 form from N2
    only. Returns {"composition": the mole fractions above 0 (a dict), "state": state()'s dict of
    that composition}. Warnings come as PropertyWarning.

    >>> gasprops.equilibrate("CO=0.3,H2O=0.3,N2=0.4", T=1100)["composition"]["H2"]
    0.1492801487504332
    """
    fractions, composition, temperature, texts = _core._equilibrate(
        mix, None if T is None else float(T), None if h_total is None else float(h_total), float(p),
        tuple(float(x) for x in T_range),
    )  # fmt: skip
    for text in texts:
        warnings.warn(text, PropertyWarning, stacklevel=2)
    # The state as gasprops equilibrate writes it: the equilibrium's warnings stand for its own.
    found = _core._states(composition, np.array([temperature]), np.array([float(p)]), bool(breakdown), True)
    return {"composition": fractions, "state": _collect((found[0], found[1], []), (), breakdown, "raise")}


def combustion_chamber(
    oxidant: _core.Stream,
    fuel: Mix,
    *,
    fuel_flow: Optional[float] = None,
    outlet_T: Optional[float] = None,
    fuel_T: float = 298.15,
    fuel_p: Optional[float] = None,
    pressure_ratio: float = 1.0,
    heat_loss: float = 0.0,
    T_range: tuple[float, float] = T_RANGE,
) -> _core.Chamber:
    """Burns the fuel (a mix) completely in the oxidant stream, set by exactly one of fuel_flow
    [kmol/s] or outlet_T [K] (the fuel flow then follows). The fuel enters at fuel_T [K] and fuel_p
    [kPa] (default the oxidant's pressure), the products leave at the oxidant's pressure times
    pressure_ratio, heat_loss is the fraction of the fuel's LHV lost. ex_F = the decrease of
    chemical exergy, ex_P = the increase of flow exergy, ex_D = total exergy in - out (the heat lost
    included). burn's warnings come as PropertyWarning."""
    chamber = _core.combustion_chamber(
        oxidant, fuel, fuel_flow=fuel_flow, outlet_T=outlet_T, fuel_T=fuel_T, fuel_p=fuel_p,
        pressure_ratio=pressure_ratio, heat_loss=heat_loss, T_range=T_range,
    )  # fmt: skip
    for text in chamber.warnings:
        warnings.warn(text, PropertyWarning, stacklevel=2)
    return chamber


def _stream_state(self: _core.Stream, breakdown: bool = False) -> dict[str, Any]:
    """state()'s dict of the stream's composition at its T and p (molar values: times molar_flow
    for rates in kW)."""
    return state(self.composition, self.T, self.p, breakdown=breakdown)


_core.Stream.state = _stream_state

__all__ = ["PAIRS", "T_RANGE", "burn", "combustion_chamber", "solve"]
