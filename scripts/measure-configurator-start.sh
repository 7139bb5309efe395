#!/usr/bin/env bash
# Measures how long ryxcfg.exe takes from its start to its panel on the
# screen, against minimal-dialog.exe (one dialog through the same dialog
# host, same build) started the same way, and prints the ratio. Both are
# started in turn from a folder that holds what a till has installed
# (launcher, monitor, beeper program and settings files), under Wine on a
# virtual display.
# Usage: measure-configurator-start.sh [RUNS]   (default 10 starts of each)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$SUITE_ROOT/scripts/wine-env.sh"
# A prefix of its own, so that a test run in the shared one is not disturbed.
export SUITE_WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix-measure}
runs=${1:-10}

suite_install_packages
suite_build_win64_targets shipped_programs beeper_standin window-driver >/dev/null

scratch=$(mktemp -d)
cleanup() {
  wine_env_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
cp "$SUITE_WIN64_PROGRAMS"/{ryxcfg,launcher,lumwatch,minimal-dialog}.exe \
   "$SUITE_WIN64_TOOLS"/{6150beep,window-driver}.exe "$scratch/"
cp "$SUITE_ROOT/package/bbmcfg.txt" "$SUITE_ROOT/package/Beepcfg.txt" "$scratch/"
wine_env_start

say "start to visible dialog, $runs starts each, in turn (Wine $(wine --version), display $DISPLAY)"
cd "$scratch"
result=$(wine window-driver.exe time-start "$runs" \
  minimal-dialog.exe "Minimal dialog" \
  ryxcfg.exe "Quelvar Advanced Touch Screen Configurator" 2>&1 | tr -d '\r')
echo "$result"
ratio=$(awk '/^ryxcfg.exe/ { print $(NF - 2) }' <<<"$result")
fastest=$(awk '/^ryxcfg.exe/ { print $NF }' <<<"$result")
[ -n "$ratio" ] || { echo "no measurement"; exit 1; }
say "ryxcfg.exe / minimal dialog: $ratio of the medians, $fastest of the fastest starts (goal: at most 1.3)"
say "load average over the last minute: $(cut -d' ' -f1 /proc/loadavg) on $(nproc) processors"
