#!/usr/bin/env bash
# A long run of the real lumwatch.exe under Wine against the simulated
# serial controller (32 X and 24 Y beams at 9600 baud on a pty seen as COM1),
# polling every second, while the script puts the controller and its line
# through a round of troubles again and again:
#   beams blocked and cleared (the alert opens, and closes by automatic
#   reset), bytes lost on the line, bytes changed on the line, frames with a
#   wrong checksum, a controller that falls silent and comes back, the port
#   that goes away (the pty closes, COM1 cannot be opened) and comes back;
# and, every SOAK_RESTART_EVERY reports, "launcher.exe 4" then
# "launcher.exe 1" (the monitor stopped and started again, as the
# configurator has it done).
#
# Usage: soak.sh [HOURS]   (default 1; a fraction such as 0.2 is allowed)
#   SOAK_REPORT_MINUTES  figures every this many minutes (default 10), as
#                        well as at the start, at warm-up, every hour and at
#                        the end
#   SOAK_WARMUP_MINUTES  the figures this long after the start are the ones
#                        the later figures must not grow past (default 5)
#   SOAK_RESTART_EVERY   the launcher's modes 4 then 1 after every this many
#                        reports (default 2; 0: never)
#   SOAK_DISPLAY         an X display to use; by default a private Xvfb, so
#                        that Wine tests on other displays are not disturbed
#   SUITE_WINEPREFIX     default build/wine-prefix-soak
#
# The figures of the monitor come from process-probe.exe (Windows' view,
# which is Wine's here) and from /proc (the Wine process on Linux):
#   requests    requests the simulator has taken; a poll is two of them
#   handles     handles the process owns in Wine's server (the system handle
#               list; Wine answers GetProcessHandleCount with 0)
#   gdi         GetGuiResources(GR_GDIOBJECTS) is not implemented in Wine
#               (error 120); given instead: the entries in use in the
#               process's GDI handle table, read from its memory (stock
#               objects included)
#   user        GetGuiResources(GR_USEROBJECTS), not implemented in Wine
#               either: the windows of the process stand in for them
#   windows     its top-level windows / all its windows
#   private     private bytes: Wine reports 0 for PrivateUsage, so the
#               private resident memory of the Linux process is given (the
#               least of three looks a second apart)
#   fds         file descriptors of the Linux process
#   answers     whether its main window handled a message within 5 s
# At the end the run is judged: every count at or below its warm-up figure
# (handles +5 and fds +3 for a poll that happens to be under way, GDI +2,
# private memory +2 MiB), no alert window left over, every blockage shown and
# cleared, the monitor polling again after every trouble and still
# answering. The exit status is 1 when any of that failed.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$SUITE_ROOT/scripts/wine-env.sh"
source "$SUITE_ROOT/scripts/monitor-lib.sh"

hours=${1:-1}
report_minutes=${SOAK_REPORT_MINUTES:-10}
warmup_minutes=${SOAK_WARMUP_MINUTES:-5}
restart_every=${SOAK_RESTART_EVERY:-2}
export SUITE_WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix-soak}
if [ -n "${SOAK_DISPLAY:-}" ]; then export DISPLAY=$SOAK_DISPLAY; else unset DISPLAY; fi
CTLSIM_RUN=$SUITE_BUILD/ctlsim-soak

to_seconds() { awk -v v="$1" -v m="$2" 'BEGIN { printf "%d\n", v * m }'; }
duration=$(to_seconds "$hours" 3600)
report_every=$(to_seconds "$report_minutes" 60)
warmup=$(to_seconds "$warmup_minutes" 60)
[ "$duration" -gt 0 ] && [ "$report_every" -gt 0 ] || {
  echo "usage: soak.sh [HOURS] (SOAK_REPORT_MINUTES above 0)" >&2
  exit 2
}

# Only the programs the soak runs are built.
soak_build() {
  local dir=$1 targets=$2 missing=0 target
  shift 2
  for target in $targets; do [ -e "$dir/bin/$target" ] || [ -e "$dir/lib/$target" ] || missing=1; done
  [ "$missing" -eq 0 ] && return 0
  [ -f "$dir/CMakeCache.txt" ] || cmake -S "$SUITE_ROOT" -B "$dir" "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"
    return 1
  }
  local names=()
  for target in $targets; do
    target=${target%.*}
    names+=(--target "${target#lib}")
  done
  cmake --build "$dir" -j"$JOBS" "${names[@]}" >"$dir.soak-build.log" 2>&1 || {
    tail -n 30 "$dir.soak-build.log"
    return 1
  }
}
mkdir -p "$SUITE_BUILD"
suite_check_commands || exit 1
soak_build "$SUITE_BUILD/host" "ctlsim-pty libptymodem.so" -DCMAKE_BUILD_TYPE=Debug || exit 1
# The programs as they ship (x86_64), the probe from the Wine-test tree.
if [ ! -e "$SUITE_WIN64_PROGRAMS/lumwatch.exe" ] || [ ! -e "$SUITE_WIN64_PROGRAMS/launcher.exe" ] ||
  [ ! -e "$SUITE_WIN64_TOOLS/process-probe.exe" ]; then
  suite_build_win64_targets shipped_programs process-probe >"$SUITE_WIN64.soak-build.log" 2>&1 || {
    tail -n 30 "$SUITE_WIN64.soak-build.log"
    exit 1
  }
