#!/usr/bin/env bash
# Measures the loader's own work per touch screen, beyond the one-second
# pause it makes between screens, for 1, 2 and 11 screens (or the counts
# given), under Wine against the real registry of a prefix of its own.
# Prints the mean and worst time per screen and the worst as a share of
# the pause (goal: under 5 % at every count).
# Usage: measure-loader.sh [COUNT...]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$SUITE_ROOT/scripts/wine-env.sh"
# A prefix of its own, so that a test run in the shared one is not disturbed.
export SUITE_WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix-measure}

suite_install_packages
tool="$SUITE_WIN64_PROGRAMS/measure-loader.exe"
suite_build_win64_targets shipped_programs >/dev/null

# The loader's list creates "clist.dat" in the current folder: a scratch one.
scratch=$(mktemp -d)
cleanup() {
  wine_env_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
wine_env_start
say "the loader's work per screen (Wine $(wine --version))"
(cd "$scratch" && wine "$tool" "$@") 2>&1 | tr -d '\r'
