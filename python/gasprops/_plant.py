"""gasprops.Plant: a plant described as data, by a plant file or by dicts with the file's keys,
and solved as a network."""

from __future__ import annotations

import math
import numbers
import os
import re
from collections.abc import Mapping
from functools import cached_property
from typing import Any, Optional, Union

import numpy as np

from . import _core
from ._errors import Error, PlantError

#: The numbers of a stream's row and of a component's row, NaN in a DataFrame where they are None.
_STREAM_NUMBERS = ("T", "p", "m", "n", "h", "s", "x", "ex_flow", "ex_chem", "ex_total")
_COMPONENT_NUMBERS = ("power", "heat", "ex_F", "ex_P", "ex_D", "epsilon", "y_D", "y_D_star")

# The keys that name a component's streams (docs/plant-file.md), inlets then outlets in the order
# the core keeps them; a str is a list key that takes all the streams of its side. A condenser has
# its cooling keys only with a cooling stream.
_Keys = Union[str, tuple[str, ...]]
_MACHINE: tuple[_Keys, _Keys] = (("inlet",), ("outlet",))
_SECTION: tuple[_Keys, _Keys] = (("gas_inlet", "water_inlet"), ("gas_outlet", "water_outlet"))
_STREAM_KEYS: dict[str, tuple[_Keys, _Keys]] = {
    "compressor": _MACHINE,
    "gas_turbine": _MACHINE,
    "pump": _MACHINE,
    "steam_turbine": _MACHINE,
    "mixer": ("inlets", ("outlet",)),
    "splitter": (("inlet",), "outlets"),
    "heat_exchanger": (("hot_inlet", "cold_inlet"), ("hot_outlet", "cold_outlet")),
    "combustion_chamber": (("oxidant", "fuel"), ("outlet",)),
    "condenser": (("inlet", "cooling_inlet"), ("outlet", "cooling_outlet")),
    "economizer": _SECTION,
    "evaporator": _SECTION,
    "superheater": _SECTION,
}

# The name the reader's messages give the text the package writes of its dicts.
_SOURCE = "<gasprops.Plant>"

Table = dict[str, dict[str, Any]]


class Plant:
    """A plant: its streams, its components, its surroundings and what counts as its exergy fuel
    and product, solved as a network by solve().

    Plant(streams=..., components=..., ambient=..., plant=...) takes dicts with the keys of a plant
    file's tables (docs/plant-file.md): streams and components by name, each a dict of its keys;
    ambient {"T", "p"}; plant {"net_power", "fuel", "product_net_power", "product_gains"}. A value
    None is a key not given. A stream's "mix" may be any composition the package takes (a text as
    in the file, a dict of fractions, a Composition). Units: K, kPa, kg/s, kmol/s, kW.

    The dicts are the plant's own copies, kept as its attributes streams, components, ambient and
    plant: change a value there and solve again, and the plant is solved from the last solution
    (a parameter sweep); a plant whose streams or components are joined otherwise than at the last
    solve starts from the components' guesses. Every fault of form is a PlantError naming the
    argument ("streams['7']: unknown key 'Temp' (...)"), raised when the plant is made and by the
    solve after a change.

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

    def __init__(
        self,
        *,
        streams: Optional[Mapping[str, Mapping[str, Any]]] = None,
        components: Optional[Mapping[str, Mapping[str, Any]]] = None,
        ambient: Optional[Mapping[str, Any]] = None,
        plant: Optional[Mapping[str, Any]] = None,
    ) -> None:
        self.streams = _copied(streams, "streams")
        self.components = _copied(components, "components")
        self.ambient = _copied(ambient, "ambient")
        self.plant = _copied(plant, "plant")
        # A plant read from a file keeps the file's description, with its lines, while its dicts
        # still say what the file says.
        self._file: Optional[tuple[_core.PlantDescription, str]] = None
        self._last: Optional[tuple[_core.PlantDescription, _core.PlantSolution]] = None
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
        gasprops._errors.PlantError: mine:2: stream '1': unknown key 'Temp' (the keys of a stream: fluid, mix, T, p, m, n, x)
        """
        return cls._of(_core._parse_plant_text(text, source, True))

    @classmethod
    def _of(cls, description: _core.PlantDescription) -> Plant:
        ambient, plant, streams, components = _core._plant_values(description)
        made = cls.__new__(cls)
        made.ambient = ambient
        made.plant = {key: value for key, value in plant.items() if value is not None}
        made.plant["product_gains"] = [list(gain) for gain in made.plant["product_gains"]]
        made.streams = {name: _stream_keys(values) for name, values in streams}
        made.components = {name: _component_keys(*described) for name, *described in components}
        made._file = (description, _plant_text(made)[0])
        made._last = None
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
        # A start that does not lead to the solution (after a change of a composition, say) is
        # no reason to fail: the guesses are tried next, and their failure is the one raised.
        starts = ([] if restart or self._last is None else [self._last]) + [(None, None)]
        for start in starts:
            try:
                solution = _core._solve_plant(description, *start)
                break
            except PlantError as error:
                failure = error
        else:
            if self._file is not None and description is self._file[0]:
                raise failure
            raise PlantError(_in_python_words(failure.message)) from None
        self._last = (description, solution)
        return PlantResult(solution)

    def _description(self) -> _core.PlantDescription:
        text, owners = _plant_text(self)
        if self._file is not None and text == self._file[1]:
            return self._file[0]
        try:
            return _core._parse_plant_text(text, _SOURCE, False)
        except PlantError as error:
            raise PlantError(_named_in_python(error.message, owners)) from None

    def __repr__(self) -> str:
        return f"Plant({len(self.streams)} streams, {len(self.components)} components: {', '.join(self.components)})"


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
    - compositions: each gas stream's Composition.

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

    def __init__(self, solution: _core.PlantSolution) -> None:
        self._streams, self._components, self.plant, self.solver, self.compositions = _core._plant_results(solution)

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


