#!/bin/bash
# run_in_lab.sh [--fleet COUNT] COMMAND...: builds a fresh test network (lab.sh, or with
# --fleet fleet.sh for COUNT cameras), runs COMMAND in its host namespace with VANTREL_LAB
# naming the network (and VANTREL_FLEET_SIZE giving COUNT), and removes the network
# afterwards, also on failure. Without the right to create network namespaces it skips
# (exit 77) and says so.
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

if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null 2>&1 ||
   ! ip netns add "$prefix-probe" 2>/dev/null; then
    echo "SKIPPED: the network-namespace tests need root and iproute2 (run 'make test' as root, as CI does)"
    exit 77
fi
ip netns del "$prefix-probe"

trap '"$network" down "$prefix"' EXIT
trap 'exit 130' INT TERM
"$network" up "$prefix" "${up_arguments[@]}" || exit 1
# Ends the test well before ctest's own time-out would kill this script, so that the network
# is always taken down.
env VANTREL_LAB="$prefix" "${size[@]}" timeout -k 10 270 ip netns exec "$prefix-host" "$@"
