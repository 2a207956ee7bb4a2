#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, starts the calculator under Xvfb and
# runs gasprops from the installed files, then removes the package again. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
(cd build && cpack)
package=$(ls build/zandril32_*_amd64.deb)

echo "== Installing $package"
$sudo apt-get install -y -qq "./$package"
dpkg -L zandril32

echo "== Starting the installed calculator under Xvfb"
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    /usr/bin/Zandril32 & pid=$!
    sleep 3
    kill -0 $pid || exit 1
    kill $pid' || status=$?
/usr/bin/gasprops state --mix air -T 1200 | head -4
man -w gasprops

echo "== Removing the package"
$sudo apt-get remove -y -qq zandril32
if [[ -e /usr/bin/Zandril32 || -e /usr/share/applications/zandril32.desktop ]]; then
    echo "files left behind" >&2
    exit 1
fi
[[ $status -eq 0 ]] && echo "The package installs, starts and uninstalls cleanly."
exit "$status"
