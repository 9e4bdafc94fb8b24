#!/bin/bash
# The fleet test network, built from network namespaces only and linked to no real interface.
#
#   fleet.sh up PREFIX COUNT   build it (namespaces PREFIX-host and PREFIX-fleet)
#   fleet.sh down PREFIX       remove every namespace whose name starts with PREFIX- (as lab.sh)
#
#   host  eth0 198.18.0.1/15 ----- veth ----- fleet eth0 COUNT addresses in 198.18.0.0/15:
#                                             198.18.1.1 to .250, 198.18.2.1 to .250, ...
#
# One address per camera of a fleet double (vantrel-fake-fleet) run in PREFIX-fleet, added in
# one `ip -batch`. Secondary addresses are promoted, so that a camera that leaves the first
# address does not take every other one with it.
set -euo pipefail

usage="usage: fleet.sh up PREFIX COUNT | fleet.sh down PREFIX"
command=${1:?$usage}
prefix=${2:?$usage}
readonly most_cameras=16000  # 64 blocks of 250

case "$prefix" in
    *[!a-zA-Z0-9]* | "") echo "fleet.sh: PREFIX must be letters and digits" >&2; exit 2 ;;
esac

host="$prefix-host"
fleet="$prefix-fleet"

new_ns() {  # no IPv6 chatter on the fleet's link
    ip netns add "$1"
    ip netns exec "$1" sysctl -q -w net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
    ip -n "$1" link set lo up
}

# camera_addresses COUNT: one `ip -batch` line per camera address
camera_addresses() {
    local camera
    for ((camera = 0; camera < $1; camera++)); do
        echo "addr add 198.18.$((1 + camera / 250)).$((1 + camera % 250))/15 broadcast + dev eth0"
    done
}

up() {
    local count=$1
    case "$count" in
        "" | *[!0-9]*) echo "fleet.sh: COUNT must be a number" >&2; exit 2 ;;
    esac
    if ((count < 1 || count > most_cameras)); then
        echo "fleet.sh: COUNT must be 1 to $most_cameras" >&2
        exit 2
    fi
    new_ns "$host"
    new_ns "$fleet"
    ip -n "$host" link add eth0 type veth peer name eth0 netns "$fleet"
    ip -n "$host" addr add 198.18.0.1/15 broadcast + dev eth0
    ip netns exec "$fleet" sysctl -q -w net.ipv4.conf.eth0.promote_secondaries=1
    camera_addresses "$count" | ip -n "$fleet" -batch -
    ip -n "$host" link set eth0 up
    ip -n "$fleet" link set eth0 up
}

case "$command" in
    up) up "${3:?$usage}" ;;
    down) "$(dirname "$0")/lab.sh" down "$prefix" ;;
    *) echo "fleet.sh: unknown command $command" >&2; exit 2 ;;
esac
