#!/usr/bin/env bash
# Checks that the shipped executables load on 32-bit Windows XP SP3: PE32
# (i386) files whose subsystem version is at most 5.1, importing only from
# Windows system DLLs and nothing that XP lacks.
# Usage: check-xp-imports.sh program.exe...
#        check-xp-imports.sh --dlls-only program.exe...
#          (any Windows build: only that every DLL is a Windows system DLL)
set -euo pipefail
dlls_only=""
if [ "${1:-}" = "--dlls-only" ]; then
  dlls_only=1
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
deny=$(grep -v -E '^\s*(#|$)' "$here/xp-denied-imports.txt" | paste -sd'|')
# System DLLs of Windows XP that a program may import from.
allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|advapi32|msvcrt|ole32|oleaut32|version|winmm|ws2_32|setupapi|ntdll|imm32|uxtheme|winspool\.drv)(\.dll)?$'

objdump=i686-w64-mingw32-objdump
package=binutils-mingw-w64-i686
if [ -n "$dlls_only" ]; then
  objdump=x86_64-w64-mingw32-objdump
  package=binutils-mingw-w64-x86-64
fi
command -v "$objdump" >/dev/null || {
  echo "FAIL no $objdump: install the package $package"
  exit 1
}

status=0
for exe in "$@"; do
  name=$(basename "$exe")
  if ! dump=$($objdump -p "$exe" 2>&1); then
    echo "FAIL $name: not a Windows executable of this build"
    status=1
    continue
  fi
  problems=()
  if [ -n "$dlls_only" ]; then
    bad=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$dump" | grep -viE "$allowed" || true)
    dlls=$(awk '/DLL Name:/ { print $3 }' <<<"$dump" | paste -sd' ')
    if [ -n "$bad" ] || [ -z "$dlls" ]; then
      echo "FAIL $name: imports from DLLs that are not Windows system DLLs: ${bad:-none found}"
      status=1
    else
      echo "ok   $name: imports only from $dlls"
    fi
    continue
  fi
  grep -q 'file format pei-i386' <<<"$dump" || problems+=("not a PE32 i386 file")
  grep -qE '^Magic\s+010b' <<<"$dump" || problems+=("not PE32 (Magic 010b)")
  major=$(awk '/^MajorSubsystemVersion/{print $2}' <<<"$dump")
  minor=$(awk '/^MinorSubsystemVersion/{print $2}' <<<"$dump")
  if [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt 1 ]; }; then
    problems+=("subsystem version $major.$minor is above 5.1")
  fi
  # "DLL Name: X" lines, then one line per imported function.
  imports=$(awk '
    /DLL Name:/ { dll = tolower($3); print "DLL " dll; next }
    /^[^\t]/ { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_?@$0-9]+/ { print "FN " dll " " $3 }
  ' <<<"$dump")
  count=0
  while read -r kind dll fn; do
    case $kind in
      DLL)
        grep -qiE "$allowed" <<<"$dll" || problems+=("imports from $dll, which is not a Windows system DLL")
        ;;
      FN)
        count=$((count + 1))
        if grep -qxE "$deny" <<<"$fn"; then problems+=("imports $dll!$fn, which Windows XP lacks"); fi
        ;;
    esac
  done <<<"$imports"
  [ "$count" -gt 0 ] || problems+=("no imports found: the import table could not be read")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $name: PE32 i386, subsystem $major.$minor, $count imports from $(grep -c '^DLL' <<<"$imports") system DLLs"
  else
    status=1
    for p in "${problems[@]}"; do echo "FAIL $name: $p"; done
  fi
done
exit $status