fi
probe=$SUITE_WIN64_TOOLS/process-probe.exe

work=$SUITE_BUILD/soak
run=$work/run
mkdir -p "$work"
log=$work/soak.log
: >"$log"
# Everything printed also goes to the log.
exec > >(tee -a "$log") 2>&1

# The Wine server goes before the simulator: it writes out all its objects
# when the pty under COM1 closes beneath it.
cleanup() {
  monitor_stop
  wine_env_stop
  ctlsim_stop soak
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now() { date +%s; }
clock() { date '+%Y-%m-%d %H:%M:%S'; }
started=$(now)
elapsed() { echo $(($(now) - started)); }
minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }

say "soak of lumwatch.exe under Wine for $hours h: $(clock), commit $(git -C "$SUITE_ROOT" rev-parse --short HEAD 2>/dev/null)"
wine_env_start
echo "   display $DISPLAY, Wine prefix $WINEPREFIX, $(wine --version 2>/dev/null)"
ctlsim_start soak --baud 9600 --com 1 "type 0x31" "beams 32 24" >/dev/null 2>"$work/ctlsim.log" || {
  cat "$work/ctlsim.log"
  exit 1
}
monitor_only_com1 || exit 1
ctlsim_wine_env || exit 1
# The program, the launcher that stops and starts it, and its settings:
# polling every second (the shortest interval the monitor takes), an alert
# for a single blocked beam, live update and automatic reset on.
monitor_workdir "$run" "$SUITE_WIN64_PROGRAMS/lumwatch.exe" 1 1 1 1
cp "$SUITE_WIN64_PROGRAMS/launcher.exe" "$run/" || exit 1
monitor_start "$run"
instance=1
instance_started=$(now)
ctlsim_wait_requests soak 5 60 || {
  echo "lumwatch.exe does not poll the controller (see $run/wine.log)"
  exit 1
}

# ---- Counters of what happened -------------------------------------------
opened=0 closed=0 missed_open=0 missed_close=0 stalls=0 restarts=0 failed_restarts=0
last_alert=""  # the X window of the last alert seen
open_alert=""  # the same while its blockage lasts

# The Linux process of the running lumwatch.exe of this prefix (whoever
# started it); empty when there is none.
monitor_linux_pid() {
  local pid
  for pid in $(pgrep -f 'lumwatch\.exe' 2>/dev/null); do
    [ "$pid" = "$$" ] && continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q 'process-probe' && continue
    echo "$pid"
    return 0
  done
}

# Waits until the simulator has taken two more requests (a whole poll)
# within SECONDS; counts a stall when not.
expect_polling() {
  local what=$1 before
  before=$(ctlsim_requests soak)
  if ! ctlsim_wait_requests soak $((before + 2)) "$2"; then
    stalls=$((stalls + 1))
    echo "   $(clock) STALL: no poll within $2 s after $what"
  fi
}

# The steps of one round: each sets something in the simulator, checks
# what must follow, and holds the state for a while.
block_step() {
  ctlsim_send soak "$@" || return 1
  local id
  if id=$(monitor_wait_alert 15 "$last_alert"); then
    opened=$((opened + 1))
    last_alert=$id
    open_alert=$id
  else
    missed_open=$((missed_open + 1))
    echo "   $(clock) MISSED: no alert within 15 s after: $*"
  fi
  sleep 3
}
clear_step() {
  ctlsim_send soak "clear" || return 1
  if [ -n "$open_alert" ]; then
    open_alert=""
    if monitor_wait_gone "$last_alert" 15; then
      closed=$((closed + 1))
    else
      missed_close=$((missed_close + 1))
      echo "   $(clock) MISSED: the alert stayed open 15 s after the beams were cleared"
    fi
  fi
  sleep 2
}
round_step() {
  case $1 in
    0) block_step "block x 4-9" ;;
    1) clear_step ;;
    2) ctlsim_send soak "drop 13" && sleep 4 ;;
    3) ctlsim_send soak "garble 7" && sleep 4 ;;
    4) ctlsim_send soak "corrupt 2" && sleep 4 ;;
    5) ctlsim_send soak "silent on" && sleep 12 && ctlsim_send soak "silent off" && expect_polling "the controller spoke again" 20 ;;
    6) block_step "drop 5" "block y 2,3" ;;
    7) clear_step ;;
    8) ctlsim_port soak off && sleep 12 && ctlsim_port soak on && expect_polling "the port came back" 20 ;;
    9) block_step "block x 31" "block y 0" "garble 3" ;;
    10) clear_step ;;
    11) ctlsim_send soak "drop 200" && sleep 4 && expect_polling "lost bytes" 20 ;;
  esac
}
ROUND_STEPS=12

