#!/bin/sh
# Runs every fuzz target at once, each from its seed corpus, for SECONDS (0: until interrupted),
# and fails when any of them finds a crash, a sanitizer report or a broken property.
#   run_fuzzers.sh BUILD_DIR SECONDS [WORK_CORPUS_DIR]
# Without WORK_CORPUS_DIR the seeds are copied to a temporary folder that is removed afterwards,
# so the repository's corpus never grows by itself. Logs go to WORK_CORPUS_DIR/logs, findings to
# BUILD_DIR/artifacts.
set -eu

build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
targets="reply_acceptance_fuzzer discovery_report_fuzzer static_address_fuzzer discovery_ack_fuzzer register_ack_fuzzer
         csv_batch_fuzzer value_checks_fuzzer address_range_fuzzer"

if [ $# -ge 3 ]; then
    work=$3
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
logs=$work/logs
mkdir -p "$build/artifacts" "$logs"

pids=""
runs=""
for target in $targets; do
    mkdir -p "$work/$target"
    cp -n "$here/corpus/$target/"* "$work/$target/"
    "$build/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$work/$target" \
        >"$logs/$target.log" 2>&1 &
    pids="$pids $!"
    runs="$runs $target:$!"
done
# The fuzzers stop cleanly on TERM; an interrupted `make fuzz` passes it on.
trap 'kill -TERM $pids 2>/dev/null || true' INT TERM
echo "fuzzing:$(printf ' %s' $targets), ${seconds}s each (0: until interrupted); logs in $logs"

failed=0
for run in $runs; do
    target=${run%:*}
    status=0
    wait "${run#*:}" || status=$?
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$target.log")
    if [ "$status" -eq 0 ]; then
        echo "$target: passed, ${executed:-?} executions"
    else
        failed=1
        echo "$target: FAILED (exit $status); end of its log:"
        tail -n 40 "$logs/$target.log"
    fi
done
exit $failed
