# Restarting the wineserver of WINEPREFIX. Sourced, never run. The server
# belongs to the DISPLAY it is started on.
#
#   wine_server_restart [--fresh-log]
#       Ends the server (and with it every Wine process of the prefix),
#       waits until it is gone, starts a persistent one and warms up the
#       services. Wine reads its settings (the COM port mapping among them)
#       when its services start, so a changed setting needs this. The new
#       server and services outlive the caller: they must not hold its
#       output open (a ctest run would wait for them), and what the server
#       lists on its way out goes to $SUITE_BUILD/wineserver.log (nowhere
#       when SUITE_BUILD is not set), which --fresh-log empties first.

wine_server_restart() {
  local log=/dev/null
  [ -n "${SUITE_BUILD:-}" ] && log=$SUITE_BUILD/wineserver.log
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [ "${1:-}" = --fresh-log ] && : >"$log"
  wineserver -p </dev/null >>"$log" 2>&1 || true
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}
