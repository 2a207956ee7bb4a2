"""gasprops.Plant: the CGAM plant read from its file and built from dicts, solved; a sweep from
the last solution; faults named as Python names the arguments; results with and without pandas."""

from __future__ import annotations

import json
import math
import struct
import sys
from pathlib import Path

import pytest

import gasprops

CGAM_FILE = Path(__file__).resolve().parents[2] / "examples" / "cgam.toml"

# examples/cgam.toml as dicts, written as a user would write them.
CGAM = dict(
    ambient={"T": 298.15, "p": 101.3},
    plant={"net_power": 30000, "fuel": ["10", "1"], "product_net_power": True, "product_gains": [("9", "8")]},
    streams={
        "1": {"mix": "N2=0.7748,O2=0.2059,CO2=0.0003,H2O=0.019", "T": 298.15, "p": 101.3},
        "2": {},
        "3": {"T": 850},
        "4": {"T": 1520},
        "5": {},
        "6": {},
        "6p": {},
        "7": {"p": 101.3},
        "8": {"fluid": "water", "T": 298.15, "p": 2000, "m": 14},
        "8p": {"fluid": "water"},
        "9": {"fluid": "water", "x": 1},
        "10": {"mix": "CH4", "T": 298.15, "p": 1200},
    },
    components={
        "AC": {"type": "compressor", "inlet": "1", "outlet": "2", "pressure_ratio": 10, "efficiency": 0.86},
        "APH": {"type": "heat_exchanger", "hot_inlet": "5", "hot_outlet": "6", "cold_inlet": "2", "cold_outlet": "3",
                "hot_pressure_ratio": 0.97, "cold_pressure_ratio": 0.95},
        "CC": {"type": "combustion_chamber", "oxidant": "3", "fuel": "10", "outlet": "4", "pressure_ratio": 0.95,
               "heat_loss": 0.02},
        "GT": {"type": "gas_turbine", "inlet": "4", "outlet": "5", "efficiency": 0.86},
        "EV": {"type": "evaporator", "gas_inlet": "6", "gas_outlet": "6p", "water_inlet": "8p", "water_outlet": "9",
               "gas_pressure_ratio": 0.9746794344808963},
        "EC": {"type": "economizer", "gas_inlet": "6p", "gas_outlet": "7", "water_inlet": "8", "water_outlet": "8p",
               "gas_pressure_ratio": 0.9746794344808963, "approach": 15},
    },
)  # fmt: skip

STREAM_KEYS = ["fluid", "T", "p", "m", "n", "h", "s", "x", "H", "H_total", "ex_flow", "ex_chem", "ex_total"]
COMPONENT_KEYS = ["type", "inlets", "outlets", "power", "heat", "ex_F", "ex_P", "ex_D", "epsilon", "y_D", "y_D_star"]
PLANT_KEYS = ["ex_F", "ex_P", "ex_D", "ex_L", "epsilon", "net_power", "heat_input", "first_law_efficiency", "fuels",
              "energy_residual", "exergy_residual"]


@pytest.fixture(autouse=True)
def without_pandas(request, monkeypatch):
    """Results as dicts, whether pandas is installed or not, except in the tests of DataFrames."""
    if "with_pandas" not in request.fixturenames:
        monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas then raises ImportError


@pytest.fixture
def with_pandas():
    return pytest.importorskip("pandas")


def bits(value):
    """A result's value exactly: floats by their bits, lists and None as they are."""
    return struct.pack("<d", value) if isinstance(value, float) else value


def exactly(rows: dict) -> dict:
    return {name: {key: bits(value) for key, value in row.items()} for name, row in rows.items()}


@pytest.fixture(scope="module")
def from_file():
    """The CGAM plant from its file, solved once, its results as dicts."""
    with pytest.MonkeyPatch.context() as patch:
        patch.setitem(sys.modules, "pandas", None)
        result = gasprops.Plant.from_file(CGAM_FILE).solve()
        assert type(result.streams) is dict and type(result.components) is dict  # kept as dicts
    return result


def test_cgam_from_its_file_raises_the_published_steam(from_file):
    # Saturated steam at 20 bar: IAPWS-IF97 gives T_sat(2 MPa) = 485.53 K.
    steam = from_file.streams["9"]
    assert steam["T"] == pytest.approx(485.53, abs=0.01)
    assert steam["fluid"] == "water" and steam["p"] == 2000 and steam["m"] == 14
    assert from_file.plant["net_power"] == pytest.approx(30000, rel=1e-12)
    assert abs(from_file.plant["energy_residual"]) < 1e-9 and abs(from_file.plant["exergy_residual"]) < 1e-9


