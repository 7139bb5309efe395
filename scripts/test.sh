#!/usr/bin/env bash
# Sets up everything a fresh Debian machine needs and runs all tests:
# the host tests (plain and with AddressSanitizer+UBSan), a short run of
# each fuzz target over its seeds and regression inputs, the Windows test
# programs under Wine in a private prefix on Xvfb (they start the x86_64
# programs, built the way the i686 ones ship), the Windows Installer
# packages under Wine, the check that the x86_64 programs are built like the
# shipped ones, the check that the shipped 32-bit executables load on
# Windows XP, and the check of every executable's manifest in both builds.
set -euo pipefail
source "$(dirname "$0")/lib/suite.sh"
source "$SUITE_ROOT/scripts/lib/wine-env.sh"

suite_install_packages
suite_build_host
suite_build_host_sanitized
suite_build_fuzz
suite_build_windows
suite_assemble_output

failed=()

say "host tests"
ctest --test-dir "$SUITE_BUILD/host" -j"$JOBS" --output-on-failure || failed+=("host tests")

say "host tests with AddressSanitizer and UBSan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$SUITE_BUILD/host-asan" -j"$JOBS" --output-on-failure || failed+=("sanitized host tests")

say "fuzz targets: a short fixed run each over the seeds and regression inputs"
ctest --test-dir "$SUITE_BUILD/fuzz" -j"$JOBS" --output-on-failure || failed+=("fuzz targets")

say "Windows test programs under Wine"
trap wine_env_stop EXIT
wine_env_start
ctest --test-dir "$SUITE_WIN64" --output-on-failure --timeout 900 || failed+=("Wine tests")
say "Windows Installer packages under Wine (a prefix of their own)"
"$SUITE_ROOT/tests/wine/installer/installer-test.sh" "$SUITE_OUT" "$SUITE_BUILD/host" || failed+=("installer test")
wine_env_stop
trap - EXIT

say "the x86_64 programs are built like the shipped i686 ones"
"$SUITE_ROOT/scripts/check-program-builds.sh" "$SUITE_WIN64/programs" "$SUITE_WIN32_XP" || failed+=("program build check")

say "DLL imports of the x86_64 executables"
"$SUITE_ROOT/scripts/check-xp-imports.sh" --dlls-only "$SUITE_OUT"/x86_64/*.exe || failed+=("x86_64 DLL check")

say "Windows XP imports of the shipped executables"
"$SUITE_ROOT/scripts/check-xp-imports.sh" "$SUITE_OUT"/dist/*.exe || failed+=("XP import check")
# The check itself must catch a program that imports a later API.
probe="$SUITE_BUILD/xp-probe.exe"
i686-w64-mingw32-gcc-win32 -O2 -mwindows "$SUITE_ROOT/tests/xp/uses_later_api.c" -o "$probe"
if "$SUITE_ROOT/scripts/check-xp-imports.sh" "$probe" >/dev/null; then
  echo "FAIL the XP import check accepted a program that imports GetTickCount64"
  failed+=("XP import check self-test")
else
  echo "ok   the XP import check rejects a program that imports GetTickCount64"
fi

say "the manifests of the executables, in both builds"
"$SUITE_ROOT/scripts/check-manifests.sh" "$SUITE_OUT"/dist/*.exe "$SUITE_OUT"/x86_64/*.exe || failed+=("manifest check")
# The check itself must catch a manifest that leaves out one Windows.
probe_dir="$SUITE_BUILD/manifest-probe"
mkdir -p "$probe_dir"
grep -v '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' "$SUITE_ROOT/platform/win32/suite.manifest" >"$probe_dir/probe.manifest"
printf '1 24 "probe.manifest"\n' >"$probe_dir/probe.rc"
printf 'int main(void) { return 0; }\n' >"$probe_dir/probe.c"
(cd "$probe_dir" && x86_64-w64-mingw32-windres probe.rc -O coff -o probe.res.o &&
  x86_64-w64-mingw32-gcc-posix probe.c probe.res.o -o probe.exe)
if "$SUITE_ROOT/scripts/check-manifests.sh" "$probe_dir/probe.exe" >/dev/null; then
  echo "FAIL the manifest check accepted a manifest without Windows 10's id"
  failed+=("manifest check self-test")
else
  echo "ok   the manifest check rejects a manifest without Windows 10's id"
fi

if [ ${#failed[@]} -ne 0 ]; then
  say "FAILED: ${failed[*]}"
  exit 1
fi
say "all tests passed"
