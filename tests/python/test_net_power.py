"""Every example plant that gives its net power: the net power is what its turbines give less what
its compressors and pumps take, each machine's power read from the enthalpy rates H of the report
`gasprops plant --format json` writes, so that a wrong sign of any machine type in the net power
the solver holds cannot pass."""

from __future__ import annotations

import json
import tomllib
from pathlib import Path

import pytest

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"

# The machines, and whether each gives power (+1) or takes it (-1).
MACHINES = {"gas_turbine": +1, "steam_turbine": +1, "compressor": -1, "pump": -1}


def described(path: Path) -> dict:
    return tomllib.loads(path.read_text(encoding="utf-8"))


# Read at collection, so that an example added later is tested too.
WITH_NET_POWER = sorted(path for path in EXAMPLES.glob("*.toml") if "net_power" in described(path).get("plant", {}))


def enthalpy_flow(stream: dict) -> float:
    """[kW]: the report's H, which is h times the flow: a gas's h is per kmol with its flow n in
    kmol/s, water's per kg with m in kg/s."""
    per_unit = stream["h"] * (stream["n"] if stream["fluid"] == "gas" else stream["m"])
    assert stream["H"] == pytest.approx(per_unit, rel=1e-12, abs=1e-9)
    return stream["H"]


def test_the_examples_with_net_power_hold_every_machine_type():
    types = {c["type"] for path in WITH_NET_POWER for c in described(path)["components"].values()}
    assert set(MACHINES) <= types, f"no example with net_power has a {', '.join(sorted(set(MACHINES) - types))}"


@pytest.mark.parametrize("path", WITH_NET_POWER, ids=lambda path: path.name)
def test_the_net_power_is_what_the_turbines_give_less_what_the_machines_take(path, gasprops_cli):
    run = gasprops_cli("plant", str(path), "--format", "json")
    assert run.status == 0, run.err
    report = json.loads(run.out)
    streams = report["streams"]
    net = 0.0
    for name, c in report["components"].items():
        if c["type"] not in MACHINES:
            continue
        (inlet,), (outlet,) = c["inlets"], c["outlets"]
        given = enthalpy_flow(streams[inlet]) - enthalpy_flow(streams[outlet])  # what leaves as work
        power = MACHINES[c["type"]] * given
        assert power > 0, f"{name} ({c['type']}): {power} kW, the wrong way"
        assert c["power"] == pytest.approx(power, rel=1e-9), name
        net += given
    assert net == pytest.approx(described(path)["plant"]["net_power"], rel=1e-9)
