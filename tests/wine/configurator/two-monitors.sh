#!/usr/bin/env bash
# The configurator's panel on a display where Wine lists two monitors: an
# Xephyr with two screens side by side and no RandR (Wine then takes the
# heads from Xinerama), nested in an Xvfb of its own, with a Wine prefix
# and server of its own (a server shows the monitors of the display it
# started on). Runs the test of the dual-monitor button there.
# Usage: two-monitors.sh WINDOWS_BIN_DIR
set -uo pipefail
windows_bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
export SUITE_BUILD=$(dirname "$(dirname "$windows_bin")")
source "$root/scripts/lib.sh"
source "$root/scripts/wine-env.sh"
export SUITE_WINEPREFIX=$SUITE_BUILD/wine-prefix-two-monitors

free_display() {  # the first display number from $1 with no server
  local n=$1
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}
wait_display() {
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$1" ] && return 0; sleep 0.1; done
  return 1
}

outer=$(free_display 120)
Xvfb ":$outer" -screen 0 2100x800x24 -nolisten tcp >/dev/null 2>&1 &
outer_pid=$!
nested=""
nested_pid=""
cleanup() {
  wine_env_stop
  [ -n "$nested_pid" ] && kill "$nested_pid" 2>/dev/null && wait "$nested_pid" 2>/dev/null
  kill "$outer_pid" 2>/dev/null && wait "$outer_pid" 2>/dev/null
}
trap cleanup EXIT
wait_display "$outer" || { echo "two-monitors.sh: Xvfb :$outer did not start"; exit 1; }
nested=$(free_display $((outer + 1)))
DISPLAY=":$outer" Xephyr ":$nested" -screen 1024x768 -screen 1024x768 +xinerama -extension RANDR \
  -nolisten tcp >/dev/null 2>&1 &
nested_pid=$!
wait_display "$nested" || { echo "two-monitors.sh: Xephyr :$nested did not start"; exit 1; }

export DISPLAY=":$nested"
wine_env_start
echo "display $DISPLAY (Xephyr, two screens) in Xvfb :$outer, Wine prefix $WINEPREFIX"
cd "$windows_bin"
log=$(SUITE_WINE_MONITORS=2 wine ./wine_configurator_tests.exe --gtest_color=no \
  --gtest_filter='*DualMonitorButtonFollowsTheAttachedMonitors*' 2>&1 | tr -d '\r')
status=$?
echo "$log"
# A filter that matches nothing passes: the one test must have run.
[ "$status" -eq 0 ] && grep -q '^\[  PASSED  \] 1 test\.' <<<"$log"
