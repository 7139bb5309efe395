#!/usr/bin/env bash
# Screenshots of every window of the suite for the README, taken from the
# real programs (the x86_64 ones, built like those that ship) under Wine on
# a virtual display of their own: the monitor's alert against a simulated
# touch controller, the launcher's status window, help and boxes, the
# configurator's panel, its dialogs (the dual-monitor one on a nested
# two-monitor display) and boxes, the loader's progress window, restart
# prompt, About box and boxes, the beam view's window.
# Each picture is the one window, cut out of the screen, and is checked: it
# has the window's size, more than a few colours and is not the empty
# screen around it. Any missing or failed picture fails the script.
# Usage: screenshots.sh [FOLDER]   (after the suite is built; default
# docs/screenshots)
set -uo pipefail
source "$(dirname "$0")/lib/suite.sh"
source "$SUITE_ROOT/scripts/lib/wine-env.sh"
# On a busy machine the simulator may take many seconds to open its pty.
CTLSIM_WAIT_TENTHS=${CTLSIM_WAIT_TENTHS:-300}
source "$SUITE_ROOT/scripts/lib/monitor.sh"
# A prefix of its own (its touch screens and window frames must not meet a
# test run) and always a virtual 1024 x 768 display, whatever DISPLAY says.
export SUITE_WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix-screenshots}
unset DISPLAY

shots=$(realpath -m "${1:-$SUITE_ROOT/docs/screenshots}")
tools=(6150beep.exe window-driver.exe)
till_files=("${SUITE_PROGRAMS[@]/#/$SUITE_WIN64_PROGRAMS/}" "${tools[@]/#/$SUITE_WIN64_TOOLS/}")
for file in "${till_files[@]}" "$SUITE_BUILD/host/bin/ctlsim-pty"; do
  [ -f "$file" ] || { echo "no $file: build the suite first (./scripts/run.sh)" >&2; exit 1; }
done
suite_check_commands || exit 1
[ -f /usr/share/wine/fonts/marlett.ttf ] || { echo "no Wine fonts: install the package fonts-wine (./scripts/run.sh does)" >&2; exit 1; }

panel="Quelvar Advanced Touch Screen Configurator"
loader="Quelvar 6190-xx2/6150 Optimized Configuration Loader"
enum='HKLM\SYSTEM\CurrentControlSet\Enum'
serial="$enum\\SERENUM\\RYXSERIAL\\1&shot&0&0001"
usb="$enum\\USB\\Vid_7f3d&Pid_0a41\\5&shot&0&1"
hid="$enum\\HID\\Vid_7f3d&PID_0a41\\6&shot&0&0000"

failures=0
taken=0
tell() { printf '   %s\n' "$*"; }
fail() {
  printf '   FAILED: %s\n' "$*"
  failures=$((failures + 1))
}
reg() { wine reg "$@" >/dev/null 2>&1; }

work=$(mktemp -d)
till=$work/till    # the programs and settings files, as on a till
bare=$work/bare    # the launcher and the configurator without the files they need
xephyr=""
screen_display=""
cleanup() {
  monitor_stop
  [ -n "$screen_display" ] && export DISPLAY=$screen_display
  if [ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/system.reg" ]; then
    reg delete "$enum\\SERENUM\\RYXSERIAL" /f
    reg delete "$enum\\USB\\Vid_7f3d&Pid_0a41" /f
    reg delete "$enum\\HID\\Vid_7f3d&PID_0a41" /f
  fi
  wine_env_stop
  ctlsim_stop shots
  [ -n "$xephyr" ] && display_stop "$xephyr"
  rm -rf "$work"
}
trap cleanup EXIT

# start DIR PROGRAM [ARGS...]: runs a program in the background in DIR.
start() {
  local dir=$1
  shift
  (cd "$dir" && exec wine "$@") >>"$work/wine.log" 2>&1 &
}
# driver VERB CAPTION ...: tools/win32/window-driver on the programs' dialogs.
driver() { (cd "$till" && wine window-driver.exe "$@") >/dev/null 2>&1; }
# The configurator's controls and its About command, as its resource header
# numbers them.
ids=configurator/ConfiguratorRes.h
about_command=$(suite_resource_id $ids IDM_ABOUTBOX)
monitor_button=$(suite_resource_id $ids IDC_MONITOR_BUTTON)
beeper_button=$(suite_resource_id $ids IDC_BEEPER_BUTTON)
dual_button=$(suite_resource_id $ids IDC_DUAL_MONITOR_BUTTON)
monitor_enable=$(suite_resource_id $ids IDC_MONITOR_ENABLE_CHECK)
dual_apply=$(suite_resource_id $ids IDC_APPLY_BUTTON)
# Ends every program of the prefix: the next picture starts from nothing.
end_programs() { wine_server_restart; }

# named CAPTION: the X windows shown with exactly this title, one a line.
named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }

