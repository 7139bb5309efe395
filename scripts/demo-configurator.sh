#!/usr/bin/env bash
# The configurator as a technician meets it: ryxcfg.exe under Wine in a
# folder laid out like a till (launcher, monitor, beeper program, settings
# files), on a virtual display (or yours when DISPLAY is set). Opens the
# panel, each settings dialog and the About box in turn, leaves a
# screenshot of each under out/configurator/, and closes them again.
# Usage: demo-configurator.sh [FOLDER]   (after the suite is built; default
# out/configurator)
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$SUITE_ROOT/scripts/wine-env.sh"

shots=$(realpath -m "${1:-$SUITE_OUT/configurator}")
programs=$SUITE_WIN64_PROGRAMS
tools=$SUITE_WIN64_TOOLS
for file in "$programs"/{ryxcfg,launcher,lumwatch}.exe "$tools"/{6150beep,window-driver}.exe; do
  [ -f "$file" ] || { echo "no $file: build the suite first (./scripts/run.sh)" >&2; exit 1; }
done
suite_check_commands || exit 1

panel="Quelvar Advanced Touch Screen Configurator"
failures=0
tell() { printf '   %s\n' "$*"; }
fail() {
  printf '   FAILED: %s\n' "$*"
  failures=$((failures + 1))
}

till=$(mktemp -d)
cleanup() {
  wine_env_stop
  rm -rf "$till"
}
trap cleanup EXIT
cp "$programs"/{ryxcfg,launcher,lumwatch}.exe "$tools"/{6150beep,window-driver}.exe "$till/"
cp "$SUITE_ROOT/package/bbmcfg.txt" "$SUITE_ROOT/package/Beepcfg.txt" "$till/"
# The beeper stand-in ends at once when the beeper dialog's Apply runs it.
printf 'Run ms= 0\r\n' >"$till/6150beep.run"
mkdir -p "$shots" || exit 1

driver() { (cd "$till" && wine window-driver.exe "$@") >/dev/null 2>&1; }

# shot CAPTION FILE: a screenshot of the display once the window with this
# title is on it (the pointer out of the way, so that no tooltip covers it).
shot() {
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || { fail "no window \"$1\" on the display"; return 1; }
  xdotool mousemove 0 0 >/dev/null 2>&1
  sleep 0.5  # let it finish drawing
  if import -window root "$shots/$2"; then
    tell "$1: $shots/$2"
  else
    fail "no screenshot of \"$1\""
  fi
}

# open_dialog CAPTION FILE CLOSE-ID ACTION...: ACTION opens the dialog,
# which is photographed and closed with its control CLOSE-ID.
open_dialog() {
  local caption=$1 file=$2 close=$3
  shift 3
  driver "$@" || { fail "could not ask for \"$caption\""; return 1; }
  driver wait "$caption" || { fail "\"$caption\" did not open"; return 1; }
  shot "$caption" "$file"
  driver click "$caption" "$close" && driver gone "$caption" || fail "\"$caption\" did not close"
}

say "the configurator ryxcfg.exe"
wine_env_start
tell "display $DISPLAY, Wine prefix $WINEPREFIX, till folder $till"
(cd "$till" && exec wine ryxcfg.exe) >"$shots/wine.log" 2>&1 &
configurator=$!
if driver wait "$panel"; then
  shot "$panel" panel.png
  open_dialog "Infrared Blocked Beam Monitor Configuration" monitor-settings.png 2 click "$panel" 1018
  open_dialog "Quelvar 6150 Onboard Beeper Configuration" beeper-settings.png 2 click "$panel" 1016
  open_dialog "About $panel" about.png 1 syscommand "$panel" 16
  driver click "$panel" 2 || fail "the panel's Close did not take"
else
  fail "the panel did not open (see $shots/wine.log)"
fi
wait "$configurator" 2>/dev/null || true

# The mapping dialog needs two monitors for its button; its argument word
# opens it directly. One USB touch screen, present and mapped to monitor 1,
# is in the registry for it while it runs (and only then).
usb='HKLM\SYSTEM\CurrentControlSet\Enum\USB\Vid_7f3d&Pid_0a41'
screen="$usb\\DEMO0001"
added=$usb
wine reg query "$usb" >/dev/null 2>&1 && added=$screen
if wine reg add "$screen\\Control" /f >/dev/null 2>&1 &&
    wine reg add "$screen\\Device Parameters" /v WindowsMonitorNumber /t REG_DWORD /d 1 /f >/dev/null 2>&1; then
  tell "a USB touch screen in the registry: $screen"
else
  fail "could not put a touch screen in the registry"
fi
(cd "$till" && exec wine ryxcfg.exe DUALCONFIG) >>"$shots/wine.log" 2>&1 &
configurator=$!
caption="Dual Monitor Mapping Configuration"
if driver wait "$caption"; then
  shot "$caption" dual-monitor.png
  driver click "$caption" 3 || fail "\"$caption\" did not close"
else
  fail "\"$caption\" did not open"
fi
wait "$configurator" 2>/dev/null || true
wine reg delete "$added" /f >/dev/null 2>&1 || fail "could not take the touch screen out of the registry again"

if [ "$failures" -ne 0 ]; then
  say "$failures step(s) failed"
  exit 1
fi
say "screenshots in $shots"
