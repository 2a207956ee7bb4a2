# Type hints of the extension module gasprops._core (the package's own functions carry theirs).
from typing import Any, Mapping, Sequence

import numpy as np
import numpy.typing as npt

SPECIES: tuple[str, ...]
WINDOW_ORDER: tuple[str, ...]

class Composition:
    """A mixture of the 17 species, read once and reused."""

    def __init__(self, mix: str | Mapping[str, float | str] | Sequence[float] | npt.NDArray[np.float64] | Composition) -> None: ...
    @property
    def fractions(self) -> dict[str, float]: ...
    @property
    def sum(self) -> float: ...
    @property
    def M(self) -> float: ...

def state_keys(breakdown: bool = False) -> list[tuple[str, str]]: ...
def _states(
    mix: Any, T: npt.NDArray[np.float64], p: npt.NDArray[np.float64], breakdown: bool, stop_at_failure: bool
) -> tuple[npt.NDArray[np.float64], list[tuple[int, type, str]], list[str]]: ...
def _set_error_classes(error: type, float_error: type, convert_error: type, no_solution: type, argument: type) -> None: ...
