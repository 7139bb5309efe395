# Running lumwatch.exe under Wine against a simulated controller and looking
# at it from outside, as a technician would: its alert window on the X
# display, screenshots, taps with the real pointer. Shared by the demo
# (run.sh), the end-to-end Wine test and measure-monitor.sh. Sourced, never
# run, after SUITE_BUILD is set (suite.sh); brings in ctlsim.sh. Its functions
# need WINEPREFIX and DISPLAY (wine-env.sh).

source "$(dirname "${BASH_SOURCE[0]}")/ctlsim.sh"

MONITOR_ALERT_TITLE=BlockedBeams

# monitor_workdir DIR EXE POLLING CONTIGUOUS LIVE AUTOMATIC
# A working directory with the program and its bbmcfg.txt, written as the
# configurator writes it (CR LF lines).
monitor_workdir() {
  local dir=$1 exe=$2
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$exe" "$dir/lumwatch.exe"
  printf '; Blocked Beam Monitor settings\r\nPolling Interval= %s\r\nContiguous Beams= %s\r\nLive Update= %s\r\nAutomatic beam fail reset= %s\r\n' \
    "$3" "$4" "$5" "$6" >"$dir/bbmcfg.txt"
}

# monitor_start DIR: starts lumwatch.exe in DIR; MONITOR_PID is its process.
monitor_start() {
  local dir=$1
  (cd "$dir" && exec wine lumwatch.exe >"$dir/wine.log" 2>&1) &
  MONITOR_PID=$!
}

monitor_running() { [ -n "${MONITOR_PID:-}" ] && kill -0 "$MONITOR_PID" 2>/dev/null; }

# monitor_stop: ends the program as the launcher would, by ending its process.
monitor_stop() {
  [ -n "${MONITOR_PID:-}" ] || return 0
  kill "$MONITOR_PID" 2>/dev/null || true
  wait "$MONITOR_PID" 2>/dev/null || true
  MONITOR_PID=""
}

# monitor_wait_exit SECONDS: true when the program ended within the time.
monitor_wait_exit() {
  local i
  for ((i = 0; i < $1 * 20; i++)); do
    monitor_running || { wait "$MONITOR_PID" 2>/dev/null; MONITOR_PID=""; return 0; }
    sleep 0.05
  done
  return 1
}

# The X windows of alert windows now on the display, one id a line.
monitor_alert_ids() { xdotool search --onlyvisible --name "^$MONITOR_ALERT_TITLE\$" 2>/dev/null || true; }

# monitor_wait_alert SECONDS [IDS_TO_IGNORE]: waits for an alert window that
# is not one of the given ids (a destroyed window stays listed for a while);
# prints its id.
monitor_wait_alert() {
  local steps=$(($1 * 50)) ignore=" ${2:-} " i id
  for ((i = 0; i < steps; i++)); do
    for id in $(monitor_alert_ids); do
      case $ignore in *" $id "*) continue ;; esac
      echo "$id"
      return 0
    done
    sleep 0.02
  done
  return 1
}

# monitor_wait_gone ID SECONDS: waits until that X window is no longer shown.
monitor_wait_gone() {
  local i
  for ((i = 0; i < $2 * 50; i++)); do
    monitor_alert_ids | grep -qx "$1" || return 0
    sleep 0.02
  done
  return 1
}

# monitor_geometry ID: sets AREA_X AREA_Y (screen position of the drawing
# area) and AREA_W AREA_H (its size) from the X window, which is the alert's
# drawing area. The window is created a little smaller and resized at once,
# so this waits until two looks 0.1 s apart agree.
monitor_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW previous="" now i
  for ((i = 0; i < 30; i++)); do
    now=$(xdotool getwindowgeometry --shell "$1") || return 1
    [ "$now" = "$previous" ] && break
    previous=$now
    sleep 0.1
  done
  eval "$now"
  AREA_X=$X AREA_Y=$Y AREA_W=$WIDTH AREA_H=$HEIGHT
}

# monitor_beam_position COUNT INDEX EXTENT: where the alert draws beam INDEX
# of an axis with COUNT beams across EXTENT pixels.
monitor_beam_position() {
  awk -v n="$1" -v i="$2" -v l="$3" 'BEGIN { printf "%d\n", int(i * (l / (n - 1))) }'
}

# monitor_box_position COUNT "BLOCKED..." EXTENT: the close box's position on
# one axis, worked out independently of the program: the middle of the
# widest stretch between blocked beams (the first of equal ones), less half
# the box, kept inside the drawing area.
monitor_box_position() {
  awk -v n="$1" -v blocked="$2" -v l="$3" 'BEGIN {
    split(blocked, b, " "); for (k in b) f[b[k]] = 1
    gap = 0; prev = 0; bs = 0; be = 0
    for (i = 0; i < n; i++) {
      if (f[i]) { if (prev - gap > be - bs) { bs = gap; be = prev } gap = i }
      prev = i
    }
    if (prev - gap > be - bs) { bs = gap; be = prev }
    p = int((bs + (be - bs) * 0.5) * (l / (n - 1)) - 25)
    if (p < 0) p = 0
    if (p + 50 > l) p = l - 50
    print p
  }'
}

# monitor_pixel FILE X Y: the colour of one pixel of a screenshot as
# "R,G,B" (0..255 each); monitor_black / monitor_white test for those two.
monitor_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info: 2>/dev/null
}
monitor_black() { [ "$(monitor_pixel "$@")" = "0,0,0" ]; }
monitor_white() { [ "$(monitor_pixel "$@")" = "255,255,255" ]; }

monitor_screenshot() { import -window root "$1"; }

# monitor_screenshot_drawn FILE X Y SECONDS: takes screenshots into FILE
# until the pixel at X,Y is black (the window has drawn what it shows there);
# false if that did not happen within SECONDS.
monitor_screenshot_drawn() {
  local i
  for ((i = 0; i < $4 * 4; i++)); do
    monitor_screenshot "$1" && monitor_black "$1" "$2" "$3" && return 0
    sleep 0.25
  done
  return 1
}

# monitor_tap X Y: a real click (press and release) at a screen point.
monitor_tap() { xdotool mousemove --sync "$1" "$2" click 1; }

# monitor_only_com1: COM2 to COM8 of the prefix lead nowhere, so that the
# monitor's search finds the simulator on COM1 and nothing else. Without
# this Wine maps the machine's own /dev/ttyS* there, and a UART that shows
# DSR without a controller behind it costs the search about 20 s per port.
# Restarts the wineserver only when the mapping changes.
monitor_only_com1() {
  local n ports=() nowhere=$CTLSIM_RUN/no-such-port
  for n in 2 3 4 5 6 7 8; do ports+=("$n" "$nowhere"); done
  ctlsim_wine_port "${ports[@]}"
}

# The checks of a test script: check DESCRIPTION COMMAND... prints ok or FAIL
# and counts it; check_summary prints the counts and succeeds when at least
# one check ran and none failed.
CHECKS_PASSED=0
CHECKS_FAILED=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
    CHECKS_PASSED=$((CHECKS_PASSED + 1))
  else
    echo "FAIL $what"
    CHECKS_FAILED=$((CHECKS_FAILED + 1))
  fi
}
check_summary() {
  echo "$CHECKS_PASSED passed, $CHECKS_FAILED failed"
  [ "$CHECKS_FAILED" -eq 0 ] && [ "$CHECKS_PASSED" -gt 0 ]
}
