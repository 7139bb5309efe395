#!/usr/bin/env bash
# lumwatch.exe end to end: the real program in a working directory with its
# bbmcfg.txt, a simulated serial controller on a pty as COM1, and what the
# technician sees and does on the X display: the alert window over the whole
# screen, black lines where the blocked beams are, a tap on the close box,
# the automatic reset, and the end of the session.
# Usage: lumwatch-end-to-end.sh HOST_BUILD_DIR PROGRAMS_DIR TOOLS_DIR
#   (PROGRAMS_DIR holds lumwatch.exe as it ships, TOOLS_DIR the helper)
set -uo pipefail
host_build=$(cd "$1" && pwd)
programs=$(cd "$2" && pwd)
tools=$(cd "$3" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] || {
  echo "lumwatch-end-to-end.sh: run it through scripts/test.sh (needs WINEPREFIX and DISPLAY)" >&2
  exit 1
}
SUITE_BUILD=$(dirname "$host_build")  # the simulator's tools are in its host/
source "$root/scripts/monitor-lib.sh"

finish() {
  monitor_stop
  ctlsim_stop lumwatch-e2e
  check_summary
}
# An early exit (the simulator or the monitor did not start) keeps its own
# failing status; otherwise the checks decide.
trap 'status=$?; finish; result=$?; [ "$status" -ne 0 ] && exit "$status"; exit "$result"' EXIT

# 32 X and 24 Y beams; a serial controller with type byte 0x31 (code 13),
# paced at the line rate.
# The Wine server that mapping COM1 may restart outlives this script: it
# gets a file for its output, not this script's (ctest would wait for it).
ctlsim_start lumwatch-e2e --baud 9600 --com 1 "type 0x31" "beams 32 24" >/dev/null 2>"$SUITE_BUILD/lumwatch-e2e.ctlsim.log" || {
  cat "$SUITE_BUILD/lumwatch-e2e.ctlsim.log"
  exit 1
}
monitor_only_com1 || exit 1
ctlsim_wine_env || exit 1
work=$SUITE_BUILD/lumwatch-e2e
# Every second; a run of 2 raises the alert; live update and automatic reset on.
monitor_workdir "$work" "$programs/lumwatch.exe" 1 2 1 1
monitor_start "$work"
# Discovery ("a", "i") and one whole poll (the beam-count and beam-state
# requests), and the next poll begun.
check "the monitor finds the controller and polls it" ctlsim_wait_requests lumwatch-e2e 5 30

# after_two_polls DESCRIPTION: the monitor has asked the controller again
# for two whole polls since now, so a poll that began after a change has
# also ended: what it would show is on the display.
after_two_polls() {
  check "$1" ctlsim_wait_requests lumwatch-e2e $(($(ctlsim_requests lumwatch-e2e) + 4)) 15
}

# A single blocked beam is below the threshold: no alert.
ctlsim_send lumwatch-e2e "block x 20"
after_two_polls "the monitor polls after the beam is blocked"
check "one blocked beam with a threshold of 2 raises no alert" test -z "$(monitor_alert_ids)"

ctlsim_send lumwatch-e2e "block x 10-11"
first=$(monitor_wait_alert 10)
check "X beams 10 and 11 blocked: the BlockedBeams window opens" test -n "$first"
[ -n "$first" ] || exit 1

# Its drawing area fills the screen inside the frame.
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
monitor_geometry "$first"
check "the drawing area (${AREA_W}x${AREA_H} at $AREA_X,$AREA_Y) fills the ${screen_w}x${screen_h} screen inside the frame" \
  test "$AREA_X" -eq "$AREA_Y" -a $((AREA_X * 2 + AREA_W)) -eq "$screen_w" -a $((AREA_Y * 2 + AREA_H)) -eq "$screen_h" -a "$AREA_X" -lt 10

