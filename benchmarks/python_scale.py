#!/usr/bin/env python3
"""gasprops on two cores: Python threads (the interpreter lock released while a call computes) and
Dask worker processes, each against one of them in the same run.

Threads: gasprops.state over 2,000,000 states of a flue gas (the states of state_speed.py), one call
on one thread against two calls on two threads, each on half the states. Dask: the grid of
examples/dask_grid.py (6,000,000 states by default) on a local cluster of one worker process and
on one of two. Wall time, the best of a few runs taking turns, as states per second; the ratio is
the speed-up. On a machine shared with other work the speed-up falls short of the cores: compare
the load average printed with the number of cores.

    PYTHONPATH=build/python /usr/bin/python3 benchmarks/python_scale.py
"""

from __future__ import annotations

import argparse
import os
import runpy
import time
from concurrent.futures import ThreadPoolExecutor
from contextlib import ExitStack
from pathlib import Path
from typing import Callable

import dask
import numpy as np
from distributed import Client, LocalCluster

import gasprops

FLUE_GAS = {"N2atm": 0.7, "O2": 0.05, "CO2": 0.1, "H2O": 0.12, "CO": 0.02, "SO2": 0.01}
EXAMPLE = Path(__file__).resolve().parents[1] / "examples" / "dask_grid.py"


def states(count: int) -> tuple[np.ndarray, np.ndarray]:
    i = np.arange(count)
    return 300.0 + i % 1401, 50.5 + (i * 7) % 951


def best_seconds(runs: dict[int, Callable[[], object]], repeats: int) -> dict[int, float]:
    """The best wall time of each run, the runs taking turns so that they share the machine's
    changing load alike."""
    best = dict.fromkeys(runs, float("inf"))
    for _ in range(repeats):
        for key, run in runs.items():
            start = time.perf_counter()
            run()
            best[key] = min(best[key], time.perf_counter() - start)
    return best


def thread_rates(count: int, repeats: int) -> dict[int, float]:
    T, p = states(count)
    mix = gasprops.Composition(FLUE_GAS)
    halves = [slice(None, count // 2), slice(count // 2, None)]
    with ThreadPoolExecutor(max_workers=2) as threads:

        def halves_on_two_threads():
            return list(threads.map(lambda half: gasprops.state(mix, T[half], p[half]), halves))

        seconds = best_seconds({1: lambda: gasprops.state(mix, T, p), 2: halves_on_two_threads}, repeats)
    return {threads: count / elapsed for threads, elapsed in seconds.items()}


def worker_rates(temperatures: int, pressures: int, repeats: int) -> dict[int, float]:
    example = runpy.run_path(str(EXAMPLE))  # its functions, main() not run
    summarise = example["summarise"]
    with ExitStack() as stack:
        clients = {}
        for workers in (1, 2):
            cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=":0")
            clients[workers] = stack.enter_context(Client(stack.enter_context(cluster), set_as_default=False))
            with dask.config.set(scheduler=clients[workers]):
                summarise(20, 20, 100)  # the workers import gasprops before the clock starts

        def on(client):
            def run():
                with dask.config.set(scheduler=client):  # as_current() alone leaves dask.compute on threads
                    summarise(temperatures, pressures, 250_000)

            return run

        seconds = best_seconds({workers: on(client) for workers, client in clients.items()}, repeats)
    return {workers: temperatures * pressures / elapsed for workers, elapsed in seconds.items()}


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
