"""The errors of gasprops: one class per kind, each a ValueError.

str(error) is the command line's message; an error of an array call names the failing element
first ("at index (2, 3): Invalid floating point operation"). The bare message is error.message and
the element error.index (None for a scalar call).
"""

from __future__ import annotations


class Error(ValueError):
    """Base of the gasprops errors."""

    message: str
    index: tuple[int, ...] | None

    def __init__(self, message: str, index: tuple[int, ...] | None = None) -> None:
        super().__init__(message if not index else f"at index {index}: {message}")
        self.message = message
        self.index = index

    def __reduce__(self):
        # Raised in a worker process, the error reaches the caller with its message and index.
        return type(self), (self.message, self.index)


class FloatError(Error):
    """A floating-point fault ended the calculation: "Invalid floating point operation",
    "Floating point division by zero" or "Floating point overflow"."""


class ConvertError(Error):
    """A text is not a number by the calculator's rules: "'abc' is not a valid floating point value"."""


class NoSolutionError(Error):
    """No state in the temperature range gives the values asked for."""


class ArgumentError(Error):
    """An argument that cannot be used: an unknown species, a wrong form of mix, a bad option."""


class RangeError(ArgumentError):
    """A state of water outside the range of IAPWS-IF97, or a pair no state has: the library's
    message names the quantity, its value and the valid range."""


class PlantError(Error):
    """A plant that cannot be read or solved as described: a fault of form in its file or dicts
    (the message names the file and line, or the argument: "streams['7']: unknown key 'Temp'"), a
    quantity nothing fixes or one fixed twice, a physical impossibility, no convergence.

    Where the fault lies, None where it concerns none: stream or component (its name), key (the
    key of its table) and line (in the plant file)."""

    stream: str | None
    component: str | None
    key: str | None
    line: int | None

    def __init__(
        self,
        message: str,
        index: tuple[int, ...] | None = None,
        *,
        stream: str | None = None,
        component: str | None = None,
        key: str | None = None,
        line: int | None = None,
    ) -> None:
        super().__init__(message, index)
        self.stream = stream
        self.component = component
        self.key = key
        self.line = line

    def __reduce__(self):
        return type(self), (self.message, self.index), self.__dict__


class PlantTypeError(PlantError, TypeError):
    """A value of a plant of the wrong type: a number where a dict of keys belongs, a key that is
    not a str, a text or a list where a number belongs ("streams['1']: T must be a number")."""


class PlantWarning(UserWarning):
    """What a solved plant warns of: a stream that no component takes in or gives out, left out of
    the plant. Never changes a result."""


class PropertyWarning(UserWarning):
    """A computed state the correlations do not vouch for: fractions that do not sum to 1, a
    temperature outside 250 K to 1773.15 K, a species above the limit of its cp. Never changes a
    result."""
