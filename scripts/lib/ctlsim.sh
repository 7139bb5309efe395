# Simulated touch controllers on pseudo-terminals, seen by Wine programs as
# COM ports. Sourced, never run; needs SUITE_BUILD (suite.sh) and, for
# the COM-port and Wine functions, WINEPREFIX (wine-env.sh).
#
#   ctlsim_start NAME [--baud N] [--com N] [COMMAND...]
#       Starts the simulator NAME (ctlsim-pty) on a new pty, applies the
#       COMMANDs (the words of sim/ctlsim.h: "beams 255 255",
#       "block x 3,7-9", "type 0x31", "dsr off", ...), and with --com maps it
#       as COMn of the Wine prefix. --baud 9600 paces the bytes at the line
#       rate (10 bits per byte). Prints the pty's path.
#   ctlsim_send NAME COMMAND...
#       Applies each COMMAND (one line each) to the running simulator and
#       waits until it has taken them; fails when one is refused.
#   ctlsim_requests NAME
#       The number of requests the simulator has taken so far.
#   ctlsim_wait_requests NAME COUNT SECONDS
#       Waits until the simulator has taken at least COUNT requests; false
#       when that did not happen within SECONDS. After a change, waiting for
#       the requests of a whole poll shows that the program had its chance
#       to react to it.
#   ctlsim_port NAME off|on
#       The line goes away (the simulator closes its pty and the COM links
#       to it are removed: opening the port fails) or comes back on a new
#       pty (the links are pointed at it).
#   ctlsim_map_com NAME N
#       COMn of the Wine prefix reaches the simulator NAME from now on.
#   ctlsim_pty NAME | ctlsim_control_file NAME
#       The simulator's pty, and its command file (a Windows program appends
#       lines to it as Z:\...: see ctlsim_windows_path).
#   ctlsim_stop NAME | ctlsim_stop_all
#   ctlsim_wine_env
#       Exports what a Wine program needs to see DSR on a pty: LD_PRELOAD of
#       the pty-modem library and PTY_MODEM_DIR (the simulators' DSR files).
#
# A COM port is mapped once per prefix: HKLM\Software\Wine\Ports COMn names a
# link in CTLSIM_RUN, and the link is pointed at the pty of the simulator
# that has the port now. Only a new or changed registry value restarts the
# wineserver; starting another simulator on the same port does not.

source "$(dirname "${BASH_SOURCE[0]}")/wine-server.sh"

CTLSIM_BIN=${CTLSIM_BIN:-$SUITE_BUILD/host/bin}
CTLSIM_LIB=${CTLSIM_LIB:-$SUITE_BUILD/host/lib}
CTLSIM_RUN=${CTLSIM_RUN:-$SUITE_BUILD/ctlsim}
CTLSIM_WAIT_TENTHS=${CTLSIM_WAIT_TENTHS:-50}

_ctlsim_dir() { printf '%s/%s' "$CTLSIM_RUN" "$1"; }

_ctlsim_fail() {
  printf 'ctlsim: %s\n' "$*" >&2
  return 1
}

ctlsim_start() {
  local name=$1
  shift || return 1
  local baud=0 com="" commands=()
  while [ $# -gt 0 ]; do
    case $1 in
      --baud) baud=$2; shift 2 ;;
      --com) com=$2; shift 2 ;;
      *) commands+=("$1"); shift ;;
    esac
  done
  [ -x "$CTLSIM_BIN/ctlsim-pty" ] || _ctlsim_fail "no $CTLSIM_BIN/ctlsim-pty: build the host tree first" || return 1
  ctlsim_stop "$name"
  local dir
  dir=$(_ctlsim_dir "$name")
  mkdir -p "$dir" "$CTLSIM_RUN/modem"
  rm -f "$dir/pty" "$dir/ack" "$dir/links" "$dir/requests"
  : >"$dir/control"
  "$CTLSIM_BIN/ctlsim-pty" --pty-file "$dir/pty" --control "$dir/control" --ack "$dir/ack" \
    --requests "$dir/requests" \
    --modem-dir "$CTLSIM_RUN/modem" --baud "$baud" "${commands[@]}" >"$dir/out" 2>"$dir/log" &
  echo $! >"$dir/pid"
  local i
  # Until the simulator has written its pty or has ended. (Its command line
  # is the shell's until the started process has become ctlsim-pty, so the
  # check is that the process is still there.)
  for ((i = 0; i < CTLSIM_WAIT_TENTHS; i++)); do
    [ -s "$dir/pty" ] && break
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$dir/pty" ]; then
    cat "$dir/log" >&2
    ctlsim_stop "$name"
    _ctlsim_fail "simulator $name did not start"
    return 1
  fi
  if [ -n "$com" ]; then ctlsim_map_com "$name" "$com" || return 1; fi
  ctlsim_pty "$name"
}

ctlsim_pty() { cat "$(_ctlsim_dir "$1")/pty"; }

ctlsim_control_file() { printf '%s/control' "$(_ctlsim_dir "$1")"; }

# The Windows path of a Linux file as a Wine program reaches it (drive Z:).
ctlsim_windows_path() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

