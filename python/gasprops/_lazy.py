"""The array calls over Dask arrays: the NumPy call on each chunk, as one task per chunk.

Dask is imported here only when a Dask array was passed: the NumPy path never loads it. The
functions that run on the workers (_chunk and the call it is given: gasprops.state, solve or
water) are module-level, so a worker process unpickles them by importing gasprops.
"""

from __future__ import annotations

import operator
import sys
from typing import Any, Callable

import numpy as np

from . import _core
from ._errors import ArgumentError, Error


def is_dask(*values: Any) -> bool:
    """Whether any of the values is a Dask array (never true before dask.array was imported)."""
    array = sys.modules.get("dask.array")
    return array is not None and any(isinstance(value, array.Array) for value in values)


def chunkwise(call: Callable[..., dict[str, Any]], values: dict[str, Any], **options: Any) -> dict[str, Any]:
    """call(**values, **options) as a dict of Dask arrays, one task per chunk computing every key.

    The values broadcast together, their chunks unified; each chunk is computed by the NumPy call
    on its flat values, so each element is what the NumPy call gives it. The options (the
    composition among them) travel with every task.
    """
    import dask.array as da
    from dask.base import tokenize
    from dask.core import flatten
    from dask.highlevelgraph import HighLevelGraph

    names = tuple(values)
    arrays = da.broadcast_arrays(*(_real(da.asarray(value), name) for name, value in values.items()))
    ndim = arrays[0].ndim
    # The keys and their types: the call on no state at all.
    empty = call(**{name: np.empty(0) for name in names}, **options)

    # Each chunk's task gives the tuple of its arrays, one per key.
    name = f"gasprops-{call.__name__}-" + tokenize(call.__name__, names, _token(options), *arrays)
    chunks = da.map_blocks(
        _chunk, *arrays, call=call, names=names, options=options,
        name=name, dtype=object, meta=np.empty((0,) * ndim, dtype=object),
    )  # fmt: skip

    result = {}
    for position, (key, like) in enumerate(empty.items()):
        leaf = f"{name}-{key}"
        tasks = {(leaf,) + block[1:]: (operator.getitem, block, position) for block in flatten(chunks.__dask_keys__())}
        graph = HighLevelGraph.from_collections(leaf, tasks, dependencies=[chunks])
        result[key] = da.Array(graph, leaf, chunks=chunks.chunks, meta=np.empty((0,) * ndim, dtype=like.dtype))
    return result


def _chunk(*arrays: np.ndarray, call: Callable[..., dict[str, Any]], names: tuple[str, ...],
           options: dict[str, Any], block_info: dict) -> tuple[np.ndarray, ...]:  # fmt: skip
    """One chunk: the NumPy call on its flat values, each result back in the chunk's shape. An
    error names the element's index in the whole array, not in the chunk."""
    shape = arrays[0].shape
    try:
        result = call(**{name: array.ravel() for name, array in zip(names, arrays)}, **options)
    except Error as error:
        if error.index is None:
            raise
        start = [begin for begin, _ in block_info[None]["array-location"]]
        within = np.unravel_index(error.index[0], shape)
        index = tuple(int(begin + i) for begin, i in zip(start, within))
        raise type(error)(error.message, index or None) from None
    return tuple(value.reshape(shape) for value in result.values())


def _real(array: Any, name: str) -> Any:
    # As _as_real_array for NumPy: complex numbers, strings and objects are not real numbers.
    if array.dtype.kind not in "iuf":
        raise ArgumentError(f"{name} is a real number or an array of real numbers, not {array!r}")
    return array.astype(np.float64)


def _token(options: dict[str, Any]) -> tuple:
    # A Composition by its fractions, so that the same call gives the same task names.
    return tuple(
        (key, value.__getstate__() if isinstance(value, _core.Composition) else value)
        for key, value in sorted(options.items())
    )
