#!/usr/bin/env python3
"""A combined cycle of 100 MW net, from its plant file examples/combined-cycle.toml.

A gas turbine burning natural gas whose exhaust raises steam in a heat-recovery boiler for a steam
turbine, condenser and feed pump; the net power is given and the air flow follows from it. This
script solves the plant, prints its figures, and writes docs/combined-cycle.md with the state
table, the power of each machine and its share of the net power, the first-law and exergetic
efficiencies and the exergy balance per component.

    PYTHONPATH=build/python /usr/bin/python3 examples/combined_cycle.py [--output-dir DIR]
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

import gasprops

# The tables this report shares with the other example's, beside it.
sys.path.insert(0, str(Path(__file__).resolve().parent))
from report_tables import markdown_table, plain_table, rows, state_rows  # noqa: E402

PLANT_FILE = Path(__file__).resolve().with_name("combined-cycle.toml")
BOILER = ("superheater", "evaporator", "economizer")



def solve() -> tuple[gasprops.Plant, dict[str, dict], dict[str, dict], dict, gasprops.PlantResult]:
    plant = gasprops.Plant.from_file(PLANT_FILE)
    result = plant.solve()
    return plant, rows(result.streams), rows(result.components), result.plant, result


def figures(plant: gasprops.Plant, streams: dict[str, dict], components: dict[str, dict], summary: dict) -> dict:
    """The plant's key figures [kW, kg/s, and fractions]."""
    power = {name: c["power"] for name, c in components.items() if c["type"] in ("compressor", "gas_turbine",
                                                                                "pump", "steam_turbine")}
    net = summary["net_power"]
    fuel = streams["natural gas"]["m"]
    heat_input = summary["heat_input"]  # the fuel's flow times its LHV at 298.15 K
    gas_set = power["gas turbine"] - power["compressor"]
    steam_cycle = power["steam turbine"] - power["pump"]
    boiler = sum(components[name]["heat"] for name in BOILER)
    return {
        "net": net,
        "air": streams["air"]["m"],
        "fuel": fuel,
        "steam": streams["live steam"]["m"],
        "lhv": heat_input / fuel,
        "heat input": heat_input,
        "first law": summary["first_law_efficiency"],
        "exergetic": summary["epsilon"],
        "power": power,
        "gas turbine set": gas_set,
        "steam cycle": steam_cycle,
        "boiler": boiler,
        "steam cycle efficiency": steam_cycle / boiler,
    }


# --- Tables ------------------------------------------------------------------------------------------





def power_rows(f: dict) -> tuple[list[str], list[list[str]]]:
    """Each machine's power, + given and − taken, and its share of the net power."""
    header = ["Machine", "Ẇ [kW]", "Share of the net power [%]"]
    net = f["net"]

    def row(name: str, value: float) -> list[str]:
        return [name, f"{value:+.1f}", f"{100 * value / net:+.2f}"]

    power = f["power"]
    return header, [
        row("Gas turbine", power["gas turbine"]),
        row("Compressor", -power["compressor"]),
        row("**Gas turbine set**", f["gas turbine set"]),
        row("Steam turbine", power["steam turbine"]),
        row("Feed pump", -power["pump"]),
        row("**Steam cycle**", f["steam cycle"]),
        row("**Net**", net),
    ]


def balance_rows(components: dict[str, dict], plant: dict) -> tuple[list[str], list[list[str]]]:
    header = ["Component", "Ẇ or Q̇ [kW]", "Ė_F [kW]", "Ė_P [kW]", "Ė_D [kW]", "ε [%]", "y_D [%]", "y*_D [%]"]
    body = []
    for name, c in components.items():
        power = c["power"] if c["power"] is not None and c["power"] == c["power"] else c["heat"]
        body.append([
            name, f"{power:.1f}", f"{c['ex_F']:.1f}", f"{c['ex_P']:.1f}", f"{c['ex_D']:.1f}",
            f"{100 * c['epsilon']:.2f}", f"{100 * c['y_D']:.2f}", f"{100 * c['y_D_star']:.2f}",
        ])  # fmt: skip
    body.append(["Exergy lost at the stack (Ė_L)", "", "", "", f"{plant['ex_L']:.1f}", "",
                 f"{100 * plant['ex_L'] / plant['ex_F']:.2f}", ""])  # fmt: skip
    body.append(["**Plant**", f"{plant['net_power']:.1f}", f"{plant['ex_F']:.1f}", f"{plant['ex_P']:.1f}",
                 f"{plant['ex_D']:.1f}", f"{100 * plant['epsilon']:.2f}", f"{100 * plant['ex_D'] / plant['ex_F']:.2f}",
                 ""])  # fmt: skip
    return header, body


def key_figures(f: dict) -> list[str]:
    return [
        f"- Net power: {f['net'] / 1000:.1f} MW, given.",
        f"- Air: {f['air']:.2f} kg/s; natural gas: {f['fuel']:.4f} kg/s; steam: {f['steam']:.2f} kg/s.",
        f"- Heat input: {f['heat input']:.1f} kW, the fuel's flow times its LHV, {f['lhv']:.1f} kJ/kg.",
        f"- First-law efficiency (net power over the heat input): {100 * f['first law']:.2f} %.",
        f"- Exergetic efficiency (net power over the fuel's exergy): {100 * f['exergetic']:.2f} %.",
        f"- The gas turbine set gives {100 * f['gas turbine set'] / f['net']:.2f} % of the net power, the steam "
        f"cycle {100 * f['steam cycle'] / f['net']:.2f} %;",
        f"  the steam cycle turns {100 * f['steam cycle efficiency']:.2f} % of the heat the boiler passes it "
        "into power.",
    ]


