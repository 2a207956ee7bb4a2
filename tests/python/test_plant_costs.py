"""The plant's exergy costs through PlantResult.costs: the command line's json costs, key for key (to
the solver's convergence), and none for a plant without economics."""

from __future__ import annotations

import json
from pathlib import Path

import pytest

import gasprops

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"


def test_costs_are_the_command_lines(gasprops_cli):
    costs = gasprops.Plant.from_file(EXAMPLES / "cgam-costs.toml").solve().costs
    run = gasprops_cli("plant", str(EXAMPLES / "cgam-costs.toml"), "--format", "json")
    assert run.status == 0, run.err
    printed = json.loads(run.out)["costs"]
    assert costs["currency"] == "USD"
    for part in ("streams", "components", "products", "plant"):
        assert costs[part].keys() == printed[part].keys(), part
        for name, value in printed[part].items():
            if isinstance(value, dict):
                for key, number in value.items():
                    assert costs[part][name][key] == pytest.approx(number, rel=1e-9), (part, name, key)
            else:
                assert costs[part][name] == pytest.approx(value, rel=1e-9, abs=1e-12), (part, name)
    plant = costs["plant"]
    assert plant["C_products"] == pytest.approx(plant["C_fuel"] + plant["Z"], rel=1e-12)


def test_no_economics_no_costs():
    assert gasprops.Plant.from_file(EXAMPLES / "cgam.toml").solve().costs is None
