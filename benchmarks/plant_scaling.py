#!/usr/bin/env python3
"""The generated plants of bench_plant (a chain of heat exchangers, a train of compressors) solved at
10 to 10,000 components, one size per process so that each peak memory is that size's own; prints
the CPU time per solve, the peak memory and the slope of log time against log N from 100 to
10,000, and draws time against N on log-log axes.

    benchmarks/plant_scaling.py [--bench build/benchmarks/bench_plant] [--plot FILE.svg]
"""

from __future__ import annotations

import argparse
import json
import math
import subprocess

FAMILIES = {"heatExchangerChain": "chain of heat exchangers", "compressorTrain": "train of compressors"}
SIZES = (10, 100, 1000, 10000)


def measure(bench: str, family: str, n: int) -> dict:
    done = subprocess.run(
        [bench, f"--benchmark_filter=^{family}/{n}$", "--benchmark_format=json", "--benchmark_min_time=0.2"],
        capture_output=True, text=True, check=True)
    (row,) = json.loads(done.stdout)["benchmarks"]
    if row.get("error_occurred"):
        raise RuntimeError(f"{family}/{n}: {row['error_message']}")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[row["time_unit"]]
    return {"seconds": row["cpu_time"] * scale, "peak_MB": row["peak_MB"], "unknowns": row["unknowns"]}


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default="build/benchmarks/bench_plant")
    parser.add_argument("--plot", help="write the log-log plot of time against N here (SVG)")
    arguments = parser.parse_args()

    results = {family: {n: measure(arguments.bench, family, n) for n in SIZES} for family in FAMILIES}
    print(f"{'plant':<26}{'N':>7}{'unknowns':>10}{'CPU s':>10}{'peak MB':>9}")
    for family, rows in results.items():
        for n, row in rows.items():
            print(f"{FAMILIES[family]:<26}{n:>7}{row['unknowns']:>10.0f}{row['seconds']:>10.4f}{row['peak_MB']:>9.1f}")
        slope = math.log(rows[SIZES[-1]]["seconds"] / rows[100]["seconds"]) / math.log(SIZES[-1] / 100)
        print(f"{'':<26}time grows as N^{slope:.2f} from 100 to {SIZES[-1]}")

    if arguments.plot:
        import matplotlib

        matplotlib.use("svg")
        matplotlib.rcParams["svg.hashsalt"] = "plant-scaling"
        import matplotlib.pyplot as plt

        figure, axes = plt.subplots(figsize=(6, 4))
        for family, rows in results.items():
            axes.loglog(list(rows), [row["seconds"] for row in rows.values()], "o-", label=FAMILIES[family])
        reference = results["heatExchangerChain"][100]["seconds"]
        axes.loglog([100, SIZES[-1]], [reference, reference * (SIZES[-1] / 100)], ":", color="grey",
                    label="proportional to N")
        axes.set_xlabel("components N")
        axes.set_ylabel("CPU time per solve [s]")
        axes.grid(True, which="both", alpha=0.3)
        axes.legend()
        figure.tight_layout()
        figure.savefig(arguments.plot, metadata={"Date": None})


if __name__ == "__main__":
    main()
