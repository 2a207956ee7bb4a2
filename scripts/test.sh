#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test suite twice:
# a release build (GCC), then a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang) that also runs each fuzzer for a bounded time. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DZANDRIL_BUILD_BENCHMARKS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"

echo "== Sanitizer build, tests and fuzzers"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Matched suppressions are not reported: a program's standard error stays what it writes.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DZANDRIL_SANITIZE=address,undefined -DZANDRIL_BUILD_FUZZERS=ON -DZANDRIL_BUILD_BENCHMARKS=OFF \
    -DZANDRIL_FUZZ_SECONDS="${ZANDRIL_FUZZ_SECONDS:-60}"
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs"
