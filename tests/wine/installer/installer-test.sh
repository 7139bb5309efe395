#!/usr/bin/env bash
# The Windows Installer packages under Wine, as a fleet's tools use them:
# silent install of the x64 package in a fresh prefix of its own, the files,
# shortcuts, log-on start and Add/Remove Programs entry; the log-on start's
# command run in its working folder starts lumwatch.exe, which polls a
# simulated controller on COM1; a changed bbmcfg.txt kept over a repair, a
# reinstall and an upgrade to a higher version; a silent uninstall while
# lumwatch.exe runs ends it and leaves no file or registry value of the
# suite. The x86 package is checked without running: it holds the checked
# i686 programs and needs no more than Windows Installer 3.1 (Windows XP
# SP3).
# Usage: installer-test.sh OUT_DIR HOST_BUILD_DIR  (needs DISPLAY)
set -uo pipefail
out=$(cd "$1" && pwd)
host_build=$(cd "$2" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
[ -n "${DISPLAY:-}" ] || { echo "installer-test.sh: needs DISPLAY (run it through scripts/test.sh)" >&2; exit 1; }
SUITE_BUILD=$(dirname "$host_build")
source "$root/scripts/lib/suite.sh"

version=$(suite_version)
x86_msi=$out/$SUITE_PACKAGE_NAME-$version-x86.msi
x64_msi=$out/$SUITE_PACKAGE_NAME-$version-x64.msi
work=$SUITE_BUILD/installer-test
# Its own prefix and wineserver: what the packages install and remove does
# not meet the prefix of the other Wine tests.
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
WINE_SERVER_LOG=$work/wineserver.log
CTLSIM_RUN=$work/ctlsim
# On a busy machine the simulator may take more than the default 5 s to
# open its pty.
CTLSIM_WAIT_TENTHS=300
source "$root/scripts/lib/monitor.sh"

finish() {
  ctlsim_stop installer 2>/dev/null
  wine_server_stop
  check_summary
}
# An early exit (a step that could not be set up) fails the test too.
trap 'status=$?; finish; result=$?; [ "$status" -ne 0 ] && exit "$status"; exit "$result"' EXIT

# wait_for SECONDS COMMAND...: polls until COMMAND succeeds.
wait_for() {
  local tenths=$(($1 * 10)) i
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# --- The x86 package, without running it --------------------------------
summary() { msiinfo suminfo "$1" | sed -n "s/^$2: //p"; }
check "the x86 package needs Windows Installer 3.01 at most (Windows XP SP3): $(summary "$x86_msi" Version)" \
  test "$(summary "$x86_msi" Version | cut -d' ' -f1)" -le 301
check "the x86 package is for 32-bit Intel: $(summary "$x86_msi" Template)" test "$(summary "$x86_msi" Template)" = "Intel;1033"
check "the x64 package is for x64: $(summary "$x64_msi" Template)" test "$(summary "$x64_msi" Template)" = "x64;1033"
# Its files are the checked i686 programs and the shipped settings files.
same_files() {  # same_files MSI PROGRAMS_FOLDER
  local dir=$work/extract f from found
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && msiextract "$1" >/dev/null) || return 1
  for f in "${SUITE_PROGRAMS[@]}" bbmcfg.txt Beepcfg.txt; do
    case $f in *.txt) from=$root/package/$f ;; *) from=$2/$f ;; esac
    found=$(find "$dir" -type f -name "$f")
    [ -n "$found" ] && cmp -s "$found" "$from" || { echo "  $f differs from $from"; return 1; }
  done
  [ "$(find "$dir" -type f | wc -l)" -eq $((${#SUITE_PROGRAMS[@]} + 2)) ]
}
check "the x86 package holds exactly out/dist's programs and the settings files" same_files "$x86_msi" "$out/dist"
check "the x64 package holds exactly out/x86_64's programs and the settings files" same_files "$x64_msi" "$out/x86_64"

# --- A fresh prefix -------------------------------------------------------
wine_server_stop
rm -rf "$work/prefix"
wine_prefix_create
wine_server_restart --fresh-log

# msi COMMAND-LINE...: msiexec, its log in $work/msiexec.log; its exit code.
msi() { wine msiexec "$@" /qn /l*v 'Z:'"${work//\//\\}"'\msiexec.log' >/dev/null 2>&1; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }

folder="$WINEPREFIX/drive_c/Program Files/Quelvar Advanced Touch Screen Configurator"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The uninstall entries whose DisplayName is the suite's, one key a line.
suite_entries() {
  wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { key = $0 }
    /DisplayName[ \t]+REG_SZ[ \t]+Quelvar Advanced Touch Screen Configurator$/ { print key }'
}
entry_value() {  # entry_value NAME: the suite's uninstall entry's value
  local key
  key=$(suite_entries | head -1)
  [ -n "$key" ] || return 1
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
# The shortcut files named NAME.lnk anywhere in the prefix's drive C.
find_link() { find "$WINEPREFIX/drive_c" -type f -name "$1.lnk" 2>/dev/null; }
# link_field LNK FIELD: target (the link's path), args or workdir.
link_field() { python3 "$here/read_lnk.py" "$1" "$2"; }

check "silent install of the x64 package" msi /i "$(winpath "$x64_msi")"
for f in "${SUITE_PROGRAMS[@]}"; do
  check "$f installed under Program Files, as built" cmp -s "$folder/$f" "$out/x86_64/$f"
done
for f in bbmcfg.txt Beepcfg.txt; do
  check "$f installed beside the programs, as shipped" cmp -s "$folder/$f" "$root/package/$f"
done

menu=$(find_link "Touch Screen Configurator")
check "a Start-menu shortcut: ${menu#"$WINEPREFIX/"}" test -n "$menu" -a "$(printf '%s\n' "$menu" | wc -l)" -eq 1
case $menu in *"/Start Menu/Programs/"*) menu_in_programs=1 ;; *) menu_in_programs=0 ;; esac
check "  ... in the Start menu's programs" test "$menu_in_programs" -eq 1
check "  ... to ryxcfg.exe in the installation folder" \
  test "$(link_field "$menu" target)" = 'C:\Program Files\Quelvar Advanced Touch Screen Configurator\ryxcfg.exe'

beam_menu=$(find_link "Touch Screen Beam View")
check "a Start-menu shortcut: ${beam_menu#"$WINEPREFIX/"}" test -n "$beam_menu" -a "$(printf '%s\n' "$beam_menu" | wc -l)" -eq 1
case $beam_menu in *"/Start Menu/Programs/"*) beam_menu_in_programs=1 ;; *) beam_menu_in_programs=0 ;; esac
check "  ... in the Start menu's programs" test "$beam_menu_in_programs" -eq 1
check "  ... to beamview.exe in the installation folder" \
  test "$(link_field "$beam_menu" target)" = 'C:\Program Files\Quelvar Advanced Touch Screen Configurator\beamview.exe'

