#!/usr/bin/env python3
"""The gas-turbine part of the CGAM cogeneration problem, with the gasprops package alone.

The CGAM problem (Valero et al., 1994) with the inputs of Bejan, Tsatsaronis and Moran, Thermal
Design and Optimization (1996): air is compressed, preheated by the turbine exhaust, heated by
burning methane and expanded; the exhaust then gives its heat to the air and to a heat-recovery
boiler, whose water side lies outside the 17 gases and is left out (its gas outlet is taken at the
published 426.9 K).

Prints the state table and the exergy balance per component, and writes docs/cgam.md with both
tables, the comparison with the published values and a figure of the exergy destroyed per
component (docs/cgam-exergy-destruction.svg).

    PYTHONPATH=build/python /usr/bin/python3 examples/cgam.py [--output-dir DIR]
"""

from __future__ import annotations

import argparse
import math
import warnings
from dataclasses import dataclass
from pathlib import Path

import gasprops

# --- Inputs ----------------------------------------------------------------------------------------
AIR = {"N2": 0.7748, "O2": 0.2059, "CO2": 0.0003, "H2O": 0.019}  # mole fractions
FUEL = {"CH4": 1.0}
T_AMBIENT = 298.15  # K
P_AMBIENT = 101.3  # kPa
AIR_MASS_FLOW = 91.2757  # kg/s
COMPRESSOR_PRESSURE_RATIO = 10.0
COMPRESSOR_EFFICIENCY = 0.86
PREHEATER_AIR_OUTLET_T = 850.0  # K
PREHEATER_AIR_PRESSURE_RATIO = 0.95
PREHEATER_GAS_PRESSURE_RATIO = 0.97
CHAMBER_OUTLET_T = 1520.0  # K
CHAMBER_PRESSURE_RATIO = 0.95
CHAMBER_HEAT_LOSS = 0.02  # of the fuel's LHV
FUEL_P = 1200.0  # kPa, the fuel's supply pressure in the published study
TURBINE_EFFICIENCY = 0.86
BOILER_GAS_PRESSURE_RATIO = 0.95
BOILER_GAS_OUTLET_T = 426.9  # K, published
R = 8.3142  # kJ/(kmol K), the gas constant of the mixture entropy

# --- Published results (Bejan, Tsatsaronis and Moran, 1996) ---------------------------------------
PUBLISHED_T = {"2": 603.74, "5": 1006.16, "6": 779.78}  # K
PUBLISHED_FUEL_FLOW = 1.6419  # kg/s
PUBLISHED_GAS = {"N2": 0.7507, "O2": 0.1372, "CO2": 0.0314, "H2O": 0.0807}

STREAM_NAMES = {
    "1": "air in",
    "2": "compressed air",
    "3": "preheated air",
    "4": "combustion gas",
    "5": "turbine exhaust",
    "6": "preheater gas out",
    "7": "stack",
    "10": "fuel",
}


@dataclass
class Plant:
    streams: dict[str, gasprops.Stream]
    states: dict[str, dict]  # state() of each stream, with the exergy breakdown
    compressor: gasprops.Machine
    preheater: gasprops.HeatExchanger
    chamber: gasprops.Chamber
    turbine: gasprops.Machine
    table: gasprops.PlantTable
    net_power: float  # kW
    boiler_exergy: float  # kW, the exergy the gas gives to the boiler (its fuel)


def exergy_rate(plant_or_states, name: str, key: str = "ex_total") -> float:
    states = plant_or_states.states if isinstance(plant_or_states, Plant) else plant_or_states
    return states[name]["n"] * states[name][key]


