#!/bin/sh
# Runs the Windows build's test programs under Wine (wine64), inside a network namespace that
# this run makes, so that nothing a Windows program sends can leave it (loopback only inside).
#
#   run_under_wine.sh --prefix DIR       a fresh Wine prefix template in DIR, once per run
#   run_under_wine.sh --start DIR        the run's namespace, a prefix from the template and a
#                                        Wine server kept in the namespace (ctest fixture setup)
#   run_under_wine.sh --stop DIR         ends the server and removes the namespace (cleanup)
#   run_under_wine.sh DIR PROGRAM ARGS   runs PROGRAM in the namespace; exit 77 (skipped) with
#                                        the reason when Wine or the namespace is missing
#   run_under_wine.sh --display DIR PROGRAM ARGS
#                                        the same for a program that opens windows: on the
#                                        run's Xvfb display, skipped when there is none
#   run_under_wine.sh --here [--display] DIR PROGRAM ARGS
#                                        runs PROGRAM in the caller's own namespace (a test
#                                        network's host) with a prefix and server of its own,
#                                        and with --display on an Xvfb display of its own
# shellcheck disable=SC2046 # $(wine_user ...) is meant to split into words
set -u

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all
# No Mono or Gecko installer dialog in a fresh prefix: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

missing_reason() {
    if [ ! -x "$WINE" ] || [ ! -x "$WINESERVER" ]; then
        echo "wine64 is not installed ($WINE); install the wine64 package"
    elif [ "$(id -u)" -ne 0 ]; then
        echo "making a network namespace needs root"
    elif ! command -v ip >/dev/null 2>&1; then
        echo "the ip command (iproute2) is missing"
    else
        namespace_reason
    fi
}

# Entering a namespace needs a mount namespace of its own, which fails where / is no mount point
# (as in a plain chroot) even though creating the namespace works: try both.
namespace_reason() {
    probe="vantrel-wineprobe-$$"
    if ! failure=$(ip netns add "$probe" 2>&1); then
        echo "cannot create a network namespace: $failure"
        return
    fi
    if ! failure=$(ip netns exec "$probe" true 2>&1); then
        echo "cannot enter a network namespace with 'ip netns exec': $failure"
    fi
    ip netns del "$probe"
}

# Why a run cannot start: what missing_reason finds, or no prefix template made yet.
run_reason() {
    reason=$(missing_reason)
    if [ -z "$reason" ] && [ ! -d "$1/prefix-template" ]; then
        reason="no Wine prefix in $1/prefix-template (run: $0 --prefix $1)"
    fi
    echo "$reason"
}

# An Xvfb server for the windows of the programs run from DIR; its display goes to DIR/display,
# or why there is none to DIR/nodisplay. Its socket is a file, which a namespace's programs reach.
start_display() {
    rm -f "$1/display" "$1/nodisplay" "$1/xvfb.pid"
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "Xvfb is not installed (package xvfb)" >"$1/nodisplay"
        return
    fi
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display.number" \
        </dev/null >"$1/xvfb.log" 2>&1 &
    echo $! >"$1/xvfb.pid"
    # It writes the display's number once it accepts clients.
    tries=0
    while [ ! -s "$1/display.number" ] && [ $tries -lt 200 ] && kill -0 "$(cat "$1/xvfb.pid")" 2>/dev/null; do
        sleep 0.05
        tries=$((tries + 1))
    done
    if [ -s "$1/display.number" ]; then
        echo ":$(cat "$1/display.number")" >"$1/display"
    else
        echo "Xvfb did not start: $(tail -n 3 "$1/xvfb.log")" >"$1/nodisplay"
        stop_display "$1"
    fi
}

stop_display() {
    if [ -f "$1/xvfb.pid" ]; then
        kill "$(cat "$1/xvfb.pid")" 2>/dev/null
        rm -f "$1/xvfb.pid"
    fi
    rm -f "$1/display" "$1/display.number"
}

stop() {
    stop_display "$1"
    [ -f "$1/namespace" ] || return 0
    $(wine_user "$1") env WINEPREFIX="$1/prefix" "$WINESERVER" -k 2>/dev/null
    $(wine_user "$1") env WINEPREFIX="$1/prefix" "$WINESERVER" -w 2>/dev/null
    ip netns del "$(cat "$1/namespace")" 2>/dev/null
    rm -f "$1/namespace"
}

# Wine refuses a prefix that is not its user's own, and the prefix is whoever owns the Wine
# folder: when root runs the tests in a user's build tree (a user's make test, through sudo),
# Wine runs as that user. Prints the words that put a command under that user, if any, which
# the callers leave unquoted so that they split into words.
wine_user() {
    uid=$(stat -c %u "$1")
    if [ "$(id -u)" -eq 0 ] && [ "$uid" -ne 0 ]; then
        echo "setpriv --reuid=$uid --regid=$(stat -c %g "$1") --clear-groups"
    fi
}

# Wine takes its prefix as an absolute path.
absolute() { mkdir -p "$1" && (cd "$1" && pwd); }

