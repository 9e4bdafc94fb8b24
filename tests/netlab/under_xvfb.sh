#!/bin/sh
# under_xvfb.sh COMMAND...: runs a Qt test program on a display of its own (Xvfb), with Qt's
# X11 platform instead of the offscreen one; skips (exit 77) and says why without Xvfb.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (Debian package xvfb)"
    exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" env QT_QPA_PLATFORM=xcb "$@"