def test_cgam_from_dicts_gives_the_files_numbers_to_the_bit(from_file):
    from_dicts = gasprops.Plant(**CGAM).solve()
    assert exactly(from_dicts.streams) == exactly(from_file.streams)
    assert exactly(from_dicts.components) == exactly(from_file.components)
    assert exactly({"": from_dicts.plant}) == exactly({"": from_file.plant})
    assert from_dicts.solver == from_file.solver


@pytest.mark.parametrize("path", sorted(CGAM_FILE.parent.glob("*.toml")), ids=lambda path: path.name)
def test_every_example_plant_written_back_as_dicts_solves_to_the_same_bits(path):
    read = gasprops.Plant.from_file(path)
    written = gasprops.Plant(streams=read.streams, components=read.components, ambient=read.ambient, plant=read.plant)
    first, second = read.solve(), written.solve()
    assert exactly(second.streams) == exactly(first.streams)
    assert exactly(second.components) == exactly(first.components)
    assert exactly({"": second.plant}) == exactly({"": first.plant})


def test_a_plant_read_from_a_file_shows_the_files_keys():
    plant = gasprops.Plant.from_file(CGAM_FILE)
    assert plant.components == CGAM["components"]
    assert plant.ambient == CGAM["ambient"]
    assert plant.plant == {**CGAM["plant"], "product_gains": [["9", "8"]]}
    for name, stream in CGAM["streams"].items():
        given = dict(plant.streams[name])
        if "mix" in stream:
            assert gasprops.Composition(given.pop("mix")).fractions == gasprops.Composition(stream["mix"]).fractions
        assert given == {key: value for key, value in stream.items() if key != "mix"}, name
    assert plant.streams["10"]["mix"] == "CH4"  # a species alone, as the file writes it


def test_every_component_type_keeps_its_stream_keys():
    # Read from a file, then written back as dicts and read again: each key names the same stream.
    text = """
        [streams]
        a = { mix = "air", T = 300, p = 100, n = 1 }
        b = {}
        c = {}
        d = {}
        e = {}
        w1 = { fluid = "water" }
        w2 = { fluid = "water" }
        w3 = { fluid = "water" }
        w4 = { fluid = "water" }
        [components]
        M = { type = "mixer", inlets = ["a", "b"], outlet = "c" }
        S = { type = "splitter", inlet = "c", outlets = ["d", "e"], fraction = 0.5 }
        K = { type = "condenser", inlet = "w1", outlet = "w2", cooling_inlet = "w3", cooling_outlet = "w4" }
    """
    plant = gasprops.Plant.from_text(text)
    assert plant.components == {
        "M": {"type": "mixer", "inlets": ["a", "b"], "outlet": "c"},
        "S": {"type": "splitter", "inlet": "c", "outlets": ["d", "e"], "fraction": 0.5},
        "K": {"type": "condenser", "inlet": "w1", "outlet": "w2", "cooling_inlet": "w3", "cooling_outlet": "w4"},
    }
    again = gasprops.Plant(streams=plant.streams, components=plant.components)
    assert again.components == plant.components and again.streams == plant.streams


def test_a_sweep_starts_each_solve_from_the_last_solution():
    plant = gasprops.Plant.from_file(CGAM_FILE)
    for ratio in (8, 9, 10, 11, 12):
        plant.components["AC"]["pressure_ratio"] = ratio
        result = plant.solve()
        assert result.streams["2"]["p"] == pytest.approx(101.3 * ratio, rel=1e-12)
        assert result.solver["residual"] < 1e-11
        if ratio in (9, 10):  # where the components' guesses also lead to the solution
            fresh = gasprops.Plant.from_file(CGAM_FILE)
            fresh.components["AC"]["pressure_ratio"] = ratio
            guessed = fresh.solve()
            assert result.solver["iterations"] < guessed.solver["iterations"], ratio
            # Both solutions close every balance to 1e-9 of its flows.
            assert result.plant["epsilon"] == pytest.approx(guessed.plant["epsilon"], rel=1e-9), ratio
            for name, stream in result.streams.items():
                assert stream["T"] == pytest.approx(guessed.streams[name]["T"], rel=1e-9), (ratio, name)


