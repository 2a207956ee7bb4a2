"""The Python examples: the manual's figure is what its script draws now; the Dask grid reduces
the states of one NumPy call."""

from __future__ import annotations

import filecmp
import runpy
import subprocess
import sys
from pathlib import Path

import numpy as np

import gasprops

SOURCE_DIR = Path(__file__).resolve().parents[2]


def test_the_property_table_figure_is_current(tmp_path):
    figure = tmp_path / "python-property-table.svg"
    done = subprocess.run(
        [sys.executable, str(SOURCE_DIR / "examples" / "property_table.py"), str(figure)],
        capture_output=True, text=True, check=False,
    )  # fmt: skip
    assert done.returncode == 0, done.stderr
    assert filecmp.cmp(figure, SOURCE_DIR / "docs" / "python-property-table.svg", shallow=False), (
        "docs/python-property-table.svg is out of date: regenerate it with "
        "`cmake --build <build dir> --target python_figures` and commit it"
    )


def test_the_dask_grid_on_a_local_cluster_reduces_the_states_of_one_numpy_call(tmp_path):
    path = SOURCE_DIR / "examples" / "dask_grid.py"
    example = runpy.run_path(str(path))  # its functions and constants, main() not run
    table = tmp_path / "mean.csv"
    done = subprocess.run(
        [sys.executable, str(path), "--temperatures", "70", "--pressures", "40", "--chunk-states", "400",
         "--workers", "1", "--output", str(table)],
        capture_output=True, text=True, check=False, timeout=120,
    )  # fmt: skip
    assert done.returncode == 0, done.stderr
    T, p = example["axes"](70, 40)
    props = gasprops.state(example["FLUE_GAS"], T[:, np.newaxis], p, breakdown=True)
    row, column = np.unravel_index(props["ex_total"].argmax(), props["ex_total"].shape)
    assert (
        f"largest total exergy: {props['ex_total'].max()!r} kJ/kmol at T = {T[row]!r} K, p = {p[column]!r} kPa"
        in done.stdout
    )
    share = np.mean(props["ex_flow_mech"] > props["ex_flow_thermal"])
    assert f"ex_flow_mech > ex_flow_thermal: {share:.4f}" in done.stdout
    # Summed chunk by chunk, the means may differ from NumPy's in the last bits.
    written = np.loadtxt(table, delimiter=",", skiprows=1)
    assert np.array_equal(written[:, 0], T)
    np.testing.assert_allclose(written[:, 1], props["ex_flow"].mean(axis=1), rtol=1e-13)
