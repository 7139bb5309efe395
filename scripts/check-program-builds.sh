#!/usr/bin/env bash
# Checks that the x86_64 programs, the ones that run under Wine, are built
# exactly like the i686 ones that ship, apart from the target: both trees
# MinSizeRel with the win32-thread runtime, and every compile and link
# setting of every target of the i686 tree (flags, definitions, include
# folders, libraries, resource compiler options) the same in the x86_64
# tree once the tree's folder, the target triplet and the PE header's
# Windows version are set aside; and warnings are errors throughout.
# Usage: check-program-builds.sh X86_64_PROGRAMS_TREE I686_TREE
set -euo pipefail
[ $# -eq 2 ] || {
  echo "usage: check-program-builds.sh X86_64_PROGRAMS_TREE I686_TREE" >&2
  exit 2
}
x64=$(cd "$1" && pwd)
x86=$(cd "$2" && pwd)
status=0
fail() {
  echo "FAIL $*"
  status=1
}
flag_files() { (cd "$1" && find . -path '*/CMakeFiles/*.dir/flags.make' | sort); }

# The build type, and the thread model of every compiler the targets use.
for tree in "$x86" "$x64"; do
  before=$status
  status=0
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$tree/CMakeCache.txt")
  [ "$type" = MinSizeRel ] || fail "$tree: build type '$type' (MinSizeRel expected)"
  compilers=$(cd "$tree" && flag_files "$tree" | xargs sed -n 's/^# compile \(C\|CXX\) with //p' | sort -u)
  [ -n "$compilers" ] || fail "$tree: no compiler found in its targets' flags"
  for compiler in $compilers; do
    model=$("$compiler" -v 2>&1 | sed -n 's/^Thread model: //p' || true)
    [ "$model" = win32 ] || fail "$tree: $compiler has the thread model '$model' (win32 expected)"
  done
  [ "$status" -ne 0 ] || echo "ok   $tree: $type, $(echo $compilers | xargs -n1 basename | paste -sd' ') with the win32 thread model"
  [ "$before" -eq 0 ] || status=$before
done

# The settings files CMake's Makefile generator (the one the scripts use)
# writes per target: compile flags, definitions and includes of each
# language (flags.make, includes_*.rsp), the link command (link.txt) and its
# libraries and objects (*.rsp).
settings() { (cd "$1" && find . -path '*/CMakeFiles/*.dir/*' \( -name flags.make -o -name link.txt -o -name '*.rsp' \) | sort); }
# CMake quotes a path in a response file when the path has characters it
# deems special (a dash in the tree's name is enough), so a quoted and an
# unquoted spelling of the same tree path count as the same.
normal() {
  sed -e "s#$1#<TREE>#g" -e 's#"\(<TREE>[^" ]*\)"#\1#g' -e 's#\(i686\|x86_64\)-w64-mingw32#<TARGET>#g' \
    -e 's#\(-Wl,--\(major\|minor\)-\(subsystem\|os\)-version\),[0-9]*#\1,<VERSION>#g' "$1/$2"
}
compared=0
while IFS= read -r file; do
  if [ ! -f "$x64/$file" ]; then
    fail "the x86_64 tree has no $file"
    continue
  fi
  if ! difference=$(diff <(normal "$x86" "$file") <(normal "$x64" "$file")); then
    fail "$file differs (< i686, > x86_64):"
    echo "$difference" | head -n 10
  fi
  compared=$((compared + 1))
done < <(settings "$x86")
[ "$compared" -gt 0 ] || fail "no settings files found in $x86"
echo "ok   $compared settings files of the i686 tree's targets compared with the x86_64 tree's"

# Warnings as errors: every compiler flag line of both trees has -Werror,
# every program's link has --fatal-warnings.
for tree in "$x86" "$x64"; do
  lacking=$(cd "$tree" && grep -L -e '-Werror' $(flag_files "$tree") | grep . || true)
  [ -z "$lacking" ] || fail "$tree: compiled without -Werror: $lacking"
  programs=$(cd "$tree" && grep -l -e '-mwindows' $(find . -path '*/CMakeFiles/*.dir/link.txt'))
  unlinked=$(cd "$tree" && grep -L -e '--fatal-warnings' $programs | grep . || true)
  [ -z "$unlinked" ] || fail "$tree: linked without --fatal-warnings: $unlinked"
  echo "ok   $tree: -Werror in every compile, --fatal-warnings in the link of $(wc -w <<<"$programs") programs"
done
exit $status
