"""The manual's Python example and its figure: the figure committed is what the script draws now."""

from __future__ import annotations

import filecmp
import subprocess
import sys
from pathlib import Path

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
