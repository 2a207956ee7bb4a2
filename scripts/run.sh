#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine with what the calculator needs (no test tools), builds the
# calculator and gasprops, and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZANDRIL_BUILD_BENCHMARKS=OFF
cmake --build build -j"$(nproc)"
exec build/window/Zandril32
