#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian finds no error and no warning; it installs on this
# machine, the installed calculator starts under Xvfb, gasprops, both man pages and the manual (whose
# menu action opens it) work from the installed files; it removes again without leaving a file behind. Needs root (or sudo). Uses the
# build in build/ (or BUILD_DIR), configured as scripts/run.sh does when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

build=${BUILD_DIR:-build}
[[ -f "$build/CMakeCache.txt" ]] ||
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZANDRIL_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)"
cmake --build "$build" --target manual
rm -f "$build"/zandril32_*.deb
(cd "$build" && cpack)
packages=("$build"/zandril32_*_"$(dpkg --print-architecture)".deb)
if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
    echo "expected one package for $(dpkg --print-architecture), found: ${packages[*]}" >&2
    exit 1
fi
package=$(realpath "${packages[0]}")

echo "== lintian $package"
lintian --fail-on error,warning "$package"

echo "== Installing $package"
$sudo apt-get install -y -qq "$package"
installed=$(dpkg -L zandril32)
echo "$installed"

echo "== Starting the installed calculator under Xvfb"
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    /usr/bin/Zandril32 & pid=$!
    sleep 3
    kill -0 $pid || exit 1
    kill $pid' || status=$?
/usr/bin/gasprops state --mix air -T 1200 | head -4
# The Python package from Debian's python3, away from the source tree.
(cd / && /usr/bin/python3 -c 'import gasprops; print("import gasprops: M of air", gasprops.state("air", 1200.0)["M"])') ||
    status=$?
man -w Zandril32 gasprops
# The manual, its scripts linked to Debian's, and the menu entry's action that opens it.
manual=/usr/share/doc/zandril32/html/index.html
[[ -f $manual ]] || { echo "no manual at $manual" >&2; status=1; }
broken=$(find /usr/share/doc/zandril32/html -xtype l)
[[ -z $broken ]] || { echo "links that lead nowhere: $broken" >&2; status=1; }
grep -qx "Exec=xdg-open $manual" /usr/share/applications/zandril32.desktop ||
    { echo "the menu entry's Manual action does not open $manual" >&2; status=1; }
appstreamcli validate --no-net /usr/share/metainfo/org.example.zandril32.metainfo.xml

echo "== Removing the package"
$sudo apt-get remove -y -qq zandril32
left=()
while read -r path; do
    [[ -e $path && ! -d $path ]] && left+=("$path")
done <<<"$installed"
if ((${#left[@]})); then
    echo "files left behind: ${left[*]}" >&2
    exit 1
fi
[[ $status -eq 0 ]] && echo "The package passes lintian, installs, starts and uninstalls cleanly."
exit "$status"
