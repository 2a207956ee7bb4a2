"""gasprops.Plant: a plant described as data, by a plant file or by dicts with the file's keys,
and solved as a network."""

from __future__ import annotations

import math
import os
import warnings
from collections.abc import Mapping
from functools import cached_property
from typing import Any, Optional, Union

from . import _core, _figures
from ._errors import PlantError, PlantWarning

#: The numbers of a stream's row and of a component's row, NaN in a DataFrame where they are None.
_STREAM_NUMBERS = ("T", "p", "m", "n", "h", "s", "x", "ex_flow", "ex_chem", "ex_total")
_COMPONENT_NUMBERS = ("power", "heat", "ex_F", "ex_P", "ex_D", "epsilon", "y_D", "y_D_star")

Table = dict[str, dict[str, Any]]


class Plant:
    """A plant: its streams, its components, its surroundings and what counts as its exergy fuel
    and product, solved as a network by solve().

    Plant(streams=..., components=..., ambient=..., plant=..., economics=...) takes dicts with the
    keys of a plant file's tables (docs/plant-file.md): streams and components by name, each a dict
    of its keys; ambient {"T", "p"}; plant {"net_power", "fuel", "product_net_power",
    "product_gains"}; economics, for the exergy costs, {"crf" or "interest" and "life",
    "maintenance", "hours", "currency"} (None, the default: no costs). A value None is a key not
    given. A stream's "mix" may be any composition the package takes (a text as
    in the file, a dict of fractions, a Composition). Units: K, kPa, kg/s, kmol/s, kW.

    The dicts are the plant's own copies, kept as its attributes streams, components, ambient,
    plant and economics: change a value there and solve again, and the plant is solved from the last solution
    (a parameter sweep); a plant whose streams or components are joined otherwise than at the last
    solve starts from the components' guesses. Every fault of form is a PlantError naming the
    argument ("streams['7']: unknown key 'Temp' (...)"), raised when the plant is made and by the
    solve after a change; its attributes stream, component, key and line say where. A value of
    the wrong type is a PlantTypeError, both a PlantError and a TypeError. A solved plant's warnings
    (a stream no component touches) are PlantWarnings.

    A gas turbine that burns methane, its air flow given:

    >>> plant = gasprops.Plant(
    ...     streams={
    ...         "air": {"mix": "air", "T": 298.15, "p": 101.325, "m": 10},
    ...         "2": {},
    ...         "fuel": {"mix": "CH4", "T": 298.15, "p": 1200},
    ...         "hot": {"T": 1400},
    ...         "exhaust": {"p": 101.325},
    ...     },
    ...     components={
    ...         "AC": {"type": "compressor", "inlet": "air", "outlet": "2", "pressure_ratio": 10, "efficiency": 0.86},
    ...         "CC": {"type": "combustion_chamber", "oxidant": "2", "fuel": "fuel", "outlet": "hot"},
    ...         "GT": {"type": "gas_turbine", "inlet": "hot", "outlet": "exhaust", "efficiency": 0.88},
    ...     },
    ... )
    >>> round(plant.solve().plant["net_power"], 1)
    3270.7
    """

    streams: Table
    components: Table
    ambient: dict[str, Any]
    plant: dict[str, Any]
    economics: Optional[dict[str, Any]]
    optimisation: Optional[dict[str, Any]]

    def __init__(
        self,
        *,
        streams: Optional[Mapping[str, Mapping[str, Any]]] = None,
        components: Optional[Mapping[str, Mapping[str, Any]]] = None,
        ambient: Optional[Mapping[str, Any]] = None,
        plant: Optional[Mapping[str, Any]] = None,
        economics: Optional[Mapping[str, Any]] = None,
        optimisation: Optional[Mapping[str, Any]] = None,
    ) -> None:
        self.streams = _copied(streams)
        self.components = _copied(components)
        self.ambient = _copied(ambient)
        self.plant = _copied(plant)
        self.economics = None if economics is None else _copied(economics)
        self.optimisation = None if optimisation is None else _copied(optimisation)
        # A plant read from a file keeps the file's description, with its lines, while its dicts
        # still say what the file says.
        self._file: Optional[tuple[_core.PlantDescription, Any]] = None
        self._last: Optional[tuple[_core.PlantDescription, _core.PlantSolution]] = None
        # The dicts as they were at the last solve, which a figure shows while they stay so.
        self._solved: Any = None
        self._description()

    @classmethod
    def from_file(cls, path: Union[str, os.PathLike]) -> Plant:
        """The plant in a plant file; a fault is a PlantError naming the file and its line
        ("cgam.toml:12: stream '7': unknown key 'Temp' (...)").

        >>> plant = gasprops.Plant.from_file("examples/cgam.toml")
        >>> plant.components["AC"]["pressure_ratio"]
        10.0
        """
        return cls._of(_core._read_plant_file(path))

    @classmethod
    def from_text(cls, text: str, source: str = "<text>") -> Plant:
        """The plant in the text of a plant file, named source in messages as from_file names its
        path.

        >>> gasprops.Plant.from_text("[streams.1]\\nTemp = 300", "mine")
        Traceback (most recent call last):
        gasprops._errors.PlantError: mine:2: stream '1': unknown key 'Temp' (the keys of a stream: fluid, mix, T, p, m, n, x, cost, cost_lhv)
        """
        return cls._of(_core._parse_plant_text(text, source))

    @classmethod
    def _of(cls, description: _core.PlantDescription) -> Plant:
        ambient, plant, streams, components, economics, optimisation = _core._plant_values(description)
        made = cls.__new__(cls)
        made.ambient = ambient
        made.plant = {key: value for key, value in plant.items() if value is not None}
        made.plant["product_gains"] = [list(gain) for gain in made.plant["product_gains"]]
        made.streams = {name: _stream_keys(values) for name, values in streams}
        made.components = dict(components)
        made.economics = economics
        made.optimisation = optimisation
        made._file = (description, _typed(made._dicts()))
        made._last = None
        made._solved = None
        return made

    def solve(self, *, restart: bool = False) -> PlantResult:
        """Solves the plant as its dicts now describe it, from the last solution when there is one
        and the plant's network is still the same, else (or when that start fails, or with
        restart=True) from the components' guesses. A plant that cannot be solved raises
        PlantError, and the next solve starts from the last solution found.

        >>> plant = gasprops.Plant.from_file("examples/cgam.toml")
        >>> for ratio in (8, 10, 12):
        ...     plant.components["AC"]["pressure_ratio"] = ratio
        ...     print(ratio, round(plant.solve().plant["epsilon"], 4))
        8 0.476
        10 0.4957
        12 0.5057
        """
        description = self._description()
        in_python_words = self._file is None or description is not self._file[0]
        # A start that does not lead to the solution (after a change of a composition, say) is
        # no reason to fail: the guesses are tried next, and their failure is the one raised.
        starts = ([] if restart or self._last is None else [self._last]) + [(None, None)]
        for start in starts:
            try:
                solution = _core._solve_plant(description, *start, in_python_words)
                break
            except PlantError as error:
                failure = error
        else:
            raise failure
        self._last = (description, solution)
        self._solved = _typed(self._dicts())
        for warning in _core._plant_warnings(solution):
            warnings.warn(warning, PlantWarning, stacklevel=2)
        return PlantResult(solution)

    def optimise(self, **overrides: Any) -> Optimum:
        """The plant's decision variables optimised (docs/guide/optimise.md): the keys of a plant
        file's [optimise], from the plant's optimisation dict (a plant file's [optimise]), each
        keyword overriding its key: variables ({"AC.pressure_ratio": (4, 16), "streams.4.T":
        {"lower": 1200, "upper": 1600, "start": 1500}}), minimise or maximise (a quantity by the
        json's names, "costs.plant.C_products"), constraints (["streams.7.T >= 378.15"]), method
        ("auto", "slsqp", "cobyla", "bobyqa"), tolerance, budget. A fault of form is a PlantError
        naming the key; a plant that does not solve at the start, a PlantError that says so.

        >>> plant = gasprops.Plant.from_file("examples/cgam-optimum.toml")
        >>> optimum = plant.optimise()
        >>> optimum.reason, round(optimum.value) < round(optimum.start_value)
        ('tolerance', True)
        """
        keys = dict(self.optimisation or {})
        if "minimise" in overrides or "maximise" in overrides:
            keys.pop("minimise", None)
            keys.pop("maximise", None)
        keys.update({key: value for key, value in overrides.items() if value is not None})
        if keys == (self.optimisation or {}) and self._file is not None and _typed(self._dicts()) == self._file[1]:
            description = self._file[0]
        else:
            description = _core._describe_plant(*self._dicts()[:5], _copied(keys))
        values, solution = _core._optimise_plant(description)
        return Optimum(values, PlantResult(solution))

    def figure(
        self, kind: str, path: Optional[Union[str, os.PathLike]] = None, *, component: Optional[str] = None
    ) -> Any:
        """A picture of the solved plant as a matplotlib Figure, also written to path (.svg, .png or
        .pdf) when given; the plant is solved first unless it is solved as it stands. kind:

        - "flowsheet": the components as the field's symbols, the streams as arrows with their
          names (gas and water in their own colours, the shaft power dashed), a stream table
          beside;
        - "exergy": the Grassmann diagram, the fuel's exergy entering at the left, each
          destruction and loss leaving as a band with its value and share, the products at the
          right, widths to scale;
        - "tq": temperature against the heat passed in every heat exchanger, a panel each, or in
          the one named by component (a boiler section: its whole boiler), pinch and approach
          marked;
        - "ts": the water streams' states on the T-s plane with the saturation dome.

        The same figures as `gasprops plant FILE --figure KIND`. An unknown kind, a component for
        another kind than "tq" or a path of another format is a ValueError, raised before the plant
        is solved; a figure the plant cannot have (tq without an exchanger, ts without water), a PlantError.

        >>> figure = gasprops.Plant.from_file("examples/cgam.toml").figure("exergy")
        >>> type(figure).__name__
        'Figure'
        """
        if kind not in _figures.KINDS:
            raise ValueError(f"'{kind}' is not a kind of figure ({', '.join(_figures.KINDS)})")
        if component is not None and kind != "tq":
            raise ValueError(f"component is for the 'tq' figure, not '{kind}'")
        if path is not None:
            _figures.format_of(path)
        if self._last is None or self._solved != _typed(self._dicts()):
            self.solve()
        description, solution = self._last  # type: ignore[misc]
        scene = _core._plant_figure(description, solution, kind, component or "")
        return _figures.figure_of(scene, path)

    def _dicts(self) -> tuple[Any, Any, Any, Any, Any, Any]:
        return self.streams, self.components, self.ambient, self.plant, self.economics, self.optimisation

    def _description(self) -> _core.PlantDescription:
        if self._file is not None and _typed(self._dicts()) == self._file[1]:
            return self._file[0]
        return _core._describe_plant(*self._dicts())

    def __repr__(self) -> str:
        return f"Plant({len(self.streams)} streams, {len(self.components)} components: {', '.join(self.components)})"


