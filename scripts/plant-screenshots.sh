#!/usr/bin/env bash
# Takes the pictures of the plant window on a virtual X screen (Xvfb): the CGAM solved
# (docs/plant-window.png), a file with a fault (docs/plant-window-error.png) and the CGAM in
# Portuguese (docs/plant-window-pt.png). Builds what it needs in build/ first.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
[[ -f "$build/CMakeCache.txt" ]] ||
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZANDRIL_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target plantwindow_screenshot -j"$(nproc)"

shoot() { # locale, picture, plant file[, the file saved over it next]
    # A display number of its own, from a random start: two xvfb-run -a started together (another
    # build's tests) may pick the same one, and the picture would be the other screen's size.
    LC_ALL=$1 LANGUAGE= xvfb-run -a -n $((200 + RANDOM % 500)) -s "-screen 0 1280x800x24" \
        "$build/plantwindow/plantwindow_screenshot" "${@:2}"
    echo "$2 written"
}

mkdir -p docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/cgam.toml "$work/cgam.toml"
# The compressor's efficiency out of its range: the solver's message, with the component's line.
sed '0,/^efficiency = 0.86$/s//efficiency = 1.5/' examples/cgam.toml >"$work/broken.toml"

shoot C.UTF-8 docs/plant-window.png examples/cgam.toml
shoot C.UTF-8 docs/plant-window-error.png "$work/cgam.toml" "$work/broken.toml"
shoot pt_BR.UTF-8 docs/plant-window-pt.png examples/cgam.toml
