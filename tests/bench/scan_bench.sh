#!/bin/bash
# scan_bench.sh VANTREL_CLI FAKE_FLEET SCAN_TRACE
#
# How fast a scan takes in a fleet's acknowledges, how many it keeps and what it costs:
# vantrel-cli scan (as JSON and as the text table) beside Debian's arv-tool-0.8, one after the
# other in the same fleet network, for fleets of BENCH_SIZES cameras (default
# "1 100 1000 4000 8000"), BENCH_RUNS runs each (default 9). For every run SCAN_TRACE, preloaded
# into the program, notes the first discovery it sends and each discovery acknowledge its
# receive calls hand it, and at exit the process's own CPU time, peak resident memory and
# minor page faults. The table gives the medians of the time from that send to the last
# acknowledge taken in, of the CPU time (user + system), the peak RSS, the minor page faults and
# the whole run, and the range of cameras listed; then each program's CPU time per camera between the smallest and the
# largest fleet of at least 1000.
#
# Needs root: each fleet is a network of namespaces (tests/netlab/fleet.sh) that is removed
# again afterwards, also on failure. Nothing is sent outside it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
fleet_script="$here/../netlab/fleet.sh"

# The programs measured, each a name in the table and how it is started.
readonly programs="vantrel-json vantrel-text arv-tool"

# Inside the host namespace: run the programs BENCH_RUNS times, one line per run:
#   PROGRAM LISTED ACKS_TAKEN_IN LAST_ACK_US WALL_S CPU_US PEAK_RSS_KB MINOR_FAULTS
measure() {
    local cli=$1 trace_library=$2 work=$3 run program
    local -a command
    TIMEFORMAT='%3R'
    for ((run = 0; run < ${BENCH_RUNS:-9}; run++)); do
        for program in $programs; do
            case $program in
                vantrel-json) command=("$cli" scan --json) ;;
                vantrel-text) command=("$cli" scan) ;;
                arv-tool) command=(arv-tool-0.8) ;;
            esac
            rm -f "$work/trace"
            { time env LD_PRELOAD="$trace_library" VANTREL_SCAN_TRACE="$work/trace" \
                  "${command[@]}" >"$work/listed" 2>"$work/errors" || true; } 2>"$work/time"
            local listed acks last cpu rss faults
            case $program in
                vantrel-json) listed=$(sed -n 's/^  "count": \([0-9]*\).*/\1/p' "$work/listed") ;;
                vantrel-text) listed=$(sed -n 's/^\([0-9]*\) cameras\{0,1\}.*/\1/p' "$work/listed" | tail -1) ;;
                arv-tool) listed=$(grep -c ' (' "$work/listed" || true) ;;
            esac
            acks=$(sed -n 's/.*acks=\([0-9]*\).*/\1/p' "$work/trace")
            last=$(sed -n 's/.*last_ack_us=\([-0-9.]*\).*/\1/p' "$work/trace")
            cpu=$(sed -n 's/.*cpu_us=\([0-9]*\).*/\1/p' "$work/trace")
            rss=$(sed -n 's/.*peak_rss_kb=\([0-9]*\).*/\1/p' "$work/trace")
            faults=$(sed -n 's/.*minor_faults=\([0-9]*\).*/\1/p' "$work/trace")
            echo "$program ${listed:-0} ${acks:-0} ${last:--1} $(cat "$work/time") ${cpu:-0}" \
                "${rss:-0} ${faults:-0}"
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
            listed[n] = $2; taken[n] = $3; last[n] = $4 / 1000; wall[n] = $5 * 1000; cpu[n] = $6 / 1000
            rss[n] = $7 / 1024; faults[n] = $8
            if (n == 1 || $2 < fewest) fewest = $2
            if (n == 1 || $2 > most) most = $2
        }
        END {
            if (n == 0) exit
            range = fewest == most ? fewest : fewest "-" most
            printf "%7d  %-12s  %11s  %8d  %14.2f  %9.1f  %9.1f  %8d  %9.0f\n", cameras, program,
                   range, median(taken, n), median(last, n), median(cpu, n), median(rss, n),
                   median(faults, n), median(wall, n)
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
    local program
    for program in $programs; do
        summarize "$cameras" "$program" "$work/runs" | tee -a "$work/table"
    done
}

# From the table's rows: each program's CPU time per camera between the smallest fleet of at
# least 1000 cameras and the largest.
per_camera() {
    awk '$1 >= 1000 {
            if (!($2 in low) || $1 < low[$2]) { low[$2] = $1; lowCpu[$2] = $6 }
            if (!($2 in high) || $1 > high[$2]) { high[$2] = $1; highCpu[$2] = $6 }
        }
        END {
            for (program in low)
                if (high[program] > low[program])
                    printf "%-12s  %.1f us of CPU a camera between %d and %d cameras\n", program,
                           (highCpu[program] - lowCpu[program]) * 1000 / (high[program] - low[program]),
                           low[program], high[program]
        }' "$1"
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
    echo "Scan of a fleet: medians of ${BENCH_RUNS:-9} runs; times in ms from the discovery sent"
    printf "%7s  %-12s  %11s  %8s  %14s  %9s  %9s  %8s  %9s\n" cameras program listed "taken in" \
        "to last ack" "CPU" "RSS MB" "faults" "wall"
    local cameras
    for cameras in ${BENCH_SIZES:-1 100 1000 4000 8000}; do
        bench_size "$cli" "$fleet" "$trace_library" "$cameras" "$work"
    done
    per_camera "$work/table"
}

if [ "${1:-}" = --measure ]; then
    shift
    measure "$@"
else
    main "$@"
fi
