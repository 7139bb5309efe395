# Sourced by the scripts that run Windows programs: a private Wine prefix,
# an X display (Xvfb unless one is set) and one wineserver kept alive.

source "$(dirname "${BASH_SOURCE[0]}")/wine-server.sh"

WINE_ENV_STARTED_XVFB=""

wine_env_start() {
  export WINEPREFIX=${SUITE_WINEPREFIX:-$SUITE_BUILD/wine-prefix}
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml,winemenubuilder.exe="}
  if [ -z "${DISPLAY:-}" ]; then
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    WINE_ENV_STARTED_XVFB=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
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
    kill "$WINE_ENV_STARTED_XVFB" 2>/dev/null || true
    wait "$WINE_ENV_STARTED_XVFB" 2>/dev/null || true
    WINE_ENV_STARTED_XVFB=""
  fi
}