# first_named CAPTION: waits for the first window with this title (10 s)
# and prints it; polled often, so that a box its program shows a second
# later is not there yet.
first_named() {
  local i
  for ((i = 0; i < 200; i++)); do
    named "$1" && return 0
    sleep 0.05
  done
  return 1
}

# top_window CAPTION [OLD_IDS]: the window with this title that is not one
# of OLD_IDS (a box can have the caption of its owner, which was there
# before it); of several, the one created last.
top_window() {
  named "$1" | grep -vxF -f <(printf '%s\n' ${2:-none}) | sort -n | tail -1 | grep .
}

# check_picture FILE WIDTH HEIGHT: the picture has this size (the whole
# window: no part of it off the screen), is not one colour, and most of it
# is not the black of the empty screen.
check_picture() {
  local file=$1 size colours lit
  size=$(identify -format '%wx%h' "$file" 2>/dev/null) || return 1
  [ "$size" = "${2}x${3}" ] || { tell "$file is $size, not ${2}x${3}"; return 1; }
  [ "$2" -ge 80 ] && [ "$3" -ge 40 ] || { tell "$file: ${2}x${3} is too small for a window"; return 1; }
  colours=$(identify -format '%k' "$file")
  [ "$colours" -ge 4 ] || { tell "$file has $colours colours"; return 1; }
  lit=$(convert "$file" -colorspace Gray -threshold 0 -format '%[fx:mean > 0.5 ? 1 : 0]' info:)
  [ "$lit" = 1 ] || { tell "$file is mostly the empty screen"; return 1; }
}

# shot CAPTION FILE [OLD_IDS]: waits for the window with this title (10 s)
# that is not one of OLD_IDS, lets it settle (the same place and the same
# picture 0.3 s apart) and saves the part of the screen it covers as FILE
# under the screenshots folder.
shot() {
  local caption=$1 file=$shots/$2 old=${3:-} id="" i X Y WIDTH HEIGHT SCREEN WINDOW geometry previous="" left top right bottom
  for ((i = 0; i < 100; i++)); do
    id=$(top_window "$caption" "$old") && break
    sleep 0.1
  done
  [ -n "$id" ] || { fail "no window \"$caption\" on the display"; return 1; }
  # The pointer out of the way, so that no tooltip covers the window.
  xdotool mousemove 2047 767 >/dev/null 2>&1
  rm -f "$work/last.png"
  for ((i = 0; i < 20; i++)); do
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || { fail "\"$caption\" went away"; return 1; }
    # The part of the window on the screen (the alert's caption lies above it).
    left=$((X < 0 ? 0 : X)) top=$((Y < 0 ? 0 : Y))
    right=$((X + WIDTH > SCREEN_W ? SCREEN_W : X + WIDTH)) bottom=$((Y + HEIGHT > SCREEN_H ? SCREEN_H : Y + HEIGHT))
    geometry=$((right - left))x$((bottom - top))+$left+$top
    import -window root "$work/screen.png" &&
      convert "$work/screen.png" -crop "$geometry" +repage "$work/now.png" || continue
    if [ "$geometry" = "$previous" ] && compare -metric AE "$work/last.png" "$work/now.png" null: 2>/dev/null; then
      break
    fi
    mv "$work/now.png" "$work/last.png"
    previous=$geometry
  done
  [ -f "$work/now.png" ] || mv "$work/last.png" "$work/now.png"
  # A window lies wholly on the screen; the alert covers all of it, its
  # caption above the top edge.
  local want_w=$WIDTH want_h=$HEIGHT
  [ "$caption" = "$MONITOR_ALERT_TITLE" ] && want_w=$SCREEN_W want_h=$SCREEN_H
  if check_picture "$work/now.png" "$want_w" "$want_h"; then
    mv "$work/now.png" "$file"
    taken=$((taken + 1))
    tell "$caption: ${file#"$SUITE_ROOT"/}"
  else
    mv "$work/now.png" "$file.failed.png"
    fail "the picture of \"$caption\" does not show the window (kept as $file.failed.png)"
  fi
}

screen_size() { eval "$(xdotool getdisplaygeometry --shell)"; SCREEN_W=$WIDTH SCREEN_H=$HEIGHT; }