def _copied(value: Any, name: str) -> dict[str, Any]:
    """A dict of the plant's own, its dicts and lists copied; values are checked when the plant's
    text is written."""
    if value is None:
        return {}
    if not isinstance(value, Mapping):
        raise PlantError(f"{name} is a dict, not {value!r}")
    return _copy(value)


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


def _component_keys(kind: str, inlets: list[str], outlets: list[str], parameters: dict[str, float]) -> dict[str, Any]:
    keys: dict[str, Any] = {"type": kind}
    for side, names in zip(_STREAM_KEYS[kind], (inlets, outlets)):
        if isinstance(side, str):
            keys[side] = list(names)
        else:
            keys.update(zip(side, names))
    keys.update(parameters)
    return keys


def _mix_text(mix: _core.Composition) -> str:
    """The text of a composition that reads back to the same fractions: a species alone by its
    name, else SPECIES=FRACTION pairs in the composition order."""
    given = {name: fraction for name, fraction in mix.fractions.items() if fraction != 0}
    if len(given) == 1 and next(iter(given.values())) == 1:
        return next(iter(given))
    return ",".join(f"{name}={fraction!r}" for name, fraction in given.items()) or f"{_core.SPECIES[0]}=0.0"


# --- The plant file's text of the dicts --------------------------------------------------------------

# Each line of the text: who owns it in the reader's messages and in Python's words.
_Owners = dict[int, tuple[tuple[str, str], ...]]


