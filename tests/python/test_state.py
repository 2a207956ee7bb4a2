"""gasprops.state: broadcasting, the forms of a composition, the same numbers and messages as the
command line, the errors and their NaN mode."""

from __future__ import annotations

import warnings

import numpy as np
import pytest

import gasprops

FLUE_GAS = {"N2atm": 0.71, "O2": 0.04, "CO2": 0.12, "H2O": 0.12, "CO": 0.005, "SO2": 0.005}


def bits(values) -> np.ndarray:
    """The bit patterns of doubles, so that equality means the same double, -0 and NaN included."""
    return np.asarray(values, dtype=np.float64).view(np.int64)


# --- Broadcasting -------------------------------------------------------------------------------


def test_scalars_give_scalars_under_the_keys_of_gasprops_state():
    result = gasprops.state("air", 1200)
    assert tuple(result) == gasprops.KEYS
    assert gasprops.KEYS == (
        "sum", "M", "T", "p", "v", "u", "h", "hf", "h_total", "s",
        "ex_flow", "ex_chem", "ex_total", "cp", "cv", "k",
    )  # fmt: skip
    assert all(np.shape(value) == () for value in result.values())
    assert result["T"] == 1200 and result["p"] == 101.325


@pytest.mark.parametrize(
    "T, p, shape",
    [
        ([300.0, 900.0, 1500.0], 350.0, (3,)),  # 1-D with a scalar
        (np.array([[300.0], [900.0], [1500.0]]), [101.325, 500.0], (3, 2)),  # column against row
        (np.full((2, 3), 700.0), np.array([[100.0, 200.0, 300.0], [400.0, 500.0, 600.0]]), (2, 3)),
        (np.array([], dtype=float), 101.325, (0,)),
    ],
)
def test_arrays_broadcast_and_each_element_is_its_own_scalar_state(T, p, shape):
    result = gasprops.state(FLUE_GAS, T, p, breakdown=True)
    T_b, p_b = np.broadcast_arrays(np.asarray(T, float), np.asarray(p, float))
    for key, value in result.items():
        assert value.shape == shape, key
    for index in np.ndindex(shape):
        single = gasprops.state(FLUE_GAS, T_b[index], p_b[index], breakdown=True)
        for key in result:
            assert bits(result[key][index]) == bits(single[key]), (key, index)


def test_integer_arrays_are_read_as_doubles():
    assert bits(gasprops.state("air", np.array([300, 1200]))["h"]).tolist() == bits(
        gasprops.state("air", [300.0, 1200.0])["h"]
    ).tolist()


# --- The forms of a composition -----------------------------------------------------------------


def window_sequence(fractions: dict[str, float]) -> list[float]:
    return [fractions.get(name, 0.0) for name in gasprops.WINDOW_ORDER]


# After C2H6 the window's order leaves the composition order: C3H8, C4H10 and C2H2 before H2.
LPG_AND_HYDROGEN = {"C3H8": 0.3, "C4H10": 0.2, "C2H2": 0.05, "H2": 0.25, "N2": 0.1, "SO2": 0.1}


@pytest.mark.parametrize(
    "forms",
    [
        ["air", "N2atm=0.7901,O2=0.2099", {"N2atm": 0.7901, "O2": 0.2099}, window_sequence({"N2atm": 0.7901, "O2": 0.2099})],
        ["C3H8=0.3,C4H10=0.2,C2H2=0.05,H2=0.25,N2=0.1,SO2=0.1", LPG_AND_HYDROGEN, window_sequence(LPG_AND_HYDROGEN), np.array(window_sequence(LPG_AND_HYDROGEN))],
        ["CH4=1", "CH4", " CH4 ", {"CH4": 1.0}],  # a species alone
    ],
)  # fmt: skip
def test_every_form_of_a_mix_gives_the_same_state(forms):
    expected = gasprops.state(forms[0], [300.0, 1100.0], 250.0, breakdown=True)
    for mix in forms[1:] + [gasprops.Composition(forms[0])]:
        result = gasprops.state(mix, [300.0, 1100.0], 250.0, breakdown=True)
        for key in expected:
            assert bits(result[key]).tolist() == bits(expected[key]).tolist(), (mix, key)


def test_the_window_order_is_the_fields_top_to_bottom():
    assert gasprops.WINDOW_ORDER == (
        "N2atm", "O2", "CO2", "H2O", "CO", "CH4", "C2H4", "C2H6", "C3H8",
        "C4H10", "C2H2", "H2", "H2S", "NO2", "NO", "N2", "SO2",
    )  # fmt: skip
    assert sorted(gasprops.WINDOW_ORDER) == sorted(gasprops.SPECIES)


def test_a_composition_keeps_its_fractions_as_given():
    c = gasprops.Composition({"CH4": 0.5, "O2": "0.25"})  # a text is read by the number rules
    assert c.fractions["CH4"] == 0.5 and c.fractions["O2"] == 0.25 and c.fractions["N2atm"] == 0
    assert c.sum == 0.75
    assert repr(c) == "Composition({'O2': 0.25, 'CH4': 0.5})"


