#!/usr/bin/env bash
# Measures beamview.exe under Wine against the simulated controller on COM1
# (a pty paced at 9600 baud 8N1, 32 X and 24 Y beams, X beam 3 and Y beam
# 20 blocked) and prints three figures with their goals:
#  1. first beams on screen: from the start of the live view, with
#     lumwatch.exe already running from the same folder (bbmcfg.txt: a poll
#     every second), to its first poll drawn, every state cell read back
#     from the screen where LayOutBeamView puts it (goal: at most 1 s);
#     each start and the median. One start more comes first, while the
#     monitor's first search of the ports still holds the controller: it is
#     printed, not counted;
#  2. a report beside a running monitor: "beamview.exe /report FILE" with
#     the default 10 polls, start to end (goal: at most 3 s), its exit code,
#     and whether the report says the monitor yielded the controller;
#  3. the refresh rate of the live view's poller: CBeamPoller over the
#     Win32 ports, connected once, then POLLS polls: polls per second (goal:
#     at least 20) and the median poll's wall time over its wire time (goal:
#     at most 1.05), and how many polls asked the beam counts.
# A measurement, not a test: other work on the machine shows in the
# figures, and no figure fails the script. It fails when something
# measured did not happen (no poll drawn, a report that did not end, a
# report without the monitor's turn in it).
# Usage: measure-beamview.sh [RUNS] [POLLS]   (defaults 5 and 100;
#        REPORT_RUNS, default 3, the number of reports; VERBOSE=1: what the
#        screen showed on the way for every start, not only the slow ones)
set -euo pipefail
source "$(dirname "$0")/lib/suite.sh"
source "$SUITE_ROOT/scripts/lib/wine-env.sh"
source "$SUITE_ROOT/scripts/lib/ctlsim.sh"
# A prefix of its own, so that a test run in the shared one is not disturbed.
export SUITE_WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix-measure}
runs=${1:-5}
polls=${2:-100}
report_runs=${REPORT_RUNS:-3}
sim=measure-beamview

suite_install_packages
[ -f "$SUITE_BUILD/host/CMakeCache.txt" ] || suite_configure_tree "$SUITE_BUILD/host" -DCMAKE_BUILD_TYPE=Debug
cmake --build "$SUITE_BUILD/host" -j"$JOBS" --target ctlsim-pty ptymodem >/dev/null
suite_build_win64_targets shipped_programs >/dev/null

scratch=$(mktemp -d)
cleanup() {
  wine_env_stop
  ctlsim_stop "$sim"
  rm -rf "$scratch"
}
trap cleanup EXIT
cp "$SUITE_WIN64_PROGRAMS"/{beamview,lumwatch,measure-beamview}.exe "$scratch/"
# The monitor's settings as a till has them, polling every second (the
# shortest interval it takes), so that the view meets its polls often.
sed 's/^Polling Interval=.*/Polling Interval= 1/' "$SUITE_ROOT/package/bbmcfg.txt" >"$scratch/bbmcfg.txt"

wine_env_start
ctlsim_start "$sim" --baud 9600 --com 1 "beams 32 24" "block x 3" "block y 20" >/dev/null
ctlsim_wine_env
requests=$(ctlsim_windows_path "$(dirname "$(ctlsim_control_file "$sim")")/requests")
cd "$scratch"

say "Wine $(wine --version), display $DISPLAY; simulator on COM1 at 9600 baud, 32 x 24 beams, X 3 and Y 20 blocked"
say "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
say "1 and 2: the live view ($runs starts) and the report ($report_runs runs) beside lumwatch.exe polling every 1 s"
status=0
wine measure-beamview.exe beside "$requests" "$runs" "$report_runs" X=3 Y=20 ${VERBOSE:+verbose} 2>&1 | tr -d '\r' || status=1

for ((i = 1; i <= report_runs; i++)); do
  file=report-$i.txt
  if [ ! -f "$file" ]; then
    say "report run $i: no $file"
    status=1
    continue
  fi
  monitor=$(tr -d '\r' <"$file" | sed -n 's/^monitor running: //p')
  answered=$(tr -d '\r' <"$file" | sed -n 's/^polls answered: //p')
  blocked=$(tr -d '\r' <"$file" | sed -n 's/^blocked \([XY]\): /\1 /p' | paste -sd ';' -)
  case $monitor in
    *"yielded the controller"*) yielded=yes ;;
    *) yielded=NO; status=1 ;;
  esac
  say "report run $i says: monitor running: $monitor; polls answered: $answered; blocked: $blocked; yielded the controller: $yielded"
done

say "3: the live view's poller on COM1, connected once, $polls polls (the monitor no longer runs)"
wine measure-beamview.exe poller "$polls" 9600 2>&1 | tr -d '\r' || status=1
say "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
exit "$status"
