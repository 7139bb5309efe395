# The wineserver and the prefix of WINEPREFIX. Sourced, never run. The
# server belongs to the DISPLAY it is started on.
#
#   wine_server_restart [--fresh-log]
#       Ends the server (and with it every Wine process of the prefix),
#       waits until it is gone, starts a persistent one and warms up the
#       services. Wine reads its settings (the COM port mapping among them)
#       when its services start, so a changed setting needs this. The new
#       server and services outlive the caller: they must not hold its
#       output open (a ctest run would wait for them), and what the server
#       lists on its way out goes to WINE_SERVER_LOG (by default
#       $SUITE_BUILD/wineserver.log, nowhere when SUITE_BUILD is not set),
#       which --fresh-log empties first.
#
#   wine_server_stop
#       Ends the server and every Wine process of the prefix, and waits
#       until it is gone (the registry files are then written out).
#
#   wine_prefix_create
#       Makes a new prefix at WINEPREFIX for Windows XP, the version the
#       suite's programs are written for, and leaves no server running.

wine_server_stop() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

wine_server_restart() {
  local log=${WINE_SERVER_LOG:-/dev/null}
  [ -z "${WINE_SERVER_LOG:-}" ] && [ -n "${SUITE_BUILD:-}" ] && log=$SUITE_BUILD/wineserver.log
  wine_server_stop
  [ "${1:-}" = --fresh-log ] && : >"$log"
  wineserver -p </dev/null >>"$log" 2>&1 || true
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_prefix_create() {
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  wine reg add 'HKCU\Software\Wine' /v Version /d winxp /f >/dev/null 2>&1
  wineserver -w
}
