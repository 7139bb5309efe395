# Virtual X displays for the Windows programs under Wine. Sourced, never run.
#
#   display_start FIRST SERVER [ARGS...]
#       Starts the X server SERVER (Xvfb, or Xephyr nested in DISPLAY) with
#       ARGS on the first free display number from FIRST on, not listening
#       on TCP, and waits (at most 10 s) until it takes connections. Sets
#       DISPLAY_STARTED (":N") and DISPLAY_STARTED_PID; DISPLAY itself is
#       left as it was. False, with the server ended, when it did not come.
#   display_stop PID
#       Ends the server of that process and waits for it.

display_start() {
  local n=$1 server=$2
  shift 2
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  "$server" ":$n" "$@" -nolisten tcp >/dev/null 2>&1 &
  DISPLAY_STARTED_PID=$!
  DISPLAY_STARTED=":$n"
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  display_stop "$DISPLAY_STARTED_PID"
  return 1
}

display_stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
