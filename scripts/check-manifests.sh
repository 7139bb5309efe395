#!/usr/bin/env bash
# Checks the application manifest that each executable carries, read back
# from its resource section: it names every Windows after XP that the
# programs know (supportedOS), so that the version they read is the true
# one; it asks for common controls 6; and it runs the program as its caller
# (asInvoker), never asking for elevation.
# Usage: check-manifests.sh program.exe...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# name:id, one Windows a line.
supported_os=(
  "Windows Vista:{e2011457-1546-43c5-a5fe-008deee3d3f0}"
  "Windows 7:{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"
  "Windows 8:{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"
  "Windows 8.1:{1f676c76-80e1-4239-95bb-83d0f6d0da78}"
  "Windows 10 and 11:{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
)

[ $# -gt 0 ] || { echo "usage: check-manifests.sh program.exe..." >&2; exit 2; }
status=0
for exe in "$@"; do
  name=$(basename "$(dirname "$exe")")/$(basename "$exe")
  if ! manifest=$(python3 "$here/lib/pe_manifest.py" "$exe" 2>&1); then
    echo "FAIL $name: $manifest"
    status=1
    continue
  fi
  # One element a line, whatever the manifest's own layout.
  elements=$(tr -d '\r\n' <<<"$manifest" | sed 's/</\n</g')
  problems=()
  for entry in "${supported_os[@]}"; do
    grep -qiF "<supportedOS Id=\"${entry#*:}\"" <<<"$elements" || problems+=("no supportedOS for ${entry%%:*}")
  done
  grep -q 'name="Microsoft.Windows.Common-Controls" version="6\.0\.0\.0"' <<<"$(tr -s ' \t' ' ' <<<"$elements")" ||
    problems+=("no common controls 6")
  grep -q '<requestedExecutionLevel level="asInvoker"' <<<"$elements" || problems+=("not asInvoker")
  if [ ${#problems[@]} -ne 0 ]; then
    echo "FAIL $name: $(IFS=';'; echo "${problems[*]}" | sed 's/;/; /g')"
    status=1
  else
    echo "ok   $name: supportedOS Vista to 10/11, common controls 6, asInvoker"
  fi
done
exit $status
