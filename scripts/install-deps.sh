#!/bin/sh
# Installs the Debian 12 packages that building, running and testing Vantrel need,
# and nothing when they are all present already.
set -eu

packages="cmake g++ make pkg-config libgtest-dev qt6-base-dev libcli11-dev nlohmann-json3-dev fonts-dejavu-core fonts-dejavu-extra clang libclang-rt-14-dev iproute2 tshark aravis-tools xvfb xauth imagemagick desktop-file-utils"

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
