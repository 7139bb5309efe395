#!/usr/bin/env bash
# The default-configuration loader as a technician meets it: RyxVa.exe under
# Wine against a registry seeded with a serial and a USB touch screen (whose
# driver is still setting it up when the loader starts), a HID instance of
# the USB controller and a default.cal. Leaves a screenshot of the progress
# dialog and of the restart prompt under out/loader/, lets the count-down
# run out (no restart), prints what was written and removes the seeded keys.
# Usage: demo-loader.sh [FOLDER]   (after the suite is built; default out/loader)
# Uses the display in DISPLAY, or a virtual one (Xvfb) when none is set.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$SUITE_ROOT/scripts/wine-env.sh"
# A prefix of its own: the seeded screens must not meet a test run.
export SUITE_WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix-demo}

shots=$(realpath -m "${1:-$SUITE_OUT/loader}")
exe=$SUITE_WIN64_PROGRAMS/RyxVa.exe
[ -f "$exe" ] || { echo "no $exe: build the suite first (./scripts/run.sh)" >&2; exit 1; }
suite_check_commands || exit 1

caption="Quelvar 6190-xx2/6150 Optimized Configuration Loader"
enum='HKLM\SYSTEM\CurrentControlSet\Enum'
serial="$enum\\SERENUM\\RYXSERIAL\\1&demo&0&0001"
usb="$enum\\USB\\Vid_7f3d&Pid_0a41\\5&demo&0&1"
hid="$enum\\HID\\Vid_7f3d&PID_0a41\\6&demo&0&0000"
failures=0
tell() { printf '   %s\n' "$*"; }
fail() {
  printf '   FAILED: %s\n' "$*"
  failures=$((failures + 1))
}
reg() { wine reg "$@" >/dev/null 2>&1; }
windows() { xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | wc -l; }
# wait_windows N SECONDS: until N windows with the caption are on the display.
wait_windows() {
  for _ in $(seq $(($2 * 10))); do
    [ "$(windows)" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
shot() {
  sleep 0.3  # let it finish drawing
  if import -window root "$shots/$1"; then tell "$2: $shots/$1"; else fail "no screenshot of $2"; fi
}

till=$(mktemp -d)
cal_dir=""
cleanup() {
  reg delete "$enum\\SERENUM\\RYXSERIAL" /f
  reg delete "$enum\\USB\\Vid_7f3d&Pid_0a41" /f
  reg delete "$enum\\HID\\Vid_7f3d&PID_0a41" /f
  [ -n "$cal_dir" ] && rm -rf "$cal_dir"
  wine_env_stop
  rm -rf "$till"
}
trap cleanup EXIT

say "the default-configuration loader RyxVa.exe"
wine_env_start
mkdir -p "$shots" || exit 1
cp "$exe" "$till/"
tell "display $DISPLAY, Wine prefix $WINEPREFIX"

# Two present screens (a Control subkey each). The serial driver is done;
# the USB driver writes QuickTouchDx, its last value, a few seconds later.
reg add "$serial\\Control" /f
reg add "$serial\\Device Parameters" /v BeepFlag /t REG_DWORD /d 1 /f
reg add "$usb\\Control" /f
reg add "$usb\\Device Parameters" /v WindowsMonitorNumber /t REG_DWORD /d 2 /f
reg add "$hid\\Device Parameters" /v BeepFlag /t REG_DWORD /d 1 /f
cal_dir="$WINEPREFIX/drive_c/Program Files/RyxTavinor"
mkdir -p "$cal_dir"
printf 'RS232XDX=1A0\r\nRS232XOFFSET=20\r\nRS232YDX=fff\r\nRS232YOFFSET=10\r\nUSBXDX=200\r\nUSBXOFFSET=1f\r\nUSBYDX=180\r\nUSBYOFFSET=8\r\n' \
  >"$cal_dir/default.cal"
tell "seeded: a serial screen, a USB screen whose driver is still busy, a HID instance, default.cal"

(cd "$till" && exec wine RyxVa.exe) >"$shots/wine.log" 2>&1 &
loader=$!
if wait_windows 1 15; then
  sleep 1.5  # the serial screen is written, the USB screen waits for its driver
  shot progress.png "the progress dialog, waiting for QuickTouchDx"
else
  fail "the progress dialog did not open (see $shots/wine.log)"
fi
reg add "$usb\\Device Parameters" /v QuickTouchDx /t REG_DWORD /d 7 /f
tell "the USB driver has written QuickTouchDx"
if wait_windows 2 20; then
  shot restart-prompt.png "the restart prompt"
else
  fail "the restart prompt did not open"
fi
tell "nobody answers: the count-down runs out, Windows is not restarted"
for _ in $(seq 300); do kill -0 "$loader" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$loader" 2>/dev/null; then
  fail "RyxVa.exe still runs 30 s after the prompt opened"
  kill "$loader" 2>/dev/null
fi

serial_values=$(wine reg query "$serial\\Device Parameters" 2>/dev/null | grep -c REG_)
usb_values=$(wine reg query "$usb\\Device Parameters" 2>/dev/null | grep -c REG_)
hid_values=$(wine reg query "$hid\\Device Parameters" 2>/dev/null | grep -c REG_)
tell "written: $serial_values values for the serial screen, $usb_values for the USB screen, $hid_values for the HID instance"
[ "$serial_values" -eq 41 ] && [ "$usb_values" -eq 33 ] && [ "$hid_values" -eq 4 ] || fail "expected 41, 33 and 4"
monitor=$(wine reg query "$usb\\Device Parameters" /v WindowsMonitorNumber 2>/dev/null | awk '/REG_DWORD/ { print $3 }' | tr -d '\r')
tell "the USB screen's WindowsMonitorNumber is $monitor again (it was 2)"

if [ "$failures" -ne 0 ]; then
  say "$failures step(s) failed"
  exit 1
fi
say "screenshots in $shots"
