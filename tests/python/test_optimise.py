"""Plant.optimise: a plant file's [optimise] worked as the command line works it, keywords overriding
its keys, the same optimisation from dicts, and its faults named by key."""

from __future__ import annotations

import json
import math
from pathlib import Path

import pytest

import gasprops

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"


def test_the_files_optimum_is_the_command_lines(gasprops_cli):
    optimum = gasprops.Plant.from_file(EXAMPLES / "cgam-optimum.toml").optimise()
    run = gasprops_cli("optimise", str(EXAMPLES / "cgam-optimum.toml"), "--format", "json")
    assert run.status == 0, run.err
    printed = json.loads(run.out)
    assert optimum.value == pytest.approx(printed["optimum"]["value"], rel=1e-12)
    assert optimum.variables.keys() == printed["variables"].keys()
    for target, row in printed["variables"].items():
        assert optimum.variables[target]["value"] == pytest.approx(row["value"], rel=1e-12), target
    assert optimum.reason == printed["optimum"]["reason"]
    assert len(optimum.history) == optimum.evaluations
    assert optimum.value < optimum.start_value
    assert optimum.result.costs["plant"]["C_products"] == pytest.approx(optimum.value, rel=1e-12)
    assert all(row["met"] for row in optimum.constraints.values())


def test_keywords_override_the_files_keys():
    plant = gasprops.Plant.from_file(EXAMPLES / "cgam-optimum.toml")
    budget = plant.optimise(budget=5)
    assert budget.reason == "budget" and budget.evaluations == 5
    # One variable alone, the others at the file's design.
    ratio = plant.optimise(variables={"AC.pressure_ratio": (4, 16)}, constraints=[])
    assert list(ratio.variables) == ["AC.pressure_ratio"]
    assert ratio.value < ratio.start_value


def test_dicts_take_an_optimisation():
    from_file = gasprops.Plant.from_file(EXAMPLES / "cgam-optimum.toml")
    plant = gasprops.Plant(
        streams=from_file.streams,
        components=from_file.components,
        ambient=from_file.ambient,
        plant=from_file.plant,
        economics=from_file.economics,
        optimisation={"minimise": "plant.ex_D", "variables": {"streams.4.T": [1400, 1600]}, "method": "cobyla"},
    )
    optimum = plant.optimise()
    assert optimum.method == "cobyla" and optimum.objective == "plant.ex_D"
    assert math.isfinite(optimum.value)


@pytest.mark.parametrize(
    "keys, message",
    [
        ({"minimise": "plant.cost"}, "optimise: objective: no quantity 'cost' of the plant"),
        ({"variables": {"AC.pressure_ratio": (16, 4)}}, "optimise: variables: AC.pressure_ratio: the lower bound 16"),
        ({"variables": {"XX.efficiency": (0.8, 0.9)}}, "optimise: variables: XX.efficiency: no component 'XX'"),
        ({"maximise": "components.AC.type"}, "optimise: objective: 'type' is not a number"),
    ],
)
def test_faults_are_named_by_key(keys, message):
    plant = gasprops.Plant.from_file(EXAMPLES / "cgam-optimum.toml")
    with pytest.raises(gasprops.PlantError) as raised:
        plant.optimise(**keys)
    assert str(raised.value).startswith(message), str(raised.value)


def test_a_plant_without_an_optimisation_is_told_so():
    with pytest.raises(gasprops.PlantError, match=r"no \[optimise\]"):
        gasprops.Plant.from_file(EXAMPLES / "cgam.toml").optimise()
