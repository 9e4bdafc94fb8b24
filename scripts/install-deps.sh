#!/bin/sh
# Installs the Debian 12 packages Vantrel needs, and nothing when they are all present already.
#
#   install-deps.sh run    what building and running the program needs
#   install-deps.sh deb    that, and what its manual pages and Debian packages need
#   install-deps.sh lab    that of `run`, and what `make lab` needs to show it on a test network
#   install-deps.sh test   all that, and what the test suite, the fuzzers and the test network need
#   install-deps.sh --list run|deb|lab|test
#                          prints those packages, one a line, and installs nothing
set -eu

list=false
if [ "${1:-}" = --list ]; then
    list=true
    shift
fi

# Building and running the program.
run_packages="
    cmake g++ make pkg-config
    qt6-base-dev libxkbcommon-dev
    libcli11-dev nlohmann-json3-dev
    fonts-dejavu-core fonts-dejavu-extra
"

# Packaging on top of that: the manual pages (scdoc), Debian's build flags and shlibdeps (dpkg-dev).
package_packages="
    scdoc dpkg-dev
"

# The lab on top of building and running (make lab): configuring the test tree, where the fake
# camera lives, needs GoogleTest; the test network needs the namespace tools (iproute2, and sysctl
# from procps); Debian's independent fake camera (aravis-tools) answers a unicast Scan; and
# without a display the dialog runs under Xvfb (xvfb, xauth) for a screenshot (imagemagick).
lab_packages="
    libgtest-dev
    iproute2 procps aravis-tools
    xvfb xauth imagemagick
"

# The test suite on top of the lab: clang and its sanitizer runtime for the fuzzers; the test
# network's capture judge (tshark), Debian's independent client (aravis-tools-cli) and the
# firewall rule that doctor's test makes and names (nftables); the
# desktop entry's check; the packages' checks (lintian) and their install in a clean Debian root
# (debootstrap); the Windows build of vantrel-cli (make windows: MinGW-w64, GoogleTest's
# sources) and its tests under Wine; python3 for the summary of skipped tests, and its jsonschema
# for the check of vantrel-cli's JSON against its schemas.
test_packages="
    clang libclang-rt-14-dev
    tshark aravis-tools-cli nftables
    desktop-file-utils
    lintian debootstrap
    g++-mingw-w64-x86-64-posix googletest wine64
    python3 python3-jsonschema
"

case "${1:-}" in
    run) packages=$run_packages ;;
    deb) packages="$run_packages $package_packages" ;;
    lab) packages="$run_packages $lab_packages" ;;
    test) packages="$run_packages $package_packages $lab_packages $test_packages" ;;
    *) echo "usage: install-deps.sh [--list] run|deb|lab|test" >&2; exit 2 ;;
esac
if $list; then
    # shellcheck disable=SC2086
    printf '%s\n' $packages
    exit 0
fi

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "install-deps: missing packages:$missing; run as root or install sudo" >&2
    exit 1
fi

echo "install-deps: installing$missing"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends $missing
