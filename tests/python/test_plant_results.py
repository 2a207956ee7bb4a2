"""Every example plant solved as it was solved before the plant's component models and sparse
solver: its report, kept in plant_results/ from that solver, holds to 1e-9 relative (keys added to the
report since are not compared), so that no rewrite of the solver or the models moves a result."""

from __future__ import annotations

import json
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parent
EXAMPLES = HERE.parents[1] / "examples"
KEPT = sorted((HERE / "plant_results").glob("*.json"))


def differences(kept, now, where=""):
    """Where `now` departs from `kept` by more than 1e-9 relative (1e-12 absolute near 0)."""
    if isinstance(kept, dict):
        for key, value in kept.items():
            if key not in now:
                yield f"{where}.{key}: missing"
            else:
                yield from differences(value, now[key], f"{where}.{key}")
    elif isinstance(kept, list):
        if len(kept) != len(now):
            yield f"{where}: {len(now)} items, not {len(kept)}"
        for i, (a, b) in enumerate(zip(kept, now)):
            yield from differences(a, b, f"{where}[{i}]")
    elif isinstance(kept, (int, float)) and not isinstance(kept, bool) and isinstance(now, (int, float)):
        if abs(now - kept) > max(1e-9 * max(abs(kept), abs(now)), 1e-12):
            yield f"{where}: {now!r}, not {kept!r}"
    elif kept != now:
        yield f"{where}: {now!r}, not {kept!r}"


@pytest.mark.parametrize("kept", KEPT, ids=[path.stem for path in KEPT])
def test_an_example_plant_keeps_its_results(kept, gasprops_cli):
    run = gasprops_cli("plant", str(EXAMPLES / f"{kept.stem}.toml"), "--format", "json")
    assert run.status == 0, run.err
    found = list(differences(json.loads(kept.read_text()), json.loads(run.out)))
    assert not found, "\n".join(found[:20])


def test_the_comparison_sees_a_change():
    kept = {"plant": {"epsilon": 0.5, "type": "compressor", "rows": [1.0, 2.0]}}
    assert not list(differences(kept, kept))
    assert list(differences(kept, {"plant": {"epsilon": 0.5 * (1 + 2e-9), "type": "compressor", "rows": [1.0, 2.0]}}))
    assert list(differences(kept, {"plant": {"epsilon": 0.5, "type": "pump", "rows": [1.0, 2.0]}}))
    assert list(differences(kept, {"plant": {"epsilon": 0.5, "type": "compressor", "rows": [1.0]}}))
