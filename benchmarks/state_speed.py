#!/usr/bin/env python3
"""gasprops.state against the C++ batch: one million states of a six-species flue gas.

Times gasprops.state over 1,000,000 states (T from 300 K to 1700 K, p from 50.5 kPa to 1000.5 kPa,
the spread of bench_gasprops_batch), best of a few runs, and runs bench_gasprops_batch for its
median time per state; prints both and their ratio (the package's target: at most 1.5). Both are
processor time of the one thread that computes, as Google Benchmark counts its items per second,
so that other work on a shared machine does not enter the comparison.

    PYTHONPATH=build/python /usr/bin/python3 benchmarks/state_speed.py build/benchmarks/bench_gasprops_batch
"""

from __future__ import annotations

import argparse
import json
import subprocess
import time

import numpy as np

import gasprops

FLUE_GAS = {"N2atm": 0.7, "O2": 0.05, "CO2": 0.1, "H2O": 0.12, "CO": 0.02, "SO2": 0.01}


def states(count: int) -> tuple[np.ndarray, np.ndarray]:
    i = np.arange(count)
    return 300.0 + i % 1401, 50.5 + (i * 7) % 951


def python_seconds_per_state(count: int, repeats: int, breakdown: bool) -> float:
    T, p = states(count)
    best = float("inf")
    for _ in range(repeats):
        start = time.process_time()
        gasprops.state(FLUE_GAS, T, p, breakdown=breakdown)
        best = min(best, time.process_time() - start)
    return best / count


def batch_seconds_per_state(program: str, name: str) -> float:
    done = subprocess.run(
        [program, f"--benchmark_filter=^{name}/", "--benchmark_format=json", "--benchmark_repetitions=3",
         "--benchmark_report_aggregates_only=true"],
        capture_output=True, text=True, check=True,
    )  # fmt: skip
    runs = json.loads(done.stdout)["benchmarks"]
    median = next(run for run in runs if run.get("aggregate_name") == "median")
    return 1.0 / median["items_per_second"]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("batch", help="the bench_gasprops_batch program")
    parser.add_argument("--states", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=3)
    arguments = parser.parse_args()

    print(f"{'':28} {'Python [ns/state]':>18} {'C++ batch [ns/state]':>21} {'ratio':>6}")
    for label, breakdown, name in [
        ("state", False, "BM_GaspropsBatchCsv"),
        ("state, breakdown", True, "BM_GaspropsBatchCsvBreakdown"),
    ]:
        python = python_seconds_per_state(arguments.states, arguments.repeats, breakdown)
        batch = batch_seconds_per_state(arguments.batch, name)
        print(f"{label:28} {python * 1e9:18.0f} {batch * 1e9:21.0f} {python / batch:6.2f}")


if __name__ == "__main__":
    main()
