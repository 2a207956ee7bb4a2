#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the window need, when any is missing.
set -euo pipefail

packages=(
    cmake g++ make pkgconf
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcli11-dev nlohmann-json3-dev help2man
    clang libclang-rt-14-dev
    xvfb xauth fonts-liberation2
    dpkg-dev file locales
    # The Python package: built against Debian's python3, tested with pytest, plotted with matplotlib.
    pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib
)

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

# A Portuguese locale (decimal comma), so the tests can show that the C library's locale never
# decides how the calculator reads and writes numbers.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then
    echo "Generating the locale pt_BR.UTF-8"
    $sudo localedef -i pt_BR -c -f UTF-8 -A /usr/share/locale/locale.alias pt_BR.UTF-8
fi
