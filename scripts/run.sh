#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the calculator (with gasprops and the benchmarks) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZANDRIL_BUILD_BENCHMARKS=ON
cmake --build build -j"$(nproc)"
exec build/window/Zandril32
