#!/bin/sh
# make_run_without_display_test.sh SOURCE_DIR: without a display, `make run` says so and ends
# before it installs or builds anything.
set -u
source_dir=${1:?usage: make_run_without_display_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u SUDO_UID \
    make -C "$source_dir" --no-print-directory run RUN_DIR="$work/run" >"$work/out" 2>&1
status=$?
failed=0
[ "$status" -ne 0 ] || { echo "FAIL: make run ended with status 0"; failed=1; }
grep -q "^make run: no display here" "$work/out" || { echo "FAIL: no word of the display"; failed=1; }
grep -q "install-deps\|cmake" "$work/out" && { echo "FAIL: it went on to install or build"; failed=1; }
[ ! -e "$work/run" ] || { echo "FAIL: it made $work/run"; failed=1; }
[ $failed -eq 0 ] || cat "$work/out"
exit $failed
