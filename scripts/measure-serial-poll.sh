#!/usr/bin/env bash
# Measures one poll of the monitor over the real Win32 serial port under
# Wine (Open, Request 0, Request 2, Close on COM1) against the simulated
# controller served on a pty and paced at 9600 baud 8N1, with 255 X and 255
# Y beams. Prints the wall time per poll, the wire time of the bytes
# exchanged, their ratio (goal: at most 1.02) and the CPU time per poll
# (goal: at most 3 ms). A measurement, not a test: other work on the machine
# shows in the wall times.
# Usage: measure-serial-poll.sh [POLLS] (default 100)
set -euo pipefail
source "$(dirname "$0")/lib/suite.sh"
source "$SUITE_ROOT/scripts/lib/wine-env.sh"
source "$SUITE_ROOT/scripts/lib/ctlsim.sh"
polls=${1:-100}

suite_install_packages
[ -f "$SUITE_BUILD/host/CMakeCache.txt" ] || suite_build_host
cmake --build "$SUITE_BUILD/host" -j"$JOBS" --target ctlsim-pty ptymodem >/dev/null
suite_build_win64_targets shipped_programs >/dev/null

trap 'wine_env_stop; ctlsim_stop measure' EXIT
wine_env_start
ctlsim_start measure --baud 9600 --com 1 "beams 255 255" "block x 0,100-110,254" "block y 7,200" >/dev/null
ctlsim_wine_env
say "one poll over COM1, simulator paced at 9600 baud"
wine "$SUITE_WIN64_PROGRAMS/measure-serial-poll.exe" COM1 "$polls" 9600
