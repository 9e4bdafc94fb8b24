#!/bin/bash
# try_in_lab.sh [--all-cameras] VANTREL FAKE_CAMERA SCREENSHOT
# try_in_lab.sh --run FAKE_CAMERA [COMMAND...]
#
# Brings the test network up with a few cameras, runs the real program in the network's host
# namespace and takes the network down again, also on failure. With DISPLAY set the program
# opens on that display until it is closed; without, it runs under Xvfb and a screenshot of
# its first screen is written to SCREENSHOT. With --all-cameras the network also holds a camera
# of each kind the camera list marks, the program opens the list beside the dialog, and the
# screenshot is of the list. With --run it runs COMMAND in the host namespace instead (such as
# vantrel-cli scan), or without one an interactive shell there. Needs root, as namespaces do.
set -euo pipefail

all_cameras=false
run=false
if [ "${1:-}" = --all-cameras ]; then
    all_cameras=true
    shift
elif [ "${1:-}" = --run ]; then
    run=true
    shift
fi
usage="usage: try_in_lab.sh [--all-cameras] VANTREL FAKE_CAMERA SCREENSHOT
       try_in_lab.sh --run FAKE_CAMERA [COMMAND...]"
if $run; then
    camera=$(realpath "${1:?$usage}")
    shift
else
    vantrel=$(realpath "${1:?$usage}")
    camera=$(realpath "${2:?$usage}")
    screenshot=$(realpath -m "${3:?$usage}")
fi
here=$(cd "$(dirname "$0")" && pwd)
prefix="vtry$$"

if [ "$(id -u)" -ne 0 ]; then
    echo "try_in_lab: building network namespaces needs root" >&2
    exit 1
fi

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    "$here/lab.sh" down "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$here/lab.sh" up "$prefix"

start_camera() {  # NAME MAC MODEL [OPTION...]
    local name=$1 mac=$2 model=$3
    shift 3
    ip netns exec "$prefix-$name" "$camera" "$mac" "Kestrel Optics" "$model" "$@" >/dev/null &
    pids+=($!)
}
start_camera off 02005E100002 KX-OFF
start_camera far 02005E100003 KX-FAR
start_camera near 02005E100001 KX-NEAR
if $all_cameras; then
    "$here/lab.sh" camera "$prefix" dup brA 198.51.100.10/24   # near's address
    "$here/lab.sh" camera "$prefix" lone brA 198.51.100.50/32  # a mask that leaves the host out
    "$here/lab.sh" camera "$prefix" twin brB 203.0.113.31/24   # far's MAC
    start_camera dup 02005E100004 KX-DUP --serial SN-0004
    start_camera lone 02005E100005 KX-LONE --serial SN-0005
    start_camera twin 02005E100003 KX-TWIN --serial SN-0006
fi
ip netns exec "$prefix-arv" arv-fake-gv-camera-0.8 -i eth0 >/dev/null 2>&1 &
pids+=($!)
sleep 1

# What runs on the network keeps standard output to itself.
info=/dev/stdout
if $run; then
    info=/dev/stderr
fi
cat >"$info" <<INFO
Test network $prefix is up (nothing in it reaches a real network):
  host   eth0 198.51.100.1/24 (LAN A), eth1 203.0.113.1/24 (LAN B)
  near   198.51.100.10  MAC 02005E100001  LAN A, the host's subnet
  off    192.0.2.20     MAC 02005E100002  LAN A, another subnet (answers by broadcast)
  far    203.0.113.30   MAC 02005E100003  LAN B
  arv    198.51.100.40  the independent fake camera (unicast Scan)
INFO
if $all_cameras; then
    cat >"$info" <<INFO
  dup    198.51.100.10  MAC 02005E100004  LAN A, near's address
  lone   198.51.100.50  MAC 02005E100005  LAN A, a /32 mask that leaves the host out
  twin   203.0.113.31   MAC 02005E100003  LAN B, far's MAC
INFO
fi

if $run; then
    if [ $# -eq 0 ]; then
        echo "A shell in the network's host namespace; 'exit' ends it and takes the network down." >&2
        set -- bash -i
    fi
    ip netns exec "$prefix-host" "$@"
    exit
fi

arguments=()
screen="800x640x24"
window="root"     # the whole screen: the dialog alone
settle=7          # the start-up discovery may wait up to its full reply window
if $all_cameras; then
    arguments=(--all-cameras)
    screen="1280x720x24"
    window="Vantrel - All cameras"  # import finds a window by its title
    settle=8      # the list's first refresh waits its window after the dialog's
fi

if [ -n "${DISPLAY:-}" ]; then
    echo "Running Vantrel on $DISPLAY; close it to take the network down."
    ip netns exec "$prefix-host" "$vantrel" "${arguments[@]}"
else
    echo "No DISPLAY: running Vantrel under Xvfb; screenshot to $screenshot"
    ip netns exec "$prefix-host" xvfb-run -a -s "-screen 0 $screen" sh -c '
        vantrel=$1 screenshot=$2 window=$3 settle=$4
        shift 4
        "$vantrel" "$@" & app=$!
        sleep "$settle"
        import -window "$window" "$screenshot"
        kill $app' sh "$vantrel" "$screenshot" "$window" "$settle" "${arguments[@]}"
    echo "Screenshot written: $screenshot"
fi
