#!/bin/bash
# run_in_lab.sh COMMAND...: builds a fresh test network, runs COMMAND in its host namespace
# with VANTREL_LAB naming the network, and removes the network afterwards, also on failure.
# Without the right to create network namespaces it skips (exit 77) and says so.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
prefix="vtl$$"

if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null 2>&1 ||
   ! ip netns add "$prefix-probe" 2>/dev/null; then
    echo "SKIPPED: the network-namespace tests need root and iproute2 (run 'make test' as root, as CI does)"
    exit 77
fi
ip netns del "$prefix-probe"

trap '"$here/lab.sh" down "$prefix"' EXIT
trap 'exit 130' INT TERM
"$here/lab.sh" up "$prefix" || exit 1
# Ends the test well before ctest's own time-out would kill this script, so that the network
# is always taken down.
VANTREL_LAB="$prefix" timeout -k 10 270 ip netns exec "$prefix-host" "$@"