def _plant_text(plant: Plant) -> tuple[str, _Owners]:
    """The plant file that says what the dicts say, a key to a line, and the owners of its lines.
    Values that TOML cannot hold are refused here; all else is left to the file's reader."""
    lines: list[str] = []
    owners: _Owners = {}

    def table(header: str, values: Any, where: str, reader: tuple[tuple[str, str], ...], stream: bool = False) -> None:
        if not isinstance(values, Mapping):
            raise PlantError(f"{where} is a dict of its keys, not {values!r}")
        lines.append(header)
        owners[len(lines)] = reader
        for key, value in values.items():
            if value is None:
                continue
            if not isinstance(key, str):
                raise PlantError(f"{where}: a key is a str, not {key!r}")
            if stream and key == "mix" and not isinstance(value, str):
                value = _composition_text(value, where)
            lines.append(f"{_toml_string(key)} = {_toml_value(value, f'{where}[{key!r}]')}")
            owners[len(lines)] = reader

    table("[ambient]", plant.ambient, "ambient", (("[ambient]", "ambient"),))
    table(
        "[plant]",
        plant.plant,
        "plant",
        (("[plant] fuel", "plant['fuel']"), ("[plant] product_gains", "plant['product_gains']"), ("[plant]", "plant")),
    )
    named_tables = (("streams", "stream", plant.streams), ("components", "component", plant.components))
    for kind, reader_kind, named in named_tables:
        for name, values in named.items():
            if not isinstance(name, str):
                raise PlantError(f"{kind}: a name is a str, not {name!r}")
            where = f"{kind}[{name!r}]"
            owner = ((f"{reader_kind} '{name}'", where),)
            table(f"[{kind}.{_toml_string(name)}]", values, where, owner, stream=kind == "streams")
    return "\n".join(lines) + "\n", owners


def _composition_text(mix: Any, where: str) -> str:
    try:
        return _mix_text(_core.Composition(mix))
    except Error as error:
        # As the reader puts it: its own words name mix, the calculator's number errors do not.
        inner = error.message if " mix" in error.message else f"mix: {error.message}"
        raise PlantError(f"{where}: {inner}") from None


def _toml_string(text: str) -> str:
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    escaped = re.sub(r"[\x00-\x1f\x7f]", lambda c: f"\\u{ord(c.group()):04X}", escaped)
    return f'"{escaped}"'


def _toml_value(value: Any, where: str) -> str:
    if isinstance(value, str):
        return _toml_string(value)
    if isinstance(value, (bool, np.bool_)):
        return "true" if value else "false"
    if isinstance(value, numbers.Integral) and -(2**63) <= int(value) < 2**63:
        return str(int(value))
    if isinstance(value, numbers.Real):
        try:
            number = float(value)
        except OverflowError:
            number = math.inf if value > 0 else -math.inf
        return "nan" if math.isnan(number) else repr(number)  # repr: inf, -inf, or digits that read back
    if isinstance(value, Mapping):
        pairs = (
            f"{_toml_string(str(key))} = {_toml_value(each, f'{where}[{key!r}]')}"
            for key, each in value.items()
            if each is not None
        )
        return "{ " + ", ".join(pairs) + " }"
    if isinstance(value, np.ndarray):
        return _toml_value(value.tolist(), where)
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(_toml_value(each, f"{where}[{i}]") for i, each in enumerate(value)) + "]"
    raise PlantError(f"{where} is {value!r}: a plant takes numbers, str, True or False, lists and dicts")


# --- The reader's messages in Python's words ---------------------------------------------------------


def _named_in_python(message: str, owners: _Owners) -> str:
    """A message of the reader about the text of the dicts, with its owner named as Python names
    the argument ("stream '7'" on line 12 -> "streams['7']")."""
    found = re.fullmatch(rf"{re.escape(_SOURCE)}:(\d+): (.*)", message, re.S)
    if not found:
        return message
    text = found[2]
    for reader, python in owners.get(int(found[1]), ()):
        if text.startswith(reader + ":") or text.startswith(reader + " "):
            text = python + text[len(reader):]
            break
    return _in_python_words(text)


_TABLE_ARGUMENTS = (
    ("[plant] fuel", "plant['fuel']"),
    ("[streams]", "streams"),
    ("[ambient]", "ambient"),
    ("[plant]", "plant"),
)


def _in_python_words(text: str) -> str:
    """The tables of the file named as the arguments: [streams] -> streams, component 'AC' ->
    components['AC'] (in a message that names a second owner)."""
    text = re.sub(r"(the (?:inlet|outlet) of )component '(.*)'$", lambda m: f"{m[1]}components[{m[2]!r}]", text)
    for table, argument in _TABLE_ARGUMENTS:
        text = text.replace(table, argument)
    return text


__all__ = ["Plant", "PlantResult"]
