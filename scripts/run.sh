#!/usr/bin/env bash
# Sets up everything a fresh Debian machine needs, builds the whole suite,
# lists what was built, and shows the blocked-beam monitor at work against a
# simulated touch controller (scripts/demo-monitor.sh).
# Usage: run.sh [SCREENSHOT.png]   (default: out/demo/blocked-beams.png)
set -euo pipefail
source "$(dirname "$0")/lib/suite.sh"

suite_install_packages
suite_build_host
suite_build_windows
suite_assemble_output

say "the suite, x86_64 (as the Wine tests run it): $SUITE_OUT/x86_64"
ls -l "$SUITE_OUT/x86_64"
say "the distribution for the tills (32-bit, Windows XP): $SUITE_OUT/dist"
ls -l "$SUITE_OUT/dist"

"$SUITE_ROOT/scripts/demo-monitor.sh" "$@"