# --- The same numbers as the command line --------------------------------------------------------

# Mixtures and ranges: inside and outside the correlations' range, below and above p0, a state that
# fails (T = 0) in the middle of a table.
CLI_TABLES = [
    ("air", "250:1800:77.5", "20:1020:250"),
    ("N2atm=0.72,O2=0.03,CO2=0.1,H2O=0.15", "0:1500:300", "101.325"),
    ("CH4=0.1,O2=0.2,N2atm=0.7", "273.15:1773.15:100", "0.5:3000.5:1000"),
    ("C3H8=0.3,C4H10=0.2,C2H2=0.05,H2=0.25,N2=0.1,SO2=0.1", "300:2300:333.3", "50"),
    ("N2atm=0.7,O2=0.05,CO2=0.1,H2O=0.12,CO=0.02,SO2=0.01", "1e-3:1e-3:1", "1e-300"),
]


@pytest.mark.parametrize("mix, T, p", CLI_TABLES)
def test_every_value_equals_the_shortest_text_of_gasprops_table(gasprops_cli, mix, T, p):
    run = gasprops_cli("table", "--mix", mix, "-T", T, "-p", p, "--format", "csv", "--breakdown")
    rows = run.csv_rows()
    assert rows
    temperatures = np.array([float(row["T"]) for row in rows])
    pressures = np.array([float(row["p"]) for row in rows])
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", gasprops.PropertyWarning)
        result = gasprops.state(mix, temperatures, pressures, breakdown=True, errors="nan")
    assert result["error"].tolist() == [row["error"] for row in rows]
    for key in gasprops.KEYS + gasprops.BREAKDOWN_KEYS:
        expected = [float(row[key]) if row[key] else np.nan for row in rows]
        assert bits(result[key]).tolist() == bits(expected).tolist(), key


@pytest.mark.filterwarnings("ignore::gasprops.PropertyWarning")
@pytest.mark.parametrize("T, p", [("1200", "101.325"), ("298.15", "1e4"), ("1773.15", "0.001")])
def test_a_single_state_equals_gasprops_state(gasprops_cli, T, p):
    mix = "CH4=0.1,C2H6=0.05,O2=0.2,N2atm=0.6,H2O=0.05"
    run = gasprops_cli("state", "--mix", mix, "-T", T, "-p", p, "--format", "csv", "--breakdown")
    assert run.status == 0
    expected = {row["quantity"]: float(row["value"]) for row in run.csv_rows()}
    result = gasprops.state(mix, float(T), float(p), breakdown=True)
    assert list(result) == list(expected)
    for key, value in expected.items():
        assert bits(result[key]) == bits(value), key


# --- Errors -------------------------------------------------------------------------------------

# Each failure as the command line meets it, and the class Python raises for it.
FAILURES = [
    (gasprops.FloatError, ("air", 0.0), ("--mix", "air", "-T", "0")),
    (gasprops.FloatError, ("air", -5.0), ("--mix", "air", "-T", "-5")),
    (gasprops.FloatError, ("air", 300.0, 0.0), ("--mix", "air", "-T", "300", "-p", "0")),
    (gasprops.FloatError, ("air", 300.0, -1.0), ("--mix", "air", "-T", "300", "-p", "-1")),
    (gasprops.FloatError, ("air", 1e308), ("--mix", "air", "-T", "1e308")),
    (gasprops.FloatError, ({"CH4": 1e308, "O2": 1e308}, 300.0), ("--mix", "CH4=1e308,O2=1e308", "-T", "300")),
    (gasprops.FloatError, ("CH4=1e400", 300.0), ("--mix", "CH4=1e400", "-T", "300")),
    (gasprops.ConvertError, ("CH4=abc", 300.0), ("--mix", "CH4=abc", "-T", "300")),
    (gasprops.ConvertError, ({"CH4": " 0;5"}, 300.0), ("--mix", "CH4= 0;5", "-T", "300")),
    (gasprops.ArgumentError, ("XY=1", 300.0), ("--mix", "XY=1", "-T", "300")),
    (gasprops.ArgumentError, ("CH4=0.1,CH4=0.2", 300.0), ("--mix", "CH4=0.1,CH4=0.2", "-T", "300")),
    (gasprops.ArgumentError, ("CH4:0.1,O2=1", 300.0), ("--mix", "CH4:0.1,O2=1", "-T", "300")),
]  # fmt: skip


@pytest.mark.parametrize("error_class, arguments, command_line", FAILURES)
def test_each_failure_raises_its_class_with_the_command_lines_message(
    gasprops_cli, error_class, arguments, command_line
):
    run = gasprops_cli("state", *command_line)
    assert run.status != 0
    with pytest.raises(error_class) as caught:
        gasprops.state(*arguments)
    # Python names the argument where the command line names its option.
    expected = run.messages()[0].replace(" in --mix", " in mix")
    assert str(caught.value) == expected
    assert caught.value.message == expected and caught.value.index is None
    assert isinstance(caught.value, gasprops.Error) and isinstance(caught.value, ValueError)