def test_a_failed_solve_leaves_the_last_solution_to_start_from():
    plant = gasprops.Plant(**CGAM)
    solved = plant.solve()
    plant.streams["10"]["p"] = 900  # below the preheated air's 962.7 kPa: the fuel cannot enter
    with pytest.raises(gasprops.PlantError, match="the fuel could not enter"):
        plant.solve()
    plant.streams["10"]["p"] = 1200
    again = plant.solve()
    assert again.streams["9"]["T"] == pytest.approx(solved.streams["9"]["T"], rel=1e-12)
    assert again.solver["iterations"] < solved.solver["iterations"]


def test_a_start_that_fails_gives_way_to_the_guesses():
    plant = gasprops.Plant(**CGAM)
    plant.solve()
    plant.streams["1"]["mix"] = "air"  # no water in the air: the last solution's flows of H2O mislead
    fresh = gasprops.Plant(**{**CGAM, "streams": {**CGAM["streams"], "1": {**CGAM["streams"]["1"], "mix": "air"}}})
    expected = fresh.solve()
    result = plant.solve()
    for name, stream in result.streams.items():
        assert stream["T"] == pytest.approx(expected.streams[name]["T"], rel=1e-9), name


# --- Faults -----------------------------------------------------------------------------------------


def changed(change):
    def build():
        plant = gasprops.Plant(**CGAM)
        change(plant)
        plant.solve()

    return build


SPECIES = "N2atm, O2, CO2, H2O, CO, CH4, C2H4, C2H6, H2, N2, H2S, C3H8, C4H10, NO2, NO, C2H2, SO2"
TYPES = (
    "compressor, gas_turbine, mixer, splitter, heat_exchanger, combustion_chamber, pump, steam_turbine, "
    "condenser, economizer, evaporator, superheater"
)

FAULTS = [
    (lambda p: p.streams["7"].update(Temp=400), "streams['7']: unknown key 'Temp' (the keys of a stream: fluid, mix, T, p, m, n, x, cost, cost_lhv)"),
    (lambda p: p.streams["1"].update(T="hot"), "streams['1']: T must be a number"),
    (lambda p: p.streams["1"].update(T=math.inf), "streams['1']: T must be a finite number"),
    (lambda p: p.streams["1"].update(m=10, n=0.3), "streams['1']: both m and n given (give one flow)"),
    (lambda p: p.streams["8"].update(mix="air"), "streams['8']: mix is for gas streams only"),
    (lambda p: p.streams["1"].update(mix={"Methane": 1}), f"streams['1']: unknown species 'Methane' in mix (the species are {SPECIES})"),
    (lambda p: p.streams["1"].update(mix="CH4=abc"), "streams['1']: mix: 'abc' is not a valid floating point value"),
    (lambda p: p.streams["1"].update(T=object), "streams['1']['T'] is <class 'object'>: a plant takes numbers, str, True or False, lists and dicts"),
    (lambda p: p.streams.update({"3": 850}), "streams['3'] is a dict of its keys, not 850"),
    (lambda p: p.streams.update({3: {}}), "streams: a name is a str, not 3"),
    (lambda p: p.components["AC"].update(type="compresor"), f"components['AC']: type 'compresor' is not a component type ({TYPES})"),
    (lambda p: p.components["AC"].update(efficiency="high"), "components['AC']: efficiency must be a number"),
    (lambda p: p.components["AC"].update(pr=10), "components['AC']: unknown key 'pr' (the keys of a compressor: type, inlet, outlet, pressure_ratio, outlet_pressure, efficiency, power, Z, cost_function)"),
    (lambda p: p.components["AC"].pop("inlet"), "components['AC']: missing key 'inlet'"),
    (lambda p: p.components["GT"].update(inlet="55"), "components['GT']: the stream '55' is not described in streams"),
    (lambda p: p.components["AC"].update(outlet="3"), "components['APH']: the stream '3' is already the outlet of components['AC']"),
    (lambda p: p.ambient.update(Tamb=300), "ambient: unknown key 'Tamb' (the keys of ambient: T, p)"),
    (lambda p: p.plant.update(fuel=["11"]), "plant['fuel']: the stream '11' is not described in streams"),
    (lambda p: p.plant.update(product_gains=[["9"]]), "plant: product_gains must be a list of [to, from] pairs of stream names"),
    # The solver's own messages name the components as the dicts do, and no line.
    (lambda p: p.components["AC"].update(efficiency=1.5), "components['AC']: efficiency is 1.5; it must be in (0, 1]"),
    (lambda p: p.streams["8"].update(m=-14), "streams['8']: m is -14; the flow must be positive"),
]  # fmt: skip


