#!/bin/bash
# The test network, built from network namespaces only and linked to no real interface.
#
#   lab.sh up PREFIX     build it (namespaces PREFIX-sw, -host, -near, -off, -far, -arv)
#   lab.sh down PREFIX   remove every namespace whose name starts with PREFIX-
#   lab.sh camera PREFIX NAME BRIDGE ADDRESS/PREFIXLEN
#                        one more camera namespace, PREFIX-NAME, on brA or brB of a running lab
#
#   LAN A (bridge brA in PREFIX-sw)             LAN B (bridge brB in PREFIX-sw)
#     host eth0  198.51.100.1/24                  host eth1  203.0.113.1/24
#     near eth0  198.51.100.10/24                 far  eth0  203.0.113.30/24
#     off  eth0  192.0.2.20/24 (another subnet)
#     arv  eth0  198.51.100.40/24
#
# The host's default route points at LAN A, so a broadcast that routing alone places leaves
# through eth0 only. Each camera namespace has the route 255.255.255.255/32 dev eth0, without
# which a limited broadcast fails with ENETUNREACH where no default route exists.
set -euo pipefail

command=${1:?usage: lab.sh up|down|camera PREFIX ...}
prefix=${2:?usage: lab.sh up|down|camera PREFIX ...}

case "$prefix" in
    *[!a-zA-Z0-9]* | "") echo "lab.sh: PREFIX must be letters and digits" >&2; exit 2 ;;
esac

sw="$prefix-sw"
host="$prefix-host"

quiet_ns() {  # no IPv6 chatter on the lab's links
    ip netns exec "$1" sysctl -q -w net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
}

new_ns() {
    ip netns add "$1"
    quiet_ns "$1"
    ip -n "$1" link set lo up
}

# plug NS IFNAME PORT BRIDGE ADDRESS/PREFIX: a veth from the switch's bridge into NS
plug() {
    local ns=$1 ifname=$2 port=$3 bridge=$4 address=$5
    ip -n "$sw" link add "$port" type veth peer name "$ifname" netns "$ns"
    ip -n "$sw" link set "$port" master "$bridge" up
    ip -n "$ns" addr add "$address" broadcast + dev "$ifname"
    ip -n "$ns" link set "$ifname" up
}

camera() {
    local name=$1 bridge=$2 address=$3
    new_ns "$prefix-$name"
    plug "$prefix-$name" eth0 "$name" "$bridge" "$address"
    ip -n "$prefix-$name" route add 255.255.255.255/32 dev eth0
}

up() {
    new_ns "$sw"
    for bridge in brA brB; do
        ip -n "$sw" link add "$bridge" type bridge stp_state 0 forward_delay 0
        ip -n "$sw" link set "$bridge" up
    done

    new_ns "$host"
    plug "$host" eth0 h0 brA 198.51.100.1/24
    plug "$host" eth1 h1 brB 203.0.113.1/24
    ip -n "$host" route add default via 198.51.100.254 dev eth0

    camera near brA 198.51.100.10/24
    camera off brA 192.0.2.20/24
    camera arv brA 198.51.100.40/24
    camera far brB 203.0.113.30/24
}

down() {
    local ns
    for ns in $(ip netns list 2>/dev/null | awk '{print $1}'); do
        case "$ns" in
            "$prefix"-*) ip netns pids "$ns" 2>/dev/null | xargs -r kill 2>/dev/null || true
                         ip netns del "$ns" ;;
        esac
    done
}

case "$command" in
    up) up ;;
    down) down ;;
    camera)
        name=${3:?usage: lab.sh camera PREFIX NAME BRIDGE ADDRESS/PREFIXLEN}
        case "$name" in *[!a-zA-Z0-9]* | "") echo "lab.sh: NAME must be letters and digits" >&2; exit 2 ;; esac
        case "${4:-}" in brA | brB) ;; *) echo "lab.sh: BRIDGE must be brA or brB" >&2; exit 2 ;; esac
        camera "$name" "$4" "${5:?usage: lab.sh camera PREFIX NAME BRIDGE ADDRESS/PREFIXLEN}" ;;
    *) echo "lab.sh: unknown command $command" >&2; exit 2 ;;
esac
