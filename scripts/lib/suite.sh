# Shared by the scripts: where things are, installing, building.
# Sourced, never run.

SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
SUITE_BUILD=${SUITE_BUILD:-$SUITE_ROOT/build}
SUITE_OUT=${SUITE_OUT:-$SUITE_ROOT/out}
JOBS=${JOBS:-2}
# The Windows trees. win64 is the Wine-test tree (x86_64, posix-thread
# runtime): the test programs, tools and stand-ins (SUITE_WIN64_TOOLS), and
# inside it, in programs/, the x86_64 programs built the way the i686 ones
# ship (SUITE_WIN64_PROGRAMS): what the Wine tests, the scripts, out/x86_64
# and the x64 package take. win32-xp is the i686 tree of the programs that
# ship to the tills.
SUITE_WIN64=$SUITE_BUILD/win64
SUITE_WIN64_PROGRAMS=$SUITE_WIN64/programs/bin
SUITE_WIN64_TOOLS=$SUITE_WIN64/bin
SUITE_WIN32_XP=$SUITE_BUILD/win32-xp

say() { printf '== %s\n' "$*"; }

# Debian packages the builds, the tests and the demo need. `wine` brings the
# `wine`, `wineboot` and `wineserver` commands; `wine64` alone has only the
# loader binaries. `xserver-xephyr` gives the nested two-head display on
# which Wine lists two monitors. `wixl` builds the Windows Installer
# packages; `msitools` has msibuild and msiinfo, which finish and read them.
# `fonts-wine` has the fonts the dialogs ask for, which screenshots.sh puts
# into its own prefix.
SUITE_PACKAGES=(cmake make g++ libgtest-dev libgmock-dev googletest
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 fonts-wine xvfb xserver-xephyr xdotool x11-utils imagemagick socat python3 procps
  clang-14 libclang-rt-14-dev wixl msitools)

# The commands the scripts, the CMake builds and the tests call that a
# minimal Debian system lacks, each with the package that brings it. The
# cross compilers are the ones the toolchain files of cmake/ name.
SUITE_COMMANDS=(cmake:cmake ctest:cmake make:make g++:g++ nm:binutils
  x86_64-w64-mingw32-gcc-posix:g++-mingw-w64-x86-64 x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64
  i686-w64-mingw32-gcc-win32:g++-mingw-w64-i686 i686-w64-mingw32-g++-win32:g++-mingw-w64-i686
  x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64
  i686-w64-mingw32-windres:binutils-mingw-w64-i686 i686-w64-mingw32-objdump:binutils-mingw-w64-i686
  wine:wine wineboot:wine wineserver:wine Xvfb:xvfb Xephyr:xserver-xephyr xdotool:xdotool xwininfo:x11-utils
  import:imagemagick convert:imagemagick socat:socat python3:python3 pgrep:procps
  clang-14:clang-14 clang++-14:clang-14 wixl:wixl msibuild:msitools msiinfo:msitools)

suite_install_packages() {
  local missing=()
  for p in "${SUITE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -ne 0 ]; then
    say "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  suite_check_commands
}

