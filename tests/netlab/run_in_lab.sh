#!/bin/bash
# run_in_lab.sh [--fleet COUNT] COMMAND...: builds a fresh test network (lab.sh, or with
# --fleet fleet.sh for COUNT cameras), runs COMMAND in its host namespace with VANTREL_LAB
# naming the network (and VANTREL_FLEET_SIZE giving COUNT), and removes the network
# afterwards, also on failure. Where network namespaces cannot be made or entered it skips
# (exit 77) and says why.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
prefix="vtl$$"
network="$here/lab.sh"
up_arguments=()
size=()
if [ "${1:-}" = --fleet ]; then
    network="$here/fleet.sh"
    up_arguments=("${2:?usage: run_in_lab.sh --fleet COUNT COMMAND...}")
    size=("VANTREL_FLEET_SIZE=$2")
    shift 2
fi

skip() {
    echo "SKIPPED: $1"
    exit 77
}

if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null 2>&1; then
    skip "the network-namespace tests need root and iproute2 (make test runs them through sudo)"
fi
if ! failure=$(ip netns add "$prefix-probe" 2>&1); then
    skip "cannot create a network namespace: $failure"
fi
# Entering one needs a mount namespace of its own, which fails where / is no mount point (as in
# a plain chroot) even though creating the namespace worked.
if ! failure=$(ip netns exec "$prefix-probe" true 2>&1); then
    ip netns del "$prefix-probe"
    skip "cannot enter a network namespace with 'ip netns exec': $failure"
fi
ip netns del "$prefix-probe"

trap '"$network" down "$prefix"' EXIT
trap 'exit 130' INT TERM
"$network" up "$prefix" "${up_arguments[@]}" || exit 1
# Ends the test well before ctest's own time-out would kill this script, so that the network
# is always taken down.
env VANTREL_LAB="$prefix" "${size[@]}" timeout -k 10 270 ip netns exec "$prefix-host" "$@"
