#!/usr/bin/env bash
# Runs the controller test program under Wine against a simulated touch
# controller: the simulator on a pty mapped as COM1 of the prefix, DSR
# answered by the pty-modem library, the Polyscr stand-in in place.
# Usage: with-simulator.sh HOST_BUILD_DIR WINDOWS_BIN_DIR wine PROGRAM [ARGS...]
set -euo pipefail
host_build=$(cd "$1" && pwd)
windows_bin=$(cd "$2" && pwd)
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ -n "${WINEPREFIX:-}" ] || {
  echo "with-simulator.sh: WINEPREFIX is not set; run the Wine tests through scripts/test.sh" >&2
  exit 1
}
SUITE_BUILD=$(dirname "$host_build")
CTLSIM_BIN=$host_build/bin
CTLSIM_LIB=$host_build/lib
source "$here/../../../scripts/lib/ctlsim.sh"

trap "ctlsim_stop wine-tests" EXIT
# A serial controller that the monitor accepts (type byte 0x31, code 13),
# paced at the line rate as a real one.
ctlsim_start wine-tests --baud 9600 --com 1 "type 0x31" >/dev/null
ctlsim_wine_env

system_dir="$WINEPREFIX/drive_c/windows/system"
mkdir -p "$system_dir"
cp "$windows_bin/Polyscr.exe" "$system_dir/Polyscr.exe"

export CTLSIM_COM=COM1
CTLSIM_CONTROL=$(ctlsim_windows_path "$(ctlsim_control_file wine-tests)")
CTLSIM_ACK=$(ctlsim_windows_path "$CTLSIM_RUN/wine-tests/ack")
export CTLSIM_CONTROL CTLSIM_ACK
"$@"
