"""The combined-cycle example: examples/combined-cycle.toml solved to what it gives, its steam cycle's
and its plant's first law closed, its efficiencies where a hydrocarbon's fuel puts them, and the
committed docs/combined-cycle.md what examples/combined_cycle.py writes now."""

from __future__ import annotations

import filecmp
import subprocess
import sys
from pathlib import Path

import pytest
from conftest import load_example

import gasprops

SOURCE_DIR = Path(__file__).resolve().parents[2]
EXAMPLE = SOURCE_DIR / "examples" / "combined_cycle.py"
REPORT = "combined-cycle.md"


@pytest.fixture(scope="module")
def example():
    return load_example(EXAMPLE)


@pytest.fixture(scope="module")
def solved(example):
    plant, streams, components, summary, _ = example.solve()
    return plant, streams, components, summary, example.figures(plant, streams, components, summary)


def test_the_boiler_holds_its_givens(solved):
    plant, streams, _, _, _ = solved
    c = plant.components
    saturation = streams["saturated steam"]["T"]
    assert streams["gas after evaporator"]["T"] - saturation == pytest.approx(c["evaporator"]["pinch"], rel=1e-9)
    assert saturation - streams["economizer outlet"]["T"] == pytest.approx(c["economizer"]["approach"], rel=1e-9)
    assert streams["live steam"]["T"] == pytest.approx(plant.streams["live steam"]["T"], rel=1e-12)


def test_the_steam_cycle_and_the_plant_close_their_first_law(solved):
    plant, _, components, summary, f = solved
    # The water circuit is closed: what the boiler passes it and the condenser takes leaves as power.
    condenser = components["condenser"]["heat"]
    assert f["steam cycle"] == pytest.approx(f["boiler"] - condenser, rel=1e-9)
    assert f["gas turbine set"] + f["steam cycle"] == pytest.approx(plant.plant["net_power"], rel=1e-9)
    # The heat input is the fuel's flow times the LHV gasprops burn finds, of which the combustion
    # chamber loses its given share.
    lhv = gasprops.burn(plant.streams["natural gas"]["mix"], "air", lambda_=3)["LHV_mass"]
    assert f["heat input"] == pytest.approx(f["fuel"] * lhv, rel=1e-9)
    assert f["first law"] == pytest.approx(f["net"] / (f["fuel"] * lhv), rel=1e-9)
    loss = plant.components["combustor"]["heat_loss"] * f["heat input"]
    assert components["combustor"]["heat"] == pytest.approx(loss, rel=1e-9)
    assert abs(summary["energy_residual"]) < 1e-9
    assert abs(summary["exergy_residual"]) < 1e-9


def test_the_efficiencies_are_a_combined_cycles(solved):
    _, streams, _, summary, f = solved
    # A natural gas's chemical exergy exceeds its LHV by some 4 % (Szargut: 1.04 for methane), so
    # the exergetic efficiency lies that much below the first-law one.
    assert streams["natural gas"]["ex_total"] / f["heat input"] == pytest.approx(1.04, abs=0.02)
    assert f["exergetic"] == pytest.approx(summary["net_power"] / streams["natural gas"]["ex_total"], rel=1e-12)
    assert 0.5 < f["exergetic"] < f["first law"] < 0.62
    # The gas turbine set gives about two thirds, the steam cycle the rest.
    assert 0.6 < f["gas turbine set"] / f["net"] < 0.75


def test_the_committed_report_is_what_the_example_writes(tmp_path):
    done = subprocess.run(
        [sys.executable, str(EXAMPLE), "--output-dir", str(tmp_path)], capture_output=True, text=True, check=False
    )
    assert done.returncode == 0, done.stderr
    assert "First-law efficiency" in done.stdout
    assert filecmp.cmp(tmp_path / REPORT, SOURCE_DIR / "docs" / REPORT, shallow=False), (
        f"docs/{REPORT} out of date: regenerate with `cmake --build <build dir> --target combined_cycle_report` "
        f"and commit (a fresh copy in {tmp_path})"
    )


@pytest.mark.parametrize("stack", [420.0, 450.0, 500.0])
def test_the_stack_temperature_in_place_of_the_pinch_fixes_the_steam_flow(stack):
    """Sized by its power with the stack's temperature given: from the first guesses, where the
    water is guessed far from its flow, the solver still finds its way."""
    plant = gasprops.Plant.from_file(SOURCE_DIR / "examples" / "combined-cycle.toml")
    del plant.components["evaporator"]["pinch"]
    plant.streams["stack"]["T"] = stack
    result = plant.solve()
    assert result.streams["stack"]["T"] == stack
    assert result.plant["net_power"] == plant.plant["net_power"]


def test_a_stack_below_what_the_steam_allows_is_named():
    plant = gasprops.Plant.from_file(SOURCE_DIR / "examples" / "combined-cycle.toml")
    del plant.components["evaporator"]["pinch"]
    plant.streams["stack"]["T"] = 380.0
    with pytest.raises(gasprops.PlantError, match="the pinch is crossed") as raised:
        plant.solve()
    assert raised.value.component == "evaporator"