class Optimum:
    """An optimised plant (Plant.optimise): objective (its name), value and start_value (the
    objective's at the optimum and at the start), variables (by target: value, lower, upper,
    at_bound), constraints (by their text: value, bound, active — within 1e-6 relative of the
    bound — and met), method, evaluations (plants solved), iterations (points the method asked
    for), reason ("tolerance", "variables' tolerance", "budget", "no progress"), history (a dict
    per plant solved: variables, objective, violation, solved, fault) and result, the PlantResult
    at the optimum."""

    def __init__(self, values: dict[str, Any], result: PlantResult) -> None:
        self.objective: str = values["objective"]
        self.value: float = values["value"]
        self.start_value: float = values["start_value"]
        self.variables: dict[str, dict[str, Any]] = values["variables"]
        self.constraints: dict[str, dict[str, Any]] = values["constraints"]
        self.method: str = values["method"]
        self.evaluations: int = values["evaluations"]
        self.iterations: int = values["iterations"]
        self.reason: str = values["reason"]
        self.history: list[dict[str, Any]] = values["history"]
        self.result = result

    def __repr__(self) -> str:
        return f"Optimum({self.objective}={self.value!r}, evaluations={self.evaluations}, reason={self.reason!r})"


class PlantResult:
    """A solved plant, under the keys of `gasprops plant --format json`:

    - streams: by name, fluid ("gas" or "water"), T [K], p [kPa], m [kg/s], n [kmol/s], h and s
      (a gas's per kmol, h sensible from 298.15 K [kJ/kmol], s [kJ/(kmol K)]; water's per kg,
      [kJ/kg], [kJ/(kg K)]), x (water's quality in the dome, else None), the enthalpy rates H
      (sensible, n h for a gas, m h for water) and H_total (formation included, on the gas's basis
      for both fluids: every component balances with them) [kW], ex_flow, ex_chem, ex_total [kW];
    - components: by name, type, inlets, outlets, power and heat [kW] (None where the type has
      none), ex_F, ex_P, ex_D [kW], epsilon, y_D, y_D_star;
    - plant: ex_F, ex_P, ex_D, ex_L [kW], epsilon, net_power [kW], heat_input [kW] (the fuels'
      n LHV), first_law_efficiency (net_power over heat_input; None where no fuel is burnt),
      fuels (the json's fuels: by stream burnt, LHV [kJ/kmol] and heat_input [kW]),
      energy_residual and exergy_residual (the plant's balances relative to its inflow and its
      fuel);
    - solver: iterations, residual (the largest scaled residual at the end);
    - compositions: each gas stream's Composition;
    - costs: with the plant's [economics], its exergy costs: currency, and streams (c per GJ of
      exergy, C per h), components (Z per h, c_F, c_P per GJ, C_F, C_P, C_D per h, r, f),
      products (c, C) by name and plant (C_fuel, Z, C_products per h, residual), dicts with None
      where a cost per exergy has no meaning; None without economics.

    streams and components are pandas DataFrames, a row per name, when pandas can be imported, and
    dicts of dicts otherwise (None in a dict is NaN in a DataFrame); plant, solver and
    compositions are dicts.

    >>> result = gasprops.Plant.from_file("examples/cgam.toml").solve()
    >>> round(result.plant["net_power"])
    30000
    >>> result.solver["iterations"]
    7
    """

    plant: dict[str, Any]
    solver: dict[str, float]
    compositions: dict[str, _core.Composition]
    costs: Optional[dict[str, Any]]

    def __init__(self, solution: _core.PlantSolution) -> None:
        (self._streams, self._components, self.plant, self.solver, self.compositions, self.costs) = (
            _core._plant_results(solution)
        )

    @cached_property
    def streams(self) -> Any:
        """The streams' rows by name: a DataFrame with pandas, a dict of dicts without."""
        return _table(self._streams, "stream", _STREAM_NUMBERS)

    @cached_property
    def components(self) -> Any:
        """The components' rows by name: a DataFrame with pandas, a dict of dicts without."""
        return _table(self._components, "component", _COMPONENT_NUMBERS)

    def __repr__(self) -> str:
        return (
            f"PlantResult(epsilon={self.plant['epsilon']!r}, net_power={self.plant['net_power']!r}, "
            f"iterations={self.solver['iterations']})"
        )


