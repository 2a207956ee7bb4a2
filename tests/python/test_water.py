"""gasprops.water: the keys of gasprops water, broadcasting, the pairs, the errors and their NaN
mode, and the same numbers and messages as the command line."""

from __future__ import annotations

import numpy as np
import pytest

import gasprops


def bits(values) -> np.ndarray:
    """The bit patterns of doubles, so that equality means the same double, -0 and NaN included."""
    return np.asarray(values, dtype=np.float64).view(np.int64)


OPTIONS = {"T": "-T", "p": "-p", "h": "--h", "s": "--s", "x": "-x"}
NUMBER_KEYS = tuple(key for key in gasprops.WATER_KEYS if key not in ("region", "phase"))

# --- Keys ---------------------------------------------------------------------------------------


def test_the_keys_and_units_of_gasprops_water():
    assert gasprops.WATER_KEYS == ("T", "p", "region", "phase", "x", "v", "u", "h", "s", "cp", "cv", "w", "ex_flow")
    assert gasprops.WATER_UNITS["v"] == "m3/kg" and gasprops.WATER_UNITS["s"] == "kJ/kgK"
    assert gasprops.WATER_PAIRS == (("T", "p"), ("p", "h"), ("p", "s"), ("p", "x"), ("T", "x"), ("h", "s"))


def test_a_single_phase_state_has_no_quality_and_a_wet_one_no_cp_cv_w():
    liquid = gasprops.water(T=300, p=3000)
    assert tuple(liquid) == gasprops.WATER_KEYS
    assert liquid["region"] == 1 and liquid["phase"] == "liquid"
    assert np.isnan(liquid["x"]) and not np.isnan(liquid["cp"])
    assert all(np.shape(value) == () for value in liquid.values())

    wet = gasprops.water(p=1000, x=0.5)
    assert wet["region"] == 4 and wet["phase"] == "two-phase" and wet["x"] == 0.5
    assert np.isnan(wet["cp"]) and np.isnan(wet["cv"]) and np.isnan(wet["w"])


def test_at_the_critical_point_cp_and_w_are_nan_and_near_it_finite():
    at = gasprops.water(T=[647.096, 647.1], p=22064)
    assert np.isnan(at["cp"][0]) and np.isnan(at["w"][0]) and np.isfinite(at["cv"][0])
    assert np.isfinite(at["cp"][1]) and np.isfinite(at["w"][1])


# --- Broadcasting -------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "pair, first, second, shape",
    [
        (("T", "p"), [300.0, 500.0, 700.0], 3000.0, (3,)),
        (("T", "p"), np.array([[300.0], [700.0], [1500.0]]), [3.5, 500.0], (3, 2)),  # column against row
        (("p", "x"), np.array([[100.0, 1000.0], [10000.0, 22064.0]]), np.array([0.0, 1.0]), (2, 2)),
        (("h", "s"), [2549.91145, 2217.4392692416777], [8.52238967, 7.0], (2,)),
        (("p", "h"), np.array([], dtype=float), 2000.0, (0,)),
    ],
)
def test_arrays_broadcast_and_each_element_is_its_own_scalar_state(pair, first, second, shape):
    result = gasprops.water(**{pair[0]: first, pair[1]: second})
    a, b = np.broadcast_arrays(np.asarray(first, float), np.asarray(second, float))
    for key, value in result.items():
        assert value.shape == shape, key
    assert result["region"].dtype.kind == "i"
    for index in np.ndindex(shape):
        single = gasprops.water(**{pair[0]: a[index], pair[1]: b[index]})
        for key in NUMBER_KEYS:
            assert bits(result[key][index]) == bits(single[key]), (key, index)
        assert result["region"][index] == single["region"] and result["phase"][index] == single["phase"]


def test_integers_are_read_as_doubles():
    assert bits(gasprops.water(T=np.array([300, 400]), p=100)["h"]).tolist() == bits(
        gasprops.water(T=[300.0, 400.0], p=100.0)["h"]
    ).tolist()


# --- The same numbers as the command line --------------------------------------------------------

# A few states of each pair, as the command line takes them.
CLI_STATES = [
    {"T": "300", "p": "3000"},
    {"T": "700", "p": "30000"},
    {"T": "1500", "p": "500"},
    {"T": "647.096", "p": "22064"},
    {"p": "3000", "h": "115.331273"},
    {"p": "1000", "h": "1500"},
    {"p": "50000", "h": "2500"},
    {"p": "10", "s": "7"},
    {"p": "20000", "s": "4.5"},
    {"p": "100", "x": "0"},
    {"p": "10000", "x": "1"},
    {"T": "500", "x": "0.5"},
    {"T": "647.096", "x": "0.25"},
    {"h": "2549.91145", "s": "8.52238967"},
    {"h": "2217.4392692416777", "s": "7"},
    {"h": "1800", "s": "4"},
]


@pytest.mark.parametrize("given", CLI_STATES, ids=lambda given: ",".join(f"{k}={v}" for k, v in given.items()))
def test_a_state_equals_the_csv_of_gasprops_water(gasprops_cli, given):
    arguments = [word for key, value in given.items() for word in (OPTIONS[key], value)]
    run = gasprops_cli("water", *arguments, "--format", "csv")
    assert run.status == 0, run.err
    expected = {row["quantity"]: row["value"] for row in run.csv_rows()}
    result = gasprops.water(**{key: float(value) for key, value in given.items()})
    assert list(result) == list(expected)
    assert str(result["region"]) == expected["region"] and result["phase"] == expected["phase"]
    for key in NUMBER_KEYS:
        assert bits(result[key]) == bits(float(expected[key]) if expected[key] else np.nan), key


