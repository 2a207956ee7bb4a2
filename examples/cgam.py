#!/usr/bin/env python3
"""The CGAM cogeneration plant, complete, from its plant file examples/cgam.toml.

The CGAM problem (Valero et al., 1994) with the inputs of Bejan, Tsatsaronis and Moran, Thermal
Design and Optimization (1996): a regenerative gas turbine of 30 MW net whose exhaust raises 14 kg/s
of saturated steam at 20 bar in a heat-recovery boiler. The plant file holds the whole network; this
script solves it, prints the state table, the exergy balance and the exergy costs per component
(the cost model of examples/cgam-costs.toml), and writes docs/cgam.md with them, the comparison
with the published values and with a commercial tool, and a figure of the exergy destroyed per
component (docs/cgam-exergy-destruction.svg).

    PYTHONPATH=build/python /usr/bin/python3 examples/cgam.py [--output-dir DIR]
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

import gasprops

# The tables this report shares with the other example's, beside it.
sys.path.insert(0, str(Path(__file__).resolve().parent))
from report_tables import markdown_table, plain_table, rows, state_rows  # noqa: E402

PLANT_FILE = Path(__file__).resolve().with_name("cgam.toml")
# The same plant with the problem's cost model: [economics], the methane's price and the purchase
# cost of each component.
COST_FILE = Path(__file__).resolve().with_name("cgam-costs.toml")
OPTIMUM_FILE = Path(__file__).resolve().with_name("cgam-optimum.toml")

STREAM_NAMES = {
    "1": "air in",
    "2": "compressed air",
    "3": "preheated air",
    "4": "combustion gas",
    "5": "turbine exhaust",
    "6": "preheater gas out",
    "6p": "evaporator gas out",
    "7": "stack",
    "8": "feedwater",
    "8p": "economizer water out",
    "9": "steam",
    "10": "fuel",
}
COMPONENT_NAMES = {
    "AC": "Air compressor",
    "APH": "Air preheater",
    "CC": "Combustion chamber",
    "GT": "Gas turbine",
    "EV": "Evaporator",
    "EC": "Economizer",
}

# --- Published results ------------------------------------------------------------------------------
# Bejan, Tsatsaronis and Moran (1996): temperatures [K], the fuel flow [kg/s], the combustion gas.
PUBLISHED_T = {"2": 603.74, "5": 1006.16, "6": 779.78, "7": 426.90, "9": 485.53}
PUBLISHED_FUEL_FLOW = 1.6419
PUBLISHED_GAS = {"N2": 0.7507, "O2": 0.1372, "CO2": 0.0314, "H2O": 0.0807}
# A leading commercial plant tool on the same plant with its own gas data: T7 [K] and the exergy
# destroyed per component [kW].
TOOL_T7 = 430.04
TOOL_DESTRUCTION = {"CC": 25314, "GT": 2994, "APH": 2560, "EV": 4587, "EC": 1911, "AC": 2100}
# The exergoeconomic results quoted for the study's design (Bejan, Tsatsaronis and Moran, 1996):
# c_F and c_P [$/GJ], C_D [$/h] and f per component.
PUBLISHED_COSTS = {
    "AC": (7.6, 8.8, 57.6, 0.498),
    "APH": (7.0, 8.6, 70.7, 0.148),
    "CC": (3.8, 5.8, 421.0, 0.010),
    "GT": (7.0, 7.5, 76.7, 0.386),
}


def solve() -> tuple[dict[str, dict], dict[str, dict], dict, gasprops.PlantResult]:
    result = gasprops.Plant.from_file(PLANT_FILE).solve()
    return rows(result.streams), rows(result.components), result.plant, result


def optimise() -> gasprops.Optimum:
    """The design of least total cost rate (examples/cgam-optimum.toml's [optimise])."""
    return gasprops.Plant.from_file(OPTIMUM_FILE).optimise()


# The problem's conventional optimum (Bejan, Tsatsaronis and Moran, 1996, on the problem's
# simplified gas data): the decision variables and the total cost rate, $/s.
PUBLISHED_OPTIMUM = {
    "AC.pressure_ratio": 8.52,
    "AC.efficiency": 0.847,
    "GT.efficiency": 0.879,
    "streams.3.T": 914.28,
    "streams.4.T": 1492.63,
}
PUBLISHED_COST_RATE = 0.362

OPTIMUM_NAMES = {
    "AC.pressure_ratio": ("Pressure ratio", "{:.2f}"),
    "AC.efficiency": ("Compressor efficiency", "{:.3f}"),
    "GT.efficiency": ("Turbine efficiency", "{:.3f}"),
    "streams.3.T": ("T3, preheater's air outlet [K]", "{:.1f}"),
    "streams.4.T": ("T4, turbine inlet [K]", "{:.1f}"),
}


def optimum_rows(optimum: gasprops.Optimum) -> tuple[list[str], list[list[str]]]:
    header = ["Decision variable", "Bounds", "gasprops", "Published"]
    body = []
    for target, (name, form) in OPTIMUM_NAMES.items():
        v = optimum.variables[target]
        body.append(
            [name, f"{v['lower']:g} to {v['upper']:g}", form.format(v["value"]), form.format(PUBLISHED_OPTIMUM[target])]
        )
    body.append(["Total cost rate [$/s]", "", f"{optimum.value / 3600:.4f}", f"{PUBLISHED_COST_RATE:.3f}"])
    return header, body


def solve_costs() -> dict:
    """The exergy costs of the plant with its cost model (PlantResult.costs)."""
    return gasprops.Plant.from_file(COST_FILE).solve().costs


# --- Tables ------------------------------------------------------------------------------------------





def balance_rows(components: dict[str, dict], plant: dict) -> tuple[list[str], list[list[str]]]:
    header = ["Component", "Ẇ or Q̇ [kW]", "Ė_F [kW]", "Ė_P [kW]", "Ė_D [kW]", "ε [%]", "y_D [%]", "y*_D [%]"]
    body = []
    for name, c in components.items():
        power = c["power"] if c["power"] is not None and c["power"] == c["power"] else c["heat"]
        body.append([
            COMPONENT_NAMES[name], f"{power:.1f}", f"{c['ex_F']:.1f}", f"{c['ex_P']:.1f}", f"{c['ex_D']:.1f}",
            f"{100 * c['epsilon']:.2f}", f"{100 * c['y_D']:.2f}", f"{100 * c['y_D_star']:.2f}",
        ])  # fmt: skip
    body.append(["Exergy lost at the stack (Ė_L)", "", "", "", f"{plant['ex_L']:.1f}", "",
                 f"{100 * plant['ex_L'] / plant['ex_F']:.2f}", ""])  # fmt: skip
    body.append(["**Plant**", f"{plant['net_power']:.1f}", f"{plant['ex_F']:.1f}", f"{plant['ex_P']:.1f}",
                 f"{plant['ex_D']:.1f}", f"{100 * plant['epsilon']:.2f}", f"{100 * plant['ex_D'] / plant['ex_F']:.2f}",
                 ""])  # fmt: skip
    return header, body


def comparison_rows(streams: dict[str, dict], components: dict[str, dict], result) -> tuple[list[str], list[list[str]]]:
    header = ["Quantity", "gasprops", "Published", "Difference", "Commercial tool"]
    body = []
    for name, published in PUBLISHED_T.items():
        T = streams[name]["T"]
        tool = f"{TOOL_T7:.2f}" if name == "7" else ""
        body.append([f"T{name} [K]", f"{T:.2f}", f"{published:.2f}", f"{T - published:+.2f} K", tool])
    fuel = streams["10"]["m"]
    body.append(["Fuel flow [kg/s]", f"{fuel:.4f}", f"{PUBLISHED_FUEL_FLOW:.4f}",
                 f"{100 * (fuel / PUBLISHED_FUEL_FLOW - 1):+.2f} %", ""])  # fmt: skip
    gas = result.compositions["4"].fractions
    for species, published in PUBLISHED_GAS.items():
        body.append([f"x {species}, combustion gas", f"{gas[species]:.4f}", f"{published:.4f}",
                     f"{gas[species] - published:+.4f}", ""])  # fmt: skip
    for name, tool in TOOL_DESTRUCTION.items():
        ex_D = components[name]["ex_D"]
        body.append([f"Ė_D {COMPONENT_NAMES[name].lower()} [kW]", f"{ex_D:.0f}", "", "",
                     f"{tool} ({100 * (ex_D / tool - 1):+.1f} %)"])  # fmt: skip
    return header, body


def cost_rows(costs: dict) -> tuple[list[str], list[list[str]]]:
    header = ["Component", "Ż [$/h]", "c_F [$/GJ]", "c_P [$/GJ]", "Ċ_F [$/h]", "Ċ_P [$/h]", "Ċ_D [$/h]",
              "r [%]", "f [%]"]  # fmt: skip
    body = []
    for name, c in costs["components"].items():
        body.append([
            COMPONENT_NAMES[name], f"{c['Z']:.2f}", f"{c['c_F']:.2f}", f"{c['c_P']:.2f}", f"{c['C_F']:.1f}",
            f"{c['C_P']:.1f}", f"{c['C_D']:.1f}", f"{100 * c['r']:.1f}", f"{100 * c['f']:.1f}",
        ])  # fmt: skip
    return header, body


def product_rows(costs: dict) -> tuple[list[str], list[list[str]]]:
    header = ["Product", "c [$/GJ]", "Ċ [$/h]"]
    names = {"9": "Steam (stream 9)", "net power": "Net power"}
    body = [[names.get(name, name), f"{p['c']:.2f}", f"{p['C']:.1f}"] for name, p in costs["products"].items()]
    plant = costs["plant"]
    body.append(["**All products**", "", f"{plant['C_products']:.1f}"])
    return header, body


def cost_comparison_rows(costs: dict) -> tuple[list[str], list[list[str]]]:
    header = ["Component", "c_F [$/GJ]", "c_P [$/GJ]", "Ċ_D [$/h]", "f [%]"]
    body = []
    for name, (c_F, c_P, C_D, f) in PUBLISHED_COSTS.items():
        c = costs["components"][name]
        body.append([
            COMPONENT_NAMES[name], f"{c['c_F']:.2f} / {c_F:.1f}", f"{c['c_P']:.2f} / {c_P:.1f}",
            f"{c['C_D']:.1f} / {C_D:.1f}", f"{100 * c['f']:.1f} / {100 * f:.1f}",
        ])  # fmt: skip
    return header, body


# --- The report ---------------------------------------------------------------------------------------


def write_figure(components: dict[str, dict], plant: dict, path: Path) -> None:
    import matplotlib

    matplotlib.use("svg")
    import matplotlib.pyplot as plt

    plt.rcParams.update({"svg.hashsalt": "cgam", "svg.fonttype": "none", "font.size": 9})
    names = [COMPONENT_NAMES[name] for name in components] + ["Stack (lost)"]
    values = [c["ex_D"] / 1000 for c in components.values()] + [plant["ex_L"] / 1000]
    figure, axes = plt.subplots(figsize=(6.4, 3.2), layout="constrained")
    bars = axes.barh(names[::-1], values[::-1], color=["#999999"] + ["#b5452d"] * (len(names) - 1))
    axes.bar_label(bars, fmt="%.2f", padding=3)
    axes.set(xlabel="Exergy destroyed Ė_D, or lost Ė_L [MW]", title="CGAM cogeneration plant: where the exergy goes")
    axes.set_xlim(0, max(values) * 1.15)
    axes.grid(axis="x", alpha=0.3)
    figure.savefig(path, metadata={"Date": None})
    plt.close(figure)


def report(streams, components, plant, result, costs, optimum, figure_name: str) -> str:
    solver = result.solver
    cost_plant = costs["plant"]
    residual = cost_plant["residual"]
    residual_text = "below 1e-12" if abs(residual) < 1e-12 else f"{residual:.1e}"
    lines = [
        "# The CGAM cogeneration plant with gasprops",
        "",
        "Written by `examples/cgam.py` from the plant file `examples/cgam.toml` (`cmake --build build",
        "--target cgam_report` rewrites it; a test fails when it is out of date). The CGAM problem",
        "(Valero et al., 1994) with the inputs of Bejan, Tsatsaronis and Moran, *Thermal Design and",
        "Optimization* (1996), solved as a network: `gasprops plant examples/cgam.toml` gives the same",
        "numbers.",
        "",
        "## Inputs",
        "",
        "- Air: 0.7748 N2, 0.2059 O2, 0.0003 CO2, 0.019 H2O (mole fractions) at 298.15 K and 101.3 kPa;",
        "  its flow follows from the net power, 30 MW.",
        "- Air compressor: pressure ratio 10, isentropic efficiency 0.86.",
        "- Air preheater: air leaves at 850 K; pressure ratio 0.95 on the air side, 0.97 on the gas side.",
        "- Combustion chamber: methane at 298.15 K and 12 bar, burnt completely; heat loss 2 % of the",
        "  fuel's LHV; pressure ratio 0.95; the gas leaves at 1520 K and the fuel flow follows.",
        "- Gas turbine: isentropic efficiency 0.86; its outlet pressure follows from the stack's, 101.3",
        "  kPa, through the pressure ratios downstream.",
        "- Heat-recovery boiler, evaporator and economizer: 14 kg/s of feedwater at 298.15 K and 20 bar",
        "  leave as saturated steam at 20 bar, with no pressure drop on the water side; the economizer's",
        "  water leaves 15 K below saturation (the approach); the gas side's ratio 0.95 is split equally,",
        "  √0.95 per section. The stack temperature follows.",
        "- The plant's exergy fuel is the methane's and the air's total exergy; its product the net power",
        "  and the exergy the steam gains over the feedwater.",
        "",
        f"Solved from no starting values in {solver['iterations']} Newton iterations (largest residual "
        f"{solver['residual']:.1e}); the plant's energy balance closes to {abs(plant['energy_residual']):.0e} and",
        f"its exergy balance to {abs(plant['exergy_residual']):.0e} of its fuel.",
        "",
        "## States",
        "",
        "h and s per kmol for a gas (h from 298.15 K; s from the dead state 298.15 K, 101.325 kPa), per kg",
        "for water (IAPWS-IF97); x the quality of saturated water; the exergies as rates.",
        "",
        markdown_table(*state_rows(streams, STREAM_NAMES), "rlrrrrrrrrr"),
        "",
        "## Exergy balance",
        "",
        "Fuel Ė_F, product Ė_P and destruction Ė_D = Ė_F − Ė_P of each component; ε = Ė_P / Ė_F;",
        "y_D = Ė_D / Ė_F of the plant; y*_D = Ė_D / ΣĖ_D. What is neither product nor destroyed leaves",
        f"at the stack: Ė_L = Ė_F − Ė_P − ΣĖ_D = {plant['ex_L']:.1f} kW, the exergy of stream 7",
        f"({streams['7']['ex_total']:.1f} kW).",
        "",
        markdown_table(*balance_rows(components, plant), "lrrrrrrr"),
        "",
        f"![Exergy destroyed per component and lost at the stack]({figure_name})",
        "",
        "## Against the published values and a commercial tool",
        "",
        "The study used other property data (polynomials of its own for the gases, steam tables for the",
        "water), the commercial tool its own gas data with IAPWS-IF97. The gas temperatures agree with the",
        "study's to 2 % (T6, behind the preheater, the most), the steam's exactly (both are the saturation",
        "at 20 bar); the stack lies 0.8 K from the tool's, and the exergy destroyed within 0.5 % of the",
        "tool's in every component.",
        "",
        markdown_table(*comparison_rows(streams, components, result), "lrrrr"),
        "",
        "## Exergy costs",
        "",
        "The same plant with the problem's cost model, `examples/cgam-costs.toml`: a capital recovery",
        "factor of 0.182, a maintenance factor of 1.06 and 8000 hours a year turn each component's",
        "purchase cost Z, the problem's cost function of its solved states, into Ż = Z·CRF·φ/(8000·3600)",
        "per second; the methane costs 0.004 $ per MJ of its LHV; the air and the feedwater come free from",
        "the surroundings. The cost balances and rules are those of the manual's exergy costing",
        "(SPECO on total exergy): the turbine's gas and each boiler section's gas leave at the cost per",
        "exergy they entered with, the stack leaves at no cost (its exergy is charged to the economizer's",
        "product), the net power at the turbine's cost per exergy. c per GJ of exergy, Ċ per hour,",
        "r = (c_P − c_F)/c_F, f = Ż/(Ż + Ċ_D).",
        "",
        markdown_table(*cost_rows(costs), "lrrrrrrrr"),
        "",
        markdown_table(*product_rows(costs), "lrr"),
        "",
        f"The fuel costs {cost_plant['C_fuel']:.1f} $/h and the components {cost_plant['Z']:.1f} $/h; the",
        f"products bear both, {cost_plant['C_products']:.1f} $/h (the balance's residual {residual_text}).",
        "",
        "Against the values quoted for the study (Bejan, Tsatsaronis and Moran, 1996), gasprops / published:",
        "",
        markdown_table(*cost_comparison_rows(costs), "lrrrr"),
        "",
        "The fuel's cost per exergy agrees (both divide 4 $/GJ of LHV by the methane's exergy per LHV); the",
        "other costs per exergy lie 6 to 8 % lower here, the Ċ_D 7 to 17 % lower, and each f within about 3",
        "points of the study's. The exergies differ: the study's gas polynomials and chemical exergies",
        "against this product's correlations, and every c is a cost over an exergy. The published chamber's",
        "Ċ_D, 421 $/h at 3.8 $/GJ, stands for 30.8 MW destroyed, where this plant destroys 25.4 MW (the",
        "commercial tool 25.3 MW). The purchase costs follow the solved states (here 90.9 kg/s of air",
        "against the study's 91.3, the turbine's exhaust at 1011 K against 1006 K). And the boiler is two",
        "sections here, each with its own F rule, with the stack's exergy charged to the economizer; the",
        "study's boiler is one component. The compressor pays for its power the turbine's c_P, 7.05 $/GJ,",
        "as the net power does.",
        "",
        "## The optimum design",
        "",
        "`examples/cgam-optimum.toml` is the costed plant with the problem's five decision variables and",
        "its constraints: the preheater's ends do not cross (T5 ≥ T3, T6 ≥ T2), the stack stays at or",
        "above 378.15 K, and the boiler's pinch is positive (the gas leaving the evaporator, 6p, at or",
        "above the saturated steam, 9). The objective is the total cost rate, the fuel's and the",
        "equipment's, which the products bear (`costs.plant.C_products`). `gasprops optimise` or",
        "`Plant.optimise()` finds, from the base design, the optimum below",
        f"({optimum.method}, {optimum.evaluations} plants solved, stopped on the {optimum.reason}):",
        "",
        markdown_table(*optimum_rows(optimum), "lrrr"),
        "",
        f"The cost rate falls from {optimum.start_value:.1f} $/h at the base design to {optimum.value:.1f} $/h; "
        "the active",
        "constraints at the optimum: "
        + (", ".join(f"`{text}`" for text, c in optimum.constraints.items() if c["active"]) or "none")
        + ". No design with one",
        "variable moved by 1 % of its range costs less (a test re-solves each).",
        "",
        "The published optimum is the conventional solution of the problem's own model, its gases'",
        "heat capacities constant; this plant's follow this product's correlations, which rise with",
        "temperature. The states of one design differ accordingly, and at the published design this",
        "plant's evaporator pinch crosses (its gas would leave at 450.6 K, below the water entering at",
        "470.5 K): that design is not feasible here. The optimum here sits on the boiler's pinch, with",
        "a higher pressure ratio and turbine inlet and a cooler preheater outlet than the study's; the",
        "efficiencies agree to within 0.005, and the cost rate lies",
        f"{100 * (1 - optimum.value / 3600 / PUBLISHED_COST_RATE):.0f} % below the published one, as the",
        "costs of the base design above lie below the study's.",
        "",
    ]
    return "\n".join(lines)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output-dir", type=Path, default=Path(__file__).resolve().parents[1] / "docs")
    output = parser.parse_args().output_dir
    streams, components, plant, result = solve()
    costs = solve_costs()
    optimum = optimise()
    print(plain_table(*state_rows(streams, STREAM_NAMES)))
    print()
    print("Exergy balance")
    print(plain_table(*balance_rows(components, plant)))
    print()
    print("Exergy costs")
    print(plain_table(*cost_rows(costs)))
    figure = "cgam-exergy-destruction.svg"
    write_figure(components, plant, output / figure)
    (output / "cgam.md").write_text(report(streams, components, plant, result, costs, optimum, figure), encoding="utf-8")


if __name__ == "__main__":
    main()
