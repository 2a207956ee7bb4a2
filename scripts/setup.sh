#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, through apt-get (with sudo when not root).
#   scripts/setup.sh          what building and starting the windows and gasprops needs
#   scripts/setup.sh --test   that, and the tools of the tests, the benchmarks and the package check
# Writes nothing else on the system: the tests build their own locale in the build tree.
set -euo pipefail

# Building and starting the calculator and gasprops.
run_packages=(
    cmake g++ make pkgconf
    qt6-base-dev libgl-dev
    # The plant window's translations (lupdate, lrelease and their CMake functions), and Qt's own
    # texts in its languages.
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libcli11-dev nlohmann-json3-dev help2man
    libtomlplusplus-dev libeigen3-dev libmuparser-dev libnlopt-cxx-dev
    # The flowsheet's layout (figures/Flowsheet.cpp).
    libgraphviz-dev
    fonts-liberation2
    # The Python package gasprops, built against Debian's python3.
    pybind11-dev python3-dev python3-numpy
)

# The tests (with the sanitizer build and the fuzzers), the benchmarks and the package check.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool
    locales
    dpkg-dev file lintian appstream
    # The Python package's tests and the figures of its examples.
    python3-pytest python3-matplotlib python3-dask python3-distributed
    # The manual (built by the tests and installed by the Debian package), and the links its
    # package makes to Debian's copies of Sphinx's JavaScript.
    python3-sphinx python3-myst-parser libjs-sphinxdoc
)

case "${1:-}" in
    "") packages=("${run_packages[@]}") ;;
    --test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 [--test]" >&2
        exit 2
        ;;
esac

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
