"""The array calls at scale: threads computing at once (the interpreter lock released), and Dask
arrays computed chunk by chunk, on threads or on a cluster's worker processes, each to the bits
of one NumPy call."""

from __future__ import annotations

import pickle
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import dask
import dask.array as da
import distributed
import numpy as np
import pytest

import gasprops

pytestmark = pytest.mark.filterwarnings("ignore::gasprops.PropertyWarning")

FLUE_GAS = {"N2atm": 0.71, "O2": 0.04, "CO2": 0.12, "H2O": 0.12, "CO": 0.005, "SO2": 0.005}


def same(a, b) -> bool:
    """Equal element for element, doubles by their bits (-0 and NaN included), with one dtype."""
    a, b = np.asarray(a), np.asarray(b)
    if a.dtype != b.dtype or a.shape != b.shape:
        return False
    if a.dtype.kind == "f":
        return np.array_equal(a.view(np.uint64), b.view(np.uint64))
    return np.array_equal(a, b)


def assert_same_result(result, expected):
    assert list(result) == list(expected)
    for key in expected:
        assert same(result[key], expected[key]), key


def spread(count: int) -> tuple[np.ndarray, np.ndarray]:
    """T from 300 K to 1700 K against p from 50.5 kPa to 1000.5 kPa, in no order."""
    i = np.arange(count)
    return 300.0 + i % 1401, 50.5 + (i * 7) % 951


def spread_with_failures(count: int) -> tuple[np.ndarray, np.ndarray]:
    T, p = spread(count)
    p[::97] = -1.0  # the logarithm of a negative pressure: an invalid operation
    return T, p


# Each array call by the names of its two values, with a spread of values for it (a few failing).
CALLS = {
    "state": (lambda T, p, **options: gasprops.state(FLUE_GAS, T=T, p=p, **options), spread_with_failures),
    "solve": (
        lambda h, p, **options: gasprops.solve(FLUE_GAS, h=h, p=p, **options),
        lambda count: (np.linspace(-2e4, 9e4, count), np.linspace(50.0, 5000.0, count)),
    ),
    "water": (
        lambda p, h, **options: gasprops.water(p=p, h=h, **options),
        lambda count: (np.linspace(5.0, 1e5, count), np.linspace(-100.0, 4200.0, count)),
    ),
}


# --- Threads ------------------------------------------------------------------------------------


@pytest.mark.parametrize("name", CALLS)
def test_two_threads_on_two_halves_give_the_bits_of_one_call(name):
    call, values = CALLS[name]
    a, b = values(40_000)
    whole = call(a, b, errors="nan")
    assert any(whole["error"]) and not all(whole["error"])  # failures take their own path
    halves = [slice(None, len(a) // 2), slice(len(a) // 2, None)]
    with ThreadPoolExecutor(max_workers=2) as threads:
        first, second = threads.map(lambda half: call(a[half], b[half], errors="nan"), halves)
    assert_same_result({key: np.concatenate([first[key], second[key]]) for key in whole}, whole)


# --- Dask arrays on the threaded scheduler ------------------------------------------------------


@pytest.mark.parametrize("name", CALLS)
@pytest.mark.parametrize("errors", ["raise", "nan"])
def test_dask_arrays_give_dask_arrays_with_the_bits_of_the_numpy_call(name, errors):
    call, values = CALLS[name]
    a, b = values(600)
    if errors == "raise":  # only the states that do not fail
        found = call(a, b, errors="nan")["error"] == ""
        a, b = a[found], b[found]
    a, b = a[: len(a) // 6 * 6].reshape(-1, 6), b[: len(b) // 6 * 6].reshape(-1, 6)
    # One value a chunked Dask array, the other NumPy's.
    lazy = call(da.from_array(a, chunks=(37, 4)), b, errors=errors)
    expected = call(a, b, errors=errors)
    assert errors == "raise" or (expected["error"] != "").any()  # chunks with failures among others
    assert list(lazy) == list(expected)
    for key, value in lazy.items():
        assert isinstance(value, da.Array), key
        assert value.dtype == expected[key].dtype and value.shape == expected[key].shape, key
    (computed,) = dask.compute(lazy, scheduler="threads")
    assert_same_result(computed, expected)


@pytest.mark.parametrize(
    "T, p",
    [
        (da.from_array(np.linspace(300.0, 1700.0, 50)[:, np.newaxis], chunks=(7, 1)), da.from_array(np.linspace(50.0, 500.0, 9), chunks=4)),
        (da.from_array(np.linspace(300.0, 1700.0, 50), chunks=16), 350.0),
        (900.0, da.from_array(np.array(350.0))),  # a 0-d Dask array and a number
    ],
)  # fmt: skip
def test_dask_arrays_broadcast_as_numpy_arrays_do(T, p):
    lazy = gasprops.state(FLUE_GAS, T, p)
    expected = gasprops.state(FLUE_GAS, np.asarray(T), np.asarray(p))
    assert all(value.shape == np.shape(expected["h"]) for value in lazy.values())
    (computed,) = dask.compute(lazy, scheduler="threads")
    assert_same_result(computed, expected)


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda T: gasprops.state("air", T, 101.325), gasprops.FloatError),
        (lambda T: gasprops.solve("air", h=T * 100.0, p=101.325), gasprops.NoSolutionError),
        (lambda T: gasprops.water(T=T, p=101.325), gasprops.RangeError),
    ],
)
def test_a_failure_is_raised_at_compute_time_with_its_index_in_the_whole_array(call, error):
    T = np.full((6, 5), 400.0)
    T[4, 3] = -1e6  # in the chunk starting at (3, 2)
    lazy = call(da.from_array(T, chunks=(3, 2)))
    with pytest.raises(error) as raised:
        lazy["T"].compute(scheduler="threads")
    with pytest.raises(error) as expected:
        call(T)
    assert raised.value.index == expected.value.index == (4, 3)
    assert str(raised.value) == str(expected.value)