# Seeds a serial and a USB touch screen, a HID instance of the USB
# controller and default.cal. The serial driver is done; the USB driver
# has not written QuickTouchDx yet, so the loader waits for it.
seed_screens() {
  reg add "$serial\\Control" /f
  reg add "$serial\\Device Parameters" /v BeepFlag /t REG_DWORD /d 1 /f
  reg add "$usb\\Control" /f
  reg add "$usb\\Device Parameters" /v WindowsMonitorNumber /t REG_DWORD /d 2 /f
  reg delete "$usb\\Device Parameters" /v QuickTouchDx /f
  reg add "$hid\\Device Parameters" /v BeepFlag /t REG_DWORD /d 1 /f
  mkdir -p "$cal_dir"
  printf 'RS232XDX=1A0\r\nRS232XOFFSET=20\r\nRS232YDX=fff\r\nRS232YOFFSET=10\r\nUSBXDX=200\r\nUSBXOFFSET=1f\r\nUSBYDX=180\r\nUSBYOFFSET=8\r\n' \
    >"$cal_dir/default.cal"
}
usb_driver_done() { reg add "$usb\\Device Parameters" /v QuickTouchDx /t REG_DWORD /d 7 /f; }

say "screenshots of the suite's windows"
wine_env_start
screen_display=$DISPLAY
screen_size
# With no window manager on the virtual display Wine leaves out the frames
# and captions of the windows unless it draws them itself, as Windows does.
reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f
# Wine's own fonts (package fonts-wine: "MS Sans Serif", Tahoma, Marlett for
# the caption buttons), which this Wine does not look for where Debian puts
# them: in the prefix's Fonts folder the dialogs get the font they ask for.
fonts=/usr/share/wine/fonts
if [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ]; then
  cp "$fonts"/*.ttf "$fonts"/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" || exit 1
fi
wine_server_restart
tell "display $DISPLAY (${SCREEN_W}x$SCREEN_H), Wine prefix $WINEPREFIX"
mkdir -p "$shots" "$till" "$bare" || exit 1
rm -f "$shots"/*.failed.png
cp "${till_files[@]}" "$till/"
cp "$SUITE_ROOT/package/bbmcfg.txt" "$SUITE_ROOT/package/Beepcfg.txt" "$till/"
cp "$SUITE_WIN64_PROGRAMS"/{launcher,ryxcfg}.exe "$SUITE_WIN64_TOOLS/window-driver.exe" "$bare/"
cal_dir="$WINEPREFIX/drive_c/Program Files/RyxTavinor"

say "no touch screen in the registry"
reg delete "$enum\\SERENUM\\RYXSERIAL" /f
reg delete "$enum\\USB\\Vid_7f3d&Pid_0a41" /f
reg delete "$enum\\HID\\Vid_7f3d&PID_0a41" /f
start "$till" RyxVa.exe
shot "Quelvar 6190-xx2/Quelvar 6150 Optimized Configuration Loader" RyxVa-no-touch-screens.png
end_programs
start "$till" ryxcfg.exe DUALCONFIG
shot "Quelvar Advanced Touch Screen Configuration" ryxcfg-no-touch-screens.png
end_programs

say "the blocked-beam monitor's alert"
# A serial controller with 32 X and 24 Y beams on COM1, X beams 12 to 15
# and Y beam 9 blocked; the settings file of the package (3 contiguous).
if ctlsim_start shots --baud 9600 --com 1 "type 0x31" "beams 32 24" "block x 12-15" "block y 9" \
    >/dev/null 2>"$work/ctlsim.log" && monitor_only_com1 && ctlsim_wine_env; then
  monitor_start "$till"
  if monitor_wait_alert 60 >/dev/null; then
    shot "$MONITOR_ALERT_TITLE" lumwatch-alert.png
  else
    fail "no alert within 60 s (see $till/wine.log)"
  fi
  monitor_stop
  # The beam view on the same controller: X beams 12 to 15 and Y beam 9
  # blocked in every poll, X beam 3 and Y beam 20 in some, so that the
  # per-beam counts show their shades.
  start "$till" beamview.exe
  sleep 3
  for round in 1 2 3; do
    ctlsim_send shots "block x 3" "block y 20" && sleep 0.7
    ctlsim_send shots "unblock x 3" && sleep 0.5
    ctlsim_send shots "unblock y 20" && sleep 0.5
  done
  ctlsim_send shots "block x 3"
  sleep 1
  shot "Quelvar Beam View" beamview-live.png
else
  cat "$work/ctlsim.log"
  fail "the simulated controller did not start"
fi
# The Wine server goes before the simulator: it writes out all its objects
# when the pty under COM1 closes beneath it.
end_programs
ctlsim_stop shots

say "the launcher"
start "$till" launcher.exe
shot "$panel Process Manager Help" launcher-help.png
end_programs
start "$till" launcher.exe 1
driver wait "$panel"
sleep 3  # a few ticks of the count-down
shot "$panel" launcher-monitor.png
end_programs
# The beeper stand-in runs 20 s, so that the launcher counts down its wait.
printf 'Run ms= 20000\r\n' >"$till/6150beep.run"
start "$till" launcher.exe 2
driver wait "$panel"
sleep 3
shot "$panel" launcher-beeper.png
end_programs
# The box comes at the first tick, over the status window of its caption.
start "$bare" launcher.exe 1
shot "$panel" launcher-no-monitor.png "$(first_named "$panel")"
end_programs
start "$bare" launcher.exe 2
shot "$panel" launcher-no-beeper.png "$(first_named "$panel")"
end_programs

say "the default-configuration loader"
seed_screens
start "$till" RyxVa.exe
driver wait "$loader"
sleep 2  # the serial screen is written, the USB screen waits for its driver
shot "$loader" RyxVa-progress.png
# The restart prompt has the progress window's caption and lies on top of it.
progress=$(named "$loader")
usb_driver_done
shot "$loader" RyxVa-restart.png "$progress"
end_programs
# The About entry's command, sent while the loader waits for the USB driver,
# opens the About box as soon as the loader takes messages again.
seed_screens
start "$till" RyxVa.exe
driver wait "$loader"
sleep 1
driver syscommand "$loader" 16 || fail "could not ask the loader for its About box"
usb_driver_done
shot "About RyxVa Hook" RyxVa-about.png
end_programs
seed_screens
usb_driver_done
rm -f "$cal_dir/default.cal"
start "$till" RyxVa.exe
shot "Default Configuration Loader" RyxVa-no-default-cal.png
end_programs
seed_screens
usb_driver_done

say "the configurator, on a display with two monitors"
# An Xephyr with two heads and no RandR, nested in the virtual display:
# there Wine lists two monitors (see tests/wine/dualmonitor/two-displays.sh).
if display_start 150 Xephyr -screen 1024x768 -screen 1024x768 +xinerama -extension RANDR; then
  xephyr=$DISPLAY_STARTED_PID
  export DISPLAY=$DISPLAY_STARTED
  screen_size
  wine_server_restart
  tell "display $DISPLAY (${SCREEN_W}x$SCREEN_H)"
  start "$till" ryxcfg.exe
  if driver wait "$panel"; then
    shot "$panel" ryxcfg-panel.png
    driver syscommand "$panel" "$about_command"
    shot "About $panel" ryxcfg-about.png
    driver click "About $panel" 1
    driver gone "About $panel"
    driver click "$panel" "$monitor_button"
    driver wait "Infrared Blocked Beam Monitor Configuration"
    # Enable ticked, as on a till where the monitor runs.
    driver click "Infrared Blocked Beam Monitor Configuration" "$monitor_enable"
    shot "Infrared Blocked Beam Monitor Configuration" ryxcfg-monitor-settings.png
    driver click "Infrared Blocked Beam Monitor Configuration" 2
    driver gone "Infrared Blocked Beam Monitor Configuration"
    driver click "$panel" "$beeper_button"
    shot "Quelvar 6150 Onboard Beeper Configuration" ryxcfg-beeper-settings.png
    driver click "Quelvar 6150 Onboard Beeper Configuration" 2
    driver gone "Quelvar 6150 Onboard Beeper Configuration"
    start "$till" ryxcfg.exe
    shot "Quelvar Advanced Touchscreen Configurator" ryxcfg-second-instance.png
    driver click "Quelvar Advanced Touchscreen Configurator" 1
    driver gone "Quelvar Advanced Touchscreen Configurator"
    driver click "$panel" "$dual_button"
    shot "Dual Monitor Mapping Configuration" ryxcfg-dual-monitor.png
    # The question has the panel's caption.
    shown=$(named "$panel")
    driver click "Dual Monitor Mapping Configuration" "$dual_apply"
    shot "$panel" ryxcfg-restart-question.png "$shown"
  else
    fail "the panel did not open (see $work/wine.log)"
  fi
  end_programs
  start "$bare" ryxcfg.exe
  if driver wait "$panel"; then
    driver click "$panel" "$monitor_button"
    shot "Error" ryxcfg-no-bbmcfg.png
  else
    fail "the panel did not open in a folder without settings files"
  fi
  export DISPLAY=$screen_display
  wine_server_restart
else
  fail "Xephyr $DISPLAY_STARTED did not start"
fi

if [ "$failures" -ne 0 ]; then
  say "$failures picture(s) failed, $taken taken"
  exit 1
fi
say "$taken screenshots in $shots"
