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


def test_a_plant_of_dicts_takes_its_economics():
    """The CGAM's costs from its file and from its dicts, the economics and prices given in Python,
    agree; the economics edited in Python change them; without economics there are none."""
    from_file = gasprops.Plant.from_file(EXAMPLES / "cgam-costs.toml")
    assert from_file.economics is not None
    kept = from_file.solve().costs
    rebuilt = gasprops.Plant(streams=from_file.streams, components=from_file.components,
                             ambient=from_file.ambient, plant=from_file.plant, economics=from_file.economics)
    assert rebuilt.solve().costs == kept
    rebuilt.economics["hours"] = rebuilt.economics["hours"] / 2
    assert rebuilt.solve().costs["plant"]["Z"] == pytest.approx(2 * kept["plant"]["Z"], rel=1e-12)
    assert gasprops.Plant(streams=from_file.streams, components=from_file.components,
                          ambient=from_file.ambient, plant=from_file.plant).solve().costs is None


def test_economics_in_python_words():
    plant = gasprops.Plant.from_file(EXAMPLES / "cgam-costs.toml")
    plant.economics["rate"] = 0.1
    with pytest.raises(gasprops.PlantError, match=r"^economics: unknown key 'rate'"):
        plant.solve()
    plant.economics = [1]
    with pytest.raises(TypeError):
        plant.solve()