# ---- Figures ---------------------------------------------------------------
declare -A base=()
failures=()
fail() { failures+=("$*"); }
field() { sed -n "s/.* $1=\\([^ ]*\\).*/\\1/p" <<<" $2"; }

# report LABEL [judge]: the figures now; with judge, each count is compared
# with its warm-up figure.
report() {
  local label=$1 judge=${2:-}
  # A quiet moment: no blockage, no fault, the line there, a poll done. An
  # alert still open is cleared and counted first.
  [ -n "$open_alert" ] && clear_step
  ctlsim_send soak "clear" "silent off" "drop 0" "garble 0" "corrupt 0" >/dev/null
  expect_polling "the figures' quiet moment" 20
  sleep 2
  local requests probe_out line lpid fds rss priv xalerts
  requests=$(ctlsim_requests soak)
  probe_out=$(wine "$probe" lumwatch.exe QuelvarLumenWatch BlockedBeams 2>/dev/null | tr -d '\r')
  line=$(grep '^pid=' <<<"$probe_out" | head -1)
  lpid=$(monitor_linux_pid)
  fds=- rss=- priv=-
  if [ -n "$lpid" ]; then
    fds=$(ls "/proc/$lpid/fd" 2>/dev/null | wc -l)
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$lpid/status" 2>/dev/null)
    # The least of three looks a second apart: what a poll or a closed
    # alert holds for a moment is not counted, a leak stays in all three.
    local look i
    for ((i = 0; i < 3; i++)); do
      look=$(awk '/^Private_(Clean|Dirty)/ { s += $2 } END { print s }' "/proc/$lpid/smaps_rollup" 2>/dev/null)
      [[ $look =~ ^[0-9]+$ ]] && { [ "$priv" = - ] || [ "$look" -lt "$priv" ]; } && priv=$look
      [ "$i" -lt 2 ] && sleep 1
    done
  fi
  xalerts=$(monitor_alert_ids | grep -c .)
  local processes handles gdi gdi_table user wsb windows all alerts answers answer_ms
  processes=$(sed -n 's/^processes=//p' <<<"$probe_out")
  handles=$(field system_handles "$line")
  gdi=$(field gdi "$line") gdi_table=$(field gdi_table "$line") user=$(field user "$line")
  wsb=$(field working_set "$line")
  windows=$(field windows "$line") all=$(field all_windows "$line")
  alerts=$(field alerts "$line") answers=$(field answers "$line") answer_ms=$(field answer_ms "$line")
  local age=$(($(now) - instance_started))
  printf '%s %-8s %s (%s min) requests %s (polls ~%s); alerts opened %s, closed %s\n' \
    "==" "$label" "$(clock)" "$(minutes "$(elapsed)")" "$requests" $((requests / 2)) "$opened" "$closed"
  printf '   monitor: instance %s (up %s min), processes %s; handles %s; GDI %s (handle table; GetGuiResources %s); USER: windows %s top-level / %s in all (GetGuiResources %s)\n' \
    "$instance" "$(minutes "$age")" "${processes:-0}" "${handles:--}" "${gdi_table:--}" "${gdi:--}" \
    "${windows:--}" "${all:--}" "${user:--}"
  printf '   memory: private %s kB (Linux private resident; Wine PrivateUsage %s), working set %s kB; fds %s\n' \
    "$priv" "$(field private "$line")" "$((${wsb:-0} / 1024))" "$fds"
  printf '   answers %s (%s ms); alert windows: %s on the display, %s of the process; missed: open %s, close %s; stalls %s; restarts %s (failed %s)\n' \
    "${answers:--}" "${answer_ms:--}" "$xalerts" "${alerts:--}" "$missed_open" "$missed_close" "$stalls" "$restarts" "$failed_restarts"

  [ "${processes:-0}" = 1 ] || fail "$label: ${processes:-0} lumwatch.exe processes"
  [ "$answers" = 1 ] || fail "$label: the monitor did not answer"
  [ "$xalerts" -eq 0 ] && [ "${alerts:-1}" = 0 ] || fail "$label: an alert window was left over ($xalerts shown, ${alerts:-?} in the process)"
  if [ "$judge" = warmup ]; then
    base[handles]=$handles base[gdi]=$gdi_table base[all]=$all base[windows]=$windows base[priv]=$priv base[fds]=$fds
    base[requests]=$requests base[at]=$(now)
  elif [ "$judge" = judge ] && [ -n "${base[at]:-}" ]; then
    if [ "$age" -lt "$warmup" ]; then
      echo "   (monitor up less than the warm-up: not judged)"
    else
      over() {
        [[ $2 =~ ^[0-9]+$ && ${base[$1]} =~ ^[0-9]+$ ]] || return 0
        [ "$2" -gt $((${base[$1]} + $3)) ] && fail "$label: $1 $2 above the warm-up's ${base[$1]}"
        return 0
      }
      over handles "$handles" 5
      over gdi "$gdi_table" 2
      over windows "$windows" 0
      over all "$all" 0
      over fds "$fds" 3
      over priv "$priv" 2048
    fi
  fi
  last_report_requests=$requests
}