@pytest.mark.parametrize("change, message", FAULTS)
def test_faults_of_a_plant_made_of_dicts_name_the_arguments(change, message):
    with pytest.raises(gasprops.PlantError) as caught:
        changed(change)()
    assert str(caught.value) == message
    assert isinstance(caught.value, gasprops.Error) and isinstance(caught.value, ValueError)


# Where each fault lies: (stream, component, key), and whether it is a wrong type.
SITES = [
    (lambda p: p.streams["7"].update(Temp=400), ("7", None, "Temp"), False),
    (lambda p: p.streams["1"].update(T="hot"), ("1", None, "T"), True),
    (lambda p: p.streams["1"].update(T=[300]), ("1", None, "T"), True),
    (lambda p: p.streams["1"].update(T=True), ("1", None, "T"), True),
    (lambda p: p.streams["1"].update(T=object), ("1", None, "T"), True),
    (lambda p: p.streams.update({"3": 850}), ("3", None, None), True),
    (lambda p: p.streams.update({3: {}}), (None, None, None), True),
    (lambda p: p.streams["1"].update(mix={"Methane": 1}), ("1", None, "mix"), False),
    (lambda p: p.streams["1"].update(mix=7), ("1", None, "mix"), True),
    (lambda p: p.components["AC"].pop("inlet"), (None, "AC", "inlet"), False),
    (lambda p: p.components["GT"].update(inlet="55"), (None, "GT", "inlet"), False),
    (lambda p: p.components["AC"].update(efficiency=1.5), (None, "AC", None), False),
    (lambda p: p.streams["8"].update(m=-14), ("8", None, "m"), False),
    (lambda p: p.plant.update(fuel=["11"]), (None, None, "fuel"), False),
    (lambda p: p.plant.update(net_power="30 MW"), (None, None, "net_power"), True),
]  # fmt: skip


@pytest.mark.parametrize("change, site, wrong_type", SITES)
def test_a_fault_says_where_it_lies_and_a_wrong_type_is_a_type_error(change, site, wrong_type):
    with pytest.raises(gasprops.PlantError) as caught:
        changed(change)()
    error = caught.value
    assert (error.stream, error.component, error.key) == site
    assert error.line is None  # dicts have no lines
    assert isinstance(error, TypeError) == wrong_type
    assert isinstance(error, gasprops.PlantTypeError) == wrong_type


def test_a_file_fault_gives_its_line():
    text = CGAM_FILE.read_text().replace("p = 101.3 # the stack", "Temp = 101.3 # the stack")
    with pytest.raises(gasprops.PlantError) as caught:
        gasprops.Plant.from_text(text, "cgam.toml")
    assert (caught.value.stream, caught.value.key, caught.value.line) == ("7", "Temp", 41)
    with pytest.raises(gasprops.PlantError, match=r"^empty.toml: the file holds no streams$"):
        gasprops.Plant.from_text("", "empty.toml")


def test_a_stream_no_component_touches_is_a_warning():
    plant = gasprops.Plant(**{**CGAM, "streams": {**CGAM["streams"], "spare": {"T": 300}}})
    with pytest.warns(gasprops.PlantWarning, match="stream spare: no component takes it in or gives it out"):
        result = plant.solve()
    assert "spare" not in result.streams
    assert issubclass(gasprops.PlantWarning, UserWarning)


def test_an_error_keeps_its_site_through_pickling():
    import pickle

    with pytest.raises(gasprops.PlantError) as caught:
        changed(lambda p: p.streams["7"].update(Temp=400))()
    again = pickle.loads(pickle.dumps(caught.value))
    assert type(again) is type(caught.value) and str(again) == str(caught.value)
    assert (again.stream, again.key) == ("7", "Temp")


def test_a_fault_is_found_when_the_plant_is_made():
    streams = {**CGAM["streams"], "7": {"Temp": 400}}
    with pytest.raises(gasprops.PlantError, match=r"^streams\['7'\]: unknown key 'Temp'"):
        gasprops.Plant(**{**CGAM, "streams": streams})
    with pytest.raises(gasprops.PlantTypeError, match=r"^streams is a dict, not \[1, 2\]$"):
        gasprops.Plant(streams=[1, 2])


