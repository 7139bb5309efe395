#!/usr/bin/env bash
# Builds one Windows Installer package of the suite from package/suite.wxs.
#   build-msi.sh x86|x64 <version> <folder with the programs> <output.msi>
# The programs are those of package/programs.txt that the package holds,
# each with its component number there; the settings files come from
# package/. wixl writes the tables; the few things its WiX reader leaves
# out are then set in the tables with msibuild:
#  - the settings files' components are never overwritten once installed
#    (a repair keeps the technician's changes);
#  - an upgrade removes the old version whole before it installs the new
#    one (between InstallValidate and InstallInitialize, where Windows
#    Installer allows it), and a package of the same version also replaces
#    the installed one;
#  - the old version's removal takes the settings files: the technician's
#    are copied aside before it (Keep*) and put back once the new version
#    is in (Restore*);
#  - settings prepared by the fleet: the public properties MONITORSETTINGS
#    and BEEPERSETTINGS, each the full path of a file, are copied over the
#    installed bbmcfg.txt and Beepcfg.txt through the MoveFile table, right
#    after InstallFiles (so over the shipped file of a first installation).
#    On an upgrade that names one, the technician's file of that name is
#    not put back (Drop*). The paths stay in the MoveFile table's hands:
#    no command line of the package ever holds them;
#  - a removal that is not part of an upgrade runs the installed
#    "launcher.exe /endsuite" before RemoveFiles (EndSuite).
set -euo pipefail
arch=$1 version=$2 programs=$3 output=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/suite.sh"

case $arch in
  # The programs that the custom actions run come from the system folder of
  # the package's own word size: a 64-bit Windows may have no 32-bit one.
  x86) attributes=128 system=SystemFolder ;;  # msidbComponentAttributesNeverOverwrite
  x64) attributes=384 system=System64Folder ;;  # ... | msidbComponentAttributes64bit
  *) echo "build-msi.sh: arch must be x86 or x64, not '$arch'" >&2; exit 2 ;;
esac
mapfile -t package_programs < <(suite_package_programs "$arch")
[ ${#package_programs[@]} -gt 0 ] || { echo "build-msi.sh: package/programs.txt gives the $arch package no program" >&2; exit 1; }
for f in "${package_programs[@]}"; do
  [ -f "$programs/$f" ] || { echo "build-msi.sh: $programs/$f is missing" >&2; exit 1; }
done

# What the package passes to the launcher, from the one file that defines
# it for every program: the log-on start's mode digit and the argument that
# ends the suite.
launcher_h=$here/../common/LauncherMode.h
launcher_mode() {
  local digit
  digit=$(sed -n "s/^ *$1 = '\\([1-9]\\)',.*/\\1/p" "$launcher_h")
  [ -n "$digit" ] || { echo "build-msi.sh: common/LauncherMode.h defines no LauncherMode::$1" >&2; return 1; }
  echo "$digit"
}
start_monitor=$(launcher_mode START_MONITOR)
end_suite=$(sed -n 's|^constexpr const char\* END_SUITE_ARGUMENT = "\(/[a-z]*\)";.*|\1|p' "$launcher_h")
[ -n "$end_suite" ] || { echo "build-msi.sh: common/LauncherMode.h defines no END_SUITE_ARGUMENT" >&2; exit 1; }

mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
rm -f "$output"
# wixl takes its sources by relative name: everything goes into one
# staging folder first.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "${package_programs[@]/#/$programs/}" "$here"/bbmcfg.txt "$here"/Beepcfg.txt "$here"/suite.wxs "$stage/"
# The programs' components and the feature's references to them.
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Include>'
  suite_program_table | while read -r name _ number _; do
    printf '%s\n' "${package_programs[@]}" | grep -qxF "$name" || continue
    [[ $number =~ ^[0-9a-fA-F]{2}$ ]] || { echo "build-msi.sh: $name: component number '$number' is not two hexadecimal digits" >&2; exit 1; }
    echo "  <Component Id=\"$name\" Guid=\"\$(var.ComponentGuid)$number\$(var.GuidTail)\" Win64=\"\$(var.Win64)\">"
    echo "    <File Id=\"$name\" Name=\"$name\" Source=\"\$(var.SourceDir)/$name\" KeyPath=\"yes\" />"
    echo '  </Component>'
  done
  echo '</Include>'
} >"$stage/programs.wxi"
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Include>'
  for name in "${package_programs[@]}"; do echo "  <ComponentRef Id=\"$name\" />"; done
  echo '</Include>'
} >"$stage/program-refs.wxi"
# wixl names the WiX attributes it does not know on stderr; those are the
# ones set below, so only a failure shows its output.
if ! (cd "$stage" && wixl -a "$arch" -D Arch="$arch" -D Version="$version" -D SourceDir=. \
        -D PackageDir=. -D StartMonitorMode="$start_monitor" -D EndSuiteArgument="$end_suite" \
        -o "$output" suite.wxs >wixl.log 2>&1); then
  cat "$stage/wixl.log" >&2
  exit 1