# The screenshot shows black lines at X beams 10, 11 and 20 and white between them.
shot=$work/alert.png
y_probe=$((AREA_Y + AREA_H * 3 / 4))
check "the alert has drawn (a screenshot shows X beam 10)" \
  monitor_screenshot_drawn "$shot" $((AREA_X + $(monitor_beam_position 32 10 "$AREA_W"))) "$y_probe" 10
for beam in 10 11 20; do
  x=$((AREA_X + $(monitor_beam_position 32 "$beam" "$AREA_W")))
  check "X beam $beam is a black line at x=$x" monitor_black "$shot" "$x" "$y_probe"
done
x_between=$((AREA_X + ($(monitor_beam_position 32 11 "$AREA_W") + $(monitor_beam_position 32 12 "$AREA_W")) / 2 + 6))
check "the screen is white between the beams" monitor_white "$shot" "$x_between" "$y_probe"
box_x=$(monitor_box_position 32 "10 11 20" "$AREA_W")
box_y=$(monitor_box_position 24 "" "$AREA_H")
close_box_drawn() {
  monitor_black "$shot" $((AREA_X + box_x + 25)) $((AREA_Y + box_y)) &&       # top edge
    monitor_black "$shot" $((AREA_X + box_x)) $((AREA_Y + box_y + 25)) &&     # left edge
    monitor_black "$shot" $((AREA_X + box_x + 25)) $((AREA_Y + box_y + 25)) && # the X's crossing
    monitor_white "$shot" $((AREA_X + box_x + 25)) $((AREA_Y + box_y + 10))    # between the strokes
}
check "the close box is drawn at $box_x,$box_y" close_box_drawn

# A tap beside the box does nothing; a tap on the box closes the window, and
# with the blockage still there the next tick opens a new one.
monitor_tap $((AREA_X + box_x - 30)) $((AREA_Y + box_y + 25))
# Input is handled before the timer: two polls later the tap has been seen.
after_two_polls "the monitor polls after the tap beside the box"
check "a tap beside the close box leaves the window open" test "$(monitor_alert_ids)" = "$first"
monitor_tap $((AREA_X + box_x + 25)) $((AREA_Y + box_y + 25))
check "a tap on the close box closes the window" monitor_wait_gone "$first" 6
second=$(monitor_wait_alert 6 "$first")
check "the blockage stays: the next tick opens a new window" test -n "$second"

# Automatic reset: once the beams are clear the next tick closes the window.
ctlsim_send lumwatch-e2e "clear"
check "the blockage is cleared: the window closes by itself" monitor_wait_gone "${second:-none}" 6

# A line that never stops cannot hang the monitor's only thread: each poll
# ends within the request's limits and the next tick asks again. First
# nothing but 0x55 (the beam-count request gives up after 500 bytes), then
# good frames that never close the reply (it runs to its 10 s limit).
ctlsim_send lumwatch-e2e "flood on"
check "with 0x55 flooding the line, poll after poll still asks the controller" \
  ctlsim_wait_requests lumwatch-e2e $(($(ctlsim_requests lumwatch-e2e) + 3)) 15
ctlsim_send lumwatch-e2e "flood off" "noack on"
check "with replies that never end, poll after poll still asks the controller" \
  ctlsim_wait_requests lumwatch-e2e $(($(ctlsim_requests lumwatch-e2e) + 2)) 40
ctlsim_send lumwatch-e2e "noack off"

# The end of the session, with its flag false, ends the program (an alert open).
ctlsim_send lumwatch-e2e "block y 3-4"
third=$(monitor_wait_alert 20 "$first $second")
check "the line is quiet again: Y beams 3 and 4 blocked open a window again" test -n "$third"
(cd "$work" && wine "$tools/lumwatch-end-session.exe" 0 >/dev/null 2>&1)
check "the end-of-session message ends the program" monitor_wait_exit 10
check "its alert window is gone with it" monitor_wait_gone "${third:-none}" 6
