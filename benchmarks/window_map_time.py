#!/usr/bin/env python3
"""Time from exec to the mapping of a program's first window, and its resident memory 0.5 s later.

The shared start-up script finds the window by starting xdotool again and again, which keeps one
of the machine's two cores busy while the programs start. Here one xev, started beforehand, reports
the MapNotify of the root window's children as the X server sends it, so nothing polls and both
cores are left to the programs.

Usage: window_map_time.py ROUNDS CMD_A... -- CMD_B...
Starts A and B alternately under one private Xvfb and prints the medians and the median of the
per-round ratios A/B. Needs Debian's xvfb and x11-utils (xev).
"""
import os
import select
import statistics
import subprocess
import sys
import time


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


class Events:
    """The lines xev prints, read as they come."""

    def __init__(self, xev):
        self.fd = xev.stdout.fileno()
        self.pending = b""

    def wait_for_map(self, program, start):
        """Seconds from start to the next MapNotify; exits when the program ends or 20 s pass."""
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                if line.startswith(b"MapNotify event"):
                    return time.perf_counter() - start
            if program.poll() is not None:
                sys.exit(f"{program.args[0]} ended with status {program.returncode} before its window was mapped")
            if time.perf_counter() - start > 20:
                sys.exit(f"{program.args[0]} mapped no window in 20 s")
            if select.select([self.fd], [], [], 0.05)[0]:
                self.pending += os.read(self.fd, 65536)


def one(command, events, env):
    start = time.perf_counter()
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapped = events.wait_for_map(program, start)
        time.sleep(0.5)
        return mapped, resident_kib(program.pid)
    finally:
        program.terminate()
        program.wait(5)
        time.sleep(0.2)  # its unmap and destroy events are skipped by the next round


def main():
    rounds = int(sys.argv[1])
    separator = sys.argv.index("--")
    command_a, command_b = sys.argv[2:separator], sys.argv[separator + 1:]
    display = ":%d" % (70 + os.getpid() % 9)
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    with subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as xvfb:
        try:
            time.sleep(1.0)
            with subprocess.Popen(["xev", "-root", "-event", "substructure"], env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as xev:
                try:
                    time.sleep(0.5)
                    rounds_a, rounds_b = measure(rounds, command_a, command_b, Events(xev), env)
                finally:
                    xev.terminate()
        finally:
            xvfb.terminate()
    (times_a, memory_a), (times_b, memory_b) = zip(*rounds_a), zip(*rounds_b)
    median = statistics.median
    ratio = median(a / b for a, b in zip(times_a, times_b))
    print(f"map ms       A {median(times_a) * 1000:.1f}  B {median(times_b) * 1000:.1f}  ratio A/B {ratio:.2f}")
    print(f"idle RSS MiB A {median(memory_a) / 1024:.1f}  B {median(memory_b) / 1024:.1f}  "
          f"ratio A/B {median(memory_a) / median(memory_b):.2f}")


def measure(rounds, command_a, command_b, events, env):
    """(time, memory) of A and of B in each round, after one start of each to warm the caches."""
    one(command_a, events, env)
    one(command_b, events, env)
    rounds_a, rounds_b = [], []
    for _ in range(rounds):
        rounds_a.append(one(command_a, events, env))
        rounds_b.append(one(command_b, events, env))
    return rounds_a, rounds_b


if __name__ == "__main__":
    main()