# Fails, naming the package, when a command the scripts call is not there.
suite_check_commands() {
  local absent=()
  for entry in "${SUITE_COMMANDS[@]}"; do
    command -v "${entry%%:*}" >/dev/null 2>&1 || absent+=("${entry%%:*} (package ${entry#*:})")
  done
  if [ ${#absent[@]} -ne 0 ]; then
    say "missing commands after installing: ${absent[*]}"
    return 1
  fi
}

# suite_configure_tree <dir> <cmake args...>
suite_configure_tree() {
  local dir=$1
  shift
  mkdir -p "$(dirname "$dir")"
  cmake -S "$SUITE_ROOT" -B "$dir" "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"
    return 1
  }
}

# suite_build_tree <dir> <cmake args...>: configure, then build all.
suite_build_tree() { suite_configure_tree "$@" && cmake --build "$1" -j"$JOBS"; }

suite_build_host() {
  mkdir -p "$SUITE_BUILD"
  say "host build"
  suite_build_tree "$SUITE_BUILD/host" -DCMAKE_BUILD_TYPE=Debug
}

suite_build_host_sanitized() {
  mkdir -p "$SUITE_BUILD"
  say "host build with AddressSanitizer and UBSan"
  suite_build_tree "$SUITE_BUILD/host-asan" -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON
}

# The fuzz targets: clang 14 with libFuzzer (its runtime comes with
# libclang-rt-14-dev), AddressSanitizer and UBSan.
suite_build_fuzz() {
  mkdir -p "$SUITE_BUILD"
  say "fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan)"
  suite_build_tree "$SUITE_BUILD/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
}

# The fuzz targets, one a line: tests/fuzz/fuzz_<input>.cpp each.
suite_fuzz_targets() {
  local source
  for source in "$SUITE_ROOT"/tests/fuzz/fuzz_*.cpp; do
    source=${source##*/}
    echo "${source%.cpp}"
  done
}

SUITE_WIN64_CONFIG=(-DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_TOOLCHAIN_FILE="$SUITE_ROOT/cmake/mingw-x86_64.cmake")

# Brings these targets of the Wine-test tree up to date, configuring it
# first when needed. shipped_programs: the x86_64 programs (and the tools
# that run their code) in SUITE_WIN64_PROGRAMS; any other name: a tool or
# test program in SUITE_WIN64_TOOLS.
suite_build_win64_targets() {
  [ -f "$SUITE_WIN64/CMakeCache.txt" ] || suite_configure_tree "$SUITE_WIN64" "${SUITE_WIN64_CONFIG[@]}" || return 1
  local names=() target
  for target in "$@"; do names+=(--target "$target"); done
  cmake --build "$SUITE_WIN64" -j"$JOBS" "${names[@]}"
}

suite_build_windows() {
  say "Windows x86_64 build: the programs the way they ship, the Wine tests around them"
  suite_build_tree "$SUITE_WIN64" "${SUITE_WIN64_CONFIG[@]}" || return 1
  say "Windows i686 build (the executables that ship, for Windows XP)"
  suite_build_tree "$SUITE_WIN32_XP" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE="$SUITE_ROOT/cmake/mingw-i686.cmake"
}

# The programs that ship, as package/programs.txt lists them (only finished
# programs belong there: out/dist is what a technician installs on a till).
# suite_program_table prints its lines without the comments: executable,
# folder, component number, packages.
SUITE_PROGRAM_LIST=$SUITE_ROOT/package/programs.txt
suite_program_table() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$SUITE_PROGRAM_LIST"; }
mapfile -t SUITE_PROGRAMS < <(suite_program_table | awk '{ print $1 }')
# suite_package_programs x86|x64: the programs that package holds, one a line.
suite_package_programs() {
  suite_program_table | awk -v arch="$1" '{ n = split($4, p, "+"); for (i = 1; i <= n; i++) if (p[i] == arch) print $1 }'
}

# out/x86_64: the programs as the Wine tests run them: built like the ones
#             that ship, for x86_64.
# out/dist:   what a technician installs: the programs built for i686
#             (Windows XP) and the settings files that lie beside them.
suite_assemble_output() {
  rm -rf "$SUITE_OUT/x86_64" "$SUITE_OUT/dist"
  mkdir -p "$SUITE_OUT/x86_64" "$SUITE_OUT/dist"
  for p in "${SUITE_PROGRAMS[@]}"; do
    cp "$SUITE_WIN64_PROGRAMS/$p" "$SUITE_OUT/x86_64/"
    cp "$SUITE_WIN32_XP/bin/$p" "$SUITE_OUT/dist/"
  done
  cp "$SUITE_ROOT/package/bbmcfg.txt" "$SUITE_ROOT/package/Beepcfg.txt" "$SUITE_OUT/dist/"
  suite_build_packages
}

# suite_resource_id HEADER NAME: the number that a program's resource header
# (HEADER, from the top of the tree: configurator/ConfiguratorRes.h, ...)
# defines for NAME, as the scripts that drive a program's controls need it.
suite_resource_id() { sed -n "s/^#define $2 \([0-9][0-9a-fA-Fx]*\).*/\1/p" "$SUITE_ROOT/$1"; }

# The suite's version, as the project version of the Windows build.
suite_version() { cat "$SUITE_WIN32_XP/suite-version.txt"; }

# The Windows Installer packages a fleet rolls out: out/$SUITE_PACKAGE_NAME-
# <version>-x86.msi (the programs of out/dist) and -x64.msi (out/x86_64).
SUITE_PACKAGE_NAME=QuelvarTouchSuite
suite_build_packages() {
  local version
  version=$(suite_version)
  say "Windows Installer packages $version"
  rm -f "$SUITE_OUT/$SUITE_PACKAGE_NAME"-*.msi
  "$SUITE_ROOT/package/build-msi.sh" x86 "$version" "$SUITE_OUT/dist" "$SUITE_OUT/$SUITE_PACKAGE_NAME-$version-x86.msi"
  "$SUITE_ROOT/package/build-msi.sh" x64 "$version" "$SUITE_OUT/x86_64" "$SUITE_OUT/$SUITE_PACKAGE_NAME-$version-x64.msi"
}