ctlsim_send() {
  local name=$1
  shift || return 1
  local dir
  dir=$(_ctlsim_dir "$name")
  [ -s "$dir/pid" ] || _ctlsim_fail "simulator $name is not running" || return 1
  local before_refused=0 line
  [ -s "$dir/ack" ] && read -r _ before_refused <"$dir/ack"
  for line in "$@"; do printf '%s\n' "$line" >>"$dir/control"; done
  local want applied=0 refused=0 i
  want=$(wc -l <"$dir/control")
  for ((i = 0; i < CTLSIM_WAIT_TENTHS * 10; i++)); do
    [ -s "$dir/ack" ] && read -r applied refused <"$dir/ack"
    [ "$applied" -ge "$want" ] && break
    sleep 0.01
  done
  [ "$applied" -ge "$want" ] || _ctlsim_fail "simulator $name did not take the commands" || return 1
  [ "$refused" -eq "$before_refused" ] || {
    tail -n 3 "$dir/log" >&2
    _ctlsim_fail "simulator $name refused a command"
  }
}

ctlsim_requests() {
  local count=0
  read -r count 2>/dev/null <"$(_ctlsim_dir "$1")/requests" || count=0
  echo "${count:-0}"
}

ctlsim_wait_requests() {
  local name=$1 want=$2 i
  for ((i = 0; i < $3 * 50; i++)); do
    [ "$(ctlsim_requests "$name")" -ge "$want" ] && return 0
    sleep 0.02
  done
  [ "$(ctlsim_requests "$name")" -ge "$want" ]
}

# True while pid is a running ctlsim-pty (a pid file can outlive its
# process, and the number can be taken by another program since).
_ctlsim_running() {
  local command
  command=$(tr '\0' ' ' 2>/dev/null <"/proc/$1/cmdline") || return 1
  case $command in *ctlsim-pty\ *) return 0 ;; *) return 1 ;; esac
}

ctlsim_stop() {
  local dir
  dir=$(_ctlsim_dir "$1")
  [ -s "$dir/pid" ] || return 0
  local pid i link
  pid=$(cat "$dir/pid")
  if _ctlsim_running "$pid"; then
    kill "$pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
      _ctlsim_running "$pid" || break
      sleep 0.02
    done
    _ctlsim_running "$pid" && kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
  fi
  # A link left behind would reach whatever process gets the pty next.
  if [ -f "$dir/links" ]; then
    while read -r link; do rm -f "$link"; done <"$dir/links"
  fi
  rm -f "$dir/pid" "$dir/links"
  return 0
}

ctlsim_port() {
  local name=$1 state=$2 dir link
  dir=$(_ctlsim_dir "$name")
  case $state in on | off) ;; *) _ctlsim_fail "ctlsim_port: on or off, not $state" || return 1 ;; esac
  ctlsim_send "$name" "port $state" || return 1
  [ -f "$dir/links" ] || return 0
  while read -r link; do
    if [ "$state" = off ]; then
      rm -f "$link"
    else
      ln -sfn "$(cat "$dir/pty")" "$link.new" && mv -Tf "$link.new" "$link" || return 1
    fi
  done < <(sort -u "$dir/links")
}

ctlsim_stop_all() {
  local dir
  for dir in "$CTLSIM_RUN"/*/; do
    [ -f "$dir/pid" ] && ctlsim_stop "$(basename "$dir")"
  done
  return 0
}

ctlsim_map_com() {
  local name=$1 number=$2
  local dir link
  dir=$(_ctlsim_dir "$name")
  link="$CTLSIM_RUN/com$number"
  [ -s "$dir/pty" ] || _ctlsim_fail "simulator $name is not running" || return 1
  ln -sfn "$(cat "$dir/pty")" "$link.new" && mv -Tf "$link.new" "$link" || return 1
  echo "$link" >>"$dir/links"
  ctlsim_wine_port "$number" "$link"
}

# ctlsim_wine_port N TARGET [N TARGET]...: HKLM\Software\Wine\Ports COMn =
# TARGET in the prefix for each pair, restarting the wineserver once, and
# only when a value is new or changed (Wine maps its COM ports when its
# services start).
ctlsim_wine_port() {
  [ -n "${WINEPREFIX:-}" ] || _ctlsim_fail "WINEPREFIX is not set" || return 1
  local number target changed=0
  while [ $# -ge 2 ]; do
    number=$1 target=$2
    shift 2
    if awk -v want="\"COM$number\"=\"$target\"" '
        /^\[/ { ports = ($0 ~ /^\[Software\\\\Wine\\\\Ports\]/) }
        ports && $0 == want { found = 1 }
        END { exit !found }' "$WINEPREFIX/system.reg" 2>/dev/null; then
      continue
    fi
    wine reg add 'HKLM\Software\Wine\Ports' /v "COM$number" /d "$target" /f >/dev/null 2>&1 ||
      _ctlsim_fail "cannot map COM$number" || return 1
    changed=1
  done
  [ "$changed" -eq 0 ] && return 0
  wine_server_restart
}

ctlsim_wine_env() {
  [ -f "$CTLSIM_LIB/libptymodem.so" ] || _ctlsim_fail "no $CTLSIM_LIB/libptymodem.so: build the host tree first" || return 1
  mkdir -p "$CTLSIM_RUN/modem"
  case ":${LD_PRELOAD:-}:" in
    *":$CTLSIM_LIB/libptymodem.so:"*) ;;
    *) export LD_PRELOAD="$CTLSIM_LIB/libptymodem.so${LD_PRELOAD:+:$LD_PRELOAD}" ;;
  esac
  export PTY_MODEM_DIR="$CTLSIM_RUN/modem"
}