def test_the_arguments_are_checked_when_called_not_when_computed():
    T = da.from_array(np.array([300.0, 400.0]))
    with pytest.raises(gasprops.ArgumentError, match="unknown species 'XY'"):
        gasprops.state("XY=1", T)
    with pytest.raises(gasprops.ArgumentError, match="T is a real number"):
        gasprops.state("air", T.astype(complex))
    with pytest.raises(ValueError):
        gasprops.state("air", T, da.ones(3))  # shapes that do not broadcast


def test_the_numpy_path_never_imports_dask():
    code = (
        "import sys, gasprops; gasprops.state('air', [300.0, 900.0]); gasprops.water(T=300, p=[100, 200]); "
        "print('dask' in sys.modules)"
    )
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert done.stdout.strip() == "False"


# --- What travels to worker processes -----------------------------------------------------------


def test_a_composition_and_an_error_pickle_to_themselves():
    mix = gasprops.Composition(FLUE_GAS)
    copy = pickle.loads(pickle.dumps(mix))
    assert copy.fractions == mix.fractions
    assert same(np.array([copy.sum, copy.M]), np.array([mix.sum, mix.M]))
    error = pickle.loads(pickle.dumps(gasprops.NoSolutionError("no state", (2, 3))))
    assert type(error) is gasprops.NoSolutionError
    assert (error.message, error.index, str(error)) == ("no state", (2, 3), "at index (2, 3): no state")


# --- A cluster of worker processes --------------------------------------------------------------


@pytest.fixture(scope="module")
def cluster_client():
    with distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=":0"
    ) as cluster, distributed.Client(cluster) as client:  # fmt: skip
        yield client


def test_a_cluster_of_two_worker_processes_gives_the_bits_of_the_serial_call(cluster_client):
    T, p = spread(2_000_000)
    expected = gasprops.state(FLUE_GAS, T, p, breakdown=True)
    lazy = gasprops.state(FLUE_GAS, da.from_array(T, chunks=250_000), da.from_array(p, chunks=250_000), breakdown=True)
    (computed,) = dask.compute(lazy)  # on the cluster: the client is the default scheduler
    assert_same_result(computed, expected)


def test_a_failure_on_a_worker_reaches_the_caller_with_its_class_and_index(cluster_client):
    T = np.full(10, 400.0)
    T[7] = -1.0
    with pytest.raises(gasprops.FloatError) as raised:
        gasprops.state("air", da.from_array(T, chunks=3))["h"].compute()
    assert raised.value.index == (7,)
    assert raised.value.message == "Invalid floating point operation"
