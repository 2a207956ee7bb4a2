#!/usr/bin/env python3
"""gasprops on two cores: Python threads (the interpreter lock released while a call computes) and
Dask worker processes, each against one of them in the same run.

Threads: gasprops.state over 2,000,000 states of a flue gas (the states of state_speed.py), one call
on one thread against two calls on two threads, each on half the states. Dask: the grid of
examples/dask_grid.py (6,000,000 states by default) on a local cluster of one worker process, then
of two. Wall time, the best of a few runs, as states per second; the ratio is the speed-up. On a
machine shared with other work the speed-up falls short of the cores: compare the load average
printed with the number of cores.

    PYTHONPATH=build/python /usr/bin/python3 benchmarks/python_scale.py
"""

from __future__ import annotations

import argparse
import importlib.util
import os
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import numpy as np
from distributed import Client, LocalCluster

import gasprops

FLUE_GAS = {"N2atm": 0.7, "O2": 0.05, "CO2": 0.1, "H2O": 0.12, "CO": 0.02, "SO2": 0.01}
EXAMPLE = Path(__file__).resolve().parents[1] / "examples" / "dask_grid.py"


def states(count: int) -> tuple[np.ndarray, np.ndarray]:
    i = np.arange(count)
    return 300.0 + i % 1401, 50.5 + (i * 7) % 951


def best_seconds(run, repeats: int) -> float:
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best


def thread_rates(count: int, repeats: int) -> dict[int, float]:
    T, p = states(count)
    mix = gasprops.Composition(FLUE_GAS)
    halves = [slice(None, count // 2), slice(count // 2, None)]
    with ThreadPoolExecutor(max_workers=2) as threads:

        def halves_on_two_threads():
            return list(threads.map(lambda half: gasprops.state(mix, T[half], p[half]), halves))

        one = best_seconds(lambda: gasprops.state(mix, T, p), repeats)
        two = best_seconds(halves_on_two_threads, repeats)
    return {1: count / one, 2: count / two}


def worker_rates(temperatures: int, pressures: int, repeats: int) -> dict[int, float]:
    spec = importlib.util.spec_from_file_location("dask_grid", EXAMPLE)
    example = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(example)
    rates = {}
    for workers in (1, 2):
        with LocalCluster(
            n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None
        ) as cluster, Client(cluster):  # fmt: skip
            example.summarise(20, 20, 100)  # the workers import gasprops before the clock starts
            seconds = best_seconds(lambda: example.summarise(temperatures, pressures, 250_000), repeats)
        rates[workers] = temperatures * pressures / seconds
    return rates


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--states", type=int, default=2_000_000, help="states of the thread comparison")
    parser.add_argument("--temperatures", type=int, default=3000, help="points of T of the Dask grid")
    parser.add_argument("--pressures", type=int, default=2000, help="points of p of the Dask grid")
    parser.add_argument("--repeats", type=int, default=3)
    arguments = parser.parse_args()

    print(f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.2f} before the run")
    print(f"{'':34} {'1 [states/s]':>14} {'2 [states/s]':>14} {'speed-up':>9}")
    rows = [
        (f"threads, {arguments.states} states", thread_rates(arguments.states, arguments.repeats)),
        (
            f"Dask workers, {arguments.temperatures * arguments.pressures} states",
            worker_rates(arguments.temperatures, arguments.pressures, arguments.repeats),
        ),
    ]
    for label, rates in rows:
        print(f"{label:34} {rates[1]:14.0f} {rates[2]:14.0f} {rates[2] / rates[1]:9.2f}")
    print(f"load average {os.getloadavg()[0]:.2f} after the run")


if __name__ == "__main__":
    main()