# --- The report ---------------------------------------------------------------------------------------


def inputs(plant: gasprops.Plant, result: gasprops.PlantResult) -> list[str]:
    s, c = plant.streams, plant.components
    fractions = sorted(result.compositions["natural gas"].fractions.items(), key=lambda item: -item[1])
    natural_gas = ", ".join(f"{x:.2f} {species}" for species, x in fractions if x > 0)

    def percent(value: float) -> str:
        return f"{100 * value:g} %"

    return [
        f"- Air at {s['air']['T']:g} K and {s['air']['p']:g} kPa; its flow follows from the net power, "
        f"{plant.plant['net_power'] / 1000:g} MW.",
        f"- Compressor: pressure ratio {c['compressor']['pressure_ratio']:g}, isentropic efficiency "
        f"{c['compressor']['efficiency']:g}.",
        f"- Combustion chamber: natural gas ({natural_gas}, mole fractions) at "
        f"{s['natural gas']['T']:g} K and {s['natural gas']['p']:g} kPa, burnt completely; heat loss "
        f"{percent(c['combustor']['heat_loss'])} of the fuel's LHV; pressure ratio "
        f"{c['combustor']['pressure_ratio']:g}; the gas leaves at {s['hot gas']['T']:g} K and the fuel flow follows.",
        f"- Gas turbine: isentropic efficiency {c['gas turbine']['efficiency']:g}; its outlet pressure follows "
        f"from the stack's, {s['stack']['p']:g} kPa, through the boiler's gas pressure ratios, "
        f"{c['superheater']['gas_pressure_ratio']:g} per section.",
        f"- Heat-recovery boiler: steam at {s['feedwater']['p']:g} kPa and {s['live steam']['T']:g} K; the "
        f"evaporator's pinch {c['evaporator']['pinch']:g} K, from which the steam flow follows; the economizer's "
        f"water leaves {c['economizer']['approach']:g} K below saturation. The stack temperature follows.",
        f"- Steam turbine: isentropic efficiency {c['steam turbine']['efficiency']:g}, to the condenser at "
        f"{s['condensate']['p']:g} kPa, which the condensate leaves saturated; feed pump: isentropic efficiency "
        f"{c['pump']['efficiency']:g}.",
        "- The plant's exergy fuel is the natural gas's total exergy; its product the net power.",
    ]


def report(plant, streams, components, summary, result, f) -> str:
    solver = result.solver
    lines = [
        "# A combined cycle of 100 MW with gasprops",
        "",
        "Written by `examples/combined_cycle.py` from the plant file `examples/combined-cycle.toml`",
        "(`cmake --build build --target combined_cycle_report` rewrites it; a test fails when it is out",
        "of date). `gasprops plant examples/combined-cycle.toml` gives the same numbers.",
        "",
        "## Inputs",
        "",
        *inputs(plant, result),
        "",
        f"Solved from no starting values in {solver['iterations']} Newton iterations (largest residual "
        f"{solver['residual']:.1e}); the plant's energy balance closes to {abs(summary['energy_residual']):.0e} and",
        f"its exergy balance to {abs(summary['exergy_residual']):.0e} of its fuel.",
        "",
        "## Key figures",
        "",
        *key_figures(f),
        "",
        "## Power",
        "",
        "Each machine's power, + given and − taken: the net power is their sum.",
        "",
        markdown_table(*power_rows(f), "lrr"),
        "",
        "## States",
        "",
        "h and s per kmol for a gas (h from 298.15 K; s from the dead state 298.15 K, 101.325 kPa), per kg",
        "for water (IAPWS-IF97); x the quality of saturated water; the exergies as rates.",
        "",
        markdown_table(*state_rows(streams), "lrrrrrrrrr"),
        "",
        "## Exergy balance",
        "",
        "Fuel Ė_F, product Ė_P and destruction Ė_D = Ė_F − Ė_P of each component; ε = Ė_P / Ė_F;",
        "y_D = Ė_D / Ė_F of the plant; y*_D = Ė_D / ΣĖ_D. The condenser's product is nil: the heat it",
        "passes to the surroundings is of no use, and its exergy is destroyed there. What is neither",
        f"product nor destroyed leaves at the stack: Ė_L = {summary['ex_L']:.1f} kW, the stack gas's",
        f"exergy ({streams['stack']['ex_total']:.1f} kW) less the air's ({streams['air']['ex_total']:.1f} kW), "
        "which the plant's fuel does not count.",
        "",
        markdown_table(*balance_rows(components, summary), "lrrrrrrr"),
        "",
    ]
    return "\n".join(lines)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output-dir", type=Path, default=Path(__file__).resolve().parents[1] / "docs")
    output = parser.parse_args().output_dir
    plant, streams, components, summary, result = solve()
    f = figures(plant, streams, components, summary)
    print("\n".join(line.replace("**", "") for line in key_figures(f)))
    print()
    header, body = power_rows(f)
    print(plain_table(header, [[cell.replace("**", "") for cell in row] for row in body]))
    (output / "combined-cycle.md").write_text(report(plant, streams, components, summary, result, f), encoding="utf-8")


if __name__ == "__main__":
    main()
