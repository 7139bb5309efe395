#!/usr/bin/env bash
# Measures lumwatch.exe under Wine against a simulated serial controller at
# 9600 baud (32 X and 24 Y beams) on a pty seen as COM1:
#  1. the time from a blockage in the simulator to the alert window on the
#     X display, several times, against the bound of one polling interval
#     plus the wire time of one poll;
#  2. the CPU time the program uses over 60 s at a 1-second polling interval
#     with the live controller and no blockage, and its peak working set.
# Usage: measure-monitor.sh [TRIALS]   (default 5; builds what it needs)
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$SUITE_ROOT/scripts/wine-env.sh"
source "$SUITE_ROOT/scripts/monitor-lib.sh"
# A prefix of its own, so that a test run in the shared one is not disturbed.
export SUITE_WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix-measure}
trials=${1:-5}

exe=$SUITE_WIN64_PROGRAMS/lumwatch.exe
suite_install_packages || exit 1
if [ ! -x "$SUITE_BUILD/host/bin/ctlsim-pty" ] || [ ! -f "$exe" ]; then
  suite_build_host >/dev/null || exit 1
  suite_build_windows >/dev/null || exit 1
fi
work=$SUITE_BUILD/measure-monitor
mkdir -p "$work"
# The Wine server goes before the simulator: it writes out all its objects
# when the pty under COM1 closes beneath it.
cleanup() {
  monitor_stop
  wine_env_stop
  ctlsim_stop measure
}
trap cleanup EXIT
now_ms() { date +%s%3N; }

wine_env_start
nx=32
ny=24
ctlsim_start measure --baud 9600 --com 1 "type 0x31" "beams $nx $ny" >/dev/null 2>"$work/ctlsim.log" || {
  cat "$work/ctlsim.log"
  exit 1
}
monitor_only_com1 || exit 1
ctlsim_wine_env || exit 1

# One poll on the wire: the two requests (one 10-byte frame each) and their
# replies (the beam counts and the 'A'; one record per 32 beams and the
# 'A'), 10 bits per byte at 9600 baud.
frames=$((2 + 2 + (nx + ny + 31) / 32 + 1))
wire_ms=$(awk -v f="$frames" 'BEGIN { printf "%.1f", f * 10 * 10 / 9600 * 1000 }')
interval_ms=1000
bound_ms=$(awk -v i="$interval_ms" -v w="$wire_ms" 'BEGIN { printf "%.1f", i + w }')

say "time from a blockage to the alert on screen (polling every 1 s, threshold 1)"
monitor_workdir "$work/run" "$exe" 1 1 1 1
monitor_start "$work/run"
sleep 4  # the first poll searches for the controller
seen=""
latencies=()
for ((t = 1; t <= trials; t++)); do
  # A different place in the polling cycle each time.
  sleep "0.$((RANDOM % 10))"
  ctlsim_send measure "block x 16" || exit 1
  blocked=$(now_ms)
  if ! id=$(monitor_wait_alert 10 "$seen"); then
    echo "trial $t: no alert within 10 s"
    exit 1
  fi
  latency=$(($(now_ms) - blocked))
  latencies+=("$latency")
  printf '   trial %d: %d ms\n' "$t" "$latency"
  seen="$seen $id"
  ctlsim_send measure "clear" || exit 1
  monitor_wait_gone "$id" 8 || { echo "trial $t: the alert did not close"; exit 1; }
done
max=$(printf '%s\n' "${latencies[@]}" | sort -n | tail -1)
mean=$(printf '%s\n' "${latencies[@]}" | awk '{ s += $1 } END { printf "%.0f", s / NR }')
echo "blockage to alert: mean $mean ms, max $max ms over $trials trials"
echo "bound: polling interval $interval_ms ms + one poll's wire time $wire_ms ms ($frames frames) = $bound_ms ms"
if awk -v m="$max" -v b="$bound_ms" 'BEGIN { exit !(m <= b) }'; then
  echo "within the bound"
else
  echo "ABOVE the bound by $(awk -v m="$max" -v b="$bound_ms" 'BEGIN { printf "%.0f", m - b }') ms"
fi
monitor_stop

say "CPU use over 60 s (polling every 1 s, live controller, no blockage)"
monitor_workdir "$work/run" "$exe" 1 1 1 1
monitor_start "$work/run"
sleep 4
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$MONITOR_PID/stat"; }
before=$(ticks)
start=$(now_ms)
sleep 60
after=$(ticks)
elapsed=$(($(now_ms) - start))
monitor_running || { echo "lumwatch.exe ended during the measurement"; exit 1; }
awk -v d=$((after - before)) -v hz="$hz" -v ms="$elapsed" \
  'BEGIN { printf "CPU time %.2f s in %.1f s: %.3f %% of one core (target: below 1 %%)\n", d / hz, ms / 1000, 100 * d / hz / (ms / 1000) }'
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$MONITOR_PID/status")
now=$(awk '/^VmRSS/ { print $2 }' "/proc/$MONITOR_PID/status")
echo "working set: peak $((peak / 1024)) MiB, now $((now / 1024)) MiB (resident set of the Wine process, Wine's own libraries included)"
