#!/usr/bin/env bash
# Measures the CPU time that launcher.exe uses while it waits: it runs
# "launcher.exe 1" under Wine (the monitor start with its 30-tick
# count-down) and samples the process's user+system time from /proc at the
# start and the end of the count-down.
# Usage: measure-launcher-cpu.sh   (builds the x86_64 Windows tree if needed)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$SUITE_ROOT/scripts/wine-env.sh"
# A prefix of its own, so that a test run in the shared one is not disturbed.
export SUITE_WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix-measure}

bin=$SUITE_WIN64_PROGRAMS
suite_install_packages
suite_build_win64_targets shipped_programs >/dev/null

scratch=$(mktemp -d)
cleanup() {
  wine_env_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
cp "$bin/launcher.exe" "$bin/lumwatch.exe" "$scratch/"
wine_env_start

cpu_ticks() {  # utime + stime of a process, in clock ticks
  awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo ""
}
now_ms() { date +%s%3N; }
hz=$(getconf CLK_TCK)

say "running launcher.exe 1 (about 34 s)"
(cd "$scratch" && exec wine launcher.exe 1) >/dev/null 2>&1 &
pid=""
for _ in $(seq 100); do
  pid=$(pgrep -n -f 'launcher\.exe 1$' || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "launcher.exe did not start"; exit 1; }
started=$(now_ms)

# The count-down begins at the second tick (about 2 s after the window
# opens) and shows its last number about 31 s later.
sleep 4
t0=$(now_ms); c0=$(cpu_ticks "$pid")
sleep 26
t1=$(now_ms); c1=$(cpu_ticks "$pid")
total=""
while kill -0 "$pid" 2>/dev/null; do
  c=$(cpu_ticks "$pid"); [ -n "$c" ] && total=$c
  sleep 0.2
done
ended=$(now_ms)
[ -n "$c0" ] && [ -n "$c1" ] || { echo "launcher.exe ended before the count-down was measured"; exit 1; }

awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" -v total="$total" \
    -v life=$((ended - started)) 'BEGIN {
  cpu = (c1 - c0) * 1000 / hz; wall = t1 - t0
  printf "launcher CPU during the count-down: %.0f ms in %.1f s of waiting (%.2f %% of one core)\n", cpu, wall / 1000, 100 * cpu / wall
  printf "launcher CPU over its whole run:    %.0f ms in %.1f s (start-up included)\n", total * 1000 / hz, life / 1000
}'
