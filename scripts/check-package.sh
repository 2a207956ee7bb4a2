#!/usr/bin/env bash
# Builds the Debian package twice from one build, as a packager may: first as the build leaves it,
# without the manual, then after building the manual, with it. Checks each package: lintian finds no
# error and no warning; it installs on this machine, the installed calculator and plant window
# start under Xvfb, gasprops, the Python package and the three man pages work from the installed
# files; the manual, its doc-base entry and the menu entry's Manual action (which opens it) are all
# there with the manual and all absent without it; it removes again without leaving a file behind.
# Needs root (or sudo). Uses the build in build/ (or BUILD_DIR), configured as scripts/run.sh does
# when there is none; a manual built there before is removed for the first package and built again
# for the second.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

build=${BUILD_DIR:-build}
[[ -f "$build/CMakeCache.txt" ]] ||
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZANDRIL_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)"
manual_html=$(sed -n 's/^ZANDRIL_MANUAL_HTML:INTERNAL=//p' "$build/CMakeCache.txt")
if [[ -z $manual_html ]]; then
    echo "$build cannot build the manual: configure it again now that Sphinx is installed" >&2
    exit 1
fi

doc=/usr/share/doc/zandril32
manual=$doc/html/index.html
doc_base=/usr/share/doc-base/zandril32-manual
desktop=/usr/share/applications/zandril32.desktop

# check_package with|without: makes the package from the build as it is and checks it, the manual
# present or absent as told. Stops the script at a step that fails outright (lintian, installing,
# running the programs); otherwise removes the package again and returns non-zero when a check failed.
check_package() {
    local expect=$1 status=0
    rm -f "$build"/zandril32_*.deb
    (cd "$build" && cpack)
    local packages=("$build"/zandril32_*_"$(dpkg --print-architecture)".deb)
    if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
        echo "expected one package for $(dpkg --print-architecture), found: ${packages[*]}" >&2
        exit 1
    fi
    local package
    package=$(realpath "${packages[0]}")

    echo "== lintian $package ($expect the manual)"
    lintian --fail-on error,warning "$package"

    echo "== Installing $package"
    $sudo apt-get install -y -qq "$package"
    local installed
    installed=$(dpkg -L zandril32)
    echo "$installed"

    echo "== Starting the installed windows under Xvfb"
    for program in /usr/bin/Zandril32 /usr/bin/zandril32-plant; do
        xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
            $program & pid=\$!
            sleep 3
            kill -0 \$pid || exit 1
            kill \$pid" || status=$?
    done
    /usr/bin/zandril32-plant --version
    /usr/bin/gasprops state --mix air -T 1200 | head -4
    # The Python package from Debian's python3, away from the source tree.
    (cd / && /usr/bin/python3 -c 'import gasprops; print("import gasprops: M of air", gasprops.state("air", 1200.0)["M"])') ||
        status=$?
    man -w Zandril32 gasprops zandril32-plant
    appstreamcli validate --no-net /usr/share/metainfo/org.example.zandril32.metainfo.xml \
        /usr/share/metainfo/org.example.zandril32.plant.metainfo.xml

    echo "== The manual and what points at it, expected $expect it"
    local relations
    relations=$(dpkg-deb -f "$package" Depends Recommends)
    echo "$relations"
    if [[ $expect == with ]]; then
        [[ -f $manual ]] || { echo "no manual at $manual" >&2; status=1; }
        local broken
        broken=$(find $doc/html -xtype l)
        [[ -z $broken ]] || { echo "links that lead nowhere: $broken" >&2; status=1; }
        [[ -f $doc_base ]] || { echo "the manual is not registered with doc-base" >&2; status=1; }
        grep -qx "Exec=xdg-open $manual" $desktop ||
            { echo "the menu entry's Manual action does not open $manual" >&2; status=1; }
        grep -q "libjs-sphinxdoc" <<<"$relations" ||
            { echo "the manual's scripts link to libjs-sphinxdoc, not a dependency" >&2; status=1; }
    else
        # Nothing declares the manual the package does not hold.
        [[ ! -e $doc/html ]] || { echo "a manual at $doc/html from a build without it" >&2; status=1; }
        [[ ! -e $doc_base ]] || { echo "a doc-base entry for no manual" >&2; status=1; }
        ! grep -q "Action" $desktop || { echo "the menu entry has an action for no manual" >&2; status=1; }
        ! grep -Eq "libjs-sphinxdoc|xdg-utils" <<<"$relations" ||
            { echo "dependencies for no manual" >&2; status=1; }
    fi

    echo "== Removing the package"
    $sudo apt-get remove -y -qq zandril32
    local left=() path
    while read -r path; do
        [[ -e $path && ! -d $path ]] && left+=("$path")
    done <<<"$installed"
    if ((${#left[@]})); then
        echo "files left behind: ${left[*]}" >&2
        status=1
    fi
    [[ $status -eq 0 ]] && echo "The package $expect the manual passes lintian, installs, starts and uninstalls cleanly."
    return "$status"
}

rm -rf "$manual_html"
check_package without
cmake --build "$build" --target manual
check_package with
