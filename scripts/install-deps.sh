#!/bin/sh
# Installs the Debian 12 packages Vantrel needs, and nothing when they are all present already.
#
#   install-deps.sh run    what building and running the program needs
#   install-deps.sh test   that, and what the test suite, the fuzzers and the test network need
set -eu

# Building and running the program.
run_packages="
    cmake g++ make pkg-config
    qt6-base-dev libxkbcommon-dev
    libcli11-dev nlohmann-json3-dev
    fonts-dejavu-core fonts-dejavu-extra
"

# The test suite on top: GoogleTest; clang and its sanitizer runtime for the fuzzers; the test
# network (iproute2), its capture judge (tshark), its independent camera and client
# (aravis-tools, aravis-tools-cli);
# the lab's display and screenshot (xvfb, xauth, imagemagick); the desktop entry's check.
test_packages="
    libgtest-dev
    clang libclang-rt-14-dev
    iproute2 tshark aravis-tools aravis-tools-cli
    xvfb xauth imagemagick
    desktop-file-utils
"

case "${1:-}" in
    run) packages=$run_packages ;;
    test) packages="$run_packages $test_packages" ;;
    *) echo "usage: install-deps.sh run|test" >&2; exit 2 ;;
esac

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