def _table(rows: Table, index: str, numbers: tuple[str, ...]) -> Any:
    try:
        import pandas
    except ImportError:
        return rows
    keys = list(next(iter(rows.values()), {}))
    columns = {
        key: [math.nan if key in numbers and row[key] is None else row[key] for row in rows.values()] for key in keys
    }
    return pandas.DataFrame(columns, index=pandas.Index(list(rows), name=index))


# --- The plant's values under the file's keys ------------------------------------------------------


def _copied(value: Any) -> Any:
    """A dict of the plant's own, its dicts and lists copied; values, and that it is a dict, are
    checked when the plant's description is built of them."""
    return {} if value is None else _copy(value)


def _copy(value: Any) -> Any:
    if isinstance(value, Mapping):
        return {key: _copy(each) for key, each in value.items()}
    if isinstance(value, (list, tuple)):
        return [_copy(each) for each in value]
    return value


def _stream_keys(values: dict[str, Any]) -> dict[str, Any]:
    keys = {key: value for key, value in values.items() if value is not None}
    if keys["fluid"] == "gas":
        del keys["fluid"]  # as a file writes a gas stream
    if "mix" in keys:
        keys["mix"] = _mix_text(keys["mix"])
    return keys


def _mix_text(mix: _core.Composition) -> str:
    """The text of a composition that reads back to the same fractions: a species alone by its
    name, else SPECIES=FRACTION pairs in the composition order."""
    given = {name: fraction for name, fraction in mix.fractions.items() if fraction != 0}
    if len(given) == 1 and next(iter(given.values())) == 1:
        return next(iter(given))
    return ",".join(f"{name}={fraction!r}" for name, fraction in given.items()) or f"{_core.SPECIES[0]}=0.0"


def _typed(value: Any) -> Any:
    """The value with the type of each part, so that two are equal only when a plant built of each
    is the same (True == 1 to Python, not to a plant)."""
    if isinstance(value, Mapping):
        return type(value), tuple((_typed(key), _typed(each)) for key, each in value.items())
    if isinstance(value, (list, tuple)):
        return type(value), tuple(_typed(each) for each in value)
    if hasattr(value, "tolist"):  # a NumPy array or scalar
        return type(value), _typed(value.tolist())
    return type(value), value


__all__ = ["Plant", "PlantResult"]
