#!/usr/bin/env bash
# Takes docs/window.png: the calculator window on a virtual X screen (Xvfb), maximized, after a
# press of PROP with the initial texts. Builds what it needs in build/ first.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
[[ -f "$build/CMakeCache.txt" ]] ||
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZANDRIL_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target window_screenshot -j"$(nproc)"

mkdir -p docs
# A 24-bit screen a little larger than the window's 761 x 537 client area; -a picks a free display.
xvfb-run -a -s "-screen 0 800x600x24" "$build/window/window_screenshot" docs/window.png
echo "docs/window.png written"