def test_faults_of_a_plant_file_name_its_lines():
    text = CGAM_FILE.read_text()
    with pytest.raises(gasprops.PlantError) as caught:
        gasprops.Plant.from_text(text.replace("p = 101.3 # the stack", "Temp = 101.3 # the stack"), "cgam.toml")
    assert str(caught.value) == "cgam.toml:41: stream '7': unknown key 'Temp' (the keys of a stream: fluid, mix, T, p, m, n, x, cost, cost_lhv)"
    plant = gasprops.Plant.from_text(text.replace("efficiency = 0.86", "efficiency = 1.5", 1), "cgam.toml")
    with pytest.raises(gasprops.PlantError, match=r"^compressor AC \(line 63\): efficiency is 1.5"):
        plant.solve()
    with pytest.raises(gasprops.PlantError, match=r"^nowhere.toml: cannot be read: No such file or directory$"):
        gasprops.Plant.from_file("nowhere.toml")


# --- Results ----------------------------------------------------------------------------------------


def test_results_are_dicts_without_pandas(from_file):
    result = gasprops.Plant.from_file(CGAM_FILE).solve()
    assert type(result.streams) is dict and list(result.streams) == list(CGAM["streams"])
    assert all(list(row) == STREAM_KEYS for row in result.streams.values())
    assert type(result.components) is dict and list(result.components) == list(CGAM["components"])
    assert all(list(row) == COMPONENT_KEYS for row in result.components.values())
    assert list(result.plant) == PLANT_KEYS and list(result.solver) == ["iterations", "residual"]
    assert result.components["APH"]["power"] is None and result.components["AC"]["heat"] is None
    assert result.components["APH"]["inlets"] == ["5", "2"] and result.components["APH"]["outlets"] == ["6", "3"]
    assert result.streams["1"]["x"] is None
    assert sorted(result.compositions) == sorted(name for name, s in CGAM["streams"].items() if s.get("fluid") != "water")
    assert result.compositions["10"].fractions["CH4"] == 1


def test_results_are_dataframes_with_pandas(with_pandas, from_file):
    result = gasprops.Plant.from_file(CGAM_FILE).solve()
    streams, components = result.streams, result.components
    assert isinstance(streams, with_pandas.DataFrame) and isinstance(components, with_pandas.DataFrame)
    assert streams.index.name == "stream" and list(streams.index) == list(CGAM["streams"])
    assert components.index.name == "component" and list(components.index) == list(CGAM["components"])
    assert list(streams.columns) == STREAM_KEYS and list(components.columns) == COMPONENT_KEYS
    for frame, rows in ((streams, from_file.streams), (components, from_file.components)):
        for name, row in rows.items():
            for key, value in row.items():
                if value is None:
                    assert math.isnan(frame.loc[name, key]), (name, key)
                else:
                    assert bits(frame.loc[name, key]) == bits(value), (name, key)
    assert streams["T"].dtype == float and streams["x"].dtype == float and components["power"].dtype == float


def test_results_are_the_command_lines_json(from_file, gasprops_cli):
    run = gasprops_cli("plant", str(CGAM_FILE), "--format", "json")
    assert run.status == 0, run.err
    report = json.loads(run.out)
    given = lambda row: {key: value for key, value in row.items() if value is not None}  # json leaves None out
    for name, row in from_file.streams.items():
        assert given(row) == {key: value for key, value in report["streams"][name].items() if key != "composition"}
    assert {name: given(row) for name, row in from_file.components.items()} == report["components"]
    plant = dict(from_file.plant)
    assert plant.pop("fuels") == report["fuels"] == {"10": {"LHV": 802310, "heat_input": plant["heat_input"]}}
    assert plant == report["plant"] and from_file.solver == report["solver"]


def test_a_plant_that_burns_nothing_has_no_first_law_efficiency():
    result = gasprops.Plant(
        streams={"hot": {"mix": "air", "T": 1200, "p": 1000, "m": 1}, "exhaust": {"p": 101.325}},
        components={"turbine": {"type": "gas_turbine", "inlet": "hot", "outlet": "exhaust", "efficiency": 0.88}},
        plant={"fuel": ["hot"]},
    ).solve()
    assert result.plant["first_law_efficiency"] is None
    assert result.plant["heat_input"] == 0 and result.plant["fuels"] == {}