# The launcher's stop mode, then its start mode, as the configurator runs
# them; the monitor must then be running once and polling.
launcher_restart() {
  say "launcher.exe 4, then launcher.exe 1 ($(clock))"
  (cd "$run" && timeout 60 wine launcher.exe 4 >>"$work/launcher.log" 2>&1)
  local ok=1 i
  for ((i = 0; i < 100; i++)); do [ -z "$(monitor_linux_pid)" ] && break; sleep 0.1; done
  [ -z "$(monitor_linux_pid)" ] || { ok=0; echo "   mode 4 left lumwatch.exe running"; }
  monitor_running || MONITOR_PID=""
  (cd "$run" && timeout 120 wine launcher.exe 1 >>"$work/launcher.log" 2>&1)
  [ -n "$(monitor_linux_pid)" ] || { ok=0; echo "   mode 1 did not start lumwatch.exe"; }
  instance=$((instance + 1))
  instance_started=$(now)
  local before
  before=$(ctlsim_requests soak)
  ctlsim_wait_requests soak $((before + 4)) 30 || { ok=0; echo "   the restarted monitor does not poll"; }
  restarts=$((restarts + 1))
  [ "$ok" -eq 1 ] || failed_restarts=$((failed_restarts + 1))
  echo "   monitor instance $instance running, polling again"
}

# ---- The run ---------------------------------------------------------------
report start
last_report_requests=$(ctlsim_requests soak)
warmed=0
next_report=$report_every
next_hour=3600
reports=0
step=0
rounds=0
while [ "$(elapsed)" -lt "$duration" ]; do
  round_step "$step" || fail "the simulator did not take step $step"
  step=$(((step + 1) % ROUND_STEPS))
  [ "$step" -eq 0 ] && rounds=$((rounds + 1))
  e=$(elapsed)
  if [ "$warmed" -eq 0 ] && [ "$e" -ge "$warmup" ]; then
    report warm-up warmup
    warmed=1
  fi
  if [ "$e" -ge "$next_report" ] && [ "$e" -lt "$duration" ]; then
    label="$(minutes "$e") min"
    if [ "$e" -ge "$next_hour" ]; then
      label="hour $((next_hour / 3600))"
      next_hour=$((next_hour + 3600))
    fi
    before=$last_report_requests
    report "$label" judge
    [ "$last_report_requests" -gt "$before" ] || fail "$label: no request since the last figures"
    next_report=$((next_report + report_every))
    reports=$((reports + 1))
    if [ "$restart_every" -gt 0 ] && [ $((reports % restart_every)) -eq 0 ] && [ "$(elapsed)" -lt "$duration" ]; then
      launcher_restart
    fi
  fi
done
[ "$warmed" -eq 1 ] || { report warm-up warmup; warmed=1; }
before=$last_report_requests
label=end
[ "$(elapsed)" -ge "$next_hour" ] && label="end (hour $((next_hour / 3600)))"
report "$label" judge
[ "$last_report_requests" -gt "$before" ] || fail "end: no request since the last figures"
expect_polling "the end" 20

say "verdict after $(minutes "$(elapsed)") min, $rounds rounds of troubles"
echo "   requests $(ctlsim_requests soak) (polls ~$(($(ctlsim_requests soak) / 2))), alerts opened $opened, closed $closed"
[ "$opened" -gt 0 ] || fail "no alert was ever opened"
[ "$missed_open" -eq 0 ] || fail "$missed_open blockages not shown within 15 s"
[ "$missed_close" -eq 0 ] || fail "$missed_close alerts not closed within 15 s of clearing"
[ "$stalls" -eq 0 ] || fail "$stalls times the monitor did not poll again within 20 s"
[ "$failed_restarts" -eq 0 ] || fail "$failed_restarts of $restarts launcher restarts failed"
if [ ${#failures[@]} -eq 0 ]; then
  echo "   PASS: every count at or below its warm-up figure, no alert window left over, the monitor still polling and answering"
  echo "   (log: $log)"
  exit 0
fi
for f in "${failures[@]}"; do echo "   FAIL: $f"; done
echo "   (log: $log)"
exit 1
