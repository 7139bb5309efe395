# Sourced by the scripts that run Windows programs: a private Wine prefix,
# an X display (Xvfb unless one is set) and one wineserver kept alive.

source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-server.sh"

WINE_ENV_STARTED_XVFB=""

wine_env_start() {
  export WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix}
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml,winemenubuilder.exe="}
  if [ -z "${DISPLAY:-}" ]; then
    display_start 90 Xvfb -screen 0 1024x768x24 || {
      say "the virtual display (Xvfb) did not start"
      return 1
    }
    WINE_ENV_STARTED_XVFB=$DISPLAY_STARTED_PID
    export DISPLAY=$DISPLAY_STARTED
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "creating the Wine prefix $WINEPREFIX"
    wine_prefix_create
  fi
  # A server left over from an earlier, interrupted run would keep that
  # run's settings (and makes "wineserver -p" fail): start afresh.
  wine_server_restart --fresh-log
}

wine_env_stop() {
  wine_server_stop
  if [ -n "$WINE_ENV_STARTED_XVFB" ]; then
    display_stop "$WINE_ENV_STARTED_XVFB"
    WINE_ENV_STARTED_XVFB=""
  fi
}