def model() -> Plant:
    """Solves the gas turbine: the turbine outlet pressure is what the preheater's and the boiler's
    gas-side ratios bring back to the ambient pressure at the stack."""
    air = gasprops.Stream.from_mass_flow(AIR, AIR_MASS_FLOW, T_AMBIENT, P_AMBIENT)
    compressor = gasprops.compressor(air, COMPRESSOR_PRESSURE_RATIO * P_AMBIENT, COMPRESSOR_EFFICIENCY)

    # The preheater's hot side depends on the turbine, the turbine on the chamber, the chamber on
    # the preheated air: fix the air side's outlet first, then close the loop.
    preheated = gasprops.Stream(
        air.composition, air.molar_flow, PREHEATER_AIR_OUTLET_T, compressor.outlet.p * PREHEATER_AIR_PRESSURE_RATIO
    )
    chamber = gasprops.combustion_chamber(
        preheated, FUEL, outlet_T=CHAMBER_OUTLET_T, fuel_T=T_AMBIENT, fuel_p=FUEL_P,
        pressure_ratio=CHAMBER_PRESSURE_RATIO, heat_loss=CHAMBER_HEAT_LOSS,
    )  # fmt: skip
    turbine_outlet_p = P_AMBIENT / (PREHEATER_GAS_PRESSURE_RATIO * BOILER_GAS_PRESSURE_RATIO)
    turbine = gasprops.turbine(chamber.outlet, turbine_outlet_p, TURBINE_EFFICIENCY)
    preheater = gasprops.heat_exchanger(
        turbine.outlet, compressor.outlet, cold_outlet_T=PREHEATER_AIR_OUTLET_T,
        hot_pressure_ratio=PREHEATER_GAS_PRESSURE_RATIO, cold_pressure_ratio=PREHEATER_AIR_PRESSURE_RATIO,
    )  # fmt: skip
    gas_out = preheater.hot_outlet
    stack = gasprops.Stream(gas_out.composition, gas_out.molar_flow, BOILER_GAS_OUTLET_T, gas_out.p * BOILER_GAS_PRESSURE_RATIO)

    streams = {
        "1": air,
        "2": compressor.outlet,
        "3": preheater.cold_outlet,
        "4": chamber.outlet,
        "5": turbine.outlet,
        "6": gas_out,
        "7": stack,
        "10": chamber.fuel,
    }
    states = {}
    for name, stream in streams.items():
        state = stream.state(breakdown=True)
        state["n"] = stream.molar_flow
        state["m"] = stream.mass_flow
        states[name] = state

    net_power = turbine.power - compressor.power
    boiler_exergy = exergy_rate(states, "6") - exergy_rate(states, "7")
    table = gasprops.plant_table(
        [
            ("Air compressor", compressor.exergy),
            ("Air preheater", preheater.exergy),
            ("Combustion chamber", chamber.exergy),
            ("Gas turbine", turbine.exergy),
        ],
        ex_F=exergy_rate(states, "10") + exergy_rate(states, "1"),
        ex_P=net_power + boiler_exergy,
    )
    return Plant(streams, states, compressor, preheater, chamber, turbine, table, net_power, boiler_exergy)


# --- Tables ------------------------------------------------------------------------------------------


def markdown_table(header: list[str], rows: list[list[str]], align: str) -> str:
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---:" if a == "r" else ":---" for a in align) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def state_rows(plant: Plant) -> tuple[list[str], list[list[str]]]:
    header = ["Stream", "", "T [K]", "p [kPa]", "ṅ [kmol/s]", "ṁ [kg/s]", "h [kJ/kmol]", "s [kJ/(kmol K)]",
              "Ė_flow [kW]", "Ė_chem [kW]", "Ė [kW]"]  # fmt: skip
    rows = []
    for name, state in plant.states.items():
        rows.append([
            name, STREAM_NAMES[name], f"{state['T']:.2f}", f"{state['p']:.2f}", f"{state['n']:.5f}",
            f"{state['m']:.4f}", f"{state['h']:.1f}", f"{state['s']:.3f}",
            f"{exergy_rate(plant, name, 'ex_flow'):.1f}", f"{exergy_rate(plant, name, 'ex_chem'):.1f}",
            f"{exergy_rate(plant, name):.1f}",
        ])  # fmt: skip
    return header, rows


def balance_rows(plant: Plant) -> tuple[list[str], list[list[str]]]:
    header = ["Component", "Ė_F [kW]", "Ė_P [kW]", "Ė_D [kW]", "ε [%]", "y_D [%]"]
    table = plant.table
    rows = [
        [row.name, f"{row.exergy.ex_F:.1f}", f"{row.exergy.ex_P:.1f}", f"{row.exergy.ex_D:.1f}",
         f"{100 * row.exergy.epsilon:.2f}", f"{100 * row.y_D:.2f}"]
        for row in table.rows
    ]  # fmt: skip
    rows.append(["Exergy lost at the stack (Ė_L)", "", "", f"{table.ex_L:.1f}", "", f"{100 * table.ex_L / table.ex_F:.2f}"])
    rows.append(["**Plant**", f"{table.ex_F:.1f}", f"{table.ex_P:.1f}", f"{table.ex_D:.1f}", f"{100 * table.epsilon:.2f}",
                 f"{100 * table.ex_D / table.ex_F:.2f}"])  # fmt: skip
    return header, rows


