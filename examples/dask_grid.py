#!/usr/bin/env python3
"""The flow exergy of a flue gas over a grid of T and p of tens of millions of states, on a Dask
cluster, reduced to what fits on a page: the largest total exergy and where it lies, the share of
the grid where the pressure carries more of the flow exergy than the temperature, and the flow
exergy averaged over the pressures at each temperature (a CSV with --output). The grid is never
held whole: each worker computes its chunks and keeps only their reductions.

    PYTHONPATH=build/python /usr/bin/python3 examples/dask_grid.py                  # 20 million states, 2 local workers
    PYTHONPATH=build/python /usr/bin/python3 examples/dask_grid.py --temperatures 400 --pressures 300 --workers 1

On a running cluster, the one change is the scheduler's address (the workers need gasprops
importable, as here by PYTHONPATH):

    PYTHONPATH=build/python /usr/bin/python3 examples/dask_grid.py --scheduler tcp://scheduler:8786
"""

from __future__ import annotations

import argparse
import csv
import time
from contextlib import ExitStack
from pathlib import Path

import dask
import dask.array as da
import numpy as np
from distributed import Client, LocalCluster

import gasprops

FLUE_GAS = {"N2atm": 0.72, "O2": 0.03, "CO2": 0.1, "H2O": 0.15}
T_RANGE = (300.0, 1773.15)  # K, where the correlations hold
P_RANGE = (20.0, 5000.0)  # kPa, spaced geometrically


def axes(temperatures: int, pressures: int) -> tuple[np.ndarray, np.ndarray]:
    """The grid's T [K] and p [kPa]."""
    return np.linspace(*T_RANGE, temperatures), np.geomspace(*P_RANGE, pressures)


def summarise(temperatures: int, pressures: int, chunk_states: int) -> dict[str, object]:
    """The grid's reductions, computed by the current scheduler: T is a column of chunks of about
    chunk_states states each, against the row of pressures."""
    T_axis, p_axis = axes(temperatures, pressures)
    T = da.from_array(T_axis[:, np.newaxis], chunks=(max(1, chunk_states // pressures), 1))
    props = gasprops.state(FLUE_GAS, T, p_axis[np.newaxis, :], breakdown=True)
    mechanical_share = (props["ex_flow_mech"] > props["ex_flow_thermal"]).mean()
    largest, where, share, mean_by_T = dask.compute(
        props["ex_total"].max(), props["ex_total"].argmax(), mechanical_share, props["ex_flow"].mean(axis=1)
    )
    row, column = np.unravel_index(int(where), (temperatures, pressures))
    return {
        "ex_total_max": float(largest),
        "T_at_max": float(T_axis[row]),
        "p_at_max": float(p_axis[column]),
        "mechanical_share": float(share),
        "T": T_axis,
        "ex_flow_mean": mean_by_T,
    }


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--temperatures", type=int, default=5000, help="points of T (default 5000)")
    parser.add_argument("--pressures", type=int, default=4000, help="points of p (default 4000)")
    parser.add_argument("--chunk-states", type=int, default=250_000, help="states per chunk (default 250000)")
    parser.add_argument("--workers", type=int, default=2, help="local worker processes (default 2)")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="a running cluster's scheduler, tcp://host:8786")
    parser.add_argument("--output", type=Path, help="a CSV of the mean flow exergy at each T")
    arguments = parser.parse_args()

    with ExitStack() as stack:
        if arguments.scheduler:
            client = stack.enter_context(Client(arguments.scheduler))
        else:
            cluster = LocalCluster(
                n_workers=arguments.workers, threads_per_worker=1, processes=True, dashboard_address=":0"
            )  # fmt: skip
            client = stack.enter_context(Client(stack.enter_context(cluster)))
        workers = len(client.scheduler_info()["workers"])
        start = time.perf_counter()
        summary = summarise(arguments.temperatures, arguments.pressures, arguments.chunk_states)
        seconds = time.perf_counter() - start

    states = arguments.temperatures * arguments.pressures
    on = f"{workers} worker{'s' * (workers != 1)}"
    print(f"{states} states on {on} in {seconds:.2f} s: {states / seconds:.0f} states/s")
    print(
        f"largest total exergy: {summary['ex_total_max']!r} kJ/kmol "
        f"at T = {summary['T_at_max']!r} K, p = {summary['p_at_max']!r} kPa"
    )
    print(f"share of the grid where ex_flow_mech > ex_flow_thermal: {summary['mechanical_share']:.4f}")
    if arguments.output:
        with arguments.output.open("w", newline="") as file:
            writer = csv.writer(file)
            writer.writerow(["T [K]", "mean ex_flow over p [kJ/kmol]"])
            writer.writerows(zip(summary["T"].tolist(), summary["ex_flow_mean"].tolist()))
        print(f"wrote {arguments.output}")


if __name__ == "__main__":
    main()
