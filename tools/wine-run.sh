#!/usr/bin/env bash
# Runs a Windows program of the build under wine64: wine-run.sh PREFIX PROGRAM [ARGS...]
# The prefix is booted on first use (once, under a lock) and tuned for tests.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko downloads: neither is reachable here, and neither is needed.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [ ! -f "$prefix/.quenx-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.quenx-ready" ]; then
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    # Without a window manager every window hide blocks for seconds unless Wine manages nothing.
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$prefix/.quenx-ready"
  fi
  flock -u 9
fi
exec /usr/lib/wine/wine64 "$@"
