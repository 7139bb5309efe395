#!/usr/bin/env bash
# Builds one Windows Installer package of the suite from package/suite.wxs.
#   build-msi.sh x86|x64 <version> <folder with the five programs> <output.msi>
# The settings files come from package/. wixl writes the tables; the few
# things its WiX reader leaves out are then set in the tables with msibuild:
#  - the settings files' components are never overwritten once installed
#    (a repair or an upgrade keeps the technician's changes);
#  - an upgrade removes the old version after InstallFiles, so the settings
#    components that both share stay on disk (after InstallFinalize would
#    do too, but Wine's installer then drops the new product from its
#    upgrade code and a later upgrade no longer finds it);
#  - a package of the same version also replaces the installed one;
#  - an uninstall first ends a launcher that still runs (EndLauncher), then
#    runs the launcher's stop mode at once (StopSuite);
#  - the technician's settings files are copied aside before the old
#    version goes and put back after the new one is in (KeepSettings,
#    RestoreSettings): Wine's installer removes the old version at once,
#    before the new files are written, and so would lose them otherwise.
set -euo pipefail
arch=$1 version=$2 programs=$3 output=$4
here=$(cd "$(dirname "$0")" && pwd)

case $arch in
  # The programs that the custom actions run come from the system folder of
  # the package's own word size: a 64-bit Windows may have no 32-bit one.
  x86) attributes=128 system=SystemFolder ;;  # msidbComponentAttributesNeverOverwrite
  x64) attributes=384 system=System64Folder ;;  # ... | msidbComponentAttributes64bit
  *) echo "build-msi.sh: arch must be x86 or x64, not '$arch'" >&2; exit 2 ;;
esac
for f in lumwatch.exe launcher.exe ryxcfg.exe RyxVa.exe beamview.exe; do
  [ -f "$programs/$f" ] || { echo "build-msi.sh: $programs/$f is missing" >&2; exit 1; }
done

# The launcher's mode digits that the package runs, from the one file that
# defines them for every program.
launcher_mode() {
  local digit
  digit=$(sed -n "s/^ *$1 = '\\([1-9]\\)',.*/\\1/p" "$here/../common/LauncherMode.h")
  [ -n "$digit" ] || { echo "build-msi.sh: common/LauncherMode.h defines no LauncherMode::$1" >&2; return 1; }
  echo "$digit"
}
start_monitor=$(launcher_mode START_MONITOR)
stop_all=$(launcher_mode STOP_ALL)

mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
rm -f "$output"
# wixl takes its sources by relative name: everything goes into one
# staging folder first.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$programs"/{lumwatch,launcher,ryxcfg,RyxVa,beamview}.exe "$here"/bbmcfg.txt "$here"/Beepcfg.txt "$here"/suite.wxs "$stage/"
# wixl names the WiX attributes it does not know on stderr; those are the
# ones set below, so only a failure shows its output.
if ! (cd "$stage" && wixl -a "$arch" -D Arch="$arch" -D Version="$version" -D SourceDir=. \
        -D PackageDir=. -D StartMonitorMode="$start_monitor" -D StopAllMode="$stop_all" -o "$output" suite.wxs >wixl.log 2>&1); then
  cat "$stage/wixl.log" >&2
  exit 1
fi
# The attributes of an Upgrade row are part of its key: the table is
# rewritten whole, the upgrade row with an inclusive maximum version
# (msidbUpgradeAttributesVersionMaxInclusive, 512).
msiinfo export "$output" Upgrade >"$stage/Upgrade.idt"
awk -F'\t' 'BEGIN { OFS = "\t" } NR > 3 && $7 ~ /^WIX_UPGRADE_DETECTED\r?$/ { $5 = $5 + 512 } { print }' \
  "$stage/Upgrade.idt" >"$stage/Upgrade.new" && mv "$stage/Upgrade.new" "$stage/Upgrade.idt"
# StopSuite runs at once, before InstallValidate (wixl marks it as a
# deferred action): type 18 (an installed program) + 64 (its exit code is
# not checked). EndLauncher: type 34 (a command line run in a folder) + 64.
for query in \
  "UPDATE \`CustomAction\` SET \`Type\` = 82 WHERE \`Action\` = 'StopSuite'" \
  "UPDATE \`Component\` SET \`Attributes\` = $attributes WHERE \`Component\` = 'bbmcfg.txt'" \
  "UPDATE \`Component\` SET \`Attributes\` = $attributes WHERE \`Component\` = 'Beepcfg.txt'" \
  "UPDATE \`InstallExecuteSequence\` SET \`Sequence\` = 6550 WHERE \`Action\` = 'RemoveExistingProducts'" \
  "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('EndLauncher', 98, 'INSTALLFOLDER', '[$system]taskkill.exe /F /IM launcher.exe')" \
  "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('EndLauncher', 'Installed AND REMOVE=\"ALL\"', 1398)" \
  "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('KeepSettings', 98, 'INSTALLFOLDER', '\"[$system]cmd.exe\" /c for %f in (bbmcfg.txt Beepcfg.txt) do if exist %f copy /y %f %f.keep')" \
  "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('KeepSettings', 'WIX_UPGRADE_DETECTED', 6549)" \
  "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('RestoreSettings', 98, 'INSTALLFOLDER', '\"[$system]cmd.exe\" /c for %f in (bbmcfg.txt Beepcfg.txt) do if exist %f.keep move /y %f.keep %f')" \
  "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('RestoreSettings', 'WIX_UPGRADE_DETECTED', 6601)"; do
  msibuild "$output" -q "$query"
done
(cd "$stage" && msibuild "$output" -i Upgrade.idt)
