#!/bin/sh
# help_without_display.sh VANTREL: with no display in the environment, `vantrel --help` prints
# its help and ends with status 0, where a start without --help can only say that there is no
# display.
set -u
vantrel=${1:?usage: help_without_display.sh VANTREL}
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$vantrel" --help >"$out" 2>"$err"
status=$?
failed=0
[ "$status" -eq 0 ] || { echo "FAIL: vantrel --help ended with status $status"; failed=1; }
for word in "Usage: vantrel" "--all-cameras" "--help" "ssh -X" "vantrel-cli"; do
    grep -qF -- "$word" "$out" || { echo "FAIL: the help does not say '$word'"; failed=1; }
done
[ ! -s "$err" ] || { echo "FAIL: vantrel --help wrote to standard error:"; cat "$err"; failed=1; }
[ $failed -eq 0 ] || { echo "its output:"; cat "$out"; }
exit $failed
