#!/usr/bin/env bash
# The blocked-beam monitor at work, as a technician would see it: a
# simulated touch controller on COM1, lumwatch.exe running under Wine with
# the settings file of the package, a scripted blockage, the alert window,
# a screenshot of it and a tap on its close box.
# Usage: demo-monitor.sh [SCREENSHOT.png]   (after the suite is built)
# Uses the display in DISPLAY, or a virtual one (Xvfb) when none is set.
# Not -e: the sourced helpers use failing tests as answers.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$SUITE_ROOT/scripts/wine-env.sh"
source "$SUITE_ROOT/scripts/monitor-lib.sh"

demo=$SUITE_OUT/demo
shot=$(realpath -m "${1:-$demo/blocked-beams.png}")
exe=$SUITE_OUT/x86_64/lumwatch.exe
end_session=$SUITE_WIN64_TOOLS/lumwatch-end-session.exe
[ -f "$exe" ] || { echo "no $exe: build the suite first (./scripts/run.sh)" >&2; exit 1; }
suite_check_commands || exit 1

failures=0
tell() { printf '   %s\n' "$*"; }
fail() {
  printf '   FAILED: %s\n' "$*"
  failures=$((failures + 1))
}
now_ms() { date +%s%3N; }
# The Wine server goes before the simulator: it writes out all its objects
# when the pty under COM1 closes beneath it.
cleanup() {
  monitor_stop
  wine_env_stop
  ctlsim_stop demo
}
trap cleanup EXIT

say "the blocked-beam monitor, end to end"
wine_env_start
tell "display $DISPLAY, Wine prefix $WINEPREFIX"
# A serial touch controller with 32 X and 24 Y beams, nothing blocked,
# answering at 9600 baud on a pty that Wine shows as COM1.
# The Wine server that mapping COM1 may restart outlives this script: it
# gets a file for its output.
mkdir -p "$demo"
ctlsim_start demo --baud 9600 --com 1 "type 0x31" "beams 32 24" >/dev/null 2>"$demo/ctlsim.log" || {
  cat "$demo/ctlsim.log"
  fail "the simulator did not start"
  exit 1
}
monitor_only_com1 || exit 1
ctlsim_wine_env || exit 1
tell "simulated controller on $(ctlsim_pty demo), seen by Windows programs as COM1"

# The program and its settings file, as installed on a till.
mkdir -p "$demo" "$(dirname "$shot")" || exit 1
cp "$exe" "$demo/lumwatch.exe" && cp "$SUITE_ROOT/package/bbmcfg.txt" "$demo/bbmcfg.txt" || exit 1
polling=$(sed -n 's/^Polling Interval= *\([0-9]*\).*/\1/p' "$demo/bbmcfg.txt" | head -1)
tell "settings ($demo/bbmcfg.txt): $(grep -v '^;' "$demo/bbmcfg.txt" | tr -d '\r' | paste -sd',' | sed 's/,/, /g')"
monitor_start "$demo"
# The search ("a", "i"), a whole poll (two requests) and the next one begun.
if ctlsim_wait_requests demo 5 30 && monitor_running; then
  tell "lumwatch.exe runs with no visible window; it polls the controller every ${polling:-?} s"
else
  fail "lumwatch.exe does not poll the controller (see $demo/wine.log)"
  exit 1
fi
[ -z "$(monitor_alert_ids)" ] || fail "an alert is open although no beam is blocked"

say "something rests on the bezel: X beams 12 to 15 and Y beam 9 are blocked"
ctlsim_send demo "block x 12-15" "block y 9" || { fail "the simulator did not take the blockage"; exit 1; }
blocked_at=$(now_ms)
if ! alert=$(monitor_wait_alert 30); then
  fail "no alert window within 30 s"
  exit 1
fi
tell "the BlockedBeams alert opened $(($(now_ms) - blocked_at)) ms after the blockage"
monitor_geometry "$alert" || { fail "the alert window went away"; exit 1; }
monitor_screenshot_drawn "$shot" $((AREA_X + $(monitor_beam_position 32 12 "$AREA_W"))) $((AREA_Y + AREA_H * 3 / 4)) 10 ||
  [ -f "$shot" ] || { fail "no screenshot"; exit 1; }
tell "screenshot of the alert: $shot"
missing=0
for beam in 12 13 14 15; do
  monitor_black "$shot" $((AREA_X + $(monitor_beam_position 32 "$beam" "$AREA_W"))) $((AREA_Y + AREA_H * 3 / 4)) ||
    missing=$((missing + 1))
done
monitor_black "$shot" $((AREA_X + AREA_W / 8)) $((AREA_Y + $(monitor_beam_position 24 9 "$AREA_H"))) || missing=$((missing + 1))
if [ "$missing" -eq 0 ]; then
  tell "it shows four vertical lines (X beams 12-15) and one horizontal line (Y beam 9) in black"
else
  fail "$missing of the five blocked beams are not drawn where expected"
fi

box_x=$((AREA_X + $(monitor_box_position 32 "12 13 14 15" "$AREA_W") + 25))
box_y=$((AREA_Y + $(monitor_box_position 24 "9" "$AREA_H") + 25))
say "the technician taps the close box at ($box_x, $box_y)"
monitor_tap "$box_x" "$box_y"
if monitor_wait_gone "$alert" 6; then
  tell "the alert closed"
else
  fail "the alert did not close"
fi
if again=$(monitor_wait_alert $((${polling:-2} + 6)) "$alert"); then
  tell "the beams are still blocked, so the next poll opened the alert again"
else
  fail "the alert did not come back although the beams are still blocked"
fi

say "the bezel is cleaned: no beam is blocked"
ctlsim_send demo "clear" || fail "the simulator did not take the command"
if monitor_wait_gone "${again:-none}" $((${polling:-2} + 6)); then
  tell "with automatic reset on, the next poll closed the alert by itself"
else
  fail "the alert stayed open after the blockage was cleared"
fi

say "the user logs off"
if [ -f "$end_session" ]; then
  (cd "$demo" && wine "$end_session" 1 >/dev/null 2>&1) || true
  if monitor_wait_exit 10; then
    tell "the end-of-session message ended lumwatch.exe"
  else
    fail "lumwatch.exe did not end at the end of the session"
  fi
fi

if [ "$failures" -eq 0 ]; then
  say "the monitor did its job: screenshot in $shot"
else
  say "$failures step(s) failed; the program's output is in $demo/wine.log"
  exit 1
fi
