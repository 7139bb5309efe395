#!/usr/bin/env bash
# The Windows Installer packages under Wine, as a fleet's tools use them:
# silent install of the x64 package in a fresh prefix of its own, the files,
# shortcuts, log-on start and Add/Remove Programs entry; a changed
# bbmcfg.txt kept over a repair and a reinstall; the log-on start's command
# run in its working folder starts lumwatch.exe, which polls a simulated
# controller on COM1 and goes on doing so, in the same process, through a
# silent upgrade to a higher version that keeps the changed settings;
# settings prepared by the fleet (MONITORSETTINGS, BEEPERSETTINGS) given to
# an upgrade and to a first installation; a silent removal while
# lumwatch.exe and beamview.exe run ends both and, once the pending renames
# are applied (a restart), leaves no file or registry value of the suite.
# The tables of both packages are read back: never a restart, the removal's
# stop, the presets. The x86 package is otherwise checked without running:
# it holds the checked i686 programs and needs no more than Windows
# Installer 3.1 (Windows XP SP3).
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
# Its files are the checked programs of its kind and the shipped settings
# files: all five in the x86 package; in the x64 package neither the
# configurator nor the loader, which run on Windows 2000 and XP only.
mapfile -t x86_programs < <(suite_package_programs x86)
mapfile -t x64_programs < <(suite_package_programs x64)
same_files() {  # same_files MSI PROGRAMS_FOLDER PROGRAM...
  local msi=$1 programs=$2 dir=$work/extract f from found
  shift 2
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && msiextract "$msi" >/dev/null) || return 1
  for f in "$@" bbmcfg.txt Beepcfg.txt; do
    case $f in *.txt) from=$root/package/$f ;; *) from=$programs/$f ;; esac
    found=$(find "$dir" -type f -name "$f")
    [ -n "$found" ] && cmp -s "$found" "$from" || { echo "  $f differs from $from"; return 1; }
  done
  [ "$(find "$dir" -type f | wc -l)" -eq $(($# + 2)) ]
}
check "the x86 package holds exactly the programs of out/dist (${x86_programs[*]}) and the settings files" \
  same_files "$x86_msi" "$out/dist" "${x86_programs[@]}"
check "the x64 package holds exactly the programs of out/x86_64 (${x64_programs[*]}) and the settings files" \
  same_files "$x64_msi" "$out/x86_64" "${x64_programs[@]}"
check "  ... which are neither the configurator nor the loader" \
  test -z "$(printf '%s\n' "${x64_programs[@]}" | grep -ixE 'ryxcfg\.exe|RyxVa\.exe')"

# --- The tables of both packages -------------------------------------------
# row MSI TABLE KEY: the table's row whose first field is KEY, tab-separated.
row() { msiinfo export "$1" "$2" | tr -d '\r' | awk -F'\t' -v key="$3" 'NR > 3 && $1 == key'; }
field() { row "$1" "$2" "$3" | cut -f"$4"; }
property() { field "$1" Property "$2" 2; }
step() { field "$1" InstallExecuteSequence "$2" 3; }
# in_order MSI ACTION...: each action is sequenced, each after the one before.
in_order() {
  local msi=$1 last=-1 n
  shift
  for action in "$@"; do
    n=$(step "$msi" "$action")
    [ -n "$n" ] && [ "$n" -gt "$last" ] || { echo "  $action: '${n}', after $last"; return 1; }
    last=$n
  done
}
# between MSI ACTION AFTER BEFORE: only actions that write no script (custom
# actions run at once) lie between AFTER and ACTION.
only_immediate_between() {
  local msi=$1 from to
  from=$(step "$msi" "$2") to=$(step "$msi" "$3")
  msiinfo export "$msi" InstallExecuteSequence | tr -d '\r' |
    awk -F'\t' -v from="$from" -v to="$to" 'NR > 3 && $3 > from && $3 < to { print $1 }' | while read -r action; do
      t=$(field "$msi" CustomAction "$action" 2)
      [ -n "$t" ] && [ $((t & 1024)) -eq 0 ] || { echo "  $action lies between $2 and $3"; exit 1; }
    done
}
for kind in x86 x64; do
  msi_file=$out/$SUITE_PACKAGE_NAME-$version-$kind.msi
  check "$kind: REBOOT=ReallySuppress: the package never restarts the till" \
    test "$(property "$msi_file" REBOOT)" = ReallySuppress
  check "$kind: MSIRESTARTMANAGERCONTROL=Disable: Restart Manager never ends the monitor" \
    test "$(property "$msi_file" MSIRESTARTMANAGERCONTROL)" = Disable
  check "$kind: the removal's stop runs the installed launcher.exe /endsuite: $(row "$msi_file" CustomAction EndSuite | cut -f2-4 | tr '\t' ' ')" \
    test "$(row "$msi_file" CustomAction EndSuite | cut -f2-4)" = "$(printf '3154\tlauncher.exe\t/endsuite')"
  check "$kind:   ... only in a removal that is not an upgrade: $(field "$msi_file" InstallExecuteSequence EndSuite 2)" \
    test "$(field "$msi_file" InstallExecuteSequence EndSuite 2)" = 'REMOVE="ALL" AND NOT UPGRADINGPRODUCTCODE'
  check "$kind:   ... in the script, before RemoveFiles" in_order "$msi_file" InstallInitialize EndSuite RemoveFiles InstallFinalize
  check "$kind:   ... which an upgrade's removal of the old version does not meet: it removes the feature Suite, not ALL" \
    test "$(msiinfo export "$msi_file" Upgrade | tr -d '\r' | awk -F'\t' 'NR > 3 && $7 == "WIX_UPGRADE_DETECTED" { print $6 }')" = Suite
  check "$kind:   ... the package's one feature" \
    test "$(msiinfo export "$msi_file" Feature | tr -d '\r' | awk -F'\t' 'NR > 3 { print $1 }' | paste -sd,)" = Suite
  stops=$(msiinfo export "$msi_file" CustomAction | tr -d '\r' | awk -F'\t' 'NR > 3 && $1 != "EndSuite" && ($3 ~ /launcher/ || tolower($4) ~ /launcher|lumwatch|taskkill/) { print $1 }')
  check "$kind:   ... and no other action runs or ends a program of the suite: ${stops:-none}" test -z "$stops"
  check "$kind: the old version goes between InstallValidate and InstallInitialize, after the settings are copied aside" \
    in_order "$msi_file" InstallValidate KeepMonitorSettings KeepBeeperSettings RemoveExistingProducts InstallInitialize
  check "$kind:   ... with nothing that writes script before it" only_immediate_between "$msi_file" InstallValidate RemoveExistingProducts
  for entry in PresetMonitorSettings:MONITORSETTINGS:bbmcfg.txt PresetBeeperSettings:BEEPERSETTINGS:Beepcfg.txt; do
    IFS=: read -r key preset file <<<"$entry"
    check "$kind: $preset, the path of a file, is copied over $file (MoveFile)" \
      test "$(row "$msi_file" MoveFile "$key" | cut -f3-7)" = "$(printf '\t%s\t%s\tINSTALLFOLDER\t0' "$file" "$preset")"
    check "$kind:   ... passed to the installer's service" \
      grep -qw "$preset" <<<"$(property "$msi_file" SecureCustomProperties | tr ';' ' ')"
  done
  check "$kind:   ... after the shipped files are written, before the technician's are put back" \
    in_order "$msi_file" InstallFiles MoveFiles InstallFinalize RestoreMonitorSettings
  named=$(msiinfo export "$msi_file" CustomAction | tr -d '\r' | awk -F'\t' 'NR > 3 && $4 ~ /SETTINGS\]/ { print $1 }')
  check "$kind:   ... and no command line of the package holds them: ${named:-none}" test -z "$named"
done
shortcuts() { msiinfo export "$1" Shortcut | tr -d '\r' | awk -F'\t' 'NR > 3 { print $3 }' | sort | paste -sd,; }
check "x86: Start menu and log-on shortcuts: $(shortcuts "$x86_msi")" \
  test "$(shortcuts "$x86_msi")" = "Blocked Beam Monitor,Touch Screen Beam View,Touch Screen Configurator"
check "x64: no configurator in the Start menu: $(shortcuts "$x64_msi")" \
  test "$(shortcuts "$x64_msi")" = "Blocked Beam Monitor,Touch Screen Beam View"

# --- A fresh prefix -------------------------------------------------------
wine_server_stop
rm -rf "$work/prefix"
wine_prefix_create
wine_server_restart --fresh-log

# msi COMMAND-LINE...: msiexec, its log in $work/msiexec.log; its exit code
# (124 when it ran for more than 5 minutes).
msi() { timeout 300 wine msiexec "$@" /qn /l*v 'Z:'"${work//\//\\}"'\msiexec.log' >/dev/null 2>&1; }
# msi_done COMMAND-LINE...: msiexec ended with success (0) or success with a
# restart needed (3010).
msi_done() {
  local status=0
  msi "$@" || status=$?
  MSI_STATUS=$status
  [ "$status" -eq 0 ] || [ "$status" -eq 3010 ]
}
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
for f in "${x64_programs[@]}"; do
  check "$f installed under Program Files, as built" cmp -s "$folder/$f" "$out/x86_64/$f"
done
check "neither ryxcfg.exe nor RyxVa.exe installed" test ! -e "$folder/ryxcfg.exe" -a ! -e "$folder/RyxVa.exe"
for f in bbmcfg.txt Beepcfg.txt; do
  check "$f installed beside the programs, as shipped" cmp -s "$folder/$f" "$root/package/$f"
done

check "no configurator shortcut" test -z "$(find_link "Touch Screen Configurator")"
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

# --- The technician's settings survive a repair and a reinstall ----------
changed='; Blocked Beam Monitor settings\r\nPolling Interval= 1\r\nContiguous Beams= 4\r\nLive Update= 0\r\nAutomatic beam fail reset= 1\r\n'
printf "$changed" >"$work/changed-bbmcfg.txt"
cp "$work/changed-bbmcfg.txt" "$folder/bbmcfg.txt"
# A repair as Add/Remove Programs asks for it (msiexec /f of Wine does not
# take a package).
check "repair (REINSTALL=ALL REINSTALLMODE=omus)" msi /i "$(winpath "$x64_msi")" REINSTALL=ALL REINSTALLMODE=omus
check "  ... keeps the changed bbmcfg.txt" cmp -s "$folder/bbmcfg.txt" "$work/changed-bbmcfg.txt"
check "  ... and the programs" cmp -s "$folder/lumwatch.exe" "$out/x86_64/lumwatch.exe"
# A rebuilt package of the same version (a new product code) replaces the
# installed one.
rebuilt=$work/same-$version-x64.msi
"$root/package/build-msi.sh" x64 "$version" "$out/x86_64" "$rebuilt" || exit 1
check "reinstall from a rebuilt package of the same version" msi /i "$(winpath "$rebuilt")"
check "  ... keeps the changed bbmcfg.txt" cmp -s "$folder/bbmcfg.txt" "$work/changed-bbmcfg.txt"
check "  ... leaves one Add/Remove Programs entry" test "$(suite_entries | wc -l)" -eq 1

# --- The log-on start runs the monitor ------------------------------------
ctlsim_start installer --com 1 "type 0x31" "beams 32 24" >/dev/null 2>"$work/ctlsim.log" || {
  cat "$work/ctlsim.log"
  exit 1
}
monitor_only_com1 || exit 1
ctlsim_wine_env || exit 1
start_dir_unix=$(wine winepath -u "$start_dir" 2>/dev/null | tr -d '\r')
(cd "$start_dir_unix" && exec wine "$start_target" $start_args >"$work/launcher.log" 2>&1) &
# here_pids PATTERN: the processes of this test's prefix that match PATTERN
# (other Wine tests on the machine may run the same programs in their
# prefixes), one a line.
here_pids() {
  local pid
  for pid in $(pgrep -f "$1"); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
runs_here() { [ -n "$(here_pids "$1")" ]; }
lumwatch_runs() { runs_here 'lumwatch\.exe'; }
beamview_runs() { runs_here 'beamview\.exe'; }
check "the log-on command in its working folder starts lumwatch.exe" wait_for 60 lumwatch_runs
check "  ... which polls the controller on COM1" ctlsim_wait_requests installer 5 60
check "  ... and the launcher ends after its count-down" wait_for 60 eval "! runs_here 'launcher\.exe'"

# --- A silent upgrade while the monitor runs ------------------------------
# The monitor goes on in the same process and goes on polling; the
# technician's settings stay; the run ends with success, a restart perhaps
# needed, and never restarts anything.
monitor_pid=$(here_pids 'lumwatch\.exe')
IFS=. read -r major minor patch <<<"$version"
higher=$major.$minor.$((patch + 1))
upgrade=$work/upgrade-$higher-x64.msi
"$root/package/build-msi.sh" x64 "$higher" "$out/x86_64" "$upgrade" || exit 1
check "silent upgrade to $higher while lumwatch.exe runs" msi_done /i "$(winpath "$upgrade")"
check "  ... ends with 0 or 3010: $MSI_STATUS" test "$MSI_STATUS" -eq 0 -o "$MSI_STATUS" -eq 3010
check "  ... lumwatch.exe runs on in the same process ($monitor_pid)" \
  test -n "$monitor_pid" -a "$(here_pids 'lumwatch\.exe')" = "$monitor_pid"
polled=$(ctlsim_requests installer)
check "  ... and goes on polling (after $polled requests)" ctlsim_wait_requests installer $((polled + 4)) 30
check "  ... and no launcher.exe runs" eval "! runs_here 'launcher\.exe'"
check "  ... keeps the changed bbmcfg.txt" cmp -s "$folder/bbmcfg.txt" "$work/changed-bbmcfg.txt"
check "  ... keeps Beepcfg.txt" cmp -s "$folder/Beepcfg.txt" "$root/package/Beepcfg.txt"
check "  ... leaves no copy of a settings file aside" test -z "$(find "$folder" -name '*.keep')"
for f in "${x64_programs[@]}"; do
  check "  ... $f installed" cmp -s "$folder/$f" "$out/x86_64/$f"
done
check "  ... one Add/Remove Programs entry, version $higher" \
  test "$(suite_entries | wc -l)" -eq 1 -a "$(entry_value DisplayVersion)" = "$higher"
check "  ... the log-on start is still there" test -n "$(find_link "Blocked Beam Monitor")"
refuse_older() { ! msi /i "$(winpath "$x64_msi")"; }
check "the package of the older version $version is refused over $higher" refuse_older
check "  ... $higher stays installed, with the changed bbmcfg.txt" \
  test "$(suite_entries | wc -l)" -eq 1 -a "$(entry_value DisplayVersion)" = "$higher" \
  -a "$(cmp -s "$folder/bbmcfg.txt" "$work/changed-bbmcfg.txt" && echo same)" = same

# --- Settings prepared by the fleet, given to an upgrade ------------------
# The property names a file; the one file it names replaces the installed
# one, the technician's other file stays.
preset_dir=$work/fleet
mkdir -p "$preset_dir"
printf '; Blocked Beam Monitor settings of the fleet\r\nPolling Interval= 3\r\nContiguous Beams= 2\r\nLive Update= 1\r\nAutomatic beam fail reset= 0\r\n' \
  >"$preset_dir/bbmcfg.txt"
printf 'Beep mode= 3\r\nBeep Duration= 40\r\nBeep Frequency= 10\r\n' >"$preset_dir/Beepcfg.txt"
printf 'Beep mode= 0\r\nBeep Duration= 20\r\nBeep Frequency= 5\r\n' >"$work/changed-Beepcfg.txt"
cp "$work/changed-Beepcfg.txt" "$folder/Beepcfg.txt"
next=$major.$minor.$((patch + 2))
upgrade_next=$work/upgrade-$next-x64.msi
"$root/package/build-msi.sh" x64 "$next" "$out/x86_64" "$upgrade_next" || exit 1
check "upgrade to $next with MONITORSETTINGS" \
  msi_done /i "$(winpath "$upgrade_next")" MONITORSETTINGS="$(winpath "$preset_dir/bbmcfg.txt")"
check "  ... bbmcfg.txt is the fleet's" cmp -s "$folder/bbmcfg.txt" "$preset_dir/bbmcfg.txt"
check "  ... Beepcfg.txt is still the technician's" cmp -s "$folder/Beepcfg.txt" "$work/changed-Beepcfg.txt"
check "  ... leaves no copy of a settings file aside" test -z "$(find "$folder" -name '*.keep')"
check "  ... lumwatch.exe still runs in the same process" test "$(here_pids 'lumwatch\.exe')" = "$monitor_pid"

# --- Silent removal while the monitor and the beam view run --------------
beamview_log=$work/beamview.log
(cd "$folder" && exec wine beamview.exe >"$beamview_log" 2>&1) &
check "beamview.exe runs" wait_for 30 beamview_runs
# The beam view may pause the monitor through the launcher: let that finish
# and start the monitor again beside it if it was ended.
wait_for 20 eval '! lumwatch_runs' || true
wait_for 20 eval "! runs_here 'launcher\.exe'" || true
lumwatch_runs || (cd "$folder" && exec wine lumwatch.exe >"$work/lumwatch.log" 2>&1) &
check "lumwatch.exe runs beside it" wait_for 30 lumwatch_runs
product=$(suite_entries | head -1)
product=${product##*\\}
check "silent removal of $product while lumwatch.exe and beamview.exe run" msi_done /x "$product"
check "  ... ends with 0 or 3010: $MSI_STATUS" test "$MSI_STATUS" -eq 0 -o "$MSI_STATUS" -eq 3010
# The programs are ended before the files go: by the time msiexec returns.
check "  ... lumwatch.exe is ended" wait_for 5 eval '! lumwatch_runs'
check "  ... beamview.exe is ended" wait_for 5 eval '! beamview_runs'
check "  ... no launcher.exe is left running" wait_for 5 eval "! runs_here 'launcher\.exe'"
check "  ... the shortcuts are gone" \
  test -z "$(find_link "Touch Screen Configurator")$(find_link "Touch Screen Beam View")$(find_link "Blocked Beam Monitor")"
check "  ... the Start-menu folder is gone" \
  test -z "$(find "$WINEPREFIX/drive_c" -type d -name 'Quelvar Touch Screen' 2>/dev/null)"
check "  ... no Add/Remove Programs entry" test -z "$(suite_entries)"
# What a removal could not delete at once goes at the next restart, named in
# the registry until then: the restart comes first.
check "  ... a restart (wineboot -r)" timeout 120 wine wineboot -r
check "  ... the installation folder is gone" test ! -e "$folder"
# The registry on disk, once the server has written it out.
wine_server_stop
left=$(grep -l -i -E 'Quelvar|Touch Screen Configurator|lumwatch|ryxcfg|RyxVa|beamview' "$WINEPREFIX"/*.reg)
check "  ... no registry value names the suite: ${left:-none}" test -z "$left"
left=$(find "$WINEPREFIX/drive_c" -iname '*quelvar*' -o -iname 'lumwatch*' -o -iname 'ryxcfg*' -o -iname 'beamview*' -o -iname 'bbmcfg*' -o -iname 'beepcfg*' 2>/dev/null)
check "  ... no file of the suite on drive C: ${left:-none}" test -z "$left"

# --- Settings prepared by the fleet, given to a first installation --------
wine_server_restart
check "a first installation with MONITORSETTINGS and BEEPERSETTINGS" \
  msi_done /i "$(winpath "$x64_msi")" MONITORSETTINGS="$(winpath "$preset_dir/bbmcfg.txt")" \
  BEEPERSETTINGS="$(winpath "$preset_dir/Beepcfg.txt")"
check "  ... bbmcfg.txt is the fleet's" cmp -s "$folder/bbmcfg.txt" "$preset_dir/bbmcfg.txt"
check "  ... Beepcfg.txt is the fleet's" cmp -s "$folder/Beepcfg.txt" "$preset_dir/Beepcfg.txt"
check "  ... the fleet's files stay where they were" \
  test -f "$preset_dir/bbmcfg.txt" -a -f "$preset_dir/Beepcfg.txt"
check "  ... and its removal" msi_done /x "$(winpath "$x64_msi")"
check "  ... leaves no installation folder" test ! -e "$folder"