fi
# The attributes of an Upgrade row are part of its key: the table is
# rewritten whole, the upgrade row with an inclusive maximum version
# (msidbUpgradeAttributesVersionMaxInclusive, 512) and with the features to
# remove named (Suite, the one feature every version has) rather than left
# empty: the old version's removal then runs with REMOVE=Suite, which
# removes it whole, and its actions conditioned on REMOVE="ALL" (the end of
# the suite, today's and older versions' alike) stay out of the upgrade.
# UPGRADINGPRODUCTCODE says the same on Windows; Wine's installer does not
# set it.
msiinfo export "$output" Upgrade >"$stage/Upgrade.idt"
awk -F'\t' 'BEGIN { OFS = "\t" } NR > 3 && $7 ~ /^WIX_UPGRADE_DETECTED\r?$/ { $5 = $5 + 512; $6 = "Suite" } { print }' \
  "$stage/Upgrade.idt" >"$stage/Upgrade.new" && mv "$stage/Upgrade.new" "$stage/Upgrade.idt"
# The preset copies: no source name, so the property holds the path of the
# file itself; options 0, a copy (the fleet's file stays where it is).
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\r\n' \
  FileKey Component_ SourceName DestName SourceFolder DestFolder Options \
  s72 s72 L255 L255 S72 s72 i2 \
  MoveFile FileKey '' '' '' '' '' \
  PresetMonitorSettings SettingsPresets '' bbmcfg.txt MONITORSETTINGS INSTALLFOLDER 0 \
  PresetBeeperSettings SettingsPresets '' Beepcfg.txt BEEPERSETTINGS INSTALLFOLDER 0 |
  sed 's/\t*\r$/\r/' >"$stage/MoveFile.idt"
q() { msibuild "$output" -q "$1"; }
sequence() {  # sequence ACTION CONDITION NUMBER
  q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('$1', '$2', $3)"
}
action() {  # action NAME TYPE SOURCE TARGET
  q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('$1', $2, '$3', '$4')"
}
# EndSuite: type 18 (a program installed with the package) + 64 (its exit
# code is not checked) + 1024 (deferred: in the script, before RemoveFiles)
# + 2048 (not impersonated: as the system, which may end the programs of
# every session).
q "UPDATE \`CustomAction\` SET \`Type\` = 3154 WHERE \`Action\` = 'EndSuite'"
q "UPDATE \`Component\` SET \`Attributes\` = $attributes WHERE \`Component\` = 'bbmcfg.txt'"
q "UPDATE \`Component\` SET \`Attributes\` = $attributes WHERE \`Component\` = 'Beepcfg.txt'"
q "UPDATE \`InstallExecuteSequence\` SET \`Sequence\` = 1420 WHERE \`Action\` = 'RemoveExistingProducts'"
q "UPDATE \`Property\` SET \`Value\` = 'BEEPERSETTINGS;MONITORSETTINGS;WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED' WHERE \`Property\` = 'SecureCustomProperties'"
sequence MoveFiles '' 4001
# The controller's shared record goes with the suite (install mode 2: on
# removal); its folder is removed after it (suite.wxs).
q "INSERT INTO \`RemoveFile\` (\`FileKey\`, \`Component_\`, \`FileName\`, \`DirProperty\`, \`InstallMode\`) VALUES ('ControllerHold', 'SharedRecord', 'controller.hold', 'SharedRecordFolder', 2)"
# The settings files' keeping over an upgrade, one file at a time: type 34
# (a command line run in a folder) + 64, at once. The command lines name
# the files and nothing that comes from outside the package.
cmd="\"[$system]cmd.exe\" /c"
n=0
for entry in bbmcfg.txt:Monitor:MONITORSETTINGS Beepcfg.txt:Beeper:BEEPERSETTINGS; do
  IFS=: read -r file name preset <<<"$entry"
  action "Keep${name}Settings" 98 INSTALLFOLDER "$cmd if exist $file copy /y $file $file.keep"
  action "Restore${name}Settings" 98 INSTALLFOLDER "$cmd if exist $file.keep move /y $file.keep $file"
  action "Drop${name}Settings" 98 INSTALLFOLDER "$cmd if exist $file.keep del $file.keep"
  sequence "Keep${name}Settings" 'WIX_UPGRADE_DETECTED' $((1410 + n))
  sequence "Restore${name}Settings" "WIX_UPGRADE_DETECTED AND NOT $preset" $((6610 + n))
  sequence "Drop${name}Settings" "WIX_UPGRADE_DETECTED AND $preset" $((6620 + n))
  n=$((n + 1))
done
(cd "$stage" && msibuild "$output" -i Upgrade.idt && msibuild "$output" -i MoveFile.idt)