startup=$(find_link "Blocked Beam Monitor")
check "a log-on start: ${startup#"$WINEPREFIX/"}" test -n "$startup"
case $startup in *"/Programs/StartUp/"*) startup_in_startup=1 ;; *) startup_in_startup=0 ;; esac
check "  ... in the Startup folder" test "$startup_in_startup" -eq 1
start_target=$(link_field "$startup" target)
start_args=$(link_field "$startup" args)
start_dir=$(link_field "$startup" workdir)
start_dir=${start_dir%\\}
check "  ... runs launcher.exe of the installation folder: $start_target" \
  test "$start_target" = 'C:\Program Files\Quelvar Advanced Touch Screen Configurator\launcher.exe'
check "  ... with the argument 1: '$start_args'" test "$start_args" = "1"
check "  ... in the installation folder: $start_dir" \
  test "$start_dir" = 'C:\Program Files\Quelvar Advanced Touch Screen Configurator'

check "one Add/Remove Programs entry of the suite" test "$(suite_entries | wc -l)" -eq 1
check "  ... version $version" test "$(entry_value DisplayVersion)" = "$version"
check "  ... publisher Quelvar" test "$(entry_value Publisher)" = "Quelvar"
# Add/Remove Programs shows the icon that the installer published with the
# product.
product_icon() {
  wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { key = $0; icon = "" }
    /^ *ProductIcon[ \t]+REG_SZ/ { sub(/^ *ProductIcon[ \t]+REG_SZ[ \t]+/, ""); icons[key] = $0 }
    /^ *ProductName[ \t]+REG_SZ[ \t]+Quelvar Advanced Touch Screen Configurator$/ { suite[key] = 1 }
    END { for (k in suite) print icons[k] }'
}
icon=$(product_icon)
icon_unix=$(wine winepath -u "$icon" 2>/dev/null | tr -d '\r')
check "  ... an icon that is there: $icon" test -n "$icon" -a -s "$icon_unix"

