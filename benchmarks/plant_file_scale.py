#!/usr/bin/env python3
"""How the time to read a plant file grows with the file: `gasprops plant` on generated files of
10,000 to 500,000 streams, each a table of one key, and on a file as large of streams with no key
at all. Such plants are under-specified (one compressor joins two of the streams), so the command
ends with a message: the time to it is the time to read the file, and the message's length must not grow
with the file.

Prints per file: streams, size [MB], wall time [s], time per stream [us], the message's length
[characters] and its first line, cut. Reading is linear when the time per stream stays level.

    python3 benchmarks/plant_file_scale.py --gasprops build/gasprops/gasprops
"""

from __future__ import annotations

import argparse
import subprocess
import tempfile
import time
from pathlib import Path

COUNTS = (10_000, 32_000, 64_000, 100_000, 250_000, 500_000)


# One component, so that the solver gets past "no components" and weighs the streams.
COMPRESSOR = '[components.AC]\ntype = "compressor"\ninlet = "s0"\noutlet = "s1"\n'


def one_key_streams(count: int) -> str:
    """[streams.sN] T = 300, one table per stream, as a long plant file writes them."""
    return "".join(f"[streams.s{i}]\nT = 300\n" for i in range(count)) + COMPRESSOR


def empty_streams(count: int) -> str:
    """Inline tables of no key, one per line: the shortest stream a file can hold."""
    return "[streams]\n" + "".join(f"s{i} = {{}}\n" for i in range(count)) + COMPRESSOR


FORMS = {"one key": one_key_streams, "empty": empty_streams}


def timed(gasprops: str, path: Path) -> tuple[float, str]:
    start = time.perf_counter()
    done = subprocess.run([gasprops, "plant", str(path)], capture_output=True, text=True)
    return time.perf_counter() - start, done.stderr + done.stdout


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--gasprops", default="build/gasprops/gasprops", help="the program to time")
    parser.add_argument("--counts", type=int, nargs="*", default=COUNTS, help="numbers of streams")
    parser.add_argument("--forms", nargs="*", default=list(FORMS), choices=list(FORMS))
    arguments = parser.parse_args()

    print(f"{'form':8} {'streams':>8} {'MB':>6} {'s':>8} {'us/stream':>10} {'message':>8}  first line")
    with tempfile.TemporaryDirectory() as directory:
        for form in arguments.forms:
            for count in arguments.counts:
                path = Path(directory) / f"{count}.toml"
                path.write_text(FORMS[form](count))
                seconds, message = timed(arguments.gasprops, path)
                first = message.splitlines()[0] if message else ""
                first = first.replace(str(path), "PATH")
                print(
                    f"{form:8} {count:8d} {path.stat().st_size / 1e6:6.1f} {seconds:8.2f} "
                    f"{seconds / count * 1e6:10.2f} {len(message):8d}  {first[:70]}",
                    flush=True,
                )


if __name__ == "__main__":
    main()