def test_every_row_equals_gasprops_water_table(gasprops_cli):
    # States in every region, and some outside the range (200 K; 2273.15 K above 50 MPa).
    run = gasprops_cli("water-table", "-T", "200:2300:150", "-p", "0.5:100000.5:25000", "--format", "csv")
    assert run.status == 1
    rows = run.csv_rows()
    T = np.array([float(row["T"]) for row in rows])
    p = np.array([float(row["p"]) for row in rows])
    result = gasprops.water(T=T, p=p, errors="nan")
    assert result["error"].tolist() == [row["error"] for row in rows]
    assert result["region"].tolist() == [int(row["region"]) if row["region"] else 0 for row in rows]
    assert result["phase"].tolist() == [row["phase"] for row in rows]
    for key in NUMBER_KEYS:
        expected = [float(row[key]) if row[key] else np.nan for row in rows]
        assert bits(result[key]).tolist() == bits(expected).tolist(), key


# --- Errors -------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "given",
    [
        {"T": "200", "p": "100"},
        {"T": "300", "p": "100001"},
        {"p": "100000", "h": "5000"},
        {"p": "100", "x": "1.5"},
        {"p": "30000", "x": "0.5"},
        {"T": "700", "x": "0"},
        {"h": "-100", "s": "5"},
    ],
    ids=lambda given: ",".join(f"{k}={v}" for k, v in given.items()),
)
def test_a_state_out_of_range_raises_range_error_with_the_command_lines_message(gasprops_cli, given):
    arguments = [word for key, value in given.items() for word in (OPTIONS[key], value)]
    run = gasprops_cli("water", *arguments)
    assert run.status == 1
    with pytest.raises(gasprops.RangeError) as caught:
        gasprops.water(**{key: float(value) for key, value in given.items()})
    assert str(caught.value) == run.messages()[0] and caught.value.index is None
    assert isinstance(caught.value, gasprops.ArgumentError) and isinstance(caught.value, ValueError)


def test_an_array_call_raises_on_the_first_failing_element_and_names_its_index():
    with pytest.raises(gasprops.RangeError) as caught:
        gasprops.water(p=np.array([[100.0, 1000.0], [30000.0, 40000.0]]), x=0.5)
    assert caught.value.index == (1, 0)
    assert str(caught.value).startswith("at index (1, 0): The pressure p = 30000 kPa of a saturated state")


def test_errors_nan_gives_nan_where_a_state_fails_and_keeps_the_given_T_and_p():
    result = gasprops.water(T=np.array([[300.0, 200.0], [2300.0, 500.0]]), p=100.0, errors="nan")
    good = gasprops.water(T=300.0, p=100.0)
    assert result["error"][0, 0] == "" and result["error"][1, 1] == ""
    assert result["error"][0, 1].startswith("The temperature T = 200 K lies outside")
    assert result["error"][1, 0].startswith("The temperature T = 2300 K lies outside")
    assert result["region"].tolist() == [[1, 0], [0, 2]]
    assert result["phase"].tolist() == [["liquid", ""], ["", "vapour"]]
    assert result["T"].tolist() == [[300.0, 200.0], [2300.0, 500.0]] and (result["p"] == 100.0).all()
    for key in NUMBER_KEYS:
        assert bits(result[key][0, 0]) == bits(good[key]), key
        if key not in ("T", "p"):
            assert np.isnan(result[key][0, 1]) and np.isnan(result[key][1, 0]), key


def test_errors_nan_keeps_only_what_the_pair_gives():
    failed = gasprops.water(h=-100.0, s=5.0, errors="nan")
    assert failed["error"].startswith("No state of water") and failed["region"] == 0 and failed["phase"] == ""
    assert np.isnan(failed["T"]) and np.isnan(failed["p"]) and np.isnan(failed["h"])
    at_p = gasprops.water(p=100.0, x=2.0, errors="nan")
    assert at_p["p"] == 100.0 and np.isnan(at_p["T"]) and np.isnan(at_p["x"])
    assert gasprops.water(T=300.0, p=100.0, errors="nan")["error"] == ""


# The pairs name the Python arguments, never the command line's options.
PAIR_MESSAGE = "give one pair: T and p, p and h, p and s, p and x, T and x, or h and s; not "


@pytest.mark.parametrize(
    "arguments, given",
    [
        ({}, "none"),
        ({"T": 300.0}, "T"),
        ({"T": 300.0, "p": 100.0, "h": 100.0}, "T and p and h"),
        ({"h": 100.0, "x": 0.5}, "h and x"),
        ({"T": 300.0, "s": 1.0}, "T and s"),
        ({"p": 100.0, "x": None}, "p"),  # None is not given
    ],
)
def test_anything_but_one_pair_is_refused(arguments, given):
    with pytest.raises(gasprops.ArgumentError) as caught:
        gasprops.water(**arguments)
    assert str(caught.value) == PAIR_MESSAGE + given


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: gasprops.water(300.0, 100.0), TypeError, "takes 0 positional arguments"),
        (lambda: gasprops.water(T=300.0, P=100.0), TypeError, "unexpected keyword argument 'P'"),
        (lambda: gasprops.water(T=300.0, p=100.0, errors="ignore"), gasprops.ArgumentError, "errors is \"raise\" or \"nan\", not 'ignore'"),
        (lambda: gasprops.water(T="300", p=100.0), gasprops.ArgumentError, "T is a real number or an array of real numbers, not '300'"),
        (lambda: gasprops.water(T=[300.0, 400.0], p=[1.0, 2.0, 3.0]), ValueError, "shape mismatch"),
    ],
)  # fmt: skip
def test_bad_arguments(call, error, message):
    with pytest.raises(error) as caught:
        call()
    assert message in str(caught.value)
