#!/usr/bin/env bash
# Runs the dual-monitor test program on two displays: first on the test
# display, where Wine lists one monitor; then on an Xephyr with two heads
# and no RandR, nested in the test display, where Wine falls back to
# Xinerama and lists two attached monitors. The Wine server belongs to a
# display while it runs, so it is restarted for the second run and again
# on the test display afterwards.
# Usage: two-displays.sh wine PROGRAM [ARGS...]
set -uo pipefail
[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] || {
  echo "two-displays.sh: WINEPREFIX and DISPLAY must be set; run the Wine tests through scripts/test.sh" >&2
  exit 1
}
status=0
SUITE_EXPECT_MONITORS=1 "$@" --gtest_filter='-*TwoMonitors*' || status=1

command -v Xephyr >/dev/null || {
  echo "two-displays.sh: Xephyr (package xserver-xephyr) is missing" >&2
  exit 1
}
outer=$DISPLAY
lib=$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib
source "$lib/display.sh"
source "$lib/wine-server.sh"
if ! display_start 150 Xephyr -screen 1024x768 -screen 1024x768 +xinerama -extension RANDR; then
  echo "two-displays.sh: Xephyr $DISPLAY_STARTED did not start" >&2
  exit 1
fi
xephyr=$DISPLAY_STARTED_PID
inner=$DISPLAY_STARTED

server_on() { DISPLAY=$1 wine_server_restart; }
back_on_the_test_display() {
  server_on "$outer"
  display_stop "$xephyr"
}
trap back_on_the_test_display EXIT

server_on "$inner"
log=$(mktemp)
# Into a file, not a pipe: a process the tests leave behind must not hold it open.
DISPLAY=$inner SUITE_EXPECT_MONITORS=2 "$@" --gtest_filter='*TwoMonitors*' >"$log" 2>&1 || status=1
tr -d '\r' <"$log"
# A filter that matches nothing passes: the two-monitor tests must have run.
if grep -q '^\[==========\] 0 tests' "$log"; then
  echo "two-displays.sh: no TwoMonitors test ran on the two-monitor display" >&2
  status=1
fi
rm -f "$log"
exit $status