# --- The technician's settings survive ------------------------------------
changed='; Blocked Beam Monitor settings\r\nPolling Interval= 7\r\nContiguous Beams= 4\r\nLive Update= 0\r\nAutomatic beam fail reset= 1\r\n'
printf "$changed" >"$work/changed-bbmcfg.txt"
cp "$work/changed-bbmcfg.txt" "$folder/bbmcfg.txt"
# A repair as Add/Remove Programs asks for it (msiexec /f of Wine does not
# take a package).
check "repair (REINSTALL=ALL REINSTALLMODE=omus)" msi /i "$(winpath "$x64_msi")" REINSTALL=ALL REINSTALLMODE=omus
check "  ... keeps the changed bbmcfg.txt" cmp -s "$folder/bbmcfg.txt" "$work/changed-bbmcfg.txt"
check "  ... and the programs" cmp -s "$folder/lumwatch.exe" "$out/x86_64/lumwatch.exe"
# A rebuilt package of the same version (a new product code) and one of a
# higher version each replace the installed one.
rebuilt=$work/same-$version-x64.msi
"$root/package/build-msi.sh" x64 "$version" "$out/x86_64" "$rebuilt" || exit 1
check "reinstall from a rebuilt package of the same version" msi /i "$(winpath "$rebuilt")"
check "  ... keeps the changed bbmcfg.txt" cmp -s "$folder/bbmcfg.txt" "$work/changed-bbmcfg.txt"
check "  ... leaves one Add/Remove Programs entry" test "$(suite_entries | wc -l)" -eq 1
IFS=. read -r major minor patch <<<"$version"
higher=$major.$minor.$((patch + 1))
upgrade=$work/upgrade-$higher-x64.msi
"$root/package/build-msi.sh" x64 "$higher" "$out/x86_64" "$upgrade" || exit 1
check "upgrade to $higher" msi /i "$(winpath "$upgrade")"
check "  ... keeps the changed bbmcfg.txt" cmp -s "$folder/bbmcfg.txt" "$work/changed-bbmcfg.txt"
check "  ... keeps Beepcfg.txt" cmp -s "$folder/Beepcfg.txt" "$root/package/Beepcfg.txt"
for f in "${SUITE_PROGRAMS[@]}"; do
  check "  ... $f still installed" cmp -s "$folder/$f" "$out/x86_64/$f"
done
check "  ... one Add/Remove Programs entry, version $higher" \
  test "$(suite_entries | wc -l)" -eq 1 -a "$(entry_value DisplayVersion)" = "$higher"
check "  ... the log-on start is still there" test -n "$(find_link "Blocked Beam Monitor")"
refuse_older() { ! msi /i "$(winpath "$x64_msi")"; }
check "the package of the older version $version is refused over $higher" refuse_older
check "  ... $higher stays installed, with the changed bbmcfg.txt" \
  test "$(suite_entries | wc -l)" -eq 1 -a "$(entry_value DisplayVersion)" = "$higher" \
  -a "$(cmp -s "$folder/bbmcfg.txt" "$work/changed-bbmcfg.txt" && echo same)" = same
# Back to the shipped settings for the run below.
cp "$root/package/bbmcfg.txt" "$folder/bbmcfg.txt"

# --- The log-on start runs the monitor ------------------------------------
ctlsim_start installer --com 1 "type 0x31" "beams 32 24" >/dev/null 2>"$work/ctlsim.log" || {
  cat "$work/ctlsim.log"
  exit 1
}
monitor_only_com1 || exit 1
ctlsim_wine_env || exit 1
start_dir_unix=$(wine winepath -u "$start_dir" 2>/dev/null | tr -d '\r')
(cd "$start_dir_unix" && exec wine "$start_target" $start_args >"$work/launcher.log" 2>&1) &
# runs_here PATTERN: a process of this test's prefix matches PATTERN (other
# Wine tests on the machine may run the same programs in their prefixes).
runs_here() {
  local pid
  for pid in $(pgrep -f "$1"); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
lumwatch_runs() { runs_here 'lumwatch\.exe'; }
check "the log-on command in its working folder starts lumwatch.exe" wait_for 60 lumwatch_runs
check "  ... which polls the controller on COM1" ctlsim_wait_requests installer 5 60

# --- Silent uninstall while the monitor runs ------------------------------
product=$(suite_entries | head -1)
product=${product##*\\}
check "silent uninstall of $product while lumwatch.exe runs" msi /x "$product"
check "  ... lumwatch.exe is ended" wait_for 20 eval '! lumwatch_runs'
check "  ... no launcher.exe is left running" wait_for 20 eval "! runs_here 'launcher\.exe'"
check "  ... the installation folder is gone" test ! -e "$folder"
check "  ... the shortcuts are gone" \
  test -z "$(find_link "Touch Screen Configurator")$(find_link "Touch Screen Beam View")$(find_link "Blocked Beam Monitor")"
check "  ... the Start-menu folder is gone" \
  test -z "$(find "$WINEPREFIX/drive_c" -type d -name 'Quelvar Touch Screen' 2>/dev/null)"
check "  ... no Add/Remove Programs entry" test -z "$(suite_entries)"
# The registry on disk, once the server has written it out.
wine_server_stop
left=$(grep -l -i -E 'Quelvar|Touch Screen Configurator|lumwatch|ryxcfg|RyxVa' "$WINEPREFIX"/*.reg)
check "  ... no registry value names the suite: ${left:-none}" test -z "$left"
left=$(find "$WINEPREFIX/drive_c" -iname '*quelvar*' -o -iname 'lumwatch*' -o -iname 'ryxcfg*' -o -iname 'beamview*' -o -iname 'bbmcfg*' 2>/dev/null)
check "  ... no file of the suite on drive C: ${left:-none}" test -z "$left"