def test_an_array_call_raises_on_the_first_failing_element_and_names_its_index():
    T = np.array([[300.0, 600.0], [900.0, 0.0], [-1.0, 1200.0]])
    with pytest.raises(gasprops.FloatError) as caught:
        gasprops.state("air", T)
    assert caught.value.index == (1, 1)
    assert caught.value.message == "Invalid floating point operation"
    assert str(caught.value) == "at index (1, 1): Invalid floating point operation"


def test_errors_nan_gives_nan_where_a_state_fails_and_its_message_beside_it():
    T = np.array([[300.0, 0.0], [1e308, 1200.0]])
    p = np.array([101.325, 0.0])
    result = gasprops.state(FLUE_GAS, T, p, errors="nan", breakdown=True)
    assert result["error"].tolist() == [
        ["", "Invalid floating point operation"],
        ["Floating point overflow", "Floating point division by zero"],
    ]
    good = gasprops.state(FLUE_GAS, 300.0, 101.325, breakdown=True)
    for key, value in result.items():
        if key == "error":
            continue
        assert bits(value[0, 0]) == bits(good[key]), key
        if key in ("T", "p"):  # the state itself is kept, as in the command line's row
            assert value.tolist() == np.broadcast_arrays(T, p)[key == "p"].tolist()
        else:
            assert np.isnan(value[0, 1]) and np.isnan(value[1, 0]) and np.isnan(value[1, 1]), key


def test_errors_nan_on_a_scalar_and_on_a_computed_state():
    failed = gasprops.state("air", 0.0, errors="nan")
    assert failed["error"] == "Invalid floating point operation" and np.isnan(failed["h"])
    computed = gasprops.state("air", 300.0, errors="nan")
    assert computed["error"] == "" and computed["h"] == gasprops.state("air", 300.0)["h"]


def test_an_error_in_the_mix_is_raised_whatever_errors_says():
    with pytest.raises(gasprops.ConvertError):
        gasprops.state("CH4=x", [300.0, 400.0], errors="nan")


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: gasprops.state("air", 300, errors="ignore"), "errors is \"raise\" or \"nan\", not 'ignore'"),
        (lambda: gasprops.state("air", "300"), "T is a real number or an array of real numbers, not '300'"),
        (lambda: gasprops.state("air", 300, 1 + 2j), "p is a real number or an array of real numbers, not (1+2j)"),
        (lambda: gasprops.state({"CH4": True}, 300), "the fraction of CH4 is not a number: True"),
        (lambda: gasprops.state({"Methane": 1}, 300), "unknown species 'Methane' in mix (the species are N2atm, O2, CO2, H2O, CO, CH4, C2H4, C2H6, H2, N2, H2S, C3H8, C4H10, NO2, NO, C2H2, SO2)"),
        (lambda: gasprops.state([0.5, 0.5], 300), "a sequence of fractions holds the 17 species in the window's order, not 2"),
        (lambda: gasprops.state(42, 300), "mix is \"air\", a species, a text SPECIES=FRACTION,..., a dict of species and fractions or a sequence of 17 fractions, not 42"),
    ],
)  # fmt: skip
def test_bad_arguments_raise_argument_error(call, message):
    with pytest.raises(gasprops.ArgumentError) as caught:
        call()
    assert str(caught.value) == message


def test_shapes_that_do_not_broadcast_are_refused():
    with pytest.raises(ValueError):
        gasprops.state("air", [300.0, 400.0], [100.0, 200.0, 300.0])


# --- Warnings -----------------------------------------------------------------------------------


def test_warnings_are_the_command_lines_each_shown_once(gasprops_cli):
    run = gasprops_cli("table", "--mix", "CH4=0.5", "-T", "1500:2000:100", "--format", "csv")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        gasprops.state({"CH4": 0.5}, np.arange(1500.0, 2001.0, 100.0))
    texts = [str(w.message) for w in caught if w.category is gasprops.PropertyWarning]
    expected = [m[len("warning: "):] for m in run.messages() if m.startswith("warning: ")]
    assert sorted(texts) == sorted(expected)
    assert len(set(texts)) == len(texts) == 5  # the sum, CH4's cp, and T = 1800, 1900, 2000 K


def test_the_warnings_docstring_gives_the_range_the_warning_gives():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        gasprops.state("air", 2000.0)
    (text,) = [str(w.message) for w in caught if "the range the correlations" in str(w.message)]
    stated = text[text.index("outside ") + len("outside ") : text.index(",")]
    assert stated in " ".join(gasprops.PropertyWarning.__doc__.split())


def test_a_state_inside_the_range_draws_no_warning():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        gasprops.state("air", np.linspace(300.0, 1700.0, 50))
