#!/usr/bin/env bash
# The generated plants of bench_plant one size per process, so that each line's peak resident
# memory (peak_MB, getrusage's ru_maxrss) is that size's own and not the largest met before it.
#
#   benchmarks/plant_memory.sh [build/benchmarks/bench_plant] [sizes...]
set -euo pipefail
bench=${1:-build/benchmarks/bench_plant}
shift || true
sizes=(10 100 1000 10000)
[[ $# -gt 0 ]] && sizes=("$@")
for family in heatExchangerChain compressorTrain; do
    for n in "${sizes[@]}"; do
        "$bench" --benchmark_filter="^$family/$n\$" 2>/dev/null | grep "^$family/" || true
    done
done
