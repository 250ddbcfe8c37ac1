#!/bin/sh
# Runs a test command on a private X server with the xcb platform. Exits 77 (CTest: skipped)
# when no X server can be made, so machines without Xvfb skip instead of failing.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
started=$(mktemp) || exit 1
rm -f "$started"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    sh -c 'touch "$0" && shift && exec env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 "$@"' "$started" x "$@"
status=$?
if [ ! -e "$started" ]; then
    echo "no X server could be started: skipped"
    exit 77
fi
rm -f "$started"
exit $status
