"""gasprops: the molar properties of ideal-gas mixtures of 17 species, as the Zandril32
calculator and its command line gasprops compute them, over whole arrays of states.

>>> import gasprops
>>> props = gasprops.state({"CH4": 0.1, "O2": 0.2, "N2atm": 0.7}, T=[300, 900, 1500], p=350)
>>> props["h"], props["ex_total"]

Every value equals what `gasprops state` writes for the same inputs, to the last bit.
"""

from ._core import SPECIES, WINDOW_ORDER, Composition
from ._errors import (
    ArgumentError,
    ConvertError,
    Error,
    FloatError,
    NoSolutionError,
    PropertyWarning,
)
from ._state import BREAKDOWN_KEYS, KEYS, UNITS, state
from . import _core

_core._set_error_classes(Error, FloatError, ConvertError, NoSolutionError, ArgumentError)

__all__ = [
    "ArgumentError",
    "BREAKDOWN_KEYS",
    "Composition",
    "ConvertError",
    "Error",
    "FloatError",
    "KEYS",
    "NoSolutionError",
    "PropertyWarning",
    "SPECIES",
    "UNITS",
    "WINDOW_ORDER",
    "state",
]