def comparison_rows(plant: Plant) -> tuple[list[str], list[list[str]]]:
    header = ["Quantity", "gasprops", "Published", "Difference"]
    rows = []
    for name, published in PUBLISHED_T.items():
        T = plant.states[name]["T"]
        rows.append([f"T{name} [K]", f"{T:.2f}", f"{published:.2f}", f"{T - published:+.2f} K"])
    fuel = plant.chamber.fuel.mass_flow
    rows.append(["Fuel flow [kg/s]", f"{fuel:.4f}", f"{PUBLISHED_FUEL_FLOW:.4f}",
                 f"{100 * (fuel / PUBLISHED_FUEL_FLOW - 1):+.2f} %"])  # fmt: skip
    gas = plant.streams["4"].composition.fractions
    for species, published in PUBLISHED_GAS.items():
        rows.append([f"x {species}, combustion gas", f"{gas[species]:.4f}", f"{published:.4f}",
                     f"{gas[species] - published:+.4f}"])  # fmt: skip
    return header, rows


def plain_table(header: list[str], rows: list[list[str]]) -> str:
    widths = [max(len(cell) for cell in column) for column in zip(header, *rows)]
    return "\n".join("  ".join(cell.rjust(w) for cell, w in zip(line, widths)) for line in [header, *rows])


# --- The report ---------------------------------------------------------------------------------------


def write_figure(plant: Plant, path: Path) -> None:
    import matplotlib

    matplotlib.use("svg")
    import matplotlib.pyplot as plt

    plt.rcParams.update({"svg.hashsalt": "cgam", "svg.fonttype": "none", "font.size": 9})
    names = [row.name for row in plant.table.rows] + ["Stack (lost)"]
    values = [row.exergy.ex_D / 1000 for row in plant.table.rows] + [plant.table.ex_L / 1000]
    figure, axes = plt.subplots(figsize=(6.4, 3.0), layout="constrained")
    bars = axes.barh(names[::-1], values[::-1], color=["#999999"] + ["#b5452d"] * (len(names) - 1))
    axes.bar_label(bars, fmt="%.2f", padding=3)
    axes.set(xlabel="Exergy destroyed Ė_D, or lost Ė_L [MW]", title="CGAM gas turbine: where the exergy goes")
    axes.set_xlim(0, max(values) * 1.15)
    axes.grid(axis="x", alpha=0.3)
    figure.savefig(path, metadata={"Date": None})
    plt.close(figure)


def mean_cp(T2s: float) -> float:
    """The mean heat capacity of the isentropic compression from T1 to T2s [kJ/(kmol K)]."""
    return R * math.log(COMPRESSOR_PRESSURE_RATIO) / math.log(T2s / T_AMBIENT)


def published_T2s() -> float:
    return T_AMBIENT + COMPRESSOR_EFFICIENCY * (PUBLISHED_T["2"] - T_AMBIENT)


