#!/bin/bash
# scan_bench.sh VANTREL_CLI FAKE_FLEET SCAN_TRACE
#
# How fast a scan takes in a fleet's acknowledges, and how many it keeps: vantrel-cli scan
# beside Debian's arv-tool-0.8, one after the other in the same fleet network, for fleets of
# BENCH_SIZES cameras (default "1 100 1000 4000"), BENCH_RUNS runs each (default 5). For
# every run SCAN_TRACE, preloaded into the program, notes the first discovery it sends and each
# discovery acknowledge its receive calls hand it; the table gives the medians of the time
# from that send to the last acknowledge taken in, of the CPU time (user + system) and of the
# whole run, and the range of cameras listed.
#
# Needs root: each fleet is a network of namespaces (tests/netlab/fleet.sh) that is removed
# again afterwards, also on failure. Nothing is sent outside it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
fleet_script="$here/../netlab/fleet.sh"

# Inside the host namespace: run the programs BENCH_RUNS times, one line per run:
#   PROGRAM LISTED ACKS_TAKEN_IN LAST_ACK_US WALL_S USER_S SYSTEM_S
measure() {
    local cli=$1 trace_library=$2 work=$3 run program
    local -a command
    TIMEFORMAT='%3R %3U %3S'
    for ((run = 0; run < ${BENCH_RUNS:-5}; run++)); do
        for program in vantrel-cli arv-tool; do
            case $program in
                vantrel-cli) command=("$cli" scan --json) ;;
                arv-tool) command=(arv-tool-0.8) ;;
            esac
            rm -f "$work/trace"
            { time env LD_PRELOAD="$trace_library" VANTREL_SCAN_TRACE="$work/trace" \
                  "${command[@]}" >"$work/listed" 2>"$work/errors" || true; } 2>"$work/time"
            local listed acks last
            case $program in
                vantrel-cli) listed=$(sed -n 's/^  "count": \([0-9]*\).*/\1/p' "$work/listed") ;;
                arv-tool) listed=$(grep -c ' (' "$work/listed" || true) ;;
            esac
            acks=$(sed -n 's/.*acks=\([0-9]*\).*/\1/p' "$work/trace")
            last=$(sed -n 's/.*last_ack_us=\([-0-9.]*\).*/\1/p' "$work/trace")
            echo "$program ${listed:-0} ${acks:-0} ${last:--1} $(cat "$work/time")"
        done
    done
}

# Medians and ranges of the runs of one program in one fleet, as one table row.
summarize() {
    local cameras=$1 program=$2 runs=$3
    { grep "^$program " "$runs" || true; } | awk -v cameras="$cameras" -v program="$program" '
        function median(values, count,   sorted, i, j, swap) {
            for (i = 1; i <= count; i++) sorted[i] = values[i]
            for (i = 1; i <= count; i++)
                for (j = i + 1; j <= count; j++)
                    if (sorted[j] < sorted[i]) { swap = sorted[i]; sorted[i] = sorted[j]; sorted[j] = swap }
            return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
        }
        {
            n++
            listed[n] = $2; taken[n] = $3; last[n] = $4 / 1000; wall[n] = $5 * 1000; cpu[n] = ($6 + $7) * 1000
            if (n == 1 || $2 < fewest) fewest = $2
            if (n == 1 || $2 > most) most = $2
        }
        END {
            if (n == 0) exit
            range = fewest == most ? fewest : fewest "-" most
            printf "%7d  %-11s  %11s  %8d  %14.2f  %9.1f  %9.0f\n", cameras, program, range,
                   median(taken, n), median(last, n), median(cpu, n), median(wall, n)
        }'
}

bench_size() {
    local cli=$1 fleet=$2 trace_library=$3 cameras=$4 work=$5
    local prefix="vtb$$"
    "$fleet_script" up "$prefix" "$cameras"
    ip netns exec "$prefix-fleet" "$fleet" 02005E300000 "Kestrel Optics" KX-FLEET >"$work/fleet" 2>&1 &
    local waited
    for ((waited = 0; waited < 300; waited++)); do
        grep -q '^ready' "$work/fleet" && break
        sleep 0.1
    done
    grep -q '^ready' "$work/fleet" || { echo "scan_bench: the fleet did not start" >&2; return 1; }
    ip netns exec "$prefix-host" timeout 600 "$0" --measure "$cli" "$trace_library" "$work" >"$work/runs"
    "$fleet_script" down "$prefix"
    summarize "$cameras" vantrel-cli "$work/runs"
    summarize "$cameras" arv-tool "$work/runs"
}

main() {
    local usage="usage: scan_bench.sh VANTREL_CLI FAKE_FLEET SCAN_TRACE" cli fleet trace_library
    cli=$(realpath "${1:?$usage}")
    fleet=$(realpath "${2:?$usage}")
    trace_library=$(realpath "${3:?$usage}")
    if [ "$(id -u)" -ne 0 ]; then
        echo "scan_bench: building network namespaces needs root" >&2
        exit 1
    fi
    command -v arv-tool-0.8 >/dev/null || { echo "scan_bench: arv-tool-0.8 is missing (aravis-tools-cli)" >&2; exit 1; }

    work=$(mktemp -d)
    trap '"$fleet_script" down "vtb$$"; rm -rf "$work"' EXIT
    trap 'exit 130' INT TERM
    echo "Scan of a fleet: medians of ${BENCH_RUNS:-5} runs; times in ms from the discovery sent"
    printf "%7s  %-11s  %11s  %8s  %14s  %9s  %9s\n" cameras program listed "taken in" \
        "to last ack" "CPU" "wall"
    local cameras
    for cameras in ${BENCH_SIZES:-1 100 1000 4000}; do
        bench_size "$cli" "$fleet" "$trace_library" "$cameras" "$work"
    done
}

if [ "${1:-}" = --measure ]; then
    shift
    measure "$@"
else
    main "$@"
fi
