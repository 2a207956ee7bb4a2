"""The CGAM example: its balances close, its results lie near the published ones, and the
committed docs/cgam.md and its figure are what it writes now."""

from __future__ import annotations

import filecmp
import importlib.util
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE_DIR = Path(__file__).resolve().parents[2]
EXAMPLE = SOURCE_DIR / "examples" / "cgam.py"
REPORT_FILES = ["cgam.md", "cgam-exergy-destruction.svg"]


@pytest.fixture(scope="module")
def cgam():
    found = importlib.util.spec_from_file_location("cgam", EXAMPLE)
    module = importlib.util.module_from_spec(found)
    sys.modules["cgam"] = module  # dataclasses look their module up
    found.loader.exec_module(module)
    return module


@pytest.fixture(scope="module")
def plant(cgam):
    return cgam.model()


def rate(plant, name: str, key: str) -> float:
    return plant.states[name]["n"] * plant.states[name][key]


def test_each_component_balance_closes(plant):
    for row in plant.table.rows:
        e = row.exergy
        assert e.ex_F - e.ex_P == pytest.approx(e.ex_D, rel=1e-12, abs=1e-9), row.name
        assert 0 < e.epsilon < 1, row.name


def test_what_the_plant_neither_delivers_nor_destroys_leaves_at_the_stack(plant):
    # E_L = E_F - E_P - sum E_D must be the exergy of stream 7: every other stream is counted once
    # as a product of one component and once as the fuel of the next.
    assert plant.table.ex_L == pytest.approx(rate(plant, "7", "ex_total"), rel=1e-9)
    assert sum(row.y_D for row in plant.table.rows) + plant.table.ex_L / plant.table.ex_F + plant.table.epsilon == pytest.approx(1, rel=1e-12)


def test_mass_and_energy_balances_close(plant):
    # Moles: CH4 + 2 O2 -> CO2 + 2 H2O keeps the number of moles. Mass: the catalogue's molar masses
    # are rounded to 0.001 kg/kmol or so, and CH4 + 2 O2 outweighs CO2 + 2 H2O by about that much.
    assert plant.states["4"]["n"] == pytest.approx(plant.states["1"]["n"] + plant.states["10"]["n"], rel=1e-12)
    assert plant.states["4"]["m"] == pytest.approx(plant.states["1"]["m"] + plant.states["10"]["m"], rel=1e-6)
    # Energy on total enthalpy: what enters (air, fuel) less the heat lost and the net power leaves
    # with the gas at the preheater's outlet (stream 6).
    inflow = rate(plant, "1", "h_total") + rate(plant, "10", "h_total")
    assert inflow - plant.chamber.heat_lost - plant.net_power == pytest.approx(rate(plant, "6", "h_total"), rel=1e-9)


def test_results_lie_near_the_published_ones(cgam, plant):
    # The published study used other property polynomials: the temperatures differ by up to 2 %,
    # the fuel flow by under 1 %, each gas fraction by under 0.001.
    for name, published in cgam.PUBLISHED_T.items():
        assert plant.states[name]["T"] == pytest.approx(published, rel=0.02), name
    assert plant.chamber.fuel.mass_flow == pytest.approx(cgam.PUBLISHED_FUEL_FLOW, rel=0.01)
    gas = plant.streams["4"].composition.fractions
    for species, published in cgam.PUBLISHED_GAS.items():
        assert gas[species] == pytest.approx(published, abs=1e-3), species


def test_the_committed_report_is_what_the_example_writes(tmp_path):
    done = subprocess.run(
        [sys.executable, str(EXAMPLE), "--output-dir", str(tmp_path)], capture_output=True, text=True, check=False
    )
    assert done.returncode == 0, done.stderr
    assert "Exergy balance" in done.stdout
    stale = [name for name in REPORT_FILES if not filecmp.cmp(tmp_path / name, SOURCE_DIR / "docs" / name, shallow=False)]
    assert not stale, (
        f"docs/{', docs/'.join(stale)} out of date: regenerate with "
        f"`cmake --build <build dir> --target cgam_report` and commit (fresh copies in {tmp_path})"
    )