def report(plant: Plant, figure_name: str) -> str:
    fuel = plant.chamber.fuel
    check = gasprops.burn(
        FUEL, AIR, lambda_=plant.chamber.lambda_, T_oxidant=PREHEATER_AIR_OUTLET_T, p=plant.streams["3"].p,
        heat_loss=CHAMBER_HEAT_LOSS,
    )  # fmt: skip
    lines = [
        "# The CGAM gas turbine with gasprops",
        "",
        "Written by `examples/cgam.py` (`cmake --build build --target cgam_report` rewrites it; a test",
        "fails when it is out of date). The gas-turbine part of the CGAM cogeneration problem",
        "(Valero et al., 1994), with the inputs of Bejan, Tsatsaronis and Moran, *Thermal Design and",
        "Optimization* (1996), computed with the Python package `gasprops` alone.",
        "",
        "## Inputs",
        "",
        "- Air: 0.7748 N2, 0.2059 O2, 0.0003 CO2, 0.019 H2O (mole fractions) at 298.15 K and 101.3 kPa,",
        "  91.2757 kg/s.",
        "- Air compressor: pressure ratio 10, isentropic efficiency 0.86.",
        "- Air preheater: air leaves at 850 K; pressure ratio 0.95 on the air side, 0.97 on the gas side.",
        "- Combustion chamber: methane at 298.15 K and 12 bar, burnt completely; heat loss 2 % of the",
        "  fuel's LHV; pressure ratio 0.95; the gas leaves at 1520 K and the fuel flow follows.",
        "- Gas turbine: isentropic efficiency 0.86, expanding to the pressure that the preheater's and",
        "  the boiler's gas-side ratios (0.97 and 0.95) bring back to 101.3 kPa at the stack.",
        "- Heat-recovery boiler: its water side lies outside the 17 gases; its gas outlet is taken at the",
        "  published 426.9 K. The exergy the gas gives it, Ė6 − Ė7 = "
        f"{plant.boiler_exergy:.1f} kW, counts as a product of the",
        "  gas turbine, with the net power "
        f"{plant.net_power:.1f} kW (turbine {plant.turbine.power:.1f} kW, compressor "
        f"{plant.compressor.power:.1f} kW).",
        "",
        "## States",
        "",
        "Molar h and s as `gasprops state` gives them (h from 298.15 K; s, and the flow exergy, from the",
        "dead state 298.15 K, 101.325 kPa); the exergies as rates, molar flow times the molar exergy.",
        "",
        markdown_table(*state_rows(plant), "rlrrrrrrrrr"),
        "",
        "## Exergy balance",
        "",
        "Fuel Ė_F, product Ė_P and destruction Ė_D = Ė_F − Ė_P of each component; ε = Ė_P / Ė_F;",
        "y_D = Ė_D / Ė_F of the plant. The plant's fuel is the exergy of the fuel and the air that",
        f"enter ({exergy_rate(plant, '10'):.1f} kW + {exergy_rate(plant, '1'):.1f} kW); its product the net power and the exergy",
        "given to the boiler. What is neither product nor destroyed leaves at the stack: Ė_L =",
        f"Ė_F − Ė_P − ΣĖ_D = {plant.table.ex_L:.1f} kW, the exergy of stream 7 ({exergy_rate(plant, '7'):.1f} kW).",
        "",
        markdown_table(*balance_rows(plant), "lrrrrr"),
        "",
        f"![Exergy destroyed per component and lost at the stack]({figure_name})",
        "",
        "## Against the published values",
        "",
        markdown_table(*comparison_rows(plant), "lrrr"),
        "",
        "The published study evaluated the gases with other property polynomials. The compressor shows",
        "it most plainly: for a pressure ratio of 10 the isentropic outlet fixes the mean heat capacity",
        "over the compression, cp = R ln(p2/p1) / ln(T2s/T1). Here T2s = "
        f"{plant.compressor.T_isentropic:.2f} K and cp = {mean_cp(plant.compressor.T_isentropic):.2f} kJ/(kmol K);",
        f"the published T2 with the same efficiency means T2s = {published_T2s():.2f} K and cp = "
        f"{mean_cp(published_T2s()):.2f} kJ/(kmol K),",
        f"{100 * (mean_cp(published_T2s()) / mean_cp(plant.compressor.T_isentropic) - 1):.1f} % more. With less heat capacity the same pressure ratio heats the",
        "air further, and the turbine, with its own difference, leaves its exhaust warmer. The preheater",
        "then has less to give the warmer compressed air, so its gas leaves warmer still (T6). The fuel",
        "flow follows from the chamber's energy balance, with the LHV from the catalogue's enthalpies of",
        f"formation ({check['LHV_mass']:.1f} kJ/kg), and the gas composition follows from the fuel flow. burn at the",
        f"chamber's λ, with the air at 850 K and the same heat loss, gives back {check['T_products']:.2f} K.",
        f"The fuel is {fuel.molar_flow:.6f} kmol/s at {fuel.T:.2f} K and {fuel.p:.0f} kPa; λ = {plant.chamber.lambda_:.4f}.",
        "",
    ]
    return "\n".join(lines)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--output-dir", type=Path, default=Path(__file__).resolve().parent.parent / "docs",
                        help="where cgam.md and its figure are written (default: docs/)")  # fmt: skip
    arguments = parser.parse_args()

    with warnings.catch_warnings():
        warnings.simplefilter("error", gasprops.PropertyWarning)  # every state within the correlations
        plant = model()
    print("States\n" + plain_table(*state_rows(plant)) + "\n")
    print("Exergy balance\n" + plain_table(*balance_rows(plant)) + "\n")
    print("Against the published values\n" + plain_table(*comparison_rows(plant)))

    arguments.output_dir.mkdir(parents=True, exist_ok=True)
    figure_name = "cgam-exergy-destruction.svg"
    write_figure(plant, arguments.output_dir / figure_name)
    (arguments.output_dir / "cgam.md").write_text(report(plant, figure_name), encoding="utf-8")


if __name__ == "__main__":
    main()
