"""gasprops: the molar properties of ideal-gas mixtures of 17 species, as the Zandril32
calculator and its command line gasprops compute them, over whole arrays of states.

>>> import gasprops
>>> props = gasprops.state({"CH4": 0.1, "O2": 0.2, "N2atm": 0.7}, T=[300, 900, 1500], p=350)
>>> props["h"]
array([   55.11203397, 19680.33941352, 42714.8987075 ])

Every value equals what `gasprops state` writes for the same inputs, to the last bit. Besides
state: solve (the inverse states), burn (combustion, complete from lambda = 1, with the water-gas
shift below), equilibrate (chemical equilibrium), and the process components on
Streams: compressor, turbine, mixer, heat_exchanger, combustion_chamber, with their exergy
balances and the plant_table; whole plants, described by a plant file or by dicts with its keys
and solved as networks (Plant). And water: the states of water and steam by IAPWS-IF97, per kg,
as `gasprops water` gives them.

The array calls (state, solve, water) let go of the interpreter lock while they compute, so threads
share the work; given Dask arrays they return Dask arrays, computed chunk by chunk when asked for,
on threads or on a cluster's workers (Dask is imported only then).

>>> result = gasprops.Plant.from_file("examples/cgam.toml").solve()
>>> result.plant["epsilon"]
0.4957297782678284
"""

from ._core import SPECIES, WINDOW_ORDER, Composition
from ._errors import (
    ArgumentError,
    ConvertError,
    Error,
    FloatError,
    NoSolutionError,
    PlantError,
    PlantTypeError,
    PlantWarning,
    PropertyWarning,
    RangeError,
)
from ._state import BREAKDOWN_KEYS, KEYS, UNITS, state
from ._process import PAIRS, T_RANGE, burn, combustion_chamber, equilibrate, solve
from ._plant import Optimum, Plant, PlantResult
from ._water import WATER_KEYS, WATER_PAIRS, WATER_UNITS, water
from ._core import (
    Chamber,
    ExergyBalance,
    HeatExchanger,
    Machine,
    Mixer,
    PlantRow,
    PlantTable,
    Stream,
    compressor,
    heat_exchanger,
    mixer,
    plant_table,
    turbine,
)
from . import _core

_core._set_error_classes(
    Error, FloatError, ConvertError, NoSolutionError, ArgumentError, RangeError, PlantError, PlantTypeError
)

__all__ = [
    "ArgumentError",
    "BREAKDOWN_KEYS",
    "Chamber",
    "Composition",
    "ConvertError",
    "Error",
    "ExergyBalance",
    "FloatError",
    "HeatExchanger",
    "KEYS",
    "Machine",
    "Mixer",
    "NoSolutionError",
    "Optimum",
    "PAIRS",
    "Plant",
    "PlantError",
    "PlantTypeError",
    "PlantWarning",
    "PlantResult",
    "PlantRow",
    "PlantTable",
    "PropertyWarning",
    "RangeError",
    "SPECIES",
    "Stream",
    "T_RANGE",
    "UNITS",
    "WATER_KEYS",
    "WATER_PAIRS",
    "WATER_UNITS",
    "WINDOW_ORDER",
    "burn",
    "combustion_chamber",
    "compressor",
    "equilibrate",
    "heat_exchanger",
    "mixer",
    "plant_table",
    "solve",
    "state",
    "turbine",
    "water",
]
