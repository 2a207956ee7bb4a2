#!/usr/bin/env python3
"""A property table of a flue gas from gasprops.state, plotted: cp and the flow exergy against T at
three pressures. Writes the figure the manual shows (docs/python-property-table.svg by default).

    PYTHONPATH=build/python /usr/bin/python3 examples/property_table.py [FIGURE]
"""

from __future__ import annotations

import sys
from pathlib import Path

import matplotlib

matplotlib.use("svg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import gasprops  # noqa: E402

FLUE_GAS = {"N2atm": 0.72, "O2": 0.03, "CO2": 0.1, "H2O": 0.15}
PRESSURES = [101.325, 500.0, 2000.0]  # kPa


def main() -> None:
    figure_path = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "docs/python-property-table.svg"
    T = np.linspace(300.0, 1700.0, 141)
    props = gasprops.state(FLUE_GAS, T, np.array(PRESSURES)[:, None])  # rows: pressures

    # Reproducible SVG: no date, fixed element ids.
    plt.rcParams.update({"svg.hashsalt": "gasprops", "svg.fonttype": "none", "font.size": 9})
    figure, (cp_axes, ex_axes) = plt.subplots(1, 2, figsize=(8.0, 3.4), layout="constrained")
    cp_axes.plot(T, props["cp"][0], color="black")
    cp_axes.set(xlabel="T [K]", ylabel="cp [kJ/(kmol K)]", title="cp (the same at every pressure)")
    for row, p in enumerate(PRESSURES):
        ex_axes.plot(T, props["ex_flow"][row] / 1000, label=f"p = {p:g} kPa")
    ex_axes.set(xlabel="T [K]", ylabel="ex_flow [MJ/kmol]", title="Flow exergy")
    ex_axes.legend(frameon=False)
    for axes in (cp_axes, ex_axes):
        axes.grid(alpha=0.3)
    figure.suptitle("N2atm 0.72, O2 0.03, CO2 0.10, H2O 0.15: gasprops.state(mix, T, p[:, None])")
    figure.savefig(figure_path, metadata={"Date": None})
    print(f"wrote {figure_path}")


if __name__ == "__main__":
    main()
