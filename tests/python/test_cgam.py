"""The CGAM example: the complete plant from examples/cgam.toml, its balances closed, its results
near the published ones and a commercial tool's, and the committed docs/cgam.md and its figure what
it writes now."""

from __future__ import annotations

import filecmp
import subprocess
import sys
from pathlib import Path

import pytest
from conftest import load_example

SOURCE_DIR = Path(__file__).resolve().parents[2]
EXAMPLE = SOURCE_DIR / "examples" / "cgam.py"
REPORT_FILES = ["cgam.md", "cgam-exergy-destruction.svg"]


@pytest.fixture(scope="module")
def cgam():
    return load_example(EXAMPLE)


@pytest.fixture(scope="module")
def solved(cgam):
    return cgam.solve()


def test_each_balance_closes(solved):
    streams, components, plant, _ = solved
    for name, c in components.items():
        assert c["ex_F"] - c["ex_P"] == pytest.approx(c["ex_D"], rel=1e-12, abs=1e-9), name
        assert 0 < c["epsilon"] < 1, name
    assert abs(plant["energy_residual"]) < 1e-9
    assert abs(plant["exergy_residual"]) < 1e-9
    # The plant's fuel holds the air that enters, so what is neither product nor destroyed is the
    # exergy of the stack's gas.
    assert plant["ex_L"] == pytest.approx(streams["7"]["ex_total"], rel=1e-9)
    assert plant["net_power"] == pytest.approx(30000, rel=1e-12)


def test_results_lie_near_the_published_ones_and_the_tools(cgam, solved):
    streams, components, _, result = solved
    # The study used other property polynomials: its temperatures differ by up to 2 %, its fuel flow
    # by under 1 %, each gas fraction by under 0.001; the steam is saturated at 20 bar in both.
    for name, published in cgam.PUBLISHED_T.items():
        assert streams[name]["T"] == pytest.approx(published, rel=0.02), name
    assert streams["9"]["T"] == pytest.approx(485.53, abs=0.01)
    assert streams["10"]["m"] == pytest.approx(cgam.PUBLISHED_FUEL_FLOW, rel=0.01)
    gas = result.compositions["4"].fractions
    for species, published in cgam.PUBLISHED_GAS.items():
        assert gas[species] == pytest.approx(published, abs=1e-3), species
    # The commercial tool, with its own gas data: the stack within 1 K, the destruction within 1 %.
    assert streams["7"]["T"] == pytest.approx(cgam.TOOL_T7, abs=1)
    for name, tool in cgam.TOOL_DESTRUCTION.items():
        assert components[name]["ex_D"] == pytest.approx(tool, rel=0.01), name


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