case "${1:-}" in
--prefix)
    dir=$(absolute "$2")
    reason=$(missing_reason)
    if [ -n "$reason" ]; then
        echo "no Wine prefix made: $reason"
        exit 0
    fi
    rm -rf "$dir/prefix-template"
    namespace="vantrel-wineboot-$$"
    ip netns add "$namespace" || exit 1
    ip -n "$namespace" link set lo up
    # Wine talks while it makes a prefix (such as a 32-bit helper it cannot open in a 64-bit
    # prefix), none of it about the tests: its log is shown only when the prefix fails.
    log="$dir/wineboot.log"
    echo "Making a Wine prefix in $dir/prefix-template (Wine's own messages: $log)"
    ip netns exec "$namespace" $(wine_user "$dir") env WINEPREFIX="$dir/prefix-template" \
        "$WINE" wineboot --init </dev/null >"$log" 2>&1
    status=$?
    $(wine_user "$dir") env WINEPREFIX="$dir/prefix-template" "$WINESERVER" -w
    ip netns del "$namespace"
    if [ $status -ne 0 ]; then
        echo "making the Wine prefix failed (status $status); Wine said:" >&2
        cat "$log" >&2
    fi
    exit $status
    ;;
--start)
    dir=$(absolute "$2")
    stop "$dir"  # what an interrupted run left
    rm -f "$dir/skip"
    reason=$(run_reason "$dir")
    if [ -n "$reason" ]; then
        echo "$reason" >"$dir/skip"
        echo "Windows tests will be skipped: $reason"
        exit 0
    fi
    namespace="vantrel-wine-$$"
    ip netns add "$namespace" || exit 1
    ip -n "$namespace" link set lo up
    echo "$namespace" >"$dir/namespace"
    rm -rf "$dir/prefix"
    # Hard links: a prefix is hundreds of megabytes, and Wine replaces the files it changes.
    cp -al "$dir/prefix-template" "$dir/prefix"
    # The display first: the desktop process that wineboot starts draws on it for every program.
    start_display "$dir"
    if [ -f "$dir/display" ]; then
        DISPLAY=$(cat "$dir/display")
        export DISPLAY
    fi
    # One server for all the programs of the run, started inside the namespace: Wine's sockets
    # are made by the server, so its namespace is theirs.
    # Its output goes to a file: a server holding ctest's pipe would hold ctest.
    ip netns exec "$namespace" $(wine_user "$dir") env WINEPREFIX="$dir/prefix" "$WINESERVER" -p \
        </dev/null >"$dir/wineserver.log" 2>&1
    ip netns exec "$namespace" $(wine_user "$dir") env WINEPREFIX="$dir/prefix" "$WINE" \
        wineboot --init </dev/null >>"$dir/wineserver.log" 2>&1
    ;;
--stop)
    stop "$(absolute "$2")"
    ;;
--here)
    shift
    display=
    if [ "${1:-}" = --display ]; then
        display=yes
        shift
    fi
    dir=$(absolute "$1")
    shift
    reason=$(run_reason "$dir")
    if [ -n "$reason" ]; then
        echo "skipped: $reason"
        exit 77
    fi
    here="$dir/here-$$"
    mkdir -p "$here"
    if [ -n "$display" ]; then
        start_display "$here"
        if [ -f "$here/nodisplay" ]; then
            echo "skipped: $(cat "$here/nodisplay")"
            rm -rf "$here"
            exit 77
        fi
        DISPLAY=$(cat "$here/display")
        export DISPLAY
    fi
    # A Wine server belongs to the namespace it started in: this one gets its own prefix.
    prefix="$dir/prefix-here-$$"
    rm -rf "$prefix"
    cp -al "$dir/prefix-template" "$prefix"
    as_user=$(wine_user "$dir")
    $as_user env WINEPREFIX="$prefix" "$WINESERVER" -p </dev/null >/dev/null 2>&1
    $as_user env WINEPREFIX="$prefix" "$WINE" wineboot --init </dev/null >/dev/null 2>&1
    $as_user env WINEPREFIX="$prefix" "$WINE" "$@"
    status=$?
    $as_user env WINEPREFIX="$prefix" "$WINESERVER" -k 2>/dev/null
    $as_user env WINEPREFIX="$prefix" "$WINESERVER" -w 2>/dev/null
    stop_display "$here"
    rm -rf "$prefix" "$here"
    exit $status
    ;;
*)
    if [ "$1" = --display ]; then
        shift
        dir=$(absolute "$1")
        if [ -f "$dir/nodisplay" ]; then
            echo "skipped: no display for windows: $(cat "$dir/nodisplay")"
            exit 77
        fi
        if [ -f "$dir/display" ]; then
            DISPLAY=$(cat "$dir/display")
            export DISPLAY
        fi
    fi
    dir=$(absolute "$1")
    shift
    if [ -f "$dir/skip" ]; then
        echo "skipped: $(cat "$dir/skip")"
        exit 77
    fi
    if [ ! -f "$dir/namespace" ]; then
        echo "skipped: the run's Wine namespace was not made (ctest fixture wine)"
        exit 77
    fi
    exec ip netns exec "$(cat "$dir/namespace")" $(wine_user "$dir") env WINEPREFIX="$dir/prefix" \
        "$WINE" "$@"
    ;;
esac
