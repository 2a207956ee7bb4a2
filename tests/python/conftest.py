"""What the Python tests share: gasprops the program, run as a user runs it."""

from __future__ import annotations

import csv
import importlib.util
import io
import os
import subprocess
import sys
from dataclasses import dataclass
from pathlib import Path
from types import ModuleType

import pytest


@dataclass
class Run:
    status: int
    out: str
    err: str

    def csv_rows(self) -> list[dict[str, str]]:
        return list(csv.DictReader(io.StringIO(self.out)))

    def messages(self) -> list[str]:
        """Standard error's lines without the program's "gasprops: " prefix."""
        prefix = "gasprops: "
        return [line[len(prefix):] for line in self.err.splitlines() if line.startswith(prefix)]


def run_gasprops(*args: str) -> Run:
    done = subprocess.run(
        [os.environ["GASPROPS_EXE"], *args], capture_output=True, text=True, timeout=120, check=False
    )
    return Run(done.returncode, done.stdout, done.stderr)


def load_example(path: Path) -> ModuleType:
    """An example script of examples/ loaded as a module, under its file's name."""
    found = importlib.util.spec_from_file_location(path.stem, path)
    module = importlib.util.module_from_spec(found)
    sys.modules[path.stem] = module
    found.loader.exec_module(module)
    return module


@pytest.fixture
def gasprops_cli():
    if "GASPROPS_EXE" not in os.environ:
        pytest.fail("GASPROPS_EXE names the gasprops program (CTest sets it)")
    return run_gasprops
